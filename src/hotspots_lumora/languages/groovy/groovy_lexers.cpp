/*
 * Turns decoded Groovy text into the token lists of three grammars: the function scan, the nesting
 * measure and the assertion measure. Each grammar is described by one constexpr table that maps
 * lexical forms to its own token type numbers, and a small matcher binds that table to
 * GroovyForms. The public functions wrap the text in a HandText and let lex_hand run the matcher
 * over it. No state is kept between calls, so they can be called in any order. Type numbers belong
 * to one lexer each: a number from one table must not be compared with another lexer's constants.
 */
#include "hotspots_lumora/languages/groovy/groovy_lexers.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "GroovyConsecutiveAssertionsLexer.h"
#include "GroovyLexer.h"
#include "GroovyNestedComplexityLexer.h"
#include "hotspots_lumora/languages/groovy/groovy_words.hpp"
#include "hotspots_lumora/languages/lexing/brace_measure_lexer.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"

namespace hotspots_lumora::languages {

namespace {

using SL = generated::GroovyLexer;
using NL = generated::GroovyNestedComplexityLexer;
using TL = generated::GroovyConsecutiveAssertionsLexer;
using Match = HandMatch;
using groovy::GroovyForms;

// The quoting of the scan grammar's token set, `L` naming its types.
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

// Two-character signs need their own entries because the punctuation table maps single characters:
// "i++" ends in one STEP_SIGN, not in two OPERATOR_SIGN tokens.
constexpr BraceKeyword kScanOperators[] = {{U"++", SL::STEP_SIGN}, {U"--", SL::STEP_SIGN}};

// T__0 and T__2 are the types ANTLR gives to literals written straight into parser rules, numbered
// by their order in the grammar. Adding or moving such a literal can renumber them while this
// still compiles. A field set to 0 has no token type here, as ANTLR numbers its rules from 1; '['
// is therefore a plain OPERATOR_SIGN.
constexpr BraceScan kScan{
    .quoting = kSharedQuoting<SL>,
    .blank = SL::Whitespace,
    .line_break = SL::NEWLINE,
    .punctuation = brace_punctuation({{U'=', SL::T__0}, {U',', SL::T__2}, {U'(', SL::LeftParen}, {U')', SL::RightParen},
                                      {U'{', SL::LeftBrace}, {U'}', SL::RightBrace}, {U';', SL::SEMICOLON},
                                      {U'-', SL::OPERATOR_SIGN}, {U'+', SL::OPERATOR_SIGN}, {U'%', SL::OPERATOR_SIGN},
                                      {U'!', SL::OPERATOR_SIGN},
                                      {U'?', SL::OPERATOR_SIGN}, {U':', SL::OPERATOR_SIGN}, {U'<', SL::OPERATOR_SIGN},
                                      {U'&', SL::OPERATOR_SIGN}, {U'|', SL::OPERATOR_SIGN}, {U'^', SL::OPERATOR_SIGN},
                                      {U'~', SL::OPERATOR_SIGN}, {U'[', SL::OPERATOR_SIGN}}),
    .brackets = 0,
    .ellipsis = 0,
    .scoped_name = SL::SCOPED_NAME,
    .scoper = SL::SCOPER,
    .dot_class = 0,
    .integer = SL::INT,
    .id = SL::ID,
    .keywords = brace_keywords(groovy::kScanKeywords<SL>),
    .operators = kScanOperators,
    .keys = groovy::kClassKey<SL>};

// The punctuation types are given by position, so swapping two of them would compile and silently
// mislabel tokens. No quoted_character is set, so 'a' is a LITERAL here just as 'ab' is, while the
// scan table has LITERAL_CHAR for it.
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
    .keywords = brace_keywords(groovy::kNestingKeywords<NL>),
    .or_operator = NL::OR};

// The assertion lexer: the word assert wherever its letters stand, double-quoted and
// triple-quoted strings, one quoted character (dropped), comments and blanks (dropped) and
// line breaks, which are tokens here: a statement ends at its own. Every other character is a
// token of its own, ';' too.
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
    .starts = groovy::kAssertionStarts<TL>,
    .line_breaks_kept = true};

// The table is a template argument, which is why it has to be constexpr; what is left is a plain
// function of text and position for lex_hand.
Match scan_token(const HandText& s, std::size_t p) { return brace_scan_token<GroovyForms, kScan>(s, p); }
Match nesting_token(const HandText& s, std::size_t p) { return brace_nesting_token<GroovyForms, kNesting>(s, p); }
Match assertion_token(const HandText& s, std::size_t p) { return brace_assertion_token<GroovyForms, kAssertions>(s, p); }

}  // namespace

std::vector<LexedToken> lex_groovy_scan(std::u32string_view chars) {
  return lex_hand(HandText(chars), scan_token);
}

// A brace inside a string or comment belongs to that token, so without_unopened_closing_braces can
// count depth from the brace types alone.
std::vector<LexedToken> lex_groovy_nesting(std::u32string_view chars) {
  return lex_hand(HandText(chars), nesting_token);
}

// Token positions count decoded characters, not UTF-8 bytes; groovy_assertion_groups cuts its text
// out of the same decoded string by them.
std::vector<LexedToken> lex_groovy_assertions(std::u32string_view chars) {
  return lex_hand(HandText(chars), assertion_token);
}

// Lets leading_word take a name whole before comparing it, so "classes" is not refused as "class".
bool is_groovy_name_part(char32_t c) { return groovy::is_name_part(c); }

const antlr4::Recognizer* groovy_scan_lexer_twin() { return lexer_twin<SL>(); }

// Must stay paired with lex_groovy_nesting, since the token types are looked up in this lexer's
// vocabulary.
const antlr4::Recognizer* groovy_nesting_lexer_twin() { return lexer_twin<NL>(); }

}  // namespace hotspots_lumora::languages
