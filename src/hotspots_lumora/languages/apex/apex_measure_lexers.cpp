/*
 * Lexes Apex by hand for four readings: complexity, nesting, function scan and assertions. Each
 * has a constant table that maps the shared brace-language rules to one generated lexer's token
 * types, and a small matcher that binds the table to ApexForms. The public functions run a matcher
 * over the whole text. Complexity and nesting take UTF-8 and come in a full form and a lighter
 * one, both driven by the same matcher, so a change to a table reaches both; scan and assertions
 * take text already decoded.
 */
#include "hotspots_lumora/languages/apex/apex_measure_lexers.hpp"

#include <string>
#include <utility>

#include "ApexComplexityLexer.h"
#include "ApexConsecutiveAssertionsLexer.h"
#include "ApexLexer.h"
#include "ApexNestedComplexityLexer.h"
#include "hotspots_lumora/languages/apex/apex_words.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/brace_measure_lexer.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

namespace {

using CL = generated::ApexComplexityLexer;
using NL = generated::ApexNestedComplexityLexer;
using SL = generated::ApexLexer;
using AL = generated::ApexConsecutiveAssertionsLexer;
using apex::ApexForms;

using Chars = HandText;

// Types must come from CL alone: each generated lexer numbers its tokens separately, so a constant
// of another lexer would compile and mean a different token. The punctuation list is positional,
// so its order has to follow the fields of the struct it fills.
constexpr BraceComplexity kComplexity{
    .quoting = {.literal = CL::LITERAL, .block_comment = CL::BlockComment, .line_comment = CL::LineComment, .any = CL::ANY_CHAR},
    .punctuation = {CL::Whitespace, CL::NEWLINE, CL::ANY_CHAR, CL::OPERATORS, CL::LEFT_PAREN, CL::COLON, CL::SEMICOLON},
    .name = CL::NAME,
    .keywords = brace_keywords(apex::kComplexityKeywords<CL>),
    .operators = apex::kComplexityOperators<CL>};

// Closing parentheses and both braces have types of their own here, unlike in the complexity
// table, because the nesting scan has to pair them.
constexpr BraceNesting kNesting{
    .quoting = {.literal = NL::LITERAL, .block_comment = NL::BlockComment, .line_comment = NL::LineComment, .any = NL::ANY_CHAR},
    .punctuation = {NL::Whitespace, NL::NEWLINE, NL::ANY_CHAR, NL::CONDITIONAL_OPERATORS, NL::LEFT_PAREN,
                    NL::RIGHT_PAREN, NL::OPENING_BRACE, NL::CLOSING_BRACE, NL::COLON, NL::SEMICOLON},
    .id = NL::ID,
    .keywords = brace_keywords(apex::kNestingKeywords<NL>)};

// The T__ constants are ANTLR's names for literals written inline in the grammar, numbered by
// order of appearance. Adding or moving such a literal shifts them, so these pairs must then be
// checked again. ANTLR numbers real token types from 1, so the 0 for the ellipsis names no token.
constexpr BraceScan kScan{
    .quoting = {.literal = SL::LITERAL, .quoted_character = SL::LITERAL_CHAR, .block_comment = SL::BlockComment,
                .line_comment = SL::LineComment, .any = SL::ANY_CHAR},
    .blank = SL::Whitespace,
    .line_break = SL::NEWLINE,
    .punctuation = brace_punctuation({{U'=', SL::T__0}, {U'~', SL::T__1}, {U'<', SL::T__3}, {U'>', SL::T__4},
                                      {U',', SL::T__5}, {U'(', SL::LeftParen}, {U')', SL::RightParen},
                                      {U'{', SL::LeftBrace}, {U'}', SL::RightBrace}, {U';', SL::SEMICOLON}}),
    .brackets = SL::T__2,
    .ellipsis = 0,
    .scoped_name = SL::SCOPED_NAME,
    .scoper = SL::SCOPER,
    .dot_class = SL::CLASS_TYPE_INFO,
    .integer = SL::INT,
    .id = SL::ID,
    .keywords = brace_keywords(apex::kScanKeywords<SL>)};

// The start types come from the same list that the assertion registration tests tokens against, so
// lexer and run reader agree on what opens an assertion.
constexpr BraceAssertions kAssertions{
    .quoting = {.literal = AL::LITERAL, .quoted_character = AL::LITERAL_CHAR, .block_comment = AL::BlockComment,
                .line_comment = AL::LineComment, .any = AL::ANY_CHAR},
    .blank = AL::Whitespace,
    .line_break = AL::NEWLINE,
    .semicolon = AL::SEMICOLON,
    .starts = apex::kAssertionStarts<AL>};

// The tables are template arguments, which is why they must be constexpr. The four matchers share
// one signature, so the drivers below can take any of them.
HandMatch complexity_token(const Chars& s, std::size_t p) { return brace_complexity_token<ApexForms, kComplexity>(s, p); }
HandMatch nesting_token(const Chars& s, std::size_t p) { return brace_nesting_token<ApexForms, kNesting>(s, p); }
HandMatch scan_token(const Chars& s, std::size_t p) { return brace_scan_token<ApexForms, kScan>(s, p); }
HandMatch assertion_token(const Chars& s, std::size_t p) { return brace_assertion_token<ApexForms, kAssertions>(s, p); }

}  // namespace

// Complexity and nesting read only token types (and lines): one walk over the text, with no
// token records kept.
std::vector<std::size_t> apex_complexity_types(std::string_view text) {
  return types_by_hand<Chars>(text, complexity_token);
}

std::vector<NestingToken> apex_nesting_tokens(std::string_view text) {
  return typed_lines_by_hand<NestingToken, Chars>(text, nesting_token);
}

std::vector<LexedToken> lex_apex_complexity(std::string_view text) {
  // Decoding first makes positions count code points, not bytes: an 'é' takes two bytes in UTF-8
  // but advances one place.
  const std::u32string chars = decode_utf8_lenient(text);
  return lex_hand(Chars(chars), complexity_token);
}

std::vector<LexedToken> lex_apex_nesting(std::string_view text) {
  const std::u32string chars = decode_utf8_lenient(text);
  return lex_hand(Chars(chars), nesting_token);
}

// The header passes this function to TwinLexingSource as a template argument, so its signature
// can't change alone.
std::vector<LexedToken> lex_apex_scan(std::u32string_view chars) { return lex_hand(Chars(chars), scan_token); }

std::vector<LexedToken> lex_apex_assertions(std::u32string_view chars) {
  return lex_hand(Chars(chars), assertion_token);
}

}  // namespace hotspots_lumora::languages
