#pragma once

// What every reader of JavaScript, TypeScript and Vue agrees on, each word with the token a
// generated lexer reads it as: the complexity grammar's decisions and the keywords of its lexer,
// and the words that open the nesting grammar's constructs with the other keywords of its lexer.
// The hand-written measure lexers, the decision count and its prefilter and the nesting scan read
// them here; the register's `ecmascript-words` entry holds each word to the generated lexers and
// each set to the grammar rule that names it. Last, the words that tell what a '/' or a '<' after
// them opens, which every lexer reads through regex_start.hpp.

#include <string_view>

#include "hotspots_lumora/languages/lexing/brace_measure_lexer.hpp"
#include "hotspots_lumora/languages/lexing/word_spellings.hpp"

namespace hotspots_lumora::languages::ecmascript {

// The complexity grammar's decisions: a loop or an if before an optional blank and '(', a catch,
// a throw or case, and the conditional operators ('&&', '||' and '?' one token of the lexer's,
// '??' one of its own).
template <class L>
constexpr BraceKeyword kDecisionKeywords[] = {{U"if", L::IF},       {U"case", L::CASE},   {U"for", L::FOR},
                                              {U"while", L::WHILE}, {U"catch", L::CATCH}, {U"throw", L::THROW}};
template <class L>
constexpr BraceKeyword kDecisionOperators[] = {
    {U"&&", L::OPERATORS}, {U"||", L::OPERATORS}, {U"?", L::OPERATORS}, {U"??", L::NULL_COALESCING}};
template <class L>
constexpr auto kDecisions = joined_words<kDecisionKeywords<L>, kDecisionOperators<L>>();

// The complexity lexer's keywords: the decisions' words, and a word no decision is.
template <class L>
constexpr BraceKeyword kPlainComplexityKeywords[] = {{U"return", L::RETURN}};
template <class L>
constexpr auto kComplexityKeywords = joined_words<kDecisionKeywords<L>, kPlainComplexityKeywords<L>>();

// The words that open the nesting grammar's constructs.
template <class L>
constexpr BraceKeyword kNestingWords[] = {{U"if", L::IF},       {U"else", L::ELSE}, {U"for", L::FOR},
                                          {U"while", L::WHILE}, {U"do", L::DO},     {U"switch", L::SWITCH}};

// The nesting lexer's keywords: those words, a for-each loop's separators, and words that open
// nothing.
template <class L>
constexpr BraceKeyword kPlainNestingKeywords[] = {
    {U"in", L::IN}, {U"of", L::OF}, {U"continue", L::CONTINUE}, {U"return", L::RETURN}, {U"this", L::THIS}};
template <class L>
constexpr auto kNestingKeywords = joined_words<kNestingWords<L>, kPlainNestingKeywords<L>>();

// The words an expression follows: after one of them a '/' opens a regular expression
// ('return /x/.test(s)'), where after any other name it divides ('size / 2').
inline constexpr std::u32string_view kExpressionWords[] = {U"return", U"typeof", U"case",   U"do",
                                                           U"else",   U"in",     U"of",     U"new",
                                                           U"delete", U"void",   U"throw",  U"instanceof",
                                                           U"yield",  U"await"};

// The words whose parenthesised head a statement follows: after the ')' that closes such a head
// a '/' opens a regular expression ('if (a) /x/.test(s) && go()'), where after any other ')' it
// divides ('(a)\n  / (b / c)').
inline constexpr std::u32string_view kStatementHeadWords[] = {U"if", U"while", U"for", U"with"};

// The words after which a '<' may open an element of markup ('return <p/>'), as after '(', ',',
// '=' or '=>'.
inline constexpr std::u32string_view kMarkupWords[] = {U"return", U"yield"};

}  // namespace hotspots_lumora::languages::ecmascript
