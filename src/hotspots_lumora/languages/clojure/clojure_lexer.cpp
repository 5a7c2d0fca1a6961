#include "hotspots_lumora/languages/clojure/clojure_lexer.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "hotspots_lumora/languages/lexing/brace_measure_lexer.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::ClojureNamedElementsLexer;

// Drops from `tokens` the parentheses ClojureBalancedLexer drops, keeping the order of the rest;
// `type_of` and `column_of` read a token's type and column.
template <class Token, class TypeOf, class ColumnOf>
void drop_unmatched_parens(std::vector<Token>& tokens, TypeOf type_of, ColumnOf column_of) {
  // Balanced text keeps every token, even where a nested form starts a line.
  std::size_t depth = 0;
  bool balanced = true;
  for (const Token& token : tokens) {
    const std::size_t type = type_of(token);
    if (type == L::LeftParen) {
      ++depth;
    } else if (type == L::RightParen) {
      if (depth == 0) {
        balanced = false;
        break;
      }
      --depth;
    }
  }
  if (balanced && depth == 0) return;

  std::vector<std::size_t> dropped;
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::size_t type = type_of(tokens[i]);
    if (type == L::LeftParen) {
      if (!open.empty() && column_of(tokens[i]) == 0) {
        dropped.insert(dropped.end(), open.begin(), open.end());
        open.clear();
      }
      open.push_back(i);
    } else if (type == L::RightParen) {
      if (open.empty()) {
        dropped.push_back(i);
      } else {
        open.pop_back();
      }
    }
  }
  dropped.insert(dropped.end(), open.begin(), open.end());
  std::sort(dropped.begin(), dropped.end());
  std::size_t kept = 0;
  std::size_t d = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (d < dropped.size() && dropped[d] == i) {
      ++d;
      continue;
    }
    if (kept != i) tokens[kept] = std::move(tokens[i]);
    ++kept;
  }
  tokens.resize(kept);
}

// A letter of the rules' sets: an ASCII one or WIDE_LETTER.
bool is_letter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= 0x80 && is_wide_letter(c));
}
bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

// [!*+\->?A-Z_a-z]: the first character of a symbol, and every character of DEF after "def".
bool is_symbol_start(char32_t c) {
  return is_letter(c) || c == U'!' || c == U'*' || c == U'+' || c == U'-' || c == U'>' || c == U'?' || c == U'_';
}
// [!*+\-0-9<>?A-Z_a-z]: the rest of a symbol, a keyword's name, a metadata marker's name.
bool is_symbol_part(char32_t c) { return is_symbol_start(c) || is_digit(c) || c == U'<'; }
// [!*+\-<=>?A-Z_a-z] and [!*+\-0-9<=>?A-Z_a-z']: a word's first and further characters.
bool is_word_start(char32_t c) { return is_symbol_start(c) || c == U'<' || c == U'='; }
bool is_word_part(char32_t c) { return is_symbol_part(c) || c == U'=' || c == U'\''; }
// [\-.0-9<A-Z_a-z]: a type hint's name. A nested class's '$' too (^java.util.Map$Entry).
bool is_hint_part(char32_t c) {
  return is_letter(c) || is_digit(c) || c == U'-' || c == U'.' || c == U'<' || c == U'_' || c == U'$';
}

// The special word `word` spells, or 0. ',' and 'ns' are the grammar's two literals.
std::size_t special_word(std::u32string_view word) {
  static constexpr std::pair<std::u32string_view, std::size_t> kWords[] = {
      {U"ns", L::T__1},          {U"fn", L::FN},
      {U"is", L::IS},            {U"if", L::IF},
      {U"if-let", L::IF_LET},    {U"if-not", L::IF_NOT},
      {U"when", L::WHEN},        {U"when-let", L::WHEN_LET},
      {U"when-not", L::WHEN_NOT}, {U"unless", L::UNLESS},
      {U"cond", L::COND},        {U"case", L::CASE},
      {U"do", L::DO},            {U"doseq", L::DO_SEQ},
      {U"dotimes", L::DO_TIMES}, {U"loop", L::LOOP},
      {U"recur", L::RECUR},      {U"for", L::FOR},
      {U"catch", L::CATCH},      {U"throw", L::THROW},
      {U"finally", L::FINALLY},  {U"and", L::AND},
      {U"or", L::OR},            {U"comment", L::COMMENT},
      {U"defproject", L::DEFPROJECT}, {U"defrecord", L::DEFRECORD},
  };
  static constexpr KeywordsByFirstLetter<std::size(kWords), false> kSpecialWords(kWords);
  return kSpecialWords.find(word);
}

// A word at `p` (its first character a word's): a symbol spelled with '/' between names, a
// special word, DEF or a symbol.
HandMatch word_token(const HandText& s, std::size_t p) {
  const char32_t c = s.at(p);
  const std::size_t word = 1 + s.run(p + 1, is_word_part);
  if (is_symbol_start(c)) {
    // SCOPED_SYMBOL: names of symbol characters joined by single '/'. The word stops where the
    // first name does when a '/' follows it, so a scoped symbol is always the longer match.
    std::size_t end = p + 1 + s.run(p + 1, is_symbol_part);
    std::size_t scoped = 0;
    while (s.at(end) == U'/' && is_symbol_start(s.at(end + 1))) {
      end += 2 + s.run(end + 2, is_symbol_part);
      scoped = end - p;
    }
    if (scoped != 0) return {L::SCOPED_SYMBOL, scoped};
  }
  if (const std::size_t type = special_word(s.text().substr(p, word))) return {type, word};
  if (s.starts(p, U"def") && 3 + s.run(p + 3, is_symbol_start) == word) return {L::DEF, word};
  return {L::SYMBOL, word};
}

// The tokens of one character whatever follows them.
constexpr std::pair<char32_t, std::size_t> kOneCharacterTokens[] = {
    {U'(', L::LeftParen},    {U')', L::RightParen}, {U'[', L::LEFT_SQUARE},
    {U']', L::RIGHT_SQUARE}, {U'{', L::LEFT_CURLY}, {U'}', L::RIGHT_CURLY},
    {U',', L::T__0},         {U'&', L::AMPERSAND},  {U'/', L::SCOPER}};
constexpr BracePunctuation kPunctuation = brace_punctuation(kOneCharacterTokens);

// The generated rules' token at `p`: the longest match, the earlier rule on a tie.
HandMatch rule_token(const HandText& s, std::size_t p) {
  const char32_t c = s.at(p);
  switch (c) {
    case U'.':
      // Two dots are one symbol, the member-access macro's name.
      if (s.at(p + 1) == U'.') return {L::SYMBOL, 2};
      return {L::ANY_CHAR, 1};
    case U' ':
    case U'\t':
    case U'\n':
    case U'\r':
      return blank_or_line_break(s, p, L::Whitespace, L::NEWLINE, L::ANY_CHAR, true);
    case U';':
      return {L::LineComment, 1 + s.to_line_end(p + 1), true};
    case U'"':
      if (const std::size_t n = nongreedy_quoted_length(s.text(), p, U'"', U"\\\"", true)) return {L::LITERAL, n};
      return {L::ANY_CHAR, 1};
    case U'\'':
      if (p + 2 < s.size() && s.at(p + 2) == U'\'') return {L::LITERAL_CHAR, 3, true};
      return {L::ANY_CHAR, 1};
    case U'#':
      switch (s.at(p + 1)) {
        case U'{':
          return {L::SET_CURLY, 2};
        case U'_':
          return {L::READER_MACRO_COMMENT, 2};
        case U'?':
          return {L::READER_CONDITIONAL, 2};
        default:
          return {L::ANY_CHAR, 1};
      }
    case U'^':
      if (s.at(p + 1) == U':') {
        if (const std::size_t n = s.run(p + 2, is_symbol_part)) return {L::METADATA, 2 + n};
        return {L::ANY_CHAR, 1};
      }
      if (const std::size_t n = s.run(p + 1, is_hint_part)) return {L::TYPE_HINT, 1 + n};
      return {L::ANY_CHAR, 1};
    case U':': {
      const std::size_t colons = s.run(p, [](char32_t k) { return k == U':'; });
      if (const std::size_t n = s.run(p + colons, is_symbol_part)) return {L::KEYWORD, colons + n};
      return {L::ANY_CHAR, 1};
    }
    case U'\\':
      // A character literal of a bracket, quote, semicolon or backslash is one character token.
      switch (s.at(p + 1)) {
        case U'(':
        case U')':
        case U'[':
        case U']':
        case U'{':
        case U'}':
        case U'"':
        case U';':
        case U'\\':
          return {L::ANY_CHAR, 2};
        default:
          return {L::ANY_CHAR, 1};
      }
    default:
      if (c < 128 && kPunctuation[c] != 0) return {kPunctuation[c], 1};
      if (is_word_start(c)) return word_token(s, p);
      return {L::ANY_CHAR, 1};
  }
}

}  // namespace

std::vector<LexedToken> lex_clojure(std::u32string_view chars) {
  const HandText s(chars);
  HandLexPlace place(chars);
  std::vector<LexedToken> tokens;
  tokens.reserve(chars.size() / 4 + 1);
  for (std::size_t p = 0; p < chars.size();) {
    const HandMatch m = rule_token(s, p);
    if (!m.skip) tokens.push_back(place.token(m.type, p, p + m.length));
    place.pass(p, p + m.length);
    p += m.length;
  }
  tokens.push_back(place.end_of_text());
  drop_unmatched_parens(
      tokens, [](const LexedToken& t) { return t.type; }, [](const LexedToken& t) { return t.column; });
  return tokens;
}

void ClojureBalancedLexer::fill() {
  filled_ = true;
  for (;;) {
    auto token = generated::ClojureNamedElementsLexer::nextToken();
    const bool eof = token->getType() == antlr4::Token::EOF;
    tokens_.push_back(std::move(token));
    if (eof) break;
  }
  drop_unmatched_parens(
      tokens_, [](const std::unique_ptr<antlr4::Token>& t) { return t->getType(); },
      [](const std::unique_ptr<antlr4::Token>& t) { return t->getCharPositionInLine(); });
}

std::unique_ptr<antlr4::Token> ClojureBalancedLexer::nextToken() {
  if (!filled_) fill();
  if (next_ < tokens_.size()) return std::move(tokens_[next_++]);
  return generated::ClojureNamedElementsLexer::nextToken();
}

}  // namespace hotspots_lumora::languages
