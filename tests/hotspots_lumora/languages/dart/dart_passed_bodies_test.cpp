// Bodies and blocks that the fast stage of the Dart scan passes over as one run of tokens:
// the functions the listener reads (names, spans, body texts, arguments), the tests, groups and
// their set-up found inside bodies among them, are those of the grammar's token-by-token
// reading, which the same parse gives with a parse listener attached.
#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "Dart2Parser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/dart/dart_bounded_parser.hpp"
#include "hotspots_lumora/languages/dart/dart_function_listener.hpp"
#include "hotspots_lumora/languages/dart/dart_lexer.hpp"
#include "hotspots_lumora/languages/lexing/stream_tokens.hpp"
#include "support/passed_runs.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

const auto kStart = [](hl::DartScanParser& p) { return p.compilationUnit(); };

TEST(DartPassedBodies, TheScanFindsTheFunctionsOfTheGrammarsReading) {
  struct Case {
    const char* what;
    std::string text;
    bool passes;  // some body or block is passed over
  };
  const std::vector<Case> cases{
      {"nested blocks", "int f(int a) {\n  if (a > 0) { while (a > 1) { a--; } }\n  return 0;\n}\n", true},
      {"methods and empty bodies", "class A {\n  void f() {}\n  int g(int x) { return x; }\n  A() { }\n}\n", true},
      {"braces in strings", "String s() { return '}{' + \"${x.map((e) { return '}'; })}\"; }\nvoid t() { }", true},
      {"closures and local functions",
       "void f() {\n  int local(int x) { return x; }\n  list.forEach((y) { print(y); });\n}\nvoid next(int k) { }", true},
      {"tests and groups in main, beside a plain function",
       "void main() {\n  group('g', () {\n    setUp(() { a(); });\n    test('t', () { if (x) { y(); } });\n"
       "    tearDown(() { b(); });\n  });\n}\nint helper(int q) { if (q > 0) { return 1; } return 0; }\n",
       true},
  };
  for (const Case& c : cases) {
    const auto r = vx_test::passing_beside_reading<hl::Dart2FunctionListener, hl::DartLexer, hl::DartScanParser>(c.text, kStart);
    EXPECT_EQ(vx_test::passing_apart_from_reading(r, c.passes), "") << c.what;
  }
}

}  // namespace
