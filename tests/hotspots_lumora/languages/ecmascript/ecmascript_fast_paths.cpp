// The fast paths of ecmascript: what each stands in for and the texts it is held to.

#include <string>
#include <vector>

#include "ECMAScriptComplexityLexer.h"
#include "ECMAScriptNestedComplexityLexer.h"
#include "hotspots_lumora/languages/ecmascript/ecmascript_measure_lexers.hpp"
#include "support/fast_path_entries.hpp"
#include "support/fast_path_register.hpp"
#include "support/hand_lexer_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;

// The pieces the measure lexers' rules turn on, run into each other.
const std::vector<std::string> kMeasureWords = {
    "\"", "\"", "'", "'", "`", "`", "\\", "\\", "/", "/", "*", "/*", "*/", "//", "[", "]", ">", "<", "\n", "\r",
    "\r\n", " ", "\t", "if", "else", "for", "in", "of", "while", "do", "switch", "case", "catch", "throw",
    "return", "this", "continue", "x", "_", "$", "0", ".", "&", "&&", "|", "||", "?", "??", "?:", "(", ")", "{",
    "}", ":", ";", "=", "\xC3\xA9", "\xFF",
};

const fp::Registration ecmascript_fast_paths({
    fp::held("ecmascript-scan-prediction", "ecmascript", fp::Role::prediction, "ECMAScript.g4 `translationunit` trees", {"ecmascript-translationunit", "ecmascript-closed-function-arguments"},
             "ecmascript_scan_prediction_test.cpp"),
    fp::held("ecmascript-measure-scans", "ecmascript", fp::Role::decision_tokens, "ECMAScriptComplexity.g4 `method` and the nesting grammar", {"ecmascript-complexity", "ecmascript-nested-complexity"},
             "ecmascript_measure_scans_test.cpp, nested_body_removal_test.cpp"),
    fp::hand_lexer<hl::generated::ECMAScriptComplexityLexer>(
        {.id = "ecmascript-complexity-lexer",
         .language = "ecmascript",
         .reference = "generated ECMAScriptComplexityLexer",
         .serves = {"ecmascript-complexity"},
         .pinned = {// keywords after a member's '.' and inside names; a regular expression against division
                    "a.if(b) x.for(c) y?.while(d) .catch(e) rethrow f returns g $case h 1if(i)",
                    "x = a / b / c; return /a\\/[/]/.test(s) / 2 `a\n${b}` ''' ?: ??"},
         .fixture_extensions = {".js", ".ts", ".vue"},
         .corpus_variable = "VX_ECMASCRIPT_CORPUS",
         .generated = {{.form = fp::Form::random_words, .words = kMeasureWords, .count = 6000, .seed = 20261229,
                        .note = "quoted texts, templates, regular expressions, comments and keywords inside words"}}},
        [](const std::string& text) { return hl::lex_ecmascript_complexity(text); }, true),
    fp::lexer_twin<hl::EcmaScriptNestingLexer, hl::generated::ECMAScriptNestedComplexityLexer>(
        {.id = "ecmascript-nesting-lexer",
         .language = "ecmascript",
         .reference = "generated ECMAScriptNestedComplexityLexer",
         .serves = {"ecmascript-nested-complexity"},
         .pinned = {// dotted names, a lone scoper, keywords only as whole names
                    "this.a this this.1 a.b.c a.b. .a .a.b ..a a..b x.if if.x in of ofs inx for(x in y)"},
         .fixture_extensions = {".js", ".ts", ".vue"},
         .corpus_variable = "VX_ECMASCRIPT_CORPUS",
         .generated = {{.form = fp::Form::random_words, .words = kMeasureWords, .count = 6000, .seed = 20261229,
                        .note = "quoted texts, templates, regular expressions, comments, dotted names and keywords"}}}),
},
// Served by their grammars alone.
{{"ecmascript-consecutive-assertions", "ecmascript"}});

}  // namespace
