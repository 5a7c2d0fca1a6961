#include "hotspots_lumora/languages/kotlin/kotlin_lexers.hpp"

#include <algorithm>
#include <array>

#include "KotlinLexer.h"
#include "KotlinNestedComplexityLexer.h"
#include "hotspots_lumora/languages/lexing/brace_measure_lexer.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_templates.hpp"
#include "hotspots_lumora/languages/lexing/nested_comments.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages {

namespace {

// One Kotlin lexer's token types: those of the shared rules, and the literals of its grammar's
// parser rules (0 where it has none). The literal words (`fun`, and any of the grammar's own)
// are keywords: each takes a name only when it is the whole of it, the name rule matching as
// long and coming after them.
struct KotlinTokens {
  std::size_t literal, text_block, backticked, char_literal, at, and_, or_, elvis;
  std::size_t left_paren, right_paren, left_brace, right_brace, blank, block_comment, line_comment, line_break;
  std::size_t colon, semicolon, question, star, id, less, greater, integer, floats, any;
  BraceKeywords keywords;
  // Parser literals: '->', '-', '.', '=', ',', '!!', '[', ']'.
  std::size_t arrow = 0, minus = 0, dot = 0, equals = 0, comma = 0, bang_bang = 0, left_bracket = 0, right_bracket = 0;
};

template <class L>
constexpr KotlinTokens shared_kotlin_tokens(BraceKeywords keywords) {
  return {L::LITERAL,    L::MULTI_LINE_STRING, L::BACKTICKED, L::LITERAL_CHAR, L::AT,          L::AND,
          L::OR,         L::NULL_COALESCING,   L::LeftParen,  L::RightParen,   L::LeftBrace,   L::RightBrace,
          L::Whitespace, L::BlockComment,      L::LineComment, L::NEWLINE,     L::COLON,       L::SEMICOLON,
          L::QUESTION_MARK, L::ASTERIX,        L::ID,         L::GENERIC_START, L::GENERIC_END, L::INT,
          L::FLOATS,     L::ANY_CHAR,          keywords};
}

// The shared rules' words, a grammar's own literal words (`Own`) in front of them.
template <class L, std::size_t Own = 0>
constexpr std::array<BraceKeyword, Own + 20> kotlin_words(std::array<BraceKeyword, Own> own = {}) {
  const BraceKeyword shared[] = {
      {U"fun", L::FUNCTION},   {U"class", L::CLASS},       {U"data", L::DATA},   {U"object", L::OBJECT},
      {U"if", L::IF},          {U"else", L::ELSE},         {U"for", L::FOR},     {U"forEach", L::FOREACH},
      {U"while", L::WHILE},    {U"do", L::DO},             {U"when", L::WHEN},   {U"catch", L::CATCH},
      {U"throw", L::THROW},    {U"return", L::RETURN},     {U"continue", L::CONTINUE}, {U"break", L::BREAK},
      {U"val", L::VAL},        {U"var", L::VAR},           {U"constructor", L::CONSTRUCTOR}, {U"init", L::INIT},
  };
  std::array<BraceKeyword, Own + 20> words{};
  for (std::size_t i = 0; i < Own; ++i) words[i] = own[i];
  for (std::size_t i = 0; i < 20; ++i) words[Own + i] = shared[i];
  return words;
}

using NL = generated::KotlinNestedComplexityLexer;

constexpr auto kMeasureWords = kotlin_words<NL>();
constexpr KotlinTokens kMeasures = [] {
  KotlinTokens t = shared_kotlin_tokens<NL>(brace_keywords(kMeasureWords));
  t.arrow = NL::T__0;
  return t;
}();

using SL = generated::KotlinLexer;

// The scan grammar's own literals, in the order its lexer numbers them.
constexpr auto kScanWords = kotlin_words<SL, 20>({{
    {U"expect", SL::T__0},   {U"abstract", SL::T__1}, {U"annotation", SL::T__2}, {U"group", SL::T__4},
    {U"given", SL::T__5},    {U"it", SL::T__6},       {U"private", SL::T__8},    {U"public", SL::T__9},
    {U"override", SL::T__10}, {U"interface", SL::T__11}, {U"final", SL::T__12},  {U"open", SL::T__13},
    {U"actual", SL::T__14},  {U"vararg", SL::T__16},  {U"suspend", SL::T__17},   {U"in", SL::T__18},
    {U"out", SL::T__19},     {U"finally", SL::T__25}, {U"is", SL::T__26},        {U"as", SL::T__27},
}});
constexpr KotlinTokens kScan = [] {
  KotlinTokens t = shared_kotlin_tokens<SL>(brace_keywords(kScanWords));
  t.dot = SL::T__3;
  t.equals = SL::T__7;
  t.comma = SL::T__15;
  t.arrow = SL::T__20;
  t.minus = SL::T__21;
  t.bang_bang = SL::T__22;
  t.left_bracket = SL::T__23;
  t.right_bracket = SL::T__24;
  return t;
}();

// The longest match at each position, as the generated lexer of `T` reads it. Keeps what its
// nested-comment reads found, for the comments after them, and what its template reads spent.
template <const KotlinTokens& T>
class Reader {
 public:
  HandMatch operator()(const HandText& s, std::size_t p) {
    const char32_t c = s.at(p);
    if (is_wide_name_start(c)) {
      const std::size_t n = 1 + s.run(p + 1, is_wide_name_part_or_tail);
      return {brace_keyword<false>(s, p, n, T.keywords, T.id), n};
    }
    switch (c) {
      case U' ':
      case U'\t':
        return {T.blank, brace_blank_run(s.text(), p), true};
      case U'\n':
        return {T.line_break, 1, true};
      case U'\r':
        return s.at(p + 1) == U'\n' ? HandMatch{T.line_break, 2, true} : HandMatch{T.any, 1};
      case U'"': {
        // A one-line string, or a triple-quoted one through line breaks; the longer wins, the
        // one-line string on a tie.
        const std::size_t line = nongreedy_quoted_length(s.text(), p, U'"', U"\\\"");
        const std::size_t block = s.delimited(p, U"\"\"\"", U"\"\"\"");
        // The generated rule reads every such quote as a template (its predicate), then the
        // winner runs on through its substitutions, as the rule's action does.
        const std::size_t templated = templates_.end_of(s.text(), p, false);
        if (line == 0 && block == 0) return templated != 0 ? HandMatch{T.literal, templated - p} : HandMatch{T.any, 1};
        if (line >= block) return {T.literal, std::max(line, templated != 0 ? templated - p : 0)};
        const std::size_t templated_block = templates_.end_of(s.text(), p, true);
        return {T.text_block, std::max(block, templated_block != 0 ? templated_block - p : 0)};
      }
      case U'`':
        if (const std::size_t n = s.delimited(p, U"`", U"`")) return {T.backticked, n};
        return {T.any, 1};
      case U'\'':
        return p + 2 < s.size() && s.at(p + 2) == U'\'' ? HandMatch{T.char_literal, 3} : HandMatch{T.any, 1};
      case U'/':
        if (const std::size_t n = comments_.length([&s](std::size_t i) { return s.at(i); }, s.size(), p))
          return {T.block_comment, n, true};
        if (s.at(p + 1) == U'/') return {T.line_comment, s.to_line_end(p), true};
        return {T.any, 1};
      case U'-':
        if (T.arrow != 0 && s.at(p + 1) == U'>') return {T.arrow, 2};
        return {T.minus != 0 ? T.minus : T.any, 1};
      case U'!':
        return T.bang_bang != 0 && s.at(p + 1) == U'!' ? HandMatch{T.bang_bang, 2} : HandMatch{T.any, 1};
      case U'&':
        return s.at(p + 1) == U'&' ? HandMatch{T.and_, 2} : HandMatch{T.any, 1};
      case U'|':
        return s.at(p + 1) == U'|' ? HandMatch{T.or_, 2} : HandMatch{T.any, 1};
      case U'?':
        return s.at(p + 1) == U':' ? HandMatch{T.elvis, 2} : HandMatch{T.question, 1};
      case U'@':
        return {T.at, 1};
      case U'(':
        return {T.left_paren, 1};
      case U')':
        return {T.right_paren, 1};
      case U'{':
        return {T.left_brace, 1};
      case U'}':
        return {T.right_brace, 1};
      case U':':
        return {T.colon, 1};
      case U';':
        return {T.semicolon, 1};
      case U'*':
        return {T.star, 1};
      case U'<':
        return {T.less, 1};
      case U'>':
        return {T.greater, 1};
      case U'.':
        return {T.dot != 0 ? T.dot : T.any, 1};
      case U'=':
        return {T.equals != 0 ? T.equals : T.any, 1};
      case U',':
        return {T.comma != 0 ? T.comma : T.any, 1};
      case U'[':
        return {T.left_bracket != 0 ? T.left_bracket : T.any, 1};
      case U']':
        return {T.right_bracket != 0 ? T.right_bracket : T.any, 1};
      default:
        break;
    }
    if (is_ascii_digit(c)) {
      const std::size_t n = s.run(p, is_ascii_digit);
      // INT '.' INT is longer than the integer alone.
      if (s.at(p + n) == U'.' && is_ascii_digit(s.at(p + n + 1)))
        return {T.floats, n + 1 + s.run(p + n + 1, is_ascii_digit)};
      return {T.integer, n};
    }
    return {T.any, 1};
  }

 private:
  NestedComments comments_;
  KotlinTemplates templates_;
};

template <const KotlinTokens& T>
std::vector<LexedToken> lex_kotlin(std::u32string_view chars) {
  Reader<T> reader;
  return lex_hand(HandText(chars), reader);
}

}  // namespace

std::vector<LexedToken> lex_kotlin_measures(std::u32string_view chars) { return lex_kotlin<kMeasures>(chars); }

const antlr4::Recognizer* kotlin_measure_lexer_twin() { return lexer_twin<NL>(); }

std::vector<LexedToken> lex_kotlin_scan(std::u32string_view chars) { return lex_kotlin<kScan>(chars); }

const antlr4::Recognizer* kotlin_scan_lexer_twin() { return lexer_twin<SL>(); }

}  // namespace hotspots_lumora::languages
