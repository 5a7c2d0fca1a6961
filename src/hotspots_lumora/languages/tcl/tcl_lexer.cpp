#include "hotspots_lumora/languages/tcl/tcl_lexer.hpp"

#include <cstdint>
#include <iterator>
#include <string_view>

#include "TclLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/lexing/quoted_literals.hpp"
#include "hotspots_lumora/languages/tcl/tcl_word_table.hpp"
#include "hotspots_lumora/languages/tcl/tcl_words.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages::tcl {

namespace {

using L = generated::TclLexer;
using quoting::Text;

char32_t at(Text s, std::size_t i) { return i < s.size() ? s[i] : U'\0'; }

bool is_name_start(char32_t c) { return c == U'$' || c == U'-' || c == U'_' || quoting::is_letter(c); }
bool is_name_part(char32_t c) { return is_name_start(c) || quoting::is_digit(c); }
bool is_hex(char32_t c) { return quoting::is_digit(c) || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F'); }

std::size_t run(Text s, std::size_t p, bool (*in)(char32_t)) {
  std::size_t i = p;
  while (i < s.size() && in(s[i])) ++i;
  return i - p;
}

struct Match {
  std::size_t type;
  std::size_t length;
};

// The keyword a name spells, or ID.
std::size_t name_type(Text name) {
  static constexpr KeywordsByFirstLetter<std::size(WordTable::keywords), false> kKeywords(WordTable::keywords);
  const std::size_t type = kKeywords.find(name);
  return type != 0 ? type : L::ID;
}

// The generated rules at `p`: the longest match, the earlier rule on a tie.
Match rule_token(Text s, std::size_t p, bool in_group) {
  const char32_t c = s[p];
  switch (c) {
    case U'"':
      if (const std::size_t n = quoted_string_length(s, p, in_group ? QuotedBody::braces_escaped_or_grouped : QuotedBody::any_but_line_breaks))
        return {L::STRING, n};
      return {L::ANY_CHAR, 1};
    case U' ':
    case U'\t':
      return {L::Whitespace, run(s, p, quoting::is_blank)};
    case U'#':
      return {L::HASH, 1};
    case U'\n':
      return {L::NEWLINE, 1};
    case U'\r':
      return at(s, p + 1) == U'\n' ? Match{L::NEWLINE, 2} : Match{L::ANY_CHAR, 1};
    case U'?':
      return {L::QUESTION_MARK, 1};
    case U'&':
    case U'|':
      for (const auto& [word, type] : WordTable::operators) {
        if (s.substr(p, word.size()) == word) return {type, word.size()};
      }
      return {L::ANY_CHAR, 1};
    case U'%':
      if (is_name_start(at(s, p + 1))) return {L::SPECIAL_ID, 1 + run(s, p + 1, is_name_part)};
      return {L::ANY_CHAR, 1};
    case U':': {
      if (at(s, p + 1) != U':') return {L::ANY_CHAR, 1};
      // (:: name)+, the longest; '::proc' and '::oo::class' are their own rules, written first.
      std::size_t n = 0;
      while (at(s, p + n) == U':' && at(s, p + n + 1) == U':' && is_name_start(at(s, p + n + 2)))
        n += 2 + run(s, p + n + 2, is_name_part);
      if (n == 0) return {L::SCOPER, 2};
      const Text scoped = s.substr(p, n);
      if (scoped == U"::proc") return {L::PROC, n};
      if (scoped == U"::oo::class") return {L::OO_CLASS, n};
      return {L::SCOPED_NAME, n};
    }
    case U'.':
      return {L::METHOD_SCOPER, 1};
    case U';':
      return {L::SEMICOLON, 1};
    case U'\\':
      switch (at(s, p + 1)) {
        case U'\n':
          return {L::LINE_CONTINUATION, 2};
        case U'\r':
          return at(s, p + 2) == U'\n' ? Match{L::LINE_CONTINUATION, 3} : Match{L::ANY_CHAR, 1};
        case U'\\':
          return {L::ESCAPED_BACKSLASH, 2};
        case U'"':
          return {L::ESCAPED_QUOTE, 2};
        case U'{':
          return {L::ESCAPED_LEFT_BRACE, 2};
        case U'}':
          return {L::ESCAPED_RIGHT_BRACE, 2};
        default:
          return {L::ANY_CHAR, 1};
      }
    case U'{':
      return {L::LeftBrace, 1};
    case U'}':
      return {L::RightBrace, 1};
    case U'[':
      return {L::T__5, 1};
    case U']':
      return {L::T__6, 1};
    case U'\u0001':
      return at(s, p + 1) == U'\u0001' ? Match{L::LITERAL, 2} : Match{L::ANY_CHAR, 1};
    default:
      break;
  }
  if (quoting::is_digit(c)) {
    const std::size_t digits = run(s, p, quoting::is_digit);
    if (c == U'0' && at(s, p + 1) == U'x' && is_hex(at(s, p + 2))) {
      const std::size_t hex = 2 + run(s, p + 2, is_hex);
      if (hex > digits) return {L::HEX_VALUE, hex};
    }
    return {L::INTEGER, digits};
  }
  if (!is_name_start(c)) return {L::ANY_CHAR, 1};
  const std::size_t name = run(s, p, is_name_part);
  // (name .)+ name, the longest.
  std::size_t dotted = name;
  while (at(s, p + dotted) == U'.' && is_name_start(at(s, p + dotted + 1)))
    dotted += 1 + run(s, p + dotted + 1, is_name_part);
  if (dotted > name) return {L::METHOD_SCOPED_NAME, dotted};
  return {name_type(s.substr(p, name)), name};
}

}  // namespace

std::vector<LexedToken> lex_tcl(std::u32string_view chars) {
  const Text s = chars;
  const TclWords words;
  std::vector<LexedToken> tokens;
  tokens.reserve(chars.size() / 4 + 1);
  quoting::Previous previous;
  std::size_t open_groups = 0;  // brace groups emitted and not yet closed
  HandLexPlace place(chars);
  for (std::size_t p = 0; p < s.size();) {
    std::size_t type = 0;
    std::size_t end = 0;
    bool skip = false;
    const quoting::Reading r = words.read(quoting::Position{s, p, previous, true});
    if (r.kind != quoting::Reading::Kind::None && r.end > p) {
      end = r.end;
      skip = r.kind == quoting::Reading::Kind::Skipped;
      type = r.kind == quoting::Reading::Kind::Char ? L::ANY_CHAR : L::LITERAL;
    } else {
      const Match m = rule_token(s, p, open_groups != 0);
      type = m.type;
      end = p + m.length;
      skip = type == L::Whitespace;
      if (type == L::LeftBrace) {
        ++open_groups;
      } else if (type == L::RightBrace && open_groups > 0) {
        --open_groups;
      }
    }
    if (!skip) {
      tokens.push_back(place.token(type, p, end));
      previous = {true, p, end - 1};
    }
    place.pass(p, end);
    p = end;
  }
  tokens.push_back(place.end_of_text());
  return tokens;
}

}  // namespace hotspots_lumora::languages::tcl
