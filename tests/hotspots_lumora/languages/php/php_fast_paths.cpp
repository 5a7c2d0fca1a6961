// The fast paths of php: what each stands in for and the texts it is held to.

#include <string>

#include "PHPComplexityParser.h"
#include "hotspots_lumora/languages/php/php_complexity_counter.hpp"
#include "hotspots_lumora/languages/php/php_literals.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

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
    fp::held("php-lexers", "php", fp::Role::lexer, "generated PHP lexers", {"php-translationunit", "php-arguments", "php-cohesion"},
             "php_lexers_test.cpp"),
    fp::held("php-nesting-tokens", "php", fp::Role::nesting_scan, "PHPNestedComplexity.g4 `method`", {"php-nested-complexity"},
             "php_measures_test.cpp"),
});

}  // namespace
