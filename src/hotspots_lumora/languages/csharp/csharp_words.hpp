#pragma once

// What every reader of C# agrees on, each word with the token a generated C# lexer reads it as:
// the complexity grammar's decisions and the literals its patterns read, the words that open the
// nesting grammar's constructs, the scan's statement keywords, the assertion word, and the forms
// of strings and character literals. The hand-written lexers, the decision count and its
// prefilter read them here; the register's `csharp-words` entry holds each word to the
// generated lexers and each set to the grammar rules that name it.

#include <cstddef>
#include <string_view>

#include "hotspots_lumora/languages/lexing/brace_measure_lexer.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"
#include "hotspots_lumora/languages/lexing/word_spellings.hpp"

namespace hotspots_lumora::languages::csharp {

// The complexity grammar's decision keywords (`foreach` is a FOR), which its lexer reads where a
// whole name spells them, and its decision operators.
template <class L>
constexpr BraceKeyword kDecisionKeywords[] = {
    {U"if", L::IF},         {U"for", L::FOR},   {U"foreach", L::FOR}, {U"while", L::WHILE},
    {U"continue", L::CONTINUE}, {U"goto", L::GOTO}, {U"case", L::CASE}, {U"default", L::DEFAULT},
    {U"catch", L::CATCH},   {U"switch", L::SWITCH},
};
template <class L>
constexpr BraceKeyword kDecisionOperators[] = {
    {U"&&", L::OPERATORS}, {U"||", L::OPERATORS}, {U"??", L::NULLABLE_CHECK}, {U"?", L::T__3}};
template <class L>
constexpr auto kDecisions = joined_words<kDecisionKeywords<L>, kDecisionOperators<L>>();

// The complexity lexer's operators: the parser's own literals (numbered in their order of first
// use), `?.` and `??`.
template <class L>
constexpr BraceKeyword kComplexityOperators[] = {
    {U"=>", L::T__2}, {U"?.", L::SAFE_NAVIGATION}, {U"??", L::NULLABLE_CHECK},
    {U"?", L::T__3},  {U"{", L::T__0},             {U"}", L::T__1},
};

// The words that open the nesting grammar's constructs, and a for-each's separator.
template <class L>
constexpr BraceKeyword kNestingKeywords[] = {
    {U"if", L::IF},       {U"else", L::ELSE}, {U"for", L::FOR}, {U"foreach", L::FOREACH},
    {U"in", L::IN},       {U"while", L::WHILE}, {U"do", L::DO}, {U"switch", L::SWITCH},
};

// The scan's statement keywords: one rule of several words, before a parenthesis.
template <class L>
constexpr BraceKeyword kStatementKeywords[] = {
    {U"if", L::STATEMENT_KEYWORD},     {U"while", L::STATEMENT_KEYWORD}, {U"for", L::STATEMENT_KEYWORD},
    {U"foreach", L::STATEMENT_KEYWORD}, {U"switch", L::STATEMENT_KEYWORD}, {U"using", L::STATEMENT_KEYWORD},
    {U"fixed", L::STATEMENT_KEYWORD},  {U"lock", L::STATEMENT_KEYWORD},  {U"catch", L::STATEMENT_KEYWORD}};

// The assertion grammar's word, wherever its letters stand.
template <class L>
constexpr BraceKeyword kAssertionStarts[] = {{U"Assert.", L::ASSERT_START}};

// `'` ( ~['\\\r\n] | `\` ~[\r\n] [0-9A-Fa-f]* ) `'` at `p`, or 0. The hex digits stop short of
// any quote, so the longest run is the only one a close can follow.
inline std::size_t character_literal_length(const HandText& s, std::size_t p) {
  std::size_t q = p + 1;
  const char32_t c = s.at(q);
  if (q >= s.size() || c == U'\'' || c == U'\r' || c == U'\n') return 0;
  ++q;
  if (c == U'\\') {
    if (q >= s.size() || s.at(q) == U'\r' || s.at(q) == U'\n') return 0;
    ++q;
    while (q < s.size() && is_ascii_hex_digit(s.at(q))) ++q;
  }
  return s.at(q) == U'\'' ? q + 1 - p : 0;
}

// Whether the `?` just read after a name, a `>` or a `]` marks a nullable type rather than opening a
// conditional: a name, `,` or `)` follows it, blanks between (`T? Get<T>(object o) where T : class`,
// `Exception? inner) : base(m, inner)`), and the name is no middle operand closed at once by a
// single ':' (`a?b:c`, `d?e : f`), which no declared name is. `next(k)` is the k-th character after
// the `?` (from 1), 0 past the end; what it looks at stops at the next character no name or blank
// takes, so no character is looked at more than twice.
template <class Next>
bool nullable_mark_follows(Next next) {
  const auto blanks = [&](std::size_t k) {
    while (next(k) == U' ' || next(k) == U'\t') ++k;
    return k;
  };
  std::size_t k = blanks(1);
  const char32_t c = next(k);
  if (c == U',' || c == U')') return true;
  if (!is_wide_name_start(c)) return false;
  while (is_wide_name_part(next(k))) ++k;
  k = blanks(k);
  return next(k) != U':' || next(k + 1) == U':';
}

// C#'s literals, as its nesting, complexity and assertion lexers read them: a string stops at its line's
// end; keywords in their own letter case; names with letters beyond ASCII, so a keyword's
// letters inside one (`çif`) are no keyword.
struct CSharpForms : BraceForms {
  static std::size_t string_literal(const HandText& s, std::size_t p) {
    return nongreedy_quoted_length(s.text(), p, U'"', U"\\\"");
  }
  static std::size_t char_literal(const HandText& s, std::size_t p) { return character_literal_length(s, p); }
  static bool nesting_name_start(char32_t c) { return is_wide_name_start(c); }
  static bool nesting_name_part(char32_t c) { return is_wide_name_part(c); }
  static bool complexity_name_start(char32_t c) { return is_wide_name_start(c); }
  static bool complexity_name_part(char32_t c) { return is_wide_name_part(c); }
};

// The complexity lexer reads a string on across line breaks.
struct CSharpComplexityForms : CSharpForms {
  static std::size_t string_literal(const HandText& s, std::size_t p) {
    return nongreedy_quoted_length(s.text(), p, U'"', U"\\\"", true);
  }
};

}  // namespace hotspots_lumora::languages::csharp
