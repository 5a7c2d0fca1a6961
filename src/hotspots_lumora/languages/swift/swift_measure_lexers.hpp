#pragma once

// Hand-written twins of the Swift nesting and complexity lexers: the same tokens (types, spans, lines,
// columns) in one loop over the decoded text, without the runtime's lexer DFA walk over every
// character or a token object each. Block comments nest; a quoted text in single quotes or
// backquotes ends at its first closing quote on the line; a quote, any one character and a
// quote is skipped where nothing longer starts there.

#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

// The nesting lexer's tokens of decoded text, EOF last. Observes cancellation.
std::vector<LexedToken> lex_swift_nesting(std::u32string_view chars);

// The generated lexer these tokens are the twin of.
const antlr4::Recognizer* swift_nesting_lexer_twin();

// The nesting tokens, in place of the generated SwiftNestedComplexityLexer.
class SwiftNestingLexer : public LexedTokenSource {
 public:
  explicit SwiftNestingLexer(LenientInputStream* chars)
      : LexedTokenSource(chars, lex_swift_nesting, swift_nesting_lexer_twin()) {}
};

// The complexity lexer's tokens of decoded text, EOF last. Observes cancellation.
std::vector<LexedToken> lex_swift_complexity(std::u32string_view chars);

// The generated lexer these tokens are the twin of.
const antlr4::Recognizer* swift_complexity_lexer_twin();

// The complexity tokens, in place of the generated SwiftComplexityLexer.
class SwiftComplexityLexer : public LexedTokenSource {
 public:
  explicit SwiftComplexityLexer(LenientInputStream* chars)
      : LexedTokenSource(chars, lex_swift_complexity, swift_complexity_lexer_twin()) {}
};

}  // namespace hotspots_lumora::languages
