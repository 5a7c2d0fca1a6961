// The Java argument extractor: the type and argument names it reads from one function.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "JavaMicroLexer.h"
#include "JavaMicroParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/java/java_listeners.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

using Args = std::vector<std::pair<std::string, std::string>>;

// The extractor without its rule switch: walked by the generated listener dispatch.
struct DispatchedExtractor : hl::arguments::JavaMethodArgumentsExtractor {
  void enter_rule(int) = delete;
};
static_assert(hl::RuleSwitchListener<hl::arguments::JavaMethodArgumentsExtractor> && !hl::RuleSwitchListener<DispatchedExtractor>);

template <class Extractor = hl::arguments::JavaMethodArgumentsExtractor>
Args arguments_of(const std::string& text) {
  const auto grammar = hl::parser_spec<gen::JavaMicroLexer, gen::JavaMicroParser, Extractor>(
          [](gen::JavaMicroParser& p) { return p.translationunit(); });
  return hl::run_parse(
      grammar,
      [](auto& extractor) {
        Args out;
        for (const auto& d : extractor.arguments()) out.emplace_back(d.typeName(), d.getArgumentName());
        return out;
      },
      "A.java", text);
}

}  // namespace

TEST(JavaArgumentsExtractor, TypeAndArgumentNames) {
  struct Case {
    std::string text;
    Args expected;
  };
  const std::vector<Case> cases = {
      {"void f() { }", {}},
      {"void f(String s, int i, Foo foo) { }", {{"String", "s"}, {"int", "i"}, {"Foo", "foo"}}},
      {"void f(final String... names, Map<K, V> m) { }", {{"String", "names"}, {"generic", "m"}}},
      {"void f(int[] xs, java.util.List l) { }", {{"int", "xs"}, {"javautilList", "l"}}},
      {"void f(String[][] grid) { }", {{"String", "grid"}}},
      {"void f(@Nonnull String s, @Named(\"x\") final int n) { }", {{"String", "s"}, {"int", "n"}}},
      {"void f(int a, int b) { }", {{"int", "a"}, {"int", "b"}}},
      {"public <T> List<T> wrap(List<? extends T> items, T t) { return null; }", {{"generic", "items"}, {"T", "t"}}},
      {"Widget(Map<String, List<Integer>> index) { }", {{"generic", "index"}}},
      // brackets after the name count like brackets after the type
      {"void f(byte b[], int off, char[] c) { }", {{"byte", "b"}, {"int", "off"}, {"char", "c"}}},
      {"void f(Node<K,V>[] tab, Class<?>[]... types, List<String> ls[]) { }",
       {{"generic", "tab"}, {"generic", "types"}, {"generic", "ls"}}},
      {"void f(int $n, Foo a$b) { }", {{"int", "$n"}, {"Foo", "a$b"}}},
      // an annotation's arguments of any form
      {"void f(@Min(-1) int a, @X(String[].class) Foo b, @X({\"a\", \"b\"}) String c, @B() long d,"
       " @X(a = {@Y(1)}, v = 1.5) int e) { }",
       {{"int", "a"}, {"Foo", "b"}, {"String", "c"}, {"long", "d"}, {"int", "e"}}},
      // the methods of an enum constant's body, and none of the constant's arguments
      {"enum E { A(1, x -> { }) { int f(int a) { return a; } }, B() { void g(String s) { } }; E(int n, Object o) { } E() { } }",
       {{"int", "a"}, {"String", "s"}, {"int", "n"}, {"Object", "o"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(arguments_of(c.text), c.expected) << c.text;
    EXPECT_EQ(arguments_of<DispatchedExtractor>(c.text), c.expected) << c.text;
  }
}

TEST(JavaArgumentsExtractor, NeverWalkedHasNoArguments) {
  hl::arguments::JavaMethodArgumentsExtractor extractor;
  EXPECT_TRUE(extractor.arguments().empty());
}

// The arguments measure of a function whose lines hold more than the function reads those
// lines: a method of an enum constant's body on the constant's own line is read in that body,
// while a constructor, which the same shape may start, keeps its arguments.
TEST(JavaArgumentsMeasure, AMethodOnItsEnumConstantsLineKeepsItsArguments) {
  namespace fa = hotspots_lumora::recommendations::function_arguments;
  const std::vector<std::pair<std::string, std::int64_t>> cases = {
      {"  PLUS { int apply(int a, int b) { return a + b; } },", 2},
      {"  MINUS(\"-\") { int apply(int a, int b) { return a - b; } };", 2},
      {"  @Deprecated TIMES { long apply(long a, long b, long c) { return a * b * c; } },", 3},
      {"  Point(int x) { this.x = x; } int y;", 1},
      {"  Point(int x, int y) { this.x = x; }", 2},
      {"  int x; void f(int a) { }", 1},
  };
  for (const auto& [text, n] : cases) {
    const fa::ArgumentStatistics s = fa::function_level_parsing_using("A.java", text);
    EXPECT_TRUE(s.calculated) << text;
    EXPECT_EQ(s.n_args, n) << text;
  }
}
