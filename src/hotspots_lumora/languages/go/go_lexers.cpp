/*
 * Turns decoded Go text into tokens for four grammars with one hand-written matcher. Each grammar
 * has a compile-time table of its own token numbers, and lex_go is instantiated once per table, so
 * the lexers differ only in what their tables hold. At each position the matcher tries names
 * first, then characters that can open longer tokens, then digits and single punctuation; what
 * nothing claims becomes a one-character token. Blanks, and line breaks the grammar does not keep,
 * are matched with a mark that drops them.
 */
#include "hotspots_lumora/languages/go/go_lexers.hpp"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "hotspots_lumora/languages/go/go_words.hpp"
#include "hotspots_lumora/languages/lexing/brace_measure_lexer.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages {

namespace {

using CL = generated::GoComplexityLexer;
using NL = generated::GoNestedComplexityLexer;
using SL = generated::GoLexer;
using AL = generated::GoMethodArgumentsLexer;

// The token types of one lexer of the shared rules, `line_breaks_kept` where its line breaks
// reach the parser. `punctuation` holds the single characters of the shared rules and of the
// grammar's own parser rules; `ellipsis` is the grammar's "..." (0 where it has none).
struct GoTokens {
  BraceQuoting quoting;
  std::size_t blank, line_break;
  bool line_breaks_kept;
  BracePunctuation punctuation;
  std::size_t ellipsis;
  std::size_t declaration_function, function, empty_interface, empty_struct;
  std::size_t var_shortcut, and_operator, or_operator, id, integer;
  BraceKeywords keywords;
};

template <class L>
constexpr GoTokens go_tokens(bool line_breaks_kept, BraceKeywords keywords,
                             std::initializer_list<std::pair<char32_t, std::size_t>> own = {},
                             std::size_t ellipsis = 0) {
  // Zero means that a character has no token of its own; lex_go relies on this when it looks a
  // character up.
  BracePunctuation punctuation{};
  for (const auto& [c, type] : go::kBrackets<L>) punctuation[c] = type;
  // Runs after the brackets, so an entry given by the caller wins for the same character.
  for (const auto& [c, type] : own) punctuation[c] = type;
  return {.quoting = {.literal = L::LITERAL,
                      .char_literal = L::SINGLE_LITERAL,
                      .quoted_character = L::LITERAL_CHAR,
                      .block_comment = L::BlockComment,
                      .line_comment = L::LineComment,
                      .any = L::ANY_CHAR,
                      .template_text = L::BACK_QUOTED},
          .blank = L::Whitespace,
          .line_break = L::NEWLINE,
          .line_breaks_kept = line_breaks_kept,
          .punctuation = punctuation,
          .ellipsis = ellipsis,
          .declaration_function = L::DECLARATION_FUNCTION,
          .function = L::FUNCTION,
          .empty_interface = L::EMPTY_INTERFACE,
          .empty_struct = L::EMPTY_STRUCT,
          .var_shortcut = L::VAR_SHORTCUT,
          .and_operator = L::AND,
          .or_operator = L::OR,
          .id = L::ID,
          .integer = L::INTEGER,
          .keywords = keywords};
}

constexpr GoTokens kComplexity = go_tokens<CL>(false, brace_keywords(go::kKeywords<CL>));
constexpr GoTokens kNesting = go_tokens<NL>(true, brace_keywords(go::kKeywords<NL>));
// The literals of the scan's parser rules: ',' and '='; of the argument grammar's: ',', '*',
// '...' and '.'.
constexpr GoTokens kScan =
    go_tokens<SL>(false, brace_keywords(go::kScanLexerKeywords<SL>), {{U',', SL::T__0}, {U'=', SL::T__1}});
// The three-character '...' cannot sit in a table keyed by one character, so its type is passed
// separately.
constexpr GoTokens kArguments =
    go_tokens<AL>(false, brace_keywords(go::kKeywords<AL>), {{U',', AL::T__0}, {U'*', AL::T__1}, {U'.', AL::T__3}}, AL::T__2);

// The table is a template argument rather than a function parameter, which lets `if constexpr`
// test its fields; it must therefore be a constexpr object with static storage.
template <const GoTokens& T>
std::vector<LexedToken> lex_go(std::u32string_view chars) {
  return lex_hand(HandText(chars), [](const HandText& s, std::size_t p) -> HandMatch {
    const char32_t c = s.at(p);
    // Mostly names, which only the keywords and the two empty types start alike.
    if (is_wide_name_start(c)) {
      const std::size_t n = 1 + s.run(p + 1, is_wide_name_part_or_tail);
      // The length of the whole name picks the candidates, so `structs` (7) or `function` (8) is
      // never taken for `struct` or `func`.
      switch (n) {
        case 4:
          // The column the declaration's rule asks for: nothing but a line feed before it.
          if (s.starts(p, U"func")) return {p == 0 || s.at(p - 1) == U'\n' ? T.declaration_function : T.function, 4};
          break;
        case 6:
          // The run stops at the brace, so the name counts 6 while the token takes 8. `struct {`
          // does not match here and goes on to the keyword lookup.
          if (s.starts(p, U"struct{}")) return {T.empty_struct, 8};
          break;
        case 9:
          if (s.starts(p, U"interface{}")) return {T.empty_interface, 11};
          break;
        default:
          break;
      }
      return {brace_keyword<false>(s, p, n, T.keywords, T.id), n};
    }
    switch (c) {
      case U'"':
      case U'\'':
      case U'`':
      case U'/':
        return brace_quote_or_comment<go::GoForms>(s, p, T.quoting);
      case U' ':
      case U'\t':
        return {T.blank, brace_blank_run(s.text(), p), true};
      case U'\n':
        return {T.line_break, 1, !T.line_breaks_kept};
      case U'\r':
        // A carriage return counts as a line break only together with the line feed after it;
        // alone it is an ordinary character.
        return s.at(p + 1) == U'\n' ? HandMatch{T.line_break, 2, !T.line_breaks_kept} : HandMatch{T.quoting.any, 1};
      case U':':
        return s.at(p + 1) == U'=' ? HandMatch{T.var_shortcut, 2} : HandMatch{T.quoting.any, 1};
      case U'&':
        return s.at(p + 1) == U'&' ? HandMatch{T.and_operator, 2} : HandMatch{T.quoting.any, 1};
      case U'|':
        return s.at(p + 1) == U'|' ? HandMatch{T.or_operator, 2} : HandMatch{T.quoting.any, 1};
      default:
        break;
    }
    // Must precede the punctuation lookup: '.' has an entry of its own in the argument table, so
    // '...' would otherwise become three tokens.
    if constexpr (T.ellipsis != 0) {
      if (c == U'.' && s.starts(p, U"...")) return {T.ellipsis, 3};
    }
    if (is_ascii_digit(c)) return {T.integer, s.run(p, is_ascii_digit)};
    // The bound is tested first, because only ASCII characters may index the table.
    if (c < 128 && T.punctuation[c] != 0) return {T.punctuation[c], 1};
    return {T.quoting.any, 1};
  });
}

}  // namespace

std::vector<LexedToken> lex_go_complexity(std::u32string_view chars) { return lex_go<kComplexity>(chars); }

std::vector<LexedToken> lex_go_nesting(std::u32string_view chars) { return lex_go<kNesting>(chars); }

std::vector<LexedToken> lex_go_scan(std::u32string_view chars) { return lex_go<kScan>(chars); }

std::vector<LexedToken> lex_go_arguments(std::u32string_view chars) { return lex_go<kArguments>(chars); }

}  // namespace hotspots_lumora::languages
