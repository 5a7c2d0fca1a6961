#include "hotspots_lumora/languages/ecmascript/ecmascript_measure_lexers.hpp"

#include <string>
#include <utility>

#include "ECMAScriptComplexityLexer.h"
#include "ECMAScriptLexer.h"
#include "ECMAScriptNestedComplexityLexer.h"
#include "ECMAScriptParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/brace_measure_lexer.hpp"
#include "hotspots_lumora/languages/ecmascript/member_keywords.hpp"
#include "hotspots_lumora/languages/ecmascript/regex_start.hpp"
#include "hotspots_lumora/languages/ecmascript/template_nesting.hpp"
#include "hotspots_lumora/languages/hand_literal_lexing.hpp"

namespace hotspots_lumora::languages {

namespace {

using CL = generated::ECMAScriptComplexityLexer;
using NL = generated::ECMAScriptNestedComplexityLexer;
using SL = generated::ECMAScriptLexer;
using Match = HandMatch;

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool is_line_break(char32_t c) { return c == U'\n' || c == U'\r'; }

// The index after an escape (a backslash and any character but a line break) at `i`, or kNone.
std::size_t after_escape(const HandText& s, std::size_t i) {
  return i + 1 < s.size() && !is_line_break(s.at(i + 1)) ? i + 2 : kNone;
}

// The index after a character class ('[' then escapes or characters other than ']' and line
// breaks, then ']') at `i`, or kNone where it does not close on its line.
std::size_t after_class(const HandText& s, std::size_t i) {
  for (std::size_t j = i + 1; j < s.size(); ++j) {
    const char32_t c = s.at(j);
    if (c == U']') return j + 1;
    if (is_line_break(c)) return kNone;
    if (c == U'\\') {
      if (after_escape(s, j) == kNone) return kNone;
      ++j;
    }
  }
  return kNone;
}

// The length of '/' body '/' at `p`, or 0: the body's first element is a class, an escape or
// any character but '>' and '*' (a line break too), each later one a class, an escape or a
// character other than a line break, and the first '/' after the first element that no class
// or escape holds ends the expression (the body's loop is not greedy).
std::size_t regex_length(const HandText& s, std::size_t p) {
  std::size_t i = p + 1;
  if (i >= s.size() || s.at(i) == U'*') return 0;
  const auto element = [&s](std::size_t at) {
    const char32_t c = s.at(at);
    if (c == U'[') return after_class(s, at);
    if (c == U'\\') return after_escape(s, at);
    return at + 1;
  };
  if (s.at(i) == U'>') return 0;
  i = element(i);
  while (i != kNone && i < s.size()) {
    const char32_t c = s.at(i);
    if (c == U'/') return i + 1 - p;
    if (is_line_break(c)) return 0;
    i = element(i);
  }
  return 0;
}

// Whether the '/' at `p` may open a regular expression (regex_start.hpp).
bool regex_may_start(const HandText& s, std::size_t p) {
  return ecmascript_regex::may_start([&s, p](std::size_t k) { return k <= p ? s.at(p - k) : char32_t{0}; });
}

// JavaScript's literals, as its complexity and nesting lexers read them: strings in either
// quote stop at their line's end, a template runs on across lines to its first backtick no
// escape takes, and a '/' opens a regular expression where one may start.
struct EcmaScriptForms : BraceForms {
  static std::size_t string_literal(const HandText& s, std::size_t p) {
    return nongreedy_quoted_length(s.text(), p, U'"', U"\\\"");
  }
  // A string in single quotes.
  static std::size_t char_literal(const HandText& s, std::size_t p) {
    return nongreedy_quoted_length(s.text(), p, U'\'', U"\\'");
  }
  static std::size_t template_literal(const HandText& s, std::size_t p) {
    return nongreedy_quoted_length(s.text(), p, U'`', U"\\`", true);
  }
  static std::size_t regex_literal(const HandText& s, std::size_t p) { return regex_may_start(s, p) ? regex_length(s, p) : 0; }
};

// The complexity lexer has no name rule: its keywords are read wherever their letters stand,
// but after a member's '.' 'if', 'for' and 'while' are plain characters, and inside a name all
// but 'return' are.
constexpr BraceKeyword kComplexityKeywords[] = {
    {U"if", CL::IF},       {U"case", CL::CASE},   {U"for", CL::FOR},       {U"while", CL::WHILE},
    {U"catch", CL::CATCH}, {U"throw", CL::THROW}, {U"return", CL::RETURN},
};
constexpr BraceKeyword kMemberKeywords[] = {
    {U"case", CL::CASE}, {U"catch", CL::CATCH}, {U"throw", CL::THROW}, {U"return", CL::RETURN}};
constexpr BraceKeyword kInNameKeywords[] = {{U"return", CL::RETURN}};

std::span<const BraceKeyword> complexity_keywords_at(const HandText& s, std::size_t p) {
  const char32_t before = p == 0 ? char32_t{0} : s.at(p - 1);
  if (!ecmascript_regex::word_may_start(before)) return kInNameKeywords;
  if (!ecmascript_regex::keyword_may_start(before)) return kMemberKeywords;
  return kComplexityKeywords;
}

constexpr BraceKeyword kComplexityOperators[] = {{U"?:", CL::TYPE_SCRIPT_UNDEFINED}, {U"??", CL::NULL_COALESCING}};
constexpr BraceComplexity kComplexity{
    .quoting = {.literal = CL::LITERAL, .char_literal = CL::SINGLE_LITERAL, .quoted_character = CL::LITERAL_CHAR,
                .block_comment = CL::BlockComment, .line_comment = CL::LineComment, .any = CL::ANY_CHAR,
                .template_text = CL::BACKTICK_TEMPLATE, .regex = CL::REGEX},
    .punctuation = {CL::Whitespace, CL::NEWLINE, CL::ANY_CHAR, CL::OPERATORS, CL::LEFT_PAREN, CL::COLON, CL::SEMICOLON},
    .name = 0,
    .keywords = brace_keywords(kComplexityKeywords),
    .operators = kComplexityOperators,
    .keywords_at = complexity_keywords_at};

Match complexity_token(const HandText& s, std::size_t p) { return brace_complexity_token<EcmaScriptForms, kComplexity>(s, p); }

// The nesting lexer: a dotted run of names (the longest, every step of it) is one token, and a
// name a keyword where it is exactly that word (the keyword rules come first).
constexpr BraceKeyword kNestingKeywords[] = {
    {U"if", NL::IF},       {U"else", NL::ELSE},         {U"for", NL::FOR},       {U"in", NL::IN},
    {U"of", NL::OF},       {U"while", NL::WHILE},       {U"do", NL::DO},         {U"switch", NL::SWITCH},
    {U"continue", NL::CONTINUE}, {U"return", NL::RETURN}, {U"this", NL::THIS},
};
constexpr BraceNesting kNesting{
    .quoting = {.literal = NL::LITERAL, .char_literal = NL::SINGLE_LITERAL, .quoted_character = NL::LITERAL_CHAR,
                .block_comment = NL::BlockComment, .line_comment = NL::LineComment, .any = NL::ANY_CHAR,
                .template_text = NL::BACKTICK_TEMPLATE, .regex = NL::REGEX},
    .punctuation = {NL::Whitespace, NL::NEWLINE, NL::ANY_CHAR, NL::CONDITIONAL_OPERATORS, NL::LEFT_PAREN,
                    NL::RIGHT_PAREN, NL::OPENING_BRACE, NL::CLOSING_BRACE, NL::COLON, NL::SEMICOLON},
    .id = NL::ID,
    .keywords = brace_keywords(kNestingKeywords),
    .scoped_name = NL::SCOPED_NAME,
    .scoper = NL::SCOPER};

Match nesting_token(const HandText& s, std::size_t p) { return brace_nesting_token<EcmaScriptForms, kNesting>(s, p); }

// The function scan's quoted texts, regular expressions and comments, which come first in its
// rules (the literals, the regular expression, the template and the quoted character), as the
// measure lexers read them but for templates, read from their first line on: they run on
// across line breaks and past templates inside substitutions.
Match quote_regex_or_comment(const HandText& s, std::size_t p) {
  const std::u32string_view chars = s.text();
  switch (s.at(p)) {
    case U'`': {
      const std::size_t n = nongreedy_quoted_length(chars, p, U'`', U"\\`");
      const auto at = [chars](std::size_t i) { return i < chars.size() ? chars[i] : char32_t{0}; };
      const std::size_t nested = ecmascript_templates::nested_template_length(at, p, n);
      return nested == 0 ? Match{SL::ANY_CHAR, 1} : Match{SL::BACKTICK_TEMPLATE, nested};
    }
    default: {
      static constexpr BraceQuoting kQuoting{
          .literal = SL::LITERAL, .char_literal = SL::SINGLE_LITERAL, .quoted_character = SL::ANY_CHAR,
          .block_comment = SL::BlockComment, .line_comment = SL::LineComment, .any = SL::ANY_CHAR, .regex = SL::REGEX};
      return brace_quote_or_comment<EcmaScriptForms>(s, p, kQuoting);
    }
  }
}

bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool is_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
// The function scan's names also take '$' ('curry$', '$refs'), at the start too.
bool is_scan_name_start(char32_t c) { return is_brace_word_start(c) || c == U'$'; }
bool is_scan_name_part(char32_t c) { return is_brace_word_part(c) || c == U'$'; }

// The function scan's token set: the literals of its parser rules ("get", ",", "[]", "new()",
// "===", ...) come first, then the lexer's rules in order. A dotted run of names is one token,
// so a word is a keyword only when the longest name-or-dotted run at its start is exactly that
// word; "keyof" and "typeof" are type operators and '@' its own type, as the lexer emits them.
Match scan_token(const HandText& s, std::size_t p) {
  const Match q = quote_regex_or_comment(s, p);
  if (q.length != 0) return q;
  const char32_t c = s.at(p);
  switch (c) {
    case U' ':
    case U'\t':
    case U'\n':
    case U'\r':
      return blank_or_line_break(s, p, SL::Whitespace, SL::NEWLINE, SL::ANY_CHAR, true);
    case U',':
      return {SL::T__4, 1};
    case U'[':
      return s.at(p + 1) == U']' ? Match{SL::T__5, 2} : Match{SL::SQUARE_LEFT, 1};
    case U']':
      return {SL::SQUARE_RIGHT, 1};
    case U'.':
      return s.starts(p, U"...") ? Match{SL::T__7, 3} : Match{SL::SCOPER, 1};
    case U'|':
      return s.at(p + 1) == U'|' ? Match{SL::T__16, 2} : Match{SL::T__11, 1};
    case U'&':
      return s.at(p + 1) == U'&' ? Match{SL::T__15, 2} : Match{SL::T__12, 1};
    case U'<':
      if (s.at(p + 1) == U'/' && is_letter(s.at(p + 2))) return {SL::OBVIOUS_HTML_CLOSE_TAG, 2 + s.run(p + 2, is_letter)};
      return {SL::T__13, 1};
    case U'>':
      return {SL::T__14, 1};
    case U'=':
      if (s.starts(p, U"===")) return {SL::T__18, 3};
      if (s.at(p + 1) == U'=') return {SL::T__17, 2};
      if (s.at(p + 1) == U'>') return {SL::FAT_ARROW, 2};
      return {SL::ASSIGN, 1};
    case U':':
      return {SL::COLON, 1};
    case U'?':
      return {SL::QUESTION_MARK, 1};
    case U'(':
      return {SL::LeftParen, 1};
    case U')':
      return {SL::RightParen, 1};
    case U'{':
      return {SL::LeftBrace, 1};
    case U'}':
      return {SL::RightBrace, 1};
    case U';':
      return {SL::SEMICOLON, 1};
    case U'@':
      return {SL::AT, 1};
    default:
      break;
  }
  if (is_digit(c)) return {SL::INTEGER, s.run(p, is_digit)};
  if (!is_scan_name_start(c)) return {SL::ANY_CHAR, 1};
  const std::size_t n = s.run(p, is_scan_name_part);
  std::size_t end = p + n;
  while (s.at(end) == U'.' && is_scan_name_start(s.at(end + 1))) end += 1 + s.run(end + 1, is_scan_name_part);
  if (end != p + n) return {SL::SCOPED_NAME, end - p};
  // A lone '$' is a name as long as DOLLAR, which comes first.
  if (n == 1 && c == U'$') return {SL::DOLLAR, 1};
  // Longer than the name before them: 'new()' and 'function*'.
  if (n == 3 && s.starts(p, U"new()")) return {SL::T__6, 5};
  if (n == 8 && s.starts(p, U"function")) return {SL::FUNCTION, s.at(p + 8) == U'*' ? 9U : 8U};
  static constexpr std::pair<std::u32string_view, std::size_t> kWords[] = {
      {U"get", SL::T__0},         {U"set", SL::T__1},          {U"readonly", SL::T__2},   {U"is", SL::T__3},
      {U"public", SL::T__8},      {U"private", SL::T__9},      {U"protected", SL::T__10}, {U"new", SL::NEW},
      {U"async", SL::ASYNC},      {U"var", SL::VAR},           {U"export", SL::EXPORT},   {U"class", SL::CLASS},
      {U"return", SL::RETURN},    {U"test", SL::TEST},         {U"it", SL::IT},           {U"describe", SL::DESCRIBE},
      {U"beforeEach", SL::BeforeEach}, {U"afterEach", SL::AfterEach}, {U"if", SL::IF},    {U"case", SL::CASE},
      {U"for", SL::FOR},          {U"while", SL::WHILE},       {U"catch", SL::CATCH},     {U"throw", SL::THROW},
      {U"switch", SL::SWITCH},    {U"keyof", SL::TYPE_OPERATOR}, {U"typeof", SL::TYPE_OPERATOR},
  };
  if (n <= 10)
    for (const auto& [word, type] : kWords)
      if (word.size() == n && s.starts(p, word)) return {type, n};
  return {SL::ID, n};
}

}  // namespace

std::vector<LexedToken> lex_ecmascript_scan(std::u32string_view chars) {
  return lex_hand(HandText(chars), scan_token);
}

std::vector<LexedToken> lex_ecmascript_scan_of_file(std::u32string_view chars) {
  std::vector<LexedToken> tokens = lex_ecmascript_scan(chars);
  name_member_keywords_for_scan(tokens, chars, ScanOf::file);
  return tokens;
}

std::vector<LexedToken> lex_ecmascript_scan_of_own_lines(std::u32string_view chars) {
  std::vector<LexedToken> tokens = lex_ecmascript_scan(chars);
  name_member_keywords_for_scan(tokens, chars, ScanOf::own_lines);
  return tokens;
}

// What the parse driver asks of the scan's tokens' lexer: the grammar's name (the keyword
// blocks and closers registered under it) and a closer's type by its literal. The scan's
// parser answers both as the generated lexer would: one grammar makes both, so they name it
// alike and share one vocabulary. Making the generated lexer would build its tables (a
// tenth of a one-shot review of a small file) only to be asked for names, as nothing lexes
// with it; the parser's tables are made for the scan anyway.
const antlr4::Recognizer* ecmascript_scan_lexer_twin() {
  static const generated::ECMAScriptParser twin(nullptr);
  return &twin;
}

std::vector<LexedToken> lex_ecmascript_complexity(std::string_view text) {
  return lex_ecmascript_complexity(std::u32string_view(decode_utf8_lenient(text)));
}

std::vector<LexedToken> lex_ecmascript_complexity(std::u32string_view chars) {
  return lex_hand(HandText(chars), complexity_token);
}

std::vector<LexedToken> lex_ecmascript_nesting(std::u32string_view chars) {
  return lex_hand(HandText(chars), nesting_token);
}

}  // namespace hotspots_lumora::languages
