// The fast paths of php: what each stands in for and the texts it is held to.

#include <string>
#include <string_view>

#include "PHPComplexityParser.h"
#include "PHPLexer.h"
#include "PHPNestedComplexityLexer.h"
#include "PHPNestedComplexityParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/php/php_lexers.hpp"
#include "hotspots_lumora/languages/php/php_listeners.hpp"
#include "hotspots_lumora/languages/php/php_literals.hpp"
#include "hotspots_lumora/languages/php/php_measure_tokens.hpp"
#include "hotspots_lumora/languages/php/php_words.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/fast_path_entries.hpp"
#include "support/passed_bodies_entry.hpp"
#include "support/tabled_words_entry.hpp"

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

// The words of the table, each as the table gives it (`lexed` false) or as the generated lexers
// lex it alone, in both token sets; the tokens the complexity grammar counts; the colon forms
// of the nesting grammar, each keyword with the end keyword that closes it.
template <class L>
fp::Outcome php_words_of(bool lexed) {
  return fp::table_words<L>(lexed, {hl::php::Words<L>::keywords, hl::php::Words<L>::operators});
}

fp::Outcome php_words_as_tabled() {
  using N = hl::generated::PHPNestedComplexityLexer;
  using W = hl::php::Words<N>;
  const N lexer(nullptr);
  fp::Outcome out = php_words_of<hl::generated::PHPLexer>(false) + php_words_of<N>(false);
  out += "decisions: " + fp::type_names(lexer.getVocabulary(), W::decisions) + "\ncolon forms:";
  for (const auto& [keyword, end] : W::colon_forms)
    out += " " + fp::token_name(lexer.getVocabulary(), keyword) + "/" + fp::token_name(lexer.getVocabulary(), end);
  return out + "\n";
}

fp::Outcome php_words_by_grammars() {
  using N = hl::generated::PHPNestedComplexityLexer;
  const N lexer(nullptr);
  fp::Outcome out = php_words_of<hl::generated::PHPLexer>(true) + php_words_of<N>(true);
  const hl::generated::PHPComplexityParser complexity(nullptr);
  out += "decisions: " +
         fp::type_names(lexer.getVocabulary(),
                        fp::rule_tokens(complexity.getATN(), {hl::generated::PHPComplexityParser::RuleComplexity}, true)) +
         "\ncolon forms:";
  // The nesting grammar's alternate_ rules: their keyword, and the one end keyword among their own tokens.
  const hl::generated::PHPNestedComplexityParser nesting(nullptr);
  std::vector<std::pair<std::string, std::string>> forms;
  for (std::size_t rule = 0; rule < nesting.getRuleNames().size(); ++rule) {
    if (!nesting.getRuleNames()[rule].starts_with("alternate_")) continue;
    const auto first = fp::first_tokens_of(nesting.getATN(), rule);
    for (const std::size_t type : fp::rule_tokens(nesting.getATN(), {rule}, false)) {
      if (fp::token_name(lexer.getVocabulary(), type).starts_with("END"))
        forms.emplace_back(fp::type_names(lexer.getVocabulary(), first), fp::token_name(lexer.getVocabulary(), type));
    }
  }
  // In the table's order.
  using W = hl::php::Words<N>;
  for (const auto& [keyword, end] : W::colon_forms) {
    const auto it = std::find(forms.begin(), forms.end(),
                              std::make_pair(fp::token_name(lexer.getVocabulary(), keyword),
                                             fp::token_name(lexer.getVocabulary(), end)));
    if (it != forms.end()) {
      out += " " + it->first + "/" + it->second;
      forms.erase(it);
    }
  }
  for (const auto& [keyword, end] : forms) out += " " + keyword + "/" + end;
  return out + "\n";
}

const auto kTranslationUnit = [](hl::PhpScanParser& p) { return hl::php_translationunit(p); };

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
                            "\"if\"", "/* if */", "// for\n", "#",     "<<<EOT\nif && for\nEOT;\n",  "?>",    "<?php ",   "é",
                            "IF",     "ElseIf",  "`",        "#["
                        },
                        .count = 400,
                        .seed = 20261228,
                        .note = "decision words, strings, comments and the tokens the grammar's patterns start and stop at"}},
         .files = {"php/php_measure_tokens.cpp", "php/php_measure_tokens.hpp"}},
        "a.php",
        [](const std::string& text) {
          static const auto grammar = hr::cc_parser_for<hl::PhpComplexityTextLexer, hl::generated::PHPComplexityParser,
                                                        hl::PHPComplexityCounter>("php-complexity-grammar");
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
            // "#" comments: to the line's end or a closing tag; an attribute's "#[" opens none
            "# if ($x) and while ($y) || $z\nreturn 1; # }\n}", "#\r\nx #\n# ?> <b>{ <?php #[A] # \"q\n#",
            // keywords in any letter case, and names that only begin with one
            "FUNCTION Function fUnCtIoN CLASS Public IF ElseIf ELSE FOREACH AS While ENDWHILE CaSe CATCH Return GOTO",
            "IFfy Function_ FOR1 $IF ReadOnly",
            // commands in backquotes, the data after __halt_compiler()
            "`ls {$d[\"k\"]} {\n}` x `", "f(); __halt_compiler(); { \"", "__HALT_COMPILER ( ) ?> {", "__halt_compiler; {",
            "\"${\"${\"${\"{$\"{$\n{",
         },
         .fixture_extensions = {".php"},
         .corpus_variable = "VX_PHP_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "\"", "\"", "'", "'", "\\", "\\", "/", "/", "*", "/*", "*/", "//", "#", "#[", "\n", "\r", "\r\n", " ",
                            "\t", ".", "...", "$", "$a", "{$", "${", "<<<", "<<<A\n", "<<<'A'\n", "A", "A;", "\nA\n", "<?php", "?>",
                            "if", "elseif", "else", "for", "foreach", "endforeach", "as", "do", "while", "case", "catch", "function",
                            "class", "x", "_", "0", "9", "(", ")", "{", "}", "[", "]", ":", ";", ",", "?", "&", "&&", "|", "||", "=",
                            "==", "\xC3\xA9", "\xFF", "`", "IF", "Function", "__halt_compiler();",
                        },
                        .count = 6000,
                        .seed = 20261228,
                        .note = "quotes, here-documents, interpolation, tags and the words the rules turn on"}},
         .files = {"php/php_lexers.cpp", "php/php_lexers.hpp"}},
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
         },
         .files = {"php/php_measure_tokens.hpp"}},
        +[](std::string_view text) {
          return hl::scan_nesting_text<hl::PhpNestingTokens, hl::PhpNestedComplexityTextLexer>(text);
        },
        hc::nested_parser_for<hl::PhpNestedComplexityTextLexer, hl::generated::PHPNestedComplexityParser,
                              hl::PHPNestedComplexityCounter>("php-nested-complexity-grammar"),
        ".php"),
    // The table every reader of PHP takes its words from, held to the generated lexers and the
    // grammars' rules.
    fp::word_table({.id = "php-words",
                    .language = "php",
                    .reference = "PHPSharedRulesLexer.g4's tokens, PHPComplexity.g4 `complexity` and "
                                 "PHPNestedComplexity.g4's colon forms",
                    .serves = {"php-translationunit", "php-complexity", "php-nested-complexity"},
                    .files = {"php/php_words.hpp"}},
                   php_words_as_tabled, php_words_by_grammars),
    // Bodies and blocks that the fast stage of the scan passes over as one run of tokens: the
    // functions the scan's listener reads (names, spans, body texts, arguments) and those the
    // cohesion listener reads from the same tree are those of the grammar's token-by-token
    // reading. Blocks at the top level hold declarations and are read as written.
    fp::passed_bodies(
        {.id = "php-passed-bodies",
         .language = "php",
         .reference = "PHP.g4 `translationunit` read token by token",
         .serves = {"php-translationunit", "php-arguments", "php-cohesion"},
         .declined = {"<?php\n$a = 1;\necho $a;\n"},
         .taken = {
             // methods with nested blocks
             "<?php\nclass A {\n  public $n;\n  public function f(int $a): int {\n    if ($a > 0) { while ($a > 1) { $a--; } "
             "}\n    return $this->n;\n  }\n  private static function g(?A &$x, ...$rest) { }\n}\n",
             // empty bodies, blocks in a class body and an abstract method
             "<?php\nabstract class B { use T { a as b; } abstract function h(); function f() {} function g() { {} } }",
             // braces in strings and interpolations
             "<?php\nfunction s() { return \"}{\" . \"{$a['}']}\" . '}'; }\n"
             "function t($x = ['{' => 1]) { echo <<<EOT\n}{\nEOT;\n}\n",
             // closures, arrow functions and anonymous classes in a body
             "<?php\nfunction outer() {\n  $c = function ($y) use ($z) { return $y; };\n"
             "  $o = new class { function m() { } };\n  $f = fn($q) => [$q];\n"
             "  function inner() { }\n}\n$handler = function ($e) { log($e); };\nfunction next($k) { }\n",
             // declarations in top-level blocks
             "<?php\nnamespace N {\n  function f($a) { { g(); } }\n  class C { function m() { } }\n}\n"
             "if (true) { function h() { } }\n",
             // a function still being typed
             "<?php\nclass A {\n  function done() { return 1; }\n  function open($a) {\n    if ($a) {\n",
         },
         .fixture_extensions = {".php"}},
        fp::scan_stage<hl::PhpScanLexer, hl::PhpScanParser>(
            kTranslationUnit,
            {.reads = {vx_test::functions_read<hl::PhpFunctionListener>,
                       vx_test::functions_read<hl::cohesion::PHPCohesionPropertiesListener>}})),
},
{},
// Beside the sources every language has: the quoting the generated lexers read behind.
{.language = "php",
 .files = {"php/php_literals.cpp", "php/php_literals.hpp"}});

}  // namespace
