#pragma once

// The longest-match rules of the C-family shared token sets (CppSharedRulesLexer and
// ObjectiveCSharedRulesLexer) read by hand, for the twins of the lexers that import them: the
// directives, linkage heads, quoted literals, names with their '::' steps and member chains,
// operator names and the grammar's literal tokens. What the two token sets spell apart (their
// keywords, the rules one has and the other lacks) is a language's forms struct.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/cpp/cstyle_lexing.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/vocabulary_literals.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages::shared_rules {

inline bool is_blank(char32_t c) { return c == U' ' || c == U'\t'; }

// The end of the line-end-terminated rest `( ~[\n\r] | '\\' [\t ]* '\r'? '\n' )* '\r'? '\n'`
// read from `from`, or 0: it may end after any line break that the lines before it continue
// (a backslash and only blanks before the break), and ends after the last such one. A lone
// carriage return ends it before itself.
inline std::size_t continued_lines_end(const HandText& s, std::size_t from) {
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
inline std::size_t line_through_break(const HandText& s, std::size_t from) {
  const std::size_t rest = s.to_line_end(from);
  if (rest == 0) return 0;
  const std::size_t i = from + rest;
  if (s.at(i) == U'\n') return i + 1;
  if (s.at(i) == U'\r' && s.at(i + 1) == U'\n') return i + 2;
  return 0;
}

// The length of OPERATOR at `p`: 'operator()', or 'operator', one character that cannot go on
// a name (a wide letter neither) or open or close anything, and every character up to the next of (){}; - or 0.
inline std::size_t operator_length(const HandText& s, std::size_t p) {
  if (!s.starts(p, U"operator")) return 0;
  const std::size_t q = p + 8;
  if (s.starts(q, U"()")) return 10;
  const auto closes = [](char32_t c) { return c == U'(' || c == U')' || c == U'{' || c == U'}' || c == U';'; };
  if (q >= s.size() || closes(s.at(q)) || is_wide_name_part(s.at(q))) return 0;
  std::size_t i = q + 1;
  while (i < s.size() && !closes(s.at(i))) ++i;
  return i - p;
}

// The end of the longest ID ( '::' ID )* from `p` (a name start).
inline std::size_t scoped_end(const HandText& s, std::size_t p) {
  std::size_t i = p + s.run(p, is_wide_name_part);
  while (s.at(i) == U':' && s.at(i + 1) == U':' && is_wide_name_start(s.at(i + 2))) {
    i += 2 + s.run(i + 2, is_wide_name_part);
  }
  return i;
}

// The end of the longest `ID | SCOPED_NAME` from `p`, or `p` where none starts there: a name
// with its '::' steps, or '::' and a name with at least one step more.
inline std::size_t name_unit_end(const HandText& s, std::size_t p) {
  if (is_wide_name_start(s.at(p))) return scoped_end(s, p);
  if (s.at(p) != U':' || s.at(p + 1) != U':' || !is_wide_name_start(s.at(p + 2))) return p;
  const std::size_t first = p + 2 + s.run(p + 2, is_wide_name_part);
  const std::size_t end = scoped_end(s, p + 2);
  return end > first ? end : p;
}

// The end of the longest DEREFERENCED_OBJECT from `p`, whose first unit ends at `unit`, or 0:
// units joined by '.' or '->', at least two.
inline std::size_t dereferenced_end(const HandText& s, std::size_t unit) {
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

// A verbatim string at `p` ('@' and a quote): `'@"' ( '""' | '\\' . | ~["\\] )* '"'` read
// greedily, the length through its last quote that can close it, or 0. A doubled quote goes on
// where more of the string follows; a backslash takes any next character.
inline std::size_t verbatim_string_length(const HandText& s, std::size_t p) {
  std::size_t closed = 0;
  std::size_t i = p + 2;
  while (i < s.size()) {
    const char32_t c = s.at(i);
    if (c == U'\\') {
      if (i + 1 >= s.size()) break;
      i += 2;
    } else if (c == U'"') {
      closed = i + 1 - p;
      if (s.at(i + 1) != U'"' || i + 1 >= s.size()) break;
      i += 2;
    } else {
      ++i;
    }
  }
  return closed;
}

// The shared token set's longest match at `p`, its rules in their order, in the numbering of
// the generated lexer L; F, the language's forms, names what its token set spells of its own
// (a type of 0 is a rule the set lacks).
template <class L, class F>
struct SharedRules {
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
    // The lines dropped through their break: #include, #pragma, #undef (and #import).
    for (const auto& [word, type] : F::kLineDirectives)
      if (s.starts(q, word)) take(type, line_through_break(s, q + word.size()), true);
    return best;
  }

  // The longest of the name rules at `p` (a name start, or "::"): a raw string where the token
  // set reads them, a keyword or ID, OPERATOR,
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
      if constexpr (F::kRawStrings) {
        if (const std::size_t n = raw_string_length(s, p)) return {L::LITERAL, n};
      }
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
      const std::size_t id = s.run(p, is_wide_name_part);
      if constexpr (F::kScopedOperator != 0) {
        // ID ( '::' ID )*? '::' OPERATOR: the first step whose name is an operator's.
        std::size_t i = p + id;
        while (s.at(i) == U':' && s.at(i + 1) == U':') {
          if (const std::size_t op = operator_length(s, i + 2)) {
            take(F::kScopedOperator, i + 2 + op - p);
            break;
          }
          if (!is_wide_name_start(s.at(i + 2))) break;
          i += 2 + s.run(i + 2, is_wide_name_part);
        }
      }
      if (id > best.length) best = {F::name_type(s, p, id), id};
    }
    const std::size_t unit = name_unit_end(s, p);
    if (unit == p) return best;
    // A name with a step, or '::' and a name with two: SCOPED_NAME. Where the token set writes
    // it before OPERATOR, it wins a tie with one (operator::x).
    if (s.at(p) == U':' || unit > p + s.run(p, is_wide_name_part)) {
      if (F::kScopedNameBeforeOperator && best.type == L::OPERATOR && unit - p == best.length)
        best = {L::SCOPED_NAME, best.length};
      take(L::SCOPED_NAME, unit - p);
    }
    if (const std::size_t end = dereferenced_end(s, unit)) take(L::DEREFERENCED_OBJECT, end - p);
    return best;
  }

  static HandMatch token(const HandText& s, std::size_t p) {
    static constexpr CStylePunctuation kPunctuation{L::LeftParen,  L::RightParen, L::LeftBrace,
                                                    L::RightBrace, L::SEMICOLON,  kCStyleSkipped<L>};
    if (const HandMatch m = cstyle_punctuation(s, p, kPunctuation); m.length != 0) return m;
    const char32_t c = s.at(p);
    if constexpr (F::kByteOrderMark != 0) {
      if (p == 0 && c == U'\uFEFF') return {F::kByteOrderMark, 1, true};
    }
    // A run of NULs is one token.
    if (c == U'\0') return {L::ANY_CHAR, s.run(p, [](char32_t n) { return n == U'\0'; })};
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
        const HandMatch quoted{L::LITERAL_CHAR, 0, F::kCharLiteralSkipped};
        if (p + 1 >= s.size()) return {L::ANY_CHAR, 1};
        if (c1 == U'\\')
          return p + 3 < s.size() && s.at(p + 3) == U'\'' ? HandMatch{quoted.type, 4, quoted.skip}
                                                           : HandMatch{L::ANY_CHAR, 1};
        return c1 != U'\'' && p + 2 < s.size() && s.at(p + 2) == U'\'' ? HandMatch{quoted.type, 3, quoted.skip}
                                                                        : HandMatch{L::ANY_CHAR, 1};
      }
      case U'@':
        if constexpr (F::kVerbatimString != 0) {
          if (s.at(p + 1) == U'"') {
            if (const std::size_t n = verbatim_string_length(s, p)) return {F::kVerbatimString, n};
          }
          if (s.starts(p, U"@implementation")) return {F::kImplementationStart, 15};
          if (s.starts(p, U"@end")) return {F::kImplementationEnd, 4};
        }
        return {L::ANY_CHAR, 1};
      case U',':
        return {F::kComma != 0 ? F::kComma : std::size_t{L::ANY_CHAR}, 1};
      case U'^':
        return {F::kCarret != 0 ? F::kCarret : std::size_t{L::ANY_CHAR}, 1};
      case U':':
        return s.at(p + 1) == U':' ? name(s, p) : HandMatch{L::COLON, 1};
      case U'-':
        return s.at(p + 1) == U'>' ? HandMatch{F::kArrow, 2} : HandMatch{L::ANY_CHAR, 1};
      case U'.':
        return {L::DEREFERENCE, 1};
      case U'&':
        return {L::AMP, 1};
      case U'*':
        return {L::STAR, 1};
      default:
        break;
    }
    if (is_ascii_digit(c)) {
      const std::size_t digits = s.run(p, is_ascii_digit);
      if constexpr (F::kFloat != 0) {
        if (s.at(p + digits) == U'.' && is_ascii_digit(s.at(p + digits + 1)))
          return {F::kFloat, digits + 1 + s.run(p + digits + 1, is_ascii_digit)};
      }
      return {L::INT, digits};
    }
    if (is_wide_name_start(c)) return name(s, p);
    return {L::ANY_CHAR, 1};
  }

  // The generated lexer's longest match at `p`: the grammar's literals first, then the rules.
  static HandMatch next(const HandText& s, std::size_t p) {
    // The literal tokens the grammar's parser rules name where no rule of the shared set spells
    // them ('const', '&&', '<', ...): each wins where it reads as far as the longest rule does.
    static const VocabularyLiterals literals = [] {
      const antlr4::dfa::Vocabulary& vocabulary = lexer_twin<L>()->getVocabulary();
      return VocabularyLiterals(vocabulary, [&](std::size_t type, std::u32string_view) {
        return vocabulary.getSymbolicName(type).empty();
      });
    }();
    const HandMatch rule = token(s, p);
    const HandMatch literal = literals.longest(s, p);
    return literal.length >= rule.length ? literal : rule;
  }

  static std::vector<LexedToken> lex(std::u32string_view chars) { return lex_hand(HandText(chars), next); }
};

// The keyword rules of a token set: the rule a whole name spells, ID where it spells none.
template <class L, std::size_t N>
std::size_t keyword_type(const std::pair<std::u32string_view, std::size_t> (&words)[N], std::u32string_view word) {
  for (const auto& [w, type] : words)
    if (w.size() == word.size() && w.front() == word.front() && w == word) return type;
  return L::ID;
}

}  // namespace hotspots_lumora::languages::shared_rules
