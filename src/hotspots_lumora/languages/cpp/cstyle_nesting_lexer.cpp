#include "hotspots_lumora/languages/cpp/cstyle_nesting_lexer.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "CStyleNestedComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/cpp/cstyle_lexing.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages {

namespace {

using NL = generated::CStyleNestedComplexityLexer;

// The types of the parser rules' literal tokens ('!', '0', '1'), which the lexer tries before
// every rule of its own.
struct LiteralTypes {
  std::size_t bang = 0;
  std::size_t zero = 0;
  std::size_t one = 0;
};

const LiteralTypes& literal_types() {
  static const LiteralTypes types = [] {
    const antlr4::dfa::Vocabulary& vocabulary = lexer_twin<NL>()->getVocabulary();
    return LiteralTypes{literal_token_type(vocabulary, "'!'"), literal_token_type(vocabulary, "'0'"),
                        literal_token_type(vocabulary, "'1'")};
  }();
  return types;
}

bool is_blank(char32_t c) { return c == U' ' || c == U'\t'; }

// A directive at `p` ('#'): the longest of SHARP and the directive rules.
HandMatch directive(const HandText& s, std::size_t p) {
  const std::size_t q = p + 1 + s.run(p + 1, is_blank);
  HandMatch best{NL::SHARP, q - p};
  const auto take = [&](std::size_t type, std::size_t end, bool skip = false) {
    if (end - p > best.length) best = {type, end - p, skip};
  };
  if (s.starts(q, U"if")) {
    const char32_t after = s.at(q + 2);
    const bool condition = q + 2 < s.size() && (is_blank(after) || after == U'(' || after == U'!');
    take(NL::PRE_PROC_IF, condition ? directive_rest_end(s, q + 3) : q + 2);
  }
  if (s.starts(q, U"ifdef")) take(NL::PRE_PROC_IFDEF, directive_rest_end(s, q + 5));
  if (s.starts(q, U"ifndef")) take(NL::PRE_PROC_IFNDEF, directive_rest_end(s, q + 6));
  if (s.starts(q, U"else")) take(NL::PRE_PROC_ELSE, q + 4);
  if (s.starts(q, U"elif")) take(NL::PRE_PROC_ELIF, directive_rest_end(s, q + 4));
  if (s.starts(q, U"endif")) take(NL::PRE_PROC_ENDIF, q + 5);
  if (s.starts(q, U"define")) take(NL::PRE_PROC_DEFINE, directive_rest_end(s, q + 6), true);
  return best;
}

// A name at `p` (a name's start): a raw string where one begins there, a keyword where the
// whole name spells it, an `if` with `constexpr` or `consteval` after it where that reads
// further than the name.
HandMatch name(const HandText& s, std::size_t p) {
  if (const std::size_t n = raw_string_length(s, p)) return {NL::LITERAL, n};
  const std::size_t length = s.run(p, is_wide_name_part);
  const std::u32string_view word = s.text().substr(p, length);
  if (s.starts(p, U"if")) {
    const std::size_t constexpr_if = if_then_word(s, p, U"constexpr", false);
    const std::size_t consteval_if = if_then_word(s, p, U"consteval", true);
    const std::size_t keyword = std::max<std::size_t>(2, constexpr_if);
    if (consteval_if > keyword && consteval_if > length) return {NL::IF_CONSTEVAL, consteval_if};
    if (keyword >= length) return {NL::IF, keyword};
    return {NL::ID, length};
  }
  static constexpr std::pair<std::u32string_view, std::size_t> kKeywords[] = {
      {U"else", NL::ELSE}, {U"for", NL::FOR}, {U"while", NL::WHILE}, {U"do", NL::DO}, {U"switch", NL::SWITCH}};
  for (const auto& [keyword, type] : kKeywords)
    if (word == keyword) return {type, length};
  return {NL::ID, length};
}

// A branch's likelihood at `p` ('['): `[[likely]]` or `[[unlikely]]`, blanks inside the brackets,
// passed over; any other '[' is a character alone.
HandMatch likelihood(const HandText& s, std::size_t p) {
  if (s.at(p + 1) != U'[') return {NL::ANY_CHAR, 1};
  std::size_t q = p + 2 + s.run(p + 2, is_blank);
  if (s.starts(q, U"likely")) {
    q += 6;
  } else if (s.starts(q, U"unlikely")) {
    q += 8;
  } else {
    return {NL::ANY_CHAR, 1};
  }
  q += s.run(q, is_blank);
  if (!s.starts(q, U"]]")) return {NL::ANY_CHAR, 1};
  return {NL::LIKELIHOOD, q + 2 - p, true};
}

// The nesting lexer's longest match at `p`, its rules in their order.
HandMatch nesting_token(const HandText& s, std::size_t p) {
  static constexpr CStylePunctuation kPunctuation{
      NL::LEFT_PAREN, NL::RIGHT_PAREN, NL::OPENING_BRACE, NL::CLOSING_BRACE, NL::SEMICOLON,
      {NL::Whitespace, NL::NEWLINE, NL::BlockComment, NL::LineComment, NL::ANY_CHAR}};
  if (const HandMatch m = cstyle_punctuation(s, p, kPunctuation); m.length != 0) return m;
  const char32_t c = s.at(p);
  switch (c) {
    case U'!':
      return {literal_types().bang, 1};
    case U'0':
      return {literal_types().zero, 1};
    case U'1':
      return {literal_types().one, 1};
    case U'"':
    case U'\'':
      return cstyle_quoted(s, p, NL::LITERAL, NL::CHAR_LITERAL, NL::ANY_CHAR);
    case U'#':
      return directive(s, p);
    case U'&':
    case U'|':
      return s.at(p + 1) == c ? HandMatch{NL::CONDITIONAL_OPERATORS, 2} : HandMatch{NL::ANY_CHAR, 1};
    case U':':
      return {NL::COLON, 1};
    case U'[':
      return likelihood(s, p);
    default:
      if (is_wide_name_start(c)) return name(s, p);
      return {NL::ANY_CHAR, 1};
  }
}

}  // namespace

std::vector<LexedToken> lex_cstyle_nesting(std::u32string_view chars) {
  return lex_hand(HandText(chars), nesting_token);
}

}  // namespace hotspots_lumora::languages
