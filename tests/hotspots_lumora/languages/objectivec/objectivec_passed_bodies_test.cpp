// Bodies and blocks that the fast stages of the Objective-C function scan and argument parse
// pass over as one run of tokens: the functions the scan reads (names, spans, body texts, the
// arguments it hands on), it blocks among them, and the arguments the argument parse reads are
// those of the grammars' token-by-token reading, which the same parse gives with a parse
// listener attached. A body or block holding an it or context block, `namespace` or a
// conditional whose first branch does not pair its own braces is read as written.
#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "ObjectiveCMethodArgumentsParser.h"
#include "ObjectiveCMicroParser.h"
#include "hotspots_lumora/languages/cpp/unbalanced_conditionals.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_lexers.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_micro_method_listener.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_micro_parser.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "support/passed_runs.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

using ArgumentsParser = hl::PredictingParser<gen::ObjectiveCMethodArgumentsParser, hl::TypedClosureSimulator>;

// As the parse functions start, their tokens read: one-branch conditionals whose braces do not
// pair marked first.
void fill(antlr4::Parser& p) {
  if (auto* tokens = dynamic_cast<antlr4::BufferedTokenStream*>(p.getTokenStream())) tokens->fill();
}
const auto kScanStart = [](hl::ObjectiveCMicroScanParser& p) {
  fill(p);
  hl::mark_conditionals_read_in_place<gen::ObjectiveCMicroParser>(p.getTokenStream());
  return p.translationunit();
};
const auto kArgumentsStart = [](gen::ObjectiveCMethodArgumentsParser& p) {
  fill(p);
  hl::mark_conditionals_read_in_place<gen::ObjectiveCMethodArgumentsParser>(p.getTokenStream());
  return p.singlefunctionscope();
};

struct Case {
  const char* what;
  std::string text;
  bool passes;  // some body or block is passed over
};

TEST(ObjectiveCPassedBodies, TheScanFindsTheFunctionsOfTheGrammarsReading) {
  const std::vector<Case> cases{
      {"methods with nested blocks",
       "@implementation A\n- (int) f:(int)a to:(NSString *)b {\n  if (a) { while (b) { a--; } }\n  return 0;\n}\n"
       "+ (void) g { }\n- (void) e {}\n@end\n",
       true},
      {"C functions, blocks as arguments and braces in strings",
       "static int f(int a) {\n  dispatch_async(q, ^{ go(@\"}\"); });\n  return a;\n}\nvoid g(void) { puts(\"{\"); }\n"
       "NSString *h(void (*cb)(int), int n)\n{\n  return nil;\n}\n",
       true},
      {"describe, context and it blocks, an it body passed",
       "SPEC_BEGIN(MathSpec)\ndescribe(@\"Math\", ^{\n  context(@\"adding\", ^{\n    it(@\"adds\", ^{\n"
       "      [[theValue(1 + 1) should] equal:theValue(2)];\n      if (x) { y(); }\n    });\n  });\n"
       "  it(@\"is cool\", ^{ });\n});\nSPEC_END\n",
       true},
      {"it blocks inside a method's and a function's blocks",
       "@implementation S\n- (void) examples {\n  describe(@\"x\", ^{\n    it(@\"y\", ^{ z(); });\n"
       "    context(@\"c\", ^{ it(@\"w\", ^{ if (v) { u(); } }); });\n  });\n}\n@end\n"
       "void run(void) { { it(@\"t\", ^{ s(); }); } }\n",
       true},
      {"a conditional in a body whose branches open one brace",
       "@implementation C\n- (void) k {\n#if A\n  if (x) {\n#else\n  if (y) {\n#endif\n    g();\n  }\n}\n"
       "- (void) m { n(); }\n@end\n",
       true},
      {"conditionals whose first branches pair their braces, nested ones among them",
       "int q(int a)\n{\n#ifdef Q\n  while (a) { a--; }\n#elif W\n  a++;\n#endif\n  return a;\n}\n"
       "int o(void) {\n#ifdef Y\n  { x(); }\n#elif W\n#if V\n  y();\n#else\n  if (z) { }\n#endif\n#else\n  w();\n#endif\n"
       "  return 0;\n}\n",
       true},
      {"a first branch closing a brace opened before it: nothing passed",
       "void f(void) {\n  if (a) {\n#if X\n  }\n  if (b) {\n#else\n    e();\n#endif\n    d();\n  }\n}\n", false},
      {"a first branch closing its function's body and opening another's: one function, read as written",
       "void f(void) {\n#if X\n  a();\n}\nvoid g(void) {\n#else\n  b();\n#endif\n  c();\n}\n", false},
      {"both branches closing a block and opening another: the block after the first passed",
       "void f(void) {\n  if (a) {\n#if X\n  } else {\n#else\n  } else if (c) {\n#endif\n    b();\n  }\n}\n", true},
      {"a one-branch conditional whose braces do not pair is read in place",
       "void f(void) {\n#if A\n  if (x) {\n#endif\n    y();\n  }\n}\nvoid g(void) { }\n",
       true},
      {"namespace in a body, beside a body without it",
       "@implementation N\n- (id) n { return [self namespace]; }\n- (id) o { return nil; }\n@end\n", true},
      {"a C++ constructor and a namespace's functions",
       "namespace app {\nWidget::Widget(int a) : a_(a), b_{a} { init(); }\nint Widget::get() const { return a_; }\n}\n", true},
  };
  for (const Case& c : cases) {
    const auto r = vx_test::passing_beside_reading<hl::ObjectiveCMicroMethodListener, hl::ObjectiveCScanLexer,
                                                   hl::ObjectiveCMicroScanParser>(c.text, kScanStart);
    EXPECT_FALSE(r.reading.empty()) << c.what;
    EXPECT_EQ(vx_test::passing_apart_from_reading(r, c.passes), "") << c.what;
  }
}

TEST(ObjectiveCPassedBodies, TheArgumentParseReadsTheArgumentsOfTheGrammarsReading) {
  const std::vector<Case> cases{
      {"a method", "- (void) move:(int)x to:(NSString *)y {\n  if (x) { [self go:^{ y(); }]; }\n}\n", true},
      {"a C function after a block", "{ a(); }\nstatic int f(int a, char *b, void (^done)(BOOL)) { return a; }\n", true},
      {"a body with a conditional", "int f(int a) {\n#if X\n  {\n#else\n  { a++;\n#endif\n  }\n  return a;\n}\n", true},
  };
  for (const Case& c : cases) {
    const auto r = vx_test::arguments_passing_beside_reading<hl::arguments::ObjectiveCMethodArgumentsExtractor,
                                                             hl::ObjectiveCArgumentsLexer, ArgumentsParser>(c.text,
                                                                                                          kArgumentsStart);
    EXPECT_FALSE(r.reading.empty()) << c.what;
    EXPECT_EQ(vx_test::passing_apart_from_reading(r, c.passes), "") << c.what;
  }
}

}  // namespace
