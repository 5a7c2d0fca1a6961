// Bodies and blocks that the fast stages of the Swift scan and cohesion parse pass over as one
// run of tokens (function and initialiser bodies, blocks in them, blocks at file level): the
// functions the listeners read (names, spans, body texts) and the cohesion fields are those of
// the grammar's token-by-token reading, which the same parse gives with a parse listener
// attached. What the scan reads inside braces that are no body (a computed property's accessors
// and the functions declared there, a type's members) is read as written.
#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "SwiftCohesionParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/swift/swift_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/swift/swift_function_listener.hpp"
#include "hotspots_lumora/languages/swift/swift_lexers.hpp"
#include "hotspots_lumora/languages/swift/swift_scan_parser.hpp"
#include "support/passed_runs.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

const auto kScanStart = [](hl::swift::SwiftScanParser& p) { return p.translationunit(); };
const auto kCohesionStart = [](gen::SwiftCohesionParser& p) { return p.translationunit(); };

struct Case {
  const char* what;
  std::string text;
};

const std::vector<Case> kCases{
    {"nested blocks in a method",
     "class A {\n  func f(a: Int) -> Int {\n    if a > 0 { while a > 1 { a -= 1 } }\n    return 0\n  }\n}\n"},
    {"empty bodies, initialisers and a deinit",
     "struct S {\n  init() {}\n  init?(x: Int) { if x < 0 { return nil } }\n  func g() { }\n}\n"
     "class C { deinit { close() } }\n"},
    {"braces in strings, characters and comments",
     "func s() -> String { return \"}{\" + `{` }\nfunc c() { let k = '}' /* { /* } */ */ }\n"
     "// }\nfunc t() { }\n"},
    {"closures and nested functions in a body, beside a later function",
     "func f() {\n  func local(_ x: Int) { g(x) }\n  list.forEach { y in h(y) }\n"
     "  DispatchQueue.main.async { [weak self] in self?.done() }\n}\nfunc next(k: Int) { }\n"},
    {"a default closure in the parameters",
     "func f(onDone: @escaping () -> Void = { }) { onDone() }\nfunc g(h: () -> Void = { print(\"}\") }) { h() }\n"},
    {"blocks at file level and in a type",
     "{ a { b } }\nclass D { { c } func m() { d { e } } }\nlet x = { 1 }()\nfunc after() { }\n"},
    {"a computed property's accessors and a function declared inside them",
     "struct P {\n  var area: Int {\n    get { func half() -> Int { w / 2 } return half() * h }\n    set { w = newValue }\n  }\n"
     "  var v = 1\n  let name: String = \"p\"\n  func grow() { v += 1 }\n}\n"},
    {"extensions, enums and actors with their members",
     "extension [String] { func joined2() -> String { reduce(\"\") { $0 + $1 } } }\n"
     "enum E { case a\n  func isA() -> Bool { if case .a = self { return true }; return false } }\n"
     "actor Q { var n = 0\n  func bump() { n += 1 } }\n"},
};

TEST(SwiftPassedBodies, TheScanFindsTheFunctionsOfTheGrammarsReading) {
  for (const Case& c : kCases) {
    const auto r =
        vx_test::passing_beside_reading<hl::SwiftFunctionListener, hl::SwiftScanLexer, hl::swift::SwiftScanParser>(
            c.text, kScanStart);
    EXPECT_EQ(vx_test::passing_apart_from_reading(r), "") << c.what;
    EXPECT_FALSE(r.reading.empty()) << c.what;
  }
}

TEST(SwiftPassedBodies, TheCohesionParseFindsTheFunctionsAndFieldsOfTheGrammarsReading) {
  for (const Case& c : kCases) {
    const auto r = vx_test::passing_beside_reading<hl::cohesion::SwiftCohesionPropertiesListener,
                                                   hl::SwiftCohesionHandLexer, gen::SwiftCohesionParser>(
        c.text, kCohesionStart);
    EXPECT_EQ(vx_test::passing_apart_from_reading(r), "") << c.what;
  }
}

}  // namespace
