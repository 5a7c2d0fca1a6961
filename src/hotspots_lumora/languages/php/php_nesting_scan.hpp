#pragma once

// The token types of the PHP nesting lexer as the one-pass nesting scan reads them: elseif is
// an if without a colon form, foreach and for each open one loop form of their own, a
// condition takes any token but ';' and parentheses, and if, switch, for, foreach and while
// have colon forms closed by their end keywords.

#include <cstddef>
#include <optional>
#include <string_view>

#include "PHPNestedComplexityLexer.h"
#include "hotspots_lumora/languages/php/php_words.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

struct PhpNestingTokens {
  using L = generated::PHPNestedComplexityLexer;
  static constexpr std::size_t IF = L::IF, ELSEIF = L::ELSEIF, ELSE = L::ELSE, FOR = L::FOR, FOREACH = L::FOREACH,
                               WHILE = L::WHILE, DO = L::DO, SWITCH = L::SWITCH, LEFT_PAREN = L::LeftParen,
                               RIGHT_PAREN = L::RightParen, OPENING_BRACE = L::LeftBrace,
                               CLOSING_BRACE = L::RightBrace, SEMICOLON = L::SEMICOLON, COLON = L::COLON,
                               FOR_EACH_SEPARATOR = L::AS;
  static constexpr bool kCountingLoopFirst = true;
  static constexpr bool kConditionsTakeAnyToken = true;
  static bool is_operator(std::size_t type) { return type == L::OPERATORS; }
  static constexpr std::size_t end_keyword_for(std::size_t keyword) { return php::Words<L>::end_keyword_for(keyword); }
  static constexpr bool is_end_keyword(std::size_t type) { return php::Words<L>::is_end_keyword(type); }
};

// The nesting result of a function's text by the one-pass scan; nothing where it declines.
// Where the measure tokens are declined, the tokens the grammar's parse reads (openers it
// cannot afford closed where it closes them) are scanned.
std::optional<recommendations::complexity::NestingResult> scan_php_nesting(std::string_view text);

}  // namespace hotspots_lumora::languages
