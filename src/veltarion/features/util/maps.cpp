/*
 * Splits names into words and joins them again in another style. The conversions rest on words, so
 * a change to its boundary rules changes all their results.
 */
#include "veltarion/features/util/maps.hpp"

#include <cctype>

namespace veltarion::features::util::maps {

namespace {

// Plain ASCII ranges, so bytes of multi-byte characters are no boundary and stay inside their
// word.
bool upper(char c) { return c >= 'A' && c <= 'Z'; }
bool digit(char c) { return c >= '0' && c <= '9'; }
bool separator(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '-' || c == '_';
}

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string joined(std::string_view name, std::string_view glue) {
  std::string out;
  for (const auto& w : words(name)) {
    if (!out.empty()) out += glue;
    out += lower(w);
  }
  return out;
}

}  // namespace

// A word starts at an upper-case letter after another kind of character, at a digit after a
// non-digit, and at the last capital of a run before a lower-case letter: "HTTPServer2" gives
// HTTP, Server, 2. A digit before a lower-case letter does not split. Without any word the result
// is one empty string.
std::vector<std::string> words(std::string_view name) {
  std::vector<std::string> out;
  std::string current;
  auto flush = [&] {
    if (!current.empty()) out.push_back(std::move(current));
    // A moved-from string has unspecified content, so it is cleared before reuse.
    current.clear();
  };
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c2 = name[i];
    if (separator(c2)) {
      flush();
      continue;
    }
    if (i > 0 && !current.empty()) {
      char c1 = name[i - 1];
      bool boundary = (!upper(c1) && upper(c2)) || (!digit(c1) && digit(c2)) ||
                      (upper(c1) && upper(c2) && i + 1 < name.size() && name[i + 1] >= 'a' && name[i + 1] <= 'z');
      if (boundary) flush();
    }
    current += c2;
  }
  flush();
  if (out.empty()) out.emplace_back();
  return out;
}

std::string snake(std::string_view name) { return joined(name, "_"); }
std::string kebab(std::string_view name) { return joined(name, "-"); }

std::string camel(std::string_view name) {
  std::string out;
  for (const auto& w : words(name)) {
    std::string l = lower(w);
    if (!out.empty() && !l.empty()) l[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(l[0])));
    out += l;
  }
  if (!out.empty() && out.back() == '?') out.pop_back();
  return out;
}

// Drops everything up to the first slash, unless nothing follows it: "user/first-name?" becomes
// "first_name".
std::string db_name(std::string_view name) {
  auto slash = name.find('/');
  if (slash != std::string_view::npos && slash + 1 < name.size()) name = name.substr(slash + 1);
  std::string out = snake(name);
  std::string clean;
  for (char c : out)
    if (c != '?') clean += c;
  return clean;
}

}  // namespace veltarion::features::util::maps
