// The hand-written PHP measure and scan lexers against the generated ones with PHP's quoting
// read in front of them: the same tokens (type, span, line, column) on the cases where the
// longest-match rules and the quoting turn subtle, on random text built of the pieces those
// rules turn on, and the same refusal of runaway nesting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/php/php_lexers.hpp"
#include "hotspots_lumora/languages/php/php_literals.hpp"
#include "support/lexed_tokens.hpp"
#include "support/stitched_texts.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

using vx_test::lexed;
using vx_test::show;
using vx_test::token_texts;

std::vector<hl::LexedToken> scan_source_tokens(const std::string& text) {
  return vx_test::source_tokens<hl::PhpScanLexer>(text);
}

void expect_same_tokens(const std::string& text) {
  EXPECT_EQ(show(hl::lex_php_measure(text), true), show(hl::lex_tokens<hl::PhpNestedComplexityTextLexer>(text, lexed), true))
      << "measure lexer on: " << text;
  EXPECT_EQ(show(hl::lex_php_measure(text), true), show(hl::lex_tokens<hl::PhpComplexityTextLexer>(text, lexed), true))
      << "complexity lexer on: " << text;
  EXPECT_EQ(show(scan_source_tokens(text), true), show(hl::lex_tokens<hl::PhpTextLexer>(text, lexed), true))
      << "scan lexer on: " << text;
  EXPECT_EQ(token_texts<hl::PhpScanLexer>(text), token_texts<hl::PhpTextLexer>(text)) << "scan token texts on: " << text;
  EXPECT_EQ(token_texts<hl::PhpMeasureLexer>(text), token_texts<hl::PhpNestedComplexityTextLexer>(text))
      << "measure token texts on: " << text;
}

TEST(PhpLexers, GiveTheGeneratedLexersTokensOnSubtleCases) {
  const std::vector<std::string> cases = {
      "",
      "<?php\nnamespace A\\B;\n\nabstract class C extends D {\n  private readonly ?int $x = 1;\n"
      "  #[Attr(1)] public function &f(int|string $a, ...$rest): static {\n    if ($a == 1 && $b || !$c) {\n"
      "      foreach ($rest as $k => $v): endforeach; return $a?->b;\n    } elseif (x) { } else { }\n  }\n}\n",
      // double-quoted strings: escapes, a quote an escape could take, over lines, embedded code
      R"("a\"b" x)", R"("\\" x ")", R"("\" ; )", "\"\\\"\n\" x", R"("" "" x)", "\"abc\n\"", "\"\\", "\"",
      "\"{$a[\"k\"]} if\" x", "\"${a} {\" }", "$s = \"a\nif (x) {\n\";",
      // single-quoted strings and characters between quotes
      R"('a\'b' 'c')", R"('\\' 'x')", "'a' '' ''' '\n' '\\\n' 'ab\ncd' 'x", "c = '{'; d = '}';", "'\\'' '\\",
      // slash texts, comments, hash lines
      "/a\\/b/ x /c/ // d / e\n/* f */ /* g\n h */ /*/ /**/ /* no end", "a / b / c", "/a\\/ /b/",
      "// if (a) {\nb(); // c\r\nd;", "# if ('a) {\n$x; # \"q\n", "#[A] #b", "/* a /* b */ c */", "x //",
      "/* a \\/ */ /\\/* /",
      // here- and nowdocs
      "$a = <<<EOT\nif ($x) { for\nEOT;\n$b;", "f(<<<'X'\n{ \"\nX, <<<Y\nwhile\n  Y);\nz",
      "<<<\"Q\"\n{\nQ\n", "<<<EOT\nno end", "<<< EOT\n a\n EOTx\n EOT\n", "x <<<A /* c\nA\n*/ y",
      "$a = <<<A . 'q\nA\n';", "<<<A\r\n{\r\nA;\r\n",
      // markup around code
      "Don't <?php if ($a) { ?> it's <?= 'x' ?> \"q", "?> <?php 'a\nb'",
      "<!DOCTYPE html>\n<style>p { if: 0 }</style><?php if ($a) { ?>\r\n  <?php } ?>\n<b>'</b>",
      "\xEF\xBB\xBF <p>\n<?= $x ?>", "\n\t<a>", "<<<A\n?>\nA;\n?><i>", "<? x ?><?", "x ?>\n",
      // names, keywords, dotted names, variables, numbers
      "functions function.x x.function a.b.c a.b. .a ..a ... .... 1.5 1abc $ $$ $$a $1 $_a9 $é é.b ifé",
      "if elseif else endif for foreach endfor endforeach as do while endwhile switch endswitch case catch",
      "throw return goto class public private protected readonly iff _if If",
      "&& || & | ? : :: == = === \\ , ; ( ) [ ] { }", "\r\r\n\n\r x \f y", "\t \t f\t(x) {\n\t}",
      // non-ASCII and broken UTF-8
      "class \xC3\xA9t\xC3\xA9 { function f\xC3\xA9() { \"\xE2\x82\xAC\" } }", "x \xFF\xFE if \xED\xA0\x80 ;",
  };
  for (const auto& text : cases) expect_same_tokens(text);
}

TEST(PhpLexers, GiveTheGeneratedLexersTokensOnRandomText) {
  const std::vector<std::string> pieces = {
      "\"", "\"", "'", "'", "\\", "\\", "/", "/", "*", "/*", "*/", "//", "#", "#[", "\n", "\r", "\r\n", " ",
      "\t", ".", "...", "$", "$a", "{$", "${", "<<<", "<<<A\n", "<<<'A'\n", "A", "A;", "\nA\n", "<?php", "?>",
      "if", "elseif", "else", "for", "foreach", "endforeach", "as", "do", "while", "case", "catch", "function",
      "class", "x", "_", "0", "9", "(", ")", "{", "}", "[", "]", ":", ";", ",", "?", "&", "&&", "|", "||", "=",
      "==", "\xC3\xA9", "\xFF",
  };
  for (const std::string& text : vx_test::stitched_texts(pieces, 6000, 20261228)) {
    expect_same_tokens(text);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(PhpLexers, RefuseRunawayNestingAsTheGeneratedLexersDo) {
  for (const char* opener : {"{", "(", "["}) {
    std::string deep;
    for (std::size_t i = 0; i <= hl::kMaxBracketNesting; ++i) deep += opener;
    EXPECT_THROW(hl::lex_php_measure(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(scan_source_tokens(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::lex_tokens<hl::PhpTextLexer>(deep, lexed), hl::NestingTooDeep) << opener;
  }
  // closed brackets, and brackets in strings, are no nesting
  std::string flat;
  for (std::size_t i = 0; i <= hl::kMaxBracketNesting; ++i) flat += "(x) [y] {z} \"{\" ";
  EXPECT_NO_THROW(hl::lex_php_measure(flat));
  EXPECT_NO_THROW(scan_source_tokens(flat));
}

}  // namespace
