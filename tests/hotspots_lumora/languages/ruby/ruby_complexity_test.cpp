// The Ruby complexity measure: the decisions each construct counts, and the count over the
// tokens it shares with the nesting measure, whichever measure reads a text first.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_register.hpp"
#include "support/nesting_results.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

namespace {

int decisions(const std::string& text) {
  const auto parser = hr::complexity_parser_for(".rb");
  EXPECT_NE(parser, nullptr);
  return (*parser)("a.rb", text);
}

TEST(RubyComplexity, DecisionsOfEachConstruct) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"if a && b then c elsif d else e end", 4},
      {"case x when 1 then a when 2 then b else c end", 4},
      {"items.each_with_index do |i| puts i end", 1},
      {"raise Error unless ok", 2},
      {"x = a ? b : c", 0},
      {"while a or b\n  x\nend\nuntil c\n  y\nend\nfor i in z\nend\n", 4},
      // Keys and keyword arguments spelt as keywords are names; a ternary's `?if:` keeps its `if`.
      // `if:` is the one label that counts: a callback's condition is a decision.
      {"h = { while: 2, and: 3 }\nf(case: a, when: b, unless: c)\n", 0},
      {"x ?if:y\n", 1},
      {"validates :name, if: :active?\n", 1},
      {"h = { if: 1, end: 2 }\nbefore_action :load, if: -> { ok }, unless: :skip?\n", 2},
      // So are symbols spelt as keywords, before "=>" too, and a percent literal's words.
      {"x = :raise\nf(:or, :and, :else, :when, :elsif, :unless, :rescue)\ng :if=>:a?, :while=>b\nh %i[if or raise]\n", 0},
      {"y = c ? :if : :end\nsend :or if z\n", 1},
      // And instance, class and global variables named by keywords.
      {"@raise = 1\n@@or = @and || 2\nx = $when\n@else.f(@elsif, @@when)\n", 1},
      // Keywords in strings, comments and regular expressions are no decisions.
      {"s = 'if a and b'\n# while c\nr = /x|y if z/\n", 0},
      {"begin\n  x\nrescue E\n  retry\nend\n", 0},
      // A keyword after a dot names a method (on the next line after a trailing dot too);
      // a name that begins with each is still the one loop.
      {"specs = specs.\n  for(deps)\nok = x.if(a) && y.while\nz.unless.case.when.raise.else\n", 1},
      {"list.each? && list.each_slice(2)\n", 3},
      // `each` after a trailing dot is the loop still, on its own line too.
      {"x.sort_by { |a| a }.\n  each { |b| b }\ny.\r\n  each_with_index do |c| c end\n", 2},
      // A modifier after a backslash that continues the line counts as on one line.
      {"raise IOError, \"x\" \\\n  if b\nraise E \\\r\n  unless c && d\n", 5},
      // Every character beyond ASCII is a name's, so a keyword's letters before or after one are
      // no decision (`if→`, `∂while`, a key `unless×:`), though a name after a dot that begins
      // with each is the loop still; a here-document's terminator so named ends its body.
      {"if→ = a && b\n∂while = 1\nf(unless×: 2, or\u00A0: 3)\nx.∂each\nx.each→ { }\n", 2},
      {"x = <<~FIN→\n  if a\nFIN→\ny = <<-ÉTÉ + 1\n  while b\n  ÉTÉ\n", 0},
      // A byte-order mark opening the text is no name: what follows it stands where an operand
      // does (a pattern, not a division).
      {"\uFEFF/ if a /\n", 0},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(decisions(text), expected) << text;
  EXPECT_TRUE(hr::has_complexity_in_global_scope(".rb"));
  EXPECT_EQ(hr::function_level("a.rb", "def f(a)\n  return 1 if a\nend\n"), "2");
}

std::vector<std::string> fixture_texts() {
  std::vector<std::string> texts;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VX_FIXTURES_DIR) + "/ruby")) {
    std::ifstream in(entry.path(), std::ios::binary);
    texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return texts;
}

// The measure counts over the nesting lexer's tokens, lexed once for both measures (that the
// count is the grammar's is held by the register's "ruby-measure-decisions", on these texts):
// each measure answers the same whichever asks about a text first.
TEST(RubyComplexity, EitherMeasureFirstAnswersAlike) {
  const auto* entry = vx_test::fast_paths::find_entry("ruby-measure-decisions");
  ASSERT_NE(entry, nullptr);
  std::vector<std::string> texts = entry->pinned;
  for (std::string& text : fixture_texts()) texts.push_back(std::move(text));
  for (const std::string& text : texts) {
    const int counted = decisions(text);
    const hr::complexity::NestingResult alone = vx_test::nesting_of(".rb", text);
    // complexity first, then nesting; then nesting first, then complexity
    EXPECT_EQ(decisions(text), counted) << text;
    EXPECT_EQ(vx_test::nesting_of(".rb", text), alone) << text;
    EXPECT_EQ(vx_test::nesting_of(".rb", text), alone) << text;
    EXPECT_EQ(decisions(text), counted) << text;
  }
}

}  // namespace
