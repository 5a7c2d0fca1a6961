// The fast paths of java: what each stands in for and the texts it is held to.

#include <string>

#include "JavaComplexityLexer.h"
#include "JavaComplexityParser.h"
#include "hotspots_lumora/languages/java/java_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

const fp::Registration java_fast_paths({
    fp::decision_count(
        {.id = "java-decision-count",
         .language = "java",
         .reference = "JavaComplexity.g4 `method`",
         .serves = {"java-complexity"},
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " ", "\t", "\n", "\r\n", "if", "for", "while", "catch", "throw", "case", "(", ")", "{", "}", "&&", "||", "?",
                            ":", ";", "x", "else", "return", "\"s (\"", "/* c */", "// if (\n", "'\"'", "\"\"\"\n if (\n\"\"\"", "é"
                        },
                        .count = 400,
                        .seed = 20261227,
                        .note = "decision words, strings, comments and the tokens the grammar's patterns start and stop at"}}},
                            "Test.java", [](const std::string& text) {
          static const auto grammar = hr::cc_parser_for<hl::generated::JavaComplexityLexer, hl::generated::JavaComplexityParser, hl::JavaComplexityCounter>("java-complexity-grammar");
          return (*grammar)("Test.java", text);
        }),
    fp::held("java-measure-lexers", "java", fp::Role::lexer, "generated JavaMicroLexer and Java measure lexers", {"java-micro", "java-micro-arguments", "java-cohesion"},
             "java_measure_lexers_test.cpp"),
    fp::held("java-nesting-scan", "java", fp::Role::nesting_scan, "JavaNestedComplexity.g4 `method`", {"java-nested-complexity"},
             "java_nesting_scan_test.cpp"),
    fp::held("java-assertion-runs", "java", fp::Role::assertion_scan, "JavaConsecutiveAssertions.g4 `singlefunctionscope`", {"java-consecutive-assertions"},
             "java_consecutive_assertions_test.cpp"),
});

}  // namespace
