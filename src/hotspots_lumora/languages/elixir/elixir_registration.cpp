// The function-scan rows of Elixir. The scan's one tree also gives the file's cohesion reading
// (the cohesion measure parses the same text with the same grammar from the same start rule),
// and a text most of whose definitions were read before is read from them (elixir_piece_reuse.hpp).
// A scan starts a file: the function measures' readings another file kept and never took are
// dropped.

#include <memory>

#include "hotspots_lumora/languages/elixir/elixir_function_measures.hpp"
#include "hotspots_lumora/languages/elixir/elixir_piece_reuse.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"

namespace hotspots_lumora::languages {

namespace {

ParseFunctionPtr elixir_function_scan() {
  static const ParseFunctionPtr scan = elixir_piece_scan().scan();
  return std::make_shared<const ParseFunction>(ParseFunction{
      scan->id,
      [](std::string_view path, std::string_view text, ParseTimings* timings) {
        KeptElixirReadings::clear();
        return scan->parse(path, text, timings);
      },
      scan->member_rescan});
}

const ParserRegistration elixir_rows({".ex", ".exs"}, [] {
  return ParserRegistration::Rows{
    {".ex", "Elixir", 30, elixir_function_scan()},
    {".exs", "Elixir", 31, elixir_function_scan()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
