#pragma once

// Small text helpers. Lengths and columns count UTF-16 code units, the way editors count.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltarion::util {

// "1 function", "0 files", "2 matches"; a floating count is never "one": "1.0 files".
std::string pluralize(std::int64_t n, std::string_view item, std::string_view ending = "s");
std::string pluralize(double n, std::string_view item, std::string_view ending = "s");

// Without the leading (trailing) run of `c`; other occurrences stay.
std::string triml_ch(std::string_view s, char c);
std::string trimr_ch(std::string_view s, char c);

// Breaks a line at the first blank met once it holds `max_cols` or more characters; words are
// never split and existing line breaks restart the count.
std::string soft_wrap(const std::optional<std::string>& s, int max_cols);

// Number of UTF-16 code units of a UTF-8 text.
std::size_t utf16_length(std::string_view s);
// Orders UTF-8 texts as their UTF-16 forms compare, code unit by code unit (a prefix first):
// characters beyond U+FFFF sort before U+E000-U+FFFF, unlike in byte order.
bool utf16_less(std::string_view a, std::string_view b);

bool is_blank(std::string_view s);
std::string_view trim(std::string_view s);
std::string to_lower(std::string_view s);
bool starts_with(std::string_view s, std::string_view prefix);
bool ends_with(std::string_view s, std::string_view suffix);
// Splits at every occurrence of any character of `separators`, keeping empty pieces.
std::vector<std::string> split_any(std::string_view s, std::string_view separators);
std::string join(const std::vector<std::string>& parts, std::string_view separator);

}  // namespace veltarion::util
