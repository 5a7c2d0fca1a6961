// Openers that no closer matches: which of them a parse leaves out (only those it cannot
// afford, never one of balanced text), and what the measures then find in the code after a
// line of them, language by language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/closed_at_end.hpp"
#include "hotspots_lumora/languages/elixir/elixir_hand_lexer.hpp"
#include "hotspots_lumora/languages/erlang/erlang_lexer.hpp"
#include "hotspots_lumora/languages/front_end/keyword_blocks.hpp"
#include "hotspots_lumora/languages/prediction/lexed_openers.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/ruby/ruby_lexers.hpp"
#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A text cut into tokens: runs of letters and digits, and single signs; blanks between.
struct Tokens {
  std::u32string chars;
  std::vector<std::unique_ptr<antlr4::CommonToken>> owned;
  std::vector<antlr4::Token*> tokens;
  std::size_t line = 1;

  explicit Tokens(const std::string& text) : chars(text.begin(), text.end()) {
    for (std::size_t i = 0; i < chars.size();) {
      if (chars[i] == U' ' || chars[i] == U'\n') {
        line += chars[i] == U'\n' ? 1 : 0;
        ++i;
        continue;
      }
      std::size_t end = i + 1;
      if (std::isalnum(static_cast<int>(chars[i]))) {
        while (end < chars.size() && std::isalnum(static_cast<int>(chars[end]))) ++end;
      } else if (chars[i] == U'$' && end < chars.size() && chars[end] == U'{') {
        ++end;
      } else if (chars[i] == U'#') {  // a directive word is one token with its sign ("#ifdef")
        while (end < chars.size() && std::isalnum(static_cast<int>(chars[end]))) ++end;
      }
      add(1, i, end - 1);
      i = end;
    }
    add(antlr4::Token::EOF, chars.size(), chars.size() - 1);
  }

  void add(std::size_t type, std::size_t start, std::size_t stop) {
    auto token = std::make_unique<antlr4::CommonToken>(type);
    token->setStartIndex(start);
    token->setStopIndex(stop);
    token->setLine(line);
    tokens.push_back(token.get());
    owned.push_back(std::move(token));
  }

  // The texts of the tokens at `indexes`.
  std::vector<std::string> texts(const std::vector<std::size_t>& indexes) const {
    std::vector<std::string> out;
    for (const std::size_t i : indexes) {
      const auto* t = tokens[i];
      out.emplace_back(chars.begin() + static_cast<std::ptrdiff_t>(t->getStartIndex()),
                       chars.begin() + static_cast<std::ptrdiff_t>(t->getStopIndex()) + 1);
    }
    return out;
  }
};

TEST(UnmatchedOpeners, OnlyThoseTheParseCannotAffordAreLeftOut) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t closed;
    bool balanced;                                // every opener matched, every closer closing one
    std::size_t closed_pairing_braces_alone = 0;  // 0: as many
    std::size_t closed_line = 0;                  // 0: any; else the line every closed opener stands on
  };
  // A line typed into a method (at the left margin, or at the body's own indentation) of a
  // class that goes on after it: the braces to close are the typed ones, wherever the body's
  // closers would pair with them.
  const std::string class_head = "class A {\n" + repeat("  k() { }\n", 6) + "  m() {\n    x()\n";
  const std::string class_rest = "    y()\n  }\n" + repeat("  k() { }\n", 6) + "}\n";
  const std::vector<Case> cases{
      {"balanced", "class A {\n  m() {\n    if (x) { y[0] }\n  }\n}\n", 0, true},
      {"a closer too many", "f() { }\n}\ng() { }\n", 0, false},
      {"a function typed at the end of a file", repeat("f() { a() }\n", 12) + "k() {\n  if (x) {\n    y(", 0, false},
      {"a parenthesis left open in a block", repeat("f() { }\n", 3) + "f() { if (x { y } }", 0, false},
      {"a bracket closed by the wrong closer", repeat("f() { }\n", 3) + "f() { a[ (b } c", 0, false},
      {"an interpolation left open", repeat("${ ", 40) + "x", 0, false},
      {"a class left open around a method being typed",
       "class A {\n" + repeat("  m() { }\n", 12) + "  n() {\n    if (x) {\n      y(", 0, false},
      {"a line of openers before code", repeat("fn() { ", 40) + "\nclass A {\n  m() {\n    return 1\n  }\n}\n", 40, false},
      {"openers of every kind", repeat("f( [ { ", 20) + "\ng() {\n  h()\n}\n", 60, false},
      {"a line of openers closed by the code's last brace", "f() {\n" + repeat("g( ", 50) + "\n  x\n}\n", 50, false},
      // Given up at the call's ')', where the indentation tells nothing (the closers line up
      // with no opener): for a parser that pairs braces alone each would wrap the rest of the text.
      {"a line of openers inside a call",
       "class A {\n  m() {\n    g(x, {\n" + repeat("fn() { ", 12) + "\n      })\n  }\n" + repeat("  k() { }\n", 10) + "}\n",
       8, false, 12},
      // The same near the end of the text: each brace held on wraps little, yet for such a
      // parser it takes a brace that the pairing gave to an opener outside it, so none is kept.
      {"a line of openers inside a call near the end",
       "class A {\n" + repeat("  k() { }\n", 20) + "  m() {\n    g(x, {\n" + repeat("fn() { ", 12) + "\n      })\n  }\n}\n",
       6, false, 12},
      // Where the call's closer lines up with its line, the typed braces are the ones closed,
      // whichever way the parser pairs braces.
      {"a line of openers inside a call of aligned closers",
       "class A {\n  m() {\n    g(x, {\n" + repeat("fn() { ", 12) + "\n    })\n  }\n" + repeat("  k() { }\n", 10) + "}\n",
       12, false, 0, 4},
      {"a line of openers inside a call of aligned closers near the end",
       "class A {\n" + repeat("  k() { }\n", 20) + "  m() {\n    g(x, {\n" + repeat("fn() { ", 12) + "\n    })\n  }\n}\n",
       12, false, 0, 24},
      {"a line of openers typed in a body", class_head + repeat("fn() { ", 12) + "\n" + class_rest, 12, false, 0, 10},
      // The function's head steps right over its lines, its brace far right of the closer:
      // the closer lines up with the head's first line, past the line between.
      {"a line of openers typed under a head that steps right",
       "auto join(a)\n    -> view<x,\n                 y> {\n  x()\n  " + repeat("fn() { ", 12) + "\n  y()\n}\n" +
           repeat("k() { }\n", 6),
       12, false, 0, 5},
      {"a line of openers typed in a body at its indentation", class_head + "    " + repeat("if (x) { ", 12) + "\n" + class_rest,
       12, false, 0, 10},
      // The class's brace ends a head of two lines: its closer lines up with the head's first.
      {"a line of openers typed in a body of a class whose head spans lines",
       "class A extends B\n        with C {\n" + class_head.substr(10) + repeat("fn() { ", 12) + "\n" + class_rest, 12,
       false, 0, 11},
      // Parentheses typed into a call's arguments whose ')' begins a line under the call: the
      // typed ones are closed, not the call's (a brace elsewhere that lines up with nothing
      // does not matter to them).
      {"a line of parentheses typed into a call whose closer lines up with it",
       "d = {\n  a: 1,\n  }\n" + class_head + "    g(\n" + repeat("f( ", 12) + "\n      y\n    )\n" + class_rest, 12,
       false, 0, 14},
      // Typed into a call's arguments: given up at the call's ')', where the parse fails
      // whatever it keeps open.
      {"a line of openers typed into a call's arguments",
       class_head + "    g(x,\n" + repeat("fn() { ", 12) + "\n      y)\n" + class_rest, 12, false, 0, 11},
      // The function's brace and the typed ones all begin lines at the margin: its closer is
      // the function's, not the last typed one's.
      {"a line of openers typed in a function at the margin",
       repeat("f() {\n  a()\n}\n", 10) + "g() {\n" + repeat("fn() { ", 10) + "\n  x()\n}\n", 10, false, 0, 32},
      // A conditional's branches are configurations of the same code: a head written once for
      // each opens one block, and the code's own closer ends it.
      {"the heads of a definition written once per configuration",
       "#ifdef A\nvoid f(int a) {\n#elif B\nvoid f(long a) {\n#else\nvoid f() {\n#endif\n  x()\n}\n", 0, true},
      {"a head per configuration in Swift's conditionals",
       "#if A\nfunc f(a: Int) {\n#elseif B\nfunc f(b: Int) {\n#else\nfunc f() {\n#endif\n  x()\n}\n", 0, true},
      {"a head per configuration in nested conditionals",
       "f() {\n#if A\n#ifdef B\n  if (b) {\n#else\n  if (c) {\n#endif\n#else\n  if (d) {\n#endif\n    y()\n  }\n}\n", 0,
       true},
      // Typed before such code, only the typed openers are closed: counted in a row, the heads
      // left braces over, and the namespace's brace around the code was closed with the typed.
      {"a line of openers before code with a head per configuration",
       repeat("fn() { ", 12) + "\nnamespace N {\n" +
           repeat("  void g() {\n#ifdef A\n    if (a) {\n#else\n    if (b) {\n#endif\n      y()\n    }\n  }\n", 6) + "}\n",
       12, false, 0, 1},
      {"a long line of openers before code with a head per configuration",
       repeat("fn() { ", 300) + "\nnamespace N {\n" +
           repeat("  void g() {\n#ifdef A\n    if (a) {\n#else\n    if (b) {\n#endif\n      y()\n    }\n  }\n", 6) + "}\n",
       300, false, 0, 1},
      // Text being typed: a conditional not yet ended, directives of one begun before the text.
      {"a conditional left open", "f() {\n#if A\n  if (a) {\n#else\n", 0, false},
      {"directives of a conditional begun before the text", "f() {\n#else\n  x()\n#endif\n}\n", 0, true},
  };
  for (const Case& c : cases) {
    const Tokens t(c.text);
    bool balanced = !c.balanced;
    const auto closed = hl::unaffordable_openers(t.tokens, t.chars, nullptr, false, &balanced);
    EXPECT_EQ(closed.size(), c.closed) << c.name;
    EXPECT_EQ(balanced, c.balanced) << c.name;
    EXPECT_EQ(hl::unaffordable_openers(t.tokens, t.chars, nullptr, true).size(),
              c.closed_pairing_braces_alone == 0 ? c.closed : c.closed_pairing_braces_alone)
        << c.name;
    for (const auto& text : t.texts(closed)) EXPECT_TRUE(text == "{" || text == "(" || text == "[") << c.name;
    if (c.closed_line != 0) {
      for (const std::size_t i : closed) EXPECT_EQ(t.tokens[i]->getLine(), c.closed_line) << c.name;
    }
  }
  // Where a closer lines up with no opener the indentation tells no story: the pairing by
  // nearest opener stands, and the class around the typed line is among those closed.
  {
    const Tokens t(class_head + repeat("fn() { ", 12) + "\n    y()\n   }\n" + repeat("  k() { }\n", 6) + "}\n");
    const auto closed = hl::unaffordable_openers(t.tokens, t.chars, nullptr);
    EXPECT_EQ(closed.size(), 12u);
    EXPECT_FALSE(closed.empty() || t.tokens[closed.front()]->getLine() != 1);
  }
  // An opener given up in two branches of a conditional is closed once.
  {
    const Tokens t("f( " + repeat("{ ", 12) + "\n#if A\n)\n#else\n)\n#endif\n" + repeat("g() { }\n", 40));
    const auto closed = hl::unaffordable_openers(t.tokens, t.chars, nullptr);
    EXPECT_EQ(closed.size(), 12u);
    EXPECT_TRUE(std::adjacent_find(closed.begin(), closed.end()) == closed.end());
  }
  // Those closed are the outermost, that would wrap the most.
  const Tokens t(repeat("f() { g() }\n", 20) + "h() {\n" + repeat("  if (x) {\n", 12) + "    y()\n");
  const auto closed = hl::unaffordable_openers(t.tokens, t.chars, nullptr);
  ASSERT_EQ(closed.size(), 9u);
  EXPECT_EQ(t.texts({closed.front() - 3}), std::vector<std::string>{"h"});
  EXPECT_EQ(t.texts({closed.back() - 4}), std::vector<std::string>{"if"});
}

// A small file of each language: its functions' names, each at its start line.
struct Code {
  const char* extension;
  std::string text;
  // Openers whose line is no text of the language at the top of a file, so that what the
  // parser's recovery makes of the code after it is not pinned here.
  std::vector<std::string> not_top_level = {};
};

const std::vector<Code>& codes() {
  static const std::vector<Code> rows{
      {".js", "function a(x) {\n  if (x) { return 1 }\n  return 2\n}\nclass K {\n  m(y) {\n    while (y) { y-- }\n  }\n}\n"},
      {".ts", "function a(x: number): number {\n  if (x) { return 1 }\n  return 2\n}\nclass K {\n  m(y: number) {\n    while (y) { y-- }\n  }\n}\n"},
      {".java", "class K {\n  int a(int x) {\n    if (x > 0) { return 1; }\n    return 2;\n  }\n  void m(int y) {\n    while (y > 0) { y--; }\n  }\n}\n"},
      {".c", "int a(int x) {\n  if (x > 0) { return 1; }\n  return 2;\n}\nvoid m(int y) {\n  while (y > 0) { y--; }\n}\n"},
      {".cpp", "int a(int x) {\n  if (x > 0) { return 1; }\n  return 2;\n}\nvoid K::m(int y) {\n  while (y > 0) { y--; }\n}\n"},
      {".cs", "class K {\n  int A(int x) {\n    if (x > 0) { return 1; }\n    return 2;\n  }\n  void M(int y) {\n    while (y > 0) { y--; }\n  }\n}\n"},
      {".go", "package p\n\nfunc a(x int) int {\n\tif x > 0 {\n\t\treturn 1\n\t}\n\treturn 2\n}\n\nfunc m(y int) {\n\tfor y > 0 {\n\t\ty--\n\t}\n}\n"},
      {".kt", "fun a(x: Int): Int {\n  if (x > 0) { return 1 }\n  return 2\n}\nclass K {\n  fun m(y: Int) {\n    while (y > 0) { }\n  }\n}\n"},
      {".rs", "fn a(x: i32) -> i32 {\n    if x > 0 { return 1; }\n    2\n}\nimpl K {\n    fn m(&self, y: i32) {\n        while y > 0 { }\n    }\n}\n"},
      {".php", "<?php\nfunction a($x) {\n  if ($x) { return 1; }\n  return 2;\n}\nclass K {\n  function m($y) {\n    while ($y) { $y--; }\n  }\n}\n"},
      {".rb", "def a(x)\n  if x\n    1\n  end\nend\nclass K\n  def m(y)\n    y.each do |z|\n      z\n    end\n  end\nend\n"},
      {".py", "def a(x):\n    if x:\n        return 1\n    return 2\n\nclass K:\n    def m(self, y):\n        while y:\n            y -= 1\n"},
      {".scala", "object K {\n  def a(x: Int): Int = {\n    if (x > 0) { 1 } else { 2 }\n  }\n  def m(y: Int): Unit = {\n    while (y > 0) { }\n  }\n}\n"},
      {".swift", "func a(x: Int) -> Int {\n  if x > 0 { return 1 }\n  return 2\n}\nclass K {\n  func m(y: Int) {\n    while y > 0 { }\n  }\n}\n"},
      {".dart", "int a(int x) {\n  if (x > 0) { return 1; }\n  return 2;\n}\nclass K {\n  void m(int y) {\n    while (y > 0) { y--; }\n  }\n}\n", {"[", "if (x) { "}},
      {".groovy", "def a(x) {\n  if (x) { return 1 }\n  return 2\n}\nclass K {\n  def m(y) {\n    while (y) { y-- }\n  }\n}\n"},
      {".clj", "(defn a [x]\n  (if x 1 2))\n\n(defn m [y]\n  (when y\n    (inc y)))\n"},
      {".erl", "-module(k).\na(X) ->\n    case X of\n        1 -> one;\n        _ -> other\n    end.\nm(Y) ->\n    if Y > 0 -> pos; true -> neg end.\n", {"[", "if (x) { "}},
      {".ex", "defmodule K do\n  def a(x) do\n    if x do\n      1\n    end\n  end\n  def m(y) do\n    case y do\n      _ -> 2\n    end\n  end\nend\n"},
      {".tcl", "proc a {x} {\n  if {$x} {\n    return 1\n  }\n  return 2\n}\nproc m {y} {\n  while {$y} {\n    incr y -1\n  }\n}\n"},
      {".pl", "sub a {\n  my ($x) = @_;\n  if ($x) { return 1; }\n  return 2;\n}\nsub m {\n  my ($y) = @_;\n  while ($y) { $y--; }\n}\n"},
      {".m", "@implementation K\n- (int)a:(int)x {\n  if (x > 0) { return 1; }\n  return 2;\n}\n- (void)m:(int)y {\n  while (y > 0) { y--; }\n}\n@end\n"},
  };
  return rows;
}

std::vector<std::pair<std::string, int>> names_and_lines(const hl::ParsedFunctions& functions) {
  std::vector<std::pair<std::string, int>> out;
  for (const auto& f : functions) out.emplace_back(f.name, f.start_line);
  return out;
}

// The functions of a text with openers typed into it; none, and a failure naming `what`, where
// the parse throws.
std::optional<hl::ParsedFunctions> functions_of_mutant(const std::string& path, const std::string& text,
                                                       const std::string& what) {
  try {
    return hl::parse_function_statistics(path, text);
  } catch (const std::exception& e) {
    ADD_FAILURE() << what << ": " << e.what();
    return std::nullopt;
  }
}

TEST(UnmatchedOpeners, TheCodeAfterALineOfOpenersKeepsItsFunctions) {
  for (const Code& code : codes()) {
    const std::string path = std::string("hostile") + code.extension;
    const auto plain = names_and_lines(hl::parse_function_statistics(path, code.text));
    ASSERT_FALSE(plain.empty()) << code.extension;
    for (const std::string opener : {"fn() { ", "f(", "[", "if (x) { "}) {
      if (std::find(code.not_top_level.begin(), code.not_top_level.end(), opener) != code.not_top_level.end()) continue;
      for (const int n : {10, 300}) {
        const std::string text = repeat(opener, n) + "\n" + code.text;
        const auto found = functions_of_mutant(path, text, code.extension + (", " + std::to_string(n)) + " x " + opener);
        if (!found) continue;
        // Every function of the code is found where it is, under its name (an opener kept may
        // nest it, naming it after what the opener begins).
        const auto after = names_and_lines(*found);
        for (const auto& [name, line] : plain) {
          const bool kept = std::any_of(after.begin(), after.end(), [&](const auto& f) {
            return f.second == line + 1 && f.first.size() >= name.size() &&
                   f.first.compare(f.first.size() - name.size(), name.size(), name) == 0;
          });
          EXPECT_TRUE(kept) << code.extension << ", " << n << " x \"" << opener << "\": " << name << " at line "
                            << line;
        }
      }
    }
  }
}

// A line of openers typed inside a body, at the left margin (as a paste lands), after the
// last line of `code` that opens a brace block: the functions around it and after it keep
// their names and lines, whatever closers the typed ones would take.
void expect_functions_around_openers_typed_in_a_body(const Code& code) {
  const std::string path = std::string("hostile") + code.extension;
  std::size_t at = std::string::npos;
  for (std::size_t end = code.text.find('\n'); end != std::string::npos; end = code.text.find('\n', end + 1)) {
    if (end > 0 && code.text[end - 1] == '{') at = end + 1;
  }
  if (at == std::string::npos) return;
  const int typed_line = static_cast<int>(std::count(code.text.begin(), code.text.begin() + at, '\n')) + 1;
  const auto plain = names_and_lines(hl::parse_function_statistics(path, code.text));
  for (const std::string opener : {"fn() { ", "if (x) { "}) {
    for (const int n : {10, 300}) {
      const std::string text = code.text.substr(0, at) + repeat(opener, n) + "\n" + code.text.substr(at);
      const auto found = functions_of_mutant(path, text, code.extension + (", " + std::to_string(n)) + " x " + opener);
      if (!found) continue;
      const auto after = names_and_lines(*found);
      for (const auto& [name, line] : plain) {
        const int moved = line >= typed_line ? line + 1 : line;
        EXPECT_NE(std::find(after.begin(), after.end(), std::pair<std::string, int>{name, moved}), after.end())
            << code.extension << ", " << n << " x \"" << opener << "\": " << name << " at line " << moved;
      }
    }
  }
}

TEST(UnmatchedOpeners, ALineOfOpenersTypedInABodyLeavesTheFunctionsAroundIt) {
  for (const Code& code : codes()) expect_functions_around_openers_typed_in_a_body(code);
}

// Erlang's opening words typed inside a clause: none of them can be closed where it stands
// ("case end" reads no case), so they are left out, and the functions around and after them
// keep their names and lines. Closed, each nested the next in its clause, and the recovery read
// the rest of the text hundreds of levels deep; the functions after it were lost.
TEST(UnmatchedOpeners, OpeningWordsTypedInAnErlangClauseLeaveTheFunctionsAroundThem) {
  const std::string head = "-module(k).\na(X) ->\n    Y = case X of\n";
  const std::string rest = "        1 -> one;\n        _ -> other\n    end,\n    Y.\nm(Y) ->\n    if Y > 0 -> pos; true -> neg end.\n"
                           "n(Z) -> Z + 1.\n";
  const auto plain = names_and_lines(hl::parse_function_statistics("k.erl", head + rest));
  ASSERT_EQ(plain.size(), 3u);
  for (const std::string opener : {"case X of a -> ", "begin ", "if "}) {
    for (const int n : {10, 300}) {
      const auto found = functions_of_mutant("k.erl", head + repeat(opener, n) + "\n" + rest, opener + std::to_string(n));
      if (!found) continue;
      const auto after = names_and_lines(*found);
      for (const auto& [name, line] : plain) {
        const int moved = line > 3 ? line + 1 : line;
        EXPECT_NE(std::find(after.begin(), after.end(), std::pair<std::string, int>{name, moved}), after.end())
            << n << " x \"" << opener << "\": " << name << " at line " << moved;
      }
    }
  }
}

// The same in a class whose head goes on over lines, its brace indented under the first line's
// end: the class's closer at the margin still lines up with it.
TEST(UnmatchedOpeners, ALineOfOpenersTypedInTheBodyOfAClassWithAHeadOverLinesLeavesItsFunctions) {
  const std::vector<Code> rows{
      {".scala", "abstract class K extends A\n                 with B\n                 with C {\n  def a(x: Int): Int = {\n    if (x > 0) 1 else 2\n  }\n  def m(y: Int): Unit = {\n    while (y > 0) { }\n  }\n}\n"},
      {".kt", "class K(\n    val a: Int,\n) : A(),\n    B {\n  fun a(x: Int): Int {\n    if (x > 0) { return 1 }\n    return 2\n  }\n  fun m(y: Int) {\n    while (y > 0) { }\n  }\n}\n"},
      {".java", "class K extends A\n    implements B {\n  int a(int x) {\n    if (x > 0) { return 1; }\n    return 2;\n  }\n  void m(int y) {\n    while (y > 0) { y--; }\n  }\n}\n"},
  };
  for (const Code& code : rows) expect_functions_around_openers_typed_in_a_body(code);
}

// A line of openers typed inside a call in the middle of a file: the scan closes them and reads
// the text in its fast pass, finding the functions after them where they are.
TEST(UnmatchedOpeners, OpenersInsideACallLeaveTheScanInItsFastPass) {
  for (const std::string extension : {".js", ".ts"}) {
    for (const int n : {10, 30, 300}) {
      const std::string text = "class K {\n  constructor(a) {\n    set(this, {\n      a,\n" + repeat("fn() { ", n) +
                               "\n      b\n    });\n  }\n  m(y) {\n    if (y) { return 1 }\n    return 2\n  }\n}\n"
                               "module.exports = { K };\n";
      const auto before = hl::full_context_pass_count().load();
      const auto found = names_and_lines(hl::parse_function_statistics("typed" + extension, text));
      EXPECT_EQ(hl::full_context_pass_count().load(), before) << extension << ", " << n;
      EXPECT_NE(std::find(found.begin(), found.end(), std::pair<std::string, int>{"K.m", 9}), found.end())
          << extension << ", " << n;
    }
  }
}

// Each opener closed where it stands makes an empty block, and many of them share one line:
// each function made of one is cut to its own part of that line, so the measures read the
// line once in all, not once per function (which made a line of 300 cost 300 lines' worth).
TEST(UnmatchedOpeners, FunctionsOfOneLineOfOpenersTakeOnlyTheirOwnPartOfIt) {
  for (const Code& code : codes()) {
    const std::string path = std::string("hostile") + code.extension;
    for (const std::string opener : {"fn() { ", "if (x) { "}) {
      if (std::find(code.not_top_level.begin(), code.not_top_level.end(), opener) != code.not_top_level.end()) continue;
      const std::string line = repeat(opener, 300);
      const std::string text = line + "\n" + code.text;
      hl::ParsedFunctions found;
      try {
        found = hl::parse_function_statistics(path, text);
      } catch (const std::exception& e) {
        ADD_FAILURE() << code.extension << ", 300 x " << opener << ": " << e.what();
        continue;
      }
      std::size_t on_line = 0, cut_bytes = 0;
      for (const auto& f : hotspots_lumora::recommendations::code_by_function_name(
               hotspots_lumora::recommendations::split_lines(text), found)) {
        if (f.start_line != 1 || f.end_line != 1) continue;
        ++on_line;
        cut_bytes += f.body.size();
      }
      EXPECT_LE(cut_bytes, 2 * line.size()) << code.extension << ", 300 x \"" << opener << "\": " << on_line
                                            << " functions on the line";
    }
  }
}

// Braces left open at the end of a text being typed are closed after its last token, on its
// line, and only where no closer before ever closed more than was open.
TEST(UnmatchedOpeners, OpenAtTheEndAreClosedAfterTheLastToken) {
  constexpr std::size_t kWord = 1, kOpen = 2, kClose = 3, kOtherClose = 4;
  struct Case {
    const char* text;     // words, '{', '}' and ']' (both close), "#..." a comment off the channel
    std::size_t closed;   // closers put at the end
    const char* after;    // the tokens after it, a supplied closer as '>'
  };
  for (const Case& c : {Case{"", 0, ""}, Case{"a b", 0, "a b"}, Case{"a { b } c", 0, "a { b } c"},
                        Case{"a { b", 1, "a { b >"}, Case{"a {\n  b {\n    c", 2, "a { b { c > >"},
                        Case{"a {\n  b }\nc {\n  d", 1, "a { b } c { d >"},
                        // over-closed, or left open further up: a line gives up the block's indentation
                        Case{"a } { b", 0, "a } { b"}, Case{"{ { } } } {", 0, "{ { } } } {"},
                        Case{"a {\n  b\nc", 0, "a { b c"}, Case{"  a {\n    b {\n  }\n  c", 0, "a { b { } c"},
                        // any of the closers closes; a token off the channel stays after the closers
                        Case{"{ a ] {", 1, "{ a ] { >"}, Case{"a { b #c", 1, "a { b > #c"}}) {
    SCOPED_TRACE(c.text);
    const std::string text = c.text;
    std::vector<std::unique_ptr<antlr4::Token>> lexed;
    std::size_t line = 1;
    for (std::size_t i = 0; i < text.size();) {
      if (text[i] == ' ' || text[i] == '\n') {
        line += text[i] == '\n' ? 1 : 0;
        ++i;
        continue;
      }
      std::size_t end = i + 1;
      while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
      const char first = text[i];
      auto token = std::make_unique<antlr4::CommonToken>(first == '{'   ? kOpen
                                                         : first == '}' ? kClose
                                                         : first == ']' ? kOtherClose
                                                                        : kWord);
      token->setText(text.substr(i, end - i));
      token->setStartIndex(i);
      token->setStopIndex(end - 1);
      token->setLine(line);
      token->setCharPositionInLine(i - (text.rfind('\n', i) == std::string::npos ? 0 : text.rfind('\n', i) + 1));
      if (first == '#') token->setChannel(antlr4::Token::HIDDEN_CHANNEL);
      lexed.push_back(std::move(token));
      i = end;
    }
    auto eof = std::make_unique<antlr4::CommonToken>(antlr4::Token::EOF);
    eof->setStartIndex(text.size());
    eof->setStopIndex(text.size() - 1);
    eof->setLine(line);
    lexed.push_back(std::move(eof));
    antlr4::ListTokenSource source(std::move(lexed));
    hl::ParseTokenStream stream(&source);
    stream.fill();
    constexpr std::size_t kClosers[] = {kClose, kOtherClose};
    EXPECT_EQ(hl::close_open_at_end(stream, kOpen, kClosers), c.closed);
    std::string after;
    const antlr4::Token* last = nullptr;
    for (std::size_t i = 0; i < stream.size(); ++i) {
      const antlr4::Token* t = stream.get(i);
      EXPECT_EQ(t->getTokenIndex(), i);
      if (t->getType() == antlr4::Token::EOF) break;
      if (!after.empty()) after += ' ';
      if (!hl::is_supplied_closer(t)) {
        after += t->getText();
        if (t->getChannel() == antlr4::Token::DEFAULT_CHANNEL) last = t;
        continue;
      }
      after += '>';
      // Of no characters, just past the last token the parser reads, on its line.
      ASSERT_NE(last, nullptr);
      EXPECT_EQ(t->getType(), kClose);
      EXPECT_EQ(t->getText(), "");
      EXPECT_EQ(t->getStartIndex(), last->getStopIndex() + 1);
      EXPECT_EQ(t->getStopIndex(), last->getStopIndex());
      EXPECT_EQ(t->getLine(), last->getLine());
      EXPECT_EQ(t->getCharPositionInLine(), last->getCharPositionInLine() + last->getText().size());
    }
    EXPECT_EQ(after, c.after);
    // Closed, the text has nothing left open.
    EXPECT_EQ(hl::close_open_at_end(stream, kOpen, kClosers), 0U);
  }
}

}  // namespace

namespace {

// Closing words that meet a bracket: where every bracket is closed (the "end" of a fun, which
// opens no block the check counts, inside a call's parentheses) the words are stray closers
// and nothing is closed; where brackets are never closed, a word passes over them to the block
// beneath, and it is those brackets that are closed.
TEST(UnmatchedOpeners, ClosingWordsPassOverOnlyBracketsNothingCloses) {
  const hl::KeywordBlocks* erlang = hl::keyword_blocks_for("Erlang.g4");
  ASSERT_NE(erlang, nullptr);
  struct Case {
    const char* name;
    std::string text;
    std::size_t closed;
    bool balanced;
  };
  const std::vector<Case> cases{
      {"funs inside calls", repeat("f(X) -> g(fun(Y) -> case Y of a -> b end end, X).\n", 12), 0, false},
      {"blocks of their own", repeat("f(X) -> case X of a -> begin b end end.\n", 12), 0, true},
      {"a brace typed into each case", repeat("f(X) ->\n  case X of\n    a -> {\n  end.\n", 12), 12, false},
  };
  for (const Case& c : cases) {
    const Tokens t(c.text);
    bool balanced = !c.balanced;
    const auto closed = hl::unaffordable_openers(t.tokens, t.chars, erlang, false, &balanced);
    EXPECT_EQ(closed.size(), c.closed) << c.name;
    EXPECT_EQ(balanced, c.balanced) << c.name;
    for (const auto& text : t.texts(closed)) EXPECT_EQ(text, "{") << c.name;
  }
}

}  // namespace

enum class Lexing { plain, erlang, elixir };

// A text lexed into a filled stream: by the hand-written Erlang lexer (keyword blocks, "#{"
// opening a map), by Elixir's (keyword blocks, heredocs whose text pairs nothing), or cut as
// Tokens cuts it into plain runtime tokens (brackets only).
struct FilledStream {
  hl::LenientInputStream chars;
  std::unique_ptr<antlr4::TokenSource> source;
  std::unique_ptr<hl::ParseTokenStream> stream;

  FilledStream(const std::string& text, Lexing lexing) : chars(text) {
    if (lexing == Lexing::erlang) {
      source = std::make_unique<hl::ErlangScanLexer>(&chars);
    } else if (lexing == Lexing::elixir) {
      source = std::make_unique<hl::ElixirMeasureLexer>(&chars);
    } else {
      std::vector<std::unique_ptr<antlr4::Token>> lexed;
      for (const antlr4::Token* t : Tokens(text).tokens) {
        auto copy = std::make_unique<antlr4::CommonToken>(t->getType());
        copy->setStartIndex(t->getStartIndex());
        copy->setStopIndex(t->getStopIndex());
        copy->setLine(t->getLine());
        lexed.push_back(std::move(copy));
      }
      source = std::make_unique<antlr4::ListTokenSource>(std::move(lexed));
    }
    stream = std::make_unique<hl::ParseTokenStream>(source.get());
    stream->fill();
  }

  std::vector<std::string> spans() const {
    std::vector<std::string> out;
    for (const antlr4::Token* t : stream->getTokens())
      out.push_back(std::to_string(t->getStartIndex()) + "-" + std::to_string(t->getStopIndex()) + ":" +
                    std::to_string(t->getType()));
    return out;
  }
};

// Closing a stream's openers answers as the full pairing does, whatever shortcut it takes for
// text whose every closer closes the innermost opener: balanced only where that pairing leaves
// nothing unmatched and no closer over, and the tokens left as lexed only where it names no
// opener to close.
TEST(UnmatchedOpeners, ClosingAStreamAgreesWithTheFullPairing) {
  const auto agree = [](const std::string& text, Lexing lexing) {
    SCOPED_TRACE(text);
    const FilledStream reference(text, lexing);
    const antlr4::Recognizer* lexer = hl::lexer_of(reference.source.get());
    const hl::KeywordBlocks* blocks = lexer != nullptr ? hl::keyword_blocks_for(lexer->getGrammarFileName()) : nullptr;
    if (blocks != nullptr && blocks->nesting_only()) blocks = nullptr;
    bool paired = false;
    const std::vector<std::size_t> openers =
        hl::unaffordable_openers(reference.stream->getTokens(), reference.chars.text(), blocks, false, &paired);
    FilledStream closed(text, lexing);
    EXPECT_EQ(hl::close_unaffordable_openers(*closed.stream, closed.chars.text()), openers.empty() && paired);
    if (openers.empty()) {
      EXPECT_EQ(closed.spans(), reference.spans());
    } else {
      EXPECT_NE(closed.spans(), reference.spans());
    }
  };
  // Brackets nested and in sequence, kinds crossing, a closer left over, openers left open (a
  // few, and more than a parse keeps), "${" opening.
  for (const char* text : {"", "a", "{ ( [ a ] ) } b ( c )", "( [ ) ]", "{ a ) }", "a ) b", "] [", "{ a", "( ( ( a",
                           "{ { { { { { { { { { { a", "${ a } ( b }", "{ ( } )", "f ( x ) { [ 1 , 2 ] }"}) {
    agree(text, Lexing::plain);
  }
  // Erlang: words that open blocks closed by "end", inside and around brackets; maps and
  // binaries; the term file of a package cache.
  for (const char* text :
       {"f() -> ok.", "f(X) -> case X of a -> begin 1 end; _ -> [2] end.", "f() -> fun() -> {a, b} end.",
        "f() -> #{a => 1, b => #{c => 2}}.", "f() -> <<1, 2, (g())/binary>>.", "f() -> begin ( end ).",
        "f() -> case X of a -> ok.", "f() -> ( begin ) end.", "f() -> receive X -> X after 0 -> ok end.",
        "f() -> try g() catch _:_ -> [ end.", "f() -> if X -> {ok} end end.",
        // a fun's "end" where a word block, a bracket or nothing is open innermost, and
        // openers and closers after it
        "f() -> case X of a -> fun() -> b end end.", "f() -> [fun() -> a end || _ <- L].",
        "f() -> (fun() -> a end)(), begin ok end.", "f() -> fun() -> a end, ( ].",
        "f() -> begin fun() -> a end, ( end ).", "f() -> fun() -> a end, case X of a -> (",
        "[{a,<<1,2,3>>},{b,[1,2]}].\n[{{c,<<4>>},nil}]."}) {
    agree(text, Lexing::erlang);
  }
  // Generated: words and brackets of every kind, and Erlang's opening and closing words.
  std::mt19937 random(20261106);
  const char* plain_parts[] = {"a ", "{ ", "} ", "( ", ") ", "[ ", "] ", "${ ", "\n"};
  const char* erlang_parts[] = {"a ", "{", "}", "(", ")", "[", "]", "#{", " begin ", " end ", " case X of ",
                                " -> ", "; ", ", ", "<<", ">>", " fun() ", "\n"};
  for (int n = 0; n < 400; ++n) {
    std::string plain, erl = "f() -> ";
    const int length = 1 + static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) plain += plain_parts[random() % std::size(plain_parts)];
    for (int i = 0; i < length; ++i) erl += erlang_parts[random() % std::size(erlang_parts)];
    agree(plain, Lexing::plain);
    agree(erl + ".", Lexing::erlang);
  }
  // Elixir: do and fn blocks closed by "end", and heredocs, whose text opens and closes nothing
  // (markdown, a bracket of a regular expression), one after another, holding openers or
  // closers, the last one never closed, among brackets and blocks that pair or do not.
  const std::string doc = "@doc \"\"\"\n  x(\n  end ]\n\"\"\"\n";
  for (const std::string& text : std::vector<std::string>{
           "def f(x) do\n  [x]\nend\n", doc + "def f(x) do\n  fn -> x end\nend\n",
           doc + doc + "def f, do: {1}\n", doc + "def f do\n  s = \"\"\"\n  do {\n  \"\"\"\nend\n",
           doc + "def f do\n", doc + "def f do\n  x)\nend\n", doc + "end\n" + doc, "def f do\n" + doc + "end\n",
           doc + "def f do\n  x\nend\n\"\"\"\n  do (\n", doc + "def f do\n  x\nend\n\"\"\"\n  end\n",
           "def f do\n  \"\"\"\n  x\n  \"\"\" <> g(\nend\n", "\"\"\"\n\"\"\"\"\"\"\n(\n\"\"\"\n)\n"}) {
    agree(text, Lexing::elixir);
  }
  const char* elixir_parts[] = {"x ", "(", ")", "[", "]", "{", "}", "%{", "#{", " do\n", " end\n", " fn -> ",
                                ", do: ", "\"\"\"\n", "\"\"\"\n", "x.end ", "\n"};
  for (int n = 0; n < 400; ++n) {
    std::string ex = "def f do\n";
    const int length = 1 + static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) ex += elixir_parts[random() % std::size(elixir_parts)];
    agree(ex, Lexing::elixir);
  }
}

namespace {

// The nesting lexer's tokens of a Ruby text mended as the parse mends them: through a token
// stream, or over the hand lexer's own tokens; each written as "type start stop line:column".
struct MendedTokens {
  std::vector<std::string> tokens;
  bool balanced = false;
};

std::string written(std::size_t type, std::size_t start, std::size_t stop, std::size_t line, std::size_t column) {
  return std::to_string(static_cast<long long>(type)) + " " + std::to_string(start) + " " +
         std::to_string(static_cast<long long>(stop)) + " " + std::to_string(line) + ":" + std::to_string(column);
}

MendedTokens mended_through_stream(const std::string& text) {
  hl::ParseLock lock;
  hl::LenientInputStream chars(text);
  hl::RubyNestingLexer lexer(&chars);
  hl::ParseTokenStream stream(&lexer);
  stream.fill();
  MendedTokens out;
  out.balanced = hl::close_unaffordable_openers(stream, chars.text());
  for (const antlr4::Token* t : stream.getTokens()) {
    out.tokens.push_back(written(t->getType(), t->getStartIndex(), t->getStopIndex(), t->getLine(),
                                 t->getCharPositionInLine()));
  }
  return out;
}

MendedTokens mended_as_lexed(const std::string& text) {
  hl::LenientInputStream chars(text);
  std::vector<hl::LexedToken> tokens = hl::lex_ruby_nesting(chars.text());
  MendedTokens out;
  out.balanced = hl::close_unaffordable_openers(tokens, chars.text(), hl::ruby_nesting_lexer_twin());
  for (const hl::LexedToken& t : tokens) {
    out.tokens.push_back(written(t.type, t.start, t.stop, static_cast<std::size_t>(t.line), t.column));
  }
  return out;
}

}  // namespace

// The measures lex Ruby without a token stream: the openers they close or leave out, and the
// closers they put in, are the parse's own.
TEST(UnmatchedOpeners, HandLexedTokensAreMendedAsTheStreamIs) {
  const std::string method = "def f(a)\n  a.each do |x|\n    puts x\n  end\nend\n";
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"balanced", method + "class C\n  def g = 1\n  x = { a: [1, (2)] }\nend\n"},
      {"a stray closer", method + "end\n}\n"},
      {"a few left open at the end", method + "def g\n  if a\n    x(\n"},
      {"a line of braces in a body", "class C\n  def f\n" + repeat("    g {\n", 12) + "  end\n  def h\n  end\nend\n"},
      {"a line of parentheses", method + repeat("f(", 20) + "\n" + method},
      {"opening words nothing ends", repeat("begin\n", 10) + method + repeat("x = case y\n", 10) + method},
      {"blocks that lost their ends", "class C\n" + repeat("  def f\n    if a\n      b\n  def g\n", 5) + "end\n"},
      {"words and brackets mixed", repeat("  [ do {\n", 6) + method + repeat(")\nend\n", 3)},
      {"openers at the end of the text", method + repeat("{", 12)},
      {"blocks typed inside a hash", "class C\n  X = {\n    a: 1,\n" + repeat("x.each do |y| ", 12) + "\n  }\n" + method + "end\n"},
  };
  std::size_t mended = 0;
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    const MendedTokens stream = mended_through_stream(text);
    const MendedTokens lexed = mended_as_lexed(text);
    EXPECT_EQ(lexed.tokens, stream.tokens);
    EXPECT_EQ(lexed.balanced, stream.balanced);
    hl::LenientInputStream chars(text);
    if (stream.tokens.size() != hl::lex_ruby_nesting(chars.text()).size()) ++mended;
  }
  // Most of them are mended: closers put in, or opening words left out.
  EXPECT_GE(mended, 4u);
}

// A Ruby loop's `do` after its condition shares the loop's `end` wherever the loop opens a
// block: at a statement's start, after a value taker, and a `for` after any token. Counted as a
// block of its own there, it left one opener unmatched, and the pairing dropped the loop word
// or a block around it before the parse. The `do` after a modifier, a loop word in a string or
// after a dot, and a second `do` on the loop's line open blocks of their own.
TEST(UnmatchedOpeners, ALoopsDoSharesItsEndWhereverTheLoopOpens) {
  for (const std::string loop :
       {"w = while c do\n  x\nend", "w = until c do x end", "r = for x in xs do\n  y\nend", "foo(while c do x end)",
        "v = while a or\n    b do\n  x\nend", "return for x in xs do y end", "x.report { for i in 1..n do f end }",
        "while a do b.each do |c| c end end", "a while b.each do |x| x end", "y = x.for do |z| z end",
        "s = 'x = while' + t.map do |u| u end", "w = while c\n  x\nend", "xs.each do |x|\n  y\nend"}) {
    SCOPED_TRACE(loop);
    const std::string text = "def f(c)\n" + loop + "\nend\n";
    const MendedTokens stream = mended_through_stream(text);
    hl::LenientInputStream chars(text);
    EXPECT_TRUE(stream.balanced);
    EXPECT_EQ(stream.tokens.size(), hl::lex_ruby_nesting(chars.text()).size());
  }
}

// A line of blocks typed inside a hash of a class body (`X = {` ... `}`): the hash's closer ends
// them all, whatever their number, so they are left out rather than kept open past it as a few
// blocks being typed are. Kept, the grammars (which read brackets as plain tokens) took the
// class's and the module's ends for them, the text failed at its end, the scan read it again
// with full context (over a second for 300 of them) and the nesting measures saw every method
// after them nested inside them.
TEST(UnmatchedOpeners, BlocksTypedInsideABracketThatClosesFirstAreLeftOut) {
  const std::string head = "module M\n  class C\n    X = {\n      a: 1,\n";
  const std::string rest = "    }\n\n    def self.x\n      X\n    end\n\n    def y(z)\n      z.each do |w|\n        w\n"
                           "      end\n    end\n  end\nend\n";
  for (const int n : {3, 10, 300}) {
    SCOPED_TRACE(n);
    const std::string text = head + repeat("x.each do |y| ", n) + "\n" + rest;
    const auto before = hl::full_context_pass_count().load();
    const auto found = names_and_lines(hl::parse_function_statistics("typed.rb", text));
    EXPECT_EQ(hl::full_context_pass_count().load(), before);
    const std::vector<std::pair<std::string, int>> expected{{"C::x", 8}, {"C::y", 12}};
    EXPECT_EQ(found, expected);
    // Every typed `do` is left out of what the nesting measures read, and nothing else is.
    hl::LenientInputStream chars(text);
    EXPECT_EQ(mended_through_stream(text).tokens.size() + static_cast<std::size_t>(n),
              hl::lex_ruby_nesting(chars.text()).size());
  }
  // One block being typed at the margin inside a method's brace block: the `}` under it ends the
  // brace, so the block is left out, and the methods keep their class; the whole text was read
  // again with full context for each of these (a second for a 400-line test file).
  const std::string method_head = "class T\n  def test_a\n    1.upto(3) {|w|\n      assert(w)\n";
  const std::string method_rest = "    }\n  end\n\n  def test_b\n    2\n  end\nend\n";
  for (const std::string typed : {"if x", "while x", "begin", "  x.each do |y|", "case y"}) {
    SCOPED_TRACE(typed);
    const auto before = hl::full_context_pass_count().load();
    const auto found = names_and_lines(hl::parse_function_statistics("typed.rb", method_head + typed + "\n" + method_rest));
    EXPECT_EQ(hl::full_context_pass_count().load(), before);
    const std::vector<std::pair<std::string, int>> expected{{"T::test_a", 2}, {"T::test_b", 9}};
    EXPECT_EQ(found, expected);
  }
}
