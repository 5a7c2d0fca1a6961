// The fast paths of cpp: what each stands in for and the texts it is held to.

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "CStyleComplexityLexer.h"
#include "CStyleComplexityParser.h"
#include "CStyleNestedComplexityLexer.h"
#include "CppConsecutiveAssertionsLexer.h"
#include "CppConsecutiveAssertionsParser.h"
#include "CppMethodArgumentsBaseListener.h"
#include "CppMethodArgumentsLexer.h"
#include "CppMicroBaseListener.h"
#include "CppMicroLexer.h"
#include "CppMicroParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/cpp/cpp_measures.hpp"
#include "hotspots_lumora/languages/cpp/cpp_lexers.hpp"
#include "hotspots_lumora/languages/cpp/cpp_micro_function_listener.hpp"
#include "hotspots_lumora/languages/cpp/cpp_micro_parser.hpp"
#include "hotspots_lumora/languages/cpp/cstyle_words.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"
#include "support/grammar_tokens.hpp"
#include "support/predicted_trees.hpp"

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
                            "#if ",  "#elif", "\\",  "/",
                            // letters beyond ASCII, and characters beyond ASCII that are none
                            "ö",     "名",   "×",     "→",      "\u00A0",   "\uFEFF",
                            // what tells a declaring '&&' from a condition
                            "auto",  "const", "int",  "operator", "switch", "...",   ",",       ">",     "=",       "[",
                            "]",     "::",    "T&&",  ") &&",   "x = 1",    "=="
  };
  const std::string path = "a" + extension;
  return fp::decision_count({.id = "cpp-decision-count-" + extension.substr(1),
                             .language = "cpp",
                             .reference = "CStyleComplexity.g4 `method`",
                             .serves = {"cstyle-complexity"},
                             .pinned = {// a conditional directive line is no path, whatever it holds
                             "\t!#if (continue:||\n",
                             // a form feed is a blank before a keyword
                             "x;\fif (a) { }",
                             // a keyword's letters inside a name with letters beyond ASCII are no decision
                             "x;\n çif (a) größefor (b) ×if (c) ö while (d) 名case 1: ßthrow e;\u00A0if (f)\n",
                             // an '&&' that declares a reference: in a head but for its default arguments,
                             // and where the tokens show a type; the conditions around them
                             "void f(T&& x, const std::string&& s, int&&, Args&&... args) {\n  if (a && b) g();\n}",
                             "void f(void (*cb)(int&&), std::function<void(int&&)> g, bool b = x && y) {}",
                             "int S::get() const && noexcept -> int {\n  return a && b;\n}",
                             "  int get() && override {",
                             "S::S(T&& x) : m(std::move(x)), ok(a && b) {\n  x = a && b;\n}", "S(T&& x) try : m(x) {}",
                             "bool operator&&(const A& a, const A& b) {}",
                             "void f(std::enable_if_t<(N >= 1) && M> = 0) {}",
                             "template <typename T, FMT_ENABLE_IF(A<T>::value && B)>\nT&& f(T&& x) requires C && D {}",
                             "std::function<void(int&&)> operator()(int&& a, int n = a < b && c) noexcept(e && f) {}",
                             "auto l = [](T&& a, auto&& b) {\n  return (a && ...) && [](Ts&&... xs) {};\n};",
                             "{\n  for (auto&& e : v) {}\n  auto&& r = f();\n  T&& q = g();\n  a && b;",
                             "{\n  c = static_cast<T&&>(d);\n  g([](std::string&& s, U && u) { return s && u; });",
                             "{\n  [&](T&& t) mutable -> int {};\n  x = a[i](y && z) && [self h](a && b);",
                             "{\n  struct C {\n    int f() && { return 1; }\n    void g() && = delete;\n    auto h() && -> int;",
                             "{\n  x = a && -b && - > c;",
                             "{\n  myauto && b;\n  int_ && c;\n  s = \"auto\" && d;\n  const auto &&e = f();",
                             "switch (a && b) {\n}",
                             "x = (a && b);\nif (c) {", "case 1: {\n  a && b;", "}\nvoid f(T&& x) {"},
                             .generated = {{.form = fp::Form::stitched,
                                            .words = fragments,
                                            .count = 400,
                                            .seed = 20261228,
                                            .note = "decision words, directives, literals and comments run together"}},
                             .files = {"cpp/cpp_measures.hpp", "cpp/cstyle_complexity_scan.cpp",
                                       "cpp/declared_references.hpp"}},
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
    "final", "[", "]", "[]", "...", "auto", "\xc3\xa9", "^", "for", "foreach", "defined", "namespace",
    "__attribute__", "decltype", "alignas", "__declspec", "((", "))", "R", "R\"", "R\"(", "R\"x(", ")x\"", ")\"", "u8",
    "L",
    // letters beyond ASCII, and characters beyond ASCII that are none
    "ö", "名", "Ä", "×", "→", "\u00A0", "\uFEFF"};

// Raw strings: across lines, holding quotes, braces, parentheses and comment marks, with
// their delimiters and encoding prefixes; the closer of another delimiter; no opener (a blank
// or a backslash in the delimiter, no '('); a name character before the opener; nothing that
// closes them.
const std::vector<std::string> kRawStrings = {
    "std::string t = R\"x( )\" { )x\"; f();", "R\"({\"a\": \"}\"})\" }", "s = R\"(\n  } /* \" // '\n)\"; g();",
    "R\"()\" R\"(a)\"R\"(b)\" R\"((x))\" R\"x()y\")x\" R\"ab()a\" )b\" )ab\"", "u8R\"(a)\" uR\"(b)\" UR\"(c)\" LR\"(d)\" u8\"e\"",
    "R\"a b(x)a b\" R\"\\(x)\\\" R\"abc R\" R\"x\"(y)x\"\" R", "xR\"(a)\" u8xR\"(b)\" 1R\"(c)\" _R\"(d)\" \xc3\xa9R\"(e)\" .R\"(f)\"",
    "R\"(open } {", "R\"x(\n)y\" }\n", "R\"(", "R\"", "uR", "u8R\"(", "R\"x)\"(x)\"",
};

// A byte-order mark: opening the text, alone, twice, and anywhere else.
const std::vector<std::string> kByteOrderMarks = {"\uFEFF#define P(x) ((x) ? 1 : 0)\n\nint f(int a) {\n}\n",
                                                  "\uFEFF", "\uFEFF\uFEFFx", "x \uFEFF y", "\uFEFF \"s\""};

// A list of texts and more after them.
std::vector<std::string> joined(std::vector<std::string> texts, const std::vector<std::string>& more) {
  texts.insert(texts.end(), more.begin(), more.end());
  return texts;
}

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
    // a word with its group: blanks and line ends before it, four deep, too deep, unclosed, holding
    // a ';' or a brace, a string, another word; the word alone or run into a name
    "__attribute__((packed)) __attribute ((a(b(c)))) __declspec\n\t(dllexport) alignas(8) _Alignas (16) decltype(auto)",
    "decltype((a((b((c))))))) decltype((((((x))))) alignas(x;) decltype({}) __attribute__((section(\")\"))) x",
    "__attribute__ decltype decltypex alignas_ x__attribute__((a)) decltype(a)::type decltype(", "alignas(8",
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
    // names with letters beyond ASCII, at the start, inside and after '::', '.' and '->'; a
    // keyword's letters inside one; characters beyond ASCII that are no letter
    "int berechneGröße(int a) 计算 πFläche Счётчик::шаг ö::b a::ö ::ö ö.x a->名 x.ö::ß->y",
    "çif größefor publicö öpublic namespaceß TESTä(a, b) TEST(Größe, Berechnet) unsignedé int unsigned größe",
    "signed intö x unsigned/* c */größe operatorÄ operatorÄ = 1; operator× (x) operator→() a::operatorö b::operator名()",
    "a×b a→b a\u00A0b \uFEFFx ªµº ÷ 𝐀x Ａb ａ０ \u3000y",
    // the scan's small texts: longest match, its literal tokens, composite names, dropped
    // preprocessor lines and comments, definitions dropped through their last continued line
    "a||b", "a|b", "const& constexpr", "#if 0", "#if 10", "!defined(X)", "Foo::~Foo()", "std::vector<int>",
    "a::b::operator<<(", "override; finally", "->", "x->y.z", "TEST TESTS TEST_P TEST_CLASS TEST_MODULE_INITIALIZEX",
    "1 0 10 1.0", "&&&", "extern \"C\" {\nint f(void);\n}", "\"a\\\"b\" 'c'",
    "#include <a.h>\n#define X 1\n#define Y \\\n  2\nint",
    "#define M(x) do { puts(\"a\\n\"); } while (0)\nint", "#define M(x) \\\n  fprintf(stderr, \"%s\\n\", x); \\\n  f(x)\nint",
    "#define S(c) ((c) == '\\\\' || (c) == '\\n') \\\n  && 1\nint", "#define Q(x) \"a\\\"b\" \\\n  x\nint",
    "#define B(x) \\  \r\n  { x; }\r\nint", "#define E '\\\\\\\n'\nint", "#define\nint", "#define M \"a\\n\"\nint f() {",
    "#define M \\\n  a \\ b\nint",
};

// The shared token set's twin as one grammar's lexer, held to that grammar's generated lexer.
template <class Twin, class Generated>
fp::Entry shared_lexer(std::string id, std::string reference, std::string serves) {
  return fp::lexer_twin<Twin, Generated>(
      {.id = std::move(id),
       .language = "cpp",
       .reference = std::move(reference),
       .serves = {std::move(serves)},
       .pinned = joined(joined(kSharedLexerCases, kRawStrings), kByteOrderMarks),
       .fixture_extensions = {".c", ".h", ".cc", ".cpp", ".hpp"},
       .corpus_variable = "VX_CPP_CORPUS",
       .generated = {{.form = fp::Form::stitched, .words = kSharedLexerWords, .count = 6000, .seed = 20261231,
                      .note = "directives, linkage heads, literals, qualified names, operators and literal tokens"}},
       .files = {"cpp/cpp_lexers.hpp", "cpp/cpp_lexers.cpp", "cpp/shared_rules_lexing.hpp", "cpp/cstyle_lexing.hpp",
                 "cpp/raw_strings.hpp"}});
}

// A one-branch conditional whose braces do not pair: passed over where the braces around it
// pair without it (code no configuration compiles), read in place where they need it. The
// nesting scan may leave them to its grammar.
const std::vector<std::string> kNestingUnpairedBranches = {
    "void f(int a) {\n#if 0\n}\n#endif\n}\n", "void f(int a) {\n#if 0\n  if (a) {\n#endif\n}\nint g() { }\n",
    "void f(int a) {\n#ifdef X\n}\n#endif\n}\n", "void f() {\n#if 0\n}\n#endif\n#if 0\n}\n#endif\n}\nint g() { }\n",
    "void f() {\n#if A\n  if (a) {\n#elif B\n  if (b) {\n#endif\n    x();\n#if A || B\n  }\n#endif\n}\nint g() { }\n",
    "void f() {\n#ifdef X\n  if (a) {\n#endif\n  x();\n#ifdef X\n  }\n#endif\n}\n",
};

// Texts the C-family nesting scan must take in both readings: constructs, bodies, conditions
// and conditional compilation, on one line and over several.
const std::vector<std::string> kNestingScanTexts = {
    // raw strings hold braces and quotes; a byte-order mark opens the text
    "void f() {\n  std::string t = R\"x( )\" { )x\";\n}\nvoid g() { }\n",
    "int f() {\n  auto j = R\"({\"a\": \"}\"})\";\n  return 1;\n}\n", "void f() {\n  s = R\"(\n  }\n)\";\n}\nint g() { }\n",
    "\uFEFF#define PICK(x) ((x) ? 1 : 0)\n\nint f(int a) {\n  return PICK(a);\n}\n",
    "", "int f(void) { return 0; }", "void f(int a);",
    "int f(int a) {\n  if (a && b) {\n    while (c) {\n      x();\n    }\n  } else {\n    y();\n  }\n}",
    // else-if is one clause from the else; on lines of their own too
    "void f() { if (a) { b(); } else if (c || d) { e(); } else { g(); } }",
    "void f() { if (a) b(); else if (c && d) e(); else g(); }",
    "void f() {\n  if (a)\n    b();\n  else\n    if (c && d)\n      e();\n}",
    "void f() { if (a) x; else if () y; else x; }",
    // single-statement bodies that are constructs of their own
    "void f() { if (a) while (b && c) for (;;) x(); y(); }",
    "void f() { if (a) if (b) x; else y; }", "void f() { while (a) do { x(); } while (b || c); z(); }",
    "void f() { if (a) switch (b) { case 1: if (c) d(); } else e(); }",
    "void f() { for (auto& x : v) if (x) { y(); } }", "void f() { if (a) else x; }",
    "void f() { if (a) if (b) { x; } { y; } }",
    // the three for forms, and heads that are none of them
    "void f() { for (int i = 0; i < n && ok; i++, j = a || b) x; }",
    "void f() { for (std::string s : names) f(s); for (auto v = load(); auto& x : v && w) { use(x); } }",
    "void f() { for (int a[] = {1, 2}; a; ) { } for (x : ) { } for (: v) { } for (;;) ; }",
    "void f() { for (auto [k, v] : m) { if (k || v) { } } }",
    // conditions: parentheses, closing braces, keywords and ';' in them
    "void f() { if ((a && (b || c))) { } if (auto v = f(); v) { } if (check([](int i) { return i; })) { } }",
    "void f() { while (busy()); next(); do x(); while (y); switch (k) x; }",
    // strings and comments hide braces, keywords and directives
    "void f() { if (a) { s = \"} if (x && y) {\"; } /* #else { */ // #endif }\n}",
    // conditional compilation: either side, nested blocks, #elif chains
    "int f() {\n#ifdef X\n  if (a) { g(); }\n#else\n  while (b) { if (c) h(); }\n#endif\n  return 0;\n}",
    "int f() {\n#if A\n  x();\n#elif B\n  if (b) f();\n#else\n  for (;;) { }\n#endif\n}",
    "int f() {\n#ifdef A\n  if (a) {\n#else\n  if (b) {\n#endif\n    f();\n  }\n}",
    "int f() {\n#if A\n#if B\n  if (a) { }\n#else\n  if (b) { }\n#endif\n#else\n#if C\n  while (c) { }\n#endif\n"
    "#endif\n}",
    "int f() {\n#if A\n  x();\n#else\n#if B\n  y();\n#else\n  z();\n#endif\n  if (a) { }\n#endif\n}",
    "int f() {\n  if (a)\n#ifdef X\n    g(a,\n#else\n    h(a,\n#endif\n      b);\n  if (c && (d\n#if E\n"
    "      || e\n#endif\n  )) { }\n}",
    "int f() {\n#ifndef X\n  do {\n#endif\n    x();\n#ifndef X\n  } while (a);\n#endif\n}",
    // a conditional nested in a branch passed over ends at its own #endif, whatever #else or
    // #elif it holds: a brace around it in that branch stays in that branch
    "int f() {\n#ifndef A\n  if (a) {\n#if B\n    x();\n#else\n    y();\n#endif\n  }\n#endif\n  if (c) z();\n}",
    "int f() {\n#if A\n  x();\n#else\n  if (b) {\n#ifdef C\n    y();\n#else\n    z();\n#endif\n  }\n#endif\n"
    "  while (d) { }\n}",
    "int f() {\n#if A\n  x();\n#elif B\n  for (;;) {\n#if C\n    y();\n#elif D\n    z();\n#else\n    w();\n#endif\n"
    "  }\n#endif\n  if (c) q();\n}",
    "int f() {\n#ifdef A\n  x();\n#else\n  {\n#if B\n#if C\n    y();\n#else\n    z();\n#endif\n#else\n    w();\n"
    "#endif\n  }\n#endif\n  if (c) q();\n}",
    "int f() {\n#ifndef A\n  while (a) {\n#ifdef B\n    if (b) {\n#else\n    if (c) {\n#endif\n      x();\n    }\n  }\n"
    "#endif\n  if (d) y();\n}",
    // the empty statement is a body of its own: what follows is not the loop's
    "void f() { while (*p++) ; if (a) { x(); } }", "void f() { if (a) while (b) ; else { x(); } }",
    "void f() { for (;;) ; if (a) { for (;;) { y(); } } }", "void f() { if (a) ; else if (b) ; else { z(); } }",
    // blanks after '#' leave a directive
    "# if (X)\na();\n# else\nb();\n# endif",
    "int f() {\n#if A\n#  if B\n  x =\n#  endif\n  g();\n#elif C\n  if (c) { }\n#endif\n}",
    "int f() {\n#\tifdef A\n  if (a) {\n# else\n  if (b) {\n#  endif\n    f();\n  }\n}",
    // on the #else side an #else or #elif between a head and its body passes on to the #endif
    "int f() {\n#if A\n  x();\n#elif B\n  if (b)\n#elif C\n  if (c) { y(); } else\n#endif\n  { z(); }\n}",
    "int f() {\n#ifdef A\n  while (a)\n#else\n  while (b)\n#else\n  for (;;)\n#endif\n    step();\n}",
    "int f() {\n#if A\n#elif B\n  if (b)\n#else\n#if C\n  if (c) {\n#endif\n#endif\n  { z(); }\n}",
    // a macro defined in a body is passed over
    "int f() {\n#define A() \\\n  if (x) { \\\n  } \\\n  y = 0\n  while (n--) { A(); }\n}",
    // if consteval, braced initializers in a condition
    "int f() {\n  if consteval { x(); } else if !consteval { y(); }\n}",
    "int f() {\n  if (std::lock_guard g{m}; a && b) { }\n  while (T{a, {b}} != c) x();\n}",
    "void f() { if (a) x; else if consteval { z; } }",
    // a keyword's letters inside a name with letters beyond ASCII are no construct
    "int größe(int ä) {\n  çif (ä) { x(); }\n  größefor (;;) { }\n  if (名 && ä) { while (ö) { } }\n  ×if (b) { }\n}",
};

// The pieces where constructs, bodies and directive branches start and stop.
const std::vector<std::string> kNestingScanFragments = {
    " ",      "\n",      "if",      "else",        "for",       "while",   "do",     "switch",  "(",
    ")",      "{",       "}",       ";",           ":",         "&&",      "||",     "x",       "f(a)",
    "\"}\"",  "/* { */", "// if (\n", "#if X\n",   "#ifdef X\n", "#ifndef X\n", "#else\n", "#elif Y\n",
    "#endif\n", "if (a && b) ", "else if (c) ", "while (d) ", "for (i = 0; i < n; i++) ",
    "for (auto& e : v || w) ", "for (auto v = g(); auto& e : v) ", "do { x; } while (e);", "do ",
    "switch (k) ", "{ y; }", "z;",   "} ",          "{ ",  "'{'", "'}'", "if constexpr (c) ",
    "if (int n = f(); n) ", "switch (auto k = g(); k) ", "#  endif\n", "# else\n", "#define M { \\\n if (a)\n",
    "if consteval ", "if !consteval ", "if (g{m}; a) ", "T{a}", "{a}",
    // a keyword's letters inside a name with letters beyond ASCII; characters beyond ASCII that are none
    "çif (a) ", "größefor (b) ", "whileö (c) ", "ö", "名", "×", "→", "\u00A0", "\uFEFF",
};

// One sweep as its results: the deepest nesting, each block (loc/depth@line), each complex
// conditional and whether an #else side was passed over.
fp::Outcome sweep_outcome(const hl::NestingSweep& sweep) {
  std::string out = "depth " + std::to_string(sweep.nested_complexity) + "; shape";
  for (const auto& s : sweep.nesting_shape) {
    out += " " + std::to_string(s.loc) + "/" + std::to_string(s.depth);
    if (s.start_line) out += "@" + std::to_string(*s.start_line);
  }
  out += "; conditionals";
  for (const auto& c : sweep.complex_conditionals)
    out += " " + std::to_string(c.start_line) + "-" + std::to_string(c.end_line) + ":" + std::to_string(c.branches);
  return out + (sweep.has_pre_proc_else_block ? "; #else passed over" : "");
}

// The one-pass scan of one side of conditional compilation, held to the nesting grammar's
// parse of the same side.
fp::Entry nesting_sweep(fp::Entry e, hl::NestingReading reading) {
  e.role = fp::Role::nesting_scan;
  e.may_decline = true;
  e.fast = [reading](const std::string& text) -> std::optional<fp::Outcome> {
    std::optional<hl::NestingSweep> scanned;
    const fp::Outcome failed = fp::outcome_of([&] {
      scanned = hl::scanned_nesting_sweep(text, reading);
      return fp::Outcome();
    });
    if (!failed.empty()) return failed;
    if (!scanned) return std::nullopt;
    return sweep_outcome(*scanned);
  };
  e.by_reference = [reading](const std::string& text) {
    return fp::outcome_of([&] { return sweep_outcome(hl::parsed_nesting_sweep("a.cpp", text, reading)); });
  };
  e.taken = kNestingScanTexts;
  e.pinned = kNestingUnpairedBranches;
  e.fixture_extensions = {".c", ".cpp", ".h", ".hpp"};
  e.generated = {{.form = fp::Form::stitched, .words = kNestingScanFragments, .count = 1500, .seed = 20261228,
                  .least_taken_percent = 12,
                  .note = "constructs, bodies, conditions and directive branches that start and stop anywhere"}};
  e.files = {"cpp/cpp_measures.hpp", "cpp/cstyle_nesting_sweeps.cpp", "cpp/cpp_registration.cpp"};
  return e;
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
    // The hand-written lexer the C-family decision count reads: the generated lexer's tokens
    // (type, span, line, column) where the longest-match rules are subtle.
    fp::lexer_outcomes(
        {.id = "cpp-cstyle-complexity-lexer",
         .language = "cpp",
         .reference = "generated CStyleComplexityLexer",
         .serves = {"cstyle-complexity"},
         .pinned = joined({
             "",
             // strings: escapes, a quote an escape could take, unterminated, line breaks
             R"("a\"b" x)", R"("\\" x ")", R"("\" ; )", "\"\\\"\n\" x", R"("\\\" y" z")", "\"abc\n\"", "\"\\", "\"",
             // character literals: one character, escapes of any length, digit separators, unclosed
             R"('a' '\n' '\x7b' '\173' '\'' ''' '' 'ab' '\' '\\' 1'000'000 0x7f'ff)", "'\n' '\\\n' '\\a\\b' '\\ab", "'",
             // comments
             "/* if ( */ x /*/ y */ /* no end", "// if (a) {\nb(); // c\r\nd;", "a / b /", "/**/ /*/",
             // if, constexpr and consteval forms, keywords inside words
             "if constexpr (a) if  constexpr(b) ifconstexpr if\tconstexpr if consteval { if !consteval if ! consteval",
             "if!consteval if  !  consteval if consteva if !x if constexp iff foreach fore for forx",
             "notify(); rethrow e; trycatch(x) continued; gotox; casex: defaults: returned; while(x)",
             // directives, blanks and line ends, operators
             "# if (X)\n#\tendif\n#  else\n#\n# \t define",
             // conditional directive lines: up to a comment, a '/' or a backslash that cannot go on,
             // or the line end a backslash does not continue
             "#if A || B\n#elif(C&&D)\n# if!E\n#if\n#iffy && x\n#ifdef X\n#elif A / B && C // D && E\n#if A /* B\n && C */",
             "#if A / \n#if A /\\ && B\n#if A \\\n && B\r\n#if A \\ \t\r\n && B\n#if A \\x && B\n#if A \\",
             "#if A \\\r && B\n#if A '?' \"s\n\" ?", "\r\r\n\n\r \t if\t(x)", "a && b || c ? d : e & f | g;",
             // a form feed is a blank, alone, in a run of blanks or before a keyword
             "\f\nint f(void)", " \f\t\f if (x)", "case\f1: \fwhile\f(x)",
             // non-ASCII and broken UTF-8
             "if (\xC3\xA9 && \"\xE2\x82\xAC\") { '\xC3\xA9' }", "x \xFF\xFE if (a) \xED\xA0\x80 ;",
             // letters beyond ASCII before and after keywords, characters beyond ASCII that are none
             " çif (a) ifç (b) größefor (c) ö while (d) 名case 1: ×if (e) →for (;;) \u00A0if (f) \uFEFFcase 2:",
             // runaway nesting, refused alike
             fp::repeated("{", hl::kMaxBracketNesting + 1), fp::repeated("(", hl::kMaxBracketNesting + 1),
             fp::repeated("[", hl::kMaxBracketNesting + 1),
             // raw strings hide the decisions inside them
             "if (a) x = R\"(if (b) && c ? d : e)\"; while (f)", "R\"x(\n case 1: )x\" || g",
             // a declaring '&&' is a token of its own type: in a head, beside what shows a type
             "void f(T&& x, int&&, Args&&... a, bool b = c && d) && {\n  auto&& r = e && g;\n}",
             "S::S(T&& x) : m(a && b) {", "{\n  x = static_cast<T&&>(y) && z;", "R\"(&&)\" && '&' && \"auto\" && q",
         }, kRawStrings),
         .fixture_extensions = {".c", ".h", ".cpp", ".hpp", ".m", ".mm"},
         .corpus_variable = "VX_C_CORPUS",
         .generated = {{.form = fp::Form::random_words,
                        .words = {
                            "\"", "\"", "'", "'", "\\", "\\", "/", "*", "/*", "*/", "//", "\n", "\r", "\r\n", " ", "\t", "#", "!",
                            "if", "constexpr", "consteval", "for", "each", "foreach", "while", "continue", "goto", "case", "default",
                            "throw", "catch", "return", "x", "1", "&", "&&", "|", "||", "?", "(", ")", "{", "}", ":", ";", "\xC3\xA9", "\xFF",
                            "auto", ",", ">", "=", "...", "[", "]",
                            "\f", "ö", "名", "×", "→", "\u00A0", "\uFEFF", "R\"(", "R\"x(", ")x\"", ")\"", "u8R\"(", "L",
                        },
                        .count = 6000,
                        .seed = 20261229,
                        .note = "the pieces the longest-match rules turn on"}},
         .files = {"cpp/cpp_lexers.hpp", "cpp/cstyle_complexity_scan.cpp", "cpp/cstyle_lexing.hpp",
                   "cpp/raw_strings.hpp", "cpp/declared_references.hpp"}},
        [](const std::string& text) { return vx_test::show(hl::lex_cstyle_complexity(text), true); },
        [](const std::string& text) {
          return vx_test::show(hl::lex_tokens<hl::generated::CStyleComplexityLexer>(text, vx_test::lexed), true);
        }),
    // Each side of conditional compilation is a sweep of its own: the #if side always, the
    // #else side where the first passed one over.
    nesting_sweep({.id = "cpp-nesting-scan",
                   .language = "cpp",
                   .reference = "CStyleNestedComplexity.g4 `method`, the #if side",
                   .serves = {"cstyle-nested-complexity"},
                   // nesting past the scan's limit is left to the grammar
                   .declined = {"void f() " + fp::repeated("if (a) ", hl::kMaxScanNesting + 1) + "x;"}},
                  hl::NestingReading::IfBranches),
    nesting_sweep({.id = "cpp-nesting-scan-else-side",
                   .language = "cpp",
                   .reference = "CStyleNestedComplexity.g4 `method`, the #else side",
                   .serves = {"cstyle-nested-complexity"}},
                  hl::NestingReading::ElseBranches),
    // The decision words the count and its word list read, held to the complexity grammar's
    // patterns (the tokens they name but for the blanks and brackets around their words).
    fp::word_table<hl::generated::CStyleComplexityLexer, hl::generated::CStyleComplexityLexer,
                   hl::generated::CStyleComplexityParser>(
        {.id = "cpp-decision-words",
         .language = "cpp",
         .reference = "CStyleComplexity.g4 `complexity`",
         .serves = {"cstyle-complexity"},
         .files = {"cpp/cstyle_words.hpp"}},
        hl::cstyle::kDecisions, hl::generated::CStyleComplexityParser::RuleComplexity,
        std::vector<std::string>{"Whitespace", "NEWLINE", "LEFT_PAREN", "SEMICOLON", "COLON"}),
    fp::word_table<hl::generated::CStyleComplexityLexer, hl::generated::CStyleComplexityLexer,
                   hl::generated::CStyleComplexityParser>({.id = "cpp-decision-shape-words",
                                                           .language = "cpp",
                                                           .reference = "generated CStyleComplexityLexer",
                                                           .serves = {"cstyle-complexity"},
                                                           .files = {"cpp/cstyle_words.hpp"}},
                                                          hl::cstyle::kDecisionShape, std::nullopt),
});

// The hand-written twins of the assertion-block and the nesting lexers, with the assertion runs
// read in one pass over the twin's tokens.
namespace twins {

using AssertionGenerated = hl::generated::CppConsecutiveAssertionsLexer;
using NestingGenerated = hl::generated::CStyleNestedComplexityLexer;

// The grammar's own reading of assertion runs: the generated lexer and the assertion parser over it.
hl::AssertionGroups grammar_groups(const std::string& body) {
  static const auto parser = hl::make_assertion_parser(
      "cpp-consecutive-assertions-grammar",
      hl::parser_spec<AssertionGenerated, hl::generated::CppConsecutiveAssertionsParser, hl::CppRepeatedAssertions>(
          [](hl::generated::CppConsecutiveAssertionsParser& p) { return p.singlefunctionscope(); }));
  return parser->parse("a_test.cpp", body);
}

const std::vector<std::string> kCFamilyFiles = {".c", ".h", ".cc", ".cpp", ".hpp"};

// The cases the longest-match rules and the Catch2 form turn on.
const std::vector<std::string> kAssertionCases = {
    "",
    "EXPECT_EQ(a, 1);\n\n// note\nASSERT_TRUE(b); /* c */ EXPECT_NE(x, y);",
    // words inside longer names, prefixes of longer words, words cut short
    "MY_EXPECT_TRUE(a); ASSERTX; ASSERT_; ASSERT; EXPECT; EXPECT_ ; XASSERT(y);",
    "CHECK CHECK_ CHECK_THROWS_A(x); CHECK_THROWS_ASX(y); CHECK_THROWS_MATCHES(a, b, c); CHECKPOINT(z);",
    "REQUIRE_THROWS_WITH(f(), \"m\"); REQUIRE_THA(x); REQUIRE_THAT(x, m); REQUIRE_FALSE(y);",
    "Assert::AreEqual(1, x); Assert::AreNotSame(a, b); Assert::IsNot(x); Assert:: IsTrue(y); Assert::Failure();",
    // the Catch2 form: '(' right after the word, then at least one token before ';'
    "CHECK(;", "CHECK(", "CHECK", "CHECK x;", "CHECK (x);", "REQUIRE /* c */ (y);", "CHECK();", "CHECK(x)",
    "CHECK(a); CHECK(; CHECK(b);", "REQUIRE(\"a;b\"); CHECK('x');",
    // strings: escapes, a quote an escape could take, line breaks, unterminated
    R"("a\"b" x)", R"("\\" x ")", R"("\" ; )", "\"\\\"\n\" x", R"("\\\" y" z")", R"("" "" x)", "\"abc\ndef\" ;",
    "\"", "\"\\", R"("\\\\\")", "\"'\" '\"' \"\\n\"",
    // character literals: any one character between the quotes, a line break or quote too
    "'a' ''' '\n' '\\n' ';' 'ab' '' ' x", "'", "'\\", "x'';",
    // comments, blanks (a form feed among them) and line breaks, a lone carriage return
    "/* ASSERT(x); */ x /*/ y */ /* no end", "// EXPECT_EQ(a, b);\nb(); // c\r\nd;", "a / b /", "/**/ /*/",
    "\f\t EXPECT_TRUE(a);\r EXPECT_TRUE(b);\r\n\rEXPECT_TRUE(c);",
    // non-ASCII text
    "EXPECT_EQ(\"\xc3\xa9t\xc3\xa9\", s); // \xe2\x82\xac\nASSERT_TRUE(\xce\xbb);",
    // unmatched openers and closers
    "ASSERT_TRUE((a);\n} EXPECT_EQ(b, [c);", "{ ( [ < EXPECT_TRUE(x); ) ] }",
    // brackets that pair at every depth, the runs read off the twin's tokens alone; non-ASCII
    // characters outside literals
    "{ EXPECT_TRUE(v[\xce\xbb]); ASSERT_EQ(f({a}), (b)); }\n( CHECK(\xc3\xa9); ) [x];",
};

// The pieces texts are stitched from for the assertion lexer and its runs.
const std::vector<std::string> kAssertionPieces = {
    "EXPECT_", "ASSERT", "ASSERT_", "_", "EQ", "CHECK", "CHECK_THROWS", "_AS", "REQUIRE", "_THAT", "Assert::",
    "AreEqual", "IsTrue", "Fail", "(", ")", ";", "\"", "\\", "'", "/", "*", " ", "\t", "\f", "\n", "\r", "x",
    "{", "}", "[", "<", ",", ":", "\xc3\xa9", "ö", "×", "\uFEFF"
};

// The texts stitched from those pieces.
fp::Generated assertion_texts() {
  return {.form = fp::Form::stitched,
          .words = kAssertionPieces,
          .count = 6000,
          .seed = 20261230,
          .note = "assertion words inside longer names, the Catch2 form, literals and comments"};
}

const fp::Registration cpp_lexer_twins({
    fp::twin_lexed_alone<hl::CppAssertionLexer, AssertionGenerated, hl::LexedOpeners::as_lexed>(
        {.id = "cpp-assertion-lexer",
         .language = "cpp",
         .reference = "generated CppConsecutiveAssertionsLexer",
         .serves = {"cpp-consecutive-assertions"},
         .pinned = joined(kAssertionCases, kRawStrings),
         .fixture_extensions = kCFamilyFiles,
         .corpus_variable = "VX_CPP_CORPUS",
         .generated = {assertion_texts()},
         .files = {"cpp/cpp_lexers.hpp", "cpp/cpp_lexers.cpp", "cpp/cstyle_lexing.hpp", "cpp/raw_strings.hpp"}}),
    // The runs read off the twin's tokens where every bracket pairs; the grammar reads the
    // rest, and the registered row answers as the grammar on every text.
    {.id = "cpp-assertion-runs",
     .language = "cpp",
     .role = fp::Role::assertion_scan,
     .reference = "CppConsecutiveAssertions.g4 `singlefunctionscope`",
     .serves = {"cpp-consecutive-assertions"},
     .fast = [](const std::string& text) -> std::optional<fp::Outcome> {
       std::optional<hl::AssertionGroups> groups;
       const fp::Outcome failed = fp::outcome_of([&] {
         groups = hl::cpp_assertion_groups(text);
         return fp::Outcome();
       });
       if (!failed.empty()) return failed;
       if (!groups) return std::nullopt;
       return fp::groups_outcome(*groups);
     },
     .by_reference = [](const std::string& text) {
       return fp::outcome_of([&] { return fp::groups_outcome(grammar_groups(text)); });
     },
     .by_row = [](const std::string& text) {
       return fp::outcome_of([&] {
         const auto* row = hl::find_assertion_parser(".cpp");
         if (row == nullptr) return fp::Outcome("no assertion row for .cpp");
         return fp::groups_outcome(row->parse("a_test.cpp", text));
       });
     },
     .may_decline = true,
     .pinned = joined(kAssertionCases, kRawStrings),
     .fixture_extensions = kCFamilyFiles,
     .corpus_variable = "VX_CPP_CORPUS",
     .generated = {assertion_texts(),
                   {.form = fp::Form::stitched,
                    .words = {"EXPECT", "EXPECT_", "ASSER", "ASSERT", "CHEC", "CHECK", "REQUIR", "REQUIRE", "Assert:",
                              "Assert::", ":", "_", "x", "(", ")", ";", "\"", "'", "//", "/*", "*/", "\n", " "},
                    .count = 3000,
                    .seed = 20261231,
                    .note = "the assertion words, cut short and whole, in code, literals and comments"}},
     .files = {"cpp/cpp_lexers.hpp", "cpp/cpp_lexers.cpp", "cpp/cpp_registration.cpp"}},
    // The generated lexer's tokens as the nesting parse lexes them: its openers counted as parsed.
    fp::twin_lexed_alone<hl::CStyleNestingLexer, NestingGenerated, hl::LexedOpeners::as_parsed>(
        {.id = "cpp-nesting-lexer",
         .language = "cpp",
         .reference = "generated CStyleNestedComplexityLexer",
         .serves = {"cstyle-nested-complexity"},
         .pinned = joined({
            "",
            "void f() {\n  if (a && b || c) { for (;;) { } } else while (d) do { } while (e);\n  switch (x) { case 1: ; }\n}\n",
            // keywords only where the whole name spells them
            "iff if1 _if If ELSE elsewhere fore for_ forx while9 do done switches x10 a_b",
            // if constexpr and if consteval, spaced, negated, cut short, run into a name
            "if constexpr (a) if\tconstexpr(b) ifconstexpr if constexprx if consteval { } if !consteval if! consteval "
            "if!consteval if ! consteval if !constevalx if const if !x if",
            // the grammar's literal tokens and the characters around them
            "!a != 0 1 10 01 2 1st x!y & | &&& ||| &| : ; ( ) { } [ ]",
            // a branch's likelihood, spaced, cut short, misspelt, run into a name, in one bracket
            "if (a) [[likely]] { } else [[ unlikely\t]] { } [[likely] [[likelyx]] [[unlikely]]x [likely] [[maybe]] [[",
            "[[likely", "[[ likely ]", "[[\nlikely]]", "a[[likely]]b[[[likely]]]",
            // directives: blanks after '#', conditions after a blank, '(' or '!', words run on
            "#if A\n#  if(B)\n# if!C\n#if\n#iffy\n#ifdef X\n#ifdefY\n#ifndef Z\n#else\n#elsewhere\n#elif A\n#endif\n#endifx\n#",
            // continued directive lines: a backslash and blanks before the break, a lone carriage return
            "#if A \\\n && B\n#if A \\ \t\r\n && B\n#if A \\x\n x\n#if A \\\r x\n#if A\\",
            "#define F(x) \\\n  { if (x) \\\n  }\nint a;\n#define G {\n#define\n#defined\n# define H \\",
            // strings and character literals: escapes, quotes an escape could take, unterminated
            R"("a\"b" x)", R"("\\" x ")", R"("\" ; )", "\"\\\"\n\" x", "\"", "\"\\", "'a' '\\'' '\\x7b' '\\173' '{' '' ''' 'ab' 1'000'000",
            "'\n' '\\\n' '\\", "'", "x'';",
            // comments, blanks (a form feed among them), line breaks, a lone carriage return
            "/* if ( */ x /*/ y */ /* no end", "// if (x) {\nb(); // c\r\nd;", "a / b /", "/**/ /*/", "\f\t if\r(x)\r\n\r{",
            // non-ASCII text
            "if (\xc3\xa9t\xc3\xa9) { \xce\xbb(); } // \xe2\x82\xac",
            // letters beyond ASCII in names, a keyword's letters inside one, characters beyond ASCII
            // that are no letter
            "çif ifç größefor forß öwhile do名 switché ö1 1ö _ö a×if b→for \u00A0else \uFEFFdo ªµº ÷ 𝐀x",
            // unmatched openers and closers
            "if (a { b ) } }", "{ ( { ( x",
         }, kRawStrings),
         .fixture_extensions = kCFamilyFiles,
         .corpus_variable = "VX_CPP_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "if", "f", "constexpr", "consteval", "else", "for", "while", "do", "switch", "x", "_", "0", "1", "2", "!",
                            "&", "|", "#", "define", "ifdef", "endif", "elif", "(", ")", "{", "}", ":", ";", "\"", "'", "\\", "/",
                            "*", " ", "\t", "\f", "\n", "\r", "\xc3\xa9", "ö", "名", "×", "→", "\u00A0", "\uFEFF", "R\"(", "R\"x(",
                            ")x\"", ")\"", "u8R\"(",
                        },
                        .count = 6000,
                        .seed = 20261231,
                        .note = "directives and their continued lines, if constexpr and if consteval, keywords "
                                "inside names"}},
         .files = {"cpp/cpp_lexers.hpp", "cpp/cpp_lexers.cpp", "cpp/cstyle_lexing.hpp", "cpp/raw_strings.hpp"}}),
    // The twins refuse runaway nesting as their generated lexers read through a parse's token
    // stream do, and hand on as many tokens where brackets close as they go.
    fp::lexer_twins_for_a_parse<fp::TwinOf<hl::CppScanLexer, hl::generated::CppMicroLexer>,
                                fp::TwinOf<hl::CppArgumentsLexer, hl::generated::CppMethodArgumentsLexer>,
                                fp::TwinOf<hl::CppAssertionLexer, AssertionGenerated>,
                                fp::TwinOf<hl::CStyleNestingLexer, NestingGenerated>>(
        {.id = "cpp-lexers-nesting",
         .language = "cpp",
         .reference = "generated C-family lexers read through a token stream",
         .serves = {"cpp-micro", "cpp-method-arguments", "cpp-consecutive-assertions", "cstyle-nested-complexity"},
         .pinned = {fp::repeated("{", hl::kMaxBracketNesting + 1), fp::repeated("(", hl::kMaxBracketNesting + 1),
                    fp::repeated("[", hl::kMaxBracketNesting + 1), fp::repeated("<", hl::kMaxBracketNesting + 1),
                    fp::repeated("f(x) [y] {z} \"{\" '(' /* [ */ ", hl::kMaxBracketNesting + 1)},
         .files = {"cpp/cpp_lexers.hpp", "cpp/cpp_lexers.cpp"}}),
});

}  // namespace twins

// A line of namespace heads typed at a body's head, ten braces that nothing closes: the pairing
// closes them where they stand, and the namespaces are read as words and empty blocks.
std::string typed_namespaces(const std::string& head) {
  std::string line;
  for (int i = 0; i < 10; ++i) line += head;
  return line + "\n";
}
const std::string kTypedNamespaces = typed_namespaces("namespace a { ");
// Heads with more than a name: a macro with its arguments, attributes, words before the word.
const std::string kTypedMacroNamespaces = typed_namespaces("namespace fmt FMT_VISIBILITY(\"default\") { ");
const std::string kTypedAttributeNamespaces = typed_namespaces("inline namespace [[deprecated]] v1 ABI_TAG(x) { ");

namespace arguments {

// The arguments the extractor reads with the row's parser, or (`Passing` off) with one that
// reads every token of a body.
template <bool Passing>
fp::Outcome arguments_read(const std::string& text) {
  using Parser = std::conditional_t<Passing, hl::CppArgumentsParser,
                                    fp::ReadingEveryToken<hl::CppArgumentsParser, hl::generated::CppMethodArgumentsBaseListener>>;
  return fp::arguments_read<hl::CppArgumentsLexer, Parser, hl::arguments::CppMethodArgumentsExtractor>(
      text, hl::arguments_scope, "a.cpp");
}

// The argument grammar passes over a body or block to its pairing brace in the fast stage,
// unless a directive or `namespace` stands inside: the arguments of a parse that reads every
// token.
const fp::Registration cpp_argument_bodies({
    {.id = "cpp-argument-bodies",
     .language = "cpp",
     .role = fp::Role::prediction,
     .reference = "CppMethodArguments.g4 `singlefunctionscope` read token by token",
     .serves = {"cpp-method-arguments"},
     .fast = [](const std::string& text) -> std::optional<fp::Outcome> {
       return fp::outcome_of([&] { return arguments_read<true>(text); });
     },
     .by_reference = [](const std::string& text) { return fp::outcome_of([&] { return arguments_read<false>(text); }); },
     .pinned = {
         "", "int f(int a, char *b) { if (a) { g(b); } else { for (;;) { } } return a; }",
         "int add(a, b) int a; char *b; { { a = 1; } { } return a; }",
         "P::P(int a) : B(a), c_{a} { } void g(int b) { h({b}); }",
         // a conditional's first branch is one unit, its braces not counted: the body's rules
         // end it elsewhere than its braces pair, at any depth
         "int f(int a) {\n#if X\n }\n void g(int b) {\n#endif\n}",
         "int f(int a) { {\n#if X\n }\n void g(int b) {\n#endif\n} }",
         "int f(int a) {\n#ifdef X\n { }\n#else\n }\n void g(int b) {\n#endif\n}",
         "int f(int a) {\n#ifndef X\n } void g(int b) {\n#elif Y\n#endif\n}",
         // `namespace` in a body: an alias is the body's, a stray one ends the fast stage
         "int f(int a) { namespace x = y; } void g(int b) { }", "int f(int a) { namespace } void g(int b) { }",
         "int f(int a) { { namespace } } void g(int b) { }",
         "int f(int a) {\n" + kTypedNamespaces + "  return a;\n}",
         "int f(int a) {\n" + kTypedMacroNamespaces + "  return a;\n}",
         "int f(int a) {\n" + kTypedAttributeNamespaces + "  return a;\n}",
         // cut short and unpaired: no closer, a closer too many
         "int f(int a) {", "int f(int a) { {", "int f(int a) { } }", "int f(int a) { } } void g(int b) { }",
         "int f(int a) } {", "{ } int f(int a) { }", "{ { } void g(int b) { }",
            "",
            // old-style heads: declarations of one and several declarators, pointers to functions,
            // a parameter the declarations leave out, a body with and without parentheses
            "int add(a, b)\nint a;\nint b;\n{\n    if (a > b) return a;\n    return a + b;\n}",
            "local uLong adler32_combine_(adler1, adler2, len2)\n    uLong adler1;\n    uLong adler2;\n"
            "    z_off64_t len2;\n{\n    unsigned long sum1;\n    unsigned rem;\n    rem = (unsigned)(len2 % BASE);\n"
            "    return sum1 | (sum2 << 16);\n}",
            "int f(a) int a; { return a; }", "int f(a, b) int a; { return a + b; }",
            "void g(p, q, cb, n) char *p, **q; int (*cb)(); unsigned long n; { cb(p, q); }",
            "static int h(s, t) const struct state FAR *s; register unsigned t; { x = y; z = w; }",
            "int f(a) int a; { { a = 1; } { } return a; }",
            // directives and namespace in the body: the body is read token by token
            "int f(a) int a; {\n#ifdef X\n    a++;\n#else\n    a--;\n#endif\n    return a;\n}",
            "int f(a) int a; {\n#if A\n    { b(); \n#endif\n}", "int f(a) int a; { namespace x = y; }",
            // new-style heads: qualifiers, annotations, initialisers, trailing types, templates
            "int f(int a, char *b) { return a; }", "void A::Run(int x) const LOCKS_EXCLUDED(mu_) { if (x) { g(); } }",
            "P::P(int a) : B(a, f(a)), c_{a} { }", "auto f(int a) -> decltype(a) { return a; }",
            "template <typename T> void put<char>(T v) noexcept { v(); }", "int f(int a = {1}, int b = g(2)) { }",
            "void f(void (*cb)(int), int a) { cb(a); } ", "A::~A() { }",
            // cut short and broken: no body, an unclosed body, braces that do not pair
            "int f(a) int a;", "int f(a) int a; {", "int f(a) int a; { }}", "{ }", "int f(a) int a { }",
            "f(a) int a; { } g(b) int b; { }", "int f(a) int a; int b { }", "int f(a) int a = 1; { }",
            "int f(a) int a; { ( }", "int f(a) int a; { ) }", "int f(a, b) int a, { }",
            // parameters of any shape, each a run up to a ',' or ')' outside its groups
            "void d(std::vector<int> v = {1, 2}, int x = (3 + 4), F f = [](int y) { return y; }) { }",
            "void d([[maybe_unused]] int x, signed char, int a __attribute__((unused)), decltype(b) c) { }",
            "void d(int x,\n#ifdef WIDE\n        long y,\n#endif\n        int a) { }",
            "static int __attribute__((cold)) g(int c) { return c; }",
            // a returned pointer's list, heads of later branches, a function-try-block's handlers
            "void (*handler(int sig, void (*func)(int)))(int) { if (sig) { return func; } return 0; }",
            "int two(int a, int b)\n#elif C\nint two(int a)\n#else\nint two(void)\n#endif\n{ return a; }",
            "A::A(int x) try : B(x) { f(); } catch (...) { g(); }",
     },
     .fixture_extensions = twins::kCFamilyFiles,
     .corpus_variable = "VX_CPP_CORPUS",
     .generated = {{.form = fp::Form::nesting_soup,
                    .words = {"int ", "f", "(int a)", "(a) int a;", "{", "}", "g(b);", "x = y;", "\n", "namespace ",
                              "#if X\n", "#ifdef X\n", "#else\n", "#elif Y\n", "#endif\n", " void g(int b) ",
                              " : m_(a)", "{ }", ";", "(", ")"},
                    .count = 2000,
                    .seed = 20261232,
                    .around = {{"int f(int a, char *b) ", "\n"}},
                    .note = "bodies whose braces pair, with directives and namespace, after a head"},
                   {.form = fp::Form::token_soup,
                    .words = {"int ", "f", "(int a)", "{", "}", "\n", "namespace ", "#if X\n", "#endif\n",
                              " void g(int b) ", "x;"},
                    .count = 1000,
                    .seed = 20261233,
                    .note = "heads, directives and braces, paired or not"}},
     .fixture_texts = fp::function_texts,
     .files = {"cpp/cpp_measures.hpp"}},
});

}  // namespace arguments

// Shapes of valid code the scan once read wrong, held in each of its fast paths.
const std::vector<std::string> kScanShapes = joined(kNestingUnpairedBranches, {
    // raw strings hold braces and quotes; a byte-order mark opens the text
    "void f() {\n  std::string t = R\"x( )\" { )x\";\n}\nvoid g() { }\n",
    "int f() {\n  auto j = R\"({\"a\": \"}\"})\";\n  return 1;\n}\n", "void f() {\n  s = R\"(\n  }\n)\";\n}\nint g() { }\n",
    "\uFEFF#define PICK(x) ((x) ? 1 : 0)\n\nint f(int a) {\n  return PICK(a);\n}\n",
});

// The function scan's own predictions, its fast stage alone: every decision predicted the fast
// way, the first syntax error giving up (declining the text), against the generated parser's
// tree through the two-stage parse.
namespace micro {

// Both sides read every token of a body as the grammar is written: the trees compared are the
// predictions' (cpp-scan-bodies holds the bodies passed over to the bodies read).
template <class Parser>
using ReadingEveryToken = fp::ReadingEveryToken<Parser, hl::generated::CppMicroBaseListener>;

std::optional<fp::Outcome> fast_stage_tree(const std::string& text) {
  hl::ParseLock lock;
  hl::LenientInputStream input(text);
  hl::generated::CppMicroLexer lexer(&input);
  lexer.removeErrorListeners();
  antlr4::CommonTokenStream tokens(&lexer);
  tokens.fill();
  ReadingEveryToken<hl::CppMicroScanParser> parser(&tokens);
  parser.removeErrorListeners();
  parser.setErrorHandler(std::make_shared<antlr4::BailErrorStrategy>());
  auto* predictions = parser.getInterpreter<hl::CppMicroPredictions>();
  predictions->setPredictionMode(antlr4::atn::PredictionMode::SLL);
  predictions->set_full_context_decisions(false);
  predictions->set_fast_stage(true);
  try {
    auto* tree = parser.translationunit();
    if (tokens.LA(1) != antlr4::Token::EOF) return std::nullopt;
    return vx_test::rule_tree(tree, parser.getRuleNames(), {}) + " errors 0";
  } catch (const antlr4::ParseCancellationException&) {
    return std::nullopt;
  }
}

fp::Outcome grammars_tree(const std::string& text) {
  hl::ParseLock lock;
  return vx_test::with_parse_tree<hl::generated::CppMicroLexer, ReadingEveryToken<hl::generated::CppMicroParser>>(
      text, [](hl::generated::CppMicroParser& p) { return p.translationunit(); },
      [](auto& parser, auto* tree) {
        return vx_test::rule_tree(tree, parser.getRuleNames(), {}) + " errors " +
               std::to_string(parser.getNumberOfSyntaxErrors());
      });
}

const fp::Registration cpp_micro_prediction({
    {.id = "cpp-micro-prediction",
     .language = "cpp",
     .role = fp::Role::prediction,
     .reference = "CppMicro.g4 `translationunit` trees",
     .serves = {"cpp-micro"},
     .fast = fast_stage_tree,
     .by_reference = grammars_tree,
     .may_decline = true,
     // The definition whose heads stand in a conditional's branches is read as before, in
     // whichever stage.
     .pinned = joined(kScanShapes, {
        "#ifdef UNICODE\nvoid print(const wchar_t* s)\n#else\nvoid print(const char* s)\n#endif\n{\n  go();\n}\n",
        "#ifdef UNICODE\nint open(const wchar_t* p) {\n  a();\n#else\nint open(const char* p) {\n  b();\n#endif\n  c();\n}\n",
        "#if A B(x)\n#endif\n",
        // namespace heads beyond a name are the engine's to read
        "namespace std _GLIBCXX_VISIBILITY(default)\n{\nvoid f() { }\n}\n", "namespace [[deprecated]] a { void f() { } }",
        "namespace a::inline b { void f() { } }\nnamespace c { void g() { } }", "namespace x = y;\nvoid f() { }",
        "namespace a\nint f() { return 1; }\n",
        // words before the word, and a macro after the name: a namespace's head, no signature
        "inline namespace v1 ABI_TAG(x) {\nint f(int a) { return a; }\n}\nint g() { }\n",
        "inline namespace v1 FOO_ABI { void f() { } }", "export namespace m FOO(x) { void f() { } }",
        "namespace a::b ABI_TAG(x) { void f() { } }", "inline namespace [[deprecated]] v2 ABI_TAG(y) { void f() { } }",
        "struct namespace *find(int namespace) { return 0; }\nstruct namespace find(void) { }\n",
        "const struct namespace *find(void) { }\ninline namespace x { }\n",
        // The first branch of the conditional in the body ends at #else: the body may be a branch body.
        "#ifdef U\nint f(int a) {\n#if B\n  a++;\n#else\n  a--;\n#endif\n  return a;\n}\n#endif\n",
        "#if X\ntemplate <typename T, FMT_ENABLE_IF(x)> int f() { return 0; }\n#endif\n",
        // A condition's words end at the first that may end it, wherever words follow on the
        // next lines; where only more words read on, the next stage reads them.
        "#if X Y(z)\nint f(int a) { return a; }\n#endif\n",
        "#if defined X\n(y);\n#endif\n",
        "#if defined(A) || (B) && !defined(C)\nint f(int a) { return a; }\n#endif\n",
        "#if defined((A))\nint v;\n#elif (B C)\nint w;\n#endif\n",
        "#ifdef U\nvoid print(const wchar_t* s) {\n#else\nvoid print(const char* s) {\n#endif\n  go();\n}\n",
        // Old-style heads in the branches, and a conditional in a body whose #else a head
        // follows or whose part is not read alike either way.
        "#ifdef STDC\nint f(int a)\n#else\nint f(a) int a;\n#endif\n{\n  return a;\n}\n",
        "#ifdef U\nint f(a) int a; {\n#else\nint f(b) int b; {\n#endif\n  return 0;\n}\n",
        "#if A\nint f(a) int a; {\n#if B\n  x();\n#else\nint g(b) int b; {\n#endif\n  return 0;\n}\n#endif\n",
        "#if A\nint f(a) int a; {\n#if B\n  x();\n#else\n  if (b) {\n#endif\n  }\n  return 0;\n}\n#endif\n",
        "#if A\nint f(a) int a; {\n#if B\n  x();\n#elif C\n  y();\n#else\n  z();\n#endif\n}\n#endif\n",
        "#if A\nint f(a) int a; {\n#if B\n  x();\n#else\n  }\n#endif\n}\n#endif\n",
        // Tests whose bodies hold a conditional or `namespace`, and the words that do begin a
        // construct of their own.
        "TEST(a, b) {\n#if X\n  x();\n#endif\n}\n", "TEST(a, b) { namespace n = m; }\n", "TEST(a, b) {\n",
        "TEST(a.b, c) { }\n", "TEST(a, b, c) { }\n", "using namespace std;\n", "typedef NS_ENUM(int, E) { A };\n",
        "typedef int (*cb)(int);\nusing f = void (*)(int);\n",
        // Trailing return types that a declaration, a body or the next branch's head follows.
        "auto h() -> T\nint x; {\n}\n", "auto h() -> T x; int y; {\n}\n", "auto k() -> decltype(f(a)) x; {\n}\n",
        "#if A\nauto f() -> int\n#else\nauto f() -> long\n#endif\n{ return 0; }\n",
        "template int g<int>(int) -> int; auto m() -> int (*)(int);\n",
        "#if (A B)\nint v;\n#endif\n", "#if (!defined(A)\nint v;\n#endif\n", "#if ((A))\nint v;\n#endif\n",
        // Conditions of several words in parentheses, read by the next stage.
        "#if (!defined(_WIN32)) && (!defined(WIN32))\n#ifndef X\n#define X\n#endif\n#endif\nint f(int a) { return a; }\n",
        "#if (!defined A) || (defined(B) && C)\nint v;\n#endif\n",
        // A head in a conditional's branch returning a pointer to a function.
        "#if A\nint (*pick(int k))(int, int) { return 0; }\n#endif\n",
     }),
     // Read whole by the fast stage: top-level conditionals with no function head in their
     // branch, and the heads the scan decides before the engine.
     .taken = {
        "#if FMT_GCC_VERSION || FMT_CLANG_VERSION\n#  define A 1\n#else\n#  define A 0\n#endif\nint f(int a) { return a; }\n",
        "#ifndef HAVE_SOCKET\n#error \"no socket() support\"\n#endif\nstatic int g(void) { return 0; }\n",
        "#ifdef SQLITE_DEBUG\nint sqlite3Check(int a, int b) {\n  return a == b;\n}\n#endif\nunsigned u = 1;\n",
        "#if defined(A) && B\nFMT_API int x = 0;\nstatic const unsigned char t[] = { 0x00, 0x01, };\n#endif\n",
        "#if\t!defined(__MINGW__)\n#  if\tdefined(__MINGW32__) || defined(__MINGW64__)\n#    define __MINGW__\n#  endif\n"
        "#endif\nint main(int argc, char **argv) { if (argc) { return 1; } return 0; }\n",
        "#ifdef __cplusplus\nextern \"C\" {\n#endif\nint h(int x) { return x; }\n#ifdef __cplusplus\n}\n#endif\n",
        "#if defined(A) && (B)\nint x;\n#elif C\nsize_t count() { return 0; }\n#endif\n",
        "namespace n {\n#if 1\nstruct S;\n#endif\nint f(int a) { return a; }\n}\n",
        "#if (X)\nint v = 1;\n#endif\nvoid w(int (*cb)(int), int a) { cb(a); }\n",
        // A prototype, and a definition that ends before the next directive.
        "#ifndef W\nstatic void dump_tables();\n#endif\n",
        "#ifndef P\nstatic bool matches(const struct info *a,\n    const struct info *b)\n{\n  return a == b;\n}\n#endif\n",
        // A conditional inside the body, its first branch closed by its #endif.
        "#ifndef V\nvoid show(struct easy *d) {\n  infof(d, \"a\",\n#ifndef P\n    d->p ? \"x\" : \"\",\n#endif\n    1);\n}\n"
        "#endif\nint after(void) { return 0; }\n",
        // A macro call in the condition, then a '&&' that a head could take for its qualifier.
        "#if FMT_EXCEPTIONS && FMT_HAS_CPP_ATTRIBUTE(noreturn) && !FMT_MSC_VERSION && \\\n    !defined(__NVCC__)\n"
        "#  define FMT_NORETURN [[noreturn]]\n#else\n#  define FMT_NORETURN\n#endif\nint f(int a) { return a; }\n",
        // A definition with a trailing return type, a prototype with a noexcept clause, a
        // defaulted destructor.
        "#if FMT_USE_INT128\nFMT_CONSTEXPR inline auto count(uint128_opt n) -> int {\n  return f(n);\n}\n#endif\n",
        "#ifdef _WIN32\nFMT_API const std::error_category& system_category() noexcept;\n#endif\n",
        "#if !FMT_MSC_VERSION\nFMT_API FMT_FUNC format_error::~format_error() noexcept = default;\n#endif\n"
        "int g(int x) { return x; }\n",
        "template <typename Container, FMT_ENABLE_IF(is_contiguous<Container>::value)>\n"
        "#if FMT_CLANG_VERSION >= 307 && !FMT_ICC_VERSION\n__attribute__((no_sanitize(\"undefined\")))\n#endif\n"
        "inline auto\nreserve(std::back_insert_iterator<Container> it, size_t n)\n"
        "    -> checked_ptr<typename Container::value_type> {\n  return it;\n}\n",
        "template <typename T, std::size_t N>\nauto range_begin(const T (&arr)[N]) -> const T* {\n  return arr;\n}\n",
        "template <size_t I, typename T>\nauto unpack(const T& t) -> decltype((impl)(t, Seq<I>{}, 0)) {\n  return 0;\n}\n",
        "template <typename T, FMT_ENABLE_IF(std::is_integral<T>::value)> FMT_CONSTEXPR auto f(T v) -> int { return 0; }\n",
        "struct V {\n  constexpr V(const char* s, size_t n) noexcept : d_(s), n_{n} {}\n"
        "  template <typename T> V(const T& t) : V(t.data(), t.size()) {}\n};\ninline V::V(int a) : d_(a) {}\n",
        "void A::Run(int x) LOCKS_EXCLUDED(mu_) { if (x) { g(); } }\nint A::Get() const NO_THREAD_SAFETY_ANALYSIS { return 1; }\n",
        // Tests whose bodies the body's rules read to their brace, and the aliases and type
        // definitions that begin no construct of their own.
        "TEST(color_test, format) {\n  EXPECT_EQ(fmt::format(\"{}\", 1), \"1\");\n  if (x) { y(); }\n}\n"
        "TEST(module_test, namespace) { }\nTEST_F(a::b, template) { z(); }\n",
        "using type = decltype(std::declval<T>().f(0));\ntypedef T type;\nusing rwresult = int;\n"
        "inline auto g(int a) -> int { return a; }\n",
        // Explicit instantiations with trailing return types: no head ends before their ';'.
        "template FMT_API auto dragonbox::to_decimal(float x) noexcept -> dragonbox::decimal_fp<float>;\n"
        "template FMT_API auto locale_ref::get<std::locale>() const -> std::locale;\nint f(int a) { return a; }\n",
        // An old-style head in the branch, its body closed before the next branch.
        "#if defined UNDER_CE\nchar ZLIB_INTERNAL *strwinerror(error)\n     DWORD error;\n{\n    return buf;\n}\n#endif\n",
        "#ifdef ARMCRC32\nunsigned long crc32_z(crc, buf, cb)\n    unsigned long crc;\n    const unsigned char FAR *buf;\n"
        "    int (*cb)();\n{\n#ifdef D\n    once();\n#endif\n    return crc;\n}\n#else\nint w;\n#endif\n",
        // A conditional in the body whose #else no head can follow: statements, a return.
        "#ifndef FASTEST\nlocal int longest(s, n)\n    int *s;\n    int n;\n{\n#ifdef UNALIGNED_OK\n    n++;\n#else\n"
        "    register int m = n;\n    if (m) { n--; }\n#endif\n    return n;\n}\n#else\nlocal int longest(s, n)\n    int *s;\n{\n"
        "    return 0;\n}\n#endif\n",
        "#if defined(W) && (!defined(A) || defined(B))\nlocal z_word_t byte_swap(word)\n    z_word_t word;\n{\n"
        "#  if W == 8\n    return\n        (word & 0xff) << 56;\n#  else\n    return\n        (word & 0xff) << 24;\n#  endif\n}\n"
        "#endif\n",
        // Attributes, alignments and declared types with their groups, wherever they stand in a
        // head: no definition of their own, nor the name of one; one left unclosed.
        "struct __attribute__((packed)) P { int a; };\nclass alignas(8) Q { int c; };\n",
        "static int __attribute__((cold)) g(int c) { if (c) { return 1; } return 0; }\n",
        "int h(int a __attribute__((unused)), int b) { return b; }\n__declspec(dllexport) int api(int x) { return x; }\n",
        "template <class F, class... Args>\ndecltype(auto) call(F f, Args... args) { return f(args...); }\n",
        "alignas(16) static char buf[16];\nenum __attribute__((packed)) E { A, B };\nint f() { return 0; }\n",
        "namespace a __attribute__((visibility(\"default\"))) { void f() { } }\n",
        "void f() __attribute__((noinline)) { g(); }\nA::A() __attribute__((cold)) : a_(1) { }\n",
        "int __attribute__((cold g(int c) { }\nstruct alignas P { };\n",
        // Functions returning pointers to functions and members, pointers that are no
        // definitions, one in a conditional's branch; function-try-blocks and their handlers.
        "void (*handler(int sig, void (*func)(int)))(int) {\n  if (sig) { return func; }\n  return 0;\n}\n"
        "int (A::*getter(bool))(int) const { return 0; }\n",
        "static void (*hook)(int) = 0;\nvoid (*signal(int s, void (*f)(int)))(int);\nint f() { return 0; }\n",
        "A::A(int x) try : B(x) {\n  f();\n} catch (...) {\n  g();\n}\nvoid h() try { } catch (const E& e) { } catch (...) { }\n",
     },
     .generated = {{.form = fp::Form::stitched,
                    .words = {
                        "#if A\n", "#ifdef B\n", "#ifndef C_H\n", "#if !defined(D)\n", "#if defined(E) || F\n", "#if (G)\n",
                        "#if 0\n", "#elif H\n", "#else\n", "#endif\n", "#error \"e\"\n", "#define M(x) x\n",
                        "int f(int a) { return a; }\n", "static void g(void (*cb)(int), void *d) { if (d) { cb(0); } }\n",
                        "int p(int a);\n", "int x;\n", "struct S { int y; };\n", "namespace n {\n", "}\n",
                        "inline namespace v1 ABI_TAG(x) {\n", "export namespace a::b FOO {\n", "struct namespace *",
                        "void h(const char *s)\n", "{\n  go();\n}\n", "int k(a) int a; { return a; }\n", "class C {\n public:\n",
                        "};\n", "extern \"C\" {\n", "typedef int T;\n", "template <typename T> T m(T a) { return a; }\n",
                        "void b(int a) {\n#ifdef Q\n  a++;\n#endif\n}\n", "{\n#if R\n  x();\n#else\n  y();\n#endif\n}\n",
                        "#if (!defined(S))\n", "#if defined T && (!defined(U) || V)\n", "long o(a, cb) long a; int (*cb)();\n",
                        "{\n#ifdef P\n  a++;\n#else\n  register int m = a;\n#endif\n  return a;\n}\n"
                    },
                    .count = 600,
                    .seed = 74,
                    .least_taken_percent = 25,
                    .note = "conditionals, headers, heads in branches, prototypes and definitions"},
                   {.form = fp::Form::stitched,
                    .words = {
                        "#if A && F(x) && !defined(B)\n", "#ifdef W\n", "#if X\n", "#else\n", "#endif\n", "#elif Y\n",
                        "template <typename T, FMT_ENABLE_IF(x)>\n", "template <class T>\n", "__attribute__((a(\"b\")))\n",
                        "inline auto\n", "auto t(int a) -> decltype(a) {\n  return a;\n}\n", "auto u() -> int;\n",
                        "int n() noexcept;\n", "X::~X() noexcept = default;\n", "constexpr W(int a) noexcept : a_(a), b_{a} {}\n",
                        "void r(int x) LOCKS_EXCLUDED(mu_) { }\n", "int o(a) int a; {\n", "W::W() : v(f(1), {2}) {\n",
                        "W(int a) FOO : a_(a) {}\n", "DECLARE(x) FOO\n", "template <class T> S<T>::S() : n(0) {}\n",
                        "void z(int a) const &&\n", "int f(int a) { return a; }\n", "}\n", "struct S {\n", "};\n",
                        "int p(int a) const;\n", "q(int (*cb)(int)) int c; {\n", "FMT_API int v() noexcept(true) {\n  return 1;\n}\n",
                        "TEST(s, t) {\n  x();\n}\n", "TEST_F(s, namespace) { if (a) { b(); } }\n", "TEST(", "using T = decltype(f(x));\n",
                        "typedef T type;\n", "using namespace n;\n", "template int g<int>(int) -> int;\n",
                        "static int __attribute__((cold)) ", "decltype(auto) ", "struct alignas(8) P {\n",
                        "void (*hp(int s))(int) {\n", "int (A::*mp(bool))(int) const ", " try ", "catch (...) {\n"
                    },
                    .count = 1200,
                    .seed = 2026,
                    .least_taken_percent = 10,
                    .note = "the heads the scan decides itself, whole and cut (most cut heads are declined)"}},
     .files = {"cpp/cpp_micro_parser.hpp", "cpp/token_window.hpp", "cpp/cpp_registration.cpp"}},
});

// The functions the scan's listener finds with the scan's parser, or (`Passing` off) with one
// that reads every token of a body: names, kinds, lines, columns, body texts and the arguments
// read off the head.
template <bool Passing>
fp::Outcome functions_found(const std::string& text) {
  using Parser = std::conditional_t<Passing, hl::CppMicroScanParser, ReadingEveryToken<hl::CppMicroScanParser>>;
  const auto parse = hl::parser_spec<hl::CppScanLexer, Parser, hl::CppMicroFunctionListener>(
      [](hl::CppMicroScanParser& p) { return p.scan(); });
  return hl::run_parse(
      parse,
      [](auto& listener) {
        fp::Outcome out;
        for (const auto& f : listener.getFunctions()) {
          out += f.name + " " + hl::function_type_name(f.typeOfFunction) + " " + std::to_string(f.startLine) + ":" +
                 std::to_string(f.startColumn) + "-" + std::to_string(f.endLine) + ":" + std::to_string(f.endColumn) +
                 " " + f.body;
          if (f.scannedArguments) {
            out += " (";
            for (const auto& a : *f.scannedArguments) out += a.typeName() + " " + a.getArgumentName() + ";";
            out += ")";
          }
          out += "\n";
        }
        return out;
      },
      "a.cpp", text);
}

// The scan passes over a body or brace block to its pairing brace in the fast stage, unless a
// directive or `namespace` stands inside: the functions of a scan that reads every token.
const fp::Registration cpp_scan_bodies({
    {.id = "cpp-scan-bodies",
     .language = "cpp",
     .role = fp::Role::prediction,
     .reference = "CppMicro.g4 `translationunit` read token by token",
     .serves = {"cpp-micro"},
     .fast = [](const std::string& text) -> std::optional<fp::Outcome> {
       return fp::outcome_of([&] { return functions_found<true>(text); });
     },
     .by_reference = [](const std::string& text) { return fp::outcome_of([&] { return functions_found<false>(text); }); },
     .pinned = joined(kScanShapes, {
         "", "int f(int a, char *b) { if (a) { g(b); } else { for (;;) { } } return a; }\nvoid g() { }\n",
         "int add(a, b) int a; char *b; { { a = 1; } { } return a; }\n",
         "P::P(int a) : B(a), c_{a} { }\nvoid g(int b) { h({b}); }\n",
         "TEST(suite, name) {\n  EXPECT_EQ(f({1, 2}), 3);\n}\nTEST_F(s, t) { { } }\n",
         "namespace n {\nclass C {\n public:\n  int get() const { return v_; }\n};\nint C::put(int v) { v_ = v; }\n}\n",
         "static const int table[] = { 1, 2, { 3 } };\nint f(void) { return table[0]; }\n",
         "struct s { int a; } *make(void) { return 0; }\ntypedef NS_ENUM(int, E) { A, B };\n",
         // directives in a body: a conditional's first branch is one unit, its braces not counted,
         // and the branch bodies of heads in a conditional end at the next branch's directive
         "int f(int a) {\n#if X\n }\n void g(int b) {\n#endif\n}\n",
         "int f(int a) { {\n#if X\n }\n void g(int b) {\n#endif\n} }\n",
         "int f(int a) {\n#ifdef X\n { }\n#else\n }\n void g(int b) {\n#endif\n}\n",
         "#ifdef U\nint open(const wchar_t* p) {\n  a();\n#else\nint open(const char* p) {\n  b();\n#endif\n  c();\n}\n",
         "#if A\nTEST(s, a) {\n#else\nTEST(s, b) {\n#endif\n  x();\n}\n",
         // `namespace` in a body: an alias is the body's, a stray one ends the fast stage
         "int f(int a) { namespace x = y; }\nvoid g(int b) { }\n", "int f(int a) { namespace }\nvoid g(int b) { }\n",
         "int f(int a) { { using namespace std; } }\nvoid g(int b) { }\n",
         // a typed namespace whose braces nothing closes, and a real one after a body left open
         "int f(int a) {\n" + kTypedNamespaces + "  return a;\n}\nvoid g(int b) { }\n",
         "int f(int a) {\n" + kTypedMacroNamespaces + "  return a;\n}\nvoid g(int b) { }\n",
         "int f(int a) {\n" + kTypedAttributeNamespaces + "  return a;\n}\nvoid g(int b) { }\n",
         "int f(int a) {\n  x();\nnamespace n {\nvoid g(int b) { }\n}\n",
         // openers typed at a body's indentation under a head that steps right over its lines:
         // the closer at the margin lines up with the head's first line
         "auto join(int a)\n    -> view<int,\n                 char> {\n  x();\n  " + [] {
           std::string line;
           for (int i = 0; i < 12; ++i) line += "if (x) { ";
           return line;
         }() + "\n  y();\n}\nvoid g(int b) { }\n",
         // cut short and unpaired: no closer, a closer too many
         "int f(int a) {", "int f(int a) { {", "int f(int a) { } }", "int f(int a) { } }\nvoid g(int b) { }\n",
         "int f(int a) } {", "{ } int f(int a) { }", "{ { } void g(int b) { }",
         // non-ASCII text in a body
         "int f(int a) { return g(\"\xc3\xa9t\xc3\xa9\", '\xce\xbb'); }\n",
     }),
     .fixture_extensions = twins::kCFamilyFiles,
     .corpus_variable = "VX_CPP_CORPUS",
     .generated = {{.form = fp::Form::nesting_soup,
                    .words = {"int ", "f", "(int a)", "(a) int a;", "{", "}", "g(b);", "x = y;", "\n", "namespace ",
                              "#if X\n", "#ifdef X\n", "#else\n", "#elif Y\n", "#endif\n", " void g(int b) ",
                              " : m_(a)", "{ }", ";", "(", ")", "TEST(s, t) ", "class C ", "struct S "},
                    .count = 2000,
                    .seed = 20261234,
                    .around = {{"int f(int a, char *b) ", "\n"}},
                    .note = "bodies whose braces pair, with directives and namespace, after a head"},
                   {.form = fp::Form::token_soup,
                    .words = {"int ", "f", "(int a)", "{", "}", "\n", "namespace ", "#if X\n", "#else\n", "#endif\n",
                              " void g(int b) ", "x;", "TEST(s, t) "},
                    .count = 1000,
                    .seed = 20261235,
                    .note = "heads, directives and braces, paired or not"}},
     .files = {"cpp/cpp_micro_parser.hpp"}},
}, {}, {.language = "cpp", .files = {"cpp/operator_word.hpp", "cpp/unsigned_word.hpp", "cpp/typed_namespaces.hpp",
                                     "cpp/unbalanced_conditionals.hpp"}});

}  // namespace micro

}  // namespace
