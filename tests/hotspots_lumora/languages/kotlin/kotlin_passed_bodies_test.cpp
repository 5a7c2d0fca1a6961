// Bodies and blocks that the fast stage of the Kotlin scan passes over as one run of tokens,
// whichever of their two types (the lexer's, or the one the parse entry marks) their braces
// have: the functions the listeners read (names, spans, body texts, arguments) and the
// cohesion texts are those of the grammar's token-by-token reading, which the same parse
// gives with a parse listener attached.
#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "KotlinParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_function_listener.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_lexers.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_scan_parser.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_translationunit.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "support/passed_runs.hpp"
#include "hotspots_lumora/languages/lexing/stream_tokens.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

const auto kStart = [](hl::KotlinScanParser& p) { return hl::kotlin_translationunit(p); };

struct Case {
  const char* what;
  std::string text;
};

TEST(KotlinPassedBodies, TheScanFindsTheFunctionsOfTheGrammarsReading) {
  const std::vector<Case> cases{
      {"nested blocks", "class A {\n  fun f(a: Int): Int {\n    if (a > 0) { while (a > 1) { a-- } }\n    return 0\n  }\n}\n"},
      {"empty bodies and blocks", "class A { fun f() {} init { {} } constructor(x: Int) { } }"},
      {"braces in strings and templates",
       "fun s(): String { return \"}{\" + \"${x.let { \"}\" }}\" }\nfun c() = '}'\nfun t() { val r = \"\"\"}\"\"\" }"},
      {"local functions, lambdas and objects in a body",
       "fun f() {\n  fun local(x: Int) { g(x) }\n  list.forEach { y -> h(y) }\n  val o = object : R { override fun run() { } }\n}\n"
       "fun next(k: Long) = k"},
      {"a one-token body beside blocks", "fun f() = { x }\nfun g(): () -> Unit { return { y() } }\nfun h() { }"},
      {"trailing lambdas at declaration level",
       "val p by lazy { compute { inner() } }\nclass B { val q = run { 1 } ; fun m() { q } }\nfun main() = runBlocking { launch { } }"},
      {"Spek groups and tests", "object S : Spek({ describe(\"a\") { it(\"b\") { if (x) { y() } } } })"},
      {"a when function", "fun w(x: Int) = when (x) { 1 -> { a() } else -> { b() } }\nfun after() { }"},
  };
  for (const Case& c : cases) {
    const auto r = vx_test::passing_beside_reading<hl::KotlinFunctionListener, hl::KotlinScanLexer, hl::KotlinScanParser>(c.text, kStart);
    EXPECT_EQ(vx_test::passing_apart_from_reading(r), "") << c.what;
  }
}

}  // namespace
