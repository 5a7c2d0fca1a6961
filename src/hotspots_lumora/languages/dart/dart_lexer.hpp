#pragma once

// A hand-written twin of the generated Dart lexer, which every Dart measure reads through. It
// gives exactly its tokens (types, character spans, lines, columns), held to it token for token
// by a test, without the runtime's lexer DFA: a cold review built that DFA state by state for
// every character class and keyword it met, and the lexer's tables at its first construction,
// a sixth of a 100-line file's review.
//
// The generated rules take, at each position, the longest match of any rule, the earlier rule
// on a tie; every literal of the grammar comes before the named rules, so a word that spells a
// keyword is that keyword and a longer one (a '?' included: `String?`) a name. Strings never
// hold an interpolation's quotes; a triple-quoted string holds no backslash but one right after
// a quote. Where no rule matches, the lexer drops what it read up to the character that no rule
// could take, that character too. The white space that ends a first line beginning with '#!'
// is a NEWLINE token; all other white space and comments are skipped.

#include <cstddef>
#include <string_view>
#include <vector>

#include "Dart2Lexer.h"
#include "hotspots_lumora/languages/dart/dart_words.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/lexing/word_spellings.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"

namespace hotspots_lumora::languages {

// The generated Dart lexer's tokens of decoded text, EOF last. Refuses runaway bracket nesting
// as a lexing for a parse does (NestingTooDeep); observes cancellation.
std::vector<LexedToken> lex_dart(std::u32string_view chars);

// The recognizer that names the grammar and vocabulary of those tokens: the grammar's parser
// (the lexer and the parser come from one grammar and share both), built with the tables every
// Dart parse builds anyway, so that no generated lexer is made.
const antlr4::Recognizer* dart_lexer_twin();

// The Dart tokens as a generated parser reads them, in place of the generated lexer.
using DartLexer = LexedBy<lex_dart, dart_lexer_twin>;

// The tokens of a Dart function its complexity and its nesting measures read: those of the one
// Dart lexer, as the islands' parses read them; and their types as the one-pass nesting scan
// reads them, for the `nested_complexity_entry` island: its words and operators from the table
// of Dart's words.

// The island as the scan reads it: a braceless body is one token (not '=>'), a for head is a
// condition like an if's, and a condition takes any token but a parenthesis (';' of a for
// head, a closure's braces and keywords are plain tokens in it).
struct DartNestingTokens {
  using L = generated::Dart2Lexer;
  static constexpr const auto& kWords = dart::kNestingWords<L>;
  static constexpr std::size_t IF = type_of(kWords, U"if"), ELSE = type_of(kWords, U"else"),
                               FOR = type_of(kWords, U"for"), WHILE = type_of(kWords, U"while"),
                               DO = type_of(kWords, U"do"), SWITCH = type_of(kWords, U"switch"),
                               LEFT_PAREN = L::LeftParen, RIGHT_PAREN = L::RightParen, OPENING_BRACE = L::LeftBrace,
                               CLOSING_BRACE = L::RightBrace, SEMICOLON = L::SEMICOLON;
  // The operators a condition counts, the decisions' '&&' and '||'.
  static constexpr std::size_t AND = type_of(dart::kDecisions<L>, U"&&"), OR = type_of(dart::kDecisions<L>, U"||");
  // The grammar's first literal token, '=>'.
  static constexpr std::size_t ARROW = L::T__0;
  static constexpr bool kCountingLoopFirst = false;
  static constexpr bool kConditionsTakeAnyToken = true;
  static constexpr bool kConditionsTakeSemicolons = true;
  static constexpr bool kOneTokenBodies = true;
  static constexpr bool kForHeadIsCondition = true;
  static bool is_operator(std::size_t type) { return type == AND || type == OR; }
  static bool takes_no_body(std::size_t type) { return type == ARROW; }
};

namespace dart {

// The spellings of the decisions: a text holding none has no decision, and the complexity
// measure answers it without lexing.
inline const std::vector<std::string_view>& decision_words() {
  return word_spellings<kDecisions<generated::Dart2Lexer>>();
}

// The lexer's tokens of `text` with their lines, EOF last, as the grammar's parse reads them:
// the hand-written lexer's own where every bracket pairs, without a token stream to fill
// (for every function of a file, a tenth of a Dart review), else through one, which closes
// the openers a parse cannot afford.
inline std::vector<NestingToken> parsed_measure_tokens(std::string_view text) {
  return parsed_twin_nesting_tokens<DartLexer>(text, lex_dart);
}

}  // namespace dart

}  // namespace hotspots_lumora::languages
