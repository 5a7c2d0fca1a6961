#include "hotspots_lumora/languages/swift/swift_measure_lexers.hpp"

#include "SwiftComplexityLexer.h"
#include "SwiftNestedComplexityLexer.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/brace_measure_lexer.hpp"
#include "hotspots_lumora/languages/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/kept_lexing.hpp"
#include "hotspots_lumora/languages/nested_comment_text.hpp"

namespace hotspots_lumora::languages {

namespace {

using NL = generated::SwiftNestedComplexityLexer;
using CL = generated::SwiftComplexityLexer;

// Swift's quoting as the nesting lexer reads it: a string on one line with `\\` and `\"`
// escapes, a text in single quotes or backquotes up to the first closing quote on its line.
struct SwiftForms : BraceForms {
  static std::size_t string_literal(const HandText& s, std::size_t p) {
    return nongreedy_quoted_length(s.text(), p, U'"', U"\\\"");
  }
  static std::size_t char_literal(const HandText& s, std::size_t p) {
    return nongreedy_quoted_length(s.text(), p, U'\'', U"");
  }
  static std::size_t template_literal(const HandText& s, std::size_t p) {
    return nongreedy_quoted_length(s.text(), p, U'`', U"");
  }
  // Every text these lexers read is a NestedCommentText (the lex functions below make it).
  static std::size_t block_comment(const HandText& s, std::size_t p) {
    return static_cast<const NestedCommentText&>(s).block_comment(p);
  }
};

// The length of `#if` or `#elseif` and, after a blank, '(' or '!', the rest of its line up to
// a comment; 0 where the '#' starts neither.
std::size_t conditional_directive_length(const HandText& s, std::size_t p) {
  std::size_t q = p + 1;
  if (s.starts(q, U"if")) {
    q += 2;
  } else if (s.starts(q, U"elseif")) {
    q += 6;
  } else {
    return 0;
  }
  const char32_t after = s.at(q);
  if (q < s.size() && (after == U' ' || after == U'\t' || after == U'(' || after == U'!')) {
    for (++q; q < s.size();) {
      const char32_t c = s.at(q);
      if (c == U'\n' || c == U'\r') break;
      if (c == U'/') {
        const char32_t next = s.at(q + 1);
        if (q + 1 >= s.size() || next == U'/' || next == U'*' || next == U'\n' || next == U'\r') break;
        q += 2;
        continue;
      }
      ++q;
    }
  }
  return q - p;
}

// The directive (skipped) of a lexer whose rule of it has type `Type`, or length 0.
template <std::size_t Type>
HandMatch conditional_directive(const HandText& s, std::size_t p) {
  return {Type, conditional_directive_length(s, p), true};
}

constexpr BraceKeyword kNestingKeywords[] = {
    {U"if", NL::IF},         {U"else", NL::ELSE},   {U"for", NL::FOR},     {U"in", NL::IN},
    {U"repeat", NL::REPEAT}, {U"while", NL::WHILE}, {U"switch", NL::SWITCH}, {U"catch", NL::CATCH},
    {U"throw", NL::THROW},   {U"return", NL::RETURN},
};
constexpr BraceNesting kNesting{
    .quoting = {.literal = NL::LITERAL, .char_literal = NL::SINGLE_LITERAL, .quoted_character = NL::LITERAL_CHAR,
                .block_comment = NL::BlockComment, .line_comment = NL::LineComment, .any = NL::ANY_CHAR,
                .template_text = NL::BACK_QUOTED},
    .punctuation = {NL::Whitespace, NL::NEWLINE, NL::ANY_CHAR, NL::OPERATORS, NL::LEFT_PAREN, NL::RIGHT_PAREN,
                    NL::OPENING_BRACE, NL::CLOSING_BRACE, NL::COLON, NL::SEMICOLON},
    .id = NL::ID,
    .keywords = brace_keywords(kNestingKeywords),
    .directive_at = conditional_directive<NL::CONDITIONAL_DIRECTIVE>};

HandMatch nesting_token(const HandText& s, std::size_t p) { return brace_nesting_token<SwiftForms, kNesting>(s, p); }

// The complexity grammar's lexer: the nesting lexer's quoting, comments and directives, its
// own keywords, `&&` and `||`, '(', ',', ':' and ';'; blanks and line breaks skipped; every
// other character a token of its own.
constexpr BraceKeyword kComplexityKeywords[] = {
    {U"if", CL::IF},       {U"for", CL::FOR},     {U"while", CL::WHILE},   {U"case", CL::CASE},
    {U"catch", CL::CATCH}, {U"throw", CL::THROW}, {U"return", CL::RETURN},
};
// '?' is no operator here: it is read before the shared punctuation, which takes it for one.
constexpr BraceKeyword kComplexityOperators[] = {{U",", CL::COMMA}, {U"?", CL::ANY_CHAR}};
constexpr BraceComplexity kComplexity{
    .quoting = {.literal = CL::LITERAL, .char_literal = CL::SINGLE_LITERAL, .quoted_character = CL::LITERAL_CHAR,
                .block_comment = CL::BlockComment, .line_comment = CL::LineComment, .any = CL::ANY_CHAR,
                .template_text = CL::BACK_QUOTED},
    .punctuation = {CL::Whitespace, CL::NEWLINE, CL::ANY_CHAR, CL::OPERATORS, CL::LEFT_PAREN, CL::COLON, CL::SEMICOLON},
    .name = CL::ID,
    .keywords = brace_keywords(kComplexityKeywords),
    .operators = kComplexityOperators,
    .directive = conditional_directive<CL::CONDITIONAL_DIRECTIVE>,
    .layout_skipped = true};

HandMatch complexity_token(const HandText& s, std::size_t p) {
  return brace_complexity_token<SwiftForms, kComplexity>(s, p);
}

}  // namespace

std::vector<LexedToken> lex_swift_complexity(std::u32string_view chars) {
  return lex_hand(NestedCommentText(chars), complexity_token);
}

const antlr4::Recognizer* swift_complexity_lexer_twin() { return lexer_twin<CL>(); }

std::vector<LexedToken> lex_swift_nesting(std::u32string_view chars) { return lex_hand(NestedCommentText(chars), nesting_token); }

const antlr4::Recognizer* swift_nesting_lexer_twin() { return lexer_twin<NL>(); }

}  // namespace hotspots_lumora::languages
