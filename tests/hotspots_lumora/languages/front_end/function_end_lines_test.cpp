// Where a function ends when its last token spans lines: a string over several lines ends the
// function on the line of its closing quote in every language whose function can end in one,
// a here-document on its terminator's line, while a token that only holds line breaks and
// blanks stays on the line it ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "support/expected_functions.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

struct TokenCase {
  std::string text;
  int line;
  int last_line;
};

TEST(FunctionEndLines, ATokenEndsOnTheLineOfItsLastCharacterThatIsNoBlank) {
  for (const auto& c : std::vector<TokenCase>{
           {"x", 4, 4},
           {"name", 4, 4},
           {"\"\"\"\na\nb\n\"\"\"", 4, 7},
           {"`a\nb`", 2, 3},
           {"<<EOS\ntext\nEOS\n", 1, 3},
           {"\"\"\"a\"\"\"", 9, 9},
           {"\n", 5, 5},
           {"\n    \n  ", 5, 5},
           {";\n", 3, 3},
           {"/* a\n * b\n */", 1, 3},
       }) {
    antlr4::CommonToken token(1, c.text);
    token.setLine(static_cast<std::size_t>(c.line));
    token.setStartIndex(100);
    token.setStopIndex(100 + c.text.size() - 1);
    EXPECT_EQ(hl::token_last_line(&token), c.last_line) << c.text;
  }
}

struct FileCase {
  std::string file;
  std::string text;
  std::vector<vx_test::FunctionLines> functions;
};

TEST(FunctionEndLines, AFunctionEndingInAStringOverLinesEndsWhereTheStringEnds) {
  for (const auto& c : std::vector<FileCase>{
           {"a.kt", "fun q() = \"\"\"\n  a\n  b\n\"\"\"\n\nfun r() = 1\n", {{"q", 1, 4}, {"r", 6, 6}}},
           {"a.kt", "class C {\n  fun q(): String = \"\"\"\n    a\n  \"\"\".trimIndent()\n  fun s() = \"\"\"\n  x\"\"\"\n}\n",
            {{"C.q", 2, 4}, {"C.s", 5, 6}}},
           {"a.scala", "object O {\n  def q = s\"\"\"\n    $a\n  \"\"\"\n  def r = 1\n}\n", {{"O.q", 2, 4}, {"O.r", 5, 5}}},
           {"a.erl", "f() ->\n  \"a\n  b\".\ng() -> ok.\n", {{"f", 1, 3}, {"g", 4, 4}}},
           {"a.rb", "class K\n  def f = \"a\n  b\"\n  def g = 1\nend\n", {{"K::f", 2, 3}, {"K::g", 4, 4}}},
           // A here-document ends where its terminator stands; the bodies of several openers on
           // the last line follow one another.
           {"a.rb", "class K\n  def f = <<~EOS\n    a\n  EOS\n  def g = 1\nend\n", {{"K::f", 2, 4}, {"K::g", 5, 5}}},
           {"a.rb", "def f = <<~EOS.strip\n  a\n  b\nEOS\n\ndef g = 1\n", {{"f", 1, 4}, {"g", 6, 6}}},
           {"a.rb", "def f = <<~A + <<-B\n  a\n  A\n  b\n  B\ndef g = 1\n", {{"f", 1, 5}, {"g", 6, 6}}},
           // A string inside a braced body changes nothing: the closing brace ends it.
           {"a.kt", "fun b() {\n  val s = \"\"\"\n  a\n  \"\"\"\n}\n", {{"b", 1, 5}}},
           {"a.groovy", "class G {\n  def m() {\n    '''\n    a\n    '''\n  }\n}\n", {{"m", 2, 6}}},
           {"a.dart", "String f() => '''\na\n''';\nvoid g() {\n  print(1);\n}\n", {{"f", 1, 3}, {"g", 4, 6}}},
       }) {
    EXPECT_EQ(vx_test::function_lines(c.file, c.text), c.functions) << c.file << "\n" << c.text;
  }
}

}  // namespace
