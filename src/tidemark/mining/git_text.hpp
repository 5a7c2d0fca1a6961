#pragma once

// How the mining layer reads git's text output: lines, trimmed answers and splits.

#include <string>
#include <string_view>
#include <vector>

namespace tidemark::mining::vcs {

// The text split at "\n" and at "\r\n", empty lines at the end dropped; a text without a line
// end is one line (an empty text one empty line), so "\n" gives no line at all. Every listing
// of the layer reads git's output so.
std::vector<std::string> git_lines(std::string_view text);
// The text without the "\n" and "\r" characters at its end.
std::string trim_line_ends(std::string_view text);
// The text split at every occurrence of `separator`, empty parts at the end dropped; a text
// without the separator is one part (so "" gives one empty part, and "---" split at "---" none).
std::vector<std::string> split_dropping_trailing(std::string_view text, std::string_view separator);
// The text split at every `separator`, every part kept ("" gives one empty part).
std::vector<std::string> split_at(std::string_view text, char separator);
// The text split at runs of whitespace, leading whitespace ignored.
std::vector<std::string> split_whitespace(std::string_view text);

}  // namespace tidemark::mining::vcs
