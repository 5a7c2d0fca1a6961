#pragma once

// The checks that the language fuzz targets run on any bytes: each measure ends in a result
// that keeps the measure's rules or in its ParseException (or NestingTooDeep), never in a
// crash, a hang or another error. A broken rule aborts, which the fuzzer reports.

#include <cstdlib>
#include <string>
#include <string_view>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace vx_fuzz {

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

// Every function has a name and lines in order.
inline void check_function_scan(std::string_view path, std::string_view text) {
  try {
    for (const auto& fn : hl::parse_function_statistics(path, text)) {
      if (fn.name.empty() || fn.start_line < 1 || fn.end_line < fn.start_line) std::abort();
    }
  } catch (const hl::ParseException&) {
  }
}

// Every function's complexity is a count of at least 1.
inline void check_complexity(std::string_view path, std::string_view text) {
  try {
    const std::string cc = hr::function_level(path, text);
    if (cc.empty() || cc == "0") std::abort();
  } catch (const hl::ParseException&) {
  } catch (const hl::NestingTooDeep&) {
  }
}

// Blocks are at depth 1 or deeper, the deepest is the reported depth, and every complex
// conditional has an operator and lines in order. A nesting parse never fails otherwise.
inline void check_nesting(std::string_view extension, std::string_view path, std::string_view text) {
  try {
    const auto nesting = (*hr::complexity::nested_complexity_parser_for(extension))(path, text);
    int deepest = 0;
    for (const auto& block : nesting.nesting_shape) {
      if (block.depth < 1 || block.loc < 0) std::abort();
      deepest = block.depth > deepest ? block.depth : deepest;
    }
    if (deepest != hr::complexity::as_int(nesting.nested_complexity)) std::abort();
    for (const auto& c : nesting.complex_conditionals) {
      if (c.branches < 1 || c.end_line < c.start_line) std::abort();
    }
  } catch (const hl::NestingTooDeep&) {
  }
}

// No more primitive or string arguments than arguments.
inline void check_arguments(std::string_view extension, std::string_view path, std::string_view text) {
  try {
    const auto stats = hr::function_arguments::find_argument_parser(extension)->parse(path, text);
    if (stats.n_primitives > stats.n_args || stats.n_string_args > stats.n_args) std::abort();
  } catch (const hl::ParseException&) {
  } catch (const hl::NestingTooDeep&) {
  }
}

inline void check_cohesion(std::string_view path, std::string_view text) {
  try {
    (void)hr::cohesion::extract_cohesion_properties(path, text);
  } catch (const hl::ParseException&) {
  }
}


// `path` names a file of the language (its extension picks the rows), `test_path` a test
// file of it. Here a nesting parse may also end in its ParseException.
inline void check_nesting_arguments_assertions(std::string_view extension, const std::string& path,
                                               const std::string& test_path, std::string_view text) {
  try {
    check_nesting(extension, path, text);
  } catch (const hl::ParseException&) {
  }
  check_arguments(extension, path, text);
  try {
    for (const auto& group : hl::find_assertion_parser(extension)->parse(test_path, text)) {
      if (group.empty()) std::abort();
    }
  } catch (const hl::ParseException&) {
  } catch (const hl::NestingTooDeep&) {
  }
}

}  // namespace vx_fuzz
