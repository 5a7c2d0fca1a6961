// Any bytes given to the Rust function scan, the Rust measures and the assertion runs end in a result or a
// ParseException (or NestingTooDeep): never a crash, a hang or a result that breaks the
// measures' rules.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

#include "hotspots_lumora/languages/assertion_parsers.hpp"
#include "hotspots_lumora/languages/parse_failure.hpp"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

// Runs six Rust analyses over the same input, one after another, each in its own try block so that
// an expected exception from one still lets the next run. A result that breaks a rule calls abort,
// and an exception the block does not name escapes the entry, so both end the run as failures.
// Logging is switched off before the first input, and no state is kept between inputs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace hl = hotspots_lumora::languages;
  namespace hr = hotspots_lumora::recommendations;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    for (const auto& fn : hl::parse_function_statistics("fuzz/input.rs", text)) {
      // Lines count from 1, and a one-line function (start 4, end 4) passes.
      if (fn.name.empty() || fn.start_line < 1 || fn.end_line < fn.start_line) std::abort();
    }
  } catch (const hl::ParseException&) {
  }
  try {
    const std::string cc = hr::function_level("fuzz/input.rs", text);
    if (cc.empty() || cc == "0") std::abort();
  } catch (const hl::ParseException&) {
  } catch (const hl::NestingTooDeep&) {
  }
  // Only NestingTooDeep is expected here: a ParseException would escape and fail the run.
  try {
    const auto nesting = (*hr::complexity::nested_complexity_parser_for(".rs"))("fuzz/input.rs", text);
    const int depth = hr::complexity::as_int(nesting.nested_complexity);
    // Starts at 0, so an input with no nested blocks must report depth 0; blocks of depth 1, 3 and
    // 2 must report 3.
    int deepest = 0;
    for (const auto& block : nesting.nesting_shape) {
      if (block.depth < 1 || block.loc < 0) std::abort();
      deepest = block.depth > deepest ? block.depth : deepest;
    }
    if (deepest != depth) std::abort();
    for (const auto& c : nesting.complex_conditionals) {
      if (c.branches < 1 || c.end_line < c.start_line) std::abort();
    }
  } catch (const hl::NestingTooDeep&) {
  }
  try {
    const auto args = hr::function_arguments::function_level_parsing_using("fuzz/input.rs", text);
    // Each count is held to n_args separately, not their sum, so one argument may count in both.
    if (args.n_primitives > args.n_args || args.n_string_args > args.n_args) std::abort();
  } catch (const hl::ParseException&) {
  } catch (const hl::NestingTooDeep&) {
  }
  try {
    (void)hr::cohesion::extract_cohesion_properties("fuzz/input.rs", text);
  } catch (const hl::ParseException&) {
  }
  try {
    for (const auto& group : hl::find_assertion_parser(".rs")->parse("fuzz/input.rs", text)) {
      // No groups at all passes; a group without entries does not.
      if (group.empty()) std::abort();
    }
  } catch (const hl::ParseException&) {
  } catch (const hl::NestingTooDeep&) {
  }
  return 0;
}
