// The fast paths of tcl: what each stands in for and the texts it is held to.

#include <string>

#include "TclParser.h"
#include "hotspots_lumora/languages/tcl/tcl_complexity_counter.hpp"
#include "hotspots_lumora/languages/tcl/tcl_decision_parser.hpp"
#include "hotspots_lumora/languages/tcl/tcl_words.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

const fp::Registration tcl_fast_paths({
    fp::decision_count(
        {.id = "tcl-decision-count",
         .language = "tcl",
         .reference = "Tcl.g4 `cyclomatic_complexity_scope`",
         .serves = {"tcl-parser"},
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " ",       "\n",     "if",      "elseif", "else", "switch", "for",   "foreach", "while", "&&",
                            "||",      "{",      "}",       "{",      "}",    "#",      "# if {", ";",       "\\\n",  "\\{",
                            "\\}",     "\\\\",   "\"",      "\"if\"", "$x",   "[",      "]",     "proc ",   "p ",    "{a}",
                            "method ", "format", "ifx",     "é"
                        },
                        .count = 600,
                        .seed = 20261228,
                        .note = "decision words, strings, comments and the tokens the grammar's patterns start and stop at"}}},
                            "a.tcl", [](const std::string& text) {
          static const auto grammar = hr::make_cc_parser<hl::tcl::TclTextLexer, hl::tcl::TclDecisionParser, hl::TclComplexityCounter>("tcl-decision-grammar", [](hl::generated::TclParser& p) { return p.cyclomatic_complexity_scope(); });
          return (*grammar)("a.tcl", text);
        }),
    fp::held("tcl-lexer", "tcl", fp::Role::lexer, "generated TclLexer", {"tcl-functions", "tcl-method-arguments"},
             "tcl_lexer_test.cpp"),
    fp::held("tcl-declaration-prediction", "tcl", fp::Role::prediction, "Tcl.g4 `translationunit` trees", {"tcl-functions", "tcl-method-arguments"},
             "tcl_declaration_prediction_test.cpp"),
    fp::held("tcl-nesting-scan", "tcl", fp::Role::nesting_scan, "Tcl.g4 `complexity_scope`", {"tcl-nested-parser"},
             "tcl_nesting_scan_test.cpp, tcl_nesting_prediction_test.cpp, tcl_comment_viability_test.cpp"),
});

}  // namespace
