#pragma once

// The one parse of shared_tree.hpp for three measures, complexity, nesting and arguments, where a language's three
// read a function's text with the same grammar, lexer and start rule: the first measure asked about a text walks the
// three listeners and keeps the other two readings. Where nothing was kept (a memo answered the first measure, or the
// reading was pushed out), a measure parses as before and keeps in turn.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/arguments/argument_description.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/scans/kept_readings.hpp"
#include "hotspots_lumora/languages/scans/shared_tree.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

// What one parse of a function's text gives each measure.
struct FunctionReadings {
  int decisions = 0;
  recommendations::complexity::NestingResult nesting;
  std::vector<arguments::ArgumentDescription> arguments;
};

// The three measures' parse functions of a language, over its one parse.
struct FunctionMeasureParsers {
  recommendations::ComplexityParser complexity;
  recommendations::complexity::NestedComplexityParser nesting;
  recommendations::function_arguments::ArgumentParserPtr arguments;
};

// The complexity, nesting and argument rows of a language's `extensions`, from a static
// initialiser of its library: every row of a table holds the one parse function `parsers()`
// gives it, built at the first lookup of one.
class FunctionMeasureRows {
 public:
  using Parsers = const FunctionMeasureParsers& (*)();

  FunctionMeasureRows(const std::vector<std::string>& extensions, Parsers parsers)
      : complexity_(extensions, rows<recommendations::complexity::MeasureRow<int>>(
                                    extensions, parsers, &FunctionMeasureParsers::complexity)),
        nesting_(extensions, rows<recommendations::complexity::MeasureRow<recommendations::complexity::NestingResult>>(
                                 extensions, parsers, &FunctionMeasureParsers::nesting)),
        arguments_(extensions, rows<recommendations::function_arguments::ArgumentParserRow>(
                                   extensions, parsers, &FunctionMeasureParsers::arguments)) {}

 private:
  template <class Row, class Parser>
  static std::function<std::vector<Row>()> rows(const std::vector<std::string>& extensions, Parsers parsers,
                                                Parser FunctionMeasureParsers::*part) {
    return [extensions, parsers, part] {
      std::vector<Row> rows;
      for (const std::string& extension : extensions) rows.push_back(Row{extension, parsers().*part});
      return rows;
    };
  }

  recommendations::ComplexityParserRegistration complexity_;
  recommendations::complexity::NestedComplexityParserRegistration nesting_;
  recommendations::function_arguments::ArgumentParserRegistration arguments_;
};

// The readings kept on this thread for the measures not yet asked, `Tag` naming the language.
// Each entry weighs one: a file of more than `Capacity` functions parses again for the oldest.
template <class Tag, std::size_t Capacity = (std::size_t{1} << 15)>
class KeptFunctionReadings {
 public:
  using Parse = FunctionReadings (*)(std::string_view path, std::string_view text);

  static void keep(std::string_view text, FunctionReadings all) { keep(text_key(text), std::move(all)); }

  // The same for the text whose key is `key`.
  static void keep(const TextKey& key, FunctionReadings all) {
    Decisions::keep(key, all.decisions, 1);
    Nesting::keep(key, std::move(all.nesting), 1);
    Arguments::keep(key, std::move(all.arguments), 1);
  }

  // Nothing kept any more: what one file kept and no measure took is of no use to the next.
  static void clear() {
    Decisions::clear();
    Nesting::clear();
    Arguments::clear();
  }

  // The readings kept for `text`, taken from every store (else none).
  static std::optional<FunctionReadings> take(std::string_view text) {
    const TextKey key = text_key(text);
    std::optional<int> decisions = Decisions::take(key);
    std::optional<recommendations::complexity::NestingResult> nesting = Nesting::take(key);
    std::optional<std::vector<arguments::ArgumentDescription>> arguments = Arguments::take(key);
    if (!decisions || !nesting || !arguments) return std::nullopt;
    return FunctionReadings{*decisions, std::move(*nesting), std::move(*arguments)};
  }

  // The measures' parse functions over `parse`, under the ids their memo entries carry
  // (`language` and "-parser", "-nested-parser", "-method-arguments"); the argument measure
  // calls the names of `types` primitive.
  static FunctionMeasureParsers parsers(const std::string& language, Parse parse,
                                        const recommendations::function_arguments::PrimitiveTypes& types) {
    namespace rc = recommendations::complexity;
    namespace fa = recommendations::function_arguments;
    return FunctionMeasureParsers{
        std::make_shared<const rc::MeasureParser<int>>(
            rc::MeasureParser<int>{language + "-parser", [parse](std::string_view path, std::string_view text) {
                                     return reading_of<Decisions>(parse, path, text,
                                                                  [](FunctionReadings& all) { return all.decisions; });
                                   }}),
        std::make_shared<const rc::MeasureParser<rc::NestingResult>>(rc::MeasureParser<rc::NestingResult>{
            language + "-nested-parser",
            [parse](std::string_view path, std::string_view text) {
              return reading_of<Nesting>(parse, path, text,
                                         [](FunctionReadings& all) { return std::move(all.nesting); });
            }}),
        std::make_shared<const fa::ArgumentParser>(fa::ArgumentParser{
            language + "-method-arguments",
            [parse, &types](std::string_view path, std::string_view text) {
              const std::vector<arguments::ArgumentDescription> arguments = reading_of<Arguments>(
                  parse, path, text, [](FunctionReadings& all) { return std::move(all.arguments); });
              return fa::statistics_for(fa::argument_records(arguments), types);
            },
            &types})};
  }

 private:
  struct DecisionsTag;
  struct NestingTag;
  struct ArgumentsTag;
  using Decisions = KeptReadings<std::pair<Tag, DecisionsTag>, int, Capacity>;
  using Nesting = KeptReadings<std::pair<Tag, NestingTag>, recommendations::complexity::NestingResult, Capacity>;
  using Arguments = KeptReadings<std::pair<Tag, ArgumentsTag>, std::vector<arguments::ArgumentDescription>, Capacity>;

  // The reading `Kept` holds for `text`, else one parse whose other two readings are kept.
  // Interruption is answered as a parse would answer it.
  template <class Kept, class Pick>
  static auto reading_of(Parse parse, std::string_view path, std::string_view text, Pick pick) {
    const TextKey key = text_key(text);
    if (auto kept = Kept::take(key)) {
      if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
      return std::move(*kept);
    }
    FunctionReadings all = parse(path, text);
    if constexpr (!std::is_same_v<Kept, Decisions>) Decisions::keep(key, all.decisions, 1);
    if constexpr (!std::is_same_v<Kept, Nesting>) Nesting::keep(key, all.nesting, 1);
    if constexpr (!std::is_same_v<Kept, Arguments>) Arguments::keep(key, all.arguments, 1);
    return pick(all);
  }
};

}  // namespace hotspots_lumora::languages
