// Function bodies and blocks that the fast stage of the Apex scan passes over as one run of
// tokens: the functions the scan's listener reads (names, spans, body texts, arguments) and
// those the cohesion listener reads from the same tree are those of the grammar's
// token-by-token reading, which the same parse gives with a parse listener attached. Bodies
// and blocks do not take `class`: one holding it at any depth is read as written, and the fast
// stage fails on it as the reading does.
#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "ApexParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/apex/apex_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/apex/apex_measure_lexers.hpp"
#include "hotspots_lumora/languages/apex/apex_method_listener.hpp"
#include "hotspots_lumora/languages/apex/apex_scan_parser.hpp"
#include "hotspots_lumora/languages/lexing/stream_tokens.hpp"
#include "support/passed_runs.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;

namespace {

const auto kStart = [](hl::ApexScanParser& p) { return p.translationunit(); };

TEST(ApexPassedBodies, TheScanFindsTheFunctionsOfTheGrammarsReading) {
  const std::vector<vx_test::PassedCase> cases{
      {"methods with nested blocks",
       "public class A {\n  private Integer n;\n  public Integer f(Integer a) {\n"
       "    if (a > 0) { while (a > 1) { a--; } }\n    return n;\n  }\n  public A() { }\n}\n",
       true},
      {"properties, initialisers and blocks in a class body",
       "public class P {\n  public Integer c { get { if (c == null) { c = 0; } return c; } private set; }\n"
       "  public Map<String, Integer> m = new Map<String, Integer>() { };\n  { init(); }\n  void g() {}\n}\n",
       true},
      {"braces in strings, SOQL and generic parameters",
       "class Q {\n  List<Account> f(List<Map<String, Id>> rows, Set<Id> ids) {\n    String s = '}{';\n"
       "    return [SELECT Id FROM Account WHERE Id IN :ids];\n  }\n  void t() { Type x = A.class; }\n}\n",
       true},
      {"nested classes beside methods",
       "public class O {\n  void a() { }\n  public class I {\n    Integer b(Integer x) { { return x; } }\n  }\n"
       "  void c() { }\n}\n",
       true},
      {"a trigger", "trigger T on Account (before insert) {\n  for (Account a : Trigger.new) { a.Name = 'x'; }\n}\n",
       true},
      {"an interface, which the grammar reads as a block", "public interface I { void f(); Integer g(String s); }\n",
       true},
      {"no brace at all", "Integer n = 1;\nString s;\n", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ((vx_test::passing_unlike_reading<hl::ApexScanLexer, hl::ApexScanParser, hl::ApexMethodListener,
                                               hl::cohesion::ApexCohesionPropertiesListener>(c.text, c.passes, kStart)),
              "")
        << c.what;
  }
}

// `class` in a body or block, at any depth: the fast stage passing over bodies fails there as
// the reading does, so both stages read the text as they did.
TEST(ApexPassedBodies, ABodyHoldingClassFailsTheFastStageAsTheReadingDoes) {
  for (const std::string text : {
           "class A {\n  void f() { class B { } }\n  void g() { }\n}\n",
           "class A {\n  void f() { if (x) { while (y) { class C { void h() { } } } } }\n}\n",
           "class A {\n  { class D { } }\n}\n",
           "class A {\n  Integer p { get { { class E { } } return 1; } }\n}\n",
       }) {
    vx_test::FastScan<hl::ApexScanLexer, hl::ApexScanParser> passing(text, true, kStart);
    vx_test::FastScan<hl::ApexScanLexer, hl::ApexScanParser> reading(text, false, kStart);
    EXPECT_EQ(reading.root, nullptr) << text;
    EXPECT_EQ(passing.root, nullptr) << text;
  }
}

}  // namespace
