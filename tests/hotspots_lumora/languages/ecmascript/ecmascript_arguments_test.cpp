// The JavaScript/TypeScript argument extractor: the names and types it reads from one
// function's text, and the parameters that are not the function's own.
#include <string>
#include <utility>
#include <vector>

#include "ECMAScriptLexer.h"
#include "ECMAScriptParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_method_arguments_extractor.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
// After the grammar headers: their `TEST` token accessor must not meet gtest's macro.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

using Args = std::vector<std::pair<std::string, std::string>>;

// The extractor without its rule switch: walked by the generated listener dispatch.
struct DispatchedExtractor : hl::arguments::ECMAScriptMethodArgumentsExtractor {
  void enter_rule(int) = delete;
};
static_assert(!hl::RuleSwitchListener<DispatchedExtractor>);

template <class Extractor>
Args arguments_of(const std::string& text) {
  const auto grammar = hl::parser_spec<gen::ECMAScriptLexer, gen::ECMAScriptParser, Extractor>(
      [](gen::ECMAScriptParser& p) { return p.function_level_expressions(); });
  return hl::run_parse(
      grammar,
      [](auto& extractor) {
        Args out;
        for (const auto& d : extractor.arguments()) out.emplace_back(d.typeName(), d.getArgumentName());
        return out;
      },
      "a.ts", text);
}

struct Case {
  std::string text;
  Args expected;
};

class EcmaScriptArguments : public ::testing::TestWithParam<Case> {};

TEST_P(EcmaScriptArguments, NamesAndTypes) {
  EXPECT_EQ(arguments_of<hl::arguments::ECMAScriptMethodArgumentsExtractor>(GetParam().text), GetParam().expected)
      << GetParam().text;
  // The rule switch skips subtrees; the full dispatch must read the same.
  EXPECT_EQ(arguments_of<DispatchedExtractor>(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Functions, EcmaScriptArguments,
    ::testing::Values(
        Case{"function f(a, b) { }", {{"dynamic", "a"}, {"dynamic", "b"}}},
        Case{"function f(a: string, b?: number) { }", {{"string", "a"}, {"number", "b"}}},
        Case{"function f(...args) { }", {{"unknown", ""}}},
        Case{"function f({x, y}) { }", {{"destructured", ""}}},
        Case{"function f(a: {x: string}) { }", {{"{x:string}", "a"}}},
        Case{"const f = (private x: Foo, $: string, $el) => { }",
             {{"Foo", "privatex"}, {"string", "$"}, {"dynamic", "$el"}}},
        Case{"function f(cb: (err: Error) => void, m: Map<string, Array<number>>) { }",
             {{"(err:Error)=>void", "cb"}, {"Map<string,Array<number>>", "m"}}},
        Case{"function f(x = make()) { }", {{"unknown", ""}}},
        Case{"function f(a: Set<P> | undefined, b: A | B | C, c: X & Y) { }",
             {{"Set<P>|undefined", "a"}, {"A|B|C", "b"}, {"X&Y", "c"}}},
        // not the function's own: nested declarations and function types of the return type
        Case{"function f(a) { function g(b) { } const h = (c) => { }; }", {{"dynamic", "a"}}},
        Case{"function f(a): (x: number) => void { }", {{"dynamic", "a"}}},
        // test callbacks in the body stand at the function's own depth
        Case{"function f(a) { it('works', (done) => { }); }", {{"dynamic", "a"}, {"dynamic", "done"}}},
        // an accessor is a member function, so declarations inside it are its own depth
        Case{"get x() { function g(b) { } }", {{"dynamic", "b"}}},
        Case{"m(a) { function g(b) { } }", {{"dynamic", "a"}}}, Case{"function f() { }", {}}));

TEST(EcmaScriptArguments, EveryExtensionCountsTypeScriptsPrimitives) {
  namespace fa = hotspots_lumora::recommendations::function_arguments;
  for (const char* ext : {".js", ".sj", ".ts", ".jsx", ".mjs", ".tsx", ".vue"}) {
    const fa::ArgumentParser* parser = fa::find_argument_parser(ext);
    ASSERT_NE(parser, nullptr) << ext;
    const auto stats = parser->parse("a", "function f(a: string, b: number, c: Foo, d: string[]) { }");
    EXPECT_EQ(stats, (fa::ArgumentStatistics{true, 4, 3, 2})) << ext;
  }
}

}  // namespace
