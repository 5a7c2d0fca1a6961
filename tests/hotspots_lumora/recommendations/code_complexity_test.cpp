// Cyclomatic complexity of a file: per function from bodies cut out of the file, the whole
// text for the languages with logic outside functions, files without a grammar, failures,
// interruptions and the per-body memo.
#include "hotspots_lumora/recommendations/code_complexity.hpp"

#include <gtest/gtest.h>

#include "support/parsed_function.hpp"

#include <atomic>
#include <stdexcept>
#include <string>

#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/complexity/memo_key.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/cache/core.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

namespace {

// The body is a marker that does not occur in the test files. It shows whether a result carries
// text cut from the file or the body that was handed in.
hl::ParsedFunction fn(const std::string& name, int start, int end) {
  return vx_test::parsed_fn(name, start, end, "scan body of " + name);
}

// A parse function that counts its calls and fails on a body that says so.
std::atomic<int> g_counting_calls{0};

// A namespace-scope object, so the .vxcount row is registered during static initialization, before
// main runs the tests. The parser returns the length of the text, which makes the expected
// complexity easy to work out: a body of 4 characters gives 4 + 1 = 5.
const hr::ComplexityParserRegistration test_rows({
    {".vxcount", std::make_shared<const hotspots_lumora::recommendations::complexity::MeasureParser<int>>(
                     hotspots_lumora::recommendations::complexity::MeasureParser<int>{
                         "test-counting", [](std::string_view, std::string_view text) {
                           // Counted before the possible throw, so a failing body counts as a call
                           // too.
                           ++g_counting_calls;
                           if (text.find("boom") != std::string_view::npos) throw std::runtime_error("boom");
                           return static_cast<int>(text.size());
                         }})},
});


std::vector<hr::FunctionComplexity> measure(const std::string& path, const std::string& text,
                                            const hl::ParsedFunctions& functions) {
  return hr::by_functions_in_file(path, hr::split_lines(text), functions);
}

TEST(CodeComplexity, DecisionsPlusOnePerFunction) {
  const std::string text =
      "void none() {\n}\n"
      "void three(int a) {\n  if (a > 0 && a < 9) {\n    for (int i = 0; i < a; i++) {}\n  }\n}\n";
  // The upper-case extension finds the Java row.
  const auto out = measure("src/Main.JAVA", text, {fn("none", 1, 2), fn("three", 3, 7)});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].cc, "1");
  // One if, one && and one for make three decisions, plus one for the function itself. The value
  // is a string because unmeasured functions report "-".
  EXPECT_EQ(out[1].cc, "4");
  EXPECT_EQ(out[1].function.body, "void three(int a) {\n  if (a > 0 && a < 9) {\n    for (int i = 0; i < a; i++) {}\n  }\n}");
  EXPECT_TRUE(measure("Main.java", text, {}).empty());
}

TEST(CodeComplexity, ALocalFunctionIsMeasuredApart) {
  const std::string text =
      "void outer() {\n"
      "  if (a) {}\n"
      "  Runnable r = () -> {\n"
      "    while (b) {}\n"
      "  };\n"
      "}\n";
  // The range 3 to 5 lies inside 1 to 6. The while counts for the lambda alone; if its lines were
  // not taken out of the outer body, outer would give 3 instead of 2.
  const auto out = measure("A.java", text, {fn("outer", 1, 6), fn("lambda", 3, 5)});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].function.name, "outer");
  EXPECT_EQ(out[0].cc, "2");
  EXPECT_EQ(out[1].function.name, "lambda");
  EXPECT_EQ(out[1].cc, "2");
}

TEST(CodeComplexity, FilesWithoutAGrammarAreNotMeasured) {
  for (const std::string path : {"notes.txt", "Trigger.trigger", "Makefile"}) {
    // The functions are passed out of line order on purpose: the result must follow the input, not
    // the positions in the file.
    const auto out = measure(path, "a\nb\nc\n", {fn("b", 2, 3), fn("a", 1, 1)});
    ASSERT_EQ(out.size(), 2u) << path;
    EXPECT_EQ(out[0].function.name, "b");
    EXPECT_EQ(out[0].function.body, "scan body of b");
    EXPECT_EQ(out[0].cc, "-");
    EXPECT_EQ(out[1].cc, "-");
    // The total of an unmeasured file is the number 0, whereas its function level is "-". A total
    // of 0 therefore does not tell an unsupported file from one without decisions.
    EXPECT_EQ(hr::total_in_file(path, "if (a) {}"), 0);
    EXPECT_EQ(hr::function_level(path, "if (a) {}"), "-");
  }
}

TEST(CodeComplexity, OutsideFunctionsOnlyForTheLanguagesThatAllowIt) {
  // Java has a grammar but no logic outside functions.
  EXPECT_EQ(hr::total_in_file("Main.java", "class A { void f() { if (a) {} } }"), 0);
  EXPECT_TRUE(hr::has_complexity_in_global_scope(".py"));
  EXPECT_FALSE(hr::has_complexity_in_global_scope(".java"));
}

TEST(CodeComplexity, FunctionLevelMeasuresOneTextUncached) {
  // The if and the || add two to the base of one; the empty text below keeps just the base.
  EXPECT_EQ(hr::function_level("A.java", " if (a || b) {}"), "3");
  EXPECT_EQ(hr::function_level("A.java", ""), "1");
}

TEST(CodeComplexity, OneFailingFunctionFailsTheFile) {
  try {
    // The first and third bodies parse well, but no partial result is returned. The message names
    // the file and not the function that failed.
    measure("x/Bad.vxcount", "ok\nboom\nok\n", {fn("a", 1, 1), fn("b", 2, 2), fn("c", 3, 3)});
    FAIL() << "expected a ParseException";
  } catch (const hl::ParseException& e) {
    EXPECT_STREQ(e.what(), "Lumora cyclomatic complexity of functions failed to parse x/Bad.vxcount");
  }
  // Runaway nesting in a real grammar is a parse failure too, not a crash.
  const std::string deep = std::string(5000, '(') + std::string(5000, ')');
  EXPECT_THROW(hr::function_level("A.java", deep), hl::ParseException);
}

TEST(CodeComplexity, AnInterruptionPassesThroughUnchanged) {
  auto token = veltarion::util::CancellationToken::create();
  // Cancelled before the measuring starts, so the outcome does not depend on timing. Interrupted
  // must come out as itself: wrapped in a ParseException, a cancelled run would look like a broken
  // file.
  token->cancel();
  veltarion::util::CancellationScope scope(token);
  EXPECT_THROW(measure("A.java", "void f() {\n if (a) {}\n}\n", {fn("f", 1, 3)}), veltarion::util::Interrupted);
}

TEST(CodeComplexity, EqualBodiesAreParsedOnceWhileTheCacheLives) {
  const std::string text = "same\nother\nsame\n";
  const hl::ParsedFunctions fns{fn("a", 1, 1), fn("b", 2, 2), fn("c", 3, 3)};
  // The counter is shared with the other tests, so it has to be reset before calls are counted.
  g_counting_calls = 0;
  veltarion::cache::with_scoped_cache_tag(hr::complexity::kFnScoresTag, [&] {
    const auto out = measure("A.vxcount", text, fns);
    EXPECT_EQ(out.at(2).cc, "5");  // "same": 4 + 1
    measure("B.vxcount", text, fns);
  });
  // Six functions in two files have two distinct bodies, "same" and "other", so two parses are
  // enough. The second file adds none, which shows that the path does not separate equal bodies.
  EXPECT_EQ(g_counting_calls.load(), 2);
  // Without a cache every body is parsed, with equal results.
  g_counting_calls = 0;
  EXPECT_EQ(measure("A.vxcount", text, fns)[0].cc, "5");
  // One parse for each of the three functions, the repeated body included.
  EXPECT_EQ(g_counting_calls.load(), 3);
}

TEST(CodeComplexity, ARealMethodOfComplexityTwelve) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/java/Orders.java");
  // Here the line ranges come from the real parser instead of fn(). The demo path is just a label
  // that selects the language; the text was already read from the fixture directory.
  const auto fns = hl::parse_function_statistics("demo/Orders.java", text);
  const auto out = hr::by_functions_in_file("demo/Orders.java", hr::split_lines(text), fns);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].function.name, "total");
  EXPECT_EQ(out[0].cc, "1");
  EXPECT_EQ(out[1].function.name, "settle");
  EXPECT_EQ(out[1].cc, "12");
}

}  // namespace
