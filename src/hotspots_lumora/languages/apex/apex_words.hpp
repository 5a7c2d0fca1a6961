#pragma once

// What every reader of Apex agrees on, each word with the token a generated Apex lexer reads it
// as (every lexer folds letter case): the complexity grammar's decisions and its patterns'
// keywords, the words that open the nesting grammar's constructs, the scan's keywords, the
// assertion words, and the forms of literals and names. The hand-written lexers, the decision
// and nesting scans and the prefilters read them here; the register's `apex-words` entry holds
// each word to the generated lexers and each set to the grammar rules that name it.

#include <cstddef>
#include <string_view>

#include "hotspots_lumora/languages/lexing/brace_measure_lexer.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"
#include "hotspots_lumora/languages/lexing/word_spellings.hpp"

namespace hotspots_lumora::languages::apex {

// The complexity grammar's decision keywords: a loop or an if after a blank or a line break and
// before an optional blank and '(', a catch before an optional blank and '(', a throw or when
// before a blank.
template <class L>
constexpr BraceKeyword kDecisionKeywords[] = {{U"if", L::IF},       {U"for", L::FOR},     {U"while", L::WHILE},
                                              {U"when", L::WHEN},   {U"catch", L::CATCH}, {U"throw", L::THROW}};
// The operators the complexity lexer reads beyond its punctuation: the null-coalescing `??` is
// one operator token, as `&&` is.
template <class L>
constexpr BraceKeyword kComplexityOperators[] = {{U"??", L::OPERATORS}};
// The decision operators: the lexer's conditional operators, and those.
template <class L>
constexpr BraceKeyword kPunctuationOperators[] = {{U"&&", L::OPERATORS}, {U"||", L::OPERATORS}, {U"?", L::OPERATORS}};
template <class L>
constexpr auto kDecisions = joined_words<kDecisionKeywords<L>, kPunctuationOperators<L>, kComplexityOperators<L>>();

// The complexity lexer's keywords: the decisions', and a word no decision is.
template <class L>
constexpr BraceKeyword kPlainComplexityKeywords[] = {{U"return", L::RETURN}};
template <class L>
constexpr auto kComplexityKeywords = joined_words<kDecisionKeywords<L>, kPlainComplexityKeywords<L>>();

// The tokens of the complexity grammar's decision patterns, as the one-pass count reads them.
template <class L>
struct DecisionTokens {
  static constexpr std::size_t Whitespace = L::Whitespace, NEWLINE = L::NEWLINE, FOR = L::FOR, WHILE = L::WHILE,
                               IF = L::IF, CATCH = L::CATCH, LEFT_PAREN = L::LEFT_PAREN, OPERATORS = L::OPERATORS;
  static bool spaced_keyword(std::size_t type) { return type == L::THROW || type == L::WHEN; }
};

// The words that open the nesting grammar's constructs (`when` a switch's).
template <class L>
constexpr BraceKeyword kNestingKeywords[] = {{U"if", L::IF},       {U"else", L::ELSE}, {U"for", L::FOR},
                                             {U"while", L::WHILE}, {U"do", L::DO},     {U"when", L::WHEN}};

// The function-scan grammar's keywords.
template <class L>
constexpr BraceKeyword kScanKeywords[] = {
    {U"new", L::NEW},     {U"get", L::GET},     {U"set", L::SET},         {U"on", L::ON},
    {U"final", L::FINAL}, {U"class", L::CLASS}, {U"trigger", L::TRIGGER},
};

// The assertion grammar's words, wherever their letters stand.
template <class L>
constexpr BraceKeyword kAssertionStarts[] = {{U"system.assert", L::QUALIFIED_ASSERT_START},
                                             {U"assert", L::ASSERT_START}};

// Apex's literals and names, as all its measure lexers read them: the literal
// `'` ( `\\` | `\'` | ~['] )*? `'` spans lines; keywords are read in any letter case; names
// take letters beyond ASCII wherever an ASCII letter stands (those fold to no keyword).
struct ApexForms : BraceForms {
  static constexpr char32_t string_quote = U'\'';
  static constexpr bool folded = true;
  static std::size_t string_literal(const HandText& s, std::size_t p) {
    return nongreedy_quoted_length(s.text(), p, U'\'', U"\\'", true);
  }
  static bool name_start(char32_t c) { return is_wide_name_start(c); }
  static bool name_part(char32_t c) { return is_wide_name_part(c); }
  static bool nesting_name_start(char32_t c) { return name_start(c); }
  static bool nesting_name_part(char32_t c) { return name_part(c); }
  static bool complexity_name_start(char32_t c) { return name_start(c); }
  static bool complexity_name_part(char32_t c) { return name_part(c); }
};

}  // namespace hotspots_lumora::languages::apex
