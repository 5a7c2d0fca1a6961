// The fast paths of java: what each stands in for and the texts it is held to.

#include <string>
#include <vector>

#include "JavaComplexityLexer.h"
#include "JavaComplexityParser.h"
#include "JavaConsecutiveAssertionsLexer.h"
#include "JavaMicroLexer.h"
#include "JavaNestedComplexityLexer.h"
#include "hotspots_lumora/languages/java/java_complexity_counter.hpp"
#include "hotspots_lumora/languages/java/java_measure_lexers.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"
#include "support/hand_lexer_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

// The pieces the measure lexers' rules turn on, run into each other.
const std::vector<std::string> kScanWords = {
    "\"", "\"", "\"\"\"", "'", "'", "\\", "/", "*", "/*", "*/", "//", "\n", "\r", "\r\n", " ", "\t", ".", ".",
    "...", "[", "]", "[]", "class", "new", "enum", "record", "public", "static", "throws", "interface", "synchronized",
    "a", "x", "_", "$", "0", "9", "(", ")", "{", "}", ";", "@", "<", ">", ",", "=", "?", "\xC3\xA9", "\xFF",
};
const std::vector<std::string> kMeasureWords = {
    "\"", "\"", "\"\"\"", "'", "'", "\\", "\\", "/", "*", "/*", "*/", "//", "\n", "\r", "\r\n", " ", "\t",
    "if", "else", "for", "while", "do", "switch", "case", "catch", "throw", "return", "u", "0", "7", "9", "A",
    "f", "x", "_", "$", "&", "&&", "|", "||", "?", "(", ")", "{", "}", "[", "]", ":", ";", "<", ">", "=",
    "\xC3\xA9", "\xFF", "assert", "asser", "@", "@\"",
};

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
    fp::lexer_twin<hl::JavaScanLexer, hl::generated::JavaMicroLexer>(
        {.id = "java-scan-lexer",
         .language = "java",
         .reference = "generated JavaMicroLexer",
         .serves = {"java-micro", "java-micro-arguments", "java-cohesion"},
         .fixture_extensions = {".java"},
         .corpus_variable = "VX_JAVA_CORPUS",
         .generated = {{.form = fp::Form::random_words,
                        .words = kScanWords,
                        .count = 6000,
                        .seed = 20261228,
                        .note = "the pieces the scan rules turn on: quotes, comments, dotted names, keywords"}}}),
    fp::hand_lexer<hl::generated::JavaComplexityLexer>(
        {.id = "java-complexity-lexer",
         .language = "java",
         .reference = "generated JavaComplexityLexer",
         .serves = {"java-complexity"},
         .fixture_extensions = {".java"},
         .corpus_variable = "VX_JAVA_CORPUS",
         .generated = {{.form = fp::Form::random_words, .words = kMeasureWords, .count = 6000, .seed = 20261227,
                        .note = "literals, char escapes, text blocks, comments and keywords inside words"}}},
        [](const std::string& text) { return hl::lex_java_complexity(text); }, true),
    fp::hand_lexer<hl::generated::JavaNestedComplexityLexer>(
        {.id = "java-nesting-lexer",
         .language = "java",
         .reference = "generated JavaNestedComplexityLexer",
         .serves = {"java-nested-complexity"},
         .fixture_extensions = {".java"},
         .corpus_variable = "VX_JAVA_CORPUS",
         .generated = {{.form = fp::Form::random_words, .words = kMeasureWords, .count = 6000, .seed = 20261227,
                        .note = "literals, char escapes, text blocks, comments, names and keywords"}}},
        [](const std::string& text) { return hl::lex_java_nesting(text); }, true),
    fp::hand_lexer<hl::generated::JavaConsecutiveAssertionsLexer>(
        {.id = "java-assertion-lexer",
         .language = "java",
         .reference = "generated JavaConsecutiveAssertionsLexer",
         .serves = {"java-consecutive-assertions"},
         .fixture_extensions = {".java"},
         .corpus_variable = "VX_JAVA_CORPUS",
         .generated = {{.form = fp::Form::random_words, .words = kMeasureWords, .count = 6000, .seed = 20261227,
                        .note = "assert inside words, verbatim strings, quoted characters and comments"}}},
        [](const std::string& text) { return hl::lex_java_assertions(hl::decode_utf8_lenient(text)); }, true),
    fp::held("java-nesting-scan", "java", fp::Role::nesting_scan, "JavaNestedComplexity.g4 `method`", {"java-nested-complexity"},
             "java_nesting_scan_test.cpp"),
    fp::held("java-assertion-runs", "java", fp::Role::assertion_scan, "JavaConsecutiveAssertions.g4 `singlefunctionscope`", {"java-consecutive-assertions"},
             "java_consecutive_assertions_test.cpp"),
});

}  // namespace
