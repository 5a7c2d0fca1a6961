// The hand-written pass of the full Python lexer against the generated lexer with its layout
// and keyword members: the same tokens (type, span, line, column, channel) and the same
// uneven-dedent flag on the cases where the rules are subtle, on random text built of the
// pieces they turn on, and on the fixtures; and the texts it leaves to the generated lexer.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/python/python_full_lexer.hpp"
#include "support/lexed_tokens.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace py = hotspots_lumora::languages::python;

namespace {

std::string show(const py::FullLexing& lexing) {
  std::ostringstream out;
  out << (lexing.uneven_dedent ? "uneven" : "even");
  for (const py::FullToken& t : lexing.tokens) {
    out << ' ' << t.type << '@' << t.start << '-' << static_cast<long long>(t.stop) << ':' << t.line << '.'
        << t.column << (t.hidden ? "h" : "");
  }
  return out.str();
}

std::optional<py::FullLexing> hand(const std::string& text) {
  const hl::LenientInputStream chars(text);
  return py::hand_full_lexing(chars.text());
}

void expect_same_tokens(const std::string& text) {
  const std::optional<py::FullLexing> lexing = hand(text);
  ASSERT_TRUE(lexing.has_value()) << "declined: " << text;
  EXPECT_EQ(show(*lexing), show(py::generated_full_lexing(text))) << "on: " << text;
}

TEST(PythonFullLexer, GivesTheGeneratedLexersTokensOnSubtleCases) {
  const std::vector<std::string> cases = {
      "",
      "x",
      "x = 1\n",
      "def f(a, b):\n    if a and b or not a:\n        return 1\n    return 0\n",
      // layout: blanks at the start, blank and comment lines, tabs, uneven dedents, form feeds
      "  x\n", "   ", "\t\n", "if a:\n\tb\n        c\nd\n", "if a:\n    b\n  c\n", "if a:\n  b\n\n  # c\n  d\n",
      "x\n\f  y\n", "x\r\ny\r\n", "x\ry\r", "if a:\n    b\r\n    c", "if a:\n    b\n    ", "\n\n\nx",
      "# only\n", "x # c\n", "x\n#c", "if a:\n    if b:\n        c\n", "x\\\n  y\n", "x \\  \r\n y", "\\", "x\\ y",
      // brackets over lines, a statement word giving them up, closers nothing opened
      "f(a,\n  b)\nc\n", "f(\ndef g():\n    pass\n", "f(\nasync def g(): pass\n", "f(\nasync for x in y: pass\n",
      "x = [\n1,\n]\n", ")\n(\nx\n", "a = {\n  'k': (1,\n 2)}\n", "f(\nnonlocal x\n", "f(\ncontinues x\n",
      // strings: every prefix, escapes, unclosed, triple-quoted closed, open, ending in quotes
      "'a' \"b\" r'c' R\"d\" u'e' U'f' f'g' F'h' rf'i' fR'j' Rf'k' fr'l' ur'm' uf'n' urf'o' rb'p' bR'q' Rb'r' B's'",
      "ub'x' bu'x' rr'x' ff'x' fu'x'", "'a\\'b' 'c\\\nd' 'e", "\"\"\"doc\"\"\" x", "'''a''''", "'''a\\'''b'''",
      "x = '''open", "x = '''open'", "x = '''open''", "x = '''open\\", "'''a''\\", "'''a\\''", "''''''", "'''",
      "\"\"\"a\nb\n\"\"\"\n", "b'\\xff' b'\f' b'\\\n' 'a\fb' b'''a\fb'''", "b'\x01\x7f' '\x0b'",
      // numbers glued to words and to each other
      "1 1_000 0 00 0_0 01 0x1F 0X_f 0o17 0b101 0b2 0x 0o8 1e5 1E+5 1e-5 1e 1.5 1. .5 1.e5 1.5e5 1j 1.5J 1.j 1e5j",
      "1_ 1__0 0_1 0_1j 1..2 1... x.y 1if 0else 1.__class__ 1_0.0_1e1_0j .e5 ..5",
      // operators, longest first, and characters no rule takes
      "a**=b//=c>>=d<<=e->f:=g!=h<>i@=j...k.l", "! $ ? ` \x01 \x0b",
      // soft keywords and hidden words
      "match x:\n    case 1:\n        pass\n    case _:\n        pass\n", "re.match(x)\nmatch = 1\ncase = 2\n",
      "match (x):\n  case [a, b] if a:\n    match y:\n      case 1: pass\n  case 2: pass\n",
      "def f(case, match): pass\n", "match x:\n    y = 1\n", "match:\n", "match x\n", "match x:", "match x: case",
      "async def f():\n    await g()\n    async for a in b: pass\n    async with c: pass\n",
      "await\nawaits\nasync\nasync x\n", "x = [a async for a in b]\n",
      // an unclosed bracket at the end, an open line at the end
      "f(", "if a:\n    f(", "x = 1  # no break",
  };
  for (const std::string& text : cases) expect_same_tokens(text);
}

TEST(PythonFullLexer, GivesTheGeneratedLexersTokensOnRandomText) {
  const std::vector<std::string> pieces = {
      "\n", "\r\n", "\r", "\f", " ", "  ", "\t", "    ", "#c", "\\", "\\\n", "x", "if", "else", "def", "class",
      "match", "case", "await", "async", "for", "with", "return", ":", "(", ")", "[", "]", "{", "}", ",", "=",
      "'", "\"", "'''", "\"\"\"", "r", "b", "f", "u", "rb", "1", "0", "_", ".", "e", "j", "x", "+", "-", "*", "/",
      "<", ">", "!", "@", "a.match(", "0x", "1.5", "nonlocal", "elif", "while", "try", "pass", "lambda",
  };
  vx_test::for_random_texts(pieces, 73, expect_same_tokens);
}

TEST(PythonFullLexer, GivesTheGeneratedLexersTokensOnTheFixtures) {
  for (const char* folder : {"/python", "/../../fuzz/corpus/python"}) {
    const std::filesystem::path dir = std::string(VX_FIXTURES_DIR) + folder;
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      SCOPED_TRACE(entry.path().string());
      expect_same_tokens(vx_test::read_file(entry.path().string()));
    }
  }
}

// Words of other scripts are left to the generated lexer; in strings and comments they are read.
TEST(PythonFullLexer, LeavesWordsOfOtherScriptsToTheGeneratedLexer) {
  for (const std::string text : {"caf\u00e9 = 1\n", "\u00e9 = 1\n", "x = 1 \u2192 2\n"}) {
    EXPECT_FALSE(hand(text).has_value()) << text;
  }
  for (const std::string text : {"x = 'caf\u00e9'\n", "x = b'\u00e9'\n", "# \u2192\nx = 1\n", "\"\"\"\u00e9\"\"\"\n"}) {
    expect_same_tokens(text);
  }
}

}  // namespace
