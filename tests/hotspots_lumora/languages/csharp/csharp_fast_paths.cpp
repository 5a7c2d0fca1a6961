// The fast paths of csharp: what each stands in for and the texts it is held to.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CSharpCohesionLexer.h"
#include "CSharpCohesionParser.h"
#include "CSharpComplexityLexer.h"
#include "CSharpComplexityParser.h"
#include "CSharpConsecutiveAssertionsLexer.h"
#include "CSharpConsecutiveAssertionsParser.h"
#include "CSharpMethodArgumentsLexer.h"
#include "CSharpMethodArgumentsParser.h"
#include "CSharpMicroLexer.h"
#include "CSharpMicroParser.h"
#include "CSharpNestedComplexityLexer.h"
#include "CSharpNestedComplexityParser.h"
#include "hotspots_lumora/languages/csharp/csharp_listeners.hpp"
#include "hotspots_lumora/languages/csharp/csharp_measure_lexers.hpp"
#include "hotspots_lumora/languages/csharp/csharp_measures.hpp"
#include "hotspots_lumora/languages/csharp/csharp_scan_parser.hpp"
#include "hotspots_lumora/languages/csharp/csharp_words.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"
#include "support/hand_lexer_entries.hpp"
#include "support/passed_bodies_entry.hpp"
#include "support/passed_runs.hpp"
#include "support/word_tables.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

// The pieces the measure lexers' rules turn on, run into each other.
const std::vector<std::string> kLexerWords = {
    "'", "'", "\"", "\"", "\"\"", "@", "@\"", "\\", "\\", "/", "*", "/*", "*/", "//", "\n", "\r", "\r\n", " ",
    "\t", ";", "Assert.", "Assert", ".", "A", "x", "(", ")", "{", "}", "[", "]", "\xC3\xA9", "\xFF",
    "if", "else", "for", "foreach", "in", "while", "do", "switch", "&", "&&", "|", "||", ":", "#", "0", "a", "F", "_",
    "?", "?.", "??", "=", "=>", ">", ",", "T?", "case", "default", "catch", "continue", "goto", "region", "pragma", "line", "error",
    "elif", "!",
    // letters beyond ASCII, which names take, and characters beyond ASCII that are none
    "\u00F6", "\u00DF", "\u03BB", "\u540D", "\u00D7", "\u2192", "\u00A0", "\uFEFF",
};

// The cases where the measure lexers' longest-match rules are subtle, held by all three twins.
const std::vector<std::string> kLexerCases = {
      "",
      "void f() {\n  if (a && b || c) { foreach (var x in y) { } } else while (d) do { } while (e);\n}\n",
      "Assert.AreEqual(1, x);\n  Assert.IsTrue(y); Assert.That(z);",
      // keywords only where a whole name spells them, in their own letter case
      "iff if1 _if If ELSE elsewhere fore foreach foreachx in inx int do done switch switches for_ while9",
      "a & b | c &&& d ||| e : f ; g ( h ) { i } [ j ] 0if 9 $x",
      // `Assert.` inside longer names and broken spellings
      "MyAssert.Fail(); Assert .X(); Assert; Asserts.X(); assert.x(); Assert.",
      // strings: escapes, a quote an escape could take, line breaks, unterminated
      R"("a\"b" x)", R"("\\" x ")", R"("\" ; )", "\"\\\"\n\" x", R"("\\\" y" z")", R"("" "" x)", "\"abc\ndef\" ;",
      R"(s = "\"" + x;)", "\"\\", "\"", R"("\\\\\")", "\"'\" '\"' \"\\n\"",
      // verbatim strings: doubled quotes, line breaks, unterminated, a doubled quote at the end
      "@\"a\"\"b\" x;", "@\"a\nb;\" ;", "@\"abc", "@\"a\"\"", "@\"a\"\"\" ;", "@\"\" @\"\"\"\" @", "@ \"x\" @@\"y\"",
      // character literals: plain, escaped, hex and unicode escapes, broken ones
      R"('a' '\'' '\\' '\n' '\x41' '\u00e9' '\x4g' 'ab' ''' '' ' x)", "'\n' '\\\n' ';'", "'", "'\\", "'a",
      R"('\x41)", "x'';",
      // the complexity lexer's operators and free-text directives
      "a?.b ?? c ? d : e => f = g == h ??? i?.?",
      "#region x { \"\n#regionY\n# pragma warning disable\n#error\tno ' quote\n#if (a && b)\n#endregionz ( ;",
      "#line 5 \"f.cs\"\r\n#nullable\n#  define X\n#undef\n#warn x",
      // conditions: after blanks, '(' or '!', up to a comment, a '/' that cannot go on or the line end
      "#if A || B\n#elif(C&&D)\n# if!E\n#if\n#iffy && x\n#elif A / B && C // D && E\n#if A /* B\n && C */ && D",
      "#if A / \n#if A /\\ && B\n#if A \\\n && B\r\n#if A \\ \t\r\n && B\n#if A \\x && B\n#if A \\",
      // directives, skipped to their line end
      "#if DEBUG\nif (a) { }\n#endregion x\r\n#\n # pragma\n#",
      // comments
      "/* Assert.X(); if ( */ x /*/ y */ /* no end", "// Assert.X();\nb(); // c\r\nd;", "a / b /", "/**/ /*/",
      "\r\r\n\n\r", "\t \t ;\t;",
      // non-ASCII and broken UTF-8
      "Assert.That(\"\xC3\xA9\", '\xE2\x82\xAC'); \xF0\x9F\x98\x80 ;", "x \xFF\xFE ; \xED\xA0\x80 ;",
      // letters beyond ASCII in names, at their start and inside, keywords right after one, and
      // the characters beside them that are no letters: x sign, arrow, no-break space, byte-order mark
      "int berechneGröße(int a) { çif (a) { } größefor (b) { } élse while (été) { } }",
      "@Größe.Κύκλος .計算 ü.if a\u00D7b c\u2192d \u00A0e\uFEFFf ªµº Assert.Größe(1); MyÄssert.X();",
};

// The lexer cases, and texts nested past every parse's limit by each bracket beside closed
// brackets and openers inside literals as many times over.
std::vector<std::string> lexer_cases() {
  return fp::joined(kLexerCases, fp::runaway_nesting_texts("f(x) [y] {z} \"{\" '{' @\"(\" "));
}

// The tokens of a text as a parser reads them (their types on the default channel), after the
// tokens themselves: the complexity twin hands its parser the generated lexer's channels too.
template <class Lexer>
std::string complexity_tokens(const std::string& text) {
  std::string out = fp::tokens_outcome<Lexer>(text) + "\nas parsed:";
  for (const std::size_t type : hl::parsed_token_types<Lexer>(text)) out += " " + std::to_string(type);
  return out;
}

// The nesting tokens, then the types and lines the nesting scan reads of them.
std::string nesting_tokens(const std::vector<hl::LexedToken>& tokens, const std::vector<hl::NestingToken>& scanned) {
  std::string out = vx_test::show(tokens, true) + "\nas scanned:";
  for (const auto& t : scanned) out += " " + std::to_string(t.type) + ":" + std::to_string(t.line);
  return out;
}

template <class Parser>
vx_test::TwoStageTree scan_tree(const std::string& text) {
  return vx_test::two_stage_tree<hl::generated::CSharpMicroLexer, Parser>(
      text, [](auto& p) -> antlr4::ParserRuleContext* { return p.translationunit(); }, {});
}

template <class Parser>
vx_test::TwoStageTree cohesion_tree(const std::string& text) {
  return vx_test::two_stage_tree<hl::generated::CSharpCohesionLexer, Parser>(
      text, [](auto& p) -> antlr4::ParserRuleContext* { return p.translationunit(); }, {});
}

// Members of every kind, for soups of members in any order.
const std::vector<std::string> kMemberWords = {
    "public void F(int a) { if (a) { b(); } }", "int G() => a + b;", "A() : base(x, () => { y(); }) { }",
    "int P { get; set; } = 1;", "List<int> L = new List<int>() { 1, 2 };", "void H() { xs.ForEach(x => { z(); }); }",
    "Func<int> f = () => { return 1; };", "class B { void K() { } }", "record R(int X) { int Y() => X; }",
    "static T M<T>(T t) where T : class { return t; }", "~A() { }", "if (d) { e(); }", "{ }", "=> x;",
    "void N() {\n#if X\n a();\n#endif\n }", "public static bool operator ==(A a, A b) => true;", "\n"};

// A soup inside a class, before another class.
const std::pair<std::string, std::string> kInAClass = {"class C {\n  ", "\n}\nclass D { void G() { } }\n"};

using ArgumentsParser = hl::PredictingParser<hl::generated::CSharpMethodArgumentsParser, hl::TypedClosureSimulator>;

// Whether the body of the first function the tree holds is passed over whole.
bool first_body_passed(antlr4::tree::ParseTree* root) {
  std::vector<antlr4::tree::ParseTree*> stack{root};
  while (!stack.empty()) {
    auto* node = stack.back();
    stack.pop_back();
    if (hl::is_terminal(node)) continue;
    auto* ctx = static_cast<antlr4::ParserRuleContext*>(node);
    if (ctx->getRuleIndex() == hl::generated::CSharpMicroParser::RuleFunction_body) {
      return !ctx->children.empty() && hl::is_terminal(ctx->children.front()) &&
             hl::is_passed_tokens(static_cast<antlr4::tree::TerminalNode*>(ctx->children.front())->getSymbol());
    }
    for (auto c = ctx->children.rbegin(); c != ctx->children.rend(); ++c) stack.push_back(*c);
  }
  return false;
}

// The arguments the argument reading finds in a function's text.
std::vector<std::string> arguments_read(antlr4::ParserRuleContext* root) {
  hl::arguments::CSharpMethodArgumentsExtractor extractor;
  hl::walk_rules(extractor, root);
  std::vector<std::string> out;
  for (const auto& a : extractor.arguments()) out.push_back(a.typeName() + "/" + a.getArgumentName());
  return out;
}

// Statements of a method `M(int a)` of a class `C`, and whether the method's body is passed over whole.
const std::vector<vx_test::PassedCase> kCases{
    // what only looks like a head: the body is passed over
    {"control statements", "if (a) { b(); } else if (F(a)) { } while (G(a) > 1) { a--; }\n"
                           "for (int i = 0; i < a; i++) { } foreach (var x in Xs()) { }", true},
    {"using, lock, switch and a filtered catch",
     "using (var s = new S()) { lock (s) { } }\nswitch (a) { case 1: { break; } }\n"
     "try { } catch (E e) when (F(e)) { } finally { }", true},
    {"object and collection initialisers", "var x = new X(a) { B = 1 };\nAdd(new Y(a) { C = { 2 } });", true},
    {"lambdas and anonymous methods in calls",
     "Run(() => { a(); });\nlist.ForEach(delegate (int v) { c(v); });\nFunc<int, int> f = (v) => { return v; };", true},
    {"braces in strings, characters and comments", "var s = \"}{\" + '}' + @\"{\"; /* } */ // {\nF(s);", true},
    {"a query and a conditional", "var q = from x in F(a) where x > 1 select x;\nvar y = a > 0 ? F(a) : G();", true},
    // local functions, read as written
    {"a local function with a block body", "int Twice(int v) { return v * 2; }\nreturn Twice(a);", false},
    {"an expression-bodied local function, whose parameters the scan reads",
     "static int Twice(int v, string s) => v * 2;\nreturn Twice(a, null);", false},
    {"a generic local function with constraints",
     "T Id<T>(T t) where T : struct { return t; }\nList<int> L(int[] xs) { return null; }", false},
    {"a local function in a nested block and in a lambda",
     "if (a) { { void Deep(long q) { } } }\nRun(() => { int InLambda(short s) => s; });", false},
    {"a local function after an async return, read as written though none is",
     "return async () => await G();", false},
    {"type arguments before a '(' that a body follows, read as written though no head stands there",
     "var d = new Dictionary<int, int>() { { 1, 2 } };\nAssert.Throws<E>(() => { b(); });", false},
    // what the body's rules read on their own
    {"a conditional directive", "#if DEBUG\n  a();\n#else\n  b();\n#endif\n  if (c) { d(); }", false},
    {"a branch of a conditional opening a block", "#if DEBUG\n  if (a) {\n#else\n  if (b) {\n#endif\n    c();\n  }", false},
};

std::string in_a_class(const std::string& body) {
  return "namespace N {\n  class C {\n    int f;\n    public int P { get { return f; } set { f = value; } }\n"
         "    public void M(int a) {\n" +
         body + "\n    }\n    int After(string s) => s.Length;\n  }\n}\n";
}

// The bodies of the cases that pass over the method's body whole (`passes`), or of those that do not.
std::vector<std::string> case_bodies(bool passes) {
  std::vector<std::string> out;
  for (const auto& c : kCases)
    if (c.passes == passes) out.push_back(c.text);
  return out;
}

const fp::Registration csharp_fast_paths({
    fp::nesting_scan(
        {.id = "csharp-nesting-scan",
         .language = "csharp",
         .reference = "CSharpNestedComplexity.g4 `method`",
         .serves = {"csharp-nested-complexity"},
         .pinned = {// braceless bodies whose first ';' stands inside a block they open
          "if (a && b) '}'do'}'else if (c) k switch { _ => 0 }k switch { _ => 0 }do ",
         "void F() { if (d) try { x(); } catch { } if (e) xs.ForEach(x => { y(); }); }"},
         .declined = {
// braces that do not pair, a switch expression's among them
                            "int F() { return k switch { 1 => a, _ => b ; }",
                            "void F() { if (a) { }", "void F() { } }",
        // plain tokens whose braces do not pair: the text as a whole decides
                            "void F() { for (x = {; y; z) { } }", "void F() { if (a) x }; { y; }",
        // directive lines are no code: both branches' braces are read
                            "void F() {\n#if DEBUG\n  if (a) {\n#else\n  if (b) {\n#endif\n    G();\n  }\n}"
         },
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " ",         "\n",          "if",        "else",         "for",           "foreach",       "while",
                            "do",        "switch",      "in",        "(",            ")",             "{",             "}",
                            ";",         ":",           "&&",        "||",           "x",             "f(a)",          "\"}\"",
                            "@\"{\n\"",  "'}'",         "/* { */",   "// if (\n",    "#if X\n",       "#endif\n",      "if (a && b) ",
                            "else if (c) ", "while (d) ", "for (i = 0; i < n; i++) ", "foreach (var e in v || w) ", "do { x; } while (e);",
                            "do ",       "switch (k) ", "{ y; }",    "z;",           "x => { r; }",  "k switch { _ => 0 }",
                            "switch { 1 => a }; ", "try { t(); } ", "catch { } ", "G(() => { h(); });", "{ }",
                            "\u00E7if (a) ", "gr\u00F6\u00DFefor (b) ", "\u540D", "\u00D7", "\u00A0"
                        },
                        .count = 1500,
                        .seed = 20261228,
                        .least_taken_percent = 25,
                        .note = "constructs, bodies, strings and comments that start and stop"}},
         .files = {"csharp/csharp_measures.hpp", "csharp/csharp_measures.cpp"}},
        hl::scan_csharp_nesting_text, hl::csharp_nesting_grammar_parser("csharp-nested-complexity-grammar"), ".cs"),
    fp::decision_count(
        {.id = "csharp-decision-count",
         .language = "csharp",
         .reference = "CSharpComplexity.g4 `method`",
         .serves = {"csharp-complexity"},
         .pinned = {// a conditional directive line is no path
          "?while#if(else'\"'continue&&foreach(=default;'\"'if#if",
          // nullable marks before the ':' of a constraint or an initialiser, and conditionals like them
          "T? Get<T>(object o) where T : class { } E(Exception? e, int[]? a) : base(e) { } x = a ? b : c; y = d?e : f;"},
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " ",      "\t",    "\n",       "\r\n",     "if",     "for",     "foreach", "while", "case",  "default",
                            "catch",  "goto",  "continue", "switch",   "return", "(",       ")",       ":",     ";",     "{",
                            "}",      "};",    "=>",       "&&",       "||",     "??",      "?.",      "?",     "x",     "else",
                            "int?",   "\"s (\"", "@\"a\"\"b\"", "/* c */", "// if (\n", "'}'", "'\"'", "é", "#if", "=",
                            "\u00E7if", "\u00DF", "\u540D", "\u00D7", "\u2192", "\uFEFF"
                        },
                        .count = 1500,
                        .seed = 20261228,
                        .note = "decision words, strings, comments and the tokens the grammar's patterns start and stop at"}},
         .files = {"csharp/csharp_measures.hpp", "csharp/csharp_measures.cpp"}},
                            "a.cs", [](const std::string& text) {
          static const auto grammar = hr::cc_parser_for<hl::generated::CSharpComplexityLexer, hl::generated::CSharpComplexityParser, hl::CSharpComplexityCounter>("csharp-complexity-grammar");
          return (*grammar)("a.cs", text);
        }),
    // Decisions settled by the next token answered from the grammar's tables, members predicted
    // over texts whose bodies are passed over.
    fp::prediction(
        {.id = "csharp-scan-prediction",
         .language = "csharp",
         .reference = "CSharpMicro.g4 `translationunit` trees",
         .serves = {"csharp-micro"},
         .pinned = {
            // namespaces, scopes, methods, constructors with initialisers, finalizers, operators
            "namespace N {\n  public class A : B, I {\n    public A(int x) : base(x) { }\n    ~A() { }\n"
            "    public static bool operator ==(A a, A b) { return true; }\n    int F(int[] xs) { return xs[0]; }\n  }\n}\n",
            "namespace N.M;\nrecord R(int X) { public int Y() => X; }\nstruct S { void G<T>(T t) where T : class { } }\n",
            // names with letters beyond ASCII, a keyword's letters inside one
            "namespace Straße.Ünï {\n  class Größe {\n    int berechneGröße(int a) { çif (a) { } return a; }\n"
            "    Κύκλος() : base(ä) { }\n    void 計算() => élse;\n    ~Größe() { }\n  }\n}\n",
            // expression bodies, properties with initialisers, local functions, lambdas in bodies
            "class C {\n  int P { get; set; } = 1;\n  List<int> L = new List<int>() { 1, 2 };\n"
            "  void M() { int Local(int a) => a; xs.ForEach(x => { if (x) y(); }); }\n  string N() => \"}\";\n}\n",
            // directives around heads and bodies
            "class D {\n#if X\n  void A() { }\n#else\n  void A(int x) { }\n#endif\n  D() :\n#if Y\n this()\n#endif\n  { }\n}\n",
            "class E {\n  void F() { }\n#region r\n  void G() { switch (k) { case 1: using (var w = M()) { } break; } }\n#endregion\n}\n",
            // unbalanced and broken texts
            "class A {\n  void F() {\n    if (x) {\n}\n", "class A {\n}\n}\nclass B { void G() { } }\n",
            "class", "void F(", "namespace N { class A { void F() => ; } }", "= new X() { ;",
            // bodies and expression bodies passed over, and those holding what readings take apart
            "class A {\n  void F() { G(() => { x; }); }\n  int P() => Q(a => { b(); });\n  A() : base(delegate() { y; }) { }\n}\n",
            "class A {\n  void F() {\n#if X\n  a();\n#else\n  b();\n#endif\n  }\n  void G() { }\n}\n",
            "class A {\n  void F(int x) {\n#if X\n }\n void F() {\n#else\n  }\n#endif\n }\n}\n",
            "class A { void F() { class B { } } void G() { namespace } }\nclass C(int x) { class D { } }\n",
            "class A { int F() => class; int G() => x; void H() => { a; }; int K() => (a; b); }\n",
            "class A(int x) => F(() => { y; }); { } record R(int a) => x; { }\n",
            // braces outside parentheses passed over; inside them, a default value's
            "namespace N { struct S { int P { get; set; } void F() { } } }\nrecord R { int X => y; }\n",
            "class A { void F(int a = x { 1, 2 }, int b) { } int G(int c = y { ; }) { } void H() { } }",
            "class A { void F(int a = x { 1 }) { } int P { get { return 1; } } X Q = new X { 1, 2 }; }",
            // conditionals whose branches pair their braces, inside bodies passed over; a body opened
            // under a conditional whose branch a reading takes as the head of a definition; branches
            // that leave a brace open or close one they did not open
            "class A {\n#if X\n  void F() { a(); }\n#else\n  void F(int b) { c(); }\n#endif\n  void G() {\n#if Y\n    d();\n#endif\n  }\n}\n",
            "class C {\n#if A\n  void F() {\n    if (x) {\n#if B\n      y();\n#endif\n    }\n#else\n  void F(int a) {\n#endif\n  }\n}\n}\n",
            "namespace N {\n#if A\n  class D {\n    void F() {\n#if B\n      y();\n#endif\n    }\n#else\n  class D : E {\n#endif\n  }\n}\n}\n",
            "namespace N {\n  class A {\n#if X\n  }\n  class B {\n#else\n  }\n#endif\n  int y; void F() { }\n}\n",
            "class C {\n  { ; this #if X\n < => } { base class ; #else\n \n => record => #endif\n delegate : { ; : } ; } \n}\n",
            // types inside a type's body, beside conditionals, and a type inside a body
            "namespace N {\n  class A {\n    void F() { }\n    class B { void G() { } }\n#if X\n    struct S { }\n#endif\n  }\n}\n",
            "class A { void F() { if (x) { class B { } } } void G() { } }\nclass C { int H() => typeof(class); }\n",
            // heads that each open the body, so that the text as written never nests: the groups
            // before and after them, and those around and inside them
            "namespace N {\n  class A {\n    class B { void F() { x(); } }\n#if X\n    IList<T> G<T>() {\n      var l = new List<T>();\n"
            "#else\n    IList G() {\n      var l = new ArrayList();\n#endif\n      if (l) { y(); }\n    }\n    void H() { z(); }\n  }\n}\n",
            "class A {\n  void F() { }\n#if X\n  void G() { if (a) {\n#elif Y\n  void G(int b) { {\n#else\n  void G(int c) { {\n#endif\n  } }\n  int K() => k;\n}\n",
            "class A {\n#if X\n  class B {\n#if Y\n    void F() { }\n#endif\n#else\n  class B : C {\n#endif\n    void G() { }\n  }\n  void H() { }\n}\n",
            "class A {\n  void F() {\n#if X\n    if (a) {\n#else\n    if (b) {\n#endif\n      c();\n    }\n  }\n  void G() { }\n}\n",
            "class A {\n#if X\n  void F() {\n#else\n#endif\n  }\n  void G() { }\n}\n}\n",
            "class A {\n#if X\n  void F() {\n#else\n  void F() { }\n#endif\n  void G() { }\n}\n",
            // runs of words, strings, quotes, comment openers and NULs at a member, alone, before a
            // type, before a head's '(' and before a ';' or a brace
            "a a a a a\nclass A { int f(int x) { if (x > 1) { return 1; } return 2; } }\n",
            "\"\"\"\"\"\"\" '''' /*/*/* $\"$\"@\"@\"", std::string(9, '\0') + "class B { a b c }",
            "class C { a b c d; e f g h(int i) { } j k<l>(m) => n; o p = q; r s { get; } ~t() { } u v }",
            "a b c(d e) { } f g ~h() { } int i; k l<m, n>(o) { } p q operator ==(r s) { }",
            "using S = System; delegate void D(int x); [A(1)] public static int F() { } a b )",
            // a whole file under a conditional, its bodies opened after an inner one's #endif
            "#if !A\nusing X;\n#if B\nusing Y;\n#endif\nnamespace N {\n  class C {\n#if D\n    void F() { }\n#endif\n    void G() {\n#if E\n      a();\n#else\n      b();\n#endif\n    }\n  }\n}\n#endif\n",
         },
         .fixture_extensions = {".cs"},
         .generated = {{.form = fp::Form::token_soup,
                        .words = {
                            "class", "struct", "record", "namespace", "A", "x", "(", ")", "{", "{",
                                                                      "}",     "}",      ";",      "=",         "new", "=>", ":", "this",
                                                                      "base",  "int",    "<",      ">",         ",",   ".",  "[", "]",
                                                                      "#if X\n", "#else\n", "#endif\n", "select", "from", "in", "\n"
                        },
                        .count = 2000,
                        .around = {kInAClass},
                        .note = "soups of member words, brackets and directives, alone and inside a class"},
                       {.form = fp::Form::nesting_soup,
                        .words = {
                            "class", "namespace", "A", "x", "(", ")", "(", ")", "{", "{", "}", "}",
                                                                      ";", ";", "=", "new", "=>", "=>", ":", "this", "base", "int", "<",
                                                                      ">", ",", "#if X\n", "#else\n", "#endif\n", "record", "delegate", "\n"
                        },
                        .count = 2000,
                        .around = {kInAClass},
                        .note = "soups whose brackets nest, the only texts whose bodies are passed over"},
                       {.form = fp::Form::token_soup,
                        .words = kMemberWords,
                        .count = 300,
                        .around = {{"class C {\n", "\n}"}, {"namespace N {\n", "\n}"}},
                        .note = "members in any order, alone, inside a class and inside a namespace"}},
         .stop_at_first_difference = true,
         .files = {"csharp/csharp_scan_parser.hpp", "csharp/csharp_scan_parser.cpp"}},
        scan_tree<hl::CSharpScanParser>, scan_tree<hl::generated::CSharpMicroParser>),
    // The cohesion grammar's members predicted over texts whose bodies are passed over.
    fp::prediction(
        {.id = "csharp-cohesion-prediction",
         .language = "csharp",
         .reference = "CSharpCohesion.g4 `translationunit` trees",
         .serves = {"csharp-cohesion"},
         .pinned = {
            // fields, properties, initialisers, methods, constructors, arrow bodies
            "namespace N {\n  public class A : B {\n    int x;\n    int P { get { return x; } set { x = value; } }\n"
            "    List<int> L = new List<int>() { 1, 2 };\n    public A(int x) : base(x) { F(); }\n"
            "    int F() { return x; }\n    int G() => x + 1;\n  }\n}\n",
            // an object initialiser's braces, empty and not
            "class A { X a = new X() { }; X b = new X(1) { P = 2 }; void F() { } }",
            "class A { int f; int P { get; set; } = new X() { 1 }; int Q { get; } = new Y(a) { };\n}",
            // a type's header reading through braces to its first ';'
            "class A(int x) { void F() { } } class B { void G() { } int y; void H() { z; } }",
            "namespace N {\n  class A { void F() { a(); } }\n  class B { void G() { } int x; }\n}\nclass C { D() { } }\n",
            "struct S where T : new() { void F() { } } class C(int a) { int b; }",
            "class A(int x) { } ; void F() { a; } class B(int y) { { } }",
            // directives and namespaces inside bodies
            "class D {\n  void F() {\n#if X\n  a();\n#else\n  b();\n#endif\n  }\n  void G() { }\n}\n",
            "class A { void F() { namespace } void G() { class B { } } }",
            // unbalanced and broken texts
            "class A {\n  void F() {\n    if (x) {\n}\n", "class A {\n}\n}\nclass B { void G() { } }\n",
            "class", "void F(", "= new X() { ;", "class A { int F() => ; }",
            // type bodies passed over, namespace bodies read as they are, and those a property's accessors take
            "namespace N { class A { void F() { } int x; } struct S { } }\nnamespace M.K { class B : C { } }",
            "class C { class B { get; set; } struct S { public set { } } namespace N { private get; } }",
            "#if X\nclass A {\n#else\nclass A : B {\n#endif\n  int x; }\n}\n", "#if Y\nnamespace N {\n#else\nnamespace M {\n#endif\n}\n}\n",
            "namespace N { class A {\n#if X\n}\nclass B {\n#else\n}\n#endif\n  int y; } }\n",
            "class C {\n#if A\n  void F() {\n    if (x) {\n#if B\n      y();\n#endif\n    }\n#else\n  void F(int a) {\n#endif\n  }\n}\n}\n",
            "namespace N {\n#if A\n  class D {\n    void F() {\n#if B\n      y();\n#endif\n    }\n#else\n  class D : E {\n#endif\n  }\n}\n}\n",
            "class A {\n#if X\n  int F() { return a; }\n#else\n  int F() { return b; }\n#endif\n  void G() {\n#if Y\n    d();\n#else\n    e();\n#endif\n  }\n}\n",
            "#if A\nclass D {\n  int x;\n  class E {\n#if B\n    y;\n#endif\n  }\n#else\nclass D : F {\n#endif\n}\n}\n",
            "#if A\nclass D {\n  void F() {\n#if B\n    y();\n#endif\n  }\n#else\nclass D : F {\n#endif\n}\n}\n",
            "namespace N {\n  class A {\n#if X\n  }\n  class B {\n#else\n  }\n#endif\n  int y; void F() { }\n}\n",
            "class C {\n  { ; this #if X\n < => } { base class ; #else\n \n => record => #endif\n delegate : { ; : } ; } \n}\n",
            // types inside a type's body, beside conditionals, and a type inside a body
            "namespace N {\n  class A {\n    void F() { }\n    class B { void G() { } }\n#if X\n    struct S { }\n#endif\n  }\n}\n",
            "class A { void F() { if (x) { class B { } } } void G() { } }\nclass C { int H() => typeof(class); }\n",
            // a whole file under a conditional, its bodies opened after an inner one's #endif
            "#if !A\nusing X;\n#if B\nusing Y;\n#endif\nnamespace N {\n  class C {\n#if D\n    void F() { }\n#endif\n    void G() {\n#if E\n      a();\n#else\n      b();\n#endif\n    }\n  }\n}\n#endif\n",
         },
         .fixture_extensions = {".cs"},
         .generated = {{.form = fp::Form::token_soup,
                        .words = {
                            "class", "struct", "namespace", "A", "x", "get", "set", "(", ")", "{", "{", "}", "}", ";",
                            "=", "new", "=>", ":", "base", "int", "public", "private", "<", ">", ",", "[", "]",
                            "#if X\n", "#else\n", "#endif\n", "\n"
                        },
                        .count = 2000,
                        .around = {kInAClass},
                        .note = "soups of member words, brackets and directives, alone and inside a class"},
                       {.form = fp::Form::nesting_soup,
                        .words = {
                            "class", "struct", "namespace", "A", "x", "get", "(", ")", "(", ")", "{", "{", "}", "}",
                            ";", ";", "=", "new", "=>", ":", "base", "int", "public", "#if X\n", "#else\n", "#endif\n", "\n"
                        },
                        .count = 2000,
                        .around = {kInAClass},
                        .note = "soups whose brackets nest, the only texts whose bodies are passed over"},
                       {.form = fp::Form::token_soup,
                        .words = fp::joined(kMemberWords, {"int Q { get { return q; } }", "X e = new X() { };", "int f;",
                                                           "class B(int y) { }", "struct S where T : new() { }"}),
                        .count = 300,
                        .around = {{"class C {\n", "\n}"}, {"namespace N {\n", "\n}"}},
                        .note = "members in any order, alone, inside a class and inside a namespace"}},
         .stop_at_first_difference = true},
        cohesion_tree<hl::CSharpCohesionScanParser>, cohesion_tree<hl::generated::CSharpCohesionParser>),
    // The scan, cohesion and argument grammars pass over a body's tokens to its pairing brace in
    // the fast stage: what their listeners read of the trees is the token-by-token reading's, and
    // a method's body is passed over whole wherever no construct the body's rules read stands in it.
    fp::passed_bodies(
        {.id = "csharp-scan-bodies",
         .language = "csharp",
         .reference = "CSharpMicro.g4 `translationunit` read token by token",
         .serves = {"csharp-micro"},
         .files = {"csharp/csharp_local_function_heads.hpp"}},
        fp::scan_stage<hl::CSharpScanLexer, hl::CSharpScanParser>(
            [](hl::CSharpScanParser& p) { return p.translationunit(); },
            {.reads = {vx_test::functions_read<hl::CSharpMethodMicroListener>},
             .passed = first_body_passed,
             .text_of = in_a_class}),
        kCases),
    fp::passed_bodies(
        {.id = "csharp-cohesion-bodies",
         .language = "csharp",
         .reference = "CSharpCohesion.g4 `translationunit` read token by token",
         .serves = {"csharp-cohesion"},
         .pinned = fp::case_texts(kCases)},
        fp::scan_stage<hl::CSharpCohesionLexerTwin, hl::CSharpCohesionScanParser>(
            [](hl::generated::CSharpCohesionParser& p) { return p.translationunit(); },
            {.reads = {vx_test::functions_read<hl::cohesion::CSharpCohesionPropertiesListener>},
             .text_of = in_a_class})),
    // The argument reading takes a function's text alone, its local functions' parameters after
    // its own.
    // A body the scan passes over whole, the argument reading passes some run of.
    fp::passed_bodies(
        {.id = "csharp-argument-bodies",
         .language = "csharp",
         .reference = "CSharpMethodArguments.g4 `singlefunctionscope` read token by token",
         .serves = {"csharp-method-arguments"},
         .pinned = case_bodies(false),
         .taken = case_bodies(true)},
        fp::scan_stage<hl::generated::CSharpMethodArgumentsLexer, ArgumentsParser>(
            [](hl::generated::CSharpMethodArgumentsParser& p) { return p.singlefunctionscope(); },
            {.reads = {arguments_read},
             .text_of = [](const std::string& body) {
               return "public void M(int a, string b) {\n" + body + "\n}\n";
             }})),
    fp::lexer_outcomes(
        {.id = "csharp-complexity-lexer",
         .language = "csharp",
         .reference = "generated CSharpComplexityLexer",
         .serves = {"csharp-complexity"},
         .pinned = fp::joined(lexer_cases(),
                              {// the parser's literals against the operators they start, strings across lines
                               "a?.b ?? c ? d : e => f = g == h ??? i?.? {=>}=>>", "\"a\nb\" \"\\\"\n\" ;",
                               // a nullable type's mark after a name, '>' or ']', and the conditionals like it
                               "T? Get<T>(object o) where T : class; E(System.Exception? inner) : base(m, inner)",
                               "F(List<int>? a, int[]?\tb, c?,d?) x = a ? b : c; y = d?e : f; z = g? 1 : 2; w = h?(i)",
                               "if? x; for?) k?  l\n::m? n::o? ?? p?",
                               // free-text and conditional directives, a lone '#'
                               "#region x {\n#regionY\n# pragma warning disable\n#if (a && b)\n#elif A / B && C // D\n# ( ;\n#",
                               "#line 5 \"f.cs\"\r\n#nullable\n#  define X\n#undef\n#warn x\n#iffy && x"}),
         .fixture_extensions = {".cs"},
         .corpus_variable = "VX_CSHARP_CORPUS",
         .generated = {{.form = fp::Form::stitched, .words = kLexerWords, .count = 6000, .seed = 20261229,
                        .note = "strings across lines, verbatim strings, character literals, comments, directives, operators and keywords"}}},
        complexity_tokens<hl::CSharpComplexityLexerTwin>, complexity_tokens<hl::generated::CSharpComplexityLexer>),
    fp::lexer_outcomes(
        {.id = "csharp-nesting-lexer",
         .language = "csharp",
         .reference = "generated CSharpNestedComplexityLexer",
         .serves = {"csharp-nested-complexity"},
         .pinned = lexer_cases(),
         .fixture_extensions = {".cs"},
         .corpus_variable = "VX_CSHARP_CORPUS",
         .generated = {{.form = fp::Form::stitched, .words = kLexerWords, .count = 6000, .seed = 20261229,
                        .note = "strings, verbatim strings, character literals, comments, directives and keywords"}}},
        [](const std::string& text) { return nesting_tokens(hl::lex_csharp_nesting(text), hl::csharp_nesting_tokens(text)); },
        [](const std::string& text) {
          using Generated = hl::generated::CSharpNestedComplexityLexer;
          return nesting_tokens(hl::lex_tokens<Generated>(text, vx_test::lexed), hl::nesting_tokens_of<Generated>(text));
        }),
    // The scan, cohesion and argument grammars' token set, their literals numbered apart.
    fp::lexer_twins<fp::TwinOf<hl::CSharpScanLexer, hl::generated::CSharpMicroLexer>,
                    fp::TwinOf<hl::CSharpCohesionLexerTwin, hl::generated::CSharpCohesionLexer>>(
        {.id = "csharp-scan-lexer",
         .language = "csharp",
         .reference = "generated CSharpMicroLexer and CSharpCohesionLexer",
         .serves = {"csharp-micro", "csharp-cohesion"},
         .pinned = fp::joined(lexer_cases(),
                              {// literals against the names and rules they start
                               "new newx in int get set getter @get @class class.X x.@y .a .a.b a.b. a..b 1 0 10 01 1.5 __arglist __arglistx",
                               "defined base this ref out params where if while for foreach switch using fixed lock catch operator",
                               "[] [ ] [,] => = == ~ ? < > * ! : , . # @ ` $ \\",
                               // directives: words run into names, lines without an end
                               "#if #ifdef #ifndef #iff #else #elsewhere #endif #endifx # if #",
                               "#region\n#regionX\r\n#region\r#endregion\n#endregion x\n#endregion\r\n#endregion",
                               "#pragma\n#pragma x\n#warning w { \"\n#error '\n#undef\n#undef X\n#include <a>\r\n#pragma x",
                               // definitions: one line, continued lines, comments and slashes in them
                               "#define\n#define X\n#define X \\\n  Y\n#define X \\ \t\r\n Y // c \\\n Z\n",
                               "#define A \\\n B // c\n#define A // c \\\n B\n#define A /\\\n B\n#define A / \\\n B /x\\\n C\n",
                               "#define A \\\n B \\\n\n#define A \\\n B \\\r\n C\r\n#define A \\\n //x\r\n{ }",
                               "#define A \\\n B\\", "#define A \\\n B /", "#define A \\\r\n B \r", "#define A \\\r B\n"}),
         .fixture_extensions = {".cs"},
         .corpus_variable = "VX_CSHARP_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = fp::joined(kLexerWords,
                                            {"#define", "#define X", "#region", "#endregion", "#ifdef", "#endif", "#else",
                                             "\\\n", "\\ \n", "\\\r\n", "//", "/", "new", "get", "set", "class", "in",
                                             "1", "10", "[]", "[", "=>", "<", ">", "~", ",", "@x", "a.b", ".c", "__arglist"}),
                        .count = 6000,
                        .seed = 20261231,
                        .note = "directive lines and definitions continued over lines, strings, comments, dotted names, literals and keywords"}},
         .files = {"csharp/csharp_measure_lexers.hpp", "csharp/csharp_measure_lexers.cpp"}}),
    fp::lexer_twin<hl::CSharpAssertionLexer, hl::generated::CSharpConsecutiveAssertionsLexer>(
        {.id = "csharp-assertion-lexer",
         .language = "csharp",
         .reference = "generated CSharpConsecutiveAssertionsLexer",
         .serves = {"csharp-consecutive-assertions"},
         .pinned = lexer_cases(),
         .fixture_extensions = {".cs"},
         .corpus_variable = "VX_CSHARP_CORPUS",
         .generated = {{.form = fp::Form::stitched, .words = kLexerWords, .count = 6000, .seed = 20261229,
                        .note = "strings, verbatim strings, character literals, comments, directives and keywords"}}}),
    // The assertion runs counted in one pass over the assertion lexer's tokens, a body without
    // `Assert.` not lexed.
    fp::assertion_runs(
        {.id = "csharp-assertion-runs",
         .language = "csharp",
         .reference = "CSharpConsecutiveAssertions.g4 `singlefunctionscope` over the generated lexer",
         .serves = {"csharp-consecutive-assertions"},
         .pinned = {"", "Assert.AreEqual(1, x);\nAssert.IsTrue(y);\nz();\nAssert.That(a, Is.EqualTo(b));\n",
                    "Assert.AreEqual(\"a;b\", s); // Assert.Fail();\n/* Assert. */ Assert.IsNull(n)",
                    "var Assert = 1; NotAssert.X(); Assert.\nAssert.IsTrue(f(g(1), '}'));", "Assert.IsTrue((a);",
                    "if (a) { Assert.IsTrue(b); } Assert.IsFalse(c) ;"},
         .fixture_extensions = {".cs"},
         .corpus_variable = "VX_CSHARP_CORPUS",
         .generated = {{.form = fp::Form::token_soup,
                        .words = {"Assert.", "Assert.AreEqual(a, b)", "Assert.IsTrue(x);", ";", "\n", "x", "(", ")",
                                  "{", "}", "\"a;b\"", "@\"v;\"", "';'", "// ;\n", "/* ; */", "NotAssert."},
                        .count = 1000,
                        .seed = 20270103,
                        .note = "statements that start, stop, nest or fail to end, among strings and comments"}},
         .files = {"csharp/csharp_registration.cpp"}},
        "FooTest.cs",
        fp::assertion_grammar<hl::generated::CSharpConsecutiveAssertionsLexer,
                              hl::generated::CSharpConsecutiveAssertionsParser, hl::CSharpRepeatedAssertions>),
    // The words every reader takes from the table, as the generated lexers read them, and its
    // sets as the grammars' rules name them.
    fp::word_table(
        {.id = "csharp-words",
         .language = "csharp",
         .reference = "the keywords of the C# lexers, CSharpComplexity.g4 `complexity`, CSharpNestedComplexity.g4 "
                      "`complexity`",
         .serves = {"csharp-micro", "csharp-cohesion", "csharp-complexity", "csharp-nested-complexity",
                    "csharp-consecutive-assertions"},
         .files = {"csharp/csharp_words.hpp"}},
        [] {
          using CL = hl::generated::CSharpComplexityLexer;
          using NL = hl::generated::CSharpNestedComplexityLexer;
          using AL = hl::generated::CSharpConsecutiveAssertionsLexer;
          return std::vector<fp::TableWords>{
              fp::table_words<CL>("decisions", hl::csharp::kDecisions<CL>),
              fp::table_words<CL>("complexity operators", hl::csharp::kComplexityOperators<CL>),
              fp::table_words<NL>("nesting keywords", hl::csharp::kNestingKeywords<NL>),
              fp::table_words<hl::generated::CSharpMicroLexer>(
                  "statement keywords", hl::csharp::kStatementKeywords<hl::generated::CSharpMicroLexer>),
              fp::table_words<hl::generated::CSharpCohesionLexer>(
                  "cohesion statement keywords", hl::csharp::kStatementKeywords<hl::generated::CSharpCohesionLexer>),
              fp::table_words<AL>("assertion words", hl::csharp::kAssertionStarts<AL>),
          };
        },
        [] {
          using CP = hl::generated::CSharpComplexityParser;
          using NP = hl::generated::CSharpNestedComplexityParser;
          static const CP complexity(nullptr);
          static const NP nesting(nullptr);
          // The decisions and the tokens their patterns read around them.
          std::set<std::size_t> decisions = fp::types_of(hl::csharp::kDecisions<CP>);
          decisions.merge(fp::types_of(hl::csharp::kComplexityOperators<CP>));
          decisions.erase(CP::SAFE_NAVIGATION);
          decisions.insert({CP::Whitespace, CP::NEWLINE, CP::LEFT_PAREN, CP::COLON, CP::SEMICOLON});
          // The nesting words, but the separator `in`, which no construct begins with.
          std::set<std::size_t> nesting_words = fp::types_of(hl::csharp::kNestingKeywords<NP>);
          nesting_words.erase(NP::IN);
          return std::vector<fp::TableSet>{
              {"decision patterns", &complexity.getVocabulary(), decisions,
               fp::rule_tokens(complexity.getATN(), {CP::RuleComplexity}, true)},
              {"nesting words", &nesting.getVocabulary(), nesting_words,
               fp::first_tokens_of(nesting.getATN(), NP::RuleComplexity)},
          };
        }),
});

}  // namespace
