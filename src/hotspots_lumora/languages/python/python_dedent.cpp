/*
 * Shifts a block of text left by its smallest indentation. dedent splits the text into views of
 * its lines, takes the minimum indentation over the non-blank ones, then joins the lines again
 * with that many characters cut. Blankness is judged on decoded Unicode characters, indentation on
 * ASCII bytes.
 */
#include "hotspots_lumora/languages/python/python_dedent.hpp"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace hotspots_lumora::languages::python {

namespace {

// Decodes one UTF-8 character at `i` and advances past it; an invalid byte reads as U+FFFD.
char32_t next_code_point(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  std::size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + length > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // Keeps the lead byte's payload bits: for C3 A9 the mask is 0xFF >> 3 = 0x1F, giving 3, and the
  // loop makes (3 << 6) | 0x29 = 0xE9.
  char32_t cp = length == 1 ? b : b & (0xFF >> (length + 1));
  for (std::size_t k = 1; k < length; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c >> 6) != 0x2) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += length;
  return cp;
}

// Whitespace by the Unicode test: the ASCII controls of layout, the separators U+001C to
// U+001F, and the space, line and paragraph separators other than the no-break spaces.
bool is_whitespace(char32_t c) {
  if ((c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20)) return true;
  if (c == 0x1680 || (c >= 0x2000 && c <= 0x200A && c != 0x2007)) return true;
  return c == 0x2028 || c == 0x2029 || c == 0x205F || c == 0x3000;
}

// True for an empty line; an invalid byte makes its line non-blank, as U+FFFD is no whitespace.
bool is_blank(std::string_view line) {
  for (std::size_t i = 0; i < line.size();) {
    if (!is_whitespace(next_code_point(line, i))) return false;
  }
  return true;
}

std::size_t indentation(std::string_view line) {
  std::size_t n = 0;
  while (n < line.size() && (line[n] == ' ' || (line[n] >= '\t' && line[n] <= '\r'))) ++n;
  return n;
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t at = text.find('\n', from);
    if (at == std::string_view::npos) {
      lines.push_back(text.substr(from));
      break;
    }
    std::string_view line = text.substr(from, at - from);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    from = at + 1;
    // A final line feed opens no further line: "a\n" gives one line.
    if (from == text.size()) break;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

std::string dedent(std::string_view text) {
  const auto lines = split_lines(text);
  std::size_t n = std::numeric_limits<std::size_t>::max();
  bool any = false;
  for (const auto line : lines) {
    if (is_blank(line)) continue;
    n = std::min(n, indentation(line));
    any = true;
  }
  // A text of blank lines only also comes back as it was, line endings and trailing empty lines
  // included.
  if (!any || n == 0) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out.push_back('\n');
    // A blank line may be shorter than n, where substr would throw; a non-blank one has at least n
    // leading bytes to cut.
    out.append(is_blank(lines[i]) ? lines[i] : lines[i].substr(n));
  }
  return out;
}

}  // namespace hotspots_lumora::languages::python
