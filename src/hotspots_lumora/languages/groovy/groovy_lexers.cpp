#include "hotspots_lumora/languages/groovy/groovy_lexers.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "GroovyConsecutiveAssertionsLexer.h"
#include "GroovyLexer.h"
#include "GroovyMethodArgumentsLexer.h"
#include "GroovyNestedComplexityLexer.h"
#include "hotspots_lumora/languages/lexing/brace_measure_lexer.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages {

namespace {

using SL = generated::GroovyLexer;
using AL = generated::GroovyMethodArgumentsLexer;
using NL = generated::GroovyNestedComplexityLexer;
using TL = generated::GroovyConsecutiveAssertionsLexer;
using Match = HandMatch;

bool is_line_break(char32_t c) { return c == U'\n' || c == U'\r'; }

// A name of the scan and argument grammars: dollar signs and wide letters besides ASCII ones.
bool is_name_start(char32_t c) { return is_dollar_name_start(c) || is_wide_letter(c); }
bool is_name_part(char32_t c) { return is_dollar_name_part(c) || is_wide_letter(c); }

// Whether a slashy string may open at `p`: the first character before it other than a blank
// is none, a line break, an opening bracket or an operator; after a name, a number or a
// closing bracket a slash divides.
bool slashy_may_start(std::u32string_view s, std::size_t p) {
  for (std::size_t at = p; at > 0; --at) {
    switch (s[at - 1]) {
      case U' ':
      case U'\t':
        continue;
      case U'\n':
      case U'\r':
      case U'=':
      case U'(':
      case U',':
      case U'~':
      case U'[':
      case U':':
      case U';':
      case U'!':
      case U'&':
      case U'|':
      case U'?':
      case U'{':
      case U'+':
      case U'-':
      case U'*':
      case U'%':
      case U'<':
      case U'>':
      case U'^':
        return true;
      default:
        return false;
    }
  }
  return true;
}

// Groovy's literals and names, as all its measure lexers read them: strings in both quotes,
// each also triple-quoted over lines, slashy strings where an operand may start, and names
// with dollar signs and the letters beyond ASCII.
struct GroovyForms : BraceForms {
  static constexpr bool text_blocks = true;
  static constexpr bool single_text_blocks = true;
  static constexpr bool escapes = true;

  // The length of `"` (`\\` | `\"` | not a line break)*? `"` at `p`, or 0.
  static std::size_t string_literal(const HandText& s, std::size_t p) {
    return nongreedy_quoted_length(s.text(), p, U'"', U"\\\"");
  }

  // The length of `'` (`\` not a line break | not a quote, backslash or line break)* `'` at
  // `p`, or 0.
  static std::size_t char_literal(const HandText& text, std::size_t p) { return escaped_quote_length(text, p, U'\''); }

  // The length of the slashy string at `p` (a slash) on its line, or 0: a first character that
  // is no '*' or '/', then any characters but a slash, a backslash taking the one after it, up
  // to the closing slash.
  static std::size_t regex_literal(const HandText& text, std::size_t p) {
    const std::u32string_view s = text.text();
    if (!slashy_may_start(s, p)) return 0;
    std::size_t i = p + 1;
    const auto escape_at = [&](std::size_t j) { return j + 1 < s.size() && !is_line_break(s[j + 1]); };
    if (i >= s.size()) return 0;
    if (s[i] == U'\\') {
      if (!escape_at(i)) return 0;
      i += 2;
    } else if (s[i] == U'*' || s[i] == U'/' || is_line_break(s[i])) {
      return 0;
    } else {
      ++i;
    }
    while (i < s.size()) {
      const char32_t c = s[i];
      if (c == U'/') return i + 1 - p;
      if (is_line_break(c)) return 0;
      if (c == U'\\') {
        if (!escape_at(i)) return 0;
        i += 2;
      } else {
        ++i;
      }
    }
    return 0;
  }

  static bool name_start(char32_t c) { return is_name_start(c); }
  static bool name_part(char32_t c) { return is_name_part(c); }

  // The nesting grammar's names have no dollar signs.
  static bool nesting_name_start(char32_t c) { return is_wide_name_start(c); }
  static bool nesting_name_part(char32_t c) { return is_wide_name_part(c); }
};

// The quoting of the scan and argument grammars' shared token set, `L` naming its types.
template <class L>
constexpr BraceQuoting kSharedQuoting{.literal = L::LITERAL,
                                      .text_block = L::MULTI_LINE_SOUBLE_QUOTE_STRING,
                                      .char_literal = L::LITERAL,
                                      .quoted_character = L::LITERAL_CHAR,
                                      .block_comment = L::BlockComment,
                                      .line_comment = L::LineComment,
                                      .any = L::ANY_CHAR,
                                      .regex = L::SLASHY_STRING,
                                      .single_text_block = L::MULTIE_LINE_SINGLE_STRING,
                                      .quoted_character_first = true,
                                      .escaped = L::ESCAPED_CHARACTER};

// 'class' as a map key or named argument ('class: Foo') is a token of its own.
template <class L>
constexpr BraceKeyword kClassKey[] = {{U"class", L::CLASS_KEY}};

// The scan and argument grammars' shared token set, with the literals of each one's parser
// rules in front: "=" and "," in both, "new" and "interface" in the scan's, "final", "@",
// "[", "]", "[]", "...", "<" and ">" in the arguments'.
constexpr BraceKeyword kScanKeywords[] = {{U"class", SL::CLASS},         {U"new", SL::T__1},   {U"interface", SL::INTERFACE},
                                          {U"trait", SL::TRAIT},         {U"enum", SL::ENUM},  {U"throws", SL::THROWS},
                                          {U"record", SL::RECORD}};
constexpr BraceScan kScan{
    .quoting = kSharedQuoting<SL>,
    .blank = SL::Whitespace,
    .line_break = SL::NEWLINE,
    .punctuation = brace_punctuation({{U'=', SL::T__0}, {U',', SL::T__2}, {U'(', SL::LeftParen}, {U')', SL::RightParen},
                                      {U'{', SL::LeftBrace}, {U'}', SL::RightBrace}, {U';', SL::SEMICOLON}}),
    .brackets = 0,
    .ellipsis = 0,
    .scoped_name = SL::SCOPED_NAME,
    .scoper = SL::SCOPER,
    .dot_class = 0,
    .integer = SL::INT,
    .id = SL::ID,
    .keywords = brace_keywords(kScanKeywords),
    .keys = kClassKey<SL>};

constexpr BraceKeyword kArgumentKeywords[] = {{U"class", AL::CLASS}, {U"final", AL::T__0}, {U"trait", AL::TRAIT},
                                              {U"enum", AL::ENUM},   {U"throws", AL::THROWS}};
constexpr BraceScan kArguments{
    .quoting = kSharedQuoting<AL>,
    .blank = AL::Whitespace,
    .line_break = AL::NEWLINE,
    .punctuation = brace_punctuation({{U'=', AL::T__2}, {U',', AL::T__3}, {U'@', AL::T__1}, {U'[', AL::T__4},
                                      {U']', AL::T__5}, {U'<', AL::T__8}, {U'>', AL::T__9}, {U'(', AL::LeftParen},
                                      {U')', AL::RightParen}, {U'{', AL::LeftBrace}, {U'}', AL::RightBrace},
                                      {U';', AL::SEMICOLON}}),
    .brackets = AL::T__6,
    .ellipsis = AL::T__7,
    .scoped_name = AL::SCOPED_NAME,
    .scoper = AL::SCOPER,
    .dot_class = 0,
    .integer = AL::INT,
    .id = AL::ID,
    .keywords = brace_keywords(kArgumentKeywords),
    .keys = kClassKey<AL>};

// The nesting lexer: strings of both quotes (no dropped one-character one), the keywords of
// the constructs as whole names, '&&' and '||' each a type of its own, brackets, ':' and ';';
// no number rule, so every digit outside a name is a character of its own.
constexpr BraceKeyword kNestingKeywords[] = {
    {U"if", NL::IF}, {U"else", NL::ELSE}, {U"for", NL::FOR},       {U"in", NL::IN},
    {U"while", NL::WHILE}, {U"do", NL::DO}, {U"switch", NL::SWITCH},
};
constexpr BraceNesting kNesting{
    .quoting = {.literal = NL::LITERAL,
                .text_block = NL::MULTI_LINE_DOUBLE_STRING,
                .char_literal = NL::LITERAL,
                .block_comment = NL::BlockComment,
                .line_comment = NL::LineComment,
                .any = NL::ANY_CHAR,
                .regex = NL::SLASHY_STRING,
                .single_text_block = NL::MULTI_LINE_SINGLE_STRING,
                .escaped = NL::ESCAPED_CHARACTER},
    .punctuation = {NL::Whitespace, NL::NEWLINE, NL::ANY_CHAR, NL::AND, NL::LEFT_PAREN, NL::RIGHT_PAREN,
                    NL::OPENING_BRACE, NL::CLOSING_BRACE, NL::COLON, NL::SEMICOLON},
    .id = NL::ID,
    .keywords = brace_keywords(kNestingKeywords),
    .or_operator = NL::OR};

// The assertion lexer: the word assert wherever its letters stand, double-quoted and
// triple-quoted strings, one quoted character (dropped), comments and blanks (dropped) and
// line breaks, which are tokens here: a statement ends at its own. Every other character is a
// token of its own, ';' too.
constexpr BraceKeyword kAssertionStarts[] = {{U"assert", TL::ASSERT_START}};
constexpr BraceAssertions kAssertions{
    .quoting = {.literal = TL::LITERAL,
                .text_block = TL::MULTI_LINE_SOUBLE_QUOTE_STRING,
                .quoted_character = TL::LITERAL_CHAR,
                .block_comment = TL::BlockComment,
                .line_comment = TL::LineComment,
                .any = TL::ANY_CHAR,
                .single_text_block = TL::MULTIE_LINE_SINGLE_STRING,
                .quoted_character_first = true},
    .blank = TL::Whitespace,
    .line_break = TL::NEWLINE,
    .semicolon = TL::ANY_CHAR,
    .starts = kAssertionStarts,
    .line_breaks_kept = true};

Match scan_token(const HandText& s, std::size_t p) { return brace_scan_token<GroovyForms, kScan>(s, p); }
Match argument_token(const HandText& s, std::size_t p) { return brace_scan_token<GroovyForms, kArguments>(s, p); }
Match nesting_token(const HandText& s, std::size_t p) { return brace_nesting_token<GroovyForms, kNesting>(s, p); }
Match assertion_token(const HandText& s, std::size_t p) { return brace_assertion_token<GroovyForms, kAssertions>(s, p); }

}  // namespace

std::vector<LexedToken> lex_groovy_scan(std::u32string_view chars) {
  return lex_hand(HandText(chars), scan_token);
}

std::vector<LexedToken> lex_groovy_arguments(std::u32string_view chars) {
  return lex_hand(HandText(chars), argument_token);
}

std::vector<LexedToken> lex_groovy_nesting(std::u32string_view chars) {
  return lex_hand(HandText(chars), nesting_token);
}

std::vector<LexedToken> lex_groovy_assertions(std::u32string_view chars) {
  return lex_hand(HandText(chars), assertion_token);
}

bool is_groovy_name_part(char32_t c) { return is_name_part(c); }

const antlr4::Recognizer* groovy_scan_lexer_twin() { return lexer_twin<SL>(); }

const antlr4::Recognizer* groovy_arguments_lexer_twin() { return lexer_twin<AL>(); }

const antlr4::Recognizer* groovy_nesting_lexer_twin() { return lexer_twin<NL>(); }

}  // namespace hotspots_lumora::languages
