/*
 * Turns Swift text into tokens by hand, with the token types of four generated lexers: complexity,
 * nesting, function scan and arguments. swift_token matches one token at a position, and a
 * constexpr SwiftTokens table per lexer gives it the types, punctuation and keywords to answer
 * with. lex_swift joins the two through lex_hand, and the functions at the end pick the table.
 * Optional rules whose type is 0 in a table are compiled out; the rest of swift_token is shared,
 * so a change there reaches all four readings.
 */
#include "hotspots_lumora/languages/swift/swift_lexers.hpp"

#include <string_view>

#include "SwiftComplexityLexer.h"
#include "SwiftLexer.h"
#include "SwiftMethodArgumentsLexer.h"
#include "SwiftNestedComplexityLexer.h"
#include "hotspots_lumora/languages/lexing/brace_measure_lexer.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages {

namespace {

using CL = generated::SwiftComplexityLexer;
using NL = generated::SwiftNestedComplexityLexer;
using SL = generated::SwiftLexer;
using AL = generated::SwiftMethodArgumentsLexer;

// Swift's block comments nest.
using SwiftText = NestedCommentText;

// The length of `quote` ~[\n\r]*? `quote` at `p`: up to the first closing quote on the line,
// or 0 (a quoted text whose escapes take nothing).
std::size_t to_closing_quote(const HandText& s, std::size_t p, char32_t quote) {
  // With no escapes given, a backslash does not keep the text open: '\' is complete at three
  // characters.
  return nongreedy_quoted_length(s.text(), p, quote, U"");
}

// The length of the conditional compilation line at `p` (a '#'), or 0:
//   '#' ( 'if' | 'elseif' ) ( [\t (!] ( ~[\r\n/] | '/' ~[/*\r\n] )* )?
// It stops before a comment and before a '/' that ends its line or the text.
std::size_t conditional_directive(const HandText& s, std::size_t p) {
  std::size_t q = p + 1;
  if (s.starts(q, U"if")) {
    q += 2;
  } else if (s.starts(q, U"elseif")) {
    q += 6;
  } else {
    return 0;
  }
  // The tail is optional, so the word alone is a match: "#iffy" gives 3 and leaves "fy" to be read
  // as a name.
  if (const char32_t c = s.at(q); q >= s.size() || (c != U'\t' && c != U' ' && c != U'(' && c != U'!')) return q - p;
  for (++q; q < s.size();) {
    const char32_t c = s.at(q);
    if (c == U'\n' || c == U'\r') break;
    if (c == U'/') {
      const char32_t d = s.at(q + 1);
      if (q + 1 >= s.size() || d == U'/' || d == U'*' || d == U'\n' || d == U'\r') break;
      // The '/' goes together with the character after it: "#if a/b" is taken whole at length 7,
      // while "#if a // x" stops at 6, before the comment.
      q += 2;
      continue;
    }
    ++q;
  }
  return q - p;
}

// The token types of one lexer: the literals, comments and blanks all read alike, the
// punctuation and keywords of each. Where the lexer has them (else 0): the conditional
// compilation line, the '&&' and '||' operators, "->" and "...".
struct SwiftTokens {
  std::size_t literal, single_literal, back_quoted, literal_char;
  std::size_t blank, block_comment, line_comment, line_break, id, any;
  BracePunctuation punctuation;
  BraceKeywords keywords;
  // 0 can mark an absent rule because ANTLR numbers token types from 1.
  std::size_t directive = 0, operators = 0, arrow = 0, ellipsis = 0;
};

// Takes the shared types by name from the generated lexer L, so a grammar that lacks or renames
// one of these rules fails to compile here. The four optional types stay 0.
template <class L>
constexpr SwiftTokens swift_scan_tokens(BracePunctuation punctuation, BraceKeywords keywords) {
  return {.literal = L::LITERAL,
          .single_literal = L::SINGLE_LITERAL,
          .back_quoted = L::BACK_QUOTED,
          .literal_char = L::LITERAL_CHAR,
          .blank = L::Whitespace,
          .block_comment = L::BlockComment,
          .line_comment = L::LineComment,
          .line_break = L::NEWLINE,
          .id = L::ID,
          .any = L::ANY_CHAR,
          .punctuation = punctuation,
          .keywords = keywords};
}

// A measure lexer's: with the conditional compilation lines and the operators.
template <class L>
constexpr SwiftTokens swift_tokens(BracePunctuation punctuation, BraceKeywords keywords) {
  SwiftTokens t = swift_scan_tokens<L>(punctuation, keywords);
  t.directive = L::CONDITIONAL_DIRECTIVE;
  t.operators = L::OPERATORS;
  return t;
}

// The keywords of each lexer: a name is one only where it spells exactly the word.
constexpr BraceKeyword kComplexityKeywords[] = {{U"if", CL::IF},       {U"for", CL::FOR},     {U"while", CL::WHILE},
                                                {U"case", CL::CASE},   {U"catch", CL::CATCH}, {U"throw", CL::THROW},
                                                {U"return", CL::RETURN}};
// Only the marks this grammar tells apart are listed; others, such as ')' and the braces, come out
// as ANY_CHAR.
constexpr SwiftTokens kComplexity = swift_tokens<CL>(
    brace_punctuation({{U'(', CL::LEFT_PAREN}, {U',', CL::COMMA}, {U':', CL::COLON}, {U';', CL::SEMICOLON}}),
    brace_keywords(kComplexityKeywords));

constexpr BraceKeyword kNestingKeywords[] = {
    {U"if", NL::IF},         {U"else", NL::ELSE},     {U"for", NL::FOR},     {U"in", NL::IN},
    {U"repeat", NL::REPEAT}, {U"while", NL::WHILE},   {U"switch", NL::SWITCH}, {U"catch", NL::CATCH},
    {U"throw", NL::THROW},   {U"return", NL::RETURN}};
constexpr SwiftTokens kNesting = swift_tokens<NL>(
    brace_punctuation({{U'(', NL::LEFT_PAREN}, {U')', NL::RIGHT_PAREN}, {U'{', NL::OPENING_BRACE},
                       {U'}', NL::CLOSING_BRACE}, {U':', NL::COLON}, {U';', NL::SEMICOLON}}),
    brace_keywords(kNestingKeywords));

// The function scan's own literals ('var', 'let' and punctuation) come before the shared rules;
// the argument grammar has its own set.
constexpr BraceKeyword kScanKeywords[] = {{U"var", SL::T__2},      {U"let", SL::T__4},    {U"func", SL::FUNCTION},
                                          {U"extension", SL::EXTENSION}, {U"class", SL::CLASS}, {U"struct", SL::STRUCT},
                                          {U"enum", SL::ENUM},     {U"init", SL::INIT},   {U"actor", SL::ACTOR}};
// No directive or operator type is set here: "#if" reads as ANY_CHAR and then the name "if", and
// "&&" as two ANY_CHAR tokens.
constexpr SwiftTokens kScan = swift_scan_tokens<SL>(
    brace_punctuation({{U'[', SL::T__0}, {U']', SL::T__1}, {U'=', SL::T__3}, {U'.', SL::T__5}, {U'?', SL::T__6},
                       {U'!', SL::T__7}, {U'<', SL::T__8}, {U'>', SL::T__9}, {U'(', SL::LeftParen},
                       {U')', SL::RightParen}, {U'{', SL::LeftBrace}, {U'}', SL::RightBrace}}),
    brace_keywords(kScanKeywords));

constexpr BraceKeyword kArgumentKeywords[] = {{U"func", AL::FUNCTION}, {U"init", AL::INIT}, {U"inout", AL::INOUT}};
// Built in a lambda so that the two extra types can be set while the table stays constexpr, which
// swift_token needs for its compile-time tests on T.
constexpr SwiftTokens kArguments = [] {
  SwiftTokens t = swift_scan_tokens<AL>(
      brace_punctuation({{U'.', AL::T__0}, {U',', AL::T__1}, {U'=', AL::T__2}, {U'[', AL::T__3}, {U']', AL::T__4},
                         {U'<', AL::T__5}, {U'>', AL::T__6}, {U':', AL::COLON}, {U'(', AL::LeftParen},
                         {U')', AL::RightParen}, {U'{', AL::LeftBrace}, {U'}', AL::RightBrace}, {U'@', AL::AT}}),
      brace_keywords(kArgumentKeywords));
  t.arrow = AL::ARROW;
  t.ellipsis = AL::VARIADIC;
  return t;
}();

// Matches the one token that starts at `p`. The cases run from the longer form to the shorter, and
// what no rule takes becomes a single ANY_CHAR, so an unclosed quote costs only the quote itself
// and reading goes on right after it.
template <const SwiftTokens& T>
__attribute__((always_inline)) inline HandMatch swift_token(const SwiftText& s, std::size_t p) {
  const char32_t c = s.at(p);
  // Mostly names, which only the keywords start alike.
  if (is_wide_name_start(c)) {
    // The whole name is measured before the keywords are tried, so "iffy" is one ID of length 4
    // and not an IF followed by "fy".
    const std::size_t n = 1 + s.run(p + 1, is_wide_name_part);
    return {brace_keyword<false>(s, p, n, T.keywords, T.id), n};
  }
  switch (c) {
    case U'"':
      if (const std::size_t n = nongreedy_quoted_length(s.text(), p, U'"', U"\\\"")) return {T.literal, n};
      return {T.any, 1};
    case U'\'': {
      const std::size_t n = to_closing_quote(s, p, U'\'');
      // Longest match between two rules: ''' would give only the empty pair, length 2, and a
      // quoted line feed gives 0, yet both fit the three-character form. For 'a' the lengths tie
      // at 3 and the single literal wins, as n < 3 fails.
      if (n < 3 && p + 2 < s.size() && s.at(p + 2) == U'\'') return {T.literal_char, 3, true};
      if (n != 0) return {T.single_literal, n};
      return {T.any, 1};
    }
    case U'`':
      // Taken with its quotes as one token, so a keyword used as a name, such as `if`, never
      // reaches the keyword table.
      if (const std::size_t n = to_closing_quote(s, p, U'`')) return {T.back_quoted, n};
      return {T.any, 1};
    case U'/':
      if (s.at(p + 1) == U'*') {
        // A comment that does not close gives 0 and falls through to the lone '/' below; its text
        // is then read as ordinary tokens.
        if (const std::size_t n = s.block_comment(p)) return {T.block_comment, n, true};
      } else if (s.at(p + 1) == U'/') {
        return {T.line_comment, s.to_line_end(p), true};
      }
      return {T.any, 1};
    case U' ':
    case U'\t':
      return {T.blank, brace_blank_run(s.text(), p), true};
    case U'\n':
      return {T.line_break, 1, true};
    case U'\r':
      // A carriage return counts as a line break only together with its line feed, and the pair is
      // one token.
      return s.at(p + 1) == U'\n' ? HandMatch{T.line_break, 2, true} : HandMatch{T.any, 1};
    default:
      break;
  }
  if constexpr (T.operators != 0) {
    // Both characters must be the same: "&&&" is one operator and then a lone '&', which falls to
    // ANY_CHAR.
    if ((c == U'&' || c == U'|') && s.at(p + 1) == c) return {T.operators, 2};
  }
  if constexpr (T.directive != 0) {
    // The line is one token, so the "if" and any "&&" or "||" in its condition do not come out as
    // IF or OPERATORS.
    if (c == U'#')
      if (const std::size_t n = conditional_directive(s, p)) return {T.directive, n, true};
  }
  if constexpr (T.arrow != 0) {
    // Must come before the punctuation: otherwise the '>' of "->" would read as the mark that also
    // closes a generic list.
    if (c == U'-' && s.at(p + 1) == U'>') return {T.arrow, 2};
  }
  if constexpr (T.ellipsis != 0) {
    // Also before the punctuation, where "..." would come out as three separate dots.
    if (c == U'.' && s.starts(p, U"...")) return {T.ellipsis, 3};
  }
  // The bound comes first because the punctuation table is indexed by character; anything from 128
  // up goes to ANY_CHAR.
  if (c < 128 && T.punctuation[c] != 0) return {T.punctuation[c], 1};
  return {T.any, 1};
}

template <const SwiftTokens& T>
std::vector<LexedToken> lex_swift(std::u32string_view chars) {
  // The table is a template argument, not a captured value, so each lexer gets its own copy of
  // swift_token with its absent rules removed.
  return lex_hand(SwiftText(chars), [](const SwiftText& s, std::size_t p) { return swift_token<T>(s, p); });
}

}  // namespace

// The same word can differ between these readings: "return" is a keyword for complexity and
// nesting but an ID for the scan and the arguments, and "init" is the reverse. Token types from
// one must not be compared with another lexer's constants.
std::vector<LexedToken> lex_swift_complexity(std::u32string_view chars) { return lex_swift<kComplexity>(chars); }

std::vector<LexedToken> lex_swift_nesting(std::u32string_view chars) { return lex_swift<kNesting>(chars); }

std::vector<LexedToken> lex_swift_scan(std::u32string_view chars) { return lex_swift<kScan>(chars); }

std::vector<LexedToken> lex_swift_arguments(std::u32string_view chars) { return lex_swift<kArguments>(chars); }

}  // namespace hotspots_lumora::languages
