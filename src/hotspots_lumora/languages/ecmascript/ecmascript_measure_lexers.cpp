#include "hotspots_lumora/languages/ecmascript/ecmascript_measure_lexers.hpp"

#include "ECMAScriptComplexityLexer.h"
#include "EcmaScriptConsecutiveAssertionsLexer.h"
#include "ECMAScriptLexer.h"
#include "ECMAScriptNestedComplexityLexer.h"
#include "ECMAScriptParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/brace_measure_lexer.hpp"
#include "hotspots_lumora/languages/ecmascript/plain_in_context.hpp"
#include "hotspots_lumora/languages/ecmascript/markup_pieces.hpp"
#include "hotspots_lumora/languages/ecmascript/regex_start.hpp"
#include "hotspots_lumora/languages/ecmascript/template_nesting.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_words.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages {

namespace {

using CL = generated::ECMAScriptComplexityLexer;
using NL = generated::ECMAScriptNestedComplexityLexer;
using SL = generated::ECMAScriptLexer;
using AL = generated::EcmaScriptConsecutiveAssertionsLexer;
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
// any character but '>' and '*' (a line break too; with `star_first`, as the assertion lexer
// reads them, a '*' too), each later one a class, an escape or a character other than a line
// break, and the first '/' after the first element that no class or escape holds ends the
// expression (the body's loop is not greedy).
std::size_t regex_length(const HandText& s, std::size_t p, bool star_first = false) {
  std::size_t i = p + 1;
  if (i >= s.size() || (s.at(i) == U'*' && !star_first)) return 0;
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

// JavaScript's literals, as its complexity and nesting lexers read them: strings in either
// quote stop at their line's end, a template runs on across lines to its first backtick no
// escape takes. Where a '/' may open a regular expression is told by the code before it
// (SlashForms).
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
  // The nesting lexer's names, and the steps of its dotted ones.
  static bool nesting_name_start(char32_t c) { return is_wide_name_start(c); }
  static bool nesting_name_part(char32_t c) { return is_wide_name_part(c); }
};

// The forms of a lexer's `Forms`, with a '/' that opens a regular expression where `Regex`
// (where the code before it lets one start), else one that never does.
template <class Forms, bool Regex>
struct SlashForms : Forms {
  static std::size_t regex_literal(const HandText& s, std::size_t p) { return Regex ? regex_length(s, p) : 0; }
};

// The complexity lexer has no name rule: its keywords are read wherever their letters stand,
// but after a member's '.' 'if', 'for' and 'while' are plain characters, and inside a name all
// but 'return' are.
constexpr auto kComplexityKeywords = ecmascript::kComplexityKeywords<CL>;
constexpr BraceKeyword kMemberKeywords[] = {
    {U"case", CL::CASE}, {U"catch", CL::CATCH}, {U"throw", CL::THROW}, {U"return", CL::RETURN}};
constexpr BraceKeyword kInNameKeywords[] = {{U"return", CL::RETURN}};

__attribute__((always_inline)) inline std::span<const BraceKeyword> complexity_keywords_at(const HandText& s,
                                                                                           std::size_t p) {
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

template <bool Regex>
Match complexity_token(const HandText& s, std::size_t p) {
  return brace_complexity_token<SlashForms<EcmaScriptForms, Regex>, kComplexity>(s, p);
}

// The nesting lexer: a dotted run of names (the longest, every step of it) is one token, and a
// name a keyword where it is exactly that word (the keyword rules come first).
constexpr auto kNestingKeywords = ecmascript::kNestingKeywords<NL>;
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

template <bool Regex>
Match nesting_token(const HandText& s, std::size_t p) {
  return brace_nesting_token<SlashForms<EcmaScriptForms, Regex>, kNesting>(s, p);
}

// The function scan's names also take '$' ('curry$', '$refs'), at the start too, and wide letters; its
// templates run on across line breaks and past templates inside substitutions, read from their
// first line on; its numbers take their letters.
struct EcmaScriptScanForms : EcmaScriptForms {
  // A number is one token with its letters ('0x1f', '1e5', '10n', '1_000').
  static bool number_part(char32_t c) { return is_brace_word_part(c); }
  static bool name_start(char32_t c) { return is_brace_word_start(c) || c == U'$' || is_wide_letter(c); }
  static bool name_part(char32_t c) { return is_brace_word_part(c) || c == U'$' || is_wide_letter(c); }
  static std::size_t template_literal(const HandText& s, std::size_t p) {
    const std::size_t n = nongreedy_quoted_length(s.text(), p, U'`', U"\\`");
    return ecmascript_templates::nested_template_length([&s](std::size_t i) { return s.at(i); }, p, n);
  }
};

// What one lexing keeps of the text as it goes: the code before each token (what tells a '/'
// and a '<' after it, regex_start.hpp) and the pieces of markup (markup_pieces.hpp). `Code` is
// a lexer's token at a position, read with a '/' that may open a regular expression or not;
// tokens of `blank` and `line_break` types are no code. With `markup_steps`, the characters the
// reading of markup read.
template <Match (*Code)(const HandText&, std::size_t), Match (*CodeRegex)(const HandText&, std::size_t)>
std::vector<LexedToken> lex_reading_code(std::u32string_view chars, std::size_t markup, std::size_t blank,
                                         std::size_t line_break, std::size_t* markup_steps = nullptr) {
  ecmascript_regex::CodeBefore before;
  ecmascript_markup::MarkupPieces pieces(chars);
  std::vector<LexedToken> tokens = lex_hand(HandText(chars), [&](const HandText& s, std::size_t p) {
    const char32_t c = s.at(p);
    Match m;
    if (c == U'<' || c == U'}') {
      if (const std::size_t n = pieces.piece_at(p, before)) m = {markup, n};
    }
    if (m.length == 0) m = c == U'/' && before.regex_may_start(chars) ? CodeRegex(s, p) : Code(s, p);
    if (!m.skip && m.type != blank && m.type != line_break) before.code(chars, p, p + m.length);
    return m;
  });
  if (markup_steps != nullptr) *markup_steps = pieces.steps();
  return tokens;
}

bool is_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || is_wide_letter(c); }

// A markup close tag ("</div", "</Größe"), read before '<'.
__attribute__((always_inline)) inline Match close_tag(const HandText& s, std::size_t p) {
  if (s.at(p + 1) == U'/' && is_letter(s.at(p + 2))) return {SL::OBVIOUS_HTML_CLOSE_TAG, 2 + s.run(p + 2, is_letter)};
  return {};
}

// The function scan's token set: the literals of its parser rules ("get", ",", "[]", "new()",
// "===", ...) come first, then the lexer's rules in order (the quoted texts, the regular
// expression, the template and the quoted character first). A dotted run of names is one
// token, so a word is a keyword only when the longest name-or-dotted run at its start is
// exactly that word; a '.' before a name is a scoper all the same. "keyof" and "typeof" are
// type operators, a lone '$' is DOLLAR (as long as a name, and its rule comes first) and '@'
// its own type, as the lexer emits them.
constexpr BraceKeyword kScanWords[] = {
    {U"get", SL::T__0},         {U"set", SL::T__1},          {U"readonly", SL::T__2},   {U"is", SL::T__3},
    {U"public", SL::T__8},      {U"private", SL::T__9},      {U"protected", SL::T__10}, {U"new", SL::NEW},
    {U"async", SL::ASYNC},      {U"var", SL::VAR},           {U"export", SL::EXPORT},   {U"class", SL::CLASS},
    {U"return", SL::RETURN},    {U"test", SL::TEST},         {U"it", SL::IT},           {U"describe", SL::DESCRIBE},
    {U"beforeEach", SL::BeforeEach}, {U"afterEach", SL::AfterEach}, {U"if", SL::IF},    {U"case", SL::CASE},
    {U"for", SL::FOR},          {U"while", SL::WHILE},       {U"catch", SL::CATCH},     {U"throw", SL::THROW},
    {U"switch", SL::SWITCH},    {U"keyof", SL::TYPE_OPERATOR}, {U"typeof", SL::TYPE_OPERATOR},
    {U"function", SL::FUNCTION}, {U"$", SL::DOLLAR},
};
constexpr BraceKeyword kScanLongWords[] = {{U"new()", SL::T__6}, {U"function*", SL::FUNCTION}};
constexpr BraceKeyword kScanOperators[] = {
    {U"||", SL::T__16}, {U"&&", SL::T__15}, {U"===", SL::T__18}, {U"==", SL::T__17}, {U"=>", SL::FAT_ARROW}};
constexpr BraceScan kScan{
    .quoting = {.literal = SL::LITERAL, .char_literal = SL::SINGLE_LITERAL, .quoted_character = SL::ANY_CHAR,
                .block_comment = SL::BlockComment, .line_comment = SL::LineComment, .any = SL::ANY_CHAR,
                .template_text = SL::BACKTICK_TEMPLATE, .regex = SL::REGEX},
    .blank = SL::Whitespace,
    .line_break = SL::NEWLINE,
    .punctuation = brace_punctuation({{U',', SL::T__4}, {U'[', SL::SQUARE_LEFT}, {U']', SL::SQUARE_RIGHT},
                                      {U'|', SL::T__11}, {U'&', SL::T__12}, {U'<', SL::T__13}, {U'>', SL::T__14},
                                      {U'=', SL::ASSIGN}, {U':', SL::COLON}, {U'?', SL::QUESTION_MARK},
                                      {U'(', SL::LeftParen}, {U')', SL::RightParen}, {U'{', SL::LeftBrace},
                                      {U'}', SL::RightBrace}, {U';', SL::SEMICOLON}, {U'@', SL::AT}}),
    .brackets = SL::T__5,
    .ellipsis = SL::T__7,
    .scoped_name = SL::SCOPED_NAME,
    .scoper = SL::SCOPER,
    .dot_class = 0,
    .integer = SL::INTEGER,
    .id = SL::ID,
    .keywords = brace_keywords(kScanWords),
    .dot_starts_name = false,
    .operators = kScanOperators,
    .long_words = kScanLongWords,
    .own_at = U'<',
    .own = close_tag};

template <bool Regex>
Match scan_token(const HandText& s, std::size_t p) {
  return brace_scan_token<SlashForms<EcmaScriptScanForms, Regex>, kScan>(s, p);
}

bool is_assertion_name_start(char32_t c) { return is_ascii_letter(c) || c == U'_' || is_wide_letter(c); }
bool is_assertion_name_part(char32_t c) { return is_ascii_letter(c) || is_ascii_digit(c) || is_wide_letter(c); }

// The assertion lexer's token at `p`. Its name rule takes no '$' and no '_' after the first
// character (wide letters anywhere); its four words are tokens only as whole names. A quoted text stops at its line's
// end and a quoted character outruns a shorter one (''' is skipped whole). At '/' a regular
// expression (taken without looking at what stands before it, and free to start with '*'), a
// block comment and a line comment are tried, the longest winning and the expression, written
// first, on a tie (a one-line comment is an expression).
Match assertion_token(const HandText& s, std::size_t p) {
  const char32_t c = s.at(p);
  if (is_assertion_name_start(c)) {
    const std::size_t n = 1 + s.run(p + 1, is_assertion_name_part);
    const std::u32string_view name = s.text().substr(p, n);
    if (name == U"assert") return {AL::ASSERT, n};
    if (name == U"expect") return {AL::EXPECT, n};
    if (name == U"should") return {AL::SHOULD, n};
    if (name == U"test") return {AL::TEST, n};
    return {AL::ASSERT_TYPE, n};
  }
  switch (c) {
    case U'.':
      return {AL::DOT, 1};
    case U'(':
      return {AL::LEFT_BRACE, 1};
    case U')':
      return {AL::RIGHT_BRACE, 1};
    case U';':
      return {AL::SEMICOLON, 1};
    case U'"': {
      const std::size_t n = nongreedy_quoted_length(s.text(), p, U'"', U"\\\"");
      return n == 0 ? Match{AL::ANY_CHAR, 1} : Match{AL::LITERAL, n};
    }
    case U'\'': {
      const std::size_t n = nongreedy_quoted_length(s.text(), p, U'\'', U"\\'");
      if (n >= 3) return {AL::SINGLE_LITERAL, n};
      if (p + 2 < s.size() && s.at(p + 2) == U'\'') return {AL::LITERAL_CHAR, 3, true};
      return n == 0 ? Match{AL::ANY_CHAR, 1} : Match{AL::SINGLE_LITERAL, n};
    }
    case U'`': {
      const std::size_t n = nongreedy_quoted_length(s.text(), p, U'`', U"`");
      return n == 0 ? Match{AL::ANY_CHAR, 1} : Match{AL::BACKTICK_TEMPLATE, n};
    }
    case U'/': {
      const std::size_t regex = regex_length(s, p, /*star_first=*/true);
      std::size_t comment = s.delimited(p, U"/*", U"*/");
      std::size_t comment_type = AL::BlockComment;
      if (comment == 0 && s.at(p + 1) == U'/') {
        comment = s.to_line_end(p);
        comment_type = AL::LineComment;
      }
      if (regex != 0 && regex >= comment) return {AL::REGEX, regex};
      if (comment != 0) return {comment_type, comment, true};
      return {AL::ANY_CHAR, 1};
    }
    default: {
      const Match blank = blank_or_line_break(s, p, AL::Whitespace, AL::NEWLINE, AL::ANY_CHAR, true);
      return blank.length != 0 ? blank : Match{AL::ANY_CHAR, 1};
    }
  }
}

}  // namespace

std::vector<LexedToken> lex_ecmascript_scan(std::u32string_view chars) {
  return lex_reading_code<scan_token<false>, scan_token<true>>(chars, SL::MARKUP, SL::Whitespace, SL::NEWLINE);
}

std::size_t ecmascript_markup_steps(std::u32string_view chars) {
  std::size_t steps = 0;
  lex_reading_code<scan_token<false>, scan_token<true>>(chars, SL::MARKUP, SL::Whitespace, SL::NEWLINE, &steps);
  return steps;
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

std::vector<LexedToken> lex_ecmascript_assertions(std::u32string_view chars) {
  return lex_hand(HandText(chars), assertion_token);
}

const antlr4::Recognizer* ecmascript_assertion_lexer_twin() { return lexer_twin<AL>(); }

const antlr4::Recognizer* ecmascript_nesting_lexer_twin() { return lexer_twin<NL>(); }

std::vector<LexedToken> lex_ecmascript_complexity(std::u32string_view chars) {
  return lex_reading_code<complexity_token<false>, complexity_token<true>>(chars, CL::MARKUP, CL::Whitespace,
                                                                          CL::NEWLINE);
}

std::vector<LexedToken> lex_ecmascript_nesting(std::u32string_view chars) {
  return lex_reading_code<nesting_token<false>, nesting_token<true>>(chars, NL::MARKUP, NL::Whitespace, NL::NEWLINE);
}

}  // namespace hotspots_lumora::languages
