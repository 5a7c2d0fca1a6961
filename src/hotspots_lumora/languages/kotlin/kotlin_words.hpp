#pragma once

// The words every reader of Kotlin agrees on, in one place: the decisions the complexity
// measure counts, the constructs the nesting scan nests, and the modifiers a declaration may
// begin with. The measures count and nest over the nesting grammar's tokens
// (KotlinNestedComplexityLexer: the shared token set after the grammar's one literal, '->'), so
// the types here are that lexer's; the complexity grammar (KotlinComplexity.g4) names the same
// tokens in its `loops`, `paths`, `conditionals` and `branches` rules. A register entry holds
// the table to both grammars: adding a decision is one line here.

#include <cstddef>
#include <string_view>
#include <vector>

#include "KotlinNestedComplexityLexer.h"
#include "hotspots_lumora/languages/kotlin/kotlin_modifier_names.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"

namespace hotspots_lumora::languages::kotlin {

using Word = TableWord;

using NestingLexer = generated::KotlinNestedComplexityLexer;

// Every token the complexity grammar counts as a decision wherever it stands, with its text. A
// `catch` counts only as a try's clause (after a '}' and before a '(' and the clause's
// parameter), so it stands apart; '?:', '&&' and '||' lex as their own rules, which come before
// OPERATORS, so OPERATORS has no text of its own.
inline constexpr Word kDecisions[] = {
    {"for", NestingLexer::FOR},     {"forEach", NestingLexer::FOREACH},         {"while", NestingLexer::WHILE},
    {"throw", NestingLexer::THROW}, {"continue", NestingLexer::CONTINUE},       {"break", NestingLexer::BREAK},
    {"if", NestingLexer::IF},       {"when", NestingLexer::WHEN},               {"?:", NestingLexer::NULL_COALESCING},
    {"&&", NestingLexer::AND},      {"||", NestingLexer::OR},
};
inline constexpr Word kCatch = {"catch", NestingLexer::CATCH};
inline constexpr std::size_t kOperators = NestingLexer::OPERATORS;

// The count reads every token: a decision is one look, not a pass over the table.
inline constexpr TypeSet<> kDecisionTypes(kDecisions);
inline bool is_decision(std::size_t type) { return type == kOperators || kDecisionTypes(type); }

// The character sequences every decision token needs (a text holding none has no decision),
// the catch clause's among them.
inline const std::vector<std::string_view>& decision_words() {
  static const std::vector<std::string_view> words = [] {
    std::vector<std::string_view> out = needed_decision_words(kDecisions);
    out.push_back(kCatch.text);
    return out;
  }();
  return words;
}

// The nesting lexer's token types as the one-pass nesting scan reads them. A braceless body is
// one token (not '->', which makes an `else` a when branch), a for head is a condition like an
// if's, a `when` may go without one, and a condition takes any token but ';' (a lambda's braces
// and keywords in it are plain tokens).
struct NestingTokens {
  using L = NestingLexer;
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

// The modifiers a declaration may begin with that the full grammar reads as words of its own
// (its literals, with `data`), by their literal names; those it reads as names are
// kotlin_modifier_name's.
inline constexpr std::string_view kLiteralModifiers[] = {"'private'", "'public'", "'override'", "'final'",
                                                         "'open'",    "'abstract'", "'actual'", "'expect'",
                                                         "'annotation'", "'suspend'"};

}  // namespace hotspots_lumora::languages::kotlin
