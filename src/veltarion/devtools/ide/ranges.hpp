#pragma once

// Where the editor draws things: ranges in a file's lines (1-based lines and columns, columns
// in UTF-16 code units, the end column one past the last character), the squiggly range of a
// function-level code smell, and the choice of the largest function that encloses a finding.
// Every rule is a pure function of its arguments and reads only the lines it needs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace veltarion::devtools::ide {

struct Range {
  std::int64_t start_line = 1;
  std::int64_t start_column = 1;
  std::int64_t end_line = 1;
  std::int64_t end_column = 1;
  friend bool operator==(const Range&, const Range&) = default;
};

nlohmann::ordered_json to_json(const Range& range);

// A function's lines; no end line stands for the start line.
struct LineSpan {
  std::int64_t start_line = 0;
  std::optional<std::int64_t> end_line;
  // Where the function begins on its first line (1 = the line's start): later than 1 when
  // it shares the line with functions before it.
  std::int64_t start_column = 1;
};

// The lines of a text: split at LF, a CR right before it belongs to the break. The views point
// into `content`.
std::vector<std::string_view> split_lines(std::string_view content);

// From the first non-blank character of the first line to just past the last non-blank one of
// the last line. Lines outside the file raise std::out_of_range.
Range trimmed_range(const LineSpan& fn, const std::vector<std::string_view>& lines);

struct ColumnSpan {
  std::int64_t start_column = 1;
  std::int64_t end_column = 1;
};
// The line without leading and trailing whitespace (Unicode spaces included, no-break spaces
// excluded): where it starts and one past where it ends.
ColumnSpan non_whitespace_indices(std::string_view line);

// The conditional's own lines, first to last non-whitespace character.
Range complex_conditional_range(const std::vector<std::string_view>& lines, std::int64_t start_line,
                                std::int64_t end_line);
// The first occurrence of the name (without its class part) on the first line of the
// function that holds it, not before the function's start column; the whole first line when
// none does.
Range function_name_range(const std::vector<std::string_view>& lines, std::string_view function_name,
                          const LineSpan& fn);

struct SmellLines {
  std::optional<std::string> category;
  std::int64_t start_line = 0;
  std::optional<std::int64_t> end_line;
};
// A "Complex Conditional" marks the conditional itself; every other smell the function's name.
Range squiggly_range(const std::vector<std::string_view>& lines, const SmellLines& smell, const LineSpan& fn,
                     std::string_view name_to_match);

// The text after the last "."; the whole title without one.
std::string remove_class_from_title(std::string_view title);

// Nothing when there is no start line; else whether it lies within the range, both ends
// included.
std::optional<bool> in_range(std::int64_t range_start, std::int64_t range_end, std::optional<std::int64_t> start_line);

// Indexes of `spans` (start, end) by descending span (end minus start), equal spans in input
// order.
std::vector<std::size_t> sort_by_line_range(const std::vector<std::pair<std::int64_t, std::int64_t>>& spans);

// The index of the largest function (by span; the first of equal ones) whose lines hold
// `line`; nothing when none does.
std::optional<std::size_t> largest_enclosing(const std::vector<std::pair<std::int64_t, std::int64_t>>& spans,
                                             std::optional<std::int64_t> line);

// Whether a finding's function title names the function `name`: the name itself, or the name
// followed by ":" and a line number (as complex conditionals are titled).
bool title_names_function(std::string_view title, std::string_view name);

// The largest function enclosing `line`, as `largest_enclosing` chooses it; where other
// functions have exactly its lines (functions side by side on one line, or a file whose lines
// end in lone carriage returns), the first of them that `title` names.
std::optional<std::size_t> enclosing_function(const std::vector<std::pair<std::int64_t, std::int64_t>>& spans,
                                              const std::vector<std::optional<std::string>>& names,
                                              std::optional<std::int64_t> line,
                                              const std::optional<std::string>& title);

// enclosing_function over the same functions for many lines: each line's largest enclosing
// function looked up in a table of the lines they cover, rather than by reading them all.
class EnclosingFunctions {
 public:
  EnclosingFunctions(const std::vector<std::pair<std::int64_t, std::int64_t>>& spans,
                     const std::vector<std::optional<std::string>>& names);
  std::optional<std::size_t> of(std::optional<std::int64_t> line, const std::optional<std::string>& title) const;

 private:
  const std::vector<std::pair<std::int64_t, std::int64_t>>& spans_;
  const std::vector<std::optional<std::string>>& names_;
  std::int64_t first_line_ = 0;
  std::vector<std::uint32_t> largest_;  // by line from first_line_: index + 1, 0 for none; empty: no table
};

}  // namespace veltarion::devtools::ide
