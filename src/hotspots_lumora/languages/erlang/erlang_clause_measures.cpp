#include "hotspots_lumora/languages/erlang/erlang_clause_measures.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ErlangParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/erlang/erlang_clause_lexer.hpp"
#include "hotspots_lumora/languages/erlang/erlang_complexity_counter.hpp"
#include "hotspots_lumora/languages/erlang/erlang_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/erlang/erlang_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/interruptible_parser.hpp"
#include "hotspots_lumora/languages/shared_tree.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace rc = recommendations::complexity;
namespace fa = recommendations::function_arguments;
using generated::ErlangParser;
using Arguments = std::vector<arguments::ArgumentDescription>;

// The three listeners in one walk.
using ClauseListener =
    PairedListener<ErlangComplexityCounter, PairedListener<ErlangNestedComplexityCounter, arguments::ErlangMethodArgumentsExtractor>>;

// What one parse of a clause gives each measure.
struct Readings {
  int decisions = 0;
  rc::NestingResult nesting;
  Arguments arguments;
};

// Readings kept for the measures not yet asked: a file's clauses are measured one measure at
// a time, so a reading waits while the other clauses are measured. Each entry weighs one; a
// file of more clauses than that parses again for the oldest.
constexpr std::size_t kKeptClauses = 4096;
struct ComplexityTag;
struct NestingTag;
struct ArgumentsTag;
using KeptDecisions = KeptReadings<ComplexityTag, int, kKeptClauses>;
using KeptNesting = KeptReadings<NestingTag, rc::NestingResult, kKeptClauses>;
using KeptArguments = KeptReadings<ArgumentsTag, Arguments, kKeptClauses>;

Readings parse_clause(std::string_view path, std::string_view text) {
  static const auto grammar =
      parser_spec<ErlangClauseLexer, ErlangParser, ClauseListener>([](ErlangParser& p) { return p.forms(); });
  return run_parse(
      grammar,
      [](ClauseListener& all) {
        return Readings{all.first().complexityValue(), rc::fetch_nesting_value(all.second().first()),
                        all.second().second().arguments()};
      },
      path, text);
}

// The reading `Kept` holds for `text`, else one parse whose other readings are kept for the
// measures that are asked next. Interruption is answered as a parse would answer it.
template <class Kept, class Take, class KeepOthers>
auto reading_of(std::string_view path, std::string_view text, Take take, KeepOthers keep_others) {
  if (auto kept = Kept::take(text)) {
    if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
    return std::move(*kept);
  }
  Readings all = parse_clause(path, text);
  keep_others(text, all);
  return take(std::move(all));
}

void keep_decisions(std::string_view text, const Readings& all) { KeptDecisions::keep(text, all.decisions, 1); }
void keep_nesting(std::string_view text, const Readings& all) { KeptNesting::keep(text, all.nesting, 1); }
void keep_arguments(std::string_view text, const Readings& all) { KeptArguments::keep(text, all.arguments, 1); }

}  // namespace

recommendations::ComplexityParser erlang_complexity_parser() {
  static const auto parser = std::make_shared<const rc::MeasureParser<int>>(rc::MeasureParser<int>{
      "erlang-parser", [](std::string_view path, std::string_view text) {
        return reading_of<KeptDecisions>(
            path, text, [](Readings all) { return all.decisions; },
            [](std::string_view t, const Readings& all) {
              keep_nesting(t, all);
              keep_arguments(t, all);
            });
      }});
  return parser;
}

rc::NestedComplexityParser erlang_nesting_parser() {
  static const auto parser = std::make_shared<const rc::MeasureParser<rc::NestingResult>>(
      rc::MeasureParser<rc::NestingResult>{"erlang-nested-parser", [](std::string_view path, std::string_view text) {
                                             return reading_of<KeptNesting>(
                                                 path, text, [](Readings all) { return std::move(all.nesting); },
                                                 [](std::string_view t, const Readings& all) {
                                                   keep_decisions(t, all);
                                                   keep_arguments(t, all);
                                                 });
                                           }});
  return parser;
}

fa::ArgumentParserPtr erlang_argument_parser() {
  static const fa::PrimitiveTypes& types = *fa::primitive_types("empty-set-for-dynamic-languages");
  static const auto parser = std::make_shared<const fa::ArgumentParser>(fa::ArgumentParser{
      "erlang-method-arguments",
      [](std::string_view path, std::string_view text) {
        const Arguments arguments = reading_of<KeptArguments>(
            path, text, [](Readings all) { return std::move(all.arguments); },
            [](std::string_view t, const Readings& all) {
              keep_decisions(t, all);
              keep_nesting(t, all);
            });
        return fa::statistics_for(fa::argument_records(arguments), types);
      },
      &types});
  return parser;
}

}  // namespace hotspots_lumora::languages
