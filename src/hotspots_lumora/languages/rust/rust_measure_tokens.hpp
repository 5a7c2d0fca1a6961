#pragma once

// The Rust lexer's tokens as the complexity and nesting measures read them: both measures are
// start rules of one grammar over one lexer, so one lexing of a function's text serves both.
// Each measure reads all the functions of a file before the other; the first to ask about a
// text lexes it and keeps its tokens where the second will ask. Also the token classes both
// measures' patterns share.

#include <cstddef>
#include <string_view>
#include <vector>

#include "RustLexer.h"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/rust/rust_lexer.hpp"
#include "hotspots_lumora/languages/rust/rust_words.hpp"

namespace hotspots_lumora::languages::rust {

// The tokens after which a '&&' or '||' begins an operand (a double borrow, a closure without
// parameters) rather than joins two conditions.
inline bool operand_may_start_after(std::size_t type) {
  return holds_type(kOperandStarts, type) || type == L::LCURLYBRACE || type == L::SEMI;
}

inline bool is_condition_operator(std::size_t type) { return holds_type(kConditionOperators, type); }

// Where a run from `i` that only looks like a construct ends, or 0: `for <` (a higher-ranked
// bound), and an `impl` up to its first `for` where no ';' or '{' comes before it (a trait
// impl's header). `type_at(j)` is the type of token j; the tokens end with EOF.
template <class TypeAt>
std::size_t look_alike_end(const TypeAt& type_at, std::size_t i) {
  using L = generated::RustLexer;
  const std::size_t type = type_at(i);
  if (type == L::KW_FOR) return type_at(i + 1) == L::LT ? i + 2 : 0;
  if (type != L::KW_IMPL) return 0;
  for (std::size_t j = i + 1;; ++j) {
    const std::size_t next = type_at(j);
    if (next == L::KW_FOR) return j + 1;
    if (next == L::SEMI || next == L::LCURLYBRACE || next == antlr4::Token::EOF) return 0;
  }
}

struct MeasureTokensTag {};

inline bool holds_any(std::string_view text, const std::vector<std::string_view>& words) {
  for (const std::string_view word : words) {
    if (text.find(word) != std::string_view::npos) return true;
  }
  return false;
}

// The tokens of `text` a parse reads, with their lines, EOF last (read by the lexer's
// hand-written twin).
inline std::vector<NestingToken> parsed_measure_tokens(std::string_view text) {
  return parsed_twin_nesting_tokens<RustTokensLexer>(text, lex_rust);
}

// The same, shared by the two measures.
inline std::vector<NestingToken> measure_tokens(std::string_view text, bool for_complexity) {
  return kept_nesting_tokens_with<MeasureTokensTag>(
      text, [&] { return holds_any(text, for_complexity ? nesting_words() : decision_words()); },
      parsed_measure_tokens);
}

}  // namespace hotspots_lumora::languages::rust
