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

using Readings = ErlangClauseReadings;

// Readings kept for the measures not yet asked: a file's clauses are measured one measure at
// a time, so a reading waits while the other clauses are measured. Each entry weighs one; a
// file of more clauses than that parses again for the oldest (and each such parse keeps the
// other measures' readings, pushing out more): room for the clauses of a large generated
// codec, tens of thousands of them.
constexpr std::size_t kKeptClauses = std::size_t{1} << 15;
struct ComplexityTag;
struct NestingTag;
struct ArgumentsTag;
using KeptDecisions = KeptReadings<ComplexityTag, int, kKeptClauses>;
using KeptNesting = KeptReadings<NestingTag, rc::NestingResult, kKeptClauses>;
using KeptArguments = KeptReadings<ArgumentsTag, Arguments, kKeptClauses>;

}  // namespace

Readings parse_erlang_clause(std::string_view path, std::string_view text) {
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

std::optional<Readings> take_kept_clause_readings(std::string_view text) {
  std::optional<int> decisions = KeptDecisions::take(text);
  std::optional<rc::NestingResult> nesting = KeptNesting::take(text);
  std::optional<Arguments> arguments = KeptArguments::take(text);
  if (!decisions || !nesting || !arguments) return std::nullopt;
  return Readings{*decisions, std::move(*nesting), std::move(*arguments)};
}

namespace {

// The reading `Kept` holds for `text`, else one parse whose other readings are kept for the
// measures that are asked next. Interruption is answered as a parse would answer it.
template <class Kept, class Take, class KeepOthers>
auto reading_of(std::string_view path, std::string_view text, Take take, KeepOthers keep_others) {
  if (auto kept = Kept::take(text)) {
    if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
    return std::move(*kept);
  }
  Readings all = parse_erlang_clause(path, text);
  keep_others(text, all);
  return take(std::move(all));
}

void keep_decisions(std::string_view text, const Readings& all) { KeptDecisions::keep(text, all.decisions, 1); }
void keep_nesting(std::string_view text, const Readings& all) { KeptNesting::keep(text, all.nesting, 1); }
void keep_arguments(std::string_view text, const Readings& all) { KeptArguments::keep(text, all.arguments, 1); }

bool blank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r'; }

// The text a measure is given for a clause that stands on its own lines: its lines of the file
// whole, each line break as it is split there (a '\r' before a '\n' dropped). None where other
// text shares those lines, besides the ';' or '.' after the clause and a comment after that:
// a neighbour's tokens would make those lines parse as something else.
std::optional<std::string> own_lines_text(const ErlangParser::FunctionClauseContext* clause) {
  if (clause->start == nullptr || clause->stop == nullptr) return std::nullopt;
  auto* chars = dynamic_cast<LenientInputStream*>(clause->start->getInputStream());
  if (chars == nullptr) return std::nullopt;
  const std::size_t begin = clause->start->getStartIndex();
  const std::size_t column = clause->start->getCharPositionInLine();
  const std::size_t stop = clause->stop->getStopIndex();
  if (column > begin || stop < begin || stop == static_cast<std::size_t>(-1)) return std::nullopt;
  for (std::size_t i = begin - column; i < begin; ++i) {
    if (!blank(chars->at(i))) return std::nullopt;
  }
  const std::size_t size = chars->size();
  std::size_t i = stop + 1;
  while (i < size && blank(chars->at(i))) ++i;
  if (i < size && (chars->at(i) == U';' || chars->at(i) == U'.')) ++i;
  while (i < size && blank(chars->at(i))) ++i;
  if (i < size && chars->at(i) == U'%') {
    while (i < size && chars->at(i) != U'\n') ++i;
  }
  if (i < size && chars->at(i) != U'\n') return std::nullopt;
  const std::string raw = chars->getText(antlr4::misc::Interval(begin - column, i - 1));
  std::string text;
  text.reserve(raw.size());
  for (std::size_t k = 0; k < raw.size(); ++k) {
    if (raw[k] == '\r' && ((k + 1 < raw.size() && raw[k + 1] == '\n') || (k + 1 == raw.size() && i < size))) continue;
    text += raw[k];
  }
  return text;
}

// A nesting reading of the file's tree as the clause's lines on their own give it: lines
// counted from the clause's first line (0 stays the mark of no line).
void count_lines_from(rc::NestingResult& nesting, int first_line) {
  const int shift = first_line - 1;
  const auto moved = [shift](int line) { return line == 0 ? 0 : line - shift; };
  for (auto& shape : nesting.nesting_shape) {
    if (shape.start_line) shape.start_line = moved(*shape.start_line);
  }
  for (auto& conditional : nesting.complex_conditionals) {
    conditional.start_line = moved(conditional.start_line);
    conditional.end_line = moved(conditional.end_line);
  }
}

void keep_clause_readings(ErlangParser::FunctionClauseContext* clause) {
  const std::optional<std::string> text = own_lines_text(clause);
  if (!text) return;
  PairedListener<ErlangComplexityCounter, ErlangNestedComplexityCounter> counters;
  walk_tree(counters, clause);
  rc::NestingResult nesting = rc::fetch_nesting_value(counters.second());
  count_lines_from(nesting, static_cast<int>(clause->start->getLine()));
  arguments::ErlangMethodArgumentsExtractor extractor;
  extractor.add_clause(clause);
  KeptDecisions::keep(*text, counters.first().complexityValue(), 1);
  KeptNesting::keep(*text, std::move(nesting), 1);
  KeptArguments::keep(*text, extractor.arguments(), 1);
}

}  // namespace

ErlangMeasuringFunctionListener::ErlangMeasuringFunctionListener() {
  KeptDecisions::clear();
  KeptNesting::clear();
  KeptArguments::clear();
}

void ErlangMeasuringFunctionListener::enterFunction(Parser::FunctionContext* ctx) {
  ErlangFunctionListener::enterFunction(ctx);
  if (!clean_parse_) return;
  for (auto* clause : ctx->functionClause()) keep_clause_readings(clause);
}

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
