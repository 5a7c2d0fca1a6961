#pragma once

// A hand-written twin of the lexer every Elixir parse reads through (ElixirTextLexer: the
// generated rules, then its repairs of what the island grammar sees). It gives exactly its
// tokens (types, character spans, lines, columns), held to it token for token by a test,
// without the runtime's lexer DFA walk over every character and a token object each: a third
// of a warm review of an Elixir folder was that walk.
//
// The generated rules take, at each position, the longest match of any rule, the earlier rule
// on a tie: a word that spells a keyword ('def', 'end', 'assert_receive') is the keyword, a
// longer one a symbol ('defx', 'ends'); 'as:' and 'do:' take their colon. A string's body loop
// is not greedy and reads `\\` and `\"` as escapes, a regex sigil's reads `\/`: the longest
// close of the readings the runtime keeps wins. A sigil of a delimiter pair is one token over
// lines; where its delimiter never closes, a regex, '~H', '~S' and its kin, or a lone '~' is.
//
// The repairs read the text around a token as ElixirTextLexer does: a construct's keyword used
// as a key, after a dot or called with parentheses and no block is a symbol; a character
// literal takes its character; a string and a charlist heredoc run over lines; a text without a
// final line break gets one of empty span before its end.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "ElixirLexer.h"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/lexing/span_token.hpp"
#include "hotspots_lumora/languages/scans/kept_pieces.hpp"

namespace hotspots_lumora::languages {

// One step of a lexing, as the tokens of a text read off a lexing of a larger one are checked
// with: where the step started (before the blanks and comments it passed over), the lowest and
// highest index of the characters it looked at (past the text's end too), and whether what was
// lexed before carried state into it (inside a heredoc's text, before the closing apostrophes
// of a charlist heredoc left open). One step a token.
struct ElixirLexStep {
  std::size_t from = 0;
  std::size_t low = 0;
  std::size_t high = 0;
  bool carried = false;
};

// ElixirTextLexer's tokens of decoded text, EOF last. Observes cancellation.
std::vector<LexedToken> lex_elixir(std::u32string_view chars);

// The same, and into `steps` the step of each token.
std::vector<LexedToken> lex_elixir_noting(std::u32string_view chars, std::vector<ElixirLexStep>& steps);

// How many steps the lexing of `chars` took inside sigils' texts and strings' interpolations,
// where a reading might look far ahead: each character a bounded number of times.
std::size_t elixir_text_steps(std::u32string_view chars);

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

// The function scan's: the lexing its piece scan hands over (elixir_piece_reuse.hpp), else its own.
using ElixirScanLexer = ElixirTokenSource<&handed_or_lexed<&lex_elixir>>;
using ElixirMeasureLexer = ElixirTokenSource<&lex_elixir>;

}  // namespace hotspots_lumora::languages
