#pragma once

// One lexing of a PHP text for its complexity and its nesting. The two grammars are one token
// set (the same lexer rules, the same token types), and each measure reads every function of
// a file and the file as a whole, one measure all through before the other: the first to ask
// about a text lexes it and keeps its tokens, the second takes them. And the token types of
// those tokens as the one-pass nesting scan reads them.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "PHPNestedComplexityLexer.h"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/php/php_words.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

// The character sequences every decision token of PHP's complexity needs: a text holding none
// has no decision, and the complexity measure answers it without lexing.
const std::vector<std::string_view>& php_decision_words();

// The measure lexer's tokens of `text` (types as PHPNestedComplexityLexer names them, with
// their lines), EOF last: those kept where the other measure lexed this text on this thread,
// else a lexing, kept for the other measure where it will ask (the nesting measure asks about
// every text, the complexity measure only about texts holding a decision word, which its
// caller has found). Throws as lex_tokens does.
std::vector<NestingToken> php_measure_tokens(std::string_view text, bool for_complexity);

// The token types of the PHP nesting lexer as the one-pass nesting scan reads them: elseif is
// an if without a colon form, foreach and for each open one loop form of their own, a
// condition takes any token but ';' and parentheses, and if, switch, for, foreach and while
// have colon forms closed by their end keywords.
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
