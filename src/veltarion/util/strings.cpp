/*
 * Small text helpers that work on UTF-8 bytes: counting, trimming, wrapping, comparing, splitting
 * and joining. They keep no state and do not check that their input is valid UTF-8. Where length
 * or order matters, they reckon in UTF-16 units, as JavaScript or Java strings do, without
 * converting the text.
 */
#include "veltarion/util/strings.hpp"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

namespace veltarion::util {

// The ending is added for every count but 1: "1 file", "0 files", "-1 files" for the ending "s".
std::string pluralize(std::int64_t n, std::string_view item, std::string_view ending) {
  std::string out = std::to_string(n) + " " + std::string(item);
  if (n != 1) out += ending;
  return out;
}

std::string pluralize(double n, std::string_view item, std::string_view ending) {
  // A floating count keeps its decimal form (1.0) and is never the integer one.
  return nlohmann::json(n).dump() + " " + std::string(item) + std::string(ending);
}

// Removes the leading run of one character and nothing else: "//a/" with '/' gives "a/". A text
// made up of that character alone gives an empty string.
std::string triml_ch(std::string_view s, char c) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == c) ++i;
  return std::string(s.substr(i));
}

std::string trimr_ch(std::string_view s, char c) {
  std::size_t j = s.size();
  while (j > 0 && s[j - 1] == c) --j;
  return std::string(s.substr(0, j));
}

// Turns a space into a line break once the line holds max_cols units, so words are never split and
// a line can run past the limit. With max_cols 3, "aa bbb c" keeps its first space (column 2) and
// breaks at the second (column 6). The output has as many bytes as the input, and a missing text
// gives an empty one.
std::string soft_wrap(const std::optional<std::string>& s, int max_cols) {
  if (!s) return "";
  std::string out;
  out.reserve(s->size());
  long column = 0;
  for (std::size_t i = 0; i < s->size(); ++i) {
    const auto c = static_cast<unsigned char>((*s)[i]);
    if (c == '\n' || (c == ' ' && column >= max_cols)) {
      out += '\n';
      column = 0;
      continue;
    }
    out += static_cast<char>(c);
    // Continuation bytes add nothing; a four-byte sequence is two UTF-16 units.
    if ((c & 0xC0) != 0x80) column += (c >= 0xF0) ? 2 : 1;
  }
  return out;
}

std::size_t utf16_length(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) {
    // Each character is counted at its lead byte: a two-byte "é" counts 1, and a four-byte emoji
    // counts 2, its surrogate pair.
    if ((c & 0xC0) != 0x80) n += (c >= 0xF0) ? 2 : 1;
  }
  return n;
}

// Orders UTF-8 texts as their UTF-16 forms would sort, without converting them. Plain byte order
// differs from that just where four-byte characters meet U+E000-U+FFFF. A text that is a prefix of
// the other comes first, and equal texts give false, as a sort needs.
bool utf16_less(std::string_view a, std::string_view b) {
  const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (ia == a.end()) return ib != b.end();
  if (ib == b.end()) return false;
  // Texts agree up to here, so differing bytes are both lead bytes or both continuation bytes
  // of one character. Lead bytes of four-byte characters (their UTF-16 form starts with a
  // surrogate, 0xD800-0xDBFF) move below the leads of U+E000-U+FFFF (0xEE, 0xEF).
  const auto key = [](unsigned char c) -> unsigned {
    // Doubling the byte values makes room between them: 0xED gives 474, 0xF0 to 0xF4 give 475 to
    // 483, and 0xEE gives 492. Four-byte characters so land right after 0xED and before 0xEE.
    if (c >= 0xF0 && c <= 0xF4) return 0x1DB + (c - 0xF0) * 2u;
    if (c >= 0xEE) return c * 2u + 16;
    return c * 2u;
  };
  return key(static_cast<unsigned char>(*ia)) < key(static_cast<unsigned char>(*ib));
}

// An empty text counts as blank.
bool is_blank(std::string_view s) {
  for (unsigned char c : s) {
    if (!std::isspace(c)) return false;
  }
  return true;
}

// Returns a view into the caller's text, not a copy, so the result must not outlive that text.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Works byte by byte, so in the default "C" locale just A to Z change and the bytes of multi-byte
// characters stay as they are.
std::string to_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool ends_with(std::string_view s, std::string_view suffix) {
  // The size test has to come first: with a longer suffix the unsigned subtraction would wrap
  // round and substr would throw.
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::vector<std::string> split_any(std::string_view s, std::string_view separators) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // Runs one step past the last character so that the final piece is added too. Empty pieces are
  // kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty piece.
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || separators.find(s[i]) != std::string_view::npos) {
      out.emplace_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The separator goes before each part but the first, so none trails at the end, and an empty
    // list gives an empty string.
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

}  // namespace veltarion::util
