#pragma once

// What every reader of Java agrees on, each word with the token a generated Java lexer reads it
// as: the complexity grammar's decisions and the tokens of their patterns, the words that open
// the nesting grammar's constructs, the scan and cohesion grammars' keywords, the assertion
// word, and the forms of literals, comments and names. The hand-written lexers, the decision and
// nesting scans and their prefilters read them here; the register's `java-words` entry holds
// each word to the generated lexers and each set to the grammar rules that name it.

#include <cstddef>
#include <string_view>

#include "hotspots_lumora/languages/lexing/brace_measure_lexer.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"
#include "hotspots_lumora/languages/lexing/word_spellings.hpp"

namespace hotspots_lumora::languages::java {

// The complexity grammar's decisions: a loop or an if after a blank or a line break and before
// an optional blank and '(', a catch before an optional blank and '(', a throw or case before a
// blank, and the conditional operators (one token of the lexer's).
template <class L>
constexpr BraceKeyword kDecisions[] = {{U"if", L::IF},       {U"for", L::FOR},      {U"while", L::WHILE},
                                       {U"catch", L::CATCH}, {U"case", L::CASE},    {U"throw", L::THROW},
                                       {U"&&", L::OPERATORS}, {U"||", L::OPERATORS}, {U"?", L::OPERATORS}};

// The complexity lexer's keywords: the decisions' words, and a word no decision is.
template <class L>
constexpr auto kDecisionKeywords = words_but<kDecisions<L>, L::OPERATORS>();
template <class L>
constexpr BraceKeyword kPlainComplexityKeywords[] = {{U"return", L::RETURN}};
template <class L>
constexpr auto kComplexityKeywords = joined_words<kDecisionKeywords<L>, kPlainComplexityKeywords<L>>();

// The tokens of the complexity grammar's decision patterns, as the one-pass count reads them
// (decision_scan.hpp): the decisions' and the blanks, line breaks and parenthesis around them.
template <class L>
struct DecisionTokens {
  static constexpr std::size_t Whitespace = L::Whitespace, NEWLINE = L::NEWLINE, FOR = L::FOR, WHILE = L::WHILE,
                               IF = L::IF, CATCH = L::CATCH, LEFT_PAREN = L::LEFT_PAREN, OPERATORS = L::OPERATORS;
  static bool spaced_keyword(std::size_t type) { return type == L::THROW || type == L::CASE; }
};

// The words that open the nesting grammar's constructs.
template <class L>
constexpr BraceKeyword kNestingKeywords[] = {{U"if", L::IF},       {U"else", L::ELSE}, {U"for", L::FOR},
                                             {U"while", L::WHILE}, {U"do", L::DO},     {U"switch", L::SWITCH}};

// The scan and cohesion grammars' token set: the literals of their parser rules ("=", "new",
// "<", ">", ",", "[]", "...") come first.
template <class L>
constexpr BraceKeyword kScanKeywords[] = {
    {U"new", L::T__1},           {U"class", L::CLASS},       {U"interface", L::INTERFACE},
    {U"enum", L::ENUM},          {U"record", L::RECORD},     {U"throws", L::THROWS},
    {U"private", L::PRIVATE},    {U"protected", L::PROTECTED}, {U"public", L::PUBLIC},
    {U"final", L::FINAL},        {U"static", L::STATIC},     {U"abstract", L::ABSTRACT},
    {U"transient", L::TRANSIENT}, {U"synchronized", L::SYNCHRONIZED}, {U"volatile", L::VOLATILE},
};

// The assertion grammar's word, wherever its letters stand.
template <class L>
constexpr BraceKeyword kAssertionStarts[] = {{U"assert", L::ASSERT_START}};

// Java's literals and names, as all its measure lexers read them.
struct JavaForms {
  static constexpr char32_t string_quote = U'"';
  static constexpr bool text_blocks = true;
  static constexpr bool text_block_escapes = true;
  static constexpr bool folded = false;

  // The length of `"` (escape | not a line break)*? `"` at `p`, or 0.
  static std::size_t string_literal(const HandText& s, std::size_t p) {
    return nongreedy_quoted_length(s.text(), p, U'"', U"\\\"");
  }

  // The length of a character literal at `p` ('x', '\n', '\u0041', '\012'), or 0.
  static std::size_t char_literal(const HandText& text, std::size_t p) {
    const std::u32string_view s_ = text.text();
    const char32_t c1 = text.at(p + 1);
    if (p + 1 >= s_.size()) return 0;
    if (c1 != U'\\') {
      if (c1 == U'\'' || c1 == U'\r' || c1 == U'\n') return 0;
      return p + 2 < s_.size() && s_[p + 2] == U'\'' ? 3 : 0;
    }
    std::size_t best = 0;
    const auto closes_at = [&](std::size_t i) { return i < s_.size() && s_[i] == U'\''; };
    // \ u+ and four hex digits: only the whole run of u can precede the digits.
    std::size_t i = p + 2;
    while (i < s_.size() && s_[i] == U'u') ++i;
    if (i > p + 2) {
      std::size_t h = 0;
      while (h < 4 && i + h < s_.size() && is_hex(s_[i + h])) ++h;
      if (h == 4 && closes_at(i + 4)) best = std::max(best, i + 5 - p);
    }
    // \ and one to three octal digits.
    std::size_t o = 0;
    while (o < 3 && p + 2 + o < s_.size() && s_[p + 2 + o] >= U'0' && s_[p + 2 + o] <= U'7') {
      ++o;
      if (closes_at(p + 2 + o)) best = std::max(best, o + 3);
    }
    // \ and any character but a line break.
    if (p + 2 < s_.size() && s_[p + 2] != U'\r' && s_[p + 2] != U'\n' && closes_at(p + 3)) best = std::max<std::size_t>(best, 4);
    return best;
  }

  // The length of a type argument's wildcard at `p` ('Class<?>', 'Map<?, ?>', '<? extends T>'),
  // or 0: a '<' or a ',', any blanks and line breaks, and the '?', which the complexity count
  // takes for no conditional. No conditional's '?' stands there, since none of its operands
  // ends in '<' or ','.
  static std::size_t wildcard(const HandText& text, std::size_t p) {
    const char32_t c = text.at(p);
    if (c != U'<' && c != U',') return 0;
    std::size_t i = p + 1;
    while (text.at(i) == U' ' || text.at(i) == U'\t' || text.at(i) == U'\r' || text.at(i) == U'\n') ++i;
    return text.at(i) == U'?' ? i + 1 - p : 0;
  }

  static bool is_hex(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F');
  }

  // The scan's names hold dollar signs and letters beyond ASCII; the nesting grammar's the
  // letters but no dollar sign.
  static bool name_start(char32_t c) { return is_dollar_name_start(c) || is_wide_letter(c); }
  static bool name_part(char32_t c) { return is_dollar_name_part(c) || is_wide_letter(c); }
  static bool nesting_name_start(char32_t c) { return is_wide_name_start(c); }
  static bool nesting_name_part(char32_t c) { return is_wide_name_part(c); }
};

}  // namespace hotspots_lumora::languages::java
