#include "hotspots_lumora/languages/groovy/groovy_complexity_text.hpp"

#include <cstddef>
#include <string>
#include <string_view>

#include "hotspots_lumora/languages/groovy/groovy_words.hpp"

// Groovy strings may also be single-quoted ('...' and '''...'''), which the Java lexer reads
// as a lone quote or a character literal and then the words and operators inside as code: a
// message 'ready?' or 'a || b' would count. Their contents are blotted out before lexing. The
// '?' of a wildcard ('Class<?>') the Java lexer reads as a type, as in Java.

namespace hotspots_lumora::languages {

namespace {

// Whether the line starting at `at` opens with the label "where:" (blanks allowed around it).
bool opens_with_where_label(std::string_view text, std::size_t at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  if (text.substr(at, groovy::kDataTableLabel.size()) != groovy::kDataTableLabel) return false;
  at += groovy::kDataTableLabel.size();
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  return at < text.size() && text[at] == ':';
}

// The text before the first line that opens with a `where:` label; all of it when none does.
std::string_view before_where_block(std::string_view text) {
  for (std::size_t line = 0; line < text.size();) {
    if (opens_with_where_label(text, line)) return text.substr(0, line);
    const std::size_t end = text.find('\n', line);
    if (end == std::string_view::npos) break;
    line = end + 1;
  }
  return text;
}

// Just past the single-line string opened by the quote at `open` (a backslash escapes the
// character after it), or npos when the line ends first.
std::size_t quoted_end(std::string_view text, std::size_t open) {
  const char quote = text[open];
  for (std::size_t i = open + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == quote) return i + 1;
    if (c == '\n' || c == '\r') return std::string_view::npos;
    if (c == '\\') ++i;
  }
  return std::string_view::npos;
}

// Just past the delimited run from `at` to the first `close` after `open`, or npos.
std::size_t delimited_end(std::string_view text, std::size_t at, std::string_view open, std::string_view close) {
  const std::size_t end = text.find(close, at + open.size());
  return end == std::string_view::npos ? end : end + close.size();
}

// `text` with every character inside a single-quoted string but its line breaks turned into
// 'x', a letter that starts no keyword. Comments, double-quoted strings and escaped characters
// are stepped over whole, so a quote inside them opens nothing.
std::string without_single_quoted_contents(std::string_view text) {
  std::string out(text);
  const auto blot = [&out](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
      if (out[i] != '\n' && out[i] != '\r') out[i] = 'x';
  };
  for (std::size_t i = 0; i < text.size();) {
    const std::string_view rest = text.substr(i);
    std::size_t end = std::string_view::npos;
    if (rest.starts_with("//")) {
      end = text.find('\n', i);
    } else if (rest.starts_with("/*")) {
      end = delimited_end(text, i, "/*", "*/");
    } else if (rest.starts_with("\"\"\"")) {
      end = delimited_end(text, i, "\"\"\"", "\"\"\"");
    } else if (rest.starts_with("'''")) {
      end = delimited_end(text, i, "'''", "'''");
      if (end != std::string_view::npos) blot(i + 3, end - 3);
    } else if (text[i] == '"') {
      end = quoted_end(text, i);
    } else if (text[i] == '\'') {
      end = quoted_end(text, i);
      if (end != std::string_view::npos) blot(i + 1, end - 1);
    } else if (text[i] == '\\') {
      end = i + 2;
    }
    if (end == std::string_view::npos) {
      // An unclosed comment or triple-quoted string runs to the end; an unclosed quote is a lone character.
      if (rest.starts_with("/*") || rest.starts_with("\"\"\"") || rest.starts_with("//")) break;
      end = i + 1;
    }
    i = end;
  }
  return out;
}

}  // namespace

std::string groovy_measured_text(std::string_view text) {
  return without_single_quoted_contents(before_where_block(text));
}

}  // namespace hotspots_lumora::languages
