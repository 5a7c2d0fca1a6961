#pragma once

// The checks that every language's measure fuzz target runs on one input: the nesting, the
// arguments and the assertion groups of the text end in a result that keeps the measures'
// rules, or in a ParseException; anything else aborts.

#include <cstdlib>
#include <string>
#include <string_view>

#include "hotspots_lumora/languages/assertion_parsers.hpp"
#include "hotspots_lumora/languages/interruptible_parser.hpp"
#include "hotspots_lumora/languages/parse_failure.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace vx_fuzz {

// `path` names a file of the language (its extension picks the rows), `test_path` a test
// file of it.
inline void check_nesting_arguments_assertions(std::string_view extension, const std::string& path,
                                               const std::string& test_path, std::string_view text) {
  namespace hl = hotspots_lumora::languages;
  namespace hr = hotspots_lumora::recommendations;
  try {
    const auto nesting = (*hr::complexity::nested_complexity_parser_for(extension))(path, text);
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
    const auto stats = hr::function_arguments::find_argument_parser(extension)->parse(path, text);
    if (stats.n_primitives > stats.n_args || stats.n_string_args > stats.n_args) std::abort();
  } catch (const hl::ParseException&) {
  } catch (const hl::NestingTooDeep&) {
  }
  try {
    for (const auto& group : hl::find_assertion_parser(extension)->parse(test_path, text)) {
      if (group.empty()) std::abort();
    }
  } catch (const hl::ParseException&) {
  } catch (const hl::NestingTooDeep&) {
  }
}

}  // namespace vx_fuzz
