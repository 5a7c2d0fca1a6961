#pragma once

// Block comments that nest (`/* a /* b */ c */` is one comment), read with a depth counter in
// front of a generated lexer's rules. Written as a recursive rule, such a comment is ambiguous
// wherever openers and closers touch (`/*/*`, `*/*/`), and the runtime follows every reading:
// time and memory grow with the power of the depth. Here one pass over the characters decides.
//
// From its `/*`, a comment reads its text pair by pair: `*/` closes a level, `/*` opens one,
// anything else is one character of text, and the comment ends where its own level closes.
// One that never closes ends at the first `*/` it reads (an opener being typed inside a
// comment is then its text); without any, its `/*` is no comment and lexes as code.
//
// Each read that runs to the end of the text is kept, with where every opener it met ends, so
// that the openers after it (a file of unclosed `/*` being typed) are answered without a read
// of their own: lexing stays linear.
//
// A grammar uses it as
//     BLOCK_COMMENT : '/*' {nested_comment_here()}? {take_nested_comment();} -> skip ;
// with, in its lexer members, `NestedComments nested_comments_;`, the two calls passing `*this`
// on to `opens_at` and `take`, and `reset()` calling `clear()`.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/lexer_input.hpp"

namespace hotspots_lumora::languages {

class NestedComments {
 public:
  // The length of the comment whose `/*` stands at `start` of the text that `at(i)` reads
  // (`size` characters), or 0 when none begins there.
  template <class At>
  std::size_t length(const At& at, std::size_t size, std::size_t start) {
    if (start == last_start_) return last_length_;
    last_start_ = start;
    last_length_ = measured(at, size, start);
    return last_length_;
  }

  // Whether a comment begins at the start of the lexer's current token.
  template <class Lexer>
  bool opens_at(Lexer& lexer) {
    return length_in(lexer.getInputStream(), lexer.tokenStartCharIndex) != 0;
  }

  // Moves the lexer's input to the end of the comment its current token begins, counting lines
  // and columns as it goes.
  template <class Lexer>
  void take(Lexer& lexer) {
    consume_to(lexer, lexer.tokenStartCharIndex + length_in(lexer.getInputStream(), lexer.tokenStartCharIndex));
  }

  // Forgets what was read (a new text follows).
  void clear() {
    last_start_ = kNone;
    last_length_ = 0;
    open_ = {};
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::size_t length_in(antlr4::CharStream* in, std::size_t start) {
    if (const auto* chars = dynamic_cast<const LenientInputStream*>(in)) {
      const std::u32string_view text = chars->text();
      return length([text](std::size_t i) { return text[i]; }, text.size(), start);
    }
    // Any other stream: read relative to where it stands (it may stand past `start`).
    const std::size_t here = in->index();
    const auto at = [in, here](std::size_t i) -> char32_t {
      const auto offset = static_cast<std::ptrdiff_t>(i) - static_cast<std::ptrdiff_t>(here);
      return static_cast<char32_t>(in->LA(offset >= 0 ? offset + 1 : offset));
    };
    return length(at, in->size(), start);
  }

  // What one pair of characters at `i` is.
  enum class Mark { Text, Open, Close };
  template <class At>
  static Mark mark_at(const At& at, std::size_t size, std::size_t i) {
    if (i + 1 >= size) return Mark::Text;
    const char32_t c = at(i), d = at(i + 1);
    if (c == U'*' && d == U'/') return Mark::Close;
    if (c == U'/' && d == U'*') return Mark::Open;
    return Mark::Text;
  }

  template <class At>
  std::size_t measured(const At& at, std::size_t size, std::size_t start) {
    if (mark_at(at, size, start) != Mark::Open) return 0;
    if (const auto kept = kept_end(start)) return *kept == 0 ? 0 : *kept - start;
    std::size_t depth = 1;
    for (std::size_t i = start + 2; i < size;) {
      switch (mark_at(at, size, i)) {
        case Mark::Close:
          i += 2;
          if (--depth == 0) return i - start;
          break;
        case Mark::Open:
          ++depth;
          i += 2;
          break;
        case Mark::Text:
          ++i;
          break;
      }
    }
    keep_open_read(at, size, start);
    const auto kept = kept_end(start);
    return kept && *kept != 0 ? *kept - start : 0;
  }

  // Where the comment at `start` ends (0: it is none), when a kept read met its opener.
  std::optional<std::size_t> kept_end(std::size_t start) const {
    if (open_.openers.empty() || start < open_.openers.front()) return std::nullopt;
    const auto it = std::lower_bound(open_.openers.begin(), open_.openers.end(), start);
    if (it == open_.openers.end() || *it != start) return std::nullopt;
    return open_.ends[static_cast<std::size_t>(it - open_.openers.begin())];
  }

  // Reads from `start`, whose comment runs to the end of the text, once more, noting for every
  // opener met where its comment ends: at the closer that matches it, else at the first closer
  // after it, else nowhere (0).
  template <class At>
  void keep_open_read(const At& at, std::size_t size, std::size_t start) {
    OpenRead read;
    std::vector<std::size_t> unmatched;  // openers, innermost last
    std::size_t awaiting_close = 0;      // the openers from here on have met no closer yet
    for (std::size_t i = start; i < size;) {
      switch (mark_at(at, size, i)) {
        case Mark::Open:
          unmatched.push_back(read.openers.size());
          read.openers.push_back(i);
          read.ends.push_back(0);
          i += 2;
          break;
        case Mark::Close:
          i += 2;
          for (std::size_t k = awaiting_close; k < read.ends.size(); ++k) read.ends[k] = i;
          awaiting_close = read.ends.size();
          if (!unmatched.empty()) {
            read.ends[unmatched.back()] = i;
            unmatched.pop_back();
          }
          break;
        case Mark::Text:
          ++i;
          break;
      }
    }
    open_ = std::move(read);
  }

  struct OpenRead {
    std::vector<std::size_t> openers;  // ascending
    std::vector<std::size_t> ends;
  };

  std::size_t last_start_ = kNone;
  std::size_t last_length_ = 0;
  OpenRead open_;
};

}  // namespace hotspots_lumora::languages
