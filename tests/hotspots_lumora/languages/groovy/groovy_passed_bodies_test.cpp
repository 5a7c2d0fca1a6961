// Bodies and blocks that the fast stages of the Groovy function scan and argument parse pass
// over as one run of tokens: the functions the scan reads (names, spans, body texts, the
// arguments it hands on) and the arguments the argument parse reads are those of the grammars'
// token-by-token reading, which the same parse gives with a parse listener attached. Nothing
// inside a body or a script's block is a function, a class or a feature of its own, passed or
// read.
#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "GroovyMethodArgumentsParser.h"
#include "GroovyParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/groovy/groovy_function_listener.hpp"
#include "hotspots_lumora/languages/groovy/groovy_lexers.hpp"
#include "hotspots_lumora/languages/groovy/groovy_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "support/passed_runs.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

using ScanParser = hl::PredictingParser<gen::GroovyParser, hl::TypedClosureSimulator>;
using ArgumentsParser = hl::PredictingParser<gen::GroovyMethodArgumentsParser, hl::TypedClosureSimulator>;

const auto kScanStart = [](gen::GroovyParser& p) { return p.translationunit(); };
const auto kArgumentsStart = [](gen::GroovyMethodArgumentsParser& p) { return p.singlefunctionscope(); };

struct Case {
  const char* what;
  std::string text;
};

TEST(GroovyPassedBodies, TheScanFindsTheFunctionsOfTheGrammarsReading) {
  const std::vector<Case> cases{
      {"nested blocks", "class A {\n  int f(int a) {\n    if (a > 0) { while (a > 1) { a-- } }\n    return 0\n  }\n}\n"},
      {"empty bodies and blocks", "class A { def f() {} \n def g() { {} } }\ndef h(x) { }"},
      {"braces in strings, slashy strings and comments",
       "def s() { return '}{' + \"}\" + \"\"\"\n{\n\"\"\" }\ndef r(t) { t =~ /\\{([^}]*)\\}/ // }\n}\n"
       "def c() { x = '}' ; y = 1 }"},
      {"functions, closures and classes inside a body stay part of it",
       "def f() {\n  def g(int x) { x }\n  [1].each { y -> h(y) }\n  class L { void m() { } }\n}\ndef next(k) { k }"},
      {"Spock features with their blocks and closures",
       "class CalcFeatures extends Features {\n  def \"adds #a and #b\"() {\n    given:\n    def c = new Calc()\n"
       "    when:\n    def r = c.add(a, b)\n    then:\n    r == s\n    1 * log.info({ it.contains('x') })\n"
       "    where:\n    a | b || s\n    1 | 2 || 3\n  }\n  def 'fails'() {\n    expect: thrown(IllegalStateException)\n  }\n}\n"},
      {"a script's blocks, calls shaped as declarations beside them",
       "dependencies {\n  compile('a:b:1') { exclude group: 'c' }\n}\ntask('copy') {\n  doLast { println 'done' }\n}\n"
       "if (ready) {\n  start()\n}\n"},
      {"anonymous classes and nested classes",
       "class Worker {\n  def task = new Runnable() {\n    void run() { go { } }\n  }\n  class In { def m(String s) { [s].collect { it } } }\n}\n"},
  };
  for (const Case& c : cases) {
    const auto r = vx_test::passing_beside_reading<hl::GroovyMethodListener, hl::GroovyScanLexer, ScanParser>(c.text, kScanStart);
    EXPECT_FALSE(r.reading.empty()) << c.what;
    EXPECT_EQ(vx_test::passing_apart_from_reading(r), "") << c.what;
  }
}

// The arguments the argument parse reads from a function's lines, passing over or reading its
// body and the blocks before it.
TEST(GroovyPassedBodies, TheArgumentParseReadsTheArgumentsOfTheGrammarsReading) {
  const std::vector<Case> cases{
      {"a body with blocks", "  List find(String id, int depth, x = 1) {\n    if (id) { [id].each { print it } }\n  }\n"},
      {"a block before the function on its line", "} else { go() }\nvoid run(Map<String, Integer> m, ... rest) { { } }\n"},
      {"a class header and a stray brace", "class A { static f(int x, y) { x } }"},
  };
  for (const Case& c : cases) {
    const auto r =
        vx_test::arguments_passing_beside_reading<hl::arguments::GroovyMethodArgumentsExtractor, hl::GroovyArgumentsLexer,
                                                  ArgumentsParser>(c.text, kArgumentsStart);
    EXPECT_FALSE(r.reading.empty()) << c.what;
    EXPECT_EQ(vx_test::passing_apart_from_reading(r), "") << c.what;
  }
}

}  // namespace
