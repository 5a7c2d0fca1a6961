#include "hotspots_lumora/languages/scala/scala_measure_lexers.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ScalaComplexityLexer.h"
#include "ScalaConsecutiveAssertionsLexer.h"
#include "ScalaLexer.h"
#include "ScalaMethodArgumentsLexer.h"
#include "ScalaNestedComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/brace_measure_lexer.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/nested_comments.hpp"
#include "hotspots_lumora/languages/scala/scala_end_markers.hpp"
#include "hotspots_lumora/languages/scala/scala_nesting_regions.hpp"
#include "hotspots_lumora/languages/scala/scala_quoting.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"
#include "hotspots_lumora/languages/lexing/wide_symbols.hpp"

namespace hotspots_lumora::languages {

namespace {

using SL = generated::ScalaLexer;
using NL = generated::ScalaNestedComplexityLexer;
using CL = generated::ScalaComplexityLexer;
using AL = generated::ScalaMethodArgumentsLexer;
using RL = generated::ScalaConsecutiveAssertionsLexer;

// The text with the depth counter the lexers read nested block comments with (it keeps what a
// read to the end of the text met, so a file of unclosed openers stays linear), and the budget
// of its interpolated-string reads.
class ScalaText : public NestedCommentText {
 public:
  explicit ScalaText(std::u32string_view s) : NestedCommentText(s) {}

  // The length of the interpolated string at `p` read through its substitutions, or 0.
  std::size_t interpolated(std::size_t p) const { return interpolations_.length(text(), p); }

 private:
  mutable ScalaInterpolations interpolations_;
};

// The length of `LITERAL : '"""' .*? '"""' '"'* | '"' ( ESCAPED | ~[\n\r] )*? '"'` at `p` (a
// quote), an interpolated triple-quoted string read on through its substitutions; or 0.
std::size_t string_literal(const ScalaText& s, std::size_t p) {
  std::size_t triple = s.delimited(p, U"\"\"\"", U"\"\"\"");
  if (triple != 0) {
    while (s.at(p + triple) == U'"' && p + triple < s.size()) ++triple;
    triple = std::max(triple, s.interpolated(p));
  }
  return std::max(triple, nongreedy_quoted_length(s.text(), p, U'"', U"\\\""));
}

// The length of `( '\'' . '\'' | '\'' '\\' ~[\r\n] ~['\r\n]*? '\'' )` at `p` (a quote), or 0.
// Where the first form closes at the third character the second is dropped, its loop being
// non-greedy: `'\''` is `'\'` and a lone quote.
std::size_t char_literal(const ScalaText& s, std::size_t p) {
  if (s.at(p + 2) == U'\'' && p + 2 < s.size()) return 3;
  if (s.at(p + 1) != U'\\' || p + 2 >= s.size() || s.at(p + 2) == U'\r' || s.at(p + 2) == U'\n') return 0;
  for (std::size_t i = p + 3; i < s.size() && s.at(i) != U'\r' && s.at(i) != U'\n'; ++i)
    if (s.at(i) == U'\'') return i + 1 - p;
  return 0;
}

// Names take letters beyond ASCII wherever an ASCII letter stands; the arrows and math symbols
// ('⇒', '→', '≤', '∀') are none: the measure lexers read each as a character of its own, the
// scan's token set as an operator character.
bool is_letter(char32_t c) { return is_ascii_letter(c) || is_wide_letter(c); }

// What the rules that every Scala lexer shares read at `p`: literals (XML markup holding text
// among them), comments, blanks and line breaks. Length 0 where none of them starts there.
HandMatch shared_token(const ScalaText& s, std::size_t p, std::size_t literal, std::size_t literal_char,
                       std::size_t blank, std::size_t line_break, std::size_t block_comment, std::size_t line_comment,
                       std::size_t any) {
  switch (s.at(p)) {
    case U'"': {
      const std::size_t n = string_literal(s, p);
      return n == 0 ? HandMatch{any, 1} : HandMatch{literal, n};
    }
    case U'\'': {
      const std::size_t n = literal_char == 0 ? 0 : char_literal(s, p);
      return n == 0 ? HandMatch{any, 1} : HandMatch{literal_char, n, true};
    }
    case U'/':
      if (const std::size_t n = s.block_comment(p)) return {block_comment, n, true};
      if (s.at(p + 1) == U'/') return {line_comment, s.to_line_end(p), true};
      return {};
    case U'<':
      if (const std::size_t n = scala_xml_markup_length(s.text(), p)) return {literal, n};
      return {};
    case U' ':
    case U'\t':
    case U'\n':
    case U'\r':
      return blank_or_line_break(s, p, blank, line_break, any, true);
    default:
      return {};
  }
}

// The type of `word` among `keywords`, else `otherwise`.
template <class Keywords>
std::size_t keyword_or(std::u32string_view word, const Keywords& keywords, std::size_t otherwise) {
  for (const auto& [w, type] : keywords)
    if (w.size() == word.size() && w == word) return type;
  return otherwise;
}

// What the two measure lexers read alike at `p`: a name (a keyword of `keywords` where it spells
// one), else the shared rules'. Length 0 where neither starts there.
template <class L, class Keywords>
HandMatch measure_name_or_shared(const ScalaText& s, std::size_t p, const Keywords& keywords) {
  if (is_wide_name_start(s.at(p))) {
    const std::size_t n = s.run(p, is_wide_name_part);
    return {keyword_or(s.text().substr(p, n), keywords, L::ID), n};
  }
  return shared_token(s, p, L::LITERAL, L::LITERAL_CHAR, L::Whitespace, L::NEWLINE, L::BlockComment, L::LineComment,
                      L::ANY_CHAR);
}

// ---- the nesting lexer ----

constexpr std::pair<std::u32string_view, std::size_t> kNestingKeywords[] = {
    {U"if", NL::IF},       {U"else", NL::ELSE},   {U"for", NL::FOR}, {U"foreach", NL::FOREACH}, {U"to", NL::TO},
    {U"yield", NL::YIELD}, {U"while", NL::WHILE}, {U"do", NL::DO},   {U"match", NL::MATCH},   {U"then", NL::THEN},
};

HandMatch nesting_token(const ScalaText& s, std::size_t p) {
  if (const HandMatch m = measure_name_or_shared<NL>(s, p, kNestingKeywords); m.length != 0) return m;
  // ':' and ';' are single characters of no rule of their own here.
  static constexpr NestingPunctuation kPunctuation{NL::Whitespace,    NL::NEWLINE,     NL::ANY_CHAR,
                                                   NL::OPERATORS,     NL::LEFT_PAREN,  NL::RIGHT_PAREN,
                                                   NL::OPENING_BRACE, NL::CLOSING_BRACE, NL::ANY_CHAR,
                                                   NL::ANY_CHAR};
  if (const HandMatch m = nesting_punctuation(s, p, kPunctuation); m.length != 0) return m;
  return {NL::ANY_CHAR, 1};
}

// ---- the complexity lexer ----

constexpr std::pair<std::u32string_view, std::size_t> kComplexityKeywords[] = {
    {U"if", CL::IF},       {U"for", CL::FOR},     {U"foreach", CL::FOREACH}, {U"while", CL::WHILE},
    {U"match", CL::MATCH}, {U"throw", CL::THROW}, {U"return", CL::RETURN},
};

HandMatch complexity_token(const ScalaText& s, std::size_t p) {
  if (s.at(p) == U'e') {
    if (const std::size_t n = scala_end_marker_length(s.text(), p); n != 0) return {CL::END_MARKER, n, true};
  }
  if (const HandMatch m = measure_name_or_shared<CL>(s, p, kComplexityKeywords); m.length != 0) return m;
  const char32_t c = s.at(p);
  if ((c == U'&' || c == U'|') && s.at(p + 1) == c) return {CL::OPERATORS, 2};
  return {CL::ANY_CHAR, 1};
}

// ---- the assertion lexer ----

// The assertion words come first, so each is the token of a name that spells it whole.
constexpr std::pair<std::u32string_view, std::size_t> kAssertionKeywords[] = {
    {U"assertDoesNotCompile", RL::ASSERT_NO_COMPILE}, {U"assertCompiles", RL::ASSERT_COMPILES},
    {U"assertTypeError", RL::ASSERT_TYPE},            {U"assert", RL::ASSERT},
    {U"assertResult", RL::ASSERT_RESULT},             {U"assume", RL::ASSUME},
};

// ID_SPECIAL's second form: a run of `[%+,\-./:=^]`.
bool is_assertion_operator(char32_t c) {
  switch (c) {
    case U'%':
    case U'+':
    case U',':
    case U'-':
    case U'.':
    case U'/':
    case U':':
    case U'=':
    case U'^':
      return true;
    default:
      return false;
  }
}

HandMatch assertion_token(const ScalaText& s, std::size_t p) {
  const char32_t c = s.at(p);
  // ID_WORD and ID_SPECIAL read a name alike; ID_WORD comes first where it starts with a letter.
  if (is_letter(c)) {
    const std::size_t n = s.run(p, is_wide_name_part);
    return {keyword_or(s.text().substr(p, n), kAssertionKeywords, RL::ID_WORD), n};
  }
  if (c == U'_') return {RL::ID_SPECIAL, s.run(p, is_wide_name_part)};
  if (is_ascii_digit(c)) return {RL::INT, s.run(p, is_ascii_digit)};
  // A comment is never shorter than the operator run at its '/' (the run stops before '*', and
  // a line comment takes the rest of the line), and it comes first on a tie.
  if (const HandMatch m = shared_token(s, p, RL::LITERAL, RL::LITERAL_CHAR, RL::Whitespace, RL::NEWLINE,
                                       RL::BlockComment, RL::LineComment, RL::ANY_CHAR);
      m.length != 0)
    return m;
  if (const std::size_t run = s.run(p, is_assertion_operator)) {
    return {run == 1 && c == U':' ? std::size_t{RL::COLON} : std::size_t{RL::ID_SPECIAL}, run};
  }
  static constexpr BracePunctuation kPunctuation =
      brace_punctuation({{U'(', RL::LeftParen}, {U')', RL::RightParen}, {U'{', RL::LeftBrace}, {U'}', RL::RightBrace},
                         {U'[', RL::LeftSquare}, {U']', RL::RightSquare}, {U';', RL::SEMICOLON}});
  if (c < 128 && kPunctuation[c] != 0) return {kPunctuation[c], 1};
  return {RL::ANY_CHAR, 1};
}

// ---- the scan and argument lexers: the shared rules after their grammars' literals ----

// The types of a token set's parser literals, which its lexer tries before its own rules; 0
// where the grammar has no such literal.
struct ScanLiterals {
  std::size_t comma = 0, equals = 0, at = 0, dot = 0;
  std::vector<std::pair<std::u32string_view, std::size_t>> words;
};

template <class L>
const ScanLiterals& scan_literals() {
  static const ScanLiterals literals = [] {
    const antlr4::dfa::Vocabulary& v = lexer_twin<L>()->getVocabulary();
    ScanLiterals t{literal_token_type(v, "','"), literal_token_type(v, "'='"), literal_token_type(v, "'@'"),
                   literal_token_type(v, "'.'"), {}};
    constexpr std::u32string_view kWords[] = {U"extends",  U"with",     U"new",     U"match",    U"protected", U"implicit",
                                              U"private",  U"public",   U"lazy",    U"sealed",   U"abstract",  U"override",
                                              U"case",     U"type",     U"forSome", U"if",       U"else",      U"catch"};
    for (const std::u32string_view word : kWords) {
      std::string quoted = "'";
      for (const char32_t ch : word) quoted.push_back(static_cast<char>(ch));
      quoted.push_back('\'');
      if (const std::size_t type = literal_token_type(v, quoted)) t.words.emplace_back(word, type);
    }
    return t;
  }();
  return literals;
}

// The keywords of the shared rules.
template <class L>
constexpr std::pair<std::u32string_view, std::size_t> kScanKeywords[] = {
    {U"class", L::CLASS},       {U"object", L::OBJECT},     {U"trait", L::TRAIT},     {U"def", L::DEF},
    {U"val", L::VAL},           {U"var", L::VAR},           {U"it", L::IT},           {U"should", L::SHOULD},
    {U"describe", L::DESCRIBE}, {U"scenario", L::SCENARIO}, {U"feature", L::FEATURE}, {U"test", L::TEST},
    {U"ignore", L::IGNORE},     {U"finally", L::FINALLY},   {U"final", L::FINAL},     {U"import", L::IMPORT},
    {U"in", L::IN},
};

// The operator characters of ID_SPECIAL's runs besides '*' and '/': ! # % & + - : < = > ? @ \ ^ | ~
// and the symbols beyond ASCII; never ',' nor '.', which end a run.
bool is_operator_char(char32_t c) {
  switch (c) {
    case U'!':
    case U'#':
    case U'%':
    case U'&':
    case U'+':
    case U'-':
    case U':':
    case U'<':
    case U'=':
    case U'>':
    case U'?':
    case U'@':
    case U'\\':
    case U'^':
    case U'|':
    case U'~':
      return true;
    default:
      return c >= 0x80 && is_wide_symbol(c);
  }
}

// The length of the run of operator characters at `p` that ID_SPECIAL reads, or 0: operator
// characters, '*' and '/', never a '/' right before a '*' (a block comment opens there). The
// '<' where XML markup begins opens no run; the caller has read the markup before.
std::size_t operator_run(const ScalaText& s, std::size_t p) {
  std::size_t i = p;
  for (; i < s.size(); ++i) {
    const char32_t c = s.at(i);
    if (c == U'*' ? i > p && s.at(i - 1) == U'/' : c != U'/' && !is_operator_char(c)) break;
  }
  return i - p;
}

// The operator characters a name may end in after an underscore: ! # % & * + - / : < = > ? @ \ ^ | ~
// and the symbols beyond ASCII.
bool is_name_operator(char32_t c) { return c == U'*' || c == U'/' || is_operator_char(c); }

// A name at `p` (a letter or '_'): ID_WORD `[A-Za-z] [0-9A-Za-z_]* ( '_' [operators]+ )?` where
// it starts with a letter, else ID_SPECIAL `[A-Za-z_] [0-9A-Za-z_]*` (wide letters among the
// letters); a keyword or a parser literal where the whole of it spells one (they come first on a
// tie), `org.scalatest` where that reads further.
template <class L>
HandMatch scan_name(const ScalaText& s, std::size_t p) {
  std::size_t n = s.run(p, is_wide_name_part);
  if (!is_letter(s.at(p))) return {L::ID_SPECIAL, n};
  if (s.at(p + n - 1) == U'_' && is_name_operator(s.at(p + n)) && p + n < s.size()) {
    n += s.run(p + n, is_name_operator);
  }
  if (s.at(p) == U'o' && n < 13 && s.starts(p, U"org.scalatest")) return {L::SCALA_TEST, 13};
  const std::u32string_view word = s.text().substr(p, n);
  for (const auto& [w, type] : scan_literals<L>().words)
    if (w.size() == n && w == word) return {type, n};
  return {keyword_or(word, kScanKeywords<L>, L::ID_WORD), n};
}

template <class L>
HandMatch scan_token(const ScalaText& s, std::size_t p) {
  const char32_t c = s.at(p);
  if (is_wide_name_start(c)) return scan_name<L>(s, p);
  if (is_ascii_digit(c)) return {L::INT, s.run(p, is_ascii_digit)};
  if (const HandMatch m = shared_token(s, p, L::LITERAL, L::LITERAL_CHAR, L::Whitespace, L::NEWLINE,
                                       L::BlockComment, L::LineComment, L::ANY_CHAR);
      m.length != 0)
    return m;
  // A '.' is a name of its own where no literal spells it, a ',' only the grammar's literal.
  if (c == U'.') {
    if (s.starts(p, U".specs2")) return {L::SPEC2_TEST, 7};
    const std::size_t dot = scan_literals<L>().dot;
    return {dot != 0 ? dot : std::size_t{L::ID_SPECIAL}, 1};
  }
  if (c == U',') {
    const std::size_t comma = scan_literals<L>().comma;
    return {comma != 0 ? comma : std::size_t{L::ANY_CHAR}, 1};
  }
  if (const std::size_t run = operator_run(s, p)) {
    // A run that spells an earlier rule's whole text is that rule's.
    std::size_t literal = 0;
    if (run == 1) {
      const ScanLiterals& literals = scan_literals<L>();
      literal = c == U'=' ? literals.equals
              : c == U'@' ? literals.at
              : c == U':' ? std::size_t{L::COLON}
              : c == U'*' ? std::size_t{L::STAR}
              : c == U'⇒' ? std::size_t{L::ARROW}
                          : 0;
    } else if (run == 2) {
      literal = s.starts(p, U"=>")   ? std::size_t{L::ARROW}
              : s.starts(p, U">>") ? std::size_t{L::GREATER_GREATER}
                                   : 0;
    }
    return {literal != 0 ? literal : std::size_t{L::ID_SPECIAL}, run};
  }
  static constexpr BracePunctuation kPunctuation =
      brace_punctuation({{U'(', L::LeftParen}, {U')', L::RightParen}, {U'{', L::LeftBrace}, {U'}', L::RightBrace},
                         {U'[', L::LeftSquare}, {U']', L::RightSquare}, {U';', L::SEMICOLON}});
  if (c < 128 && kPunctuation[c] != 0) return {kPunctuation[c], 1};
  return {L::ANY_CHAR, 1};
}

template <class Next>
std::vector<LexedToken> lex(std::u32string_view chars, Next next) {
  return lex_hand(ScalaText(chars), [&next](const ScalaText& s, std::size_t p) { return next(s, p); });
}

// Whether a body written by indentation may open in the nesting tokens: a `then`, `do`,
// `match` or `for` that ends its line, or an `else` that does in a text holding a `then`. One
// read of the types, the lines only at those words: most texts hold none.
bool may_open_indented_body(const std::vector<LexedToken>& tokens) {
  static_assert(NL::THEN < 64 && NL::DO < 64 && NL::MATCH < 64 && NL::FOR < 64 && NL::ELSE < 64);
  constexpr std::uint64_t kOpeners = (std::uint64_t{1} << NL::THEN) | (std::uint64_t{1} << NL::DO) |
                                     (std::uint64_t{1} << NL::MATCH) | (std::uint64_t{1} << NL::FOR) |
                                     (std::uint64_t{1} << NL::ELSE);
  bool has_then = false;
  bool else_ends_line = false;
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    const std::size_t t = tokens[i].type;
    if (t >= 64 || ((kOpeners >> t) & 1) == 0) continue;
    has_then = has_then || t == NL::THEN;
    if (tokens[i + 1].line <= tokens[i].line || tokens[i + 1].type == antlr4::Token::EOF) continue;
    if (t != NL::ELSE) return true;
    else_ends_line = true;
  }
  return has_then && else_ends_line;
}

// The nesting tokens with the braces of the bodies written by indentation among them, where
// the generated lexer puts them (scala_nesting_regions.hpp).
std::vector<LexedToken> with_indented_bodies(std::vector<LexedToken> tokens, std::u32string_view chars) {
  if (!may_open_indented_body(tokens)) return tokens;
  const auto span = [&](const LexedToken& t) { return chars.substr(t.start, t.stop + 1 - t.start); };
  const auto last_line = [&](std::size_t i) {
    const LexedToken& t = tokens[i];
    if (t.type != NL::LITERAL) return t.line;
    return scala_place_after(t.line, 0, 0, span(t)).first;
  };
  const std::vector<NestingRegionBrace> braces = scala_nesting_regions(
      tokens.size(), [&](std::size_t i) { return NL::region_word(tokens[i].type); },
      [&](std::size_t i) { return tokens[i].line; }, last_line, [&](std::size_t i) { return tokens[i].column; });
  if (braces.empty()) return tokens;
  std::vector<LexedToken> out(tokens.size() + braces.size());
  std::size_t b = 0;
  std::size_t o = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const LexedToken& at = tokens[i];
    out[o++] = at;
    for (; b < braces.size() && braces[b].after == i; ++b) {
      const auto [line, column] = scala_place_after(at.line, at.column, at.stop + 1 - at.start, span(at));
      out[o++] = {braces[b].open ? std::size_t{NL::OPENING_BRACE} : std::size_t{NL::CLOSING_BRACE}, at.stop + 1,
                  at.stop, line, column};
    }
  }
  return out;
}

}  // namespace

std::vector<LexedToken> lex_scala_scan(std::u32string_view chars) { return lex(chars, scan_token<SL>); }
std::vector<LexedToken> lex_scala_arguments(std::u32string_view chars) { return lex(chars, scan_token<AL>); }
std::vector<LexedToken> lex_scala_nesting(std::u32string_view chars) {
  return with_indented_bodies(lex(chars, nesting_token), chars);
}
std::vector<LexedToken> lex_scala_complexity(std::u32string_view chars) { return lex(chars, complexity_token); }
std::vector<LexedToken> lex_scala_assertions(std::u32string_view chars) { return lex(chars, assertion_token); }

const antlr4::Recognizer* scala_scan_lexer_twin() { return lexer_twin<SL>(); }
const antlr4::Recognizer* scala_arguments_lexer_twin() { return lexer_twin<AL>(); }
const antlr4::Recognizer* scala_nesting_lexer_twin() { return lexer_twin<NL>(); }
const antlr4::Recognizer* scala_complexity_lexer_twin() { return lexer_twin<CL>(); }
const antlr4::Recognizer* scala_assertion_lexer_twin() { return lexer_twin<RL>(); }

}  // namespace hotspots_lumora::languages
