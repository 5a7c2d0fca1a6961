// The fast paths of apex: what each stands in for and the texts it is held to.

#include <string>
#include <vector>

#include "ApexComplexityLexer.h"
#include "ApexComplexityParser.h"
#include "ApexConsecutiveAssertionsLexer.h"
#include "ApexConsecutiveAssertionsParser.h"
#include "ApexLexer.h"
#include "ApexNestedComplexityLexer.h"
#include "ApexParser.h"
#include "hotspots_lumora/languages/apex/apex_measure_counters.hpp"
#include "hotspots_lumora/languages/apex/apex_measure_lexers.hpp"
#include "hotspots_lumora/languages/apex/apex_nesting_scan.hpp"
#include "hotspots_lumora/languages/apex/apex_repeated_assertions.hpp"
#include "hotspots_lumora/languages/apex/apex_scan_parser.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"
#include "support/hand_lexer_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

// The assertion runs of a test's body as the grammar's own parse gives them.
const hl::AssertionParser* apex_assertion_grammar() {
  static const auto grammar = hl::make_assertion_parser(
      "apex-assertions-grammar",
      hl::parser_spec<hl::generated::ApexConsecutiveAssertionsLexer, hl::generated::ApexConsecutiveAssertionsParser,
                      hl::ApexRepeatedAssertions>(
          [](hl::generated::ApexConsecutiveAssertionsParser& p) { return p.singlefunctionscope(); }));
  return &*grammar;
}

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
template <class Parser>
vx_test::TwoStageTree scan_tree(const std::string& text) {
  return vx_test::two_stage_tree<hl::generated::ApexLexer, Parser>(
      text, [](auto& p) -> antlr4::ParserRuleContext* { return p.translationunit(); }, {});
}

// Members stitched in any order, alone and inside a class: bodies, accessors, initialisers,
// nested types and the brackets that open and close them.
const std::vector<std::string> apex_members = {
    "public void f(Integer a) { if (a) { b(); } }", "public Integer n { get { return n; } private set; }",
    "public String s { get; set; }", "A() { this(1); }", "x = new Foo() { a(); };", "class B { void k() { } }",
    "if (d) { e(); }", "{ }", "( ) { }", "(", ")", "{", "}", "get", "set", "private", ";", "static T m(T t) { }",
    "interface I { void g(); }", "trigger T on A (before insert) { }", "\n"};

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
                          "void f() { switch on k { when 1 } { } }"
         },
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
                        .note = "constructs, bodies, strings and comments that start and stop"}}},
        hl::scan_apex_nesting_text, hl::apex_nesting_grammar_parser("apex-nested-complexity-grammar"), ".cls"),
    fp::lexer_twin<hl::ApexScanLexer, hl::generated::ApexLexer>(
        {.id = "apex-scan-lexer",
         .language = "apex",
         .reference = "generated ApexLexer",
         .serves = {"apex-functions", "apex-method-arguments", "apex-cohesion"},
         .pinned = kWideNames,
         .fixture_extensions = {".cls", ".trigger"},
         .corpus_variable = "VX_APEX_CORPUS",
         .generated = {{.form = fp::Form::stitched, .words = kLexerWords, .count = 6000, .seed = 20261228,
                        .note = "literals across lines, escapes, comments, dotted names and keywords in any letter case"}}}),
    fp::hand_lexer<hl::generated::ApexComplexityLexer>(
        {.id = "apex-complexity-lexer",
         .language = "apex",
         .reference = "generated ApexComplexityLexer",
         .serves = {"apex-complexity"},
         .pinned = kWideNames,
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
         .pinned = kWideNames,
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
         .pinned = kWideNames,
         .fixture_extensions = {".cls", ".trigger"},
         .corpus_variable = "VX_APEX_CORPUS",
         .generated = {{.form = fp::Form::stitched, .words = kLexerWords, .count = 6000, .seed = 20261228,
                        .note = "literals across lines, escapes, comments, dotted names and keywords in any letter case"}}}),
    fp::prediction(
        {.id = "apex-scan-prediction",
         .language = "apex",
         .reference = "ApexScan grammar `translationunit` trees",
         .serves = {"apex-functions"},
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
         .generated = {{.form = fp::Form::token_soup,
                        .words = {"class", "trigger", "on", "A", "x", "(", ")", "{", "{", "}", "}", ";",
                                  "=", "new", "get", "set", "final", "~", "<", ">", ",", "[]", "'s'",
                                  "private", "\n"},
                        .count = 2000,
                        .around = {{"class C {\n  ", "\n}\nclass D { void g() { } }\n"}},
                        .note = "soups of the words members are made of, alone and inside a class"},
                       // the soups whose brackets nest are the only texts whose bodies are passed over
                       {.form = fp::Form::token_soup,
                        .words = apex_members,
                        .count = 300,
                        .around = {{"class C {\n", "\n}"}},
                        .note = "members stitched in any order, alone and inside a class"},
                       {.form = fp::Form::nesting_soup,
                        .words = apex_members,
                        .count = 300,
                        .around = {{"class C {\n", "\n}"}},
                        .note = "members stitched in any order with their brackets nesting, alone and inside a class"}},
         .stop_at_first_difference = true},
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
                        .note = "decision words in any case, blanks and line ends before their parenthesis, quotes and comments"}}},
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
                        .note = "the fragments where statements start, stop, nest or fail to end"}}},
        "FooTest.cls", apex_assertion_grammar),
});

}  // namespace
