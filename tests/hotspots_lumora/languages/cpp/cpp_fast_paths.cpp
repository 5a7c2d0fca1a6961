// The fast paths of cpp: what each stands in for and the texts it is held to.

#include <string>
#include <vector>

#include "CStyleComplexityLexer.h"
#include "CStyleComplexityParser.h"
#include "hotspots_lumora/languages/cpp/cstyle_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

// The C-family decision count, held under each extension whose row runs it.
fp::Entry cstyle_decision_count(const std::string& extension) {
  static const std::vector<std::string> fragments = {
                            " ",     "\t",   "\f",   "\n",    "\r\n",    "if",       "for",    "foreach", "while", "case",    "default",
                            "catch", "throw", "goto", "continue", "return",  "(",      ")",       ":",     ";",       "{",
                            "}",     "&&",   "||",    "?",       "x",        "else",   "\"s (\"", "\"a\\\"b\"", "/* c */", "// if (\n",
                            "'\"'",  "é",    "'?'",   "'\\''",  "'{'",      "1'000",  "'",       "if constexpr", "constexpr",
                            "#",     "# ",   "#\t",   "if consteval", "if !consteval", "consteval", "!",
                            "#if ",  "#elif", "\\",  "/"
  };
  const std::string path = "a" + extension;
  return fp::decision_count({.id = "cpp-decision-count-" + extension.substr(1),
                             .language = "cpp",
                             .reference = "CStyleComplexity.g4 `method`",
                             .serves = {"cstyle-complexity"},
                             .pinned = {// a conditional directive line is no path, whatever it holds
                             "\t!#if (continue:||\n",
                             // a form feed is a blank before a keyword
                             "x;\fif (a) { }"},
                             .generated = {{.form = fp::Form::stitched,
                                            .words = fragments,
                                            .count = 400,
                                            .seed = 20261228,
                                            .note = "decision words, directives, literals and comments run together"}}},
                            path, [](const std::string& text) {
                              static const auto grammar =
                                  hr::cc_parser_for<hl::generated::CStyleComplexityLexer,
                                                    hl::generated::CStyleComplexityParser, hl::CStyleComplexityCounter>(
                                      "cstyle-complexity-grammar");
                              return (*grammar)("a.c", text);
                            });
}

const fp::Registration cpp_fast_paths({
    cstyle_decision_count(".c"),
    cstyle_decision_count(".cpp"),
    cstyle_decision_count(".m"),
    cstyle_decision_count(".mm"),
    cstyle_decision_count(".efx"),
    fp::held("cpp-micro-prediction", "cpp", fp::Role::prediction, "CppMicro.g4 `scan` trees", {"cpp-micro"},
             "cpp_micro_prediction_test.cpp"),
    fp::held("cpp-lexers", "cpp", fp::Role::lexer, "generated CppMicroLexer and CStyleComplexityLexer", {"cpp-micro", "cstyle-complexity"},
             "cpp_lexers_test.cpp, cstyle_complexity_scan_test.cpp"),
    fp::held("cpp-nesting-scan", "cpp", fp::Role::nesting_scan, "CStyleNestedComplexity.g4 `method`", {"cstyle-nested-complexity"},
             "cstyle_nesting_scan_test.cpp"),
    fp::held("cpp-assertion-words", "cpp", fp::Role::assertion_scan, "CppConsecutiveAssertions.g4 (answers texts without an assertion word unlexed)", {"cpp-consecutive-assertions"},
             "cpp_measures_test.cpp"),
},
// Served by their grammars alone.
{{"cpp-method-arguments", "cpp"}});

}  // namespace
