#pragma once

// Reading of the quoting constructs that a token grammar cannot delimit by itself: literals
// whose delimiter is chosen by the writer (bracket pairs nesting, any other character closing
// itself), literals recognised only where an operand is expected, and here-documents, whose
// body runs from the line after the opener to a terminator line. A language says which
// constructs begin at a position (its `Syntax`); these functions find where they end.
// LiteralReadingLexer (literal_reading_lexer.hpp) puts the result in front of a generated
// lexer's rules.

#include <cstddef>
#include <string>
#include <string_view>

namespace hotspots_lumora::languages::quoting {

using Text = std::u32string_view;
inline constexpr std::size_t npos = Text::npos;

inline bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }
inline bool is_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool is_word(char32_t c) { return c == '_' || is_digit(c) || is_letter(c); }
inline bool is_word_start(char32_t c) { return c == '_' || is_letter(c); }
inline bool is_blank(char32_t c) { return c == ' ' || c == '\t'; }
inline bool is_space(char32_t c) { return is_blank(c) || c == '\n' || c == '\r' || c == '\f'; }

// The character at `i`, or 0 past the end.
inline char32_t at(Text text, std::size_t i) { return i < text.size() ? text[i] : U'\0'; }

// The end of the identifier that starts at `i` (`i` itself when none does).
std::size_t word_end(Text text, std::size_t i);

// The index of the line feed that ends the line holding `i`, or the text's size. Where
// `lone_cr`, a carriage return that no line feed follows ends a line too (its index): a
// language whose lexer ends statements there reads its here-documents by the same lines.
std::size_t line_end(Text text, std::size_t i, bool lone_cr = false);

// Whether the language's Syntax reads a carriage return alone as a line end (it declares
// `static constexpr bool kLoneCarriageReturnEndsLine = true`).
template <class Syntax>
constexpr bool lone_cr_ends_lines() {
  if constexpr (requires { Syntax::kLoneCarriageReturnEndsLine; }) {
    return Syntax::kLoneCarriageReturnEndsLine;
  } else {
    return false;
  }
}

// Past blanks, tabs and line breaks from `i`.
std::size_t skip_spaces(Text text, std::size_t i);

// The closing partner of an opening delimiter: `)`, `]`, `}` and `>` for the brackets, the
// character itself for any other.
char32_t closing_delimiter(char32_t open);

// Just past the delimiter that closes the literal opened by the delimiter at `open`: a
// backslash escapes the character after it, and a bracket pair nests (`q{a {b} c}` closes at
// the last brace). npos when the text ends first.
std::size_t delimited_end(Text text, std::size_t open);

// What a string in double quotes or backquotes may embed: code, up to its closing brace,
// whose own strings and braces do not close the string.
enum class Embedded {
  Nothing,
  HashBrace,    // `#{...}`
  DollarBrace,  // `{$...}` and `${...}`
};

// Just past the quote that closes the string opened by the quote at `open`, on its line or a
// later one: a backslash escapes the character after it, and code embedded in a string that
// is not single-quoted is read to its own closing brace. npos when the text ends first.
// `steps`, where given, bounds the characters the embeddings of all the searches that share it
// read (each search takes its part): once spent, an embedding not read yet is plain text.
std::size_t string_end(Text text, std::size_t open, Embedded embedded, std::size_t* steps = nullptr);

// Just past the first occurrence of `closer` on the line from `i` on, npos when the line has
// none (no escapes: a quoted here-document terminator).
std::size_t on_line_end(Text text, std::size_t i, char32_t closer);

// How a here-document's terminator line looks.
enum class TerminatorLine {
  Alone,          // the line holds the terminator and nothing else
  IndentedAlone,  // blanks and tabs may stand before it; nothing after it
  IndentedWord,   // blanks and tabs may stand before it; code may follow it on its line
};

struct Heredoc {
  std::u32string terminator;  // empty: the body ends at the first empty line
  TerminatorLine line = TerminatorLine::Alone;
};

// Reads a here-document's terminator at `i`: a word (an identifier, or what `name_end` reads as
// the language's name), or a text in double quotes, single quotes or backquotes on one line.
// Just past it, with the terminator put in `heredoc`; npos when neither stands there.
std::size_t read_terminator(Text text, std::size_t i, Heredoc& heredoc,
                            std::size_t (*name_end)(Text, std::size_t) = word_end);

// Just past the terminator of the here-document body that begins at the line start `body`
// (a carriage return after the terminator is left to the lexer), npos when no line of the rest
// of the text terminates it. `lone_cr` as for line_end.
std::size_t heredoc_end(Text text, std::size_t body, const Heredoc& heredoc, bool lone_cr = false);

// The last token a lexer handed to the parser (none at the start of the text).
struct Previous {
  bool any = false;
  std::size_t start = 0;  // first character
  std::size_t stop = 0;   // last character
};

// A position where a token begins, as a language's Syntax sees it.
struct Position {
  Text text;
  std::size_t pos = 0;
  Previous previous;   // the last token handed to the parser
  bool may_search = true;  // false once reads that ran to the end of the text cost too much

  char32_t operator[](std::size_t i) const { return at(text, i); }
  char32_t here(std::size_t k = 0) const { return at(text, pos + k); }
  char32_t before(std::size_t k = 1) const { return k <= pos ? text[pos - k] : U'\0'; }
  Text previous_text() const {
    return previous.any ? text.substr(previous.start, previous.stop + 1 - previous.start) : Text{};
  }
  // The character just before the previous token.
  char32_t before_previous() const { return previous.any && previous.start > 0 ? text[previous.start - 1] : U'\0'; }
  bool spaced_from_previous() const { return previous.any && previous.stop + 1 < pos; }
};

// What a language reads at a position.
struct Reading {
  enum class Kind {
    None,     // nothing: the generated rules lex on
    Literal,  // [pos, end) is one literal token
    Skipped,  // [pos, end) is dropped like a comment
    Char,     // [pos, end) is one token of the grammar's catch-all type
    Heredoc,  // [pos, end) is the opener, one literal token; `heredoc` says how its body ends
  };
  Kind kind = Kind::None;
  std::size_t end = 0;
  Heredoc heredoc;
  bool missed = false;  // a read ran to the end of the text without finding its end

  static Reading none(bool missed = false) { return {Kind::None, 0, {}, missed}; }
  static Reading literal(std::size_t end) { return {Kind::Literal, end, {}, false}; }
  static Reading skipped(std::size_t end) { return {Kind::Skipped, end, {}, false}; }
  static Reading one_char(std::size_t end) { return {Kind::Char, end, {}, false}; }
  static Reading opener(std::size_t end, Heredoc heredoc) { return {Kind::Heredoc, end, std::move(heredoc), false}; }
  // A delimited literal read to `end`, or nothing when it did not close.
  static Reading literal_or_missed(std::size_t end) { return end == npos ? none(true) : literal(end); }
};

// True when `word` is one of `words`.
template <class Words>
bool is_one_of(Text word, const Words& words) {
  for (const std::u32string_view w : words) {
    if (w == word) return true;
  }
  return false;
}

}  // namespace hotspots_lumora::languages::quoting
