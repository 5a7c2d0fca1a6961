// The fast paths of apex: what each stands in for and the texts it is held to.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ApexComplexityLexer.h"
#include "ApexComplexityParser.h"
#include "ApexConsecutiveAssertionsLexer.h"
#include "ApexConsecutiveAssertionsParser.h"
#include "ApexLexer.h"
#include "ApexNestedComplexityLexer.h"
#include "ApexNestedComplexityParser.h"
#include "ApexParser.h"
#include "hotspots_lumora/languages/apex/apex_listeners.hpp"
#include "hotspots_lumora/languages/apex/apex_measure_lexers.hpp"
#include "hotspots_lumora/languages/apex/apex_measures.hpp"
#include "hotspots_lumora/languages/apex/apex_scan_parser.hpp"
#include "hotspots_lumora/languages/apex/apex_words.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"
#include "support/hand_lexer_entries.hpp"
#include "support/kept_cohesion_entry.hpp"
#include "support/passed_bodies_entry.hpp"
#include "support/passed_runs.hpp"
#include "support/predicted_trees.hpp"
#include "support/word_tables.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

// The pieces the measure lexers' rules turn on, run into each other. Letters beyond ASCII among
// them (Latin-1, Greek, CJK; 'İ' and 'ı', which fold to no ASCII keyword letter), and characters
// beyond ASCII that are no letters: the times sign, an arrow, the no-break space and the
// byte-order mark.
const std::vector<std::string> kLexerWords = {
    "'",  "'",   "\\",    "\\",  "/",   "*",   "/*",     "*/",    "//",   "\n",  "\r",  "\r\n",  " ",
    "\t", "if",  "else",  "for", "while", "do", "when", "catch", "throw", "return", "0", "9",  "A",
    "f",  "x",   "_",     "$",   "&",   "&&",  "|",      "||",    "?",    "??",   "(",   ")",   "{",   "}",
    "[",  "]",   ":",     ";",   "\"",  "\xC3\xA9", "\xFF", ".", ".", "[]", "<", ">", ",", "=", "~",
    "class", "trigger", "new", "get", "set", "on", "final", ".class", "a.b", "assert", "System.assert", "System",
    "IF", "Else", "FOR", "While", "DO", "When", "CATCH", "Throw", "Return", "Class", "TRIGGER", "New", "GET", "Set",
    "ON", "Final", ".CLASS", "ASSERT", "system.Assert", "\u00F6", "\u03A3", "\u8BA1", "\u0130", "\u0131",
    "\u00D7", "\u2192", "\u00A0", "\uFEFF",
};

// Names with letters beyond ASCII: inside, at the start, before a keyword's letters (in any
// letter case), dotted; and the characters beyond ASCII beside them that are no letters.
const std::vector<std::string> kWideNames = {
    "public Integer berechneGröße(Integer a, Integer b) { if (a > b) { return a; } return b; }",
    "public class Ünïcode { void 计算() { } Σ.Straße.x f(Größe g) { } Integer größe { get; set; } }",
    "çif (a) { b(); } größefor (x) { } éWHILE (c); ëdo { } ïwhen 1 { } If (été) { } ĉlass Ñew İf (x) ıf (y)",
    "a\u00A0if (b) \uFEFFc \u00D7 d×e → f ª µ º À÷ÿ .é .é.a a.é ö.class Ö.CLASS 1ö",
};
// Which bodies a text's fast stage passes over: some, or none.
struct PassedCase {
  std::string text;
  bool passes;
};

const std::vector<PassedCase> kPassedCases = {
    // methods with nested blocks
    {"public class A {\n  private Integer n;\n  public Integer f(Integer a) {\n"
     "    if (a > 0) { while (a > 1) { a--; } }\n    return n;\n  }\n  public A() { }\n}\n",
     true},
    // properties, initialisers and blocks in a class body
    {"public class P {\n  public Integer c { get { if (c == null) { c = 0; } return c; } private set; }\n"
     "  public Map<String, Integer> m = new Map<String, Integer>() { };\n  { init(); }\n  void g() {}\n}\n",
     true},
    // braces in strings, SOQL and generic parameters
    {"class Q {\n  List<Account> f(List<Map<String, Id>> rows, Set<Id> ids) {\n    String s = '}{';\n"
     "    return [SELECT Id FROM Account WHERE Id IN :ids];\n  }\n  void t() { Type x = A.class; }\n}\n",
     true},
    // nested classes beside methods
    {"public class O {\n  void a() { }\n  public class I {\n    Integer b(Integer x) { { return x; } }\n  }\n"
     "  void c() { }\n}\n",
     true},
    // a trigger, an interface (which the grammar reads as a block), no brace at all
    {"trigger T on Account (before insert) {\n  for (Account a : Trigger.new) { a.Name = 'x'; }\n}\n", true},
    {"public interface I { void f(); Integer g(String s); }\n", true},
    {"Integer n = 1;\nString s;\n", false},
    // `class` in a body or block, at any depth: the fast stage fails there as the reading does
    {"class A {\n  void f() { class B { } }\n  void g() { }\n}\n", false},
    {"class A {\n  void f() { if (x) { while (y) { class C { void h() { } } } } }\n}\n", false},
    {"class A {\n  { class D { } }\n}\n", false},
    {"class A {\n  Integer p { get { { class E { } } return 1; } }\n}\n", false},
};

// What the scan's listener and the cohesion listener read of a tree.
std::vector<std::string> scan_readings(antlr4::ParserRuleContext* root) {
  return fp::joined(vx_test::functions_read<hl::ApexMethodListener>(root),
                    vx_test::functions_read<hl::cohesion::ApexCohesionPropertiesListener>(root));
}

// Members stitched in any order, alone and inside a class: bodies, accessors, initialisers,
// nested types and the brackets that open and close them.
const std::vector<std::string> apex_members = {
    "public void f(Integer a) { if (a) { b(); } }", "public Integer n { get { return n; } private set; }",
    "public String s { get; set; }", "A() { this(1); }", "x = new Foo() { a(); };", "class B { void k() { } }",
    "if (d) { e(); }", "{ }", "( ) { }", "(", ")", "{", "}", "get", "set", "private", ";", "static T m(T t) { }",
    "interface I { void g(); }", "trigger T on A (before insert) { }", "\n"};

// A text's scan tree through `Parser`, with whether its parse needed the full-context pass.
template <class Parser>
vx_test::TwoStageTree scan_tree(const std::string& text) {
  return vx_test::two_stage_tree<hl::ApexScanLexer, Parser>(
      text, [](auto& p) -> antlr4::ParserRuleContext* { return p.translationunit(); }, {});
}

// Runs of the tokens a method's type signature takes, ended by each token that ends one: a
// name and its parameters, a destructor's name, a field's `;` or `=`, an accessor's brace, a
// class, a trigger, a stray closer and the end of the text.
const std::vector<std::string> kRunTexts = {
    "a a a a a a\nclass A { void f() { } }", "a b c d Integer f(Integer x) { return x; }", "a b c ~ f() { }",
    "a b c ~f(", "a b c x;", "a b c x = 1;", "a b c x = new Foo() { };", "a b c get { return 1; }",
    "a b c n { get; set { } }", "a b class C { a b c void g() { } }", "a b c trigger T on A (before insert) { }",
    "a b c ) d e f(g) { }", "a b c } d e", "a b c", "a\"\"\"b \"\" x y(z) { }", "/*/*/*/* a b f() { }",
    "public static final List<Map<String, Id>> rows;", "global with sharing class B { x y z w }",
    "a b c f() d e g() { } h", std::string(9, '\0') + "a f() { }" + std::string(5, '\0'), "a a ( ) { } b b",
    "a b c { } d e f() { }", "a b f(Integer x, String y) z { }", "a b f(1) { } c d", "~ ~ ~ a() { }",
};

// The words of members and of the runs before them.
const std::vector<std::string> kMemberWords = {
    "class", "trigger", "on", "A", "x", "(", ")", "{", "{", "}", "}", ";", "=", "new", "get", "set", "final",
    "~", "<", ">", ",", "[]", "'s'", "private", "\n", "a b c", "\"", "/*", "*/", "Integer", "a.b",
};

// The cases where the lexers' longest-match rules are subtle.
const std::vector<std::string> kSubtleCases = {
      "",
      "void f() {\n  if (a && b || c ? d : e) { return; }\n}\n",
      // string literals: escapes, a quote an escape could take, line breaks, unterminated
      R"('a\'b' x)", R"('\\' x ')", R"('\' ; )", "'\\'\n' x", R"('\\\' y' z')", R"('' '' x)", "'abc\ndef' if",
      R"('a\b\'c\\')", R"(s = '\'' + x;)", "'\\", "'", R"('\\\\\')", "'\"' \"x\" '\\n'",
      // comments
      "/* if ( */ x /*/ y */ /* no end", "// if (a) {\nb(); // c\r\nd;", "a / b /", "/**/ /*/", "/* a */ /* b",
      // keywords inside words, identifiers, line ends
      "notify(); elseif (x) ifx(); iff (y); _if (z); do1 { } doo whenever when(x) dowhile", "\r\r\n\n\r",
      "\t \t if\t(x)", "for(;;) while(x) catch (e) throw e; when 1 { } returnx; switch on y {}",
      "A1_b if1 _ __ 9if else_ Else IF",
      // non-ASCII and broken UTF-8
      "if (\xC3\xA9 && '\xE2\x82\xAC') { '\xC3\xA9' }", "x \xFF\xFE if (a) \xED\xA0\x80 ;",
      "[SELECT Id FROM Account WHERE Name = :n AND x != null] & | &&& |||",
      // the scan lexer's literals, keywords, dotted names and quoted characters
      "public class A { private String x = 'a'; public Integer y { get; set; } final List<Id>[] z; ~A() { } }",
      "trigger T on Account (before insert) { new X(); } triggers on1 getx set.x get .class .classes a.b.c a.b. .a",
      ".a.b ..a.b a..b x.1 1.5 1abc a$b Foo.class .class.x class.x new.x newer ''' '' 'a' '\\'' ' '\n' 'x",
      "System.assertEquals(1, x); assert y; reassert('assert;'); System.asser System .assert Assert.isTrue(a);",
      "'''' ''''' '\\'' a[] b[ ] c[[]] <<>> ,== ~~ '\n'' ''\n'",
      // keywords in any letter case, and longer words that stay names
      "Public Class A { Get; SET { } } TRIGGER T ON x NeW y FINAL z Foo.CLASS .Class .CLASSES IF (a) ELSE If",
      "For (;;) WHILE (x) When Do Catch (e) THROW e; RETURN iFF ifX Classes Getter rethrow shouldThrow x",
      "SYSTEM.ASSERT(x); Assert.areEqual(a, b); system.assertEquals(c); ASSERTx; System.Asser",
      // the null-coalescing operator beside a lone '?' and a safe navigation
      "a ?? b ??? c ???? d?.e ? f : g '??' /* ?? */ ?",
};

// The pinned texts of the lexer twins: the subtle cases, names beyond ASCII, and texts nested
// past every parse's limit by each bracket beside comparisons and closed brackets as many times
// over.
std::vector<std::string> lexer_texts() {
  return fp::joined(fp::joined(kSubtleCases, kWideNames), fp::runaway_nesting_texts("a < b; (x) [y] {z} '{' "));
}

const fp::Registration apex_fast_paths({
    fp::nesting_scan(
        {.id = "apex-nesting-scan",
         .language = "apex",
         .reference = "ApexNestedComplexity.g4 `method`",
         .serves = {"apex-nested-complexity"},
         .declined = {
// braces that do not pair
                          "void f() { if (a) { }", "void f() { } }",
                          // plain tokens whose braces do not pair: the text as a whole decides
                          "void f() { if (a) x } y; }", "void f() { if (a) x { y; } }", "void f() { while (a }) { } }",
                          "void f() { if (a } { } }",
                          // a `when` head that takes a '}'
                          "void f() { switch on k { when 1 } { } }"},
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " ",          "\n",          "if",          "else",         "for",          "while",         "do",
                            "when",       "switch on k ", "(",          ")",            "{",            "}",             ";",
                            ":",          "&&",          "||",          "x",            "f(a)",         "'}'",           "'\\''",
                            "/* { */",    "// if (\n",   "if (a && b) ", "else if (c) ", "while (d) ",  "for (i = 0; i < n; i++) ",
                            "for (A a : v || w) ", "do { x; } while (e);", "do ", "when 'a', 'b' ", "when else ", "{ y; }",
                            "z;",         "new Set<Id>{a}", "\u00E7", "gr\u00F6\u00DFe", "\u540D"
                        },
                        .count = 1500,
                        .seed = 20261228,
                        .least_taken_percent = 25,
                        .note = "constructs, bodies, strings and comments that start and stop"}},
         .files = {"apex/apex_measures.hpp", "apex/apex_measures.cpp"}},
        hl::scan_apex_nesting_text, hl::apex_nesting_grammar_parser("apex-nested-complexity-grammar"), ".cls"),
    fp::lexer_twin<hl::ApexScanLexer, hl::generated::ApexLexer>(
        {.id = "apex-scan-lexer",
         .language = "apex",
         .reference = "generated ApexLexer",
         .serves = {"apex-functions", "apex-method-arguments", "apex-cohesion"},
         .pinned = lexer_texts(),
         .fixture_extensions = {".cls", ".trigger"},
         .corpus_variable = "VX_APEX_CORPUS",
         .generated = {{.form = fp::Form::stitched, .words = kLexerWords, .count = 6000, .seed = 20261228,
                        .note = "literals across lines, escapes, comments, dotted names and keywords in any letter case"}},
         .files = {"apex/apex_measure_lexers.hpp", "apex/apex_measure_lexers.cpp"}}),
    fp::hand_lexer<hl::generated::ApexComplexityLexer>(
        {.id = "apex-complexity-lexer",
         .language = "apex",
         .reference = "generated ApexComplexityLexer",
         .serves = {"apex-complexity"},
         .pinned = lexer_texts(),
         .fixture_extensions = {".cls", ".trigger"},
         .corpus_variable = "VX_APEX_CORPUS",
         .generated = {{.form = fp::Form::stitched, .words = kLexerWords, .count = 6000, .seed = 20261228,
                        .note = "literals across lines, escapes, comments, dotted names and keywords in any letter case"}}},
        [](const std::string& text) { return hl::lex_apex_complexity(text); }, true),
    fp::hand_lexer<hl::generated::ApexNestedComplexityLexer>(
        {.id = "apex-nesting-lexer",
         .language = "apex",
         .reference = "generated ApexNestedComplexityLexer",
         .serves = {"apex-nested-complexity"},
         .pinned = lexer_texts(),
         .fixture_extensions = {".cls", ".trigger"},
         .corpus_variable = "VX_APEX_CORPUS",
         .generated = {{.form = fp::Form::stitched, .words = kLexerWords, .count = 6000, .seed = 20261228,
                        .note = "literals across lines, escapes, comments, dotted names and keywords in any letter case"}}},
        [](const std::string& text) { return hl::lex_apex_nesting(text); }, true),
    fp::lexer_twin<hl::ApexAssertionLexer, hl::generated::ApexConsecutiveAssertionsLexer>(
        {.id = "apex-assertion-lexer",
         .language = "apex",
         .reference = "generated ApexConsecutiveAssertionsLexer",
         .serves = {"apex-consecutive-assertions"},
         .pinned = lexer_texts(),
         .fixture_extensions = {".cls", ".trigger"},
         .corpus_variable = "VX_APEX_CORPUS",
         .generated = {{.form = fp::Form::stitched, .words = kLexerWords, .count = 6000, .seed = 20261228,
                        .note = "literals across lines, escapes, comments, dotted names and keywords in any letter case"}}}),
    // The scan grammar passes over a body's or block's tokens to its pairing brace in the fast
    // stage: what the scan's and the cohesion listener read of the tree is the token-by-token
    // reading's; a body or block holding `class`, at any depth, fails the fast stage as the
    // reading does.
    fp::passed_bodies(
        {.id = "apex-scan-bodies",
         .language = "apex",
         .reference = "Apex.g4 `translationunit` read token by token",
         .serves = {"apex-functions", "apex-method-arguments", "apex-cohesion"},
         .pinned = {
             // classes, constructors, methods, properties with and without accessor bodies, fields
             "public with sharing class A extends B implements I {\n  public A(Integer x) { this.x = x; }\n"
             "  public Integer n { get { if (n == null) { n = 0; } return n; } private set; }\n"
             "  public String s { get; set; }\n  private Integer c = 0;\n"
             "  public static Map<Id, List<Account>> by(List<Account> rows) { for (Account a : rows) { if (a) { } } return null; }\n}\n",
             // inner classes, interfaces, enums, initialisers with bodies, methods named get and set
             "global class O {\n  class I { void f() { } }\n  interface J { void g(); }\n  enum E { X, Y }\n"
             "  x = new Foo() { a(); };\n  public static O get() { return o; }\n  public void set(String k) { m.put(k); }\n}\n",
             // a trigger, blocks after conditions, statements without braces
             "trigger T on Account (before insert, after update) {\n  if (Trigger.isBefore) { for (Account a : Trigger.new) { } }\n"
             "  else if (x) y(); else { z(); }\n}\n",
             // unbalanced and broken texts, and the class keyword inside a body
             "class A {\n  void f() {\n    if (x) {\n}\n", "class A {\n}\n}\nclass B { void g() { } }\n", "class", "void f(",
             "class A { void f() { class B { } } void g() { } }", "class A { void f() { } } ) {", "= new X() { ;",
             "class A { n { get { } set; } m { set; } k { private get { } } }",
         },
         .fixture_extensions = {".cls", ".trigger"},
         .corpus_variable = "VX_APEX_CORPUS",
         .generated = {{.form = fp::Form::nesting_soup,
                        .words = apex_members,
                        .count = 300,
                        .around = {{"class C {\n", "\n}"}},
                        .note = "members stitched in any order with their brackets nesting, alone and inside a class"}}},
        fp::scan_stage<hl::ApexScanLexer, hl::ApexScanParser>(
            [](hl::ApexScanParser& p) { return p.translationunit(); },
            {.reads = {scan_readings}}),
        kPassedCases),
    // The scan walks the cohesion listener over its tree and keeps that reading for the
    // cohesion measure of the same text.
    fp::kept_cohesion<hl::KeptCohesion<hl::cohesion::ApexCohesionPropertiesListener>>(
        {.id = "apex-kept-cohesion",
         .language = "apex",
         .reference = "the cohesion measure's own parse (Apex.g4 `translationunit`)",
         .serves = {"apex-cohesion"},
         .pinned = fp::joined(fp::case_texts(kPassedCases),
                              {"", "public class A {\n  private Integer n;\n  public Integer f() { return n; }\n}\n",
                               "class A {\n  void f() {\n", "class A { } }", "a b c"}),
         .fixture_extensions = {".cls"},
         .corpus_variable = "VX_APEX_CORPUS",
         .files = {"apex/apex_registration.cpp"}},
        "A.cls"),
    // The member predictions along a run of signature tokens, from the answer at its first one,
    // held to the engine reading every token from every member's first.
    fp::prediction(
        {.id = "apex-scan-prediction",
         .language = "apex",
         .reference = "Apex.g4 `translationunit` trees",
         .serves = {"apex-functions", "apex-method-arguments", "apex-cohesion"},
         .pinned = fp::joined(fp::joined(fp::case_texts(kPassedCases), kRunTexts), fp::runaway_nesting_texts("a b ")),
         .fixture_extensions = {".cls", ".trigger"},
         .corpus_variable = "VX_APEX_CORPUS",
         .generated = {{.form = fp::Form::token_soup,
                        .words = kMemberWords,
                        .count = 2000,
                        .seed = 20270103,
                        .around = {{"class C {\n  ", "\n}\nclass D { void g() { } }\n"}},
                        .note = "soups of the words members and runs are made of, alone and inside a class"}},
         .files = {"apex/apex_scan_parser.hpp"}},
        scan_tree<hl::ApexScanParser>, scan_tree<hl::generated::ApexParser>),
    // One pass over the text in place of the complexity grammar's patterns.
    fp::decision_count(
        {.id = "apex-decision-count",
         .language = "apex",
         .reference = "ApexComplexity grammar `method`",
         .serves = {"apex-complexity"},
         .pinned = {// patterns that end at the end of the text, and a pattern's blank not reused by the next
                    " if", " if ", " for (", "catch", "catch (", "throw", "when ", "throw if (x)", " ?",
                    // keywords in any letter case, at most one blank before their parenthesis
                    " If (x) IF (x)\n} ELSE iF (y) { } While (z) FOR (;;) Catch (e) THROW e; When 1", " for\t  (x)",
                     " if/* note */(x)", " if /* note */ (x)", "x;\rif (y)", "x;\r\nif (y)", "a ??? b", "x = a?\?(b ? c : d);",
                    // keywords' letters inside names with letters beyond ASCII are no keyword
                    " çif (a) größefor (x) ïWhile (y) ëcatch (e) ñthrow e; üwhen 1 if (été) İf (z)"},
         .fixture_extensions = {".cls", ".trigger"},
         .generated = {{.form = fp::Form::stitched,
                        .words = {" ",     "\n",   "\r",  "\t",   "if",   "If",     "else",  "for",  "while", "do",   "catch",
                                  "throw", "when",  "switch on x", "(",  ")",   "{",      "}",     ";",    "?",     "??",   "?.",
                                  "&&",    "&",     "||",   "'",     "\\'", "/*",     "*/",    "//",   "x",     "e",    "format",
                                  "rethrow", "\xC3\xA9", "größe", "ç", "名", "×"},
                        .count = 600,
                        .seed = 20261231,
                        .note = "decision words in any case, blanks and line ends before their parenthesis, quotes and comments"}},
         .files = {"apex/apex_measures.hpp", "apex/apex_measures.cpp"}},
        "Account.cls", [](const std::string& text) {
          static const auto grammar = hl::parser_spec<hl::generated::ApexComplexityLexer, hl::generated::ApexComplexityParser,
                                                      hl::ApexComplexityCounter>(
              [](hl::generated::ApexComplexityParser& p) { return p.method(); });
          return hl::run_parse(grammar, [](auto& counter) { return counter.complexityValue(); }, "Account.cls", text);
        }),
    // The assertion runs counted in one pass over the tokens.
    fp::assertion_runs(
        {.id = "apex-assertion-runs",
         .language = "apex",
         .reference = "ApexConsecutiveAssertions.g4 `singlefunctionscope`",
         .serves = {"apex-consecutive-assertions"},
         // More unmatched openers than a parse keeps: read by the grammar.
         .pinned = {fp::repeated("{", 12) + "System.assert(x); System.assert(x);\nx;", "System.assert(x);" + fp::repeated("(", 10) + ";",
                    "f(System.assert(x);\n" + fp::repeated("[", 9) + "System.assert(x);}"},
         .generated = {{.form = fp::Form::stitched,
                        .words = {"assert", "System.assert", "System.assertEquals(a, b)", "assertNotEquals", "'a; b'", "'\\''", "';'",
                                  ";", " ", "\n", "\r\n", "x", "(", ")", "{", "}", "/* ; */", "// ;\n", "\u00e9"},
                        .count = 1500,
                        .seed = 20261228,
                        .note = "the fragments where statements start, stop, nest or fail to end"}},
         .files = {"apex/apex_registration.cpp"}},
        "FooTest.cls", fp::assertion_grammar<hl::generated::ApexConsecutiveAssertionsLexer,
                              hl::generated::ApexConsecutiveAssertionsParser, hl::ApexRepeatedAssertions>),
    // The words every reader takes from the table, as the generated lexers read them (in any
    // letter case), and its sets as the grammars' rules name them.
    fp::word_table(
        {.id = "apex-words",
         .language = "apex",
         .reference = "the keywords of the Apex lexers, ApexComplexity.g4 `complexity`, ApexNestedComplexity.g4 "
                      "`complexity`",
         .serves = {"apex-functions", "apex-complexity", "apex-nested-complexity", "apex-consecutive-assertions"},
         .files = {"apex/apex_words.hpp"}},
        [] {
          using CL = hl::generated::ApexComplexityLexer;
          using NL = hl::generated::ApexNestedComplexityLexer;
          using AL = hl::generated::ApexConsecutiveAssertionsLexer;
          return std::vector<fp::TableWords>{
              fp::table_words<CL>("complexity keywords", hl::apex::kComplexityKeywords<CL>),
              fp::table_words<CL>("decisions", hl::apex::kDecisions<CL>),
              fp::table_words<NL>("nesting keywords", hl::apex::kNestingKeywords<NL>),
              fp::table_words<hl::generated::ApexLexer>("scan keywords", hl::apex::kScanKeywords<hl::generated::ApexLexer>),
              fp::table_words<AL>("assertion words", hl::apex::kAssertionStarts<AL>),
          };
        },
        [] {
          using CP = hl::generated::ApexComplexityParser;
          using NP = hl::generated::ApexNestedComplexityParser;
          using D = hl::apex::DecisionTokens<CP>;
          static const CP complexity(nullptr);
          static const NP nesting(nullptr);
          std::set<std::size_t> decisions = fp::types_of(hl::apex::kDecisions<CP>);
          decisions.insert({D::Whitespace, D::NEWLINE, D::LEFT_PAREN});
          return std::vector<fp::TableSet>{
              {"decision patterns", &complexity.getVocabulary(), decisions,
               fp::rule_tokens(complexity.getATN(), {CP::RuleComplexity}, true)},
              {"nesting words", &nesting.getVocabulary(), fp::types_of(hl::apex::kNestingKeywords<NP>),
               fp::first_tokens_of(nesting.getATN(), NP::RuleComplexity)},
          };
        }),
});

}  // namespace
