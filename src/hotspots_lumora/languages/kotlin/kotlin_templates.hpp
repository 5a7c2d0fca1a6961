#pragma once

// Kotlin string templates whose `${ ... }` substitutions hold strings, character literals or
// comments of their own: `"a ${f("b")} c"`, `"${x.sanitize(quote = '"')}"`, a substitution
// running over lines. Every Kotlin string (one-line and triple-quoted) is a template, so the
// string runs on to its first closing quote outside every substitution. Read plainly, such a
// string ended at the first quote inside the substitution, and the rest of it was read as
// code: a brace or parenthesis in it opened or closed a block, so a function ended early or
// ran into the next one, and the file left the fast parse.
//
// A lexer reads the string as a template at every quote that starts a token: where that reading
// runs past the plain one (or there is no plain one, the first line holding no closing quote),
// the token takes it; where a substitution or the string never closes (a text being typed), the
// plain reading stands. Inside a substitution the code is read for its extent only: braces
// pair, and strings (read as templates again), character literals, backticked names and
// comments hide what they hold.
//
// The reads of one text share a budget of a few passes over it (a text of unclosed `"${"`
// over and over would otherwise be read to its end from every one of them); past it each
// string keeps its plain reading. A lexer keeps one `KotlinTemplates` for the text it reads,
// so that its hand-written twin, reading the same strings in the same order, spends alike.
//
// A grammar uses it as
//     LITERAL : '"' ... '"' {kotlin_extend_template(*this, templates_, false);}
//             | '"' {kotlin_template_opens_at(*this, templates_)}? {kotlin_extend_template(*this, templates_, false);} ;
// (the functions called through `hotspots_lumora::languages::`), with a `KotlinTemplates
// templates_;` in the lexer's members that `reset()` clears. The predicate reads every string
// that starts a token once, and a twin reads them so too, so both spend the budget alike.

#include <array>
#include <cstddef>
#include <string_view>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/lexing/nested_comments.hpp"
#include "hotspots_lumora/languages/lexing/quoted_substitutions.hpp"

namespace hotspots_lumora::languages {

namespace kotlin_templates_detail {

inline bool spells(std::u32string_view s, std::size_t p, std::u32string_view word) {
  return p <= s.size() && s.substr(p, word.size()) == word;
}

using substitutions::Reading;

std::size_t template_end(std::u32string_view s, std::size_t p, bool triple, Reading& r);

// The end of the substitution whose '{' is at `open` (past its '}'), or 0 where it does not
// close: its strings are templates again, its backticked names and nested comments hide what
// they hold.
inline std::size_t substitution_end(std::u32string_view s, std::size_t open, Reading& r) {
  const auto quoted = [s](std::size_t i, Reading& reading) -> std::size_t {
    if (s[i] == U'`') {
      const std::size_t close = s.find(U'`', i + 1);
      return close == std::u32string_view::npos ? 0 : close + 1;
    }
    const bool triple = spells(s, i, U"\"\"\"");
    if (const std::size_t end = template_end(s, i, triple, reading)) return end;
    if (triple) {
      const std::size_t close = s.find(U"\"\"\"", i + 3);
      return close == std::u32string_view::npos ? 0 : close + 3;
    }
    const std::size_t n = nongreedy_quoted_length(s, i, U'"', U"\\\"");
    return n == 0 ? 0 : i + n;
  };
  const auto block_comment = [s](std::size_t i) -> std::size_t {
    const std::size_t n = NestedComments().length([s](std::size_t k) { return s[k]; }, s.size(), i);
    return n == 0 ? 0 : i + n;
  };
  return substitutions::substitution_end(s, open, r, quoted, block_comment);
}

// The end of the string whose opening quote (or `"""`) is at `p`, read through its
// substitutions, or 0 where a substitution or the string does not close (or the budget is
// spent). A one-line string ends at a line break outside its substitutions, and its escapes
// take the character after the backslash; a triple-quoted one ends at its first `"""`.
inline std::size_t template_end(std::u32string_view s, std::size_t p, bool triple, Reading& r) {
  if (r.depth >= substitutions::kMaxDepth) return 0;
  ++r.depth;
  std::size_t end = 0;
  for (std::size_t i = p + (triple ? 3 : 1); i < s.size();) {
    const std::size_t from = i;
    const char32_t c = s[i];
    if (triple && spells(s, i, U"\"\"\"")) {
      end = i + 3;
      break;
    }
    if (!triple && c == U'"') {
      end = i + 1;
      break;
    }
    if (!triple && (c == U'\n' || c == U'\r')) break;
    if (!triple && c == U'\\') {
      if (i + 1 >= s.size() || s[i + 1] == U'\n' || s[i + 1] == U'\r') break;
      i += 2;
    } else if (c == U'$' && i + 1 < s.size() && s[i + 1] == U'{') {
      i = substitution_end(s, i + 1, r);
      if (i == 0) break;
    } else {
      ++i;
    }
    if (!r.charge(from, i)) break;
  }
  --r.depth;
  return end;
}

}  // namespace kotlin_templates_detail

class KotlinTemplates {
 public:
  // The end of the string at `p` (triple-quoted or not) read through its substitutions, or 0
  // where a substitution or the string does not close (or the budget is spent). Each string is
  // read once: a lexer asks again for the string whose token it takes.
  std::size_t end_of(std::u32string_view s, std::size_t p, bool triple) {
    namespace d = kotlin_templates_detail;
    for (const Read& read : last_)
      if (read.start == p && read.triple == triple) return read.end;
    const std::size_t end = budget_.spend(s, [&](d::Reading& r) { return d::template_end(s, p, triple, r); });
    last_[next_] = {p, triple, end};
    next_ = 1 - next_;
    return end;
  }

  // Forgets the text read (a new one follows).
  void clear() {
    budget_.clear();
    last_ = {};
  }

 private:
  struct Read {
    std::size_t start = static_cast<std::size_t>(-1);
    bool triple = false;
    std::size_t end = 0;
  };
  substitutions::Budget budget_;
  std::array<Read, 2> last_{};
  int next_ = 0;
};

// Whether a one-line string that reads on through its substitutions starts at the lexer's
// current token (its first line may hold no closing quote).
template <class Lexer>
bool kotlin_template_opens_at(Lexer& lexer, KotlinTemplates& reads) {
  return reads.end_of(substitutions::text_of(lexer), lexer.tokenStartCharIndex, false) != 0;
}

// Moves the lexer's input on to the end of the template its current string token begins,
// where that runs past the token's plain reading; `reads` is the lexer's own.
template <class Lexer>
void kotlin_extend_template(Lexer& lexer, KotlinTemplates& reads, bool triple) {
  const std::size_t end = reads.end_of(substitutions::text_of(lexer), lexer.tokenStartCharIndex, triple);
  if (end > lexer.getInputStream()->index()) substitutions::consume_to(lexer, end);
}

}  // namespace hotspots_lumora::languages
