// The Swift argument grammar and extractor over the text of one function: the type names of
// its parameters, and which declaration they are taken from.
#include <string>
#include <vector>

#include "SwiftMethodArgumentsLexer.h"
#include "SwiftMethodArgumentsParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/swift/swift_method_arguments_extractor.hpp"
#include "support/listener_results.hpp"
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
        // a type that is neither a name, an array of a name nor parenthesised fits no declaration
        ArgumentCase{"func f(o: Int?) { }", {}}, ArgumentCase{"func f(m: [String: Int]) { }", {}},
        // a text without 'func' (an initialiser) has no parameters to report
        ArgumentCase{"init(x: Int, y: Int) { self.x = x }", {}},
        // when the first declaration does not fit, a later one that does is read
        ArgumentCase{"func outer<T>(t: T?) { func inner(n: Int) { } }", {"Int"}},
        // a function type returning a function type ends at the first ')' that can close the list
        ArgumentCase{"func f(a: (Int) -> (Int) -> Void, b: Int) {}", {"Unknown"}}));

}  // namespace
