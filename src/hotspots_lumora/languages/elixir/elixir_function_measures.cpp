/*
 * Answers the three function measures of an Elixir text from one parse, or from none when this
 * thread has read the same text before. read_elixir_function asks the thread's store first; on a
 * miss it calls parse_elixir_function, whose single walk feeds the paired listeners, and stores
 * the result. elixir_measure_parsers hands that remembering entry point to the shared measure
 * parsers.
 */
#include "hotspots_lumora/languages/elixir/elixir_function_measures.hpp"

#include <functional>
#include <string>
#include <unordered_map>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/elixir/elixir_measure_counters.hpp"
#include "hotspots_lumora/languages/elixir/elixir_bounded_parser.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace rc = recommendations::complexity;
namespace fa = recommendations::function_arguments;

// The three listeners in one walk.
using FunctionListener =
    PairedListener<ElixirComplexityCounter,
                   PairedListener<ElixirNestedComplexityCounter, arguments::ElixirMethodArgumentsExtractor>>;

// The readings of the texts read on this thread, found by the whole text (a hash alone could
// answer one text with another's readings).
class RememberedReadings {
 public:
  // The pointer goes into the map and dies when remember() clears it, so callers copy the readings
  // out before storing another text.
  const FunctionReadings* find(std::string_view text) const {
    const auto it = by_text_.find(text);
    return it == by_text_.end() ? nullptr : &it->second;
  }

  void remember(std::string_view text, const FunctionReadings& readings) {
    const std::size_t weight = text.size() + kEntryOverhead;
    // A text too heavy to fit even an empty store is turned away before the clearing below, so it
    // costs no other entry its place.
    if (weight > kRememberedElixirTextBytes) return;
    // With 4,194,000 bytes held, a text of 1,000 weighs 1,256 and would pass the limit of
    // 4,194,304: the map is emptied and bytes_ restarts at 1,256.
    if (bytes_ + weight > kRememberedElixirTextBytes) {
      by_text_.clear();
      bytes_ = 0;
    }
    // Weight is added only for a new key, which keeps bytes_ equal to the sum over the entries.
    if (by_text_.try_emplace(std::string(text), readings).second) bytes_ += weight;
  }

 private:
  // What an entry holds beside its text: the node, the readings' vectors, a few arguments.
  static constexpr std::size_t kEntryOverhead = 256;
  // Together with std::equal_to<>, this lets find() take a string_view without building a
  // std::string for each lookup.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, FunctionReadings, TextHash, std::equal_to<>> by_text_;
  std::size_t bytes_ = 0;
};

RememberedReadings& remembered() {
  thread_local RememberedReadings readings;
  return readings;
}

}  // namespace

FunctionReadings read_elixir_function(std::string_view path, std::string_view text) {
  RememberedReadings& readings = remembered();
  if (const FunctionReadings* known = readings.find(text)) {
    // A hit runs no parser that could notice a cancellation, so the token is tested here; testing
    // also clears it.
    if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
    return *known;
  }
  // When the parse throws, remember() is not reached, so an interrupted reading is never stored.
  FunctionReadings read = parse_elixir_function(path, text);
  readings.remember(text, read);
  return read;
}

FunctionReadings parse_elixir_function(std::string_view path, std::string_view text) {
  // Built once and shared by all threads, unlike the remembered readings.
  static const auto grammar = elixir_grammar<FunctionListener>();
  return run_parse(
      grammar,
      [](FunctionListener& all) {
        // The accessors follow the nesting of the pairs: first() counts decisions,
        // second().first() nesting, second().second() arguments.
        return FunctionReadings{recommendations::fetch_cc_value(all.first()),
                                rc::fetch_nesting_value(all.second().first()), all.second().second().arguments()};
      },
      path, text);
}

const FunctionMeasureParsers& elixir_measure_parsers() {
  // Elixir arguments carry no type the measure could call primitive.
  static const FunctionMeasureParsers parsers =
      KeptElixirReadings::parsers("elixir", &read_elixir_function, *fa::primitive_types("Elixir-primitive-types"));
  return parsers;
}

}  // namespace hotspots_lumora::languages
