// The Swift argument grammar and extractor over the text of one function: the type names of
// its parameters, and which declaration they are taken from.
#include <string>
#include <vector>

#include "SwiftMethodArgumentsLexer.h"
#include "SwiftMethodArgumentsParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/swift/swift_listeners.hpp"
#include "support/listener_results.hpp"
#include "support/reviewed_arguments.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

// The extractor without its rule switch: walked by the generated listener dispatch.
struct DispatchedExtractor : hl::arguments::SwiftMethodArgumentsExtractor {
  void enter_rule(int) = delete;
};
static_assert(!hl::RuleSwitchListener<DispatchedExtractor>);

template <class Extractor>
std::vector<std::string> types_of(const std::string& text) {
  return vx_test::argument_types<gen::SwiftMethodArgumentsLexer, gen::SwiftMethodArgumentsParser, Extractor>(
      [](gen::SwiftMethodArgumentsParser& p) { return p.singlefunctionscope(); }, "a.swift", text);
}

struct ArgumentCase {
  std::string text;
  std::vector<std::string> types;
};

class SwiftArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(SwiftArguments, TypeNames) {
  EXPECT_EQ(types_of<hl::arguments::SwiftMethodArgumentsExtractor>(GetParam().text), GetParam().types)
      << GetParam().text;
  // The rule switch skips subtrees; the full dispatch must read the same.
  EXPECT_EQ(types_of<DispatchedExtractor>(GetParam().text), GetParam().types) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Functions, SwiftArguments,
    ::testing::Values(
        ArgumentCase{"func f(_ x: Int, label y: [String], cb: (Int) -> Void) { }", {"Int", "String", "Unknown"}},
        ArgumentCase{"func f(_ a: Int, b: [String] = [], c: (Int) -> Void) -> Bool { return true }",
                     {"Int", "String", "Unknown"}},
        // inout, variadic, defaults and tuples; the types of a function type are no parameters
        ArgumentCase{"func f(x: inout Int, ys: Int..., b: Int = 5, t: (Int, String), g: (Int, String) -> Void) {}",
                     {"Int", "Int", "Int", "Unknown", "Unknown"}},
        ArgumentCase{"public final func f() -> Int { 1 }", {}}, ArgumentCase{"", {}},
        // types, labels and parameters named with letters beyond ASCII
        ArgumentCase{"func berechneGröße(_ ä: Größe, mit 値: [计算], wért: Straße?) { }", {"Größe", "计算", "Straße"}},
        // optionals, dictionaries, generics, qualified and existential types are named by their
        // words; a default may be nil, a call with arguments or a closure
        ArgumentCase{"func f(a: Int, b: Int? = nil, c: Int, d: Int, e: Int) {\n    g()\n}",
                     {"Int", "Int", "Int", "Int", "Int"}},
        ArgumentCase{"func f(m: [String: Int], r: Result<Int, Error>, q: Foo.Bar, o: String! = max(1, 2), p: any P) {}",
                     {"StringInt", "ResultIntError", "FooBar", "String", "anyP"}},
        // function and parenthesised types after attributes and modifiers are no one name
        ArgumentCase{"func f(c: @escaping (Int) -> Void, s: @Sendable @escaping () async throws -> Void = { },"
                     " e: (any P)?, k: @convention(c) (Int32) -> Void) {}",
                     {"Unknown", "Unknown", "Unknown", "Unknown"}},
        ArgumentCase{"@discardableResult\nfunc f(@ViewBuilder content: () -> Content, for key: String, `in` x: Int,\n"
                     "  @Builder<Object> @_implicitSelfCapture _ elements: () -> [Element], init: Int,\n"
                     "  @UI.Builder<V> _ views: @escaping @UI.Main () -> [V]) {}",
                     {"Unknown", "String", "Int", "Unknown", "Int", "Unknown"}},
        // effects, a result and a where clause before the body
        ArgumentCase{"func f<T>(t: T, n: Int) async throws -> [T] where T: Equatable { [] }", {"T", "Int"}},
        ArgumentCase{"func f(a: Int) rethrows -> Int { 1 }", {"Int"}},
        // initialisers: plain, failable, generic, with modifiers; a call of one is no declaration
        ArgumentCase{"init(x: Int, y: Int) { self.x = x }", {"Int", "Int"}},
        ArgumentCase{"public convenience init?(name: String, size: Int = 0) throws { self.init() }",
                     {"String", "Int"}},
        ArgumentCase{"init<T: P>(value: T) { }", {"T"}},
        ArgumentCase{"let v = Foo.init(x: 1, y: 2) { }", {}},
        // the first declaration is read, not one in its body nor another sharing its lines
        ArgumentCase{"func outer<T>(t: T?) { func inner(n: Int) { } }", {"T"}},
        ArgumentCase{"func a(x: Int) { } func b(y: Int, z: Int) { }", {"Int"}},
        // a body left open (a text cut inside it) still has its parameters
        ArgumentCase{"func f(a: Int, b: String) {\n  if a > 0 {", {"Int", "String"}},
        // a function type returning a function type is one parameter
        ArgumentCase{"func f(a: (Int) -> (Int) -> Void, b: Int) {}", {"Unknown", "Int"}}));

// A review measures each function and initialiser on its own lines: optional, defaulted,
// existential and escaping parameters count, so both have too many: the function as a
// function, the initialiser as a constructor.
TEST(SwiftReviewedArguments, FunctionsAndInitialisersCountEveryParameter) {
  const std::string text =
      "class A {\n"
      "    func f(a: Int, b: Int? = nil, c: Int, d: Int, e: Int) {\n"
      "        g()\n"
      "    }\n"
      "    init(a: any P, b: (any P)?, c: @escaping () -> Void, d: String, e: Int, f: [Int]) throws {\n"
      "        self.a = a\n"
      "    }\n"
      "}\n";
  EXPECT_EQ(vx_test::reviewed_arguments("Sources/A.swift", text),
            (vx_test::ReviewedArguments{11, "A.f", 5, {"A.f"}, "A.init", 6, {"A.init"}}));
}

}  // namespace
