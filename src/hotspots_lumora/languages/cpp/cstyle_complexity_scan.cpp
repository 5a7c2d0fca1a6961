/*
 * Counts the decisions of C-family text by matching short patterns of token types, with no parse
 * tree. The text is decoded and cut into tokens by complexity_token, then each '&&' found to
 * declare a reference is given another type, and only then are the bare types handed on for
 * CStyleDecisionTokens to match. That order matters, since the matcher sees types alone and could
 * not tell such an '&&' from a logical one. The functions keep no state between calls.
 */
#include "hotspots_lumora/languages/cpp/cpp_lexers.hpp"
#include "hotspots_lumora/languages/cpp/cpp_measures.hpp"

#include <cstddef>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "CStyleComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/cpp/cstyle_lexing.hpp"
#include "hotspots_lumora/languages/cpp/declared_references.hpp"
#include "hotspots_lumora/languages/cpp/cstyle_words.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::CStyleComplexityLexer;

struct CStyleDecisionTokens {
  // The tokens a decision starting at `i` spans, or 0. Every pattern is a run of at most four
  // tokens, and look-ahead stops at EOF, which none matches.
  static std::size_t decision_at(std::span<const std::size_t> t, std::size_t i) {
    // The `before` tokens from `i`, then `type` with a blank before it or none: the tokens
    // spanned, or 0.
    const auto then = [&](std::size_t before, std::size_t type) -> std::size_t {
      // With a line break, 'if', a blank and '(' at i, before is 2: t[j] is the blank and t[j + 1]
      // the '(', so 4 tokens are spanned; without the blank, 3. Reading t[j + 1] stays in range
      // because a Whitespace at j is not the closing EOF.
      const std::size_t j = i + before;
      if (t[j] == type) return before + 1;
      return t[j] == L::Whitespace && t[j + 1] == type ? before + 2 : 0;
    };
    // The lexer takes 'if' or 'for' wherever the letters stand, even inside a name, so the blank
    // or line break in front is what keeps a name ending in them from counting.
    switch (t[i]) {
      case L::Whitespace:
      case L::NEWLINE: {
        switch (t[i + 1]) {
          case L::FOR:
          case L::WHILE:
          case L::IF:
            return then(2, L::LEFT_PAREN);
          // No '(' follows 'if consteval', so the blank and the token are the whole pattern.
          case L::IF_CONSTEVAL:
            return 2;
          case L::CASE:
            return t[i + 2] == L::Whitespace ? 3 : 0;
          // The colon tells a switch label from a defaulted function: '= default;' has a semicolon
          // there and gives 0.
          case L::DEFAULT:
            return then(2, L::COLON);
          default:
            return 0;
        }
      }
      // No blank is asked for in front, so '}catch (' counts as well.
      case L::CATCH:
        return then(1, L::LEFT_PAREN);
      case L::CONTINUE:
        return then(1, L::SEMICOLON);
      // The blank after the word leaves out a bare 'throw;', which rethrows, and an exception
      // specification 'throw()'.
      case L::THROW:
      case L::GOTO:
        return t[i + 1] == L::Whitespace ? 2 : 0;
      case L::OPERATORS:
        return 1;
      default:
        return 0;
    }
  }
};

// The CStyleComplexity lexer's longest match at `p`, its rules in their order.
HandMatch complexity_token(const HandText& s, std::size_t p) {
  switch (s.at(p)) {
    case U'"':
    case U'\'':
      return cstyle_quoted(s, p, L::LITERAL, L::CHAR_LITERAL, L::ANY_CHAR);
    case U'/':
      if (const std::size_t n = s.delimited(p, U"/*", U"*/")) return {L::BlockComment, n, true};
      if (s.at(p + 1) == U'/') return {L::LineComment, s.to_line_end(p), true};
      return {L::ANY_CHAR, 1};
    case U'#':
      if (const std::size_t n = conditional_directive_length(s, p, {U"if", U"elif"}))
        return {L::CONDITIONAL_DIRECTIVE, n, true};
      // The blanks after '#' go into the SHARP token, so the word behind them has no Whitespace
      // before it: '#', two blanks and 'define' start with a SHARP of length 3.
      return {L::SHARP, 1 + s.run(p + 1, [](char32_t c) { return c == U' ' || c == U'\t'; })};
    case U'i':
      // 'if constexpr' is one IF token of 12 characters, so the '(' still comes right after IF as
      // the pattern expects. The longer match wins: for 'if !consteval' the lengths are 13 and 0,
      // and with neither word the token is the bare 2 letters.
      if (s.starts(p, U"if")) {
        const std::size_t constexpr_if = if_then_word(s, p, U"constexpr", false);
        const std::size_t consteval_if = if_then_word(s, p, U"consteval", true);
        if (consteval_if > constexpr_if) return {L::IF_CONSTEVAL, consteval_if};
        return {L::IF, constexpr_if == 0 ? 2 : constexpr_if};
      }
      return {L::ANY_CHAR, 1};
    case U'R':
    case U'u':
    case U'U':
    case U'L':
      // Taken as one LITERAL, a raw string hides any '&&' or '?' in its text from the count.
      if (const std::size_t n = raw_string_length(s, p)) return {L::LITERAL, n};
      return {L::ANY_CHAR, 1};
    case U'f':
      // 'foreach' is tried first because 'for' is its beginning; a FOR of 3 would leave 'each'
      // between the keyword and its '('.
      if (s.starts(p, U"foreach")) return {L::FOR, 7};
      return s.starts(p, U"for") ? HandMatch{L::FOR, 3} : HandMatch{L::ANY_CHAR, 1};
    case U' ':
    case U'\t':
    case U'\f':
      // A form feed is a blank here, where the other brace languages' lexers take none.
      return {L::Whitespace, s.run(p, [](char32_t c) { return c == U' ' || c == U'\t' || c == U'\f'; })};
    default:
      break;
  }
  static constexpr ComplexityPunctuation kPunctuation{L::Whitespace, L::NEWLINE, L::ANY_CHAR, L::OPERATORS,
                                                      L::LEFT_PAREN, L::COLON,   L::SEMICOLON};
  if (const HandMatch m = complexity_punctuation(s, p, kPunctuation); m.length != 0) return m;
  // A word that starts with a letter handled in the switch above never gets to this table, so a
  // new one of that kind belongs in its letter's case.
  static constexpr std::pair<std::u32string_view, std::size_t> kKeywords[] = {
      {U"while", L::WHILE}, {U"continue", L::CONTINUE}, {U"goto", L::GOTO},   {U"case", L::CASE},
      {U"default", L::DEFAULT}, {U"throw", L::THROW},   {U"catch", L::CATCH}, {U"return", L::RETURN},
  };
  return keyword_anywhere(s, p, kKeywords, L::ANY_CHAR);
}

std::vector<std::size_t> complexity_types(std::string_view text) { return token_types_of(lex_cstyle_complexity(text)); }

// The character sequences every decision token needs.
std::vector<std::string_view> decision_words() { return texts_of(cstyle::kDecisions); }

}  // namespace

std::vector<LexedToken> lex_cstyle_complexity(std::string_view text) {
  const std::u32string chars = decode_utf8_lenient(text);
  std::vector<LexedToken> tokens = lex_hand(HandText(chars), complexity_token);
  // Runs on the finished tokens, before their types are taken: an '&&' that stays OPERATORS counts
  // 1, one turned into DECLARED_REFERENCE falls to the default of decision_at and counts 0.
  cstyle::mark_declared_references(chars, tokens, {L::OPERATORS, L::LITERAL, L::CHAR_LITERAL, L::DECLARED_REFERENCE});
  return tokens;
}

recommendations::ComplexityParser cstyle_complexity_parser(std::string id) {
  return decision_scan_parser<CStyleDecisionTokens>(std::move(id), decision_words(), complexity_types);
}

}  // namespace hotspots_lumora::languages
