#include "hotspots_lumora/languages/php/php_lexers.hpp"

#include <cstddef>
#include <string_view>

#include "PHPLexer.h"
#include "PHPNestedComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/brace_measure_lexer.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/php/php_literals.hpp"
#include "hotspots_lumora/languages/php/php_words.hpp"

namespace hotspots_lumora::languages {

namespace {

bool is_ascii_name_start(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'_'; }
bool is_ascii_name_part(char32_t c) { return is_ascii_name_start(c) || is_ascii_digit(c); }

// PHP's literals and names, as both token sets read them: strings in either quote, a
// slash-delimited text wherever a '/' stands (its quoting, heredocs and interpolation are read in
// front of these rules, php_literals.hpp), names that may hold any character past ASCII, and
// keywords in any letter case.
struct PhpForms : BraceForms {
  static constexpr bool folded = true;
  static std::size_t string_literal(const HandText& s, std::size_t p) {
    return nongreedy_quoted_length(s.text(), p, U'"', U"\\\"");
  }
  // `'` ( `\` ~[\n\r] | ~[\\'\n\r] )* `'`: the first quote not escaped closes it.
  static std::size_t char_literal(const HandText& s, std::size_t p) { return escaped_quote_length(s, p, U'\''); }
  static std::size_t regex_literal(const HandText& s, std::size_t p) {
    return nongreedy_quoted_length(s.text(), p, U'/', U"/");
  }
  static bool name_start(char32_t c) { return is_ascii_name_start(c) || c >= 0x80; }
  static bool name_part(char32_t c) { return name_start(c) || is_ascii_digit(c); }
};

// A variable: '$'s and an ASCII name (a '$' before anything else is a character of its own).
template <class L>
__attribute__((always_inline)) inline HandMatch variable(const HandText& s, std::size_t p) {
  const std::size_t dollars = s.run(p, [](char32_t d) { return d == U'$'; });
  if (!is_ascii_name_start(s.at(p + dollars))) return {L::ANY_CHAR, 1};
  return {L::PARAMETER_NAME, dollars + s.run(p + dollars, is_ascii_name_part)};
}

// The generated rules of one token set: L is the generated lexer that numbers it. A '.' is a
// scoper whatever follows it, a name with a dotted run after it one token; the sets' one tie
// that differs (a block comment) is `kBlockCommentFirst` (php_lexers.hpp).
template <class L, bool kBlockCommentFirst>
constexpr BraceScan kRules{
    .quoting = {.literal = L::LITERAL, .char_literal = L::SINGLE_LITERAL, .quoted_character = L::LITERAL_CHAR,
                .block_comment = L::BlockComment, .line_comment = L::LineComment, .any = L::ANY_CHAR,
                .regex = L::REGEX, .block_comment_first = kBlockCommentFirst},
    .blank = L::Whitespace,
    .line_break = L::NEWLINE,
    .punctuation = brace_punctuation(php::Words<L>::signs),
    .brackets = 0,
    .ellipsis = L::TRIPLE_DOTS,
    .scoped_name = L::SCOPED_NAME,
    .scoper = L::SCOPER,
    .dot_class = 0,
    .integer = L::INT,
    .id = L::ID,
    .keywords = brace_keywords(php::Words<L>::keywords),
    .dot_starts_name = false,
    .operators = php::Words<L>::operators,
    .own_at = U'$',
    .own = variable<L>};

template <class L, bool kBlockCommentFirst>
std::vector<LexedToken> lex_php(std::u32string_view chars) {
  const HandText text(chars);
  return lex_reading_literals<PhpLiterals>(chars, L::LITERAL, L::ANY_CHAR, [&text](std::u32string_view, std::size_t p) {
    return brace_scan_token<PhpForms, kRules<L, kBlockCommentFirst>>(text, p);
  });
}

}  // namespace

std::vector<LexedToken> lex_php_measure(std::string_view text) {
  return lex_php_measure_chars(decode_utf8_lenient(text));
}

std::vector<LexedToken> lex_php_measure_chars(std::u32string_view chars) {
  return lex_php<generated::PHPNestedComplexityLexer, false>(chars);
}

const antlr4::Recognizer* php_measure_lexer_twin() {
  static const generated::PHPNestedComplexityLexer twin(nullptr);
  return &twin;
}

std::vector<LexedToken> lex_php_scan(std::u32string_view chars) { return lex_php<generated::PHPLexer, true>(chars); }

}  // namespace hotspots_lumora::languages
