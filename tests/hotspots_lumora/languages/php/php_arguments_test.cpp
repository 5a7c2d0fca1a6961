// The PHP argument extractor over the full grammar: the type names of parameters as written,
// "dynamic" for an untyped one, and parameters that are not the function's own.
#include <string>
#include <utility>
#include <vector>

#include "PHPLexer.h"
#include "PHPParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/php/php_listeners.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

// The extractor without its rule switch: walked by the generated listener dispatch.
struct DispatchedExtractor : hl::arguments::PHPMethodArgumentsExtractor {
  void enter_rule(int) = delete;
};
static_assert(!hl::RuleSwitchListener<DispatchedExtractor>);

template <class Listener, class Read>
auto parse_with(const std::string& text, Read read) {
  const auto grammar = hl::parser_spec<gen::PHPLexer, gen::PHPParser, Listener>(
      [](gen::PHPParser& p) { return p.translationunit(); });
  return hl::run_parse(grammar, read, "a.php", text);
}

template <class Extractor>
std::vector<std::string> types_of(const std::string& text) {
  return parse_with<Extractor>(text, [](auto& extractor) {
    std::vector<std::string> out;
    for (const auto& d : extractor.arguments()) out.push_back(d.typeName());
    return out;
  });
}

struct ArgumentCase {
  std::string text;
  std::vector<std::string> types;
};

class PhpArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(PhpArguments, TypeNames) {
  EXPECT_EQ(types_of<hl::arguments::PHPMethodArgumentsExtractor>(GetParam().text), GetParam().types)
      << GetParam().text;
  // The rule switch skips subtrees; the full dispatch must read the same.
  EXPECT_EQ(types_of<DispatchedExtractor>(GetParam().text), GetParam().types) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Functions, PhpArguments,
    ::testing::Values(
        ArgumentCase{"function f(int $a, $b, array $c = [], &$d, ?string ...$rest) {}",
                     {"int", "dynamic", "array", "dynamic", "?string"}},
        ArgumentCase{"function f() {}", {}},
        ArgumentCase{"  public function save(int|string $id, \\App\\Model $m, A&B $c, (A&B)|null $d) {\n}",
                     {"int|string", "\\App\\Model", "A&B", "(A&B)|null"}},
        // modifiers, attributes and references are not part of the type
        ArgumentCase{"function __construct(#[Sensitive] private readonly int $x, public $y, array &$z) {}",
                     {"int", "dynamic", "array"}},
        ArgumentCase{"function f(Foo) {} ", {"dynamic"}}, ArgumentCase{"function f(A &B) {}", {"A"}},
        // parameters of a closure inside the body are not the function's
        ArgumentCase{"$cb = function ($e) { $g = function (int $x) { }; };", {"dynamic"}},
        // a default value of several tokens is read whole
        ArgumentCase{"function f($x = -1, float $r = 0.5, string $c = self::C, array $m = ['a' => [1]], int $y) {}",
                     {"dynamic", "float", "string", "array", "int"}},
        // a header the grammar cannot read yields no parameters
        ArgumentCase{"function f($x = [, int $y) {}", {}}));

}  // namespace
