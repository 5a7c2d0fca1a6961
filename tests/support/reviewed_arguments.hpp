#pragma once

// The argument findings a review gives a text: each function measured on its own lines, with
// the default thresholds, and which functions and constructors have too many arguments; and
// the count of each function alone.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "support/parsed_function.hpp"

namespace vx_test {

struct ReviewedArguments {
  std::int64_t all = 0;  // the arguments of every function
  std::string most;      // the function with the most, and how many
  std::int64_t most_count = 0;
  std::vector<std::string> many;  // the functions with too many
  std::string most_ctor;          // the same of constructors
  std::int64_t most_ctor_count = 0;
  std::vector<std::string> many_ctors;
  bool operator==(const ReviewedArguments&) const = default;
};

inline void PrintTo(const ReviewedArguments& r, std::ostream* os) {
  *os << "{all " << r.all << ", most " << r.most << " " << r.most_count << ", many " << ::testing::PrintToString(r.many)
      << ", most ctor " << r.most_ctor << " " << r.most_ctor_count << ", many ctors "
      << ::testing::PrintToString(r.many_ctors) << "}";
}

inline ReviewedArguments reviewed_arguments(const std::string& file_path, const std::string& text) {
  namespace hr = hotspots_lumora::recommendations;
  const auto fns = hotspots_lumora::languages::parse_function_statistics(file_path, text);
  const auto raw_fns = hr::code_by_function_name(hr::split_lines(text), fns);
  const auto a = hr::function_arguments::function_argument_metrics(file_path, text, raw_fns,
                                                                   hr::brivance::default_penalty_point_thresholds());
  if (!a) return {};
  const auto number = [](const auto& n) { return static_cast<std::int64_t>(n.value_or(0)); };
  ReviewedArguments r{number(a->n_args),      a->max_arg_name.value_or(""),      number(a->max_args), {},
                      a->max_ctor_arg_name.value_or(""), number(a->max_ctor_args), {}};
  for (const auto& f : a->fns_with_many_args) r.many.push_back(f.name.value_or(""));
  for (const auto& f : a->ctors_with_many_args) r.many_ctors.push_back(f.name.value_or(""));
  return r;
}

// The argument count the measure gives each function of `text`, read from its own lines.
inline std::vector<std::int64_t> argument_counts_of(const std::string& file_path, const std::string& text) {
  std::vector<std::int64_t> counts;
  for (const auto& fn : hotspots_lumora::languages::parse_function_statistics(file_path, text)) {
    counts.push_back(hotspots_lumora::recommendations::function_arguments::function_level_parsing_using(
                         file_path, lines_of(text, fn.start_line, fn.end_line))
                         .n_args);
  }
  return counts;
}

}  // namespace vx_test
