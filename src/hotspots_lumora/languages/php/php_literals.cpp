#include "hotspots_lumora/languages/php/php_literals.hpp"

namespace hotspots_lumora::languages {

quoting::Reading PhpLiterals::read(const quoting::Position& at) const {
  using quoting::Reading;
  if (at.here() != '<' || at.here(1) != '<' || at.here(2) != '<') return Reading::none();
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

}  // namespace hotspots_lumora::languages
