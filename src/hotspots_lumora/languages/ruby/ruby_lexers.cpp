#include "hotspots_lumora/languages/ruby/ruby_lexers.hpp"

#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "RubyMicroLexer.h"
#include "RubyNestedComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/ruby/ruby_keyword_label.hpp"
#include "hotspots_lumora/languages/ruby/ruby_literals.hpp"
#include "hotspots_lumora/languages/ruby/ruby_names.hpp"
#include "hotspots_lumora/languages/ruby/ruby_words.hpp"

namespace hotspots_lumora::languages {

namespace {

bool is_blank(char32_t c) { return c == U' ' || c == U'\t'; }

constexpr std::size_t kKeywords = std::size(ruby::Words<generated::RubyMicroLexer>::keywords);

// One token set's numbering: the shared rules' types, and the literals of its own grammar
// (0 where the set has none and the character is a catch-all one).
struct RubyTokenSet {
  std::size_t any, literal, crlf, dot, dot_name, equal, comma, semicolon, star, logical;
  std::size_t left_paren, right_paren, left_bracket, right_bracket;
  std::size_t id, id_global, id_function, single_line_if, esc_module, keyword_label;
  std::array<std::size_t, 128> sign{};  // one-character literals
  std::size_t shift = 0;                // `<<`
  std::size_t double_at = 0;            // `@@`
  std::size_t double_star = 0;          // `**`
  std::size_t fiber_new = 0;            // `Fiber.new`
  std::size_t value_mark = 0;           // a ":" or ">" before a block whose value is taken
  std::array<std::pair<std::u32string_view, std::size_t>, kKeywords> keywords{};
  KeywordsByFirstLetter<kKeywords, false> lookup{};  // `keywords`, found as spelt
};

constexpr RubyTokenSet indexed(RubyTokenSet t) {
  t.lookup = KeywordsByFirstLetter<kKeywords, false>(t.keywords);
  return t;
}

template <class L>
constexpr RubyTokenSet shared_rules() {
  RubyTokenSet t{.any = L::ANY_CHAR,
                 .literal = L::LITERAL,
                 .crlf = L::CRLF,
                 .dot = L::DOT,
                 .dot_name = L::DOT_NAME,
                 .equal = L::EQUAL,
                 .comma = L::COMMA,
                 .semicolon = L::SEMICOLON,
                 .star = L::STAR,
                 .logical = L::LOGICAL_OPERATORS,
                 .left_paren = L::LEFT_RBRACKET,
                 .right_paren = L::RIGHT_RBRACKET,
                 .left_bracket = L::LEFT_SBRACKET,
                 .right_bracket = L::RIGHT_SBRACKET,
                 .id = L::ID,
                 .id_global = L::ID_GLOBAL,
                 .id_function = L::ID_FUNCTION,
                 .single_line_if = L::SINGLE_LINE_IF,
                 .esc_module = L::ESC_MODULE,
                 .keyword_label = L::KEYWORD_LABEL};
  static_assert(std::size(ruby::Words<L>::keywords) == kKeywords);
  for (std::size_t i = 0; i < kKeywords; ++i) t.keywords[i] = ruby::Words<L>::keywords[i];
  return t;
}

constexpr RubyTokenSet scan_rules() {
  using L = generated::RubyMicroLexer;
  RubyTokenSet t = shared_rules<L>();
  t.sign[':'] = L::T__1;
  t.sign['<'] = L::T__2;
  t.sign['@'] = L::T__4;
  t.sign['&'] = L::T__7;
  t.sign['~'] = L::T__8;
  t.sign['>'] = L::T__9;
  t.sign['+'] = L::T__10;
  t.sign['-'] = L::T__11;
  t.sign['!'] = L::T__12;
  t.sign['%'] = L::T__13;
  t.sign['|'] = L::T__14;
  t.sign['^'] = L::T__15;
  t.sign['`'] = L::T__16;
  t.sign['/'] = L::T__17;
  t.shift = L::T__3;
  t.double_at = L::T__0;
  t.double_star = L::T__6;
  t.fiber_new = L::T__5;
  return t;
}

constexpr RubyTokenSet nesting_rules() {
  using L = generated::RubyNestedComplexityLexer;
  RubyTokenSet t = shared_rules<L>();
  t.sign['+'] = L::T__1;
  t.shift = L::T__0;
  t.value_mark = L::VALUE_MARK;
  return t;
}

constexpr RubyTokenSet kScan = indexed(scan_rules());
constexpr RubyTokenSet kNesting = indexed(nesting_rules());

// The keyword type the whole word `w` spells, 0 for a name.
std::size_t keyword_type(std::u32string_view w, const RubyTokenSet& t) { return t.lookup.find(w); }

// A word: `Fiber.new` where the set has it, a function name where `!` or `?` follows, `if:`
// (a decision, never a label), a keyword label (`end: 5`, but not the keyword ending a
// ternary's branch, `c ? self: x`), `module:` elsewhere, a keyword where the whole word spells
// one, else a name.
HandMatch word(const HandText& s, std::size_t p, const RubyTokenSet& t) {
  const std::size_t n = 1 + s.run(p + 1, is_ruby_name_char);
  if (t.fiber_new != 0 && s.starts(p, U"Fiber.new")) return {t.fiber_new, 9};
  const char32_t after = s.at(p + n);
  if (after == U'!' || after == U'?') return {t.id_function, n + 1};
  const std::u32string_view w = s.text().substr(p, n);
  const std::size_t keyword = keyword_type(w, t);
  if (after == U':') {
    if (w == U"if") return {t.single_line_if, 3};
    if (keyword != 0 && w != U"module" && ruby_label_between(p == 0 ? 0 : s.at(p - 1), s.at(p + n + 1)) &&
        !ruby_ternary_open([&](std::size_t i) { return s.at(i); }, p)) {
      return {t.keyword_label, n + 1};
    }
    if (w == U"module") return {t.esc_module, 7};
  }
  return {keyword != 0 ? keyword : t.id, n};
}

// `.name`, the name possibly on the next line (`list.` / `  each`), else a dot.
HandMatch dot(const HandText& s, std::size_t p, const RubyTokenSet& t) {
  std::size_t i = p + 1;
  if (!is_ruby_name_start(s.at(i))) {
    i += s.run(i, is_blank);
    if (s.at(i) == U'\r') {
      i += s.at(i + 1) == U'\n' ? 2 : 1;
    } else if (s.at(i) == U'\n') {
      ++i;
    } else {
      return {t.dot, 1};
    }
    i += s.run(i, is_blank);
    if (!is_ruby_name_start(s.at(i))) return {t.dot, 1};
  }
  i += s.run(i, is_ruby_name_char);
  if (s.at(i) == U'!' || s.at(i) == U'?') ++i;
  return {t.dot_name, i - p};
}

HandMatch sign_or_any(char32_t c, const RubyTokenSet& t) {
  if (c < 128 && t.sign[c] != 0) return {t.sign[c], 1};
  return {t.any, 1};
}

// A ":" or ">" at `p`: the set's mark where a block keyword whose value is taken follows (and
// the set has no literal of its own for the sign, which the grammar's rules put first).
HandMatch value_sign(const HandText& s, std::size_t p, const RubyTokenSet& t) {
  const char32_t c = s.at(p);
  if (t.value_mark != 0 && t.sign[c] == 0 && ruby_value_block_at([&](std::size_t i) { return s.at(i); }, p + 1)) {
    return {t.value_mark, 1};
  }
  return sign_or_any(c, t);
}

// The longest match of the set's rules at `p`, the earlier rule on a tie.
HandMatch ruby_token(const HandText& s, std::size_t p, const RubyTokenSet& t) {
  const char32_t c = s.at(p);
  if (is_ruby_name_start_at(c, p)) return word(s, p, t);
  switch (c) {
    case U' ':
    case U'\t':
      return {0, s.run(p, is_blank), true};
    case U'\n':
      return {t.crlf, 1};
    case U'\r':
      return {t.crlf, s.at(p + 1) == U'\n' ? 2U : 1U};
    case U'#':
      return {0, 1 + s.to_line_end(p + 1), true};
    case U'"':
    case U'\'':
      if (const std::size_t n = nongreedy_quoted_length(s.text(), p, c, U"\\\"'"); n != 0) return {t.literal, n};
      return {t.any, 1};
    case U'/': {
      // '/' ~[\n\r/]*? '/', dropped
      std::size_t i = p + 1;
      while (i < s.size() && s.at(i) != U'/' && s.at(i) != U'\n' && s.at(i) != U'\r') ++i;
      if (s.at(i) == U'/' && i < s.size()) return {0, i + 1 - p, true};
      return sign_or_any(c, t);
    }
    case U'=':
      if (const std::size_t n = s.delimited_to_line_end(p, U"=begin", U"=end"); n != 0) return {0, n, true};
      return {t.equal, 1};
    case U'.':
      return dot(s, p, t);
    case U'$':
      if (is_ruby_name_start(s.at(p + 1))) return {t.id_global, 1 + s.run(p + 1, is_ruby_name_char)};
      return {t.any, 1};
    case U':':
      if (s.starts(p, U":module")) return {t.esc_module, 7};
      return value_sign(s, p, t);
    case U'>':
      return value_sign(s, p, t);
    case U'&':
    case U'|':
      if (s.at(p + 1) == c) return {t.logical, 2};
      return sign_or_any(c, t);
    case U'<':
      if (s.at(p + 1) == U'<') return {t.shift, 2};
      return sign_or_any(c, t);
    case U'@':
      if (t.double_at != 0 && s.at(p + 1) == U'@') return {t.double_at, 2};
      return sign_or_any(c, t);
    case U'*':
      if (t.double_star != 0 && s.at(p + 1) == U'*') return {t.double_star, 2};
      return {t.star, 1};
    case U',':
      return {t.comma, 1};
    case U';':
      return {t.semicolon, 1};
    case U'(':
      return {t.left_paren, 1};
    case U')':
      return {t.right_paren, 1};
    case U'[':
      return {t.left_bracket, 1};
    case U']':
      return {t.right_bracket, 1};
    default:
      return sign_or_any(c, t);
  }
}

std::vector<LexedToken> lex_ruby(std::u32string_view chars, const RubyTokenSet& t) {
  const HandText text(chars);
  return lex_reading_literals<RubyLiterals>(chars, t.literal, t.any, [&](std::u32string_view, std::size_t p) {
    return ruby_token(text, p, t);
  });
}

}  // namespace

std::vector<LexedToken> lex_ruby_scan(std::u32string_view chars) { return lex_ruby(chars, kScan); }

std::vector<LexedToken> lex_ruby_nesting(std::u32string_view chars) { return lex_ruby(chars, kNesting); }

const antlr4::Recognizer* ruby_scan_lexer_twin() {
  static const generated::RubyMicroLexer twin(nullptr);
  return &twin;
}

const antlr4::Recognizer* ruby_nesting_lexer_twin() {
  static const generated::RubyNestedComplexityLexer twin(nullptr);
  return &twin;
}

}  // namespace hotspots_lumora::languages
