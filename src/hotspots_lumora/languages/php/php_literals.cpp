#include "hotspots_lumora/languages/php/php_literals.hpp"

namespace hotspots_lumora::languages {

namespace {

using quoting::Reading;

Reading heredoc_opener(const quoting::Position& at) {
  if (at.here(1) != '<' || at.here(2) != '<') return Reading::none();
  const quoting::Text text = at.text;
  std::size_t i = at.pos + 3;
  while (quoting::is_blank(quoting::at(text, i))) ++i;
  const char32_t quote = quoting::at(text, i);
  const bool quoted = quote == '"' || quote == '\'';
  if (quoted) ++i;
  const std::size_t word_end = quoting::word_end(text, i);
  if (word_end == i) return Reading::none();
  std::size_t end = word_end;
  if (quoted) {
    if (quoting::at(text, end) != quote) return Reading::none();
    ++end;
  }
  // The opener ends its line.
  std::size_t nl = end;
  if (quoting::at(text, nl) == '\r') ++nl;
  if (quoting::at(text, nl) != '\n') return Reading::none();
  return Reading::opener(end, {std::u32string(text.substr(i, word_end - i)), quoting::TerminatorLine::IndentedWord});
}

// Whether a text opens with markup rather than code: its first character past blanks, line
// breaks and a byte order mark is a `<` that opens no `<?` tag and no here-document. A text
// that opens with code (a snippet without `<?php`) is read as code.
bool opens_with_markup(quoting::Text text) {
  std::size_t i = quoting::at(text, 0) == U'\uFEFF' ? 1 : 0;
  i = quoting::skip_spaces(text, i);
  if (quoting::at(text, i) != '<') return false;
  const char32_t next = quoting::at(text, i + 1);
  return next != '?' && next != '<';
}

bool is_blank_or_break(char32_t c) { return quoting::is_blank(c) || c == '\n' || c == '\r'; }

// Whether `__halt_compiler();` (in any letter case) begins at `i`: just past its `;`, or past a
// `?>` in its place, where it does; 0 where it does not.
std::size_t halt_end(quoting::Text text, std::size_t i) {
  constexpr std::u32string_view kWord = U"__halt_compiler";
  if (text.size() - i < kWord.size()) return 0;
  for (std::size_t k = 0; k < kWord.size(); ++k) {
    char32_t c = text[i + k];
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    if (c != kWord[k]) return 0;
  }
  std::size_t j = i + kWord.size();
  if (quoting::is_word(quoting::at(text, j)) || quoting::at(text, j) >= 0x80) return 0;
  for (const char32_t sign : {U'(', U')'}) {
    while (quoting::is_space(quoting::at(text, j))) ++j;
    if (quoting::at(text, j) != sign) return 0;
    ++j;
  }
  while (quoting::is_space(quoting::at(text, j))) ++j;
  if (quoting::at(text, j) == ';') return j + 1;
  return quoting::at(text, j) == '?' && quoting::at(text, j + 1) == '>' ? j + 2 : 0;
}

}  // namespace

Reading PhpLiterals::read(const quoting::Position& at) {
  if (!started_) {
    started_ = true;
    markup_ = opens_with_markup(at.text);
    embedding_steps_ = 4 * at.text.size() + 4096;
  }
  if (halted_from_ != 0 && at.pos >= halted_from_) return Reading::skipped(at.text.size());
  if (markup_ && at.pos >= markup_from_) {
    if (at.here() != '<' || at.here(1) != '?') return markup(at);
  }
  switch (at.here()) {
    case '<':
      if (at.here(1) == '?') markup_ = false;
      return heredoc_opener(at);
    case '?':
      if (at.here(1) == '>') {
        markup_ = true;
        markup_from_ = at.pos + 2;
      }
      return Reading::none();
    case '#':
      return at.here(1) == '[' ? Reading::none() : hash_comment(at);
    case '/':
      return line_comment(at);
    case '"':
    case '\'':
    case '`':
      return quoted_string(at);
    case '_':
      if (const std::size_t end = halt_end(at.text, at.pos); end != 0) halted_from_ = end;
      return Reading::none();
    default:
      return Reading::none();
  }
}

// A `#` comment (not the `#[` of an attribute) runs to its line's end, or to a `?>` before it,
// which closes the code as after a `//` comment.
Reading PhpLiterals::hash_comment(const quoting::Position& at) const {
  std::size_t end = at.pos + 1;
  while (end < at.text.size() && at.text[end] != '\n' && at.text[end] != '\r') {
    if (at.text[end] == '?' && quoting::at(at.text, end + 1) == '>') break;
    ++end;
  }
  return Reading::skipped(end);
}

// A `//` comment ends at its line's end or at a `?>` before it, which closes the code and
// starts markup as anywhere else; the token rules would take the tag into the comment and read
// the markup after it as code.
Reading PhpLiterals::line_comment(const quoting::Position& at) const {
  if (at.here(1) != '/' || markup_) return Reading::none();
  const std::size_t end = quoting::line_end(at.text, at.pos);
  const std::size_t tag = at.text.substr(0, end).find(U"?>", at.pos + 2);
  return tag == quoting::npos ? Reading::none() : Reading::skipped(tag);
}

// A string in double quotes or backquotes, or one in single quotes that the token rules cannot
// read because it runs over lines.
Reading PhpLiterals::quoted_string(const quoting::Position& at) {
  if (markup_ || !at.may_search) return Reading::none();
  const bool single = at.here() == '\'';
  const std::size_t end = single ? quoting::string_end(at.text, at.pos, quoting::Embedded::Nothing)
                                 : quoting::string_end(at.text, at.pos, quoting::Embedded::DollarBrace, &embedding_steps_);
  if (end == quoting::npos) return Reading::none(true);
  if (single && at.text.substr(at.pos, end - at.pos).find(U'\n') == quoting::npos) return Reading::none();
  return Reading::literal(end);
}

// The stretch of markup from `at` to the next `<?` or the end of the text.
Reading PhpLiterals::markup(const quoting::Position& at) const {
  const std::size_t tag = at.text.find(U"<?", at.pos);
  const std::size_t end = tag == quoting::npos ? at.text.size() : tag;
  for (std::size_t i = at.pos; i < end; ++i) {
    if (!is_blank_or_break(at.text[i])) return Reading::literal(end);
  }
  return Reading::skipped(end);
}

}  // namespace hotspots_lumora::languages
