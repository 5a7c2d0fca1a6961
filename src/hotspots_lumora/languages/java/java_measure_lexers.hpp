#pragma once

// Hand-written twins of the complexity and nesting grammars' lexers, for the measures that
// read tokens without a parser. They give exactly the generated lexers' tokens (types,
// character spans, lines), with the same refusal of runaway bracket nesting, at a fraction of
// the cost and without the parse lock: the generated lexers walk the runtime's shared DFA
// for every character and allocate a token object each.
//
// The generated lexers take, at each position, the longest match of any rule, the earlier rule
// on a tie. Two rules need care: a string literal `"` (escape | not a line break)*? `"` may
// end at a quote an escape could also take, and then a longer reading through that escape wins
// (`"a\"b"` is one literal, `"\"` alone at a line end is one too); block comments and text
// blocks end at the first closing delimiter.

#include <cstddef>
#include <string_view>
#include <vector>


namespace hotspots_lumora::languages {

// One emitted token: its type in the generated lexer's numbering, first and last character
// index in the decoded text, and 1-based line. EOF's span is empty (stop = start - 1).
struct LexedToken {
  std::size_t type = 0;
  std::size_t start = 0;
  std::size_t stop = 0;
  int line = 0;
};

// The complexity lexer's tokens of `text`, EOF last. Throws NestingTooDeep as a lexing for a
// parse would; observes cancellation.
std::vector<LexedToken> lex_java_complexity(std::string_view text);

// The nesting lexer's tokens of `text`, EOF last; the same refusals.
std::vector<LexedToken> lex_java_nesting(std::string_view text);

}  // namespace hotspots_lumora::languages
