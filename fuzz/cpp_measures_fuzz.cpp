// Any bytes given to the C and C++ measures (complexity, the nesting sweeps, arguments,
// assertion blocks) and to the UML model reader end in a result or a ParseException: never a
// crash, a hang or a result that breaks the measures' rules.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <spdlog/spdlog.h>

#include "hotspots_lumora/languages/assertion_parsers.hpp"
#include "hotspots_lumora/languages/interruptible_parser.hpp"
#include "hotspots_lumora/languages/parse_failure.hpp"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

namespace {

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

void measures(std::string_view text) {
  try {
    if ((*hr::complexity_parser_for(".cpp"))("fuzz/input.cpp", text) < 0) std::abort();
  } catch (const hl::ParseException&) {
  } catch (const hl::NestingTooDeep&) {
  }
  try {
    const auto nesting = (*hr::complexity::nested_complexity_parser_for(".cpp"))("fuzz/input.cpp", text);
    const int depth = hr::complexity::as_int(nesting.nested_complexity);
    int deepest = 0;
    for (const auto& block : nesting.nesting_shape) {
      if (block.depth < 1 || block.loc < 0 || !block.start_line || *block.start_line < 1) std::abort();
      deepest = block.depth > deepest ? block.depth : deepest;
    }
    if (deepest != depth) std::abort();
    for (const auto& c : nesting.complex_conditionals) {
      if (c.branches < 1 || c.end_line < c.start_line) std::abort();
    }
  } catch (const hl::ParseException&) {
  } catch (const hl::NestingTooDeep&) {
  }
  try {
    const auto s = hr::function_arguments::function_level_parsing_using("fuzz/input.cpp", text);
    if (s.n_primitives > s.n_args || s.n_string_args > s.n_args) std::abort();
  } catch (const hl::ParseException&) {
  } catch (const hl::NestingTooDeep&) {
  }
  try {
    for (const auto& group : hl::find_assertion_parser(".cpp")->parse("fuzz/input_test.cpp", text)) {
      if (group.empty()) std::abort();
    }
  } catch (const hl::ParseException&) {
  } catch (const hl::NestingTooDeep&) {
  }
}

void model(std::string_view text) {
  try {
    for (const auto& fn : hl::parse_function_statistics("fuzz/model.efx", text)) {
      if (fn.start_line < 1 || fn.end_line < fn.start_line) std::abort();
    }
  } catch (const hl::ParseException&) {
  }
  try {
    for (const auto& op : (*hr::function_arguments::find_special_case_arguments_parser(".emx"))("fuzz/model.emx", text)) {
      if (!op.statistics.calculated || op.statistics.n_primitives > op.statistics.n_args) std::abort();
    }
  } catch (const std::runtime_error&) {
  }
  try {
    hr::cohesion::extract_cohesion_properties("fuzz/model.efx", text);
  } catch (const hl::ParseException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Text that looks like XML goes to the model reader, everything else to the C++ measures,
  // so that each sees inputs of its own kind.
  if (!text.empty() && text.front() == '<') {
    model(text);
  } else {
    measures(text);
  }
  return 0;
}
