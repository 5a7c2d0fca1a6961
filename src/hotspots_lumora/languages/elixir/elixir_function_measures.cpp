#include "hotspots_lumora/languages/elixir/elixir_function_measures.hpp"

#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/elixir/elixir_complexity_counter.hpp"
#include "hotspots_lumora/languages/elixir/elixir_grammar.hpp"
#include "hotspots_lumora/languages/elixir/elixir_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/elixir/elixir_nested_complexity_counter.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace rc = recommendations::complexity;
namespace fa = recommendations::function_arguments;

// The three listeners in one walk.
using FunctionListener =
    PairedListener<ElixirComplexityCounter,
                   PairedListener<ElixirNestedComplexityCounter, arguments::ElixirMethodArgumentsExtractor>>;

}  // namespace

FunctionReadings parse_elixir_function(std::string_view path, std::string_view text) {
  static const auto grammar = elixir_grammar<FunctionListener>();
  return run_parse(
      grammar,
      [](FunctionListener& all) {
        return FunctionReadings{recommendations::fetch_cc_value(all.first()),
                                rc::fetch_nesting_value(all.second().first()), all.second().second().arguments()};
      },
      path, text);
}

recommendations::ComplexityParser elixir_complexity_parser() {
  static const auto parser = KeptElixirReadings::complexity_parser("elixir-parser", &parse_elixir_function);
  return parser;
}

rc::NestedComplexityParser elixir_nesting_parser() {
  static const auto parser = KeptElixirReadings::nesting_parser("elixir-nested-parser", &parse_elixir_function);
  return parser;
}

fa::ArgumentParserPtr elixir_argument_parser() {
  // Elixir arguments carry no type the measure could call primitive.
  static const auto parser = KeptElixirReadings::argument_parser("elixir-method-arguments", &parse_elixir_function,
                                                                 *fa::primitive_types("Elixir-primitive-types"));
  return parser;
}

}  // namespace hotspots_lumora::languages
