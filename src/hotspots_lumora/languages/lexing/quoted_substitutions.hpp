#pragma once

// The pieces that the readers of strings with substitutions (`${ ... }` holding code, strings
// of its own among it) share: the budget their reads of one text spend, and the extent of a
// substitution, read as code for its extent only.

#include <cstddef>
#include <optional>
#include <string_view>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/lexer_input.hpp"

namespace hotspots_lumora::languages::substitutions {

using languages::consume_to;

// What the reads of one text may still spend: characters passed over, and how deep the
// substitutions inside substitutions go.
struct Reading {
  std::size_t budget;
  int depth = 0;
  // Charges the reading's step from `from` to `to`; false once the budget is spent.
  bool charge(std::size_t from, std::size_t to) {
    const std::size_t cost = to > from ? to - from : 1;
    budget = cost >= budget ? 0 : budget - cost;
    return budget > 0;
  }
};

// Substitutions inside substitutions deeper than this are read as plain strings.
inline constexpr int kMaxDepth = 32;

// The end of a character literal at `p` as a substitution's code is read ('x', or a backslash
// and up to the next quote on the line), or 0.
inline std::size_t char_literal_end(std::u32string_view s, std::size_t p) {
  if (p + 2 < s.size() && s[p + 2] == U'\'' && s[p + 1] != U'\\') return p + 3;
  if (p + 2 < s.size() && s[p + 1] == U'\\' && s[p + 2] != U'\r' && s[p + 2] != U'\n') {
    for (std::size_t i = p + 3; i < s.size() && s[i] != U'\r' && s[i] != U'\n'; ++i)
      if (s[i] == U'\'') return i + 1;
  }
  if (p + 2 < s.size() && s[p + 2] == U'\'') return p + 3;  // '\' is a quote, a backslash and a quote
  return 0;
}

// What the reads of one text may spend together: a few passes over it. A text of unclosed
// substitutions (`"${ "` over and over) would otherwise be read to its end from every one of
// them; past the budget each string keeps its plain reading. A lexer keeps one for the text it
// reads, so that its hand-written twin, which reads the same strings in the same order, spends
// alike.
class Budget {
 public:
  // What `read(reading)` gives of text `s`, charged to the budget; 0 once the budget is spent.
  template <class Read>
  std::size_t spend(std::u32string_view s, Read&& read) {
    if (!left_) left_ = 4 * s.size() + 4096;
    if (*left_ == 0) return 0;
    Reading r{*left_};
    const std::size_t end = read(r);
    left_ = r.budget;
    return end;
  }

  // Forgets the text read (a new one follows).
  void clear() { left_.reset(); }

 private:
  std::optional<std::size_t> left_;
};

// The end of the substitution whose '{' is at `open` (past its '}'), or 0 where it does not
// close (or the budget is spent). Braces pair; what the language quotes hides what it holds:
// `quoted(i, r)` at a '"' or '`' (its end, or 0 where none closes: the quote is then one
// character), character literals, line comments and `block_comment(i)` at a `/*` (its end, or
// 0).
template <class Quoted, class BlockComment>
std::size_t substitution_end(std::u32string_view s, std::size_t open, Reading& r, Quoted&& quoted,
                             BlockComment&& block_comment) {
  std::size_t braces = 1;
  for (std::size_t i = open + 1; i < s.size();) {
    const std::size_t from = i;
    const char32_t c = s[i];
    std::size_t end = 0;
    if (c == U'{') {
      ++braces;
      end = i + 1;
    } else if (c == U'}') {
      if (--braces == 0) return i + 1;
      end = i + 1;
    } else if (c == U'"' || c == U'`') {
      end = quoted(i, r);
    } else if (c == U'\'') {
      end = char_literal_end(s, i);
    } else if (c == U'/' && i + 1 < s.size() && s[i + 1] == U'/') {
      end = i;
      while (end < s.size() && s[end] != U'\n' && s[end] != U'\r') ++end;
    } else if (c == U'/' && i + 1 < s.size() && s[i + 1] == U'*') {
      end = block_comment(i);
    }
    i = end == 0 ? i + 1 : end;
    if (!r.charge(from, i)) return 0;
  }
  return 0;
}

// The text a lexer of this layer reads (always a LenientInputStream's), else none.
template <class Lexer>
std::u32string_view text_of(Lexer& lexer) {
  if (const auto* chars = dynamic_cast<const LenientInputStream*>(lexer.getInputStream())) return chars->text();
  return {};
}

}  // namespace hotspots_lumora::languages::substitutions
