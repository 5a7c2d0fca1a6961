// The nesting analysis of a file: per-function results from re-cut bodies, files without a
// nesting grammar, the global scope, failures, and the decimal reading of depths.
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

#include <gtest/gtest.h>

#include "support/parsed_function.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/lf_lines.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hl = hotspots_lumora::languages;
namespace hc = hotspots_lumora::recommendations::complexity;

namespace {

using vx_test::parsed_fn;
// The body is left to parsed_fn's default, "scan body", so a test can tell whether the analysis
// replaced it with lines cut from the text.
const auto fn = [](const std::string& name, int start, int end) { return parsed_fn(name, start, end); };

// A nesting parse function whose depth is the body's line count; it fails on "boom".
const hc::NestedComplexityParserRegistration test_rows({
    {".vxnest", std::make_shared<const hc::MeasureParser<hc::NestingResult>>(hc::MeasureParser<hc::NestingResult>{
                    "test-nesting", [](std::string_view, std::string_view text) {
                      // A body holding "boom" throws a plain runtime_error, which lets a test see
                      // how the analysis turns a parser's failure into its own.
                      if (text.find("boom") != std::string_view::npos) throw std::runtime_error("boom");
                      // A body has one line more than it has line ends: "a\nb" measures 2, and an
                      // empty body still measures 1.
                      const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
                      return hc::NestingResult{std::to_string(lines), {{1, 1}}, {{0, 2, 1}}};
                    }})},
});


TEST(NestedAnalysis, MeasuresEveryFunctionOnItsOwnLines) {
  const std::string text =
      "void f(int a) {\n"
      "  if (a > 0 && a < 9) {\n"
      "    while (a-- > 0) { }\n"
      "  }\n"
      "}\n"
      "void g() { }\n";
  // The upper-case extension still finds the Java parser although the table matches exactly, so
  // the analysis lower-cases the extension first.
  const auto out = hc::by_deepest_nested_in_file("src/Main.JAVA", text, {fn("f", 1, 5), fn("g", 6, 6)});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].function.body, "void f(int a) {\n  if (a > 0 && a < 9) {\n    while (a-- > 0) { }\n  }\n}");
  EXPECT_EQ(out[0].nested_complexity, "2");
  EXPECT_EQ(out[0].nesting_shape, (std::vector<hc::ShapeEntry>{{3, 1}, {1, 2}}));
  EXPECT_EQ(out[0].complex_conditionals, (std::vector<hc::ConditionalEntry>{{2, 2, 1}}));
  EXPECT_EQ(out[1].nested_complexity, "0");
  // A measured function without blocks has an empty shape, which is different from the absent
  // shape of a file that cannot be measured.
  EXPECT_EQ(out[1].nesting_shape, std::vector<hc::ShapeEntry>{});
  // Java code outside functions is not measured.
  EXPECT_EQ(hc::max_nested_complexity_in_file("src/Main.java", text), 0);
  EXPECT_TRUE(hc::by_deepest_nested_in_file("Main.java", text, {}).empty());
}

// Bodies the caller has cut from the text's lines without its trailing empty ones are measured
// as given, except where a function runs into those lines: there they are cut again from all
// of them, so the answer is the one of bodies cut from the text.
TEST(NestedAnalysis, BodiesCutAlreadyGiveTheAnswerOfBodiesCutFromTheText) {
  namespace hr = hotspots_lumora::recommendations;
  struct Case {
    const char* name;
    std::string text;
    hl::ParsedFunctions functions;
  };
  const std::vector<Case> cases{
      {"functions within the lines", "a\nb\nc\n\n\n", {fn("f", 1, 2), fn("g", 3, 3)}},
      {"a function running into the empty lines at the end", "a\nb\nc\n\n\n", {fn("f", 1, 2), fn("g", 3, 5)}},
      {"one starting in them", "a\nb\n\r\n\n", {fn("f", 1, 1), fn("g", 3, 4)}},
      {"a local function among them", "a\nb\nc\n\n", {fn("f", 1, 4), fn("f.l", 2, 4)}},
      {"the empty text", "", {fn("f", 1, 1)}},
      {"no line end at the end", "a\nb", {fn("f", 1, 2)}},
  };
  for (const Case& c : cases) {
    const auto lines = hr::lf_lines(c.text);
    const hl::ParsedFunctions cut = hr::code_by_function_name(lines, c.functions);
    // The line count tells the analysis how far the given bodies reach. A function ending beyond
    // it cannot rely on its given body and is cut from the text again.
    const auto given = hc::by_deepest_nested_in_file("x/A.vxnest", c.text, c.functions, &cut, lines.size());
    const auto made = hc::by_deepest_nested_in_file("x/A.vxnest", c.text, c.functions);
    // The sizes must agree before the loop indexes both results.
    ASSERT_EQ(given.size(), made.size()) << c.name;
    for (std::size_t i = 0; i < made.size(); ++i) {
      EXPECT_EQ(given[i].function.body, made[i].function.body) << c.name << ": " << made[i].function.name;
      EXPECT_EQ(given[i].nested_complexity, made[i].nested_complexity) << c.name << ": " << made[i].function.name;
    }
  }
  // The bodies given are the ones measured (the test grammar's depth is a body's line count).
  hl::ParsedFunctions cut{parsed_fn("f", 1, 2, "x\ny\nz")};
  EXPECT_EQ(hc::by_deepest_nested_in_file("x/A.vxnest", "a\nb\n", {fn("f", 1, 2)}, &cut, 2).at(0).nested_complexity, "3");
}

TEST(NestedAnalysis, FilesWithoutANestingGrammarComeBackUnmeasured) {
  for (const std::string path : {"main.tf", "Makefile", "notes.txt"}) {
    // The functions are handed over out of line order, and the result keeps that order.
    const auto out = hc::by_deepest_nested_in_file(path, "a\nb\n", {fn("b", 2, 2), fn("a", 1, 1)});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].function.name, "b");
    EXPECT_EQ(out[0].function.body, "scan body");
    // "-" marks a function as unmeasured, apart from the "0" of a measured one without nesting.
    // The global scope of such a file is a plain 0 instead.
    EXPECT_EQ(out[0].nested_complexity, "-");
    EXPECT_FALSE(out[0].nesting_shape.has_value());
    EXPECT_FALSE(out[0].complex_conditionals.has_value());
    EXPECT_EQ(hc::max_nested_complexity_in_file(path, "a\nb\n"), 0);
  }
}

TEST(NestedAnalysis, OneFailingFunctionFailsTheFile) {
  try {
    hc::by_deepest_nested_in_file("x/B.vxnest", "ok\nboom\nok\n", {fn("a", 1, 1), fn("b", 2, 2), fn("c", 3, 3)});
    // FAIL records the failure and returns from the test without throwing, so the handler below
    // does not catch it.
    FAIL() << "expected a ParseException";
  } catch (const hl::ParseException& e) {
    EXPECT_STREQ(e.what(), "Lumora nested complexity of functions failed to parse x/B.vxnest");
  }
}

TEST(NestedAnalysis, AnInterruptionPassesThroughUnchanged) {
  auto token = veltarion::util::CancellationToken::create();
  token->cancel();
  veltarion::util::CancellationScope scope(token);
  // Other exceptions are wrapped in a ParseException, but Interrupted has to keep its type so that
  // callers can tell a cancelled run from a broken file.
  EXPECT_THROW(hc::by_deepest_nested_in_file("A.java", "void f() {\n}\n", {fn("f", 1, 2)}),
               veltarion::util::Interrupted);
}

TEST(NestedAnalysis, ARealMethodOfNestingDepthFour) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/java/Orders.java");
  const auto fns = hl::parse_function_statistics("demo/Orders.java", text);
  const auto out = hc::by_deepest_nested_in_file("demo/Orders.java", text, fns);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].nested_complexity, "0");
  EXPECT_EQ(out[1].function.name, "settle");
  EXPECT_EQ(out[1].nested_complexity, "4");
  // The '||' and '&&' conditions on file lines 15 and 20, lines 4 and 9 of the method.
  EXPECT_EQ(out[1].complex_conditionals, (std::vector<hc::ConditionalEntry>{{4, 4, 1}, {9, 9, 1}}));
}

TEST(AsInt, ReadsSignedDecimalTextOnly) {
  EXPECT_EQ(hc::as_int("12"), 12);
  EXPECT_EQ(hc::as_int("+3"), 3);
  EXPECT_EQ(hc::as_int("-2147483648"), INT32_MIN);
  // The whole text has to be a number: "1.5" and "0x1" are refused rather than read up to the
  // first odd character, and so is the "-" of an unmeasured function.
  for (const std::string bad : {"", "-", "1.5", " 1", "x", "0x1"}) EXPECT_THROW(hc::as_int(bad), std::invalid_argument) << bad;
  // This is one more than the largest 32-bit value. Well-formed text that does not fit gets
  // out_of_range, not invalid_argument.
  EXPECT_THROW(hc::as_int("2147483648"), std::out_of_range);
}

}  // namespace

namespace {

TEST(NestingExtraction, CopiesBlocksAndConditionalsInOrder) {
  namespace nc = hotspots_lumora::languages::nestedcomplexity;
  // A block holds depth, first line and last line. The last one, {2, 4, 9}, covers 9 - 4 + 1 = 6
  // lines and becomes {6, 2}; the two equal blocks both stay.
  const std::vector<nc::ComplexityBlock> blocks{{1, 1, 1}, {1, 1, 1}, {2, 4, 9}};
  EXPECT_EQ(hc::to_nesting_shape(blocks), (std::vector<hc::ShapeEntry>{{1, 1}, {1, 1}, {6, 2}}));
  const std::vector<nc::ComplexConditionalExpression> exprs{{0, 5, 1}, {3, 3, 2}};
  EXPECT_EQ(hc::to_complex_conditional(exprs), (std::vector<hc::ConditionalEntry>{{0, 5, 1}, {3, 3, 2}}));
}

}  // namespace
