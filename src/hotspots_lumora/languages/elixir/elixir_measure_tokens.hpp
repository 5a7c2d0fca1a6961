#pragma once

// The tokens every Elixir parse reads. The function scan lexes the file and keeps that lexing on
// its thread, noting for each token where its lexing step started, the characters the step
// looked at, and whether the lexer carried state into it: the piece scan cuts the text by those
// steps (elixir_piece_reuse.hpp). Every other parse (cohesion, complexity, nesting, arguments,
// assertions) lexes its own text.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "ElixirLexer.h"
#include "hotspots_lumora/languages/elixir/elixir_hand_lexer.hpp"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/lexing/span_token.hpp"

namespace hotspots_lumora::languages {

// The lexer's tokens of `chars` lexed alone, EOF last.
std::vector<LexedToken> elixir_tokens_alone(std::u32string_view chars);

// The scan's tokens: `chars` lexed, that lexing kept on this thread as the file's (the lexing
// kept already where it is of the same text).
std::vector<LexedToken> elixir_file_tokens(std::u32string_view chars);

// The file lexing kept on this thread: its text, its tokens (EOF last) and the step of each.
struct ElixirFileLexing {
  std::u32string_view text;
  const std::vector<LexedToken>& tokens;
  const std::vector<ElixirLexStep>& steps;
  std::uint64_t generation = 0;  // tells one lexing of the thread from another
};

// `chars` lexed and kept as the file's, as the scan lexes it (the lexing kept already where it
// is of the same text); valid until the next lexing kept on this thread.
ElixirFileLexing elixir_lex_file(std::u32string_view chars);

// The file lexing kept on this thread, if any; valid as that of elixir_lex_file.
std::optional<ElixirFileLexing> elixir_kept_file_lexing();

// The tokens `LexFn` gives, handed to a parse as the lexer would hand them: the line break
// added at the end of a text without one reads "\n", though it covers no character.
template <LexedTokenSource::Lex LexFn>
class ElixirTokenSource : public LexedTokenSource {
 public:
  explicit ElixirTokenSource(LenientInputStream* chars)
      : LexedTokenSource(chars, LexFn, lexer_twin<generated::ElixirLexer>()) {}

  std::unique_ptr<antlr4::Token> nextToken() override {
    std::unique_ptr<antlr4::Token> token = LexedTokenSource::nextToken();
    // The source's own token, read without a virtual call: asked of every token of a parse.
    auto& span = static_cast<SpanToken&>(*token);
    if (span.getType() == generated::ElixirLexer::NEWLINE && span.getStopIndex() + 1 == span.getStartIndex()) {
      span.setText("\n");
    }
    return token;
  }
};

using ElixirScanLexer = ElixirTokenSource<&elixir_file_tokens>;
using ElixirMeasureLexer = ElixirTokenSource<&elixir_tokens_alone>;

}  // namespace hotspots_lumora::languages
