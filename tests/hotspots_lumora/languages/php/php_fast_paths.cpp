// The fast paths of php: what each stands in for and the texts it is held to.

#include <string>
#include <string_view>

#include "PHPComplexityParser.h"
#include "PHPNestedComplexityParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/php/php_complexity_counter.hpp"
#include "hotspots_lumora/languages/php/php_lexers.hpp"
#include "hotspots_lumora/languages/php/php_literals.hpp"
#include "hotspots_lumora/languages/php/php_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/php/php_nesting_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/fast_path_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;

// The measure twin against the nesting and the complexity lexers, the scan twin's tokens as a
// parser reads them, and both twins' token texts.
fp::Outcome php_twin_tokens(const std::string& text) {
  const std::string measure = vx_test::show(hl::lex_php_measure(text), true);
  return measure + "\n" + measure + "\n" + vx_test::show(vx_test::source_tokens<hl::PhpScanLexer>(text), true) + "\n" +
         vx_test::token_texts<hl::PhpScanLexer>(text) + vx_test::token_texts<hl::PhpMeasureLexer>(text);
}

fp::Outcome php_generated_tokens(const std::string& text) {
  using vx_test::lexed;
  return vx_test::show(hl::lex_tokens<hl::PhpNestedComplexityTextLexer>(text, lexed), true) + "\n" +
         vx_test::show(hl::lex_tokens<hl::PhpComplexityTextLexer>(text, lexed), true) + "\n" +
         vx_test::show(hl::lex_tokens<hl::PhpTextLexer>(text, lexed), true) + "\n" +
         vx_test::token_texts<hl::PhpTextLexer>(text) + vx_test::token_texts<hl::PhpNestedComplexityTextLexer>(text);
}

// A colon form closed by the wrong end keyword, then 300 lines that each open two blocks.
std::string unclosed_blocks() {
  std::string unclosed = "if ($a): x(); endwhile;\n";
  for (int i = 0; i < 300; ++i) unclosed += "if ($x" + std::to_string(i) + " && $y) { foreach ($xs as $x) {\n";
  return unclosed;
}

const fp::Registration php_fast_paths({
    fp::decision_count(
        {.id = "php-decision-count",
         .language = "php",
         .reference = "PHPComplexity.g4 `method`",
         .serves = {"php-complexity"},
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " ",      "\n",      "if",       "elseif", "else",  "for",   "foreach", "while", "endwhile", "catch",
                            "throw",  "goto",    "case",     "&&",     "||",    "&",     "|",       "(",     ")",        "{",
                            "}",      "$x",      "ifs",      "x",      ";",     "?",     ":",       "'a\\'", "'",        "\"",
                            "\"if\"", "/* if */", "// for\n", "#",     "<<<EOT\nif && for\nEOT;\n",  "?>",    "<?php ",   "é"
                        },
                        .count = 400,
                        .seed = 20261228,
                        .note = "decision words, strings, comments and the tokens the grammar's patterns start and stop at"}}},
                            "a.php", [](const std::string& text) {
          static const auto grammar = hr::cc_parser_for<hl::PhpComplexityTextLexer, hl::generated::PHPComplexityParser, hl::PHPComplexityCounter>("php-complexity-grammar");
          return (*grammar)("a.php", text);
        }),
    // The generated measure and scan lexers with PHP's quoting read in front of them.
    fp::lexer_outcomes(
        {.id = "php-lexers",
         .language = "php",
         .reference = "generated PHP lexers with PHP's quoting",
         .serves = {"php-translationunit", "php-arguments", "php-cohesion"},
         .pinned = {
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
            // a slash text as long as the block comment or the line comment at its start, and longer
            "/* a */ x /*/ y /**/ // z /\n/* b */ c / d */ //e/ /\\/*/",
            // operators beside their single characters, attributes, variables beside names
            "|| | ||| && & &&& == = === #[ # #[[ $$ $a$b $a.b a.$b $_ $\xC3\xA9 a$b $$$x ...a .. .a.b a.b.c",
         },
         .fixture_extensions = {".php"},
         .corpus_variable = "VX_PHP_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "\"", "\"", "'", "'", "\\", "\\", "/", "/", "*", "/*", "*/", "//", "#", "#[", "\n", "\r", "\r\n", " ",
                            "\t", ".", "...", "$", "$a", "{$", "${", "<<<", "<<<A\n", "<<<'A'\n", "A", "A;", "\nA\n", "<?php", "?>",
                            "if", "elseif", "else", "for", "foreach", "endforeach", "as", "do", "while", "case", "catch", "function",
                            "class", "x", "_", "0", "9", "(", ")", "{", "}", "[", "]", ":", ";", ",", "?", "&", "&&", "|", "||", "=",
                            "==", "\xC3\xA9", "\xFF",
                        },
                        .count = 6000,
                        .seed = 20261228,
                        .note = "quotes, here-documents, interpolation, tags and the words the rules turn on"}}},
        php_twin_tokens, php_generated_tokens),
    // The one-pass nesting scan: where it reads a text it gives the grammar's result, and the
    // row gives it everywhere. Colon forms nested, left open, closed by the wrong end keyword or
    // by a brace, else and elseif in both forms, the two loop heads with braces, colons and
    // keywords in them, one-statement bodies, and the lines the results carry.
    fp::nesting_scan(
        {.id = "php-nesting-tokens",
         .language = "php",
         .reference = "PHPNestedComplexity.g4 `method`",
         .serves = {"php-nested-complexity"},
         .declined = {
             "if ($a): if ($b): x; endif;",
             "if ($a): x(); endwhile;",
             "if ($a): x(); } endif;",
             "{ if ($a): x(); }",
             "endif;",
             "if ($a) while ($b): x(); endwhile;",
             "if ($a) } ;",
             "if ($a): $s = <<<EOT\n{ if ($b) {\nEOT;\n  while ($c || $d) { x(); }\nendwhile;\n",
             "if ($a): $t = \"{$m[\"k\"]} }\nif (\"; foreach ($xs as $x) { } endif; }",
             "if ($a): { foreach ($xs as $x): 'if ($y) {'; endforeach;",
             // Blocks left open in numbers the parse cannot afford, which it closes where they open.
             unclosed_blocks(),
         },
         .taken = {
             "if ($a) {\n  foreach ($xs as $x) {\n    while ($b || $c) { y(); }\n  }\n}\n",
             "if ($a) { x(); } elseif ($b && $c) { y(); } else { z(); }",
             "if ($a) x(); else if ($b) y(); else z();",
             "if ($a) { x(); } else if ($b) { y(); }",
             "if ($a):\n  if ($b && $c):\n    x();\n  endif;\nendif;\n",
             "if ($a): x(); elseif ($b || $c): y(); else: z(); endif;",
             "if ($a): x(); elseif ($b): if ($c) { y(); } else: z(); endif;",
             "foreach ($xs as $k => $v):\n for ($i = 0; $i < 2 && $j; $i++):\n  while ($b):\n   x();\n  endwhile;\n "
             "endfor;\nendforeach;\n",
             "switch ($x):\n case 1:\n  if ($a) { y(); }\n  break;\nendswitch;\n",
             "switch ($x) { case 1: { y(); } if ($a) { } }",
             "while ($a): { if ($b) { } } endwhile;",
             "foreach (f($xs, [1, 2]) as $x) { if ($x) { } }",
             "foreach ($a ? $b : $c as $x) { }",
             "foreach ($xs; as $x) { }",
             "foreach (as $x) { }",
             "foreach ($xs as $x) if ($x && $y) z();",
             "foreach ($xs as function () { if ($a) { } }) { }",
             "for (;;) { }",
             "for ($i = 0; $i < f(function () { return 1; }); $i++) { }",
             "for ($i = 0; $i < 2) { }",
             "for ($x as $y) { }",
             "foreach ($xs as $x) ;",
             "do { x(); } while ($a && $b);",
             "do x(); while ($a); y();",
             "do { x(); }\n$y = 1;",
             "if () x;",
             "elseif ($a) { } else { }",
             "if ($a && function () { if ($b) { } }) { }",
             "while ($a)\n{\n  x();\n}\nelse\n  y();\n",
             // A long else-if chain is read in one pass.
             "{\n  if ($x == 0 && $y) {\n" + fp::repeated("  } elseif ($x || $y) {\n", 39) + "  }\n}\n",
         }},
        +[](std::string_view text) { return hl::scan_nesting_text<hl::PhpNestingTokens, hl::PhpNestedComplexityTextLexer>(text); },
        hc::nested_parser_for<hl::PhpNestedComplexityTextLexer, hl::generated::PHPNestedComplexityParser,
                              hl::PHPNestedComplexityCounter>("php-nested-complexity-grammar"),
        ".php"),
});

}  // namespace
