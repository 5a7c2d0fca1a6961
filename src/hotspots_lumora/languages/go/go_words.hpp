#pragma once

// What every reader of Go agrees on, each word with the token a lexer of the shared rules
// (GoSharedRulesLexer.g4) reads it as: the keywords, the complexity grammar's decisions, the
// words that open the nesting grammar's constructs, the brackets, and the forms of strings,
// runes and raw strings. The hand-written lexers, the decision count and its prefilter, and
// the nesting parser's predictions read them here; the register's `go-words` entry holds each
// word to the generated lexers and each set to the grammar rules that name it, so a keyword
// the grammars gain is a line here and its test.

#include <cstddef>
#include <string_view>
#include <utility>

#include "hotspots_lumora/languages/lexing/brace_measure_lexer.hpp"
#include "hotspots_lumora/languages/lexing/word_spellings.hpp"

namespace hotspots_lumora::languages::go {

// The keywords the shared rules read before names: a name is one only where it spells the
// word exactly (`func`, which begins a declaration only at the start of its line, aside).
template <class L>
constexpr BraceKeyword kKeywords[] = {{U"var", L::VAR},       {U"const", L::CONST}, {U"type", L::TYPE},
                                      {U"for", L::FOR},       {U"if", L::IF},       {U"else", L::ELSE},
                                      {U"switch", L::SWITCH}, {U"case", L::CASE},   {U"return", L::RETURN}};

// The function scan grammar's own keywords, which its lexer reads before the shared ones.
template <class L>
constexpr BraceKeyword kScanKeywords[] = {{U"struct", L::STRUCT}, {U"interface", L::INTERFACE}};

// Both, as the scan's lexer reads them.
template <class L>
constexpr auto kScanLexerKeywords = joined_words<kScanKeywords<L>, kKeywords<L>>();

// The complexity grammar's decisions, one token each wherever it stands: the loop, the
// conditionals and the logical operators.
template <class L>
constexpr BraceKeyword kDecisions[] = {{U"for", L::FOR},   {U"if", L::IF},    {U"else", L::ELSE},
                                       {U"case", L::CASE}, {U"&&", L::AND}, {U"||", L::OR}};

// The nesting grammar's constructs by the word that opens each: a condition follows `if` and
// `switch`, a header `for`, a body `else`.
template <class L>
constexpr BraceKeyword kConditionWords[] = {{U"if", L::IF}, {U"switch", L::SWITCH}};
template <class L>
constexpr BraceKeyword kLoopWord = {U"for", L::FOR};
template <class L>
constexpr BraceKeyword kElseWord = {U"else", L::ELSE};

// The brackets, each opener before its closer.
template <class L>
constexpr std::pair<char32_t, std::size_t> kBrackets[] = {{U'(', L::LeftParen},   {U')', L::RightParen},
                                                          {U'{', L::LeftBrace},   {U'}', L::RightBrace},
                                                          {U'[', L::LeftBracket}, {U']', L::RightBracket}};

// Go's literals as the shared token rules read them: strings closed on their line, runes with
// their escapes, raw strings to the next backquote over any number of lines.
struct GoForms : BraceForms {
  // The length of `"` (`\\` | `\"` | not a line break)*? `"` at `p`, or 0.
  static std::size_t string_literal(const HandText& s, std::size_t p) {
    return nongreedy_quoted_length(s.text(), p, U'"', U"\\\"");
  }

  // The length of `'` (`\` not a line break | not a quote, backslash or line break)* `'` at
  // `p`, or 0.
  static std::size_t char_literal(const HandText& text, std::size_t p) { return escaped_quote_length(text, p, U'\''); }

  // The length of '`' ~'`'* '`' at `p`, or 0.
  static std::size_t template_literal(const HandText& text, std::size_t p) {
    const std::size_t end = text.text().find(U'`', p + 1);
    return end == std::u32string_view::npos ? 0 : end + 1 - p;
  }
};

}  // namespace hotspots_lumora::languages::go
