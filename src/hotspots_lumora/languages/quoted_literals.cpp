/*
 * Scans text by index to find where words, lines, delimited literals and heredocs end. The
 * scanners return the position just past what they read, except that a line's end is the index of
 * its newline; those that need a closing mark return npos when it is missing. For a heredoc,
 * read_terminator must run first, since heredoc_end searches the body for the terminator it
 * stores.
 */
#include "hotspots_lumora/languages/quoted_literals.hpp"

namespace hotspots_lumora::languages::quoting {

std::size_t word_end(Text text, std::size_t i) {
  if (i >= text.size() || !is_word_start(text[i])) return i;
  while (i < text.size() && is_word(text[i])) ++i;
  return i;
}

std::size_t line_end(Text text, std::size_t i) {
  const std::size_t nl = text.find(U'\n', i);
  return nl == npos ? text.size() : nl;
}

std::size_t skip_spaces(Text text, std::size_t i) {
  while (i < text.size() && is_space(text[i])) ++i;
  return i;
}

char32_t closing_delimiter(char32_t open) {
  switch (open) {
    case '(':
      return ')';
    case '[':
      return ']';
    case '{':
      return '}';
    case '<':
      return '>';
    default:
      return open;
  }
}

// `open` must index the opening delimiter. In "(a(b)c)" from 0, depth goes 1, 2, 1, 0 and the
// result is 7.
std::size_t delimited_end(Text text, std::size_t open) {
  const char32_t opener = text[open];
  const char32_t closer = closing_delimiter(opener);
  const bool nests = closer != opener;
  std::size_t depth = 1;
  for (std::size_t i = open + 1; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == '\\') {
      // The character after a backslash neither closes nor nests.
      ++i;
    } else if (c == closer) {
      if (--depth == 0) return i + 1;
    } else if (nests && c == opener) {
      ++depth;
    }
  }
  return npos;
}

// Unlike delimited_end, this gives backslashes no meaning and stops at a newline.
std::size_t on_line_end(Text text, std::size_t i, char32_t closer) {
  for (; i < text.size() && text[i] != '\n'; ++i) {
    if (text[i] == closer) return i + 1;
  }
  return npos;
}

std::size_t read_terminator(Text text, std::size_t i, Heredoc& heredoc) {
  const char32_t c = at(text, i);
  if (c == '"' || c == '\'' || c == '`') {
    const std::size_t end = on_line_end(text, i + 1, c);
    // Both quotes are left out: for "EOS" quoted at 0, end is 5 and three characters are taken
    // from 1.
    if (end != npos) heredoc.terminator = text.substr(i + 1, end - 1 - (i + 1));
    return end;
  }
  const std::size_t end = word_end(text, i);
  if (end == i) return npos;
  heredoc.terminator = text.substr(i, end - i);
  return end;
}

std::size_t heredoc_end(Text text, std::size_t body, const Heredoc& heredoc) {
  const Text term = heredoc.terminator;
  // `<=` admits the empty line at the text's end, where an empty terminator can still match.
  for (std::size_t start = body; start <= text.size();) {
    const std::size_t end = line_end(text, start);
    std::size_t content_end = end;
    // With CRLF line ends, the terminator would otherwise never reach content_end.
    if (content_end > start && text[content_end - 1] == '\r') --content_end;
    std::size_t word = start;
    if (heredoc.line != TerminatorLine::Alone) {
      while (word < content_end && is_blank(text[word])) ++word;
    }
    if (text.substr(word, content_end - word).starts_with(term)) {
      const std::size_t after = word + term.size();
      if (after == content_end) return after;
      // The line goes on after the terminator: only where code may follow it, and never
      // with more of an identifier (an empty terminator needs an empty line).
      if (heredoc.line == TerminatorLine::IndentedWord && !term.empty() && !is_word(text[after])) return after;
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return npos;
}

}  // namespace hotspots_lumora::languages::quoting
