#include "hotspots_lumora/languages/ecmascript/ecmascript_measure_lexers.hpp"

#include <string>
#include <utility>

#include "ECMAScriptComplexityLexer.h"
#include "ECMAScriptLexer.h"
#include "ECMAScriptNestedComplexityLexer.h"
#include "ECMAScriptParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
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

// The token types of the rules both lexers share, which come first in both and in the same
// order (the literals, the regular expression, the template and the quoted character), and of
// the comments and a lone character.
struct SharedTypes {
  std::size_t literal, single_literal, regex, template_text, block_comment, line_comment, any;
  // The function scan's: templates run on across lines and past nested ones.
  bool code = false;
};

// The longest match of those rules at a quote, backtick or slash (the earlier rule on a tie),
// or length 0 at any other character.
Match quote_regex_or_comment(const HandText& s, std::size_t p, const SharedTypes& t) {
  const std::u32string_view chars = s.text();
  switch (s.at(p)) {
    case U'"': {
      const std::size_t n = nongreedy_quoted_length(chars, p, U'"', U"\\\"");
      return n == 0 ? Match{t.any, 1} : Match{t.literal, n};
    }
    case U'\'': {
      const std::size_t n = nongreedy_quoted_length(chars, p, U'\'', U"\\'");
      // `'` any character `'`, skipped: it outruns a shorter quoted text only.
      const std::size_t quoted_character = p + 2 < s.size() && s.at(p + 2) == U'\'' ? 3 : 0;
      if (n != 0 && n >= quoted_character) return {t.single_literal, n};
      if (quoted_character != 0) return {t.any, 3, true};
      return {t.any, 1};
    }
    case U'`': {
      // Every template escapes a backslash and a backtick. The function scan's, read from their
      // first line on, run on across line breaks and past templates inside substitutions.
      std::size_t n = nongreedy_quoted_length(chars, p, U'`', U"\\`", !t.code);
      if (t.code) {
        const auto at = [chars](std::size_t i) { return i < chars.size() ? chars[i] : char32_t{0}; };
        n = ecmascript_templates::nested_template_length(at, p, n);
      }
      return n == 0 ? Match{t.any, 1} : Match{t.template_text, n};
    }
    case U'/': {
      Match best{t.any, 1};
      if (s.at(p + 1) == U'/') best = {t.line_comment, s.to_line_end(p), true};
      if (const std::size_t n = s.delimited(p, U"/*", U"*/"); n != 0 && n >= best.length) best = {t.block_comment, n, true};
      if (!regex_may_start(s, p)) return best;
      if (const std::size_t n = regex_length(s, p); n != 0 && n >= best.length) best = {t.regex, n};
      return best;
    }
    default:
      return {0, 0};
  }
}

Match complexity_token(const HandText& s, std::size_t p) {
  static constexpr SharedTypes kShared{CL::LITERAL,      CL::SINGLE_LITERAL, CL::REGEX,   CL::BACKTICK_TEMPLATE,
                                       CL::BlockComment, CL::LineComment,    CL::ANY_CHAR};
  const Match q = quote_regex_or_comment(s, p, kShared);
  if (q.length != 0) return q;
  if (s.at(p) == U'?' && s.at(p + 1) == U':') return {CL::TYPE_SCRIPT_UNDEFINED, 2};
  if (s.at(p) == U'?' && s.at(p + 1) == U'?') return {CL::NULL_COALESCING, 2};
  static constexpr ComplexityPunctuation kPunctuation{CL::Whitespace, CL::NEWLINE, CL::ANY_CHAR, CL::OPERATORS,
                                                      CL::LEFT_PAREN, CL::COLON,   CL::SEMICOLON};
  if (const Match m = complexity_punctuation(s, p, kPunctuation); m.length != 0) return m;
  static constexpr std::pair<std::u32string_view, std::size_t> kKeywords[] = {
      {U"if", CL::IF},       {U"case", CL::CASE},   {U"for", CL::FOR},       {U"while", CL::WHILE},
      {U"catch", CL::CATCH}, {U"throw", CL::THROW}, {U"return", CL::RETURN},
  };
  // After a member's '.', 'if', 'for' and 'while' are plain characters; inside a name, all
  // but 'return' are.
  static constexpr std::pair<std::u32string_view, std::size_t> kMemberKeywords[] = {
      {U"case", CL::CASE}, {U"catch", CL::CATCH}, {U"throw", CL::THROW}, {U"return", CL::RETURN}};
  static constexpr std::pair<std::u32string_view, std::size_t> kInNameKeywords[] = {{U"return", CL::RETURN}};
  const char32_t before = p == 0 ? char32_t{0} : s.at(p - 1);
  if (!ecmascript_regex::word_may_start(before)) return keyword_anywhere(s, p, kInNameKeywords, CL::ANY_CHAR);
  if (!ecmascript_regex::keyword_may_start(before)) return keyword_anywhere(s, p, kMemberKeywords, CL::ANY_CHAR);
  return keyword_anywhere(s, p, kKeywords, CL::ANY_CHAR);
}

bool is_name_start(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'_'; }
bool is_name_part(char32_t c) { return is_name_start(c) || (c >= U'0' && c <= U'9'); }

Match nesting_token(const HandText& s, std::size_t p) {
  static constexpr SharedTypes kShared{NL::LITERAL,      NL::SINGLE_LITERAL, NL::REGEX,   NL::BACKTICK_TEMPLATE,
                                       NL::BlockComment, NL::LineComment,    NL::ANY_CHAR};
  const Match q = quote_regex_or_comment(s, p, kShared);
  if (q.length != 0) return q;
  const char32_t c = s.at(p);
  static constexpr NestingPunctuation kPunctuation{NL::Whitespace,  NL::NEWLINE,     NL::ANY_CHAR,      NL::CONDITIONAL_OPERATORS,
                                                   NL::LEFT_PAREN,  NL::RIGHT_PAREN, NL::OPENING_BRACE, NL::CLOSING_BRACE,
                                                   NL::COLON,       NL::SEMICOLON};
  if (const Match m = nesting_punctuation(s, p, kPunctuation); m.length != 0) return m;
  if (c == U'.') return {NL::SCOPER, 1};
  if (!is_name_start(c)) return {NL::ANY_CHAR, 1};
  // A name, a dotted run of names (the longest, every step of it), or a keyword where the
  // name is exactly that word (the keyword rules come first).
  const std::size_t n = s.run(p, is_name_part);
  std::size_t end = p + n;
  while (s.at(end) == U'.' && is_name_start(s.at(end + 1))) end += 1 + s.run(end + 1, is_name_part);
  if (end != p + n) return {NL::SCOPED_NAME, end - p};
  static constexpr std::pair<std::u32string_view, std::size_t> kKeywords[] = {
      {U"if", NL::IF},       {U"else", NL::ELSE},         {U"for", NL::FOR},       {U"in", NL::IN},
      {U"of", NL::OF},       {U"while", NL::WHILE},       {U"do", NL::DO},         {U"switch", NL::SWITCH},
      {U"continue", NL::CONTINUE}, {U"return", NL::RETURN}, {U"this", NL::THIS},
  };
  if (n <= 8)
    for (const auto& [word, type] : kKeywords)
      if (word.size() == n && s.starts(p, word)) return {type, n};
  return {NL::ID, n};
}

bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool is_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
// The function scan's names also take '$' ('curry$', '$refs'), at the start too.
bool is_scan_name_start(char32_t c) { return is_name_start(c) || c == U'$'; }
bool is_scan_name_part(char32_t c) { return is_name_part(c) || c == U'$'; }

// The function scan's token set: the literals of its parser rules ("get", ",", "[]", "new()",
// "===", ...) come first, then the lexer's rules in order. A dotted run of names is one token,
// so a word is a keyword only when the longest name-or-dotted run at its start is exactly that
// word; "keyof" and "typeof" are type operators and '@' its own type, as the lexer emits them.
Match scan_token(const HandText& s, std::size_t p) {
  static constexpr SharedTypes kShared{SL::LITERAL,      SL::SINGLE_LITERAL, SL::REGEX,   SL::BACKTICK_TEMPLATE,
                                       SL::BlockComment, SL::LineComment,    SL::ANY_CHAR, true};
  const Match q = quote_regex_or_comment(s, p, kShared);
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
