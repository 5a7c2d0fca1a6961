#pragma once

// The words every reader of Elixir agrees on, in one place: the branching constructs and the
// logical operators the complexity measure counts, as the grammar (Elixir.g4, one token set for
// the scan and every measure) types them and its `if_block`, `single_line_if`, `case_construct`,
// `cond_construct`, `receive`, `try_catch`, `comprehension` and `logical_operator` rules name
// them; and which of the constructs read their condition on to a "do". The hand lexer, the scan's
// predictions and its piece cut read them here; a register entry holds the table to the lexer and
// to the rules: adding a construct is one line here.

#include <cstddef>
#include <string_view>

#include "ElixirLexer.h"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"

namespace hotspots_lumora::languages::elixir {

using Word = TableWord;

using Lexer = generated::ElixirLexer;

// The keywords the grammar writes as literals.
inline constexpr std::size_t kFn = Lexer::T__7;
inline constexpr std::size_t kIf = Lexer::T__8;
inline constexpr std::size_t kCase = Lexer::T__9;
inline constexpr std::size_t kCond = Lexer::T__10;
inline constexpr std::size_t kReceive = Lexer::T__11;
inline constexpr std::size_t kTry = Lexer::T__12;

// The words that open a branching construct, each a decision.
inline constexpr Word kConstructs[] = {
    {"if", kIf},   {"case", kCase}, {"cond", kCond}, {"receive", kReceive},
    {"try", kTry}, {"for", Lexer::FOR},
};

// The logical operators, each a decision where the grammar reads it as one.
inline constexpr Word kLogicalOperators[] = {
    {"and", Lexer::AND},
    {"&&", Lexer::AND_OP},
    {"or", Lexer::OR},
    {"||", Lexer::OR_OP},
};

// The constructs whose condition reads on over anything, "end" and a definition's word among
// them, to the first "do" or "do:" (a comprehension's generators likewise); the others take
// their "do" at once.
inline constexpr std::size_t kConditioned[] = {kIf, kCase, Lexer::FOR};

inline bool is_conditioned(std::size_t type) {
  for (const std::size_t t : kConditioned)
    if (t == type) return true;
  return false;
}

// A word that opens a branching construct or an anonymous function, or "end": a block's word.
inline bool opens_construct(std::size_t type) {
  return type == kFn || type == Lexer::END || listed(kConstructs, type);
}

}  // namespace hotspots_lumora::languages::elixir
