// The hand-written Groovy lexers against the generated ones: the same tokens (type, span,
// line, column) and token texts on the cases where the longest-match rules are subtle, on the
// fixtures (and the folder VX_GROOVY_CORPUS names, where set), on texts stitched from the
// pieces those rules turn on, and the same refusal of runaway nesting.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GroovyConsecutiveAssertionsLexer.h"
#include "GroovyLexer.h"
#include "GroovyMethodArgumentsLexer.h"
#include "GroovyNestedComplexityLexer.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/groovy/groovy_lexers.hpp"
#include "support/lexed_tokens.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

using vx_test::show;

// The assertion lexer feeds no parser: its tokens are compared as lexed.
class GroovyAssertionLexer : public hl::LexedTokenSource {
 public:
  explicit GroovyAssertionLexer(hl::LenientInputStream* chars) : LexedTokenSource(chars, hl::lex_groovy_assertions) {}
};

void expect_same_tokens(const std::string& text) {
  vx_test::expect_same_tokens<hl::GroovyScanLexer, gen::GroovyLexer>(text);
  vx_test::expect_same_tokens<hl::GroovyArgumentsLexer, gen::GroovyMethodArgumentsLexer>(text);
  vx_test::expect_same_tokens<hl::GroovyNestingLexer, gen::GroovyNestedComplexityLexer>(text);
  vx_test::expect_same_tokens<GroovyAssertionLexer, gen::GroovyConsecutiveAssertionsLexer>(text);
}

TEST(GroovyLexers, GiveTheGeneratedLexersTokensOnSubtleCases) {
  const std::vector<std::string> cases = {
      "",
      "package a.b\n\nclass A<T> extends B implements C {\n  private int x = 1, y = [1, 2]\n"
      "  @Named('id') List<String>[] f(final String... a, int b = max(1, 2), Map m = [class: X]) throws E, F {\n"
      "    assert a == b\n    if (x && y || z) { return new A() { } }\n  }\n}\n",
      // keywords against names and dotted names, a map key or named argument 'class:'
      "class classes class.x x.class new newer new.x enum enumx trait traits throws throwsx final finals $final",
      "class: class  : class\t:x class\n: [class:Foo] action(class : this) classy: in inx do dox switch",
      "interface interfaces interface.x x.interface [interface: a] @interface $interface interface_",
      ".a .a.b ..a.b ... .... .. a..b a.b. x.1 1.5 1abc a$b.$c $x.y _a._b a$ if$ $if",
      // double-quoted strings: escapes, a quote an escape could take, unterminated, line breaks
      R"("a\"b" x)", R"("\\" x ")", R"("\" ; )", "\"\\\"\n\" x", R"("" "" x)", "\"abc\n\"", "\"\\", "\"",
      R"("a\b\"c\\")", R"("\\\\\")", R"("\'" x)",
      // single-quoted strings, one character between quotes, triple quotes
      "'a' 'ab' '' ''' '''' '\\'' '\\n' '\\\\' '\\\n' 'a\nb' '{' 'class {' 'it''s'", "'\n' '\r' '\\' x '",
      "'''\nif (a) {\n''' x", "''''''''", "'''''", "''' no end", "'''a''''", "'a\\", "'",
      "\"\"\"\nif (a) {\n\"\"\" x", "\"\"\"\"\"\"\"\"", "\"\"\"\"\"", "\"\"\" no end", "\"\"\"a\"\"\"\"",
      // comments and slashy strings where an operand may start, division elsewhere
      "/* class A { */ x /*/ y */ /* no end", "// class A {\nb(); // c\r\nd;", "/**/ /*/ /* a /* b */ c */",
      "x =~ /class \\{([^}]*)\\}/ && y", "a / b / c", "f(/a/, /b\\/c/) [/x/] { /y/ } ; /z/", "/\n/ /\\\n/ /a",
      "x = /\\/ y = / ab", "1 / 2 /3/ (a) /4/ b /5/", "  /lead/ x", "\t/tab", "x ! /a/ ~ /b/ ? /c/ : /d/",
      "a ^ /b/ % /c/ * /d/ - /e/ + /f/ > /g/ < /h/ & /i/ | /j/ , /k/ ; /l/ [ /m/ { /n/ ( /o/ = /p/ ) /q/ ] /r/ } /s/",
      "/*x*/ /y/ //z\n/w/", "/ * /", "(/ /)", "a = /\\", "/\\n/ /\\\\/ /\\//",
      // escaped characters outside strings, blanks and line ends
      "\\{ \\( \\\\ \\\n \\", "\r\r\n\n\r x \f y", "\t \t f\t(x) {\n\t}",
      // the argument grammar's own literals
      "a[] b[ ] c[[]] d[]] <<>> ,=== @@ ... .. [] [", "f(@A(x = 1) final a, b...)",
      // nesting keywords and operators
      "if(a&&b||c&d|e) else for (x in xs) while do switch(k) { case 1: a; }", "elseif forx inin iff 9if a9 _if",
      // assertions
      "assert x\nassertEquals(1, x); reassert(\"assert\"); // assert\n/* assert */ 'a' assertassert",
      "assert a\r\n\r\nassert b\n\n  assert c", "assert", "asser t",
      // non-ASCII and broken UTF-8
      "class \xC3\xA9t\xC3\xA9 { def f\xC3\xA9() { \"\xE2\x82\xAC\" '\xC3\xA9' '\xE2\x82\xAC\xE2\x82\xAC' } }",
      "x \xFF\xFE class A \xED\xA0\x80 ; /\xC3\xA9/ \\\xC3\xA9",
      // letters beyond ASCII in names, and the characters beside them that are none: no-break
      // space, x and division signs, punctuation, arrows, ideographic space, byte-order mark
      "void testUnicodeMëthødName() { çif é.é.a a.é .é }",
      "ªµº\xC2\xA0" "a×b÷cÀÿ —x→y \xE3\x80\x80" "あif \xEF\xBB\xBF" "class A � Ａ０ 𝐀x \xF3\xA0\x80\x81 "
      "\xF4\x8F\xBF\xBF \xCD\x81" "a€℃",
  };
  for (const auto& text : cases) {
    expect_same_tokens(text);
    if (::testing::Test::HasFailure()) return;
  }
}

bool is_groovy(const std::filesystem::path& path) { return path.extension() == ".groovy"; }

TEST(GroovyLexers, GiveTheGeneratedLexersTokensOnFilesAndStitchedText) {
  const auto files = vx_test::fixtures_and_corpus(&is_groovy, "VX_GROOVY_CORPUS");
  const std::vector<std::string> pieces = {
      "\"", "\"", "\"\"\"", "'", "'", "'''", "\\", "\\", "/", "/", "*", "/*", "*/", "//", "\n", "\r", "\r\n", " ",
      "\t", ".", ".", "...", "[", "]", "[]", "class", "class:", "new", "final", "enum", "trait", "throws", "assert",
      "if", "else", "for", "in", "while", "do", "switch", "a", "x", "_", "$", "0", "9", "(", ")", "{", "}", ";",
      ":", "@", "<", ">", ",", "=", "&", "&&", "|", "||", "!", "~", "\xC3\xA9", "\xFF", "×", "名",
      "\xEF\xBB\xBF",
  };
  auto expect = [](const std::string& text) { expect_same_tokens(text); };
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    expect(vx_test::read_file(file));
    if (::testing::Test::HasFailure()) return;
  }
  for (const auto& text : vx_test::stitched_texts(pieces, 20000, 20261229)) {
    expect(text);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(GroovyLexers, RefuseRunawayNestingAsTheGeneratedLexersDo) {
  using Lex = std::vector<hl::LexedToken> (*)(std::u32string_view);
  for (const char* opener : {"{", "(", "[", "<"}) {
    std::string deep;
    for (std::size_t i = 0; i <= hl::kMaxBracketNesting; ++i) deep += opener;
    const std::u32string chars = hl::decode_utf8_lenient(deep);
    for (const Lex lex : {&hl::lex_groovy_scan, &hl::lex_groovy_arguments, &hl::lex_groovy_nesting,
                          &hl::lex_groovy_assertions}) {
      EXPECT_THROW(lex(chars), hl::NestingTooDeep) << opener;
    }
    EXPECT_THROW(hl::lex_tokens<gen::GroovyNestedComplexityLexer>(deep, [](const auto&) {}), hl::NestingTooDeep)
        << opener;
  }
  // Closed brackets are no nesting.
  std::string flat;
  for (std::size_t i = 0; i <= hl::kMaxBracketNesting; ++i) flat += "a < b; (x) [y] {z} ";
  EXPECT_NO_THROW(hl::lex_groovy_scan(hl::decode_utf8_lenient(flat)));
}

}  // namespace
