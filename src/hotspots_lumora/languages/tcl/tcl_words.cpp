#include "hotspots_lumora/languages/tcl/tcl_words.hpp"

#include <string_view>

namespace hotspots_lumora::languages::tcl {

namespace {

using quoting::npos;
using quoting::Position;
using quoting::Reading;
using quoting::Text;

constexpr std::u32string_view kNamingWords[] = {U"proc", U"::proc", U"method"};

bool ends_word(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ';' || c == '\0'; }

// Just past the braced or quoted word opened at `open`, on its line and without a brace
// inside; npos when it is no such word.
std::size_t delimited_word_end(Text text, std::size_t open, char32_t close) {
  for (std::size_t i = open + 1; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == close) return i + 1;
    if (c == '\n' || c == '\r' || c == '{' || c == '}') return npos;
    if (c == '\\') {
      if (i + 1 >= text.size() || text[i + 1] == '\n' || text[i + 1] == '\r') return npos;
      ++i;
    }
  }
  return npos;
}

// Just past the bare word at `i`: its characters, a backslash and the one after it, `${...}`
// and bracketed commands (which may hold blanks); npos where a brace, a quote, an unpaired
// ']' or a line end inside a command would need the rules.
std::size_t bare_word_end(Text text, std::size_t i) {
  std::size_t brackets = 0;
  for (; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (brackets == 0 && ends_word(c)) return i;
    switch (c) {
      case '\n':
      case '\r':
      case '{':
      case '}':
      case '"':
        return npos;
      case '\\':
        if (i + 1 >= text.size() || text[i + 1] == '\n' || text[i + 1] == '\r') return brackets == 0 ? i : npos;
        ++i;
        break;
      case '$':
        if (quoting::at(text, i + 1) == '{') {
          const std::size_t end = delimited_word_end(text, i + 1, '}');
          if (end == npos) return npos;
          i = end - 1;
        }
        break;
      case '[':
        ++brackets;
        break;
      case ']':
        if (brackets == 0) return i;
        --brackets;
        break;
      default:
        break;
    }
  }
  return brackets == 0 ? i : npos;
}

}  // namespace

// A '#' begins a comment only where a command may begin: at the start of a line or of a
// group, or after ';', blanks between. Within a command ('{[<>"#%]}', 'x # y') it is a plain
// character of a word.
Reading TclWords::hash(const Position& at) {
  for (std::size_t i = at.pos; i-- > 0;) {
    const char32_t c = at.text[i];
    if (quoting::is_blank(c)) continue;
    // A backslash before the line end continues the command.
    if (c == '\n' || c == '\r') {
      std::size_t b = i;
      if (c == '\n' && b > 0 && at.text[b - 1] == '\r') --b;
      if (b > 0 && at.text[b - 1] == '\\') return Reading::one_char(at.pos + 1);
      return Reading::none();
    }
    if (c == ';' || c == '{') return Reading::none();
    return Reading::one_char(at.pos + 1);
  }
  return Reading::none();
}

Reading TclWords::read(const Position& at) const {
  if (at.here() == '#') return hash(at);
  // Only the word that follows `proc` or `method` on its line, blanks between.
  if (!at.spaced_from_previous() || !quoting::is_one_of(at.previous_text(), kNamingWords)) return Reading::none();
  for (std::size_t i = at.previous.stop + 1; i < at.pos; ++i) {
    if (!quoting::is_blank(at.text[i])) return Reading::none();
  }
  const Text text = at.text;
  const char32_t first = at.here();
  std::size_t end = npos;
  if (first == '{') {
    end = delimited_word_end(text, at.pos, '}');
  } else if (first == '"') {
    end = delimited_word_end(text, at.pos, '"');
  } else if (!ends_word(first) && first != '}' && first != '\\') {
    end = bare_word_end(text, at.pos);
  }
  // A name is followed by its parameters.
  if (end == npos || end == at.pos || !quoting::is_blank(quoting::at(text, end))) return Reading::none();
  return Reading::literal(end);
}

}  // namespace hotspots_lumora::languages::tcl
