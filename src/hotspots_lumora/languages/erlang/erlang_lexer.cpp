#include "hotspots_lumora/languages/erlang/erlang_lexer.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "ErlangParser.h"
#include "hotspots_lumora/languages/erlang/erlang_words.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/lexing/span_token.hpp"
#include "hotspots_lumora/languages/lexing/vocabulary_literals.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::ErlangParser;

// The recognizer that names the grammar and vocabulary of these tokens: the Erlang parser,
// which every parse of them builds anyway (no generated lexer is built).
const antlr4::Recognizer* erlang_lexer_twin() {
  static const P parser(nullptr);
  return &parser;
}

bool is_lower(char32_t c) { return c >= U'a' && c <= U'z'; }
bool is_upper(char32_t c) { return c >= U'A' && c <= U'Z'; }
// LATIN1_LOWER and LATIN1_UPPER: the cases of Latin-1's letters, which begin an atom and a
// variable as a-z and A-Z do.
bool is_latin1_lower(char32_t c) { return c >= 0xDF && c <= 0xFF && c != 0xF7; }
bool is_latin1_upper(char32_t c) { return c >= 0xC0 && c <= 0xDE && c != 0xD7; }
bool is_atom_start(char32_t c) { return is_lower(c) || c == U'@' || is_latin1_lower(c); }
bool is_var_start(char32_t c) { return is_upper(c) || c == U'_' || is_latin1_upper(c); }
bool is_alnum(char32_t c) { return is_ascii_letter(c) || is_ascii_digit(c); }
// NAME_PART, [0-9a-zA-Z_@] | WIDE_LETTER: every character of an atom, a variable or a macro's
// name after the first.
bool is_name_part(char32_t c) { return is_alnum(c) || c == U'_' || c == U'@' || (c >= 0x80 && is_wide_letter(c)); }
bool is_line_break(char32_t c) { return c == U'\n' || c == U'\r'; }
bool is_blank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r'; }

bool all_lower(std::u32string_view text) { return std::all_of(text.begin(), text.end(), is_lower); }

// The grammar's literals by their first character: the words among them (keywords, which a
// word of the same letters would otherwise read as an atom) and the punctuation, longest first.
struct Literals {
  VocabularyLiterals words{erlang_lexer_twin()->getVocabulary(),
                           [](std::size_t, std::u32string_view text) { return all_lower(text); }};
  VocabularyLiterals punctuation{erlang_lexer_twin()->getVocabulary(),
                                 [](std::size_t, std::u32string_view text) { return !all_lower(text); }};
  // The type of the one-character literal that is the only token a character can start
  // ("(", ",", "}"), else 0: most punctuation of a text, read without a search. '?' may start a
  // macro, '-' an attribute name, besides their literals.
  std::array<std::size_t, 128> alone{};

  Literals() {
    for (std::size_t c = 0; c < alone.size(); ++c) {
      const auto starting = punctuation.starting(static_cast<char32_t>(c));
      if (starting.size() == 1 && starting.front().first.size() == 1 && c != U'?' && c != U'-') {
        alone[c] = starting.front().second;
      }
    }
  }

  static const Literals& get() {
    static const Literals literals;
    return literals;
  }
};

// Text the generated lexer drops where no rule matches at `p`: the `viable` characters some
// rule could still have gone on from, and the one it failed at (none at the end of the text).
HandMatch dropped(const HandText& s, std::size_t p, std::size_t viable) {
  return {P::TokAtom, viable + (p + viable < s.size() ? 1 : 0), true};
}

// The length of `[0-9]+ ('_' [0-9]+)*` at `p` (or of the same over letters and digits with
// `in`), the longest such run; 0 where none starts.
std::size_t grouped_run(const HandText& s, std::size_t p, bool (*in)(char32_t)) {
  if (!in(s.at(p))) return 0;
  std::size_t i = p + s.run(p, in);
  while (s.at(i) == U'_' && i + 1 < s.size() && in(s.at(i + 1))) i += 1 + s.run(i + 1, in);
  return i - p;
}

HandMatch number(const HandText& s, std::size_t p) {
  const std::size_t digits = grouped_run(s, p, is_ascii_digit);
  const std::size_t end = p + digits;
  std::size_t integer = digits;
  if (s.at(end) == U'#' && end + 1 < s.size()) {
    if (const std::size_t radix = grouped_run(s, end + 1, is_alnum)) integer = digits + 1 + radix;
  }
  if (s.at(end) == U'.' && end + 1 < s.size() && is_ascii_digit(s.at(end + 1))) {
    std::size_t f = end + 1 + grouped_run(s, end + 1, is_ascii_digit);
    if (s.at(f) == U'E' || s.at(f) == U'e') {
      std::size_t k = f + 1;
      if (s.at(k) == U'+' || s.at(k) == U'-') ++k;
      if (k < s.size() && is_ascii_digit(s.at(k))) f = k + grouped_run(s, k, is_ascii_digit);
    }
    return {P::TokFloat, f - p};
  }
  return {P::TokInteger, integer};
}

// The end of a quoted body from `i` up to and past its `quote` (a backslash escaping any one
// character), or the end of the text where it does not close.
std::size_t quoted_end(const HandText& s, std::size_t i, char32_t quote, bool* closed) {
  while (i < s.size()) {
    const char32_t c = s.at(i);
    if (c == quote) {
      *closed = true;
      return i + 1;
    }
    if (c == U'\\' && i + 1 >= s.size()) break;
    i += c == U'\\' ? 2 : 1;
  }
  *closed = false;
  return s.size();
}

// A string from its first quote at `q` (after the sigil's `~` and letter, from `p`): a
// triple-quoted text to the first triple quote after it, else a quoted body; where a triple
// quote opens and never closes, the empty string its first two quotes make.
HandMatch string_from(const HandText& s, std::size_t p, std::size_t q) {
  if (s.starts(q, U"\"\"\"")) {
    const std::size_t close = s.text().find(U"\"\"\"", q + 3);
    if (close != std::u32string_view::npos) return {P::TokString, close + 3 - p};
    return {P::TokString, q + 2 - p};
  }
  bool closed = false;
  const std::size_t end = quoted_end(s, q + 1, U'"', &closed);
  return closed ? HandMatch{P::TokString, end - p} : dropped(s, p, end - p);
}

HandMatch character(const HandText& s, std::size_t p) {
  if (p + 1 >= s.size()) return dropped(s, p, 1);
  const char32_t c = s.at(p + 1);
  if (is_line_break(c)) return dropped(s, p, 1);
  if (c != U'\\') return {P::TokChar, 2};
  if (p + 2 >= s.size()) return dropped(s, p, 2);
  const char32_t e = s.at(p + 2);
  if (is_line_break(e)) return dropped(s, p, 2);
  if (is_ascii_octal_digit(e)) {
    std::size_t n = 3;
    while (n < 5 && p + n < s.size() && is_ascii_octal_digit(s.at(p + n))) ++n;
    return {P::TokChar, n};
  }
  if (e == U'x') {
    std::size_t n = 3;
    if (p + 4 < s.size() && is_ascii_hex_digit(s.at(p + 3)) && is_ascii_hex_digit(s.at(p + 4))) n = 5;
    if (s.at(p + 3) == U'{' && p + 4 < s.size() && is_ascii_hex_digit(s.at(p + 4))) {
      const std::size_t k = p + 4 + s.run(p + 4, is_ascii_hex_digit);
      if (k < s.size() && s.at(k) == U'}') n = std::max(n, k + 1 - p);
    }
    return {P::TokChar, n};
  }
  if (e == U'^' && p + 3 < s.size() && !is_line_break(s.at(p + 3))) return {P::TokChar, 4};
  return {P::TokChar, 3};
}

HandMatch comment(const HandText& s, std::size_t p) {
  const std::size_t i = p + 1 + s.to_line_end(p + 1);
  if (i >= s.size()) return dropped(s, p, i - p);
  if (s.at(i) == U'\n') return {P::Comment, i + 1 - p, true};
  // A '\r' ends the line: a comment needs the '\n' after it.
  if (i + 1 < s.size() && s.at(i + 1) == U'\n') return {P::Comment, i + 2 - p, true};
  return dropped(s, p, i + 1 - p);
}

HandMatch punctuation(const HandText& s, std::size_t p) {
  const Literals& literals = Literals::get();
  if (const char32_t first = s.at(p); first < literals.alone.size() && literals.alone[first] != 0) {
    return {literals.alone[first], 1};
  }
  HandMatch best = literals.punctuation.longest(s, p);
  const char32_t c = s.at(p);
  if (c == U'?') {
    // A macro: '?' '?'? ( [a-zA-Z_] | LATIN1_LOWER | LATIN1_UPPER ) NAME_PART*
    const std::size_t q = p + 1 + (s.at(p + 1) == U'?' ? 1 : 0);
    const char32_t first = q < s.size() ? s.at(q) : 0;
    if ((is_atom_start(first) && first != U'@') || is_var_start(first)) {
      const std::size_t n = q + 1 + s.run(q + 1, is_name_part) - p;
      if (n > best.length) best = {P::TokMacro, n};
    }
  } else if (c == U'-') {
    // The two attributes that annotate a function's type, written as the grammar's AttrName does.
    for (const std::u32string_view name : {std::u32string_view(U"-s" U"pec"), std::u32string_view(U"-callback")}) {
      if (s.starts(p, name) && name.size() > best.length) best = {P::AttrName, name.size()};
    }
  }
  if (best.length != 0) return best;
  // No rule matches: what some literal could have gone on from is dropped with the character
  // after it.
  std::size_t viable = 0;
  for (const auto& starting : literals.punctuation.by_first) {
    for (const auto& [text, type] : starting) {
      std::size_t k = 0;
      while (k < text.size() && p + k < s.size() && s.at(p + k) == text[k]) ++k;
      viable = std::max(viable, k);
    }
  }
  return dropped(s, p, viable);
}

HandMatch rule_token(const HandText& s, std::size_t p) {
  const char32_t c = s.at(p);
  if (is_atom_start(c)) {
    const std::size_t n = 1 + s.run(p + 1, is_name_part);
    if (is_lower(c)) {
      const std::u32string_view word = s.text().substr(p, n);
      for (const auto& [text, type] : Literals::get().words.starting(c)) {
        if (text == word) return {type, n};
      }
    }
    return {P::TokAtom, n};
  }
  if (is_var_start(c)) return {P::TokVar, 1 + s.run(p + 1, is_name_part)};
  if (is_ascii_digit(c)) return number(s, p);
  switch (c) {
    case U' ':
    case U'\t':
    case U'\n':
    case U'\r':
      return {P::WS, s.run(p, is_blank), true};
    case U'%':
      return comment(s, p);
    case U'\'': {
      bool closed = false;
      const std::size_t end = quoted_end(s, p + 1, U'\'', &closed);
      return closed ? HandMatch{P::TokAtom, end - p} : dropped(s, p, end - p);
    }
    case U'"':
      return string_from(s, p, p);
    case U'~': {
      std::size_t q = p + 1;
      const char32_t sigil = s.at(q);
      if (q < s.size() && (sigil == U'B' || sigil == U'S' || sigil == U'b' || sigil == U's')) ++q;
      if (q < s.size() && s.at(q) == U'"') return string_from(s, p, q);
      return dropped(s, p, q - p);
    }
    case U'$':
      return character(s, p);
    case U'#':
      if (s.at(p + 1) == U'!' && p + 1 < s.size()) return {P::Shebang, 2 + s.to_line_end(p + 2), true};
      return punctuation(s, p);
    default:
      return punctuation(s, p);
  }
}

}  // namespace

std::vector<LexedToken> lex_erlang(std::u32string_view chars) { return lex_hand(HandText(chars), rule_token); }

namespace {

// The decision words' types (erlang_words.hpp), marked by type.
const std::vector<char>& branch_word_types() {
  static const std::vector<char> marks = [] {
    std::vector<char> m(erlang_lexer_twin()->getVocabulary().getMaxTokenType() + 1, 0);
    for (const TableWord& w : erlang::kDecisionWords) m[w.type] = 1;
    return m;
  }();
  return marks;
}

}  // namespace

ErlangScanLexer::ErlangScanLexer(LenientInputStream* chars)
    : LexedTokenSource(chars, lex_erlang, erlang_lexer_twin()), chars_(chars), branch_word_marks_(branch_word_types()) {}

std::unique_ptr<antlr4::Token> ErlangScanLexer::nextToken() {
  std::unique_ptr<antlr4::Token> token = LexedTokenSource::nextToken();
  // Room for a token every four characters, about what code holds.
  if (spans_.empty()) spans_.reserve(chars_->text().size() / 4 + 1);
  // Every token of the source is a span token: its fields are read without a virtual call each.
  const auto& span = static_cast<const SpanToken&>(*token);
  const std::size_t type = span.getType();
  if (type != antlr4::Token::EOF) {
    const std::size_t start = span.getStartIndex();
    spans_.push_back({start, span.getStopIndex()});
    if (type < branch_word_marks_.size() && branch_word_marks_[type] != 0) branch_words_.push_back(start);
  }
  return token;
}

bool ErlangScanLexer::holds_branch_word(std::size_t from, std::size_t to) const {
  const auto first = std::lower_bound(branch_words_.begin(), branch_words_.end(), from);
  return first != branch_words_.end() && *first <= to;
}

void ErlangScanLexer::append_token_texts(std::size_t from, std::size_t to, std::string& out) const {
  const std::u32string_view chars = chars_->text();
  auto it =
      std::lower_bound(spans_.begin(), spans_.end(), from, [](const Span& s, std::size_t at) { return s.start < at; });
  for (; it != spans_.end() && it->stop <= to && it->stop < chars.size(); ++it) {
    append_utf8_span(chars.substr(it->start, it->stop - it->start + 1), out);
  }
}

}  // namespace hotspots_lumora::languages
