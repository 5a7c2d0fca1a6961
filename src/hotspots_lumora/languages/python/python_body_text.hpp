#pragma once

// The body text of a function of the full grammar: its suite's text without the characters
// up to U+0020 at both ends (the layout tokens' blanks and line breaks), then without line
// feeds.
//
// The function scan's walk reads each definition for the scan and for the cohesion reading
// (python_shared_parse.hpp); both want the body's text. The scan builds it, then hands it
// over for the same suite, so that a body is built once.

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace hotspots_lumora::languages::python {

inline std::string trimmed_body(const std::string& suite_text) {
  const auto keep = [](char c) { return static_cast<unsigned char>(c) > 0x20; };
  const auto first = std::find_if(suite_text.begin(), suite_text.end(), keep);
  const auto last = std::find_if(suite_text.rbegin(), suite_text.rend(), keep).base();
  std::string out;
  if (first < last) std::copy_if(first, last, std::back_inserter(out), [](char c) { return c != '\n'; });
  return out;
}

// The same of a text whose line feeds are already gone.
inline std::string trimmed_ends(std::string_view text) {
  const auto keep = [](char c) { return static_cast<unsigned char>(c) > 0x20; };
  const auto first = std::find_if(text.begin(), text.end(), keep);
  const auto last = std::find_if(text.rbegin(), text.rend(), keep).base();
  return first < last ? std::string(first, last) : std::string();
}

// The body text of the last definition the scan reported on this thread, for the suite it
// was built from. The scan sets it on every definition it enters (empty where it reports
// none) and the cohesion reading takes it on the same definition right after, so a text
// never outlives the walk step it was made for.
class ScannedBody {
 public:
  static void set(const void* suite, const std::string& text) {
    Slot& s = slot();
    s.suite = suite;
    s.text = text;
  }
  static void clear() { slot().suite = nullptr; }
  // The body set for `suite`, if it was (valid until the next set); the slot is empty
  // afterwards either way.
  static std::optional<std::string_view> take(const void* suite) {
    Slot& s = slot();
    const bool found = s.suite != nullptr && s.suite == suite;
    s.suite = nullptr;
    if (!found) return std::nullopt;
    return std::string_view(s.text);
  }

 private:
  struct Slot {
    const void* suite = nullptr;
    std::string text;
  };
  static Slot& slot() {
    thread_local Slot s;
    return s;
  }
};

}  // namespace hotspots_lumora::languages::python
