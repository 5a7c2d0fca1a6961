#pragma once

// The token types of the Kotlin nesting lexer as the one-pass nesting scan reads them. A
// braceless body is one token (not '->', which makes an `else` a when branch), a for head
// is a condition like an if's, a `when` may go without one, and a condition takes any token
// but ';' (a lambda's braces and keywords in it are plain tokens).

#include <cstddef>

#include "KotlinNestedComplexityLexer.h"

namespace hotspots_lumora::languages {

struct KotlinNestingTokens {
  using L = generated::KotlinNestedComplexityLexer;
  static constexpr std::size_t IF = L::IF, ELSE = L::ELSE, FOR = L::FOR, WHILE = L::WHILE, DO = L::DO,
                               SWITCH = L::WHEN, LEFT_PAREN = L::LeftParen, RIGHT_PAREN = L::RightParen,
                               OPENING_BRACE = L::LeftBrace, CLOSING_BRACE = L::RightBrace,
                               SEMICOLON = L::SEMICOLON;
  // The grammar's one literal token, '->'.
  static constexpr std::size_t ARROW = L::T__0;
  static constexpr bool kCountingLoopFirst = false;
  static constexpr bool kConditionsTakeAnyToken = true;
  static constexpr bool kOneTokenBodies = true;
  static constexpr bool kForHeadIsCondition = true;
  static constexpr bool kSwitchConditionOptional = true;
  static bool is_operator(std::size_t type) { return type == L::AND || type == L::OR; }
  static bool takes_no_body(std::size_t type) { return type == ARROW; }
};

}  // namespace hotspots_lumora::languages
