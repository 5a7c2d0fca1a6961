// Any bytes given to the C# measure grammars (complexity, nesting, arguments, cohesion and
// assertion groups) end in a result or a ParseException: never a crash, a hang or a result
// that breaks the measures' rules.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <spdlog/spdlog.h>

#include "hotspots_lumora/languages/assertion_parsers.hpp"
#include "hotspots_lumora/languages/interruptible_parser.hpp"
#include "hotspots_lumora/languages/parse_failure.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace hl = hotspots_lumora::languages;
  namespace hr = hotspots_lumora::recommendations;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    if ((*hr::complexity_parser_for(".cs"))("fuzz/Input.cs", text) < 0) std::abort();
  } catch (const hl::ParseException&) {
  } catch (const hl::NestingTooDeep&) {
  }
  try {
    const auto nesting = (*hr::complexity::nested_complexity_parser_for(".cs"))("fuzz/Input.cs", text);
    int deepest = 0;
    for (const auto& block : nesting.nesting_shape) {
      if (block.depth < 1 || block.loc < 0) std::abort();
      deepest = block.depth > deepest ? block.depth : deepest;
    }
    if (deepest != hr::complexity::as_int(nesting.nested_complexity)) std::abort();
  } catch (const hl::ParseException&) {
  } catch (const hl::NestingTooDeep&) {
  }
  try {
    const auto stats = hr::function_arguments::find_argument_parser(".cs")->parse("fuzz/Input.cs", text);
    if (stats.n_primitives > stats.n_args || stats.n_string_args > stats.n_args) std::abort();
  } catch (const hl::ParseException&) {
  } catch (const hl::NestingTooDeep&) {
  }
  try {
    for (const auto& fn : hr::cohesion::extract_cohesion_properties("fuzz/Input.cs", text).functions) {
      if (fn.end_line < fn.start_line || fn.start_line < 1) std::abort();
    }
  } catch (const hl::ParseException&) {
  } catch (const hl::NestingTooDeep&) {
  }
  try {
    for (const auto& group : hl::find_assertion_parser(".cs")->parse("fuzz/InputTest.cs", text)) {
      if (group.empty()) std::abort();
    }
  } catch (const hl::ParseException&) {
  } catch (const hl::NestingTooDeep&) {
  }
  return 0;
}
