// Scope naming, the function record and its conversion to the parsed function, and the
// failure wrapper every parsing analysis runs in.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parsed_function.hpp"
#include "hotspots_lumora/languages/front_end/scope_contexter.hpp"
#include "support/log_capture.hpp"

namespace hl = hotspots_lumora::languages;
using FD = hl::FunctionDefinition;

namespace {

TEST(ScopeContexter, JoinsOpenScopesOutermostFirst) {
  struct Case {
    std::vector<std::string> scopes;
    std::string separator;
    std::string name;
    std::string expected;
  };
  // The separator is left out while the joined text is still empty, not merely before the first
  // scope. So {"", "A"} gives "A.f", while an empty scope in the middle keeps its place as
  // "A..B.f". The name itself is always set off once a scope is open, hence ".f" for a single
  // empty scope.
  for (const auto& c : std::vector<Case>{
           {{}, ".", "f", "f"},
           {{"A"}, ".", "f", "A.f"},
           {{"A"}, "::", "f", "A::f"},
           {{"A", "B"}, ".", "f", "A.B.f"},
           {{"", "A"}, ".", "f", "A.f"},
           {{"A", "", "B"}, ".", "f", "A..B.f"},
           {{""}, ".", "f", ".f"},
           {{"A"}, ".", "", "A."},
           {{"A", "B"}, " >> ", "t", "A >> B >> t"},
       }) {
    hl::ScopeContexter scope(c.separator);
    for (const auto& s : c.scopes) scope.enterScope(s);
    EXPECT_EQ(scope.scopedName(c.name), c.expected);
    // Empty scopes count towards the depth even where they leave no trace in the name.
    EXPECT_EQ(scope.depth(), c.scopes.size());
  }
}

TEST(ScopeContexter, LeavingMoreThanEnteredIsHarmlessAndEmptyCurrentScopeThrows) {
  hl::ScopeContexter scope(".");
  EXPECT_THROW(scope.currentScope(), std::out_of_range);
  scope.enterScope("A");
  scope.enterScope("B");
  scope.leaveScope();
  EXPECT_EQ(scope.currentScope(), "A");
  EXPECT_EQ(scope.scopedName("f"), "A.f");
  scope.leaveScope();
  // The third leave after two enters has to be ignored; the depth stays at zero.
  scope.leaveScope();
  EXPECT_EQ(scope.depth(), 0u);
}

TEST(ParsedFunction, ConvertsKindsMetadataAndEmbeddedBlocks) {
  FD plain("f", 1, 2, "body");
  // Compared as text of an ordered object, so the order of the keys is pinned as well, and fields
  // without a value must be absent rather than null.
  EXPECT_EQ(nlohmann::ordered_json(hl::to_internal_function_format(plain)).dump(),
            R"({"name":"f","start-line":1,"end-line":2,"body":"body"})");

  FD rich("g", 10, 40, "b", FD::FunctionTypes::FatArrrowFn);
  rich.addEmbeddedTemplate({12, 15});
  rich.addEmbeddedTemplate({20, 31});
  // An absent entry is dropped while repeated ones are kept: four calls leave three entries. In
  // the output the repeated mark still appears once.
  rich.addMetadata(std::nullopt);
  rich.addMetadata(FD::MetadataEntry{FD::Metadata::TestCode, true});
  rich.addMetadata(FD::MetadataEntry{FD::Metadata::TestCode, true});
  rich.addMetadata(FD::MetadataEntry{FD::Metadata::OverriddenMethod, true});
  EXPECT_EQ(rich.metadata.size(), 3u);
  const auto fn = hl::to_internal_function_format(rich);
  EXPECT_EQ(nlohmann::ordered_json(fn).dump(),
            R"({"name":"g","start-line":10,"end-line":40,"body":"b","embedded-code":[{"start-line":12,"end-line":15},)"
            R"({"start-line":20,"end-line":31}],"test_code":true,"overridden_function":true,"function-type":"FatArrrowFn"})");
  // The record must survive the trip to a value and back with every optional field filled.
  EXPECT_EQ(hl::parsed_function_from_value(hl::to_value(fn)), fn);
}

TEST(ParsedFunction, EveryKindButUnknownIsNamed) {
  EXPECT_FALSE(hl::to_internal_function_format(FD("f", 1, 1, "", FD::FunctionTypes::Unknown)).function_type);
  EXPECT_EQ(hl::to_internal_function_format(FD("f", 1, 1, "", FD::FunctionTypes::MemberFn)).function_type, "MemberFn");
  EXPECT_EQ(hl::to_internal_function_format(FD("f", 1, 1, "", FD::FunctionTypes::Constructor)).function_type,
            "Constructor");
}

TEST(ParsedFunction, CheckRejectsAnEndBeforeTheStartOnly) {
  EXPECT_FALSE(hl::explain_parsed_function_statistics({}));
  // Start and end on the same line is a valid one-line function.
  EXPECT_FALSE(hl::explain_parsed_function_statistics({{"f", 3, 3, "", {}, {}, {}, {}}}));
  const auto explanation =
      hl::explain_parsed_function_statistics({{"f", 1, 2, "", {}, {}, {}, {}}, {"g", 5, 4, "", {}, {}, {}, {}}});
  ASSERT_TRUE(explanation);
  EXPECT_EQ((*explanation)["problems"][0]["val"]["name"], "g");
  // The problem names the position in the list: "g" is the second function, so index 1. The valid
  // "f" before it is not reported.
  EXPECT_EQ((*explanation)["problems"][0]["in"][0], 1);
}

TEST(ParseFailure, BodyValuePassesUnchangedAndUnlogged) {
  vx_test::LogCapture log;
  EXPECT_EQ(hl::with_parse_failures("p", "m", [] { return 42; }), 42);
  EXPECT_TRUE(log.text().empty());
}

TEST(ParseFailure, OrdinaryErrorsBecomeParseExceptionsWithOneLogEntry) {
  // Each call has its own log capture and returns the exception's message, so the cases below
  // compare plain strings. An exception of another type would leave the helper and fail the test.
  const auto run = [](std::string path, auto thrower) {
    vx_test::LogCapture log;
    try {
      hl::with_parse_failures(path, "Lumora arguments failed to parse", [&]() -> int { thrower(); return 0; });
    } catch (const hl::ParseException& e) {
      // The logged text is the same as the exception's message, behind its level.
      EXPECT_EQ(log.lines().at(0), "error|" + std::string(e.what()));
      return std::string(e.what());
    }
    return std::string("no exception");
  };
  EXPECT_EQ(run("a/B.java", [] { throw std::runtime_error("x"); }), "Lumora arguments failed to parse a/B.java");
  // An empty path still leaves the space after the message.
  EXPECT_EQ(run("", [] { throw std::logic_error("x"); }), "Lumora arguments failed to parse ");
  // An interruption two levels down is no longer recognised.
  EXPECT_EQ(run("p", [] {
              try {
                try {
                  throw veltarion::util::Interrupted();
                } catch (...) {
                  // throw_with_nested attaches the exception being handled, so it has to be called
                  // inside the handler. Here the interruption ends up beneath two wrappers.
                  std::throw_with_nested(std::runtime_error("inner"));
                }
              } catch (...) {
                std::throw_with_nested(std::runtime_error("outer"));
              }
            }),
            "Lumora arguments failed to parse p");
}

TEST(ParseFailure, InterruptionsAndOutOfMemoryPassThroughUnlogged) {
  vx_test::LogCapture log;
  // Callers can tell an interruption from a parse failure only if its type survives the wrapper.
  EXPECT_THROW(hl::with_parse_failures("p", "m", []() -> int { throw veltarion::util::Interrupted(); }),
               veltarion::util::Interrupted);
  // A failure that directly wraps an interruption is the interruption.
  EXPECT_THROW(hl::with_parse_failures("p", "m",
                                       []() -> int {
                                         try {
                                           throw veltarion::util::Interrupted();
                                         } catch (...) {
                                           // The type expected is that of the nested exception, so
                                           // the single wrapper around it must be taken off.
                                           std::throw_with_nested(std::runtime_error("wrapper"));
                                         }
                                       }),
               veltarion::util::Interrupted);
  // Running out of memory says nothing about the text being parsed, so it must not turn into a
  // ParseException.
  EXPECT_THROW(hl::with_parse_failures("p", "m", []() -> int { throw std::bad_alloc(); }), std::bad_alloc);
  // One capture spans all three calls, so none of them may have logged.
  EXPECT_TRUE(log.text().empty());
}

}  // namespace
