// Parse results are kept in the fn-stats group: a review or the editor server attaches a cache
// to it, and a text already parsed under the same parser and model version is not parsed again.
#include <gtest/gtest.h>

#include <atomic>

#include "hotspots_lumora/languages/front_end/parsed_function_read_back.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "veltarion/cache/core.hpp"

namespace hl = hotspots_lumora::languages;
namespace vc = veltarion::cache;

namespace {

struct CountingParser {
  std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
  hl::ParseFunction fn(std::string id) const {
    auto counter = calls;
    return {std::move(id), [counter](std::string_view, std::string_view text, hl::ParseTimings*) {
              ++*counter;
              hl::ParsedFunction f;
              f.name = "f";
              f.start_line = 1;
              f.end_line = 2;
              f.body = std::string(text);
              f.test_code = true;
              f.embedded_code = std::vector<hl::EmbeddedCode>{{1, 2}};
              return hl::ParsedFunctions{f};
            },
            std::nullopt};
  }
};

}  // namespace

TEST(ParseMemo, AttachedCacheParsesEachTextOncePerParser) {
  CountingParser counting;
  const auto a = counting.fn("grammar-a");
  const auto b = counting.fn("grammar-b");
  vc::ViewScope scope(vc::view_with(vc::kFnStatsTag, vc::make_cache(vc::inf()), true));

  const auto first = hl::parse_with(a, "src/A.java", "class A {}");
  const auto again = hl::parse_with(a, "src/Other.java", "class A {}");
  EXPECT_EQ(*counting.calls, 1);
  EXPECT_EQ(first, again);  // the stored record comes back whole, flags and blocks included

  hl::parse_with(a, "src/A.java", "class A { }");  // another text
  hl::parse_with(b, "src/A.java", "class A {}");   // another parser, same text
  EXPECT_EQ(*counting.calls, 3);
}

TEST(ParseMemo, WithoutAttachedCacheEveryCallParses) {
  CountingParser counting;
  const auto a = counting.fn("grammar-a");
  hl::parse_with(a, "A.java", "class A {}");
  hl::parse_with(a, "A.java", "class A {}");
  EXPECT_EQ(*counting.calls, 2);
}

TEST(ParseMemo, StoredRecordsOfTheWrongShapeAreRejected) {
  using veltarion::util::Value;
  hl::ParsedFunction f;
  f.name = "m";
  f.start_line = 3;
  f.end_line = 9;
  f.body = "x";
  f.function_type = "Constructor";
  EXPECT_EQ(hl::parsed_function_from_value(hl::to_value(f)), f);

  EXPECT_THROW(hl::parsed_function_from_value(Value("not a record")), std::invalid_argument);
  EXPECT_THROW(hl::parsed_function_from_value(Value::map({{Value::keyword("name"), Value(1)}})),
               std::invalid_argument);
  EXPECT_THROW(hl::parsed_function_from_value(Value::map({{Value::keyword("name"), Value("m")},
                                                          {Value::keyword("start-line"), Value(-1)},
                                                          {Value::keyword("end-line"), Value(2)},
                                                          {Value::keyword("body"), Value("")}})),
               std::invalid_argument);
}

// A text the memo has just parsed is handed back as reading back its records would give it:
// each field the record keeps, and no scanned arguments; where reading back throws, the memo
// reads back (and throws) as it did.
TEST(ParseMemo, FunctionsHandedBackAsParsedAreThoseReadBackFromTheirRecords) {
  const auto fn = [](int start, int end) {
    hl::ParsedFunction f;
    f.name = "m";
    f.start_line = start;
    f.end_line = end;
    f.body = "int m() {\n  return 1;\n}";
    return f;
  };
  struct Case {
    const char* what;
    hl::ParsedFunction f;
  };
  std::vector<Case> cases{{"plain", fn(3, 5)}};
  cases.push_back({"every field", fn(1, 9)});
  cases.back().f.embedded_code = std::vector<hl::EmbeddedCode>{{2, 3}, {4, 8}};
  cases.back().f.test_code = false;
  cases.back().f.overridden_function = true;
  cases.back().f.function_type = "Constructor";
  cases.back().f.start_column = 0;
  cases.back().f.end_column = 12;
  cases.back().f.scanned_arguments = std::make_shared<const std::vector<hl::arguments::ArgumentDescription>>();
  cases.push_back({"no embedded blocks", fn(1, 1)});
  cases.back().f.embedded_code = std::vector<hl::EmbeddedCode>{};
  cases.push_back({"a negative line", fn(-1, 2)});
  cases.push_back({"a negative column", fn(1, 2)});
  cases.back().f.end_column = -3;
  cases.push_back({"a negative embedded line", fn(1, 2)});
  cases.back().f.embedded_code = std::vector<hl::EmbeddedCode>{{-2, 1}};
  for (const auto& c : cases) {
    const auto handed = hl::as_read_back({fn(1, 2), c.f});
    std::optional<hl::ParsedFunction> read;
    try {
      read = hl::parsed_function_from_value(hl::to_value(c.f));
    } catch (const std::invalid_argument&) {
    }
    ASSERT_EQ(handed.has_value(), read.has_value()) << c.what;
    if (!read) continue;
    ASSERT_EQ(handed->size(), 2U) << c.what;
    const auto& got = (*handed)[1];
    EXPECT_EQ(got, *read) << c.what;
    EXPECT_EQ(got.start_column, read->start_column) << c.what;
    EXPECT_EQ(got.end_column, read->end_column) << c.what;
    EXPECT_EQ(got.embedded_code.has_value(), read->embedded_code.has_value()) << c.what;
    EXPECT_EQ(got.scanned_arguments, nullptr) << c.what;
  }
}

// The record is what the memo's cache files hold: every field under its keyword, whichever of
// the optional ones the function has, and reading it back gives the function again.
TEST(ParseMemo, StoredRecordsHoldEveryFieldAndReadBack) {
  using veltarion::util::Value;
  const auto k = [](const char* name) { return Value::keyword(name); };
  hl::ParsedFunction bare;
  bare.name = "f";
  bare.start_line = 1;
  bare.end_line = 2;
  bare.body = "f()";
  hl::ParsedFunction full = bare;
  full.embedded_code = std::vector<hl::EmbeddedCode>{{4, 5}, {7, 7}};
  full.test_code = true;
  full.overridden_function = false;
  full.function_type = "Method";
  full.start_column = 3;
  full.end_column = 11;
  const struct {
    hl::ParsedFunction fn;
    Value record;
  } cases[] = {
      {bare, Value::map({{k("name"), Value("f")}, {k("start-line"), Value(1)}, {k("end-line"), Value(2)},
                         {k("body"), Value("f()")}})},
      {full, Value::map({{k("name"), Value("f")},
                         {k("start-line"), Value(1)},
                         {k("end-line"), Value(2)},
                         {k("body"), Value("f()")},
                         {k("embedded-code"),
                          Value::vector({Value::map({{k("start-line"), Value(4)}, {k("end-line"), Value(5)}}),
                                         Value::map({{k("start-line"), Value(7)}, {k("end-line"), Value(7)}})})},
                         {k("test_code"), Value(true)},
                         {k("overridden_function"), Value(false)},
                         {k("function-type"), Value("Method")},
                         {k("start-column"), Value(3)},
                         {k("end-column"), Value(11)}})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hl::to_value(c.fn), c.record);
    const hl::ParsedFunction back = hl::parsed_function_from_value(c.record);
    EXPECT_EQ(back, c.fn);
    EXPECT_EQ(back.start_column, c.fn.start_column);
    EXPECT_EQ(back.end_column, c.fn.end_column);
  }
  // Only keywords name fields: a record whose name is under a string key has none.
  EXPECT_THROW(hl::parsed_function_from_value(Value::map({{Value("name"), Value("f")},
                                                          {k("start-line"), Value(1)},
                                                          {k("end-line"), Value(2)},
                                                          {k("body"), Value("")}})),
               std::invalid_argument);
  // A record missing a field says which.
  try {
    hl::parsed_function_from_value(
        Value::map({{k("name"), Value("f")}, {k("start-line"), Value(1)}, {k("body"), Value("")}}));
    ADD_FAILURE() << "a record without its end line was read";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "parsed function without end-line");
  }
}
