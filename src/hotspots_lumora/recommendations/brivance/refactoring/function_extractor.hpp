#pragma once

// The whole function that encloses a line, for clients that act on a smell reported at that
// line: its text as whole lines of the file, its columns for highlighting and its size.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/front_end/parsed_function.hpp"
#include "tidemark/complexity/loco_rules.hpp"

namespace hotspots_lumora::recommendations::brivance::refactoring {

struct EnclosingFunction {
  languages::ParsedFunction function;  // body re-cut from the file's lines
  std::int64_t start_column = 1;       // first non-blank character of the body, 1-based
  std::int64_t end_column = 1;         // just after the last non-blank of the body's last line
  std::optional<std::int64_t> active_code_size;  // absent from `all`
  bool operator==(const EnclosingFunction&) const = default;
};

// Distinct enclosing functions in the order of the first line that found each; a parse
// failure reaches the caller (the file is parsed even for no line numbers).
std::vector<EnclosingFunction> line_numbers_to_enclosing_functions(std::string_view file_path, std::string_view text,
                                                                   const std::vector<std::int64_t>& line_numbers);
std::optional<EnclosingFunction> line_number_to_enclosing_function(std::string_view file_path, std::string_view text,
                                                                   std::int64_t line_number);
// Every function with its columns, without the size.
std::vector<EnclosingFunction> all(std::string_view file_path, std::string_view text);

// The last of `fns` (bodies re-cut, each function followed by its local functions) whose lines
// hold `line`, with columns and size: a local function wins over its parent.
std::optional<EnclosingFunction> find_fn_enclosing(std::int64_t line, const tidemark::complexity::LanguageRule& rule,
                                                   const languages::ParsedFunctions& fns);

std::int64_t start_column_for(std::string_view body);
std::int64_t end_column_for(std::string_view body);

}  // namespace hotspots_lumora::recommendations::brivance::refactoring
