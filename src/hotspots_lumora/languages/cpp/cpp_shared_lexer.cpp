#include "hotspots_lumora/languages/cpp/cpp_shared_lexer.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "CppMethodArgumentsLexer.h"
#include "CppMicroLexer.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/cpp/cstyle_lexing.hpp"
#include "hotspots_lumora/languages/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/kept_lexing.hpp"
#include "hotspots_lumora/languages/cpp/unsigned_word.hpp"

// The runtime's NOEXCEPT macro would hide the token of the same name.
#undef NOEXCEPT

namespace hotspots_lumora::languages {

namespace {

bool is_blank(char32_t c) { return c == U' ' || c == U'\t'; }
bool is_name_start(char32_t c) { return is_ascii_letter(c) || c == U'_'; }
bool is_name_part(char32_t c) { return is_name_start(c) || is_ascii_digit(c); }

// The literal tokens a grammar's parser rules name where no rule of the shared set spells them
// ('const', '&&', '<', ...): the lexer tries them before every rule, so each wins where it
// reads as far as the longest rule does. By first character; longest first.
struct Literals {
  std::array<std::vector<std::pair<std::u32string, std::size_t>>, 128> by_first{};

  explicit Literals(const antlr4::dfa::Vocabulary& vocabulary) {
    for (std::size_t type = 1; type <= vocabulary.getMaxTokenType(); ++type) {
      const std::string literal = vocabulary.getLiteralName(type);
      if (literal.size() < 3 || !vocabulary.getSymbolicName(type).empty()) continue;
      const std::u32string text = decode_utf8_lenient(literal.substr(1, literal.size() - 2));
      if (text.empty() || text.front() >= 128) continue;
      by_first[text.front()].emplace_back(text, type);
    }
    for (auto& list : by_first)
      std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  }

  // The type and length of the longest literal at `p`, length 0 where none is there.
  HandMatch longest(const HandText& s, std::size_t p) const {
    const char32_t c = s.at(p);
    if (c >= 128) return {};
    for (const auto& [text, type] : by_first[c])
      if (s.starts(p, text)) return {type, text.size()};
    return {};
  }
};

// The end of the line-end-terminated rest `( ~[\n\r] | '\\' [\t ]* '\r'? '\n' )* '\r'? '\n'`
// read from `from`, or 0: it may end after any line break that the lines before it continue
// (a backslash and only blanks before the break), and ends after the last such one. A lone
// carriage return ends it before itself.
std::size_t continued_lines_end(const HandText& s, std::size_t from) {
  std::size_t end = 0;
  std::size_t line = from;
  while (true) {
    std::size_t i = line;
    while (i < s.size() && s.at(i) != U'\n' && s.at(i) != U'\r') ++i;
    if (i >= s.size()) return end;
    const std::size_t breaks = s.at(i) == U'\n' ? 1 : s.at(i + 1) == U'\n' ? 2 : 0;
    if (breaks == 0) return end;
    end = i + breaks;
    std::size_t j = i;
    while (j > line && is_blank(s.at(j - 1))) --j;
    if (j == line || s.at(j - 1) != U'\\') return end;
    line = end;
  }
}

// The end of `~[\n\r]+? '\r'? '\n'` read from `from` (the rest of an #include, #pragma or
// #undef line through its break), or 0.
std::size_t line_through_break(const HandText& s, std::size_t from) {
  const std::size_t rest = s.to_line_end(from);
  if (rest == 0) return 0;
  const std::size_t i = from + rest;
  if (s.at(i) == U'\n') return i + 1;
  if (s.at(i) == U'\r' && s.at(i + 1) == U'\n') return i + 2;
  return 0;
}

// The length of OPERATOR at `p`: 'operator()', or 'operator', one character that cannot go on
// a name or open or close anything, and every character up to the next of (){}; - or 0.
std::size_t operator_length(const HandText& s, std::size_t p) {
  if (!s.starts(p, U"operator")) return 0;
  const std::size_t q = p + 8;
  if (s.starts(q, U"()")) return 10;
  const auto closes = [](char32_t c) { return c == U'(' || c == U')' || c == U'{' || c == U'}' || c == U';'; };
  if (q >= s.size() || closes(s.at(q)) || is_name_part(s.at(q))) return 0;
  std::size_t i = q + 1;
  while (i < s.size() && !closes(s.at(i))) ++i;
  return i - p;
}

// The end of the longest ID ( '::' ID )* from `p` (a name start).
std::size_t scoped_end(const HandText& s, std::size_t p) {
  std::size_t i = p + s.run(p, is_name_part);
  while (s.at(i) == U':' && s.at(i + 1) == U':' && is_name_start(s.at(i + 2))) i += 2 + s.run(i + 2, is_name_part);
  return i;
}

// The end of the longest `ID | SCOPED_NAME` from `p`, or `p` where none starts there: a name
// with its '::' steps, or '::' and a name with at least one step more.
std::size_t name_unit_end(const HandText& s, std::size_t p) {
  if (is_name_start(s.at(p))) return scoped_end(s, p);
  if (s.at(p) != U':' || s.at(p + 1) != U':' || !is_name_start(s.at(p + 2))) return p;
  const std::size_t first = p + 2 + s.run(p + 2, is_name_part);
  const std::size_t end = scoped_end(s, p + 2);
  return end > first ? end : p;
}

// The end of the longest DEREFERENCED_OBJECT from `p`, whose first unit ends at `unit`, or 0:
// units joined by '.' or '->', at least two.
std::size_t dereferenced_end(const HandText& s, std::size_t unit) {
  std::size_t end = 0;
  std::size_t i = unit;
  while (true) {
    const std::size_t step = s.at(i) == U'.' ? 1 : (s.at(i) == U'-' && s.at(i + 1) == U'>') ? 2 : 0;
    if (step == 0) return end;
    const std::size_t next = name_unit_end(s, i + step);
    if (next == i + step) return end;
    end = i = next;
  }
}

// The shared token set's longest match at `p`, its rules in their order, in the numbering of
// the generated lexer L (the two grammars number them alike but for the literals before them).
template <class L>
struct SharedRules {
  // The rules that spell a whole name, before ID in rule order.
  static std::size_t keyword(std::u32string_view word) {
    static constexpr std::pair<std::u32string_view, std::size_t> kWords[] = {
        {U"public", L::PUBLIC},
        {U"protected", L::PROTECTED},
        {U"private", L::PRIVATE},
        {U"defined", L::DEFINED},
        {U"noexcept", L::NOEXCEPT},
        {U"throw", L::THROW},
        {U"class", L::CLASS},
        {U"struct", L::STRUCT},
        {U"namespace", L::NAMESPACE},
        {U"unsigned", L::UNSIGNED},
        {U"signed", L::UNSIGNED},
        {U"TEST_F", L::GOOGLE_TEST},
        {U"TEST", L::GOOGLE_TEST},
        {U"TYPED_TEST_P", L::GOOGLE_TEST},
        {U"TYPED_TEST", L::GOOGLE_TEST},
        {U"TEST_CLASS", L::TEST_CLASS},
        {U"TEST_METHOD", L::TEST_METHOD},
        {U"TEST_METHOD_INITIALIZE", L::TEST_METHOD_INITIALIZE},
        {U"TEST_METHOD_CLEANUP", L::TEST_METHOD_CLEANUP},
        {U"TEST_CLASS_INITIALIZE", L::TEST_CLASS_INITIALIZE},
        {U"TEST_CLASS_CLEANUP", L::TEST_CLASS_CLEANUP},
        {U"TEST_MODULE_INITIALIZE", L::TEST_MODULE_INITIALIZE},
        {U"TEST_MODULE_CLEANUP", L::TEST_MODULE_CLEANUP},
        {U"BR_TEST_CLASS", L::BR_TEST_CLASS},
        {U"BR_TEST_CLASS_INITIALIZE", L::BR_TEST_CLASS_INITIALIZE},
        {U"BR_TEST_CLASS_CLEANUP", L::BR_TEST_CLASS_CLEANUP},
        {U"BR_TEST_METHOD_INITIALIZE", L::BR_TEST_METHOD_INITIALIZE},
        {U"BR_TEST_METHOD_CLEANUP", L::BR_TEST_METHOD_CLEANUP},
        {U"BR_TEST_METHOD", L::BR_TEST_METHOD},
        {U"if", L::IF},
        {U"for", L::FOR},
        {U"foreach", L::FOR},
        {U"while", L::WHILE},
        {U"continue", L::CONTINUE},
        {U"goto", L::GOTO},
        {U"case", L::CASE},
        {U"default", L::DEFAULT},
        {U"catch", L::CATCH},
        {U"return", L::RETURN},
        {U"requires", L::REQUIRES},
    };
    for (const auto& [w, type] : kWords)
      if (w.size() == word.size() && w.front() == word.front() && w == word) return type;
    return L::ID;
  }

  // A directive at `p` ('#'): the longest of SHARP and the rules that begin with it.
  static HandMatch directive(const HandText& s, std::size_t p) {
    const std::size_t q = p + 1 + s.run(p + 1, is_blank);
    HandMatch best{L::SHARP, q - p};
    const auto take = [&](std::size_t type, std::size_t end, bool skip = false) {
      if (end > p && end - p > best.length) best = {type, end - p, skip};
    };
    if (s.starts(q, U"if")) take(L::PRE_PROC_IF, q + 2);
    if (s.starts(q, U"ifdef")) take(L::PRE_PROC_IFDEF, q + 5);
    if (s.starts(q, U"ifndef")) take(L::PRE_PROC_IFNDEF, q + 6);
    if (s.starts(q, U"else")) take(L::PRE_PROC_ELSE, q + 4);
    if (s.starts(q, U"elif")) take(L::PRE_PROC_ELIF, q + 4);
    if (s.starts(q, U"endif")) take(L::PRE_PROC_ENDIF, q + 5);
    if (s.starts(q, U"define")) take(L::PRE_PROC_DEFINE, continued_lines_end(s, q + 6), true);
    if (s.starts(q, U"include")) take(L::INCLUDE, line_through_break(s, q + 7), true);
    if (s.starts(q, U"pragma")) take(L::PRAGMA, line_through_break(s, q + 6), true);
    if (s.starts(q, U"undef")) take(L::UNDEF, line_through_break(s, q + 5), true);
    return best;
  }

  // The longest of the name rules at `p` (a name start, or "::"): a keyword or ID, OPERATOR,
  // the linkage-block head, SCOPED_OPERATOR, SCOPED_NAME and DEREFERENCED_OBJECT; of equal
  // lengths the earlier rule.
  static HandMatch name(const HandText& s, std::size_t p) {
    HandMatch best{};
    const auto take = [&](std::size_t type, std::size_t length) {
      if (length > best.length) best = {type, length};
    };
    if (s.at(p) == U':') {
      best = {L::SCOPER, 2};
    } else {
      if (s.starts(p, U"extern \"C")) {
        std::size_t i = p + 9;
        if (s.starts(i, U"++")) i += 2;
        if (s.at(i) == U'"') {
          ++i;
          while (is_blank(s.at(i)) || s.at(i) == U'\r' || s.at(i) == U'\n') ++i;
          if (s.at(i) == U'{') return {L::EXTERN_C, i + 1 - p};
        }
      }
      if (s.at(p) == U'o') take(L::OPERATOR, operator_length(s, p));
      // ID ( '::' ID )*? '::' OPERATOR: the first step whose name is an operator's.
      std::size_t i = p + s.run(p, is_name_part);
      const std::size_t id = i - p;
      while (s.at(i) == U':' && s.at(i + 1) == U':') {
        if (const std::size_t op = operator_length(s, i + 2)) {
          take(L::SCOPED_OPERATOR, i + 2 + op - p);
          break;
        }
        if (!is_name_start(s.at(i + 2))) break;
        i += 2 + s.run(i + 2, is_name_part);
      }
      if (id > best.length) {
        std::size_t type = keyword(s.text().substr(p, id));
        if (type == L::UNSIGNED && !sign_word_goes_on(s.text(), p, id)) type = L::ID;
        best = {type, id};
      }
    }
    const std::size_t unit = name_unit_end(s, p);
    if (unit == p) return best;
    // A name with a step, or '::' and a name with two: SCOPED_NAME.
    if (s.at(p) == U':' || unit > p + s.run(p, is_name_part)) take(L::SCOPED_NAME, unit - p);
    if (const std::size_t end = dereferenced_end(s, unit)) take(L::DEREFERENCED_OBJECT, end - p);
    return best;
  }

  static HandMatch token(const HandText& s, std::size_t p) {
    const char32_t c = s.at(p);
    switch (c) {
      case U'#':
        return directive(s, p);
      case U'"': {
        const std::size_t n = nongreedy_quoted_length(s.text(), p, U'"', U"\\\"");
        return n == 0 ? HandMatch{L::ANY_CHAR, 1} : HandMatch{L::LITERAL, n};
      }
      case U'\'': {
        // A quote, then a backslash and any character or one character but a quote or a
        // backslash, then a quote.
        const char32_t c1 = s.at(p + 1);
        if (p + 1 >= s.size()) return {L::ANY_CHAR, 1};
        if (c1 == U'\\') return p + 3 < s.size() && s.at(p + 3) == U'\'' ? HandMatch{L::LITERAL_CHAR, 4} : HandMatch{L::ANY_CHAR, 1};
        return c1 != U'\'' && p + 2 < s.size() && s.at(p + 2) == U'\'' ? HandMatch{L::LITERAL_CHAR, 3}
                                                                        : HandMatch{L::ANY_CHAR, 1};
      }
      case U'(':
        return {L::LeftParen, 1};
      case U')':
        return {L::RightParen, 1};
      case U'{':
        return {L::LeftBrace, 1};
      case U'}':
        return {L::RightBrace, 1};
      case U';':
        return {L::SEMICOLON, 1};
      case U':':
        return s.at(p + 1) == U':' ? name(s, p) : HandMatch{L::COLON, 1};
      case U'-':
        return s.at(p + 1) == U'>' ? HandMatch{L::ARROW, 2} : HandMatch{L::ANY_CHAR, 1};
      case U'.':
        return {L::DEREFERENCE, 1};
      case U'&':
        return {L::AMP, 1};
      case U'*':
        return {L::STAR, 1};
      case U' ':
      case U'\t':
      case U'\f':
      case U'\n':
      case U'\r':
      case U'/': {
        static constexpr CStyleSkipped kSkipped{L::Whitespace, L::NEWLINE, L::BlockComment, L::LineComment,
                                               L::ANY_CHAR};
        return cstyle_skipped(s, p, kSkipped);
      }
      default:
        break;
    }
    if (is_ascii_digit(c)) {
      const std::size_t digits = s.run(p, is_ascii_digit);
      if (s.at(p + digits) == U'.' && is_ascii_digit(s.at(p + digits + 1)))
        return {L::FLOAT, digits + 1 + s.run(p + digits + 1, is_ascii_digit)};
      return {L::INT, digits};
    }
    if (is_name_start(c)) return name(s, p);
    return {L::ANY_CHAR, 1};
  }

  // The generated lexer's longest match at `p`: the grammar's literals first, then the rules.
  static HandMatch next(const HandText& s, std::size_t p) {
    static const Literals literals(lexer_twin<L>()->getVocabulary());
    const HandMatch rule = token(s, p);
    const HandMatch literal = literals.longest(s, p);
    return literal.length >= rule.length ? literal : rule;
  }

  static std::vector<LexedToken> lex(std::u32string_view chars) { return lex_hand(HandText(chars), next); }
};

}  // namespace

std::vector<LexedToken> lex_cpp_micro(std::u32string_view chars) {
  return SharedRules<generated::CppMicroLexer>::lex(chars);
}

std::vector<LexedToken> lex_cpp_arguments(std::u32string_view chars) {
  return SharedRules<generated::CppMethodArgumentsLexer>::lex(chars);
}

const antlr4::Recognizer* cpp_micro_lexer_twin() { return lexer_twin<generated::CppMicroLexer>(); }

const antlr4::Recognizer* cpp_arguments_lexer_twin() { return lexer_twin<generated::CppMethodArgumentsLexer>(); }

}  // namespace hotspots_lumora::languages
