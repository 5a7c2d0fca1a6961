#pragma once

// The token types of the Dart lexer as the one-pass nesting scan reads them, for the
// `nested_complexity_entry` island.

#include <cstddef>

#include "Dart2Lexer.h"

namespace hotspots_lumora::languages {

// The island as the scan reads it: a braceless body is one token (not '=>'), a for head is a
// condition like an if's, and a condition takes any token but a parenthesis (';' of a for
// head, a closure's braces and keywords are plain tokens in it).
struct DartNestingTokens {
  using L = generated::Dart2Lexer;
  static constexpr std::size_t IF = L::IF, ELSE = L::ELSE, FOR = L::FOR, WHILE = L::WHILE, DO = L::DO,
                               SWITCH = L::SWITCH, LEFT_PAREN = L::LeftParen, RIGHT_PAREN = L::RightParen,
                               OPENING_BRACE = L::LeftBrace, CLOSING_BRACE = L::RightBrace,
                               SEMICOLON = L::SEMICOLON;
  // The grammar's first literal token, '=>'.
  static constexpr std::size_t ARROW = L::T__0;
  static constexpr bool kCountingLoopFirst = false;
  static constexpr bool kConditionsTakeAnyToken = true;
  static constexpr bool kConditionsTakeSemicolons = true;
  static constexpr bool kOneTokenBodies = true;
  static constexpr bool kForHeadIsCondition = true;
  static bool is_operator(std::size_t type) { return type == L::LOGICAL_AND || type == L::LOGICAL_OR; }
  static bool takes_no_body(std::size_t type) { return type == ARROW; }
};

}  // namespace hotspots_lumora::languages
