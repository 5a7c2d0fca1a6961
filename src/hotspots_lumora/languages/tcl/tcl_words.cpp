#include "hotspots_lumora/languages/tcl/tcl_words.hpp"

#include <initializer_list>
#include <string_view>

namespace hotspots_lumora::languages::tcl {

namespace {

using quoting::npos;
using quoting::Position;
using quoting::Reading;
using quoting::Text;

constexpr std::u32string_view kNamingWords[] = {U"proc", U"::proc", U"method"};

// One of kNamingWords; asked of every word, so a word of another length is settled at once.
inline bool is_naming_word(Text word) {
  switch (word.size()) {
    case 4:
      return word == kNamingWords[0];
    case 6:
      return word == kNamingWords[1] || word == kNamingWords[2];
    default:
      return false;
  }
}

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

bool is_name_part(char32_t c) { return c == '$' || c == '-' || quoting::is_word(c); }

// A line end after a backslash at `i`, which continues the command.
bool continues_line(Text text, std::size_t i) {
  return quoting::at(text, i) == '\\' &&
         (quoting::at(text, i + 1) == '\n' || (quoting::at(text, i + 1) == '\r' && quoting::at(text, i + 2) == '\n'));
}

// Before `i`, past blanks and backslashed line ends; npos where none stands there.
std::size_t skip_back_blanks(Text text, std::size_t i) {
  const std::size_t from = i;
  while (i > 0) {
    const char32_t c = text[i - 1];
    if (quoting::is_blank(c)) {
      --i;
    } else if (c == '\n' && i >= 2 && text[i - 2] == '\\') {
      i -= 2;
    } else if (c == '\n' && i >= 3 && text[i - 2] == '\r' && text[i - 3] == '\\') {
      i -= 3;
    } else {
      break;
    }
  }
  return i == from ? npos : i;
}

// The start of the run of characters other than blanks, braces and separators that ends just
// before `end`; npos for none.
std::size_t word_start_before(Text text, std::size_t end) {
  std::size_t i = end;
  while (i > 0 && !ends_word(text[i - 1]) && text[i - 1] != '{' && text[i - 1] != '}') --i;
  return i == end ? npos : i;
}

// The word before `end` is one of `words`, where a command may begin.
bool is_keyword_before(Text text, std::size_t end, std::initializer_list<std::u32string_view> words) {
  const std::size_t start = word_start_before(text, end);
  if (start == npos) return false;
  const Text word = text.substr(start, end - start);
  for (const std::u32string_view w : words) {
    if (word == w) return start == 0 || ends_word(text[start - 1]) || text[start - 1] == '{' || text[start - 1] == '[';
  }
  return false;
}

// The brace group opened before `pos` on its line, in which `pos` stands outside any inner
// group, is the parameter list of a declaration: after `proc`, `::proc` or `method` and a
// name, or right after `constructor`. Only the list's own words and default groups may stand
// before `pos` in it; code (a variable, a command, a quote) shows a body or a condition
// instead. The list's later lines are not looked into: reading back across lines from every
// such word of a text ('<Enter>', '%W') cost more than the rest of its reading.
bool in_parameter_list(Text text, std::size_t pos) {
  constexpr std::size_t kFarthest = 256;  // parameter lists are short; bodies are not read back
  std::size_t depth = 0;                  // default groups closed between the list's brace and `pos`
  std::size_t open = npos;
  for (std::size_t i = pos; i-- > 0 && pos - i <= kFarthest;) {
    const char32_t c = text[i];
    if (c == '}') {
      if (++depth > 1) return false;
    } else if (c == '{') {
      if (depth == 0) {
        open = i;
        break;
      }
      --depth;
    } else if (depth == 0 && (c == '$' || c == '[' || c == ']' || c == '"' || c == ';' || c == '\n' || c == '\\')) {
      return false;
    }
  }
  if (open == npos) return false;
  const std::size_t name_end = skip_back_blanks(text, open);
  if (name_end == npos) return false;
  if (is_keyword_before(text, name_end, {U"constructor"})) return true;
  // A plain name: a braced one, or one with a braced part, is not looked into.
  const std::size_t name_start = word_start_before(text, name_end);
  if (name_start == npos || name_start == 0 || !quoting::is_blank(text[name_start - 1])) return false;
  const std::size_t keyword_end = skip_back_blanks(text, name_start);
  return keyword_end != npos && is_keyword_before(text, keyword_end, {U"proc", U"::proc", U"method"});
}

// A word of a parameter list that the rules would split into several tokens ('->'): it is
// one parameter, read as one word. Words the rules read whole, numbers (which make no
// parameter) and words that compute a value are left to them, and so are words that begin
// with a letter, which is most words of any text: only a word that begins with a sign
// (may_begin_parameter_word) is looked into.
bool may_begin_parameter_word(char32_t first) {
  switch (first) {
    case '-': case '<': case '>': case '=': case '!': case '+': case '*': case '/': case '%': case '&': case '|':
    case '^': case '~': case '?': case '@': case ',': case '.': case ':': case '\'': case '`': case '(': case ')':
      return true;
    default:
      return false;
  }
}

Reading parameter_word(const Position& at) {
  const Text text = at.text;
  const char32_t before = at.before();
  if (!(quoting::is_blank(before) || before == '{' || before == '\n')) return Reading::none();
  std::size_t end = at.pos;
  bool splits = false;
  for (; end < text.size() && !ends_word(text[end]); ++end) {
    const char32_t c = text[end];
    if (c == '{' || c == '}' || c == '"' || c == '$' || c == '[' || c == ']' || c == '\\' || c == '#') {
      return Reading::none();
    }
    if (!is_name_part(c) && c != '.' && c != ':') splits = true;
  }
  if (!splits || !in_parameter_list(text, at.pos)) return Reading::none();
  return Reading::literal(end);
}

// A '#' begins a comment only where a command may begin: at the start of a line or of a
// group, or after ';', blanks between. Within a command ('{[<>"#%]}', 'x # y') it is a plain
// character of a word.
Reading hash(const Position& at) {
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

// `proc`, `::proc` or `method` as an element of a list being built (`[list ::proc $name {} {}]`,
// `append body [list method content {} $b]`) or after `delegate` (`delegate method * to comp`):
// a word of that command, which defines nothing where it stands. It is read as one word,
// which the declaration scan takes for no keyword.
Reading listed_naming_word(const Position& at) {
  // Most words follow a word of another length: settled before any text is compared.
  const std::size_t length = at.previous.any ? at.previous.stop + 1 - at.previous.start : 0;
  if ((length != 4 && length != 8) || !at.spaced_from_previous()) return Reading::none();
  const Text previous = at.previous_text();
  if (previous != U"list" && previous != U"delegate") return Reading::none();
  const std::size_t end = quoting::word_end(at.text, at.here() == ':' ? at.pos + 2 : at.pos);
  const Text word = at.text.substr(at.pos, end - at.pos);
  if (!is_naming_word(word) || !ends_word(quoting::at(at.text, end))) return Reading::none();
  return Reading::literal(end);
}

}  // namespace

Reading TclWords::read(const Position& at) const {
  if (at.here() == '#') return hash(at);
  if (at.here() == 'p' || at.here() == 'm' || (at.here() == ':' && at.here(1) == ':')) {
    if (Reading listed = listed_naming_word(at); listed.kind != Reading::Kind::None) return listed;
  }
  // Only the word that follows `proc` or `method` on its line, blanks between.
  if (!at.spaced_from_previous() || !is_naming_word(at.previous_text())) {
    return at.pos > 0 && may_begin_parameter_word(at.here()) ? parameter_word(at) : Reading::none();
  }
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
  // A name is followed by its parameters, on its line or, after a backslash, on the next.
  if (end == npos || end == at.pos || !(quoting::is_blank(quoting::at(text, end)) || continues_line(text, end))) {
    return Reading::none();
  }
  return Reading::literal(end);
}

}  // namespace hotspots_lumora::languages::tcl
