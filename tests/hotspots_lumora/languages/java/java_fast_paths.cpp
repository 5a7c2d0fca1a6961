// The fast paths of java: what each stands in for and the texts it is held to.

#include <cstdint>
#include <random>
#include <set>
#include <type_traits>
#include <string>
#include <vector>

#include "JavaCohesionLexer.h"
#include "JavaCohesionParser.h"
#include "JavaComplexityLexer.h"
#include "JavaComplexityParser.h"
#include "JavaConsecutiveAssertionsLexer.h"
#include "JavaConsecutiveAssertionsParser.h"
#include "JavaMicroLexer.h"
#include "JavaNestedComplexityLexer.h"
#include "JavaNestedComplexityParser.h"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/java/java_listeners.hpp"
#include "hotspots_lumora/languages/java/java_measure_counters.hpp"
#include "hotspots_lumora/languages/java/java_measure_lexers.hpp"
#include "hotspots_lumora/languages/java/java_measure_scans.hpp"
#include "hotspots_lumora/languages/java/java_scan_parser.hpp"
#include "hotspots_lumora/languages/java/java_words.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/else_if_chains.hpp"
#include "support/fast_path_entries.hpp"
#include "support/hand_lexer_entries.hpp"
#include "support/passed_bodies_entry.hpp"
#include "support/passed_runs.hpp"
#include "support/predicted_trees.hpp"
#include "support/word_tables.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;

// The assertion runs of a test's body as the grammar's own parse gives them.
const hl::AssertionParser* java_assertion_grammar() {
  static const auto grammar = hl::make_assertion_parser(
      "java-consecutive-assertions-grammar",
      hl::parser_spec<hl::generated::JavaConsecutiveAssertionsLexer, hl::generated::JavaConsecutiveAssertionsParser,
                      hl::JavaRepeatedAssertions>(
          [](hl::generated::JavaConsecutiveAssertionsParser& p) { return p.singlefunctionscope(); }));
  return &*grammar;
}

// `count` texts of 1 + i % 30 of `fragments` back to back, drawn from `seed`.
std::vector<std::string> stitched_up_to_30(const std::vector<std::string>& fragments, int count, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<std::size_t> pick(0, fragments.size() - 1);
  std::vector<std::string> texts;
  for (int round = 0; round < count; ++round) {
    std::string text;
    const int length = 1 + round % 30;
    for (int i = 0; i < length; ++i) text += fragments[pick(rng)];
    texts.push_back(std::move(text));
  }
  return texts;
}

// A method nested one level past what the scan keeps.
std::string nested_past_the_scan() {
  const auto levels = static_cast<int>(hl::kMaxScanNesting) + 1;
  return "void f() " + fp::repeated("{ ", levels) + fp::repeated("} ", levels);
}

// The scan and cohesion parsers with the answer at a `<` whose type arguments never close
// (`Unclosed`) on or off, so that the engine reads on over the same passed-over text where it
// is off.
template <class Parser, class Predictions, bool Unclosed>
struct MemberParser : Parser {
  explicit MemberParser(antlr4::TokenStream* input) : Parser(input) {
    this->template getInterpreter<Predictions>()->answer_unclosed_type_arguments(Unclosed);
  }
};

using ScanPredictions = hl::JavaMemberPredictions<hl::generated::JavaMicroParser, hl::kNoDecision>;
using CohesionPredictions =
    hl::JavaMemberPredictions<hl::generated::JavaCohesionParser, hl::generated::JavaCohesionParser::RuleInside_class_expression>;

// Both trees of a text, each with whether its parse needed the full-context pass.
template <bool Unclosed>
vx_test::TwoStageTree member_trees(const std::string& text) {
  const auto scan = vx_test::two_stage_tree<hl::JavaScanLexer, MemberParser<hl::JavaScanParser, ScanPredictions, Unclosed>>(
      text, [](auto& p) -> antlr4::ParserRuleContext* { return p.translationunit(); }, {});
  const auto cohesion =
      vx_test::two_stage_tree<hl::JavaScanLexer, MemberParser<hl::JavaCohesionScanParser, CohesionPredictions, Unclosed>>(
          text, [](auto& p) -> antlr4::ParserRuleContext* { return p.translationunit(); }, {});
  return {"scan " + scan.tree + (scan.full_pass ? " (full-context pass)" : "") + "\ncohesion " + cohesion.tree,
          cohesion.full_pass};
}

// Members, shifts and type arguments stitched in any order.
const std::vector<std::string> kMemberWords = {
    "class", "A", "x", "int", "<", "<", ">", ">", "@", "N", "(", ")", "{", "}", ";", "=", "1", "new", "static",
    "void f() { }", "int g(int a) { return a > 1 ? a << 2 : a; }", "<T> T h(T t) { return t; }", ",", "record",
    "enum", "interface", ".class", "[]", "? super", "extends", "throws E",
};

// The pieces the measure lexers' rules turn on, run into each other. Letters beyond ASCII among
// them (Latin-1, Greek, CJK), and characters beyond ASCII that are no letters: the times sign,
// an arrow, the no-break space and the byte-order mark.
const std::vector<std::string> kScanWords = {
    "\"", "\"", "\"\"\"", "'", "'", "\\", "/", "*", "/*", "*/", "//", "\n", "\r", "\r\n", " ", "\t", ".", ".",
    "...", "[", "]", "[]", "class", "new", "enum", "record", "public", "static", "throws", "interface", "synchronized",
    "a", "x", "_", "$", "0", "9", "(", ")", "{", "}", ";", "@", "<", ">", ",", "=", "?", "\xC3\xA9", "\xFF",
    "\u00F6", "\u03A3", "\u8BA1", "\u00D7", "\u2192", "\u00A0", "\uFEFF",
};
const std::vector<std::string> kMeasureWords = {
    "\"", "\"", "\"\"\"", "'", "'", "\\", "\\", "/", "*", "/*", "*/", "//", "\n", "\r", "\r\n", " ", "\t",
    "if", "else", "for", "while", "do", "switch", "case", "catch", "throw", "return", "u", "0", "7", "9", "A",
    "f", "x", "_", "$", "&", "&&", "|", "||", "?", "(", ")", "{", "}", "[", "]", ":", ";", "<", ">", "=",
    "\xC3\xA9", "\xFF", "assert", "asser", "@", "@\"", "\u00F6", "\u03A3", "\u8BA1", "\u00D7", "\u2192",
    "\u00A0", "\uFEFF",
};

// Names with letters beyond ASCII: inside, at the start, before a keyword's letters, dotted;
// and the characters beyond ASCII beside them that are no letters.
const std::vector<std::string> kWideNames = {
    "int berechneGröße(int a, int b) { if (a > b) { return a; } return b; }",
    "class Ünïcode$Näme { void 计算() { } Σ.Straße.x f(Größe g) throws ÄrgerException { } }",
    "çif (a) { b(); } größefor (x) { } éwhile (c); ëdo { } ïswitch (d) { } if (été) { } ĉlass Ñew",
    "a\u00A0if (b) \uFEFFc \u00D7 d×e → f ª µ º À÷ÿ .é .é.a a.é ö.class $ö ö$ 1ö",
};

// Text blocks whose backslashes take the character after them: an escaped quote, a line end,
// a backslash before the closing quotes, one at the end of the text; and an opener after one
// left open, read from the earlier one's reading.
const std::vector<std::string> kTextBlocks = {
    "s = \"\"\"\n He said \\\"\"\" if (x) { and\n\"\"\"; if (y) { }",
    "\"\"\"\n\\\"\"\"\"", "\"\"\"\n a \\\\\"\"\" b } if (c)", "\"\"\"\n line \\\n end \"\"\"",
    "\"\"\"\n\\\r\n\"\"\" while (d)", "x \"\"\" \\", "\"\"\" a \\\"\"\" b \\",
    "x \"\"\"\n\\\"\"\" \"\"\" case 1 \"\"\" \\\"\"\"\n\"\"\" assert x;",
};
// The cases where the measure lexers' longest-match rules are subtle.
const std::vector<std::string> kMeasureCases = {
      "",
      "void f() {\n  if (a && b || c ? d : e) { return; }\n}\n",
      // string literals: escapes, a quote an escape could take, unterminated, line breaks
      R"("a\"b" x)", R"("\\" x ")", R"("\" ; )", "\"\\\"\n\" x", R"("\\\" y" z")", R"("" "" x)",
      "\"abc\n\"", R"("a\b\"c\\")", R"(s = "\"" + x;)", "\"\\", "\"", R"("\\\\\")",
      // text blocks against literals
      "\"\"\"\nif (a) {\n\"\"\" x", "\"\"\"\"\"\"\"\"", "\"\"\"\"\"", "\"\"\" no end", "\"\"\"a\"\"\"\"",
      // character literals
      "'a' '\\n' '\\u0041' '\\uu00e9' '\\012' '\\0' '\\01' '\\'' ''' '\\u004' '\\uZ' '\\777' '\\7777'",
      "'\n' '\\\n' 'ab' '\"' '\\\"' '", "c = '{';", "'\\u0041",
      // comments
      "/* if ( */ x /*/ y */ /* no end", "// if (a) {\nb(); // c\r\nd;", "a / b /", "/**/ /*/",
      // keywords inside words, identifiers, line ends
      "notify(); elsif (x) ifx(); iff (y); _if (z); do1 { } doo x$if(y)", "\r\r\n\n\r", "\t \t if\t(x)",
      "for(;;) while(x) catch (e) throw e; case 1: casex; returnx; switch(y) {}",
      // non-ASCII and broken UTF-8
      "if (\xC3\xA9 && \"\xE2\x82\xAC\") { '\xC3\xA9' }", "x \xFF\xFE if (a) \xED\xA0\x80 ;",
      "List<List<Map<String, Integer>>> m = a < b ? c : d >> 2;",
      // wildcards of type arguments, blanks and line breaks before their '?', beside conditionals
      "Class<?> c; Map<?, ?> m; List< ? extends T> a; Map<K,\r\n\t? super V> n; f(<?, ,?",
      "x < y ? a : b; <\n ; , \t; < ?< , ,?? <??",
      // assertions, verbatim strings
      "assertEquals(1, x); assert y; reassert(\"assert;\"); // assert;\n/* assert; */ 'a' assertassert",
      "@\"a\" b \"c\" @\"x\"\"y\" z\"; @\"no end @ @\"\" @\"\"\"\" @\"\"\"x\" @\"a\nb\" q",
};

// The same for the scan lexer.
const std::vector<std::string> kScanCases = {
      "",
      "package a.b;\n\npublic class A<T> extends B implements C {\n  private int x = 1, y[] = {};\n"
      "  @Override @A(x = \"s\", y = {1, 2}) public static <T> List<T>[] f(final String... a, int b[]) throws E {\n"
      "    return new A() { };\n  }\n}\n",
      // keywords against names and dotted names
      "class classes class.x x.class new newer new.x enum enumx record records interface interfaces$",
      "throws private protected public final static abstract transient synchronized volatile volatilex _static $final",
      "Foo.class .class .classes .class.x a.b.c a.b. .a .a.b ..a.b ... .... .. a..b x.1 1.5 1abc a$b.$c",
      // literals, text blocks, character literals (any one character between quotes, skipped)
      R"("a\"b" x)", R"("\\" x ")", R"("\" ; )", "\"\\\"\n\" x", R"("" "" x)", "\"abc\n\"", "\"\\", "\"",
      "\"\"\"\nclass A {\n\"\"\" x", "\"\"\"\"\"\"\"\"", "\"\"\"\"\"", "\"\"\" no end \"\"\" two",
      "'a' '\\n' '\n' ''' '' 'ab' '{' '\\'' '", "c = '}'; d = '{';",
      // comments, line ends, brackets
      "/* class A { */ x /*/ y */ /* no end", "// class A {\nb(); // c\r\nd;", "a / b /", "/**/ /*/ /* a /* b */ c */",
      "\r\r\n\n\r x \f y", "a[] b[ ] c[[]] d[]] <<>> ,=== @@", "\t \t f\t(x) {\n\t}",
      // non-ASCII and broken UTF-8
      "class \xC3\xA9t\xC3\xA9 { void f\xC3\xA9() { \"\xE2\x82\xAC\" } }", "x \xFF\xFE class A \xED\xA0\x80 ;",
};

// The pinned texts of the lexer twins: `cases`, names beyond ASCII, text blocks, and texts
// nested past every parse's limit by each bracket (the angles of type arguments among them),
// beside comparisons and closed brackets as many times over.
std::vector<std::string> lexer_texts(const std::vector<std::string>& cases) {
  std::vector<std::string> texts = fp::joined(fp::joined(cases, kWideNames), kTextBlocks);
  texts = fp::joined(texts, fp::runaway_nesting_texts("a < b; (x) [y] {z} "));
  texts.push_back(fp::repeated("<", static_cast<int>(hl::kMaxBracketNesting) + 1));
  return texts;
}
// The fast stage of the scan or cohesion parse over a text as a parse runs it, passing over
// bodies or reading every token with the predictions reading every body through.
template <class Parser, class Predictions>
using FastStage = vx_test::FastScan<hl::JavaScanLexer, Parser>;

template <class Parser, class Predictions>
FastStage<Parser, Predictions> fast_stage(const std::string& text, bool pass) {
  return FastStage<Parser, Predictions>(
      text, pass, [](Parser& p) { return p.translationunit(); },
      [](Parser& p) { p.template getInterpreter<Predictions>()->pass_over_bodies(false); });
}

std::string span(const antlr4::ParserRuleContext* ctx) {
  const auto index = [](const antlr4::Token* t) { return t == nullptr ? std::string("-") : std::to_string(t->getTokenIndex()); };
  return index(ctx->start) + ".." + index(ctx->stop);
}

// The filler at a declaration level (a choice of the lone filler token), whose tokens a
// parse may hold in one node as one run: no listener reads it but token by token.
template <class Parser>
bool is_filler(antlr4::ParserRuleContext* ctx) {
  if (ctx->getRuleIndex() != Parser::RuleExpression || ctx->children.size() != 1 || hl::is_terminal(ctx->children[0]))
    return false;
  return static_cast<antlr4::ParserRuleContext*>(ctx->children[0])->getRuleIndex() == Parser::RuleAnything;
}

// Every node outside bodies and blocks (rule and span, or token text), each body and block
// with its span, its text and whether a closer the pre-pass supplied lies in it, and each
// filler token with its place.
template <class Parser>
std::vector<std::string> readable(antlr4::ParserRuleContext* root) {
  std::vector<std::string> out;
  std::vector<antlr4::tree::ParseTree*> stack{root};
  while (!stack.empty()) {
    auto* node = stack.back();
    stack.pop_back();
    if (hl::is_terminal(node)) {
      out.push_back("'" + node->getText() + "'");
      continue;
    }
    auto* ctx = static_cast<antlr4::ParserRuleContext*>(node);
    if (is_filler<Parser>(ctx)) {
      for (auto* child : static_cast<antlr4::ParserRuleContext*>(ctx->children[0])->children) {
        hl::visit_read_tokens(static_cast<antlr4::tree::TerminalNode*>(child)->getSymbol(), [&](const antlr4::Token* t) {
          out.push_back("filler " + std::to_string(t->getTokenIndex()) + " '" + t->getText() + "'");
        });
      }
      continue;
    }
    std::string line = std::to_string(ctx->getRuleIndex()) + " " + span(ctx);
    if (ctx->getRuleIndex() == Parser::RuleFunction_body || ctx->getRuleIndex() == Parser::RuleBlock_statement) {
      out.push_back(line + " " + hl::node_text(ctx) + (hl::holds_supplied_closer(ctx) ? " supplied" : ""));
      continue;
    }
    out.push_back(line);
    for (auto it = ctx->children.rbegin(); it != ctx->children.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

struct Case {
  const char* what;
  std::string text;
  bool passes;            // some body or block is passed over
  bool supplied = false;  // the pre-pass closed an opener inside a body or block
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all{
      {"nested blocks", "class A {\n  int f(int a) {\n    if (a > 0) { while (a) { a--; } }\n    return 0;\n  }\n}\n", true},
      {"empty bodies and blocks", "class A { void f() {} A() { {} } }", true},
      {"braces in literals", "class A { String s() { return \"}{\"; } char c() { return '}'; } }", true},
      {"classes and lambdas in a body",
       "class A { void f() { Runnable r = new Runnable() { public void run() { x(); } };\n"
       "  list.forEach(x -> { y(x); }); class L { int g() { return 1; } } } }",
       true},
      {"initialisers among members", "class A { static { init(); } { inst(); } int g() { return 1; } }", true},
      {"fields with anonymous objects", "class A { Object o = new Object() { int h() { return 2; } }; int x; }", true},
      {"an interface and a record", "interface I { default int f() { return 1; } }\nrecord R(int a) { int b() { return a; } }", true},
      {"a class among an anonymous class's members",
       "class A { Object o = new Object() { class In { int q() { return 1; } } int r() { return 2; } }; }", true},
      {"a class keyword among members that begins no class",
       "class A { Object o = new Object() { int x; class }; int r() { return 2; } }", true},
      {"annotations and enum constants with bodies",
       "enum E { A(1) { int f() { return 1; } }, B(2);\n  @S(x = {1, 2}) @T(\"a\") public int g() { return 2; } }", true},
      {"a parenthesis left open in a body", "class A { void f() { g(; } int h() { return 1; } }", true},
      {"a body that never closes", "class A { void f() { if (x) { y(); }\n  z();\n", false},
      {"a block left open inside a body", "class A { void f() { if (x) { y();\n  }\n  void g() { }\n", false},
      {"a line of openers nothing closes",
       "class A {\n" + fp::repeated("  void f() {\n    a();\n  }\n", 10) + "  void g() {\n    " + fp::repeated("if (x) { ", 10) +
           "\n    x();\n  }\n}\n",
       true, true},
      {"a closer too many", "class A { void f() { } } } class B { void g() { h(); } }", false},
      {"fields, imports and annotations among members",
       "package a.b;\nimport java.util.List;\nimport static a.B.c;\n@Deprecated(since = \"1\")\n"
       "public final class A<T extends List<?>> implements B, C {\n"
       "  private static final int[] X = {1, 2}; long y = 3L + (4 * 5), z; String s = \"}\";\n"
       "  @SuppressWarnings({\"a\", \"b\"}) protected abstract <K> Map<K, T> m(K k) throws E;\n"
       "  public A(int a) { super(a); }\n  native void n(); ; ;\n"
       "  <U> U g(List<? super U>... us) { return null; } }\n",
       true},
      {"generic methods, records and enums with filler between",
       "enum E implements I { A(1, \"x\") { int f() { return 1; } }, B(2), C; private final int v;\n"
       "  E(int v) { this.v = v; } E(int v, String s) { this(v); } }\n"
       "record R<T>(List<T> a, int... b) implements S { static int k = 0; R { k++; } T first() { return a.get(0); } }\n"
       "interface I { int X = 1; @interface Note { String value() default \"\"; int[] n() default {}; } }\n",
       true},
      {"a string left open among fields", "class A { String s = \"open;\n int x = 1; int f() { return x; } }", true},
      {"shifts among members that no `>` closes",
       "class A {\n  static final long X = 1L << (Long.SIZE - 2);\n  long f(long x) { return x > 1 ? x : 1; }\n"
       "  private static final int S =\n      ~((1 << 1) | (1 << 7));\n  static <T> T g(T t) { return t; }\n}\n",
       true},
  };
  return all;
}

// What a parse passing over bodies, or reading every token (`pass` off), gives the readings of
// the scan and the cohesion grammars: the trees' readable nodes and the scan listener's functions.
fp::StageReading passing_stage(const std::string& text, bool pass) {
  fp::StageReading r;
  r.read = fp::outcome_of([&] {
    fp::Outcome out;
    const auto one = [&](auto stage, bool functions) {
      if (stage.root == nullptr) {
        out += "no tree\n";
        return;
      }
      using Parser = std::remove_reference_t<decltype(stage.parser)>;
      for (const auto& line : readable<Parser>(stage.root)) out += line + "\n";
      if (functions) {
        for (const auto& line : vx_test::functions_read<hl::JavaMethodListener>(stage.root)) out += line + "\n";
      }
      out += "--\n";
      r.any_run = r.any_run || vx_test::passed_runs(stage.root) > 0;
    };
    one(fast_stage<hl::JavaScanParser, ScanPredictions>(text, pass), true);
    one(fast_stage<hl::JavaCohesionScanParser, CohesionPredictions>(text, pass), false);
    return out;
  });
  r.passed = r.any_run;
  return r;
}

// Methods' heads, fields, classes, records and enum constants, whose bodies are passed over or
// read token by token.
std::vector<std::string> method_head_texts() {
  return {
    // heads, among them heads with annotations or a throws clause
    "class A {\n  public static <T> T[] add(final T[] a, final T... b) throws E, x.F { return a; }\n"
    "  private Map<K, List<V>> f(Map<A<B>, C> m, int a[], List<T>[] l, List<T>... r) { return m; }\n"
    "  A() { }\n  record(int a) { }\n  synchronized int[][] g(@N final int a) { return null; }\n"
    "  int h(record r, a.b.C c) { return 1; }\n  protected @N @x.M <T> a.B k() { }\n  <> void m() { }\n}\n",
    "class A { int x; int f() { class L { } return 1; } a.B g() { return null; } }",
    "class A { Object o = new Object() { int q() { return 1; } }; int f(int a) { return a; } }",
    "class A { @SuppressWarnings(\"x\") @B(v = 1 + 2, w = \"y\", q.R) public int f(@N(a = 1) int a) { } }",
    // fields: filler up to the name, the name before its `;` or `=`
    "class A {\n  public static final boolean[] EMPTY = new boolean[0];\n  private int x;\n  record r = 1;\n"
    "  Map<K, V> m = new HashMap<>();\n  Object o = new Object();\n  int[] a = { 1, 2 }, b;\n"
    "  @Deprecated static final Class<?>[] C = {};\n  int f() { return x; }\n}\n",
    "enum E { A, B; public int f() { return 1; } } interface I { default int f() { return 1; } }",
    // where the method's reading dies, or another's stands below it
    "class A { @Deprecated public static int f(int a) { return a; } }",
    "class A { @SuppressWarnings(\"x\") int f() { return 1; } public @A(1) int g() { return 1; } }",
    "class A { public static final int f() { return 1; } public public int g() { } }",
    "class A { List<T>[] f() { return null; } }", "class A { <A<B><C>> void f() { } }",
    "class A { <@N T> T f() { return null; } List<@N T> g() { return null; } }",
    "class A { int f(final @N int a) { return a; } int g(int... a[]) { } int h() throws @N E { } }",
    "class A { int f(int a, ) { } int g(int) { } int h() throws { } int k() throws E, { } }",
    "class A { public int f(int a) } void g() { } }", "class A { int f() { return 1; }",
    "class A { record R(int a) { } int record() { return 1; } }",
    "class A { List<(> f() { } List<{}> g() { } }", "class A { static f g(int a) ; { } }",
    "class A { int f() {", "class A { int f(", "class A { public <T",
    // annotations' arguments of any form and heads that break off after them, object creations
    // after `=`
    "class A { @B(v = {1, 2}) int f() { } @B(v = g(1)) int g() { } @B() int h() { } }",
    "class A { @B(v = {1, 2}) public int f() { } @B(x) (int) g() { } int h(@B(v = (1)) a b) { } }",
    "class A { @B(1) int f() { } int g(@B(,) int a) { } @B(v = @C) int h() { } }",
    "class A { Class<?>[] f() { } public Class<?> g() { } List<T> h = 1; int = 2; }",
    "class A { x = new Y() { }; y = new Y(); z = new Y(1) { int f() { } }; = new; }",
    // top-level classes: read whole where a `{` follows the name
    "package p;\nclass A extends B<C> implements D { int f() { } }\nclass E { }\nclass F } {\nclass G ; { }",
    "class A", "class A extends B", "class { }", "class class A { }", "x class A { int y; }",
    // records' compact constructors: a name and a body among a record's members only
    "record P(int x) {\n  P {\n    if (x < 0) throw new E();\n  }\n  int f() { return x; }\n}\n",
    "record P<T>(@N T t) implements C<P<T>> { @N public P { } P(int a) { this(null); } record Q() { Q { } }"
    " enum E { A { int f() { } }, B } int g() { return 1; } }",
    "class A { A { } record R() { R { x(); } } int f() { } }", "record R() { R {", "record R() { R { } } R { }",
    "record R() { int x = 1 << 2; R { } a.b { } R }",
    // a number as an annotation's argument, on a parameter or a record's component
    "class A { int f(@Min(0) int a, @B(1, x) int b) { } @B(0) public int g() { } record R(@Min(0) int a) { R { } } }",
    "class A { int f(@Min(-1) int a) { } int g(@B(0.5) int b) { } @B(0x1F) int h() { } }",
    // an annotation's arguments of any form: any tokens whose brackets pair
    "class A { int f(@Min(-1) int a, @X(String[].class) int b) { } @B() public int g(@X({\"a\", {1}}) int c) { } }",
    "record R(@B() int a, @X(a = -1) int b) { R { } int h() { return a; } }",
    "class A { public @X(v = (1) + 2, w = {@Y(1)}) int f() { } int g(@X(() int a) { } int h(@X({) int a) { } }",
    // enum constants with arguments and bodies, before the members after their `;`
    "enum Op {\n  PLUS(\"+\") { int apply(int a, int b) { if (a > 0) { return a + b; } return b; } },\n"
    "  NEG() { int apply(int a, int b) { while (a > b) { a--; } return -a; } },\n  RED { void paint() { } };\n"
    "  abstract int apply(int a, int b);\n  Op(String s) { } Op() { }\n}\n",
    "class A { enum E { @N X(1, x -> { }) { int f() { } }, Y, } int g() { return 1; } }",
    "enum E { A( { } }", "enum E { A, B int f() { } }", "enum E { (x) }", "enum E { A { int f() { }",
    "enum E { A(new B() { int f() { } }) { class C { } int g() { } } }", "enum E { record(1) { int f() { } } ; }",
    // a record among a class's members, a nested type in the cohesion grammar
    "class A { record P(int x) { int px() { return x; } } record Q<T>(T t) implements C<Q<T>> { } int f() { } }",
    "class A { record R(int a); int b; record S { } int f() { } }",
  };
}

const fp::Registration java_fast_paths({
    fp::prediction(
        {.id = "java-unclosed-type-arguments",
         .language = "java",
         .reference = "the scan's and cohesion parse's members predicted by the engine over the passed-over text",
         .serves = {"java-micro", "java-micro-arguments", "java-cohesion"},
         .pinned = {
             // shifts among members whose `<` nothing closes: answered at once
             "class A {\n  static final long X = 1L << (Long.SIZE - 2);\n  long f(long x) { return x; }\n"
             "  private static final int S =\n      ~((1 << 1) | (1 << 7));\n  static boolean g(long n) { return n > 1; }\n}\n",
             "class H {\n  static final int M = (1 << B);\n  static final int K = (1 << B) - 1;\n"
             "  static int f(int m) { return ((m < 32) ? 4 : 2) * (m + 1); }\n}\n",
             "class A { int x = 1 << 2; void f() { if (a > b) { } } }", "class A { int x = 1 <",
             "class A { static final int X = 1 << 3; public static <T extends Comparable<T>> T max(T a) { return a; } }",
             "interface I { int X = 1 << 2; default int f() { return X; } }",
             "enum E { A(1 << 2), B; int f() { return 1; } }", "class A { int x = 1 << 2; class B { int g() { return 1; } } }",
             "class A { int x = 1 << 2; class B", "class A { int x = a < b; Object o = new Object() { int q() { return 1; } }; }",
             // where the engine reads on: a `>` closes, an annotation's angles, a `class` that begins
             // nothing, brackets that do not nest
             "class A { int x = a < b; <T> T g(List<T> t) { return null; } }",
             "class A { int y = a < b > c; int f() { return 1; } }", "class A { int x = 1 << 2; int y = a >> 1; void f() { } }",
             "class A { <@N T> T f(T t) { return t; } int x = 1 << 2; }",
             "class A { <@N(v = a < b) T> T f() { return null; } }", "class A { int x = 1 < @N(v = a > b) 2; }",
             "class A { int x = 1 << 2; class { } void f() { } }", "class A { int x = 1 << 2; class\n}",
             "class A { int x = 1 << 2; void f() { }", "class A { int x = 1 << 2; } } void f() { }",
         },
         .fixture_extensions = {".java"},
         .generated = {{.form = fp::Form::token_soup,
                        .words = kMemberWords,
                        .count = 1500,
                        .seed = 20261231,
                        .around = {{"class C {\n  ", "\n  int k() { return 1; }\n}\n"}},
                        .note = "soups of member words, shifts and type arguments, alone and inside a class"},
                       {.form = fp::Form::nesting_soup,
                        .words = kMemberWords,
                        .count = 1500,
                        .seed = 20261231,
                        .around = {{"class C {\n  ", "\n}\n"}},
                        .note = "the same with their brackets nesting, so that bodies are passed over"}}},
        member_trees<true>, member_trees<false>),
    // The scan and cohesion grammars pass over a body's or block's tokens to its pairing brace
    // in the fast stage: what the listeners read of the trees is the token-by-token reading's.
    fp::passed_bodies(
        {.id = "java-passed-bodies",
         .language = "java",
         .reference = "JavaMicro.g4 and JavaCohesion.g4 `translationunit` read token by token",
         .serves = {"java-micro", "java-micro-arguments", "java-cohesion"},
         .pinned = method_head_texts(),
         .fixture_extensions = {".java"},
         .corpus_variable = "VX_JAVA_CORPUS",
         .files = {"java/java_scan_parser.hpp"}},
        passing_stage, cases()),
    fp::decision_count(
        {.id = "java-decision-count",
         .language = "java",
         .reference = "JavaComplexity.g4 `method`",
         .serves = {"java-complexity"},
         .pinned = {
             // wildcards of type arguments against conditionals beside type arguments
             " List<?> xs", " Map<?, ?> m", " Map<K,\n  ? extends V> m", " List< ? super T> a",
             " List<T> xs = ok ? a : b", " b = a < c ? a : c", " f(a, b ? c : d)", " s = \"<?\" // <?",
             " f(<?", " g(a, ?", " <", " ,  \n",
         },
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " ", "\t", "\n", "\r\n", "if", "for", "while", "catch", "throw", "case", "(", ")", "{", "}", "&&", "||", "?",
                            ":", ";", "x", "else", "return", "\"s (\"", "/* c */", "// if (\n", "'\"'", "\"\"\"\n if (\n\"\"\"", "\"\"\"\\\"\"\" if (\n\"\"\"", "é",
                            "größe", "名", "×", "\u00A0"
                        },
                        .count = 400,
                        .seed = 20261227,
                        .note = "decision words, strings, comments and the tokens the grammar's patterns start and stop at"}},
         .files = {"java/java_measure_scans.hpp", "java/java_measure_scans.cpp"}},
                            "Test.java", [](const std::string& text) {
          static const auto grammar = hr::cc_parser_for<hl::generated::JavaComplexityLexer, hl::generated::JavaComplexityParser, hl::JavaComplexityCounter>("java-complexity-grammar");
          return (*grammar)("Test.java", text);
        }),
    // The scan and cohesion grammars share one token set: the hand-written lexer stands for both.
    fp::lexer_twins<fp::TwinOf<hl::JavaScanLexer, hl::generated::JavaMicroLexer>,
                    fp::TwinOf<hl::JavaScanLexer, hl::generated::JavaCohesionLexer>>(
        {.id = "java-scan-lexer",
         .language = "java",
         .reference = "generated JavaMicroLexer and JavaCohesionLexer",
         .serves = {"java-micro", "java-micro-arguments", "java-cohesion"},
         .pinned = lexer_texts(kScanCases),
         .fixture_extensions = {".java"},
         .corpus_variable = "VX_JAVA_CORPUS",
         .generated = {{.form = fp::Form::random_words,
                        .words = kScanWords,
                        .count = 6000,
                        .seed = 20261228,
                        .note = "the pieces the scan rules turn on: quotes, comments, dotted names, keywords"}},
         .files = {"java/java_measure_lexers.hpp", "java/java_measure_lexers.cpp"}}),
    fp::hand_lexer<hl::generated::JavaComplexityLexer>(
        {.id = "java-complexity-lexer",
         .language = "java",
         .reference = "generated JavaComplexityLexer",
         .serves = {"java-complexity"},
         .pinned = lexer_texts(kMeasureCases),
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
         .pinned = lexer_texts(kMeasureCases),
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
         .pinned = lexer_texts(kMeasureCases),
         .fixture_extensions = {".java"},
         .corpus_variable = "VX_JAVA_CORPUS",
         .generated = {{.form = fp::Form::random_words, .words = kMeasureWords, .count = 6000, .seed = 20261227,
                        .note = "assert inside words, verbatim strings, quoted characters and comments"}}},
        [](const std::string& text) { return hl::lex_java_assertions(hl::decode_utf8_lenient(text)); }, true),
    fp::nesting_scan(
        {.id = "java-nesting-scan",
         .language = "java",
         .reference = "JavaNestedComplexity.g4 `method`",
         .serves = {"java-nested-complexity"},
         .declined = {"void f() {\n  if (a && b) {\n    x();\n  }\n", "void f() { } }", "} if (a) { }",
                      "void f() { if (a) { }", nested_past_the_scan()},
         .taken = {
             "", "void f() { }", "abstract void f(int a);",
             "void f() {\n  if (a && b) {\n    while (c) {\n      x();\n    }\n  } else {\n    y();\n  }\n}",
             // else-if chains, braced, unbraced and mixed, with operators on several lines
             "void f() { if (a) { b(); } else if (c) { d(); } else { e(); } }",
             "void f() { if (a) b(); else if (c) d(); else e(); }",
             "void f() { if (a) { b(); } else if (c) d(); else if (e) { f(); } else g(); }",
             "void f() {\n  if (a\n      && b\n      || c) {\n  } else if (d &&\n e) {\n  }\n}",
             // single-statement bodies: the next ';' ends them, whatever they hold
             "void f() { if (a) if (b) c(); }", "void f() { while (true) ; }", "void f() { while (x); y(); }",
             "void f() { if (a) { while (x); } else { y(); } }",
             "void f() { for (int i = 0; i < n; i++); if (a) { b(); } }",
             "void f() { if (a) x = new int[] { 1, 2 }; if (b) { c(); } }",
             "void f() { if (a) run(new Runnable() { public void run() { x(); } }); if (b) { c(); } }",
             "void f() { if (a) list.forEach(x -> { if (x) y(); }); }",
             // constructs that fall back to plain tokens
             "void f() { if (items.stream().anyMatch(i -> { return i.ok(); })) { a(); } }", "void f() { if () { } }",
             "void f() { if (x instanceof A && switch (y) { default -> true; }) { } }",
             "void f() { switch (x) y(); }", "void f() { do x(); while (c); y(); }", "void f() { do { } x(); }",
             "void f() { do { a(); } while (b && c); while (d) { } }",
             "void f() { do { if (a) { b(); } } while (c) ; }",
             // for heads in both forms and neither
             "void f() { for (String s : list) foo(s); for (;;) { } }",
             "void f() { for (int i = a ? 1 : 2; i < n; i++) { x(); } }",
             "void f() { for (i = 0; i < n && ok; i = a || b ? 1 : 2) { } }",
             "void f() { for (Map.Entry<K, V> e : a && b ? m1.entrySet() : m2.entrySet()) { } }",
             "void f() { for (: list) { } for (int i = 0; i < n : m; i++) { } }",
             "void f() { for (int[] a = {1, 2}; a.length > 0; ) { } }",
             // switch statements and expressions, lambdas and local classes as blocks
             "void f() { switch (x) { case 1: if (a) { b(); } break; default: while (c) d(); } }",
             "int f() { int y = switch (x) { case 1 -> 2; default -> 3; }; return y; }",
             "void f() { new Thread(() -> { while (a || b) { if (c) { } } }).start(); }",
             "void f() { class Local { void g() { if (a) { } } } try { if (b) { } } catch (E e) { } finally { } }",
             // strings, characters and comments hide braces, keywords and operators
             "void f() { if (a) { s = \"} if (x && y) {\"; } // } while (z) {\n}",
             "void f() { /* { if (a) */ if (b) { } }", "void f() { String s = \"\"\"\n { if (a && b) \n\"\"\"; }",
             "void f() { s = \"\"\"\n \\\"\"\" { if (a && b) \n\"\"\"; if (c) { } }",
             vx_test::braced_else_if_chain(12, true), vx_test::braced_else_if_chain(12, false),
             // a keyword's letters inside a name with letters beyond ASCII are no keyword
             "void größe() { çif (a) { b(); } größefor (x) { } if (été && ö) { while (ü) { } } }",
         },
         .files = {"java/java_measure_scans.hpp", "java/java_measure_scans.cpp"}},
        hl::scan_java_nesting_text,
        hc::nested_parser_for<hl::generated::JavaNestedComplexityLexer, hl::generated::JavaNestedComplexityParser,
                              hl::JavaNestedComplexityCounter>("java-nested-complexity-grammar"),
        ".java"),
    // The assertion runs counted in one pass over the tokens.
    fp::assertion_runs(
        {.id = "java-assertion-runs",
         .language = "java",
         .reference = "JavaConsecutiveAssertions.g4 `singlefunctionscope`",
         .serves = {"java-consecutive-assertions"},
         .generated = {{.form = fp::Form::custom,
                        .count = 400,
                        .seed = 20261227,
                        .make = [] {
                          return stitched_up_to_30({"assert", "assertEquals(a, b)", ";", " ", "\n", "x", "(", ")", "{", "}",
                                                    "\"a; b\"", "/* ; */", "// ;\n", "';'", "@\"v;\"", "\u00e9",
                                                    "\xFF", "a", "asser", "t", "\r"},
                                                   400, 20261227);
                        },
                        .note = "the fragments where statements start, stop, nest or fail to end, 1 to 30 of them"}},
         .files = {"java/java_measure_scans.hpp", "java/java_measure_scans.cpp"}},
        "FooTest.java", java_assertion_grammar),
    // The words every reader takes from the table, as the generated lexers read them, and its
    // sets as the grammars' rules name them.
    fp::word_table(
        {.id = "java-words",
         .language = "java",
         .reference = "the keywords of the Java lexers, JavaComplexity.g4 `complexity`, JavaNestedComplexity.g4 "
                      "`complexity`",
         .serves = {"java-micro", "java-micro-arguments", "java-cohesion", "java-complexity", "java-nested-complexity",
                    "java-consecutive-assertions"},
         .files = {"java/java_words.hpp"}},
        [] {
          using CL = hl::generated::JavaComplexityLexer;
          return std::vector<fp::TableWords>{
              fp::table_words<CL>("complexity keywords", hl::java::kComplexityKeywords<CL>),
              fp::table_words<CL>("decisions", hl::java::kDecisions<CL>),
              fp::table_words<hl::generated::JavaNestedComplexityLexer>(
                  "nesting keywords", hl::java::kNestingKeywords<hl::generated::JavaNestedComplexityLexer>),
              fp::table_words<hl::generated::JavaMicroLexer>("scan keywords",
                                                             hl::java::kScanKeywords<hl::generated::JavaMicroLexer>),
              fp::table_words<hl::generated::JavaCohesionLexer>(
                  "cohesion keywords", hl::java::kScanKeywords<hl::generated::JavaCohesionLexer>),
              fp::table_words<hl::generated::JavaConsecutiveAssertionsLexer>(
                  "assertion words", hl::java::kAssertionStarts<hl::generated::JavaConsecutiveAssertionsLexer>),
          };
        },
        [] {
          using CP = hl::generated::JavaComplexityParser;
          using NP = hl::generated::JavaNestedComplexityParser;
          using D = hl::java::DecisionTokens<CP>;
          static const CP complexity(nullptr);
          static const NP nesting(nullptr);
          std::set<std::size_t> decisions = fp::types_of(hl::java::kDecisions<CP>);
          decisions.insert({D::Whitespace, D::NEWLINE, D::LEFT_PAREN});
          return std::vector<fp::TableSet>{
              {"decision patterns", &complexity.getVocabulary(), decisions,
               fp::rule_tokens(complexity.getATN(), {CP::RuleComplexity}, true)},
              {"nesting words", &nesting.getVocabulary(), fp::types_of(hl::java::kNestingKeywords<NP>),
               fp::first_tokens_of(nesting.getATN(), NP::RuleComplexity)},
          };
        }),
});

}  // namespace
