#pragma once

#include <optional>
#include <string>
#include <vector>

namespace veltarion::devtools {

// The marker that stands for standard input where a file list is expected.
inline constexpr const char* kStdinMarker = "vx:stdin";

// "--file-list" followed by "-" becomes "--file-list" and the stdin marker, because an option
// parser reads a bare "-" as an option and loses it. Every other word stays as it is.
inline std::vector<std::string> normalize_file_list_args(std::vector<std::string> words) {
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (words[i] == "--file-list" && words[i + 1] == "-") words[i + 1] = kStdinMarker;
  }
  return words;
}

// True for a file-list value that means standard input: "-" or the stdin marker.
inline bool file_list_stdin(const std::optional<std::string>& value) {
  return value && (*value == "-" || *value == kStdinMarker);
}

}  // namespace veltarion::devtools
