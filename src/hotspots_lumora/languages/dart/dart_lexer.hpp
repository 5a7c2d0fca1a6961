#pragma once

// A hand-written twin of the generated Dart lexer, which every Dart measure reads through. It
// gives exactly its tokens (types, character spans, lines, columns), held to it token for token
// by a test, without the runtime's lexer DFA: a cold review built that DFA state by state for
// every character class and keyword it met, and the lexer's tables at its first construction,
// a sixth of a 100-line file's review.
//
// The generated rules take, at each position, the longest match of any rule, the earlier rule
// on a tie; every literal of the grammar comes before the named rules, so a word that spells a
// keyword is that keyword and a longer one (a '?' included: `String?`) a name. Strings never
// hold an interpolation's quotes; a triple-quoted string holds no backslash but one right after
// a quote. Where no rule matches, the lexer drops what it read up to the character that no rule
// could take, that character too. The white space that ends a first line beginning with '#!'
// is a NEWLINE token; all other white space and comments are skipped.

#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

// The generated Dart lexer's tokens of decoded text, EOF last. Refuses runaway bracket nesting
// as a lexing for a parse does (NestingTooDeep); observes cancellation.
std::vector<LexedToken> lex_dart(std::u32string_view chars);

// The recognizer that names the grammar and vocabulary of those tokens: the grammar's parser
// (the lexer and the parser come from one grammar and share both), built with the tables every
// Dart parse builds anyway, so that no generated lexer is made.
const antlr4::Recognizer* dart_lexer_twin();

// The Dart tokens as a generated parser reads them, in place of the generated lexer.
using DartLexer = LexedBy<lex_dart, dart_lexer_twin>;

}  // namespace hotspots_lumora::languages
