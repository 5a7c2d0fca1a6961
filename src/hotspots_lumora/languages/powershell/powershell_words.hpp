#pragma once

// The words every reader of PowerShell agrees on, in one place: the decisions the complexity
// measure counts and the statements the nesting view opens with a condition, as the PowerShell
// lexer types them (every PowerShell measure reads its tokens) and the grammar's
// `cyclomatic_complexity` rules (`conditionals`, `loops`, `logical_operators`, `exceptions`) name
// them. A register entry holds the table to the lexer and to the rules: adding a decision is one
// line here.

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "PowerShellLexer.h"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"

namespace hotspots_lumora::languages::powershell {

struct Word {
  std::string_view text;
  std::size_t type;
  bool conditioned = false;  // a statement with a condition before its braced body
};

using Lexer = generated::PowerShellLexer;

inline constexpr Word kDecisions[] = {
    {"if", Lexer::IF, true},           {"elseif", Lexer::ELSEIF, true},   {"switch", Lexer::SWITCH, true},
    {"for", Lexer::FOR, true},         {"foreach", Lexer::FOREACH, true}, {"while", Lexer::WHILE, true},
    {"-and", Lexer::LOGICAL_AND},      {"-or", Lexer::LOGICAL_OR},        {"catch", Lexer::CATCH},
};

inline bool is_decision(std::size_t type) { return listed(kDecisions, type); }

inline bool opens_with_condition(std::size_t type) {
  return std::any_of(std::begin(kDecisions), std::end(kDecisions),
                     [type](const Word& w) { return w.type == type && w.conditioned; });
}

inline bool is_operator(std::size_t type) { return type == Lexer::LOGICAL_AND || type == Lexer::LOGICAL_OR; }

// The parentheses and square brackets, literals of the grammar's rules ('(' ')' '[' ']'): every
// reader that pairs brackets or reads a condition's parentheses takes their types from here.
inline constexpr std::size_t kLeftParen = Lexer::T__0, kRightParen = Lexer::T__1, kLeftSquare = Lexer::T__4,
                             kRightSquare = Lexer::T__5;

}  // namespace hotspots_lumora::languages::powershell
