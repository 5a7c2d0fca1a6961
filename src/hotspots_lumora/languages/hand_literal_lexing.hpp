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
// on one line whose non-greedy body reads escapes, as the runtime matches it.

#include <cstddef>
#include <string_view>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/interruptible_parser.hpp"
#include "hotspots_lumora/languages/lexed_token_source.hpp"
#include "hotspots_lumora/languages/quoted_literals.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

// The length of `quote` ( `\` e | ~[\n\r] )*? `quote` at `p`, where e is any one of
// `escapable`, or 0 when it does not close on its line. The runtime follows the readings in
// order of preference (close, then an escape, then a plain character): a reading that closes
// drops every less preferred one, a preferred reading still inside an escape lives on and may
// close later, and the longest close wins (`"a\"b"` is one text, so is `/a\/b/`).
inline std::size_t nongreedy_quoted_length(std::u32string_view s, std::size_t p, char32_t quote,
                                           std::u32string_view escapable) {
  // A reading is in the body or just past the backslash of an escape; at most both live.
  enum State : unsigned char { kBody, kEscape };
  State cur[2] = {kBody, kBody};
  int live = 1;
  std::size_t best = 0;
  for (std::size_t i = p + 1; i < s.size() && live > 0; ++i) {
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
        if (c == U'\\') {
          add(kEscape);
          add(kBody);
        } else if (c != U'\n' && c != U'\r') {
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

// One token of the generated rules read at a position: its type, length and whether the
// lexer skips it.
struct HandMatch {
  std::size_t type = 0;
  std::size_t length = 0;
  bool skip = false;
};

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
        const std::size_t nl = quoting::line_end(text, from);
        const std::size_t end = nl == text.size() ? quoting::npos : quoting::heredoc_end(text, nl + 1, r.heredoc);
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
