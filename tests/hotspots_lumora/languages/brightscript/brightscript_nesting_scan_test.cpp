// The one-pass BrightScript nesting scan against the nesting grammar's own parse (its choices
// predicted from the same tables): the same blocks and lines on hand-made texts, token soups of
// the words that decide nesting, texts stitched from fragments, the fixtures and the files below
// VX_BRIGHTSCRIPT_CORPUS; the grammar's parse wherever the scan declines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/brightscript/brightscript_nesting_scan.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "support/lexed_tokens.hpp"
#include "support/nesting_scan_agreement.hpp"
#include "support/predicted_trees.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace hc = hotspots_lumora::recommendations::complexity;

namespace {

const vx_test::NestingScanUnderTest& brightscript() {
  static const vx_test::NestingScanUnderTest scan{
      hl::scan_brightscript_nesting_text, hl::brightscript_nesting_grammar_parser("brightscript-nested-complexity-grammar"),
      ".brs"};
  return scan;
}

class BrightScriptNestingScanAgrees : public ::testing::TestWithParam<std::string> {};

TEST_P(BrightScriptNestingScanAgrees, WithTheGrammarsParse) {
  EXPECT_TRUE(brightscript().expect_scan_agrees(GetParam())) << "declined: " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, BrightScriptNestingScanAgrees,
    ::testing::Values(
        "", "x = 1\n", "function f()\n  return 0\nend function\n",
        "if a then\n  for i = 0 to n\n    x = i\n  end for\nend if\n",
        // a block IF holding a one-line if, with a later END IF it must not take
        "if a then\n  if b then y = 1\nend if\n", "if a then\n  if b then y = 1\nend if\nif c then\n  z = 2\nend if\n",
        // closers missing while typing, at the end or in the middle
        "sub f()\n  for i = 0 to n\n    if a then\n      x = i\n  end for\n",
        "for a\n  while b\n    x()\n  end while\n  if c then\n    y()\n",
        "while a\n  for b\n    x()\nend while\nfor c\n  y()\nend for\n",
        // crossing and surplus closers, empty bodies (a body takes its first token whatever it is)
        "for a\n  while b\nend for\nend while\n", "end if\nend for\nx\nend while\n", "for end for\nend for\n",
        "while\nend while\n", "for x\nend\nfor\n", "for", "if", "while a", "for end for",
        // one-line ifs run to a THEN with a statement after it on its line; ':', END, ELSE and
        // ELSEIF in the condition stop them
        "if a then x = b ? c : d\n", "if a : b then x\nend if\n", "if a then ' c\n  x\nend if\n", "if a then b : c ? end if\n", "if a then ? end if\n", "if then x ?\n",
        "if a then if b then c ? d ? end if\n", "if a then x else y ?\nend if\n",
        "for i = 0 to 2\n  if i then print i ?\nend for\n", "if a then\n  x = 1\n  ? \"x\"\nend if\n",
        // loops closed by NEXT, named, on one line, crossing other closers; else if in two words
        "for i = 0 to n\n  if a then\n    x = i\n  end if\nnext\n",
        "for i = 0 to n\n  for j = 0 to n : x(i, j) : next j\nnext i\nfor k\n  y()\nend for\n",
        "for a\n  while b\nnext\nend while\n", "for a\nnext\nfor b\n  x = node.next\n  next = 2\nend for\n",
        "if a then\n  x\nelse if b then\n  y\nend if\nif c then\n  z\nend if\n",
        // deep and sibling blocks, lines of the closers
        "while a\n  while b\n    for c\n      if d then\n        x\n      end if\n    end for\n  end while\n"
        "  if e then\n    y\n  end if\nend while\n",
        "if a then\n\n  x\n\n\nend\nif\n",
        // associative arrays, statement separators, keywords in strings and comments
        "cfg = {\n  name: \"x\",\n  size: {w: 1, h: 2}\n}\nif ready then\n  m.s = { c: 1 }\nend if\n",
        "if a then\n  s = \"end if\" ' end for\n  rem while x\nend if\n"));

// Token soups of the words that decide nesting (balanced brackets: unpaired ones are declined).
TEST(BrightScriptNestingScan, AgreesWithTheGrammarOnTokenSoups) {
  const std::vector<std::string> words = {"for", "while", "if", "then", "else", "elseif", "end", "end",
                                          "x",   "x",     "?",  ":",    "\n",   "end for", "end if", "f()",
                                          "next", "then x", "else if"};
  int scanned = 0;
  for (const auto& text : vx_test::token_soups(words, 600)) {
    if (brightscript().expect_scan_agrees(text)) ++scanned;
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(scanned, 500) << "the soups are the scan's, not the grammar's";
}

// Whole files of real code.
TEST(BrightScriptNestingScan, AgreesWithTheGrammarOnFiles) {
  const auto files = vx_test::fixtures_and_corpus(
      [](const std::filesystem::path& p) { return p.extension() == ".brs" || p.extension() == ".bs"; },
      "VX_BRIGHTSCRIPT_CORPUS");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    const std::string text = vx_test::read_file(file);
    EXPECT_TRUE(brightscript().expect_scan_agrees(text));
    EXPECT_EQ(brightscript().by_registered_parser(text), brightscript().by_grammar(text));
  }
}

// Runaway nesting is refused as the parse refuses it, by the scan's own check.
TEST(BrightScriptNestingScan, RefusesRunawayNestingAsTheParseDoes) {
  std::string deep;
  for (int i = 0; i < 1200; ++i) deep += "for i = 0 to n\n";
  for (int i = 0; i < 1200; ++i) deep += "end for\n";
  EXPECT_THROW(hl::scan_brightscript_nesting_text(deep), hl::NestingTooDeep);
  EXPECT_THROW(brightscript().by_grammar(deep), hl::NestingTooDeep);
  std::string brackets(1200, '(');
  brackets += std::string(1200, ')');
  EXPECT_THROW(hl::scan_brightscript_nesting_text(brackets), hl::NestingTooDeep);
}

}  // namespace
