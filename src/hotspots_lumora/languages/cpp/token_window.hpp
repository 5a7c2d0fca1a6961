#pragma once

// The readings the C-family scans' own predictions make of the tokens ahead of them, over
// `la(k)`, the type of the k-th token (past the end, EOF): the C and C++ scan reads its token
// stream so, the Objective-C scan its table of types.

#include <cstddef>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages::token_window {

// The types of a token stream's tokens from where it stands.
struct StreamTypes {
  antlr4::TokenStream* input;
  std::size_t operator()(ssize_t k) const { return input->LA(k); }
};

// The place of the `closer` that pairs the `opener` at `open` (openers and closers between
// paired), or 0 where a token between is one of `stops` (tested first: an opener among them
// refuses nesting) or none closes by `last`.
template <class La, class Stops>
ssize_t paired_close(La la, ssize_t open, ssize_t last, std::size_t opener, std::size_t closer, Stops stops) {
  long depth = 1;
  for (ssize_t k = open + 1; k <= last; ++k) {
    const std::size_t t = la(k);
    if (stops(t)) return 0;
    if (t == opener) ++depth;
    if (t == closer && --depth == 0) return k;
  }
  return 0;
}

// Whether `t` is a conditional's opening directive as lexed (#if, #ifdef, #ifndef) in token set `P`.
template <class P>
constexpr bool if_directive(std::size_t t) {
  return t == P::PRE_PROC_IF || t == P::PRE_PROC_IFDEF || t == P::PRE_PROC_IFNDEF;
}

// Whether `t` is any directive of a conditional in token set `P`.
template <class P>
constexpr bool conditional_directive(std::size_t t) {
  return if_directive<P>(t) || t == P::PRE_PROC_ELSE || t == P::PRE_PROC_ELIF || t == P::PRE_PROC_ENDIF;
}

// Whether `t` ends a run of tokens at once: an end of a statement, a brace or the end of text.
template <class P>
constexpr bool brace_or_end(std::size_t t) {
  return t == P::LeftBrace || t == P::RightBrace || t == P::SEMICOLON || t == antlr4::Token::EOF;
}

}  // namespace hotspots_lumora::languages::token_window
