// The fast paths of groovy: what each stands in for and the texts it is held to.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "GroovyConsecutiveAssertionsLexer.h"
#include "GroovyConsecutiveAssertionsParser.h"
#include "GroovyLexer.h"
#include "GroovyMethodArgumentsLexer.h"
#include "GroovyMethodArgumentsParser.h"
#include "GroovyNestedComplexityLexer.h"
#include "GroovyParser.h"
#include "GroovyNestedComplexityParser.h"
#include "JavaComplexityLexer.h"
#include "JavaComplexityParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/groovy/groovy_listeners.hpp"
#include "hotspots_lumora/languages/groovy/groovy_lexers.hpp"
#include "hotspots_lumora/languages/groovy/groovy_measure_texts.hpp"
#include "hotspots_lumora/languages/groovy/groovy_words.hpp"
#include "hotspots_lumora/languages/java/java_measure_counters.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"
#include "support/passed_bodies_entry.hpp"
#include "support/word_tables.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;

// The assertion lexer feeds no parser: its tokens are compared as lexed.
class GroovyAssertionLexer : public hl::LexedTokenSource {
 public:
  explicit GroovyAssertionLexer(hl::LenientInputStream* chars) : LexedTokenSource(chars, hl::lex_groovy_assertions) {}
};

// Bodies and blocks the scan grammar's fast stage passes over as one run of tokens. Nothing
// inside a body or a script's block is a function, a class or a feature of its own.
const std::vector<vx_test::PassedCase> kPassedCases{
    {"nested blocks", "class A {\n  int f(int a) {\n    if (a > 0) { while (a > 1) { a-- } }\n    return 0\n  }\n}\n", true},
    {"empty bodies and blocks", "class A { def f() {} \n def g() { {} } }\ndef h(x) { }", true},
    {"braces in strings, slashy strings and comments",
     "def s() { return '}{' + \"}\" + \"\"\"\n{\n\"\"\" }\ndef r(t) { t =~ /\\{([^}]*)\\}/ // }\n}\n"
     "def c() { x = '}' ; y = 1 }",
     true},
    {"functions, closures and classes inside a body stay part of it",
     "def f() {\n  def g(int x) { x }\n  [1].each { y -> h(y) }\n  class L { void m() { } }\n}\ndef next(k) { k }", true},
    {"Spock features with their blocks and closures",
     "class CalcFeatures extends Features {\n  def \"adds #a and #b\"() {\n    given:\n    def c = new Calc()\n"
     "    when:\n    def r = c.add(a, b)\n    then:\n    r == s\n    1 * log.info({ it.contains('x') })\n"
     "    where:\n    a | b || s\n    1 | 2 || 3\n  }\n  def 'fails'() {\n    expect: thrown(IllegalStateException)\n  }\n}\n",
     true},
    {"a script's blocks, calls shaped as declarations beside them",
     "dependencies {\n  compile('a:b:1') { exclude group: 'c' }\n}\ntask('copy') {\n  doLast { println 'done' }\n}\n"
     "if (ready) {\n  start()\n}\n",
     true},
    {"anonymous classes and nested classes",
     "class Worker {\n  def task = new Runnable() {\n    void run() { go { } }\n  }\n"
     "  class In { def m(String s) { [s].collect { it } } }\n}\n",
     true},
    {"a call with a closure assigned, a method after it",
     "class S extends BaseTest {\n  def l = Mock(L) {\n    out(_) >> { 1 }\n  }\n  def f() { if (a) { } }\n}\n"
     "x = build.with(a) { b }\n",
     true},
    {"calls with closures where operands stand, declarations after the ends of types",
     "x = 1 + foo(a) {\n  def m() { }\n}\ncheck(z, each(xs) { it }, [k: make(a) { b }])\nreturn xs.find(b) { c }\n"
     "List<String> names(a) { if (a) { } }\nint[] nums(b) { b }\n",
     true},
};

// A function's lines as the argument measure parses them, its body and the blocks before it
// passed over.
const std::vector<vx_test::PassedCase> kPassedArgumentCases{
    {"a body with blocks", "  List find(String id, int depth, x = 1) {\n    if (id) { [id].each { print it } }\n  }\n", true},
    {"a block before the function on its line", "} else { go() }\nvoid run(Map<String, Integer> m, ... rest) { { } }\n",
     true},
    {"a class header and a stray brace", "class A { static f(int x, y) { x } }", true},
    {"arrays of generic types", "def f(Class<?>[] types, List<String>[] l) {\n  if (l) { types }\n}\n", true},
};

const fp::Registration groovy_fast_paths({
    // The scan grammar passes over a body's tokens to its pairing brace in the fast stage: what
    // the scan's listener reads of the tree is the token-by-token reading's.
    fp::passed_bodies(
        {.id = "groovy-scan-bodies",
         .language = "groovy",
         .reference = "Groovy.g4 `translationunit` read token by token",
         .serves = {"groovy-functions"},
         .fixture_extensions = {".groovy"}},
        fp::scan_stage<hl::GroovyScanLexer, hl::PredictingParser<gen::GroovyParser, hl::TypedClosureSimulator>>(
            [](gen::GroovyParser& p) { return p.translationunit(); },
            {.reads = {vx_test::functions_read<hl::GroovyMethodListener>}}),
        kPassedCases),
    // The argument grammar passes over the body and the blocks before it in the fast stage: the
    // arguments it reads are the token-by-token reading's.
    fp::passed_bodies(
        {.id = "groovy-argument-bodies",
         .language = "groovy",
         .reference = "GroovyMethodArguments.g4 `singlefunctionscope` read token by token",
         .serves = {"groovy-method-arguments"}},
        fp::scan_stage<gen::GroovyMethodArgumentsLexer,
                       hl::PredictingParser<gen::GroovyMethodArgumentsParser, hl::TypedClosureSimulator>>(
            [](gen::GroovyMethodArgumentsParser& p) { return p.singlefunctionscope(); },
            {.reads = {vx_test::arguments_read<hl::arguments::GroovyMethodArgumentsExtractor>}}),
        kPassedArgumentCases),
    fp::lexer_twins<fp::TwinOf<hl::GroovyScanLexer, gen::GroovyLexer>,
                     fp::TwinOf<hl::GroovyNestingLexer, gen::GroovyNestedComplexityLexer>,
                     fp::TwinOf<GroovyAssertionLexer, gen::GroovyConsecutiveAssertionsLexer>>(
        {.id = "groovy-lexers",
         .language = "groovy",
         .reference = "generated Groovy lexers",
         .serves = {"groovy-functions", "groovy-nested-complexity"},
         .pinned = fp::joined({
            "",
            "package a.b\n\nclass A<T> extends B implements C {\n  private int x = 1, y = [1, 2]\n"
            "  @Named('id') List<String>[] f(final String... a, int b = max(1, 2), Map m = [class: X]) throws E, F {\n"
            "    assert a == b\n    if (x && y || z) { return new A() { } }\n  }\n}\n",
            // keywords against names and dotted names, a map key or named argument 'class:'
            "class classes class.x x.class new newer new.x enum enumx trait traits throws throwsx final finals $final",
            "class: class  : class\t:x class\n: [class:Foo] action(class : this) classy: in inx do dox switch",
            // return and the ends of types before names
            "return returns x.return return.x $return return(a) List<T> f() int[] g() a >> b ]] -> a.* i++ --j +-+ ---",
            "interface interfaces interface.x x.interface [interface: a] @interface $interface interface_",
            "record records record.x x.record [record: a] record Point(int x) { } record_",
            ".a .a.b ..a.b ... .... .. a..b a.b. x.1 1.5 1abc a$b.$c $x.y _a._b a$ if$ $if",
            // double-quoted strings: escapes, a quote an escape could take, unterminated, line breaks
            R"("a\"b" x)", R"("\\" x ")", R"("\" ; )", "\"\\\"\n\" x", R"("" "" x)", "\"abc\n\"", "\"\\", "\"",
            R"("a\b\"c\\")", R"("\\\\\")", R"("\'" x)",
            // single-quoted strings, one character between quotes, triple quotes
            "'a' 'ab' '' ''' '''' '\\'' '\\n' '\\\\' '\\\n' 'a\nb' '{' 'class {' 'it''s'", "'\n' '\r' '\\' x '",
            "'''\nif (a) {\n''' x", "''''''''", "'''''", "''' no end", "'''a''''", "'a\\", "'",
            "\"\"\"\nif (a) {\n\"\"\" x", "\"\"\"\"\"\"\"\"", "\"\"\"\"\"", "\"\"\" no end", "\"\"\"a\"\"\"\"",
            // comments and slashy strings where an operand may start, division elsewhere
            "/* class A { */ x /*/ y */ /* no end", "// class A {\nb(); // c\r\nd;", "/**/ /*/ /* a /* b */ c */",
            "x =~ /class \\{([^}]*)\\}/ && y", "a / b / c", "f(/a/, /b\\/c/) [/x/] { /y/ } ; /z/", "/\n/ /\\\n/ /a",
            "x = /\\/ y = / ab", "1 / 2 /3/ (a) /4/ b /5/", "  /lead/ x", "\t/tab", "x ! /a/ ~ /b/ ? /c/ : /d/",
            "a ^ /b/ % /c/ * /d/ - /e/ + /f/ > /g/ < /h/ & /i/ | /j/ , /k/ ; /l/ [ /m/ { /n/ ( /o/ = /p/ ) /q/ ] /r/ } /s/",
            "/*x*/ /y/ //z\n/w/", "/ * /", "(/ /)", "a = /\\", "/\\n/ /\\\\/ /\\//",
            // escaped characters outside strings, blanks and line ends
            "\\{ \\( \\\\ \\\n \\", "\r\r\n\n\r x \f y", "\t \t f\t(x) {\n\t}",
            // the argument grammar's own literals
            "a[] b[ ] c[[]] d[]] <<>> ,=== @@ ... .. [] [", "f(@A(x = 1) final a, b...)",
            // nesting keywords and operators
            "if(a&&b||c&d|e) else for (x in xs) while do switch(k) { case 1: a; }", "elseif forx inin iff 9if a9 _if",
            // assertions
            "assert x\nassertEquals(1, x); reassert(\"assert\"); // assert\n/* assert */ 'a' assertassert",
            "assert a\r\n\r\nassert b\n\n  assert c", "assert", "asser t",
            // non-ASCII and broken UTF-8
            "class \xC3\xA9t\xC3\xA9 { def f\xC3\xA9() { \"\xE2\x82\xAC\" '\xC3\xA9' '\xE2\x82\xAC\xE2\x82\xAC' } }",
            "x \xFF\xFE class A \xED\xA0\x80 ; /\xC3\xA9/ \\\xC3\xA9",
            // letters beyond ASCII in names, and the characters beside them that are none: no-break
            // space, x and division signs, punctuation, arrows, ideographic space, byte-order mark
            "void testUnicodeMëthødName() { çif é.é.a a.é .é }",
            "ªµº\xC2\xA0" "a×b÷cÀÿ —x→y \xE3\x80\x80" "あif \xEF\xBB\xBF" "class A � Ａ０ 𝐀x \xF3\xA0\x80\x81 "
            "\xF4\x8F\xBF\xBF \xCD\x81" "a€℃",
         }, fp::joined(fp::runaway_nesting_texts("a < b; (x) [y] {z} '{' \"(\" "),
                       {fp::repeated("<", static_cast<int>(hl::kMaxBracketNesting) + 1)})),
         .fixture_extensions = {".groovy"},
         .corpus_variable = "VX_GROOVY_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "\"", "\"", "\"\"\"", "'", "'", "'''", "\\", "\\", "/", "/", "*", "/*", "*/", "//", "\n", "\r", "\r\n", " ",
                            "\t", ".", ".", "...", "[", "]", "[]", "class", "class:", "new", "final", "enum", "trait", "throws", "assert",
                            "if", "else", "for", "in", "while", "do", "switch", "return", "a", "x", "_", "$", "0", "9", "(", ")", "{", "}", ";",
                            ":", "@", "<", ">", ",", "=", "&", "&&", "|", "||", "!", "~", "+", "-", "++", "*", "\xC3\xA9", "\xFF", "×", "名",
                            "\xEF\xBB\xBF",
                        },
                        .count = 20000,
                        .seed = 20261229,
                        .note = "quotes, slashes, dotted names, keywords and the letters of other scripts"}},
         .files = {"groovy/groovy_lexers.hpp", "groovy/groovy_lexers.cpp"}}),
    // Groovy bodies are counted by Java's one-pass decision scan over the text the measure
    // prepares (up to a Spock `where:` block, single-quoted strings blotted out), held to the
    // Java complexity grammar's count on that text.
    fp::decision_count(
        {.id = "groovy-measure-text",
         .language = "groovy",
         .reference = "JavaComplexity.g4 `method` over the measured text",
         .serves = {"groovy-complexity"},
         .pinned = {
            "\n  if (a && b || c) { x }", "if (a) { x }", " for (x in xs) { while (y) { z } }",
            "switch (k) { case 1: a; break\n case 2: b }", "try { a } catch (IOException e) { b }",
            "throw new IllegalStateException()", "def v = ok ? 1 : 2", "xs.each { it }", "s = \"if (a && b)\" // while (c)\n",
            "def f(a, b) {\n  if (a && b) { 1 } else { 2 }\n}\n",
            // a Spock feature's where table, a where that is no label
            "def 'max'() {\n  expect:\n  Math.max(a, b) == c\n\n  where:\n  a | b || c\n  1 | 2 || 2\n  3 | 4 || 4\n}\n",
            "def f() {\n  if (a || b) { x }\n  where :\n  a || b\n}\n", "def f() {\n  xs.where { it }\n  if (a || b) { x }\n}\n",
            // single-quoted strings against comments, double quotes and escapes
            "println 'ready?'", "def s = 'a || b && c'", "log.info(' if (x) { y } ')", "def s = '''\n  if (a) { x }\n  b ? c : d\n'''",
            "def s = 'it\\'s ok?' + (a ? 1 : 2)", "def s = \"it's\" + (a ? 1 : 2) + 'b?'", "// don't\n  if (a) { x }",
            "/* it's */ def s = a ? 'x?' : 'y?'", "assert s =~ /it\\'s/ && ok", "def s = 'open\n  if (a) { x }",
            "String status(boolean ok) {\n  println 'Ready? (y || n)'\n  return ok ? 'done: a || b' : 'pending?'\n}\n",
            // wildcards of type arguments beside conditionals and safe navigation
            "def f(Class<?>[] types, String s) {\n  if (s) { s }\n}\n", "Map<?, ?> m\nList< ? extends N > a\n<? super T> c",
            "List<String> xs = ok ? [] : null", "def b = a < c ? a : c", "def n = xs?.size() ?: 0", "f(<?", "f(a, ?",
         },
         .fixture_extensions = {".groovy"},
         .generated = {{.form = fp::Form::stitched,
                        .words = {" ", "\n", "\r\n", "\t", "if", "for", "while", "catch", "throw", "case", "where", ":", "where:", "(",
                                  ")", "{", "}", "&&", "||", "|", "?", ";", "x", "'", "'''", "\"", "\"\"\"", "\\", "//", "/*", "*/",
                                  "/", "\xC3\xA9", "<", ">", ",", "extends", "super"},
                        .count = 1000,
                        .seed = 20261231,
                        .note = "decision words among quotes of both kinds, comments, escapes and where labels"}},
         .files = {"groovy/groovy_measure_texts.hpp", "groovy/groovy_measure_texts.cpp"}},
        "a.groovy", [](const std::string& text) {
          static const auto grammar = hr::cc_parser_for<gen::JavaComplexityLexer, gen::JavaComplexityParser, hl::JavaComplexityCounter>(
              "java-complexity-grammar");
          return (*grammar)("a.groovy", hl::groovy_measured_text(text));
        }),
    // The assertion runs counted in one pass over the tokens.
    fp::assertion_runs(
        {.id = "groovy-assertion-runs",
         .language = "groovy",
         .reference = "GroovyConsecutiveAssertions grammar `singlefunctionscope`",
         .serves = {"groovy-consecutive-assertions"},
         .pinned = {"", "assert", "assert x", "assert\n", "assert x\n", "assert a\n\n\nassert b\n\nx\n",
                    "assert a; assert b\nassert\nassert c\n"},
         .generated = {{.form = fp::Form::token_soup,
                        .words = {"assert", "assertEquals(a, b)", "\n", "\r\n", "x", "==", "{", "}", ";", "\"a\nb\"", "\"assert\"",
                                  "'''\nassert\n'''", "/* assert */", "// assert\n", "'}'", "\u00e9"},
                        .count = 400,
                        .note = "the fragments where statements start, stop, run on or fail to end"}},
         .files = {"groovy/groovy_measure_texts.hpp", "groovy/groovy_measure_texts.cpp"}},
        "FooSpec.groovy",
        fp::assertion_grammar<gen::GroovyConsecutiveAssertionsLexer, gen::GroovyConsecutiveAssertionsParser,
                              hl::GroovyRepeatedAssertions>,
        hl::groovy_assertion_groups),
    // The one-pass nesting scan of the tokens the grammar's parse reads, the closing braces at a
    // function's ends that close nothing left out; the grammar's parse where it declines.
    fp::nesting_scan(
        {.id = "groovy-nesting-scan",
         .language = "groovy",
         .reference = "GroovyNestedComplexity.g4 `method`",
         .serves = {"groovy-nested-complexity"},
         .pinned = {
             "", "def f() {\n  if (a && b) {\n    for (x in xs) { println x }\n  } else if (c || d) {\n  } else {\n  }\n}\n",
             "while (i < n) { i++ }\ndo { x() } while (y)\nswitch (k) { case 1: if (a) { b() }; break }",
             "for (int i = 0; i < n; i++) { }\nfor (x : xs) { }\nfor (def a = b ? c : d; a; ) { }",
             // conditions hold closures and keywords; bodies of one statement
             "if (xs.any { it > 1 }) { a() }\nif (a) b()\nelse c()\nwhile (x) y()",
             // braces in strings, slashy strings and comments; a line of openers being typed
             "if (a) { s = '} if (x) {'; t = \"}\"; r = /}/ } // } while (z) {\n", "def f() {\n  if (a) { if (b) { (((\n}",
             // closing braces at the ends that close nothing, and ones that do
             "} catch (e) {\n  if (a) { b() }\n}", "def m() {\n  if (a) { b() }\n}}", "}} if (a) { } }", "{ } }",
             // letters beyond ASCII around keywords' letters
             "def größe() { çif (a) { x() } größefor (b) { } if (été) { } }",
         },
         .fixture_extensions = {".groovy"},
         .corpus_variable = "VX_GROOVY_CORPUS",
         .files = {"groovy/groovy_measure_texts.hpp", "groovy/groovy_measure_texts.cpp"}},
        +[](std::string_view text) { return hl::scan_groovy_nesting(text); },
        std::make_shared<const hc::MeasureParser<hc::NestingResult>>(hc::MeasureParser<hc::NestingResult>{
            "groovy-nested-complexity-grammar",
            [](std::string_view path, std::string_view text) {
              static const auto grammar = hc::nested_parser_for<gen::GroovyNestedComplexityLexer,
                                                                gen::GroovyNestedComplexityParser,
                                                                hl::GroovyNestedComplexityCounter>("groovy-grammar");
              return (*grammar)(path, hl::without_unopened_closing_braces(text));
            }}),
        ".groovy"),
    // The words every reader takes from the table, as the generated lexers read them, and its
    // sets as the grammars' rules name them.
    fp::word_table(
        {.id = "groovy-words",
         .language = "groovy",
         .reference = "the keywords of the Groovy lexers, GroovyNestedComplexity.g4 `complexity`",
         .serves = {"groovy-functions", "groovy-nested-complexity", "groovy-consecutive-assertions"},
         .files = {"groovy/groovy_words.hpp"}},
        [] {
          using NL = gen::GroovyNestedComplexityLexer;
          return std::vector<fp::TableWords>{
              fp::table_words<gen::GroovyLexer>("scan keywords", hl::groovy::kScanKeywords<gen::GroovyLexer>),
              fp::table_words<NL>("nesting keywords", hl::groovy::kNestingKeywords<NL>),
              fp::table_words<gen::GroovyConsecutiveAssertionsLexer>(
                  "assertion words", hl::groovy::kAssertionStarts<gen::GroovyConsecutiveAssertionsLexer>),
          };
        },
        [] {
          using NP = gen::GroovyNestedComplexityParser;
          static const NP nesting(nullptr);
          // The nesting words, but the for-each's separator `in`, which no construct begins with.
          std::set<std::size_t> nesting_words = fp::types_of(hl::groovy::kNestingKeywords<NP>);
          nesting_words.erase(NP::IN);
          return std::vector<fp::TableSet>{
              {"nesting words", &nesting.getVocabulary(), nesting_words,
               fp::first_tokens_of(nesting.getATN(), NP::RuleComplexity)},
          };
        }),
}, {}, {.language = "groovy", .files = {"groovy/groovy_slashy_string.hpp"}});

}  // namespace
