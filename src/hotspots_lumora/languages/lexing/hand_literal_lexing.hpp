#pragma once

// The pieces of a hand-written twin of a generated lexer: what LiteralReadingLexer does around
// a generated lexer's rules (a language's quoting constructs read first at every token start,
// here-document bodies dropped when lexing reaches their line, a token that would run into a
// body cut at it), as one loop over decoded text that asks a hand-written `next` for the
// generated rules' token at each position. It gives the tokens the LiteralReadingLexer over
// the generated lexer gives (types, spans, lines, columns), without the runtime's lexer DFA
// walk over every character or a token object each, and without the parse lock.
//
// Also the length of a generated rule of the shape `Q ( ESC | ~[\n\r] )*? Q`, a quoted text
// on one line whose non-greedy body reads escapes, as the runtime matches it; and, for twins
// that read their quoting themselves rather than through a LiteralReadingLexer, the plain loop
// (lex_hand) and the reading helpers a `next` of theirs uses (HandText).

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/lexing/nested_comments.hpp"
#include "hotspots_lumora/languages/lexing/quoted_literals.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

// The length of `quote` ( `\` e | ~[\n\r] )*? `quote` at `p`, where e is any one of
// `escapable`, or 0 when it does not close on its line. The runtime follows the readings in
// order of preference (close, then an escape, then a plain character): a reading that closes
// drops every less preferred one, a preferred reading still inside an escape lives on and may
// close later, and the longest close wins (`"a\"b"` is one text, so is `/a\/b/`). With
// `across_lines` the body's plain characters take line breaks too (`quote` ( `\` e | ~quote )*?
// `quote`). `escape` stands for the backslash where a language escapes with another character
// (PowerShell's backtick).
inline std::size_t nongreedy_quoted_length(std::u32string_view s, std::size_t p, char32_t quote,
                                           std::u32string_view escapable, bool across_lines = false,
                                           char32_t escape = U'\\') {
  // A reading is in the body or just past the backslash of an escape; at most both live.
  enum State : unsigned char { kBody, kEscape };
  State cur[2] = {kBody, kBody};
  int live = 1;
  std::size_t best = 0;
  for (std::size_t i = p + 1; i < s.size() && live > 0; ++i) {
    // A lone reading in the body takes every plain character and stays as it is: a string's
    // run of them is passed over at once.
    if (live == 1 && cur[0] == kBody) {
      for (; i < s.size(); ++i) {
        const char32_t k = s[i];
        if (k == quote || k == escape || (!across_lines && (k == U'\n' || k == U'\r'))) break;
      }
      if (i == s.size()) break;
    }
    const char32_t c = s[i];
    State next[2];
    int n = 0;
    const auto add = [&](State st) {
      for (int k = 0; k < n; ++k)
        if (next[k] == st) return;
      next[n++] = st;
    };
    for (int k = 0; k < live; ++k) {
      if (cur[k] == kBody) {
        if (c == quote) {
          best = i + 1 - p;
          break;
        }
        if (c == escape) {
          add(kEscape);
          add(kBody);
        } else if (across_lines || (c != U'\n' && c != U'\r')) {
          add(kBody);
        }
      } else if (escapable.find(c) != std::u32string_view::npos) {
        add(kBody);
      }
    }
    for (int k = 0; k < n; ++k) cur[k] = next[k];
    live = n;
  }
  return best;
}

// ASCII letters and digits, and the lower case of an ASCII letter, for twins of grammars whose
// rules name those classes and whose keywords match in any letter case.
inline bool is_ascii_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
inline bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }
inline bool is_ascii_hex_digit(char32_t c) {
  return is_ascii_digit(c) || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F');
}
inline bool is_ascii_octal_digit(char32_t c) { return c >= U'0' && c <= U'7'; }
constexpr char32_t ascii_lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }

// The names of the Java family, `[$A-Z_a-z] [$0-9A-Z_a-z]*`: their first and following characters.
inline bool is_dollar_name_start(char32_t c) { return is_ascii_letter(c) || c == U'_' || c == U'$'; }
inline bool is_dollar_name_part(char32_t c) { return is_dollar_name_start(c) || is_ascii_digit(c); }

// Keywords (each with its token type), looked up by a word's first letter: a word is compared
// only with the keywords of that letter, since most words of a text are names. Words that
// start with anything but a lower-case letter (`Self`, `__FILE__`) share one list, in which
// the first character is compared too. `InAnyCase`: found in any letter case (the keywords
// given in lower case); else as spelt.
template <std::size_t N, bool InAnyCase = true>
class KeywordsByFirstLetter {
  static_assert(N > 0 && N <= 64, "one bit a keyword");

 public:
  constexpr KeywordsByFirstLetter() = default;
  constexpr explicit KeywordsByFirstLetter(const std::pair<std::u32string_view, std::size_t> (&words)[N]) {
    for (std::size_t k = 0; k < N; ++k) add(k, words[k]);
  }
  constexpr explicit KeywordsByFirstLetter(const std::array<std::pair<std::u32string_view, std::size_t>, N>& words) {
    for (std::size_t k = 0; k < N; ++k) add(k, words[k]);
  }

  // The type of the keyword `word` spells, or 0.
  constexpr std::size_t find(std::u32string_view word) const {
    if (word.empty() || word.size() > longest_) return 0;
    const std::size_t first = bucket(folded(word[0]));
    for (std::uint64_t candidates = by_first_[first]; candidates != 0; candidates &= candidates - 1) {
      const auto& [w, type] = words_[static_cast<std::size_t>(std::countr_zero(candidates))];
      if (w.size() != word.size()) continue;
      std::size_t i = first < 26 ? 1 : 0;
      while (i < w.size() && folded(word[i]) == w[i]) ++i;
      if (i == w.size()) return type;
    }
    return 0;
  }

 private:
  static constexpr std::size_t bucket(char32_t c) { return c >= U'a' && c <= U'z' ? c - U'a' : 26; }
  static constexpr char32_t folded(char32_t c) {
    if constexpr (InAnyCase) {
      return ascii_lower(c);
    } else {
      return c;
    }
  }

  constexpr void add(std::size_t k, const std::pair<std::u32string_view, std::size_t>& word) {
    words_[k] = word;
    by_first_[bucket(word.first[0])] |= std::uint64_t{1} << k;
    longest_ = std::max(longest_, word.first.size());
  }

  std::array<std::pair<std::u32string_view, std::size_t>, N> words_{};
  std::array<std::uint64_t, 27> by_first_{};
  std::size_t longest_ = 0;
};

// One token of the generated rules read at a position: its type, length and whether the
// lexer skips it.
struct HandMatch {
  std::size_t type = 0;
  std::size_t length = 0;
  bool skip = false;
};

// By one token set's types, another's type of the same characters, for tokens of one set made
// from a lexing of the other: `unset` for a type nothing was set for.
class TokenTypeMap {
 public:
  explicit TokenTypeMap(std::size_t unset) : unset_(unset) {}
  void set(std::size_t from, std::size_t to) {
    if (from >= types_.size()) types_.resize(from + 1, unset_);
    types_[from] = to;
  }
  std::size_t operator[](std::size_t from) const { return from < types_.size() ? types_[from] : unset_; }

 private:
  std::size_t unset_;
  std::vector<std::size_t> types_;
};

// Decoded text as a hand-written `next` reads it: characters past the end read as 0.
class HandText {
 public:
  explicit HandText(std::u32string_view s) : s_(s) {}
  std::size_t size() const { return s_.size(); }
  char32_t at(std::size_t i) const { return i < s_.size() ? s_[i] : 0; }
  // A loop of its own, always inlined: the lexers ask it at nearly every word, most of them of a
  // word known where they ask, and the library's comparison stayed a call.
  __attribute__((always_inline)) bool starts(std::size_t i, std::u32string_view w) const {
    const std::size_t at = std::min(i, s_.size());
    if (s_.size() - at < w.size()) return false;
    for (std::size_t k = 0; k < w.size(); ++k)
      if (s_[at + k] != w[k]) return false;
    return true;
  }
  std::u32string_view text() const { return s_; }

  // The length of the run of characters `in` takes from `p`: a template, so that a test the
  // caller writes in place is read in the loop instead of called per character.
  template <class In>
  std::size_t run(std::size_t p, In in) const {
    std::size_t i = p;
    while (i < s_.size() && in(s_[i])) ++i;
    return i - p;
  }

  // The length of the text from `p` up to its line break (or the end).
  std::size_t to_line_end(std::size_t p) const {
    std::size_t i = p;
    while (i < s_.size() && s_[i] != U'\n' && s_[i] != U'\r') ++i;
    return i - p;
  }

  // The length of `@"` ( `""` | ~["] )* `"` at `p`, or 0: the longest text that closes. The
  // string ends at the last quote after which the reading can still go on, that is before the
  // first character other than a quote that follows an odd run of quotes.
  std::size_t verbatim(std::size_t p) const {
    if (!starts(p, U"@\"")) return 0;
    std::size_t best = 0;
    bool after_quote = false;  // an odd run of quotes was just read
    for (std::size_t i = p + 2; i < s_.size(); ++i) {
      if (s_[i] == U'"') {
        after_quote = !after_quote;
        if (after_quote) best = i + 1 - p;
      } else if (after_quote) {
        break;
      }
    }
    return best;
  }

  // The length of `open` .*? `close` at `p` (the first `close` after `open`), or 0. A close
  // that was looked for in vain from some point is absent from every later point too, so
  // each unclosed opener after the first costs nothing (a file of them is not quadratic).
  std::size_t delimited(std::size_t p, std::u32string_view open, std::u32string_view close) const {
    return delimited_by(p, open, close, [&](std::size_t from) { return past(s_.find(close, from), close); });
  }

  // The same where `close` closes only at a line's end, which it takes along (a line feed, a
  // carriage return and line feed, or a carriage return alone).
  std::size_t delimited_to_line_end(std::size_t p, std::u32string_view open, std::u32string_view close) const {
    return delimited_by(p, open, close, [&](std::size_t from) {
      for (std::size_t i = s_.find(close, from); i != std::u32string_view::npos; i = s_.find(close, i + 1)) {
        const std::size_t after = i + close.size();
        if (at(after) == U'\n') return after + 1;
        if (at(after) == U'\r') return after + (at(after + 1) == U'\n' ? 2 : 1);
      }
      return std::u32string_view::npos;
    });
  }

  // The same where `escape` takes the character after it, so that no close starts there
  // (`open` ( `escape` . | ~`escape` )*? `close`). A text reads `close` either this way or the
  // other, never both, as the memo of missing closes is shared. A close missing from a point is
  // missing from every later opener too: the reading from the earlier point passes the later
  // opener at its start, or where an escape takes its first character, at its end.
  std::size_t delimited_escaped(std::size_t p, std::u32string_view open, std::u32string_view close,
                                char32_t escape) const {
    return delimited_by(p, open, close, [&](std::size_t from) {
      for (std::size_t i = from; i + close.size() <= s_.size();) {
        if (s_[i] == escape) {
          i += 2;
        } else if (s_.compare(i, close.size(), close) == 0) {
          return i + close.size();
        } else {
          ++i;
        }
      }
      return std::u32string_view::npos;
    });
  }

 private:
  static std::size_t past(std::size_t found, std::u32string_view close) {
    return found == std::u32string_view::npos ? found : found + close.size();
  }

  // `open` at `p`, then up to just past where `find` from the point after it finds `close`
  // (npos: nowhere).
  template <class Find>
  std::size_t delimited_by(std::size_t p, std::u32string_view open, std::u32string_view close, Find find) const {
    if (!starts(p, open)) return 0;
    const std::size_t from = p + open.size();
    for (const auto& [seen, missing_from] : missing_)
      if (seen == close && from >= missing_from) return 0;
    const std::size_t end = find(from);
    if (end == std::u32string_view::npos) {
      for (auto& [seen, missing_from] : missing_)
        if (seen.empty() || seen == close) {
          seen = close;
          missing_from = std::min(missing_from, from);
          break;
        }
      return 0;
    }
    return end - p;
  }

  std::u32string_view s_;
  // For each close delimiter looked for (two kinds at most; a third is looked for every time),
  // the first point from which it is known to be missing.
  mutable std::pair<std::u32string_view, std::size_t> missing_[2] = {{{}, std::u32string_view::npos},
                                                                     {{}, std::u32string_view::npos}};
};

// Text whose block comments nest, with the depth counter that reads them (it keeps what a read
// to the end of the text met, so a file of unclosed openers stays linear).
class NestedCommentText : public HandText {
 public:
  explicit NestedCommentText(std::u32string_view s) : HandText(s) {}

  // The length of the block comment at `p`, or 0 where none begins there.
  std::size_t block_comment(std::size_t p) const {
    const std::u32string_view s = text();
    return comments_.length([s](std::size_t i) { return s[i]; }, s.size(), p);
  }

 private:
  mutable NestedComments comments_;
};

// The length of `quote` ( `\` not a line break | not `quote`, a backslash or a line break )*
// `quote` at `p`, or 0. The two steps of the body never start alike, so there is one reading.
inline std::size_t escaped_quote_length(const HandText& text, std::size_t p, char32_t quote) {
  const std::u32string_view s = text.text();
  const auto line_break = [](char32_t c) { return c == U'\n' || c == U'\r'; };
  for (std::size_t i = p + 1; i < s.size();) {
    const char32_t c = s[i];
    if (c == quote) return i + 1 - p;
    if (line_break(c)) return 0;
    if (c == U'\\') {
      if (i + 1 >= s.size() || line_break(s[i + 1])) return 0;
      i += 2;
    } else {
      ++i;
    }
  }
  return 0;
}

// The length of a conditional's directive line at `p`, or 0: '#', blanks, one of `words`
// (#if, #elif) and, after a blank, '(' or '!', the rest of its line, continued past a
// backslash before the line end. The condition is no path through the code around it, so the
// complexity lexers skip it whole. It stops before a comment, which its own rule reads (a
// block comment opened there may hide lines after it), and where a '/' or a backslash cannot
// go on. As the rule
//   '#' [\t ]* ( WORDS ) ( [\t (!] ( ~[\r\n\\/] | '\\' [\t ]* '\r'? '\n' | '\\' | '/' ~[/*\r\n\\] )* )?
// reads it.
inline std::size_t conditional_directive_length(const HandText& s, std::size_t p,
                                                std::initializer_list<std::u32string_view> words) {
  const auto blank = [](char32_t c) { return c == U' ' || c == U'\t'; };
  std::size_t q = p + 1 + s.run(p + 1, blank);
  std::size_t word = 0;
  for (const auto w : words)
    if (s.starts(q, w)) word = std::max(word, w.size());
  if (word == 0) return 0;
  q += word;
  const char32_t after = s.at(q);
  if (q >= s.size() || (!blank(after) && after != U'(' && after != U'!')) return q - p;
  for (++q; q < s.size();) {
    const char32_t c = s.at(q);
    if (c == U'\n' || c == U'\r') break;
    if (c == U'\\') {
      const std::size_t r = q + 1 + s.run(q + 1, blank);
      if (s.at(r) == U'\n') {
        q = r + 1;
      } else if (s.at(r) == U'\r' && s.at(r + 1) == U'\n') {
        q = r + 2;
      } else {
        ++q;
      }
      continue;
    }
    if (c == U'/') {
      const char32_t next = s.at(q + 1);
      if (q + 1 >= s.size() || next == U'/' || next == U'*' || next == U'\r' || next == U'\n' || next == U'\\') break;
      q += 2;
      continue;
    }
    ++q;
  }
  return q - p;
}

// True when the text at `p` spells `word` (in lower case) in any letter case.
inline bool starts_folded(const HandText& s, std::size_t p, std::u32string_view word) {
  for (std::size_t i = 0; i < word.size(); ++i)
    if (ascii_lower(s.at(p + i)) != word[i]) return false;
  return true;
}

// A run of blanks or a line break at `p` as the rules `[ \t]+` and `'\r'? '\n'` read them
// (skipped where `skip`), a lone '\r' being `any`; length 0 at any other character.
inline HandMatch blank_or_line_break(const HandText& s, std::size_t p, std::size_t blank, std::size_t line_break,
                                     std::size_t any, bool skip) {
  switch (s.at(p)) {
    case U' ':
    case U'\t':
      return {blank, s.run(p, [](char32_t c) { return c == U' ' || c == U'\t'; }), skip};
    case U'\n':
      return {line_break, 1, skip};
    case U'\r':
      return s.at(p + 1) == U'\n' ? HandMatch{line_break, 2, skip} : HandMatch{any, 1};
    default:
      return {};
  }
}

// The token types of the punctuation the brace-block nesting grammars read alike (Java, Apex,
// JavaScript/TypeScript).
struct NestingPunctuation {
  std::size_t blank, line_break, any, conditional_operators;
  std::size_t left_paren, right_paren, opening_brace, closing_brace, colon, semicolon;
};

// Blanks and line breaks (skipped), `&&` and `||`, parentheses, braces, `:` and `;` at `p` as
// those grammars read them (a lone `&` or `|` being `any`); length 0 at any other character.
inline HandMatch nesting_punctuation(const HandText& s, std::size_t p, const NestingPunctuation& t) {
  const char32_t c = s.at(p);
  switch (c) {
    case U' ':
    case U'\t':
    case U'\n':
    case U'\r':
      return blank_or_line_break(s, p, t.blank, t.line_break, t.any, true);
    case U'&':
    case U'|':
      return s.at(p + 1) == c ? HandMatch{t.conditional_operators, 2} : HandMatch{t.any, 1};
    case U'(':
      return {t.left_paren, 1};
    case U')':
      return {t.right_paren, 1};
    case U'{':
      return {t.opening_brace, 1};
    case U'}':
      return {t.closing_brace, 1};
    case U':':
      return {t.colon, 1};
    case U';':
      return {t.semicolon, 1};
    default:
      return {};
  }
}

// The token types of the punctuation the complexity lexers read alike (Java, Apex,
// JavaScript/TypeScript).
struct ComplexityPunctuation {
  std::size_t blank, line_break, any, operators, left_paren, colon, semicolon;
};

// Blanks and line breaks (kept), `&&` and `||` (a lone `&` or `|` being `any`), `?`, `(`, `:`
// and `;` at `p` as those lexers read them; length 0 at any other character. Inlined: asked at
// most characters of a text.
__attribute__((always_inline)) inline HandMatch complexity_punctuation(const HandText& s, std::size_t p,
                                                                       const ComplexityPunctuation& t) {
  const char32_t c = s.at(p);
  switch (c) {
    case U' ':
    case U'\t':
    case U'\n':
    case U'\r':
      return blank_or_line_break(s, p, t.blank, t.line_break, t.any, false);
    case U'&':
    case U'|':
      return s.at(p + 1) == c ? HandMatch{t.operators, 2} : HandMatch{t.any, 1};
    case U'?':
      return {t.operators, 1};
    case U'(':
      return {t.left_paren, 1};
    case U':':
      return {t.colon, 1};
    case U';':
      return {t.semicolon, 1};
    default:
      return {};
  }
}

// The keyword of `keywords` whose letters stand at `p`, else one `any` character. Those lexers
// have no identifier rule, so a keyword is taken even inside a longer word (none of theirs is
// the start of another).
inline HandMatch keyword_anywhere(const HandText& s, std::size_t p,
                                  std::span<const std::pair<std::u32string_view, std::size_t>> keywords,
                                  std::size_t any) {
  const char32_t c = s.at(p);
  if (c >= U'a' && c <= U'z')
    for (const auto& [word, type] : keywords)
      if (word.front() == c && s.starts(p, word)) return {type, word.size()};
  return {any, 1};
}

// The tokens `next(text, p)` reads from the start of `text` to its end, each kept one handed to
// `emit` as a LexedToken; gives back the EOF token. `next` gives the generated rules' longest
// match at `p` (at least one character) as a HandMatch. Refuses runaway bracket nesting as a
// lexing for a parse does (NestingTooDeep); observes cancellation. Once the text has held
// more openers than the limit, `replay(check, p)` hands `check` every token kept up to the
// one at `p`, in order (a caller that keeps them reads them back; walk_hand alone reads them
// again), and the check reads every one after.
template <class Text, class Next, class Emit, class Replay>
LexedToken walk_hand(const Text& text, Next&& next, Emit&& emit, Replay&& replay) {
  const std::u32string_view chars = text.text();
  // Only a one-character token '{', '(', '[' or '<' deepens the nesting, by one: until more of
  // them than the limit have been read, no token can nest too deep and none needs the check.
  std::optional<BracketNestingCheck> brackets;
  std::size_t openers = 0;
  const auto opens = [&](std::size_t p, std::size_t length) {
    if (length != 1) return false;
    const char32_t c = chars[p];
    return c == U'{' || c == U'(' || c == U'[' || c == U'<';
  };
  HandLexPlace place(chars);
  for (std::size_t p = 0; p < chars.size();) {
    const HandMatch m = next(text, p);
    if (!m.skip) {
      emit(place.token(m.type, p, p + m.length));
      if (brackets) {
        brackets->token(p, p + m.length - 1);
      } else if (opens(p, m.length) && ++openers > kMaxBracketNesting) {
        brackets.emplace(chars);
        replay(*brackets, p);
      }
    }
    place.pass(p, p + m.length);
    p += m.length;
  }
  return place.end_of_text();
}

// The same, for a measure that reads the tokens once, in order, and keeps no records of them:
// past the limit the check reads the text again from the start.
template <class Text, class Next, class Emit>
LexedToken walk_hand(const Text& text, Next&& next, Emit&& emit) {
  return walk_hand(text, next, emit, [&](BracketNestingCheck& check, std::size_t through) {
    for (std::size_t q = 0; q <= through;) {
      const HandMatch again = next(text, q);
      if (!again.skip) check.token(q, q + again.length - 1);
      q += again.length;
    }
  });
}

// The types and lines of the tokens `next` reads from UTF-8 `text` (read leniently), EOF last
// with the line the text ends on, as `Token{type, line}`: what a nesting scan reads, with no
// token records kept.
template <class Token, class Text, class Next>
std::vector<Token> typed_lines_by_hand(std::string_view text, Next&& next) {
  const std::u32string chars = decode_utf8_lenient(text);
  std::vector<Token> tokens;
  tokens.reserve(chars.size() / 4 + 1);
  const LexedToken end = walk_hand(Text(chars), next, [&](const LexedToken& token) {
    tokens.push_back({token.type, token.line});
  });
  tokens.push_back({antlr4::Token::EOF, end.line});
  return tokens;
}

// The types of the tokens `next` reads from UTF-8 `text` (read leniently), EOF last: what a
// decision count reads, with no token records kept.
template <class Text, class Next>
std::vector<std::size_t> types_by_hand(std::string_view text, Next&& next) {
  const std::u32string chars = decode_utf8_lenient(text);
  std::vector<std::size_t> types;
  types.reserve(chars.size() / 3 + 1);
  walk_hand(Text(chars), next, [&](const LexedToken& token) { types.push_back(token.type); });
  types.push_back(antlr4::Token::EOF);
  return types;
}

// The tokens `next(text, p)` reads from the start of `text` to its end, EOF last, as walk_hand
// reads them.
template <class Text, class Next>
std::vector<LexedToken> lex_hand(const Text& text, Next&& next) {
  std::vector<LexedToken> tokens;
  tokens.reserve(text.text().size() / 3 + 1);
  // Past the limit of openers the nesting check reads the tokens kept so far, not the text again.
  const auto replay = [&](BracketNestingCheck& check, std::size_t) {
    for (const LexedToken& token : tokens) check.token(token.start, token.stop);
  };
  // The push inlined into the loop (flatten): a lexer keeps nearly every token it reads.
  const auto keep = [&](const LexedToken& token) __attribute__((flatten)) { tokens.push_back(token); };
  tokens.push_back(walk_hand(text, next, keep, replay));
  return tokens;
}

// The tokens of `text` as LiteralReadingLexer<Generated, Syntax> gives them, EOF last:
// `next(text, p)` is the generated rules' longest match at `p` (at least one character);
// what the Syntax reads is a token of `literal` type (or of `any` type, or dropped). Refuses
// runaway bracket nesting as a lexing for a parse does (NestingTooDeep); observes
// cancellation.
template <class Syntax, class Next>
std::vector<LexedToken> lex_reading_literals(std::u32string_view text, std::size_t literal, std::size_t any,
                                             Next&& next) {
  Syntax syntax;
  quoting::Previous previous;
  std::size_t search_budget = 4 * text.size() + 4096;
  bool body_pending = false;
  std::size_t body_start = 0;
  std::size_t body_end = 0;
  BracketNestingCheck brackets(text);
  std::vector<LexedToken> tokens;
  tokens.reserve(text.size() / 4 + 1);
  HandLexPlace place(text);

  const auto charge = [&](std::size_t p) {
    const std::size_t cost = text.size() - p;
    search_budget = cost >= search_budget ? 0 : search_budget - cost;
  };
  // Moves from `p` to `end`, counting lines; emits [p, end) as a token of `type` unless skipped.
  std::size_t p = 0;
  const auto take = [&](std::size_t end, std::size_t type, bool skip) {
    if (!skip) {
      tokens.push_back(place.token(type, p, end));
      brackets.token(p, end - 1);
      previous = {true, p, end - 1};
    }
    place.pass(p, end);
    p = end;
  };

  while (p < text.size()) {
    if (body_pending && p >= body_start) {
      body_pending = false;
      if (p == body_start) {
        take(body_end, 0, true);
        continue;
      }
    }
    using quoting::Reading;
    const quoting::Position position{text, p, previous, search_budget > 0};
    const Reading r = syntax.read(position);
    if (r.missed) charge(p);
    // A literal on the opener's line never takes the here-document body along.
    if (r.kind != Reading::Kind::None && r.end > p && !(body_pending && r.end > body_start)) {
      bool read = true;
      if (r.kind == Reading::Kind::Heredoc) {
        // The body begins on the line after the opener's (or after the previous body of the
        // same line); without a terminator the opener is lexed by the rules.
        const std::size_t from = body_pending ? body_end : r.end;
        constexpr bool lone_cr = quoting::lone_cr_ends_lines<Syntax>();
        const std::size_t nl = quoting::line_end(text, from, lone_cr);
        const std::size_t end =
            nl == text.size() ? quoting::npos : quoting::heredoc_end(text, nl + 1, r.heredoc, lone_cr);
        if (end == quoting::npos) {
          charge(p);
          read = false;
        } else {
          if (!body_pending) body_start = nl + 1;
          body_pending = true;
          body_end = end;
        }
      }
      if (read) {
        const bool skipped = r.kind == Reading::Kind::Skipped;
        take(r.end, r.kind == Reading::Kind::Char ? any : literal, skipped);
        continue;
      }
    }
    const HandMatch m = next(text, p);
    std::size_t end = p + m.length;
    // A token of the rules that would run from the opener's line into the body is cut there.
    if (body_pending && p < body_start && end > body_start) end = body_start;
    take(end, m.type, m.skip);
  }
  tokens.push_back(place.end_of_text());
  return tokens;
}

}  // namespace hotspots_lumora::languages
