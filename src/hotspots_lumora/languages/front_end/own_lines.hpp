#pragma once

// stands_on_own_lines (listener_text.hpp) over a decoded text and the character indexes of a
// span's first and last tokens, for scans that read tokens without a tree.

#include <cstddef>
#include <string_view>

namespace hotspots_lumora::languages {

// Whether the characters from `begin` (`column` characters into its line) to `stop` (the last
// character of the span's last token) stand on their own lines, as stands_on_own_lines
// answers for a node over them.
bool span_stands_on_own_lines(std::u32string_view chars, std::size_t begin, std::size_t column, std::size_t stop,
                              bool (*may_lead)(std::u32string_view word) = nullptr,
                              bool separator_may_follow = false);

}  // namespace hotspots_lumora::languages
