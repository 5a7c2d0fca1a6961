#pragma once

// A hand-written twin of the C# assertion-block lexer: the same tokens (types, spans, lines,
// columns) in one loop over the decoded text, without the runtime's lexer DFA walk over every
// character, a token object each, or the parse lock. Test files are full of assertions and
// this lexer reads every character of them.

#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

// The assertion-block lexer's tokens of decoded text, EOF last; the same refusals.
std::vector<LexedToken> lex_csharp_assertions(std::u32string_view chars);

// The generated assertion-block lexer these tokens are the twin of.
const antlr4::Recognizer* csharp_assertion_lexer_twin();

// The assertion tokens as a generated parser reads them, in place of the generated
// CSharpConsecutiveAssertionsLexer.
class CSharpAssertionLexer : public LexedTokenSource {
 public:
  explicit CSharpAssertionLexer(LenientInputStream* chars)
      : LexedTokenSource(chars, lex_csharp_assertions, csharp_assertion_lexer_twin()) {}
};

}  // namespace hotspots_lumora::languages
