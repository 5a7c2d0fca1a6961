// Function bodies and blocks that the fast stage of the Scala scan passes over as one run of
// tokens, whether their '}' is marked or not: the functions the listener reads (names, spans,
// body texts, arguments), tests among them, are those of the grammar's token-by-token reading,
// which the same parse gives with a parse listener attached.
#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "ScalaParser.h"
#include "hotspots_lumora/languages/scala/scala_function_listener.hpp"
#include "hotspots_lumora/languages/scala/scala_measure_lexers.hpp"
#include "hotspots_lumora/languages/scala/scala_scan_parser.hpp"
#include "hotspots_lumora/languages/scala/scala_translationunit.hpp"
#include "support/passed_runs.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;

namespace {

TEST(ScalaPassedBodies, TheScanFindsTheFunctionsOfTheGrammarsReading) {
  const auto start = [](hl::ScalaScanParser& p) { return hl::scala_translationunit(p); };
  const std::vector<std::pair<const char*, std::string>> cases{
      {"nested blocks", "object A {\n  def f(a: Int): Int = {\n    if (a > 0) { while (a > 1) { a -= 1 } }\n    0\n  }\n}\n"},
      {"local defs, closures and anonymous classes in a body",
       "class B {\n  def g(xs: List[Int]) = {\n    def local(y: Int) = { y + 1 }\n    xs.map { x => local(x) }\n"
       "    new Runnable { def run() = { () } }\n  }\n  def h = { 1 }\n}\n"},
      {"braces in strings and interpolations", "object C { def s = { \"}{\" + s\"${ {1} }\" }\n def t(k: Long) = { k } }"},
      {"a body after match and chained calls",
       "object D { def m(x: Any) = x match { case 1 => { a() } case _ => { b() } }\n"
       "  def c = xs.foldLeft(0) { (s, x) => { s + x } }\n  def after() = { } }"},
      {"test styles with bodies",
       "class S extends FunSpec { describe(\"a\") { it(\"b\") { if (x) { y() } } }\n"
       "  test(\"c\") { z() }\n  \"d\" should \"e\" in { w() } }"},
  };
  for (const auto& [what, text] : cases) {
    const auto r = vx_test::passing_beside_reading<hl::ScalaMethodListener, hl::ScalaScanLexer, hl::ScalaScanParser>(text, start);
    EXPECT_EQ(vx_test::passing_apart_from_reading(r), "") << what;
  }
}

}  // namespace
