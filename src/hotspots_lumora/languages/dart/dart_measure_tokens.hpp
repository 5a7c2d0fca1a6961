#pragma once

// The tokens of a Dart function its complexity and its nesting measures read: those of the one
// Dart lexer, as the islands' parses read them.

#include <string_view>
#include <vector>

#include "Dart2Lexer.h"
#include "hotspots_lumora/languages/dart/dart_lexer.hpp"
#include "hotspots_lumora/languages/dart/dart_words.hpp"
#include "hotspots_lumora/languages/lexing/word_spellings.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"

namespace hotspots_lumora::languages::dart {

// The spellings of the decisions: a text holding none has no decision, and the complexity
// measure answers it without lexing.
inline const std::vector<std::string_view>& decision_words() {
  return word_spellings<kDecisions<generated::Dart2Lexer>>();
}

// The lexer's tokens of `text` with their lines, EOF last, as the grammar's parse reads them:
// the hand-written lexer's own where every bracket pairs, without a token stream to fill
// (for every function of a file, a tenth of a Dart review), else through one, which closes
// the openers a parse cannot afford.
inline std::vector<NestingToken> parsed_measure_tokens(std::string_view text) {
  return parsed_twin_nesting_tokens<DartLexer>(text, lex_dart);
}

}  // namespace hotspots_lumora::languages::dart
