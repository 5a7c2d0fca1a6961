#pragma once

// The body text of a function of the full grammar: its suite's text without the characters
// up to U+0020 at both ends (the layout tokens' blanks and line breaks), then without line
// feeds.

#include <algorithm>
#include <iterator>
#include <string>

namespace hotspots_lumora::languages::python {

inline std::string trimmed_body(const std::string& suite_text) {
  const auto keep = [](char c) { return static_cast<unsigned char>(c) > 0x20; };
  const auto first = std::find_if(suite_text.begin(), suite_text.end(), keep);
  const auto last = std::find_if(suite_text.rbegin(), suite_text.rend(), keep).base();
  std::string out;
  if (first < last) std::copy_if(first, last, std::back_inserter(out), [](char c) { return c != '\n'; });
  return out;
}

}  // namespace hotspots_lumora::languages::python
