// The fast paths of perl: what each stands in for and the texts it is held to.

#include <string>

#include "PerlComplexityParser.h"
#include "hotspots_lumora/languages/perl/perl_complexity_counter.hpp"
#include "hotspots_lumora/languages/perl/perl_literals.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

const fp::Registration perl_fast_paths({
    fp::decision_count(
        {.id = "perl-decision-count",
         .language = "perl",
         .reference = "PerlComplexity.g4 `method`",
         .serves = {"perl-complexity"},
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " ",      "\n",     "if",      "elsif", "else",    "unless", "for",  "foreach", "while",      "until",
                            "goto",   "case",   "and",     "or",    "&&",      "||",     "&",    "|",       "(",          ")",
                            "{",      "}",      "$x",      "ifs",   "x",       ";",      "q{",   "qw/",     "/",          "s{a}{b}",
                            "'a\\'",  "'",      "\"",      "\"if\"", "# for\n", "\n=pod\nif\n=cut\n", "<<EOT;\nif && for\nEOT\n",
                            "__END__", "=~ /if/", "sub f ",  "é"
                        },
                        .count = 400,
                        .seed = 20261228,
                        .note = "decision words, strings, comments and the tokens the grammar's patterns start and stop at"}}},
                            "a.pm", [](const std::string& text) {
          static const auto grammar = hr::cc_parser_for<hl::PerlComplexityTextLexer, hl::generated::PerlComplexityParser, hl::PerlComplexityCounter>("perl-complexity-grammar");
          return (*grammar)("a.pm", text);
        }),
    fp::held("perl-lexer", "perl", fp::Role::lexer, "generated Perl lexers", {"perl-functions", "perl-method-arguments", "perl-cohesion"},
             "perl_lexer_test.cpp"),
    fp::held("perl-scan-prediction", "perl", fp::Role::prediction, "Perl grammar trees", {"perl-functions"},
             "perl_scan_predictions_test.cpp"),
    fp::held("perl-nesting-scan", "perl", fp::Role::nesting_scan, "PerlNestedComplexity grammar", {"perl-nested-complexity"},
             "perl_nesting_scan_test.cpp, perl_nesting_predictions_test.cpp, perl_measure_tokens_test.cpp"),
});

}  // namespace
