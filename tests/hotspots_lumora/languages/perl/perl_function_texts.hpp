#pragma once

// The texts of a Perl file's functions as the measures cut them from it, after the scan row
// has read (and kept the lexing of) the file.

#include <cstddef>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/parser.hpp"

namespace vx_test {

// Lines `first` to `last` of `text` (counted from 1), joined by line breaks.
inline std::string perl_lines_of(const std::string& text, long long first, long long last) {
  std::string out;
  long long line = 1;
  std::size_t start = 0;
  while (start <= text.size() && line <= last) {
    const std::size_t nl = text.find('\n', start);
    const std::size_t end = nl == std::string::npos ? text.size() : nl;
    if (line >= first) {
      if (!out.empty() || line > first) out += '\n';
      out.append(text, start, end - start);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
    ++line;
  }
  return out;
}

// The texts of the functions the scan row finds in `text`, which it scans first.
inline std::vector<std::string> perl_function_texts(const std::string& text) {
  std::vector<std::string> out;
  for (const auto& f : hotspots_lumora::languages::find_parser_row(".pm")->parse_function->parse("a.pm", text, nullptr))
    out.push_back(perl_lines_of(text, f.start_line, f.end_line));
  return out;
}

}  // namespace vx_test
