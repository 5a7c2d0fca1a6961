// The fast paths of cpp: what each stands in for and the texts it is held to.

#include <string>
#include <utility>
#include <vector>

#include "CStyleComplexityLexer.h"
#include "CStyleComplexityParser.h"
#include "CppMethodArgumentsLexer.h"
#include "CppMicroLexer.h"
#include "hotspots_lumora/languages/cpp/cpp_shared_lexer.hpp"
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

// The pieces the shared token set's rules turn on, run into each other.
const std::vector<std::string> kSharedLexerWords = {
    "#", "# ", "if", "ifdef", "ifndef", "else", "elif", "endif", "define", "include", "pragma", "undef", "\\", "\n",
    "\r", "\r\n", " ", "\t", "\f", "extern", "extern \"C\"", "\"C++\"", "\"", "'", "C", "++", "{", "}", "(", ")",
    ";", ":", "::", "->", "-", ".", "&", "&&", "|", "||", "*", "/", "/*", "*/", "//", "operator", "operator()", "=",
    "<", ">", ",", "~", "!", "0", "1", "2", "x", "_", "a1", "unsigned", "signed", "int", "TEST", "TEST_F", "public", "const",
    "final", "[", "]", "[]", "...", "auto", "\xc3\xa9", "^", "for", "foreach", "defined", "namespace"};

// The cases where the shared token set's longest-match rules are subtle.
const std::vector<std::string> kSharedLexerCases = {
    "",
    // directives: blanks after '#', words run on, every line of a definition a backslash continues
    "#if A\n#  if(B)\n# ifdef X\n#ifndef Y\n#else\n#elif Z\n#endif\n#endifx\n#\n#iffy\n#elsewhere\n#elifdef",
    "#define F(x) \\\n  { if (x) \\\n  }\nint a;\n#define G {\n#define\n#defined\n# define H \\",
    "#define A \\ \t\r\n B\nx\n#define C \\\r D\n#define E \\\n", "#define X 1", "#define Y \\\n\\\n",
    "#include <a.h>\n#include\n#pragma once\r\n#pragma x\ry\n#undef X\n#undef\n#include <b.h>",
    // linkage-block heads and what is not one
    "extern \"C\" {\n}", "extern \"C++\"\n\t {", "extern \"C\" int x;", "extern  \"C\" {", "extern \"C\"", "extern \"C++ {",
    // strings and character literals: escapes, quotes an escape could take, unterminated
    R"("a\"b" x)", R"("\\" x ")", "\"\\\"\n\" x", "\"", "'a' '\\'' '\\n' '' ''' 'ab' '\\", "'\n' '\\\n' '", "x'';",
    // keywords only where the whole name spells them
    "public protected private publicx defined noexcept throw class struct namespace unsigned int unsigned x unsigned",
    "signed int signed x signed char c signed\nlong signed /* c */ short signedx signed::x signed",
    "TEST TEST_F TEST_P TYPED_TEST TYPED_TEST_P TEST_CLASS TEST_METHOD_INITIALIZEX BR_TEST_METHOD BR_TEST_CLASS_CLEANUP",
    "if for foreach while continue goto case default catch return requires iff fore _if",
    // qualified names, member chains and their pieces
    "a::b a::b::c ::a ::a::b ::a::b.c a.b a->b a.b::c->d a. a.1 a-> a.::b::c a.::b x::y.z->w::v a::~b a:: :: :::",
    "std::vector<int> if.x TEST::x public->y unsigned::x const.y",
    // operator names
    "operator() operator<<(a) operator = default; operatorx operators operator\n+ (x) a::operator== a::b::operator()()",
    "a::operator a::operatorx::operator+ x.operator+ a::operator.x operator",
    // the grammars' literal tokens beside the rules that read the same characters
    "a && b & c || d | e ^ ! 1 0 10 1.0 1. 01 = , template typedef explicit const constx ~ < > using final override",
    "auto volatile union enum register [] [ ] ... . -> - 1.2.3 0x1F 1e5 1st",
    // comments, blanks (a form feed among them), line breaks, a lone carriage return
    "/* a */ // b\nx", "/* open", "/*/ x */ y", "a / b /", "//\r\n", "a\f\t\fb", "a\rb", "\r\n\r",
    // non-ASCII text
    "\xc3\xa9 a\xce\xbb b \xe2\x82\xac()",
};

// The shared token set's twin as one grammar's lexer, held to that grammar's generated lexer.
template <class Twin, class Generated>
fp::Entry shared_lexer(std::string id, std::string reference, std::string serves) {
  return fp::lexer_twin<Twin, Generated>(
      {.id = std::move(id),
       .language = "cpp",
       .reference = std::move(reference),
       .serves = {std::move(serves)},
       .pinned = kSharedLexerCases,
       .fixture_extensions = {".c", ".h", ".cc", ".cpp", ".hpp"},
       .corpus_variable = "VX_CPP_CORPUS",
       .generated = {{.form = fp::Form::stitched, .words = kSharedLexerWords, .count = 6000, .seed = 20261231,
                      .note = "directives, linkage heads, literals, qualified names, operators and literal tokens"}}});
}

const fp::Registration cpp_fast_paths({
    shared_lexer<hl::CppScanLexer, hl::generated::CppMicroLexer>("cpp-scan-lexer", "generated CppMicroLexer", "cpp-micro"),
    shared_lexer<hl::CppArgumentsLexer, hl::generated::CppMethodArgumentsLexer>(
        "cpp-arguments-lexer", "generated CppMethodArgumentsLexer", "cpp-method-arguments"),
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
});

}  // namespace
