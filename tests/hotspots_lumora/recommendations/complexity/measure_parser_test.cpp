// Measure parse functions and their tables: syntax errors tolerated and traced with the
// file, independent calls, interruption, and lookup by exact extension.
#include "hotspots_lumora/recommendations/complexity/parser.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <random>
#include <string>

#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "support/log_capture.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;

namespace {

// Passing 0 as the position makes rfind a starts-with test, so a path quoted later in a line does
// not count. The closing quote is part of the prefix, which keeps a longer path with the same
// beginning out of the count.
std::size_t traced_parse_failures(const vx_test::LogCapture& log, const std::string& path) {
  std::size_t n = 0;
  for (const auto& line : log.lines()) {
    if (line.rfind("trace|Parse failure in '" + path + "'", 0) == 0) ++n;
  }
  return n;
}

TEST(MeasureParser, SyntaxErrorsAreTracedWithTheFileAndStillGiveAResult) {
  // The lookup gives null for an extension it does not know, so the assertion has to come before
  // the parser is dereferenced.
  const auto parser = hc::nested_complexity_parser_for(".java");
  ASSERT_NE(parser, nullptr);
  {
    vx_test::LogCapture log;
    // One '}' too many: the recovering parse is walked.
    const auto r = (*parser)("src/Broken.java", "void f() { if (a && b) { x(); } } }");
    // The single if is one level deep, and the surplus '}' neither adds a level nor discards the
    // one already found.
    EXPECT_EQ(r.nested_complexity, "1");
    // One surplus brace must leave at least one trace; how many the recovery writes is left open.
    EXPECT_GE(traced_parse_failures(log, "src/Broken.java"), 1u);
  }
  {
    vx_test::LogCapture log;
    (*parser)("src/Fine.java", "void f() { if (a && b) { x(); } }");
    EXPECT_EQ(traced_parse_failures(log, "src/Fine.java"), 0u);
  }
}

TEST(MeasureParser, CallsAreIndependentAcrossCallsAndThreads) {
  const auto parser = hr::complexity_parser_for(".java");
  ASSERT_NE(parser, nullptr);
  // The if, the && and the for make 3. Nothing is added for the text itself, which is why the
  // empty text below gives 0.
  const std::string text = " if (a && b) {\n for (;;) {}\n }";
  EXPECT_EQ((*parser)("A.java", text), 3);
  EXPECT_EQ((*parser)("A.java", text), 3);
  EXPECT_EQ((*parser)("A.java", ""), 0);
  // launch::async forces a second thread, so both calls can overlap on the same parser. The lambda
  // holds parser and text by reference; both outlive the future, which is declared after them.
  auto other = std::async(std::launch::async, [&] { return (*parser)("B.java", text); });
  EXPECT_EQ((*parser)("A.java", text), 3);
  EXPECT_EQ(other.get(), 3);
}

TEST(MeasureParser, AnInterruptedCallFailsWithoutTracingSyntaxErrors) {
  const auto parser = hc::nested_complexity_parser_for(".java");
  vx_test::LogCapture log;
  auto token = veltarion::util::CancellationToken::create();
  // Cancelling before the call means the parse starts under a token that is already cancelled. The
  // text has a '}' too many, so a parse that ran through would have left a trace for the last
  // check to find.
  token->cancel();
  veltarion::util::CancellationScope scope(token);
  EXPECT_THROW((*parser)("src/Broken.java", "void f() { } }"), veltarion::util::Interrupted);
  EXPECT_EQ(traced_parse_failures(log, "src/Broken.java"), 0u);
}

TEST(MeasureTables, LookupIsByTheExactLowerCaseExtension) {
  EXPECT_NE(hr::complexity_parser_for(".java"), nullptr);
  EXPECT_NE(hc::nested_complexity_parser_for(".java"), nullptr);
  // An upper-case extension, a missing dot and the empty string all miss, so callers must
  // lower-case the extension and keep its dot before the lookup.
  for (const std::string ext : {".JAVA", "java", "", ".tgr", ".trigger", ".txt"}) {
    EXPECT_EQ(hr::complexity_parser_for(ext), nullptr) << ext;
    EXPECT_EQ(hc::nested_complexity_parser_for(ext), nullptr) << ext;
  }
  // The two measures' parse functions are distinct, and each keeps its own id for memo keys.
  EXPECT_NE(hr::complexity_parser_for(".java")->id, hc::nested_complexity_parser_for(".java")->id);
}

TEST(MeasureTables, RowsCannotBeAddedOnceTheTableIsInUse) {
  // This lookup puts the table in use, and that closes it to new rows. The row added next carries
  // a valid parser, so the logic_error comes from the timing and not from the row.
  hr::complexity_parser_for(".java");
  EXPECT_THROW(hr::ComplexityParserTable::add({{".late", hr::complexity_parser_for(".java")}}), std::logic_error);
}

}  // namespace

namespace {

// Random Java-ish text: keywords, braces, quotes, comments and line breaks in any order.
std::string random_text(std::mt19937& rng) {
  // Unpaired quotes and comment marks let later pieces fall inside a string or comment, and "\xff"
  // is a byte that never occurs in valid UTF-8.
  static const std::vector<std::string> pieces{
      "if", "else", "for", "while", "do", "switch", "case", "catch", "throw", "{", "}", "(", ")", ";", ":", "&&",
      "||", "?", "\"", "\"\"\"", "'", "/*", "*/", "//", "\n", "\r", " ", "\t", "x", "1", "\\", "\xff"};
  // Both bounds of the distribution are inclusive, hence size() - 1.
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 60);
  std::string text;
  // The length is drawn once, from 0 to 60 pieces, so the empty text can come up too.
  for (int i = length(rng); i > 0; --i) text += pieces[pick(rng)];
  return text;
}

TEST(MeasureParser, AnyTextGivesAResultOrAParseException) {
  // The fixed seed repeats the same texts from run to run with the same standard library, so a
  // failing text can be found again.
  std::mt19937 rng(7);
  const auto nesting = hc::nested_complexity_parser_for(".java");
  for (int i = 0; i < 300; ++i) {
    const std::string text = random_text(rng);
    // The inner catch accepts a ParseException as a valid outcome; any other exception type leaves
    // the block and fails the check, with the text printed.
    EXPECT_NO_THROW({
      try {
        const auto cc = hr::function_level("R.java", text);
        // Unlike the parse function used above, function_level must not answer "0" even when the
        // text is empty.
        EXPECT_NE(cc, "0");
        const auto r = (*nesting)("R.java", text);
        // Starting at 0 ties an empty shape to a nesting complexity of "0". Otherwise the reported
        // number has to be the depth of the deepest block listed.
        int deepest = 0;
        for (const auto& b : r.nesting_shape) deepest = std::max(deepest, b.depth);
        EXPECT_EQ(hc::as_int(r.nested_complexity), deepest) << text;
        for (const auto& c : r.complex_conditionals) EXPECT_GE(c.branches, 1) << text;
      } catch (const hotspots_lumora::languages::ParseException&) {
      }
    }) << text;
  }
}

}  // namespace
