#pragma once

// The full grammar's lexer, layout and keyword steps included, as one pass over the decoded
// text: the tokens the generated lexer with its indentation and keyword members hands on
// (types, spans, lines, columns, the hidden channel of await and of the async of async for
// and async with), up to and including the first end of input. It spares the runtime's
// lexer DFA walk over every character, a token object each and the parse lock.
//
// The identifier rules cover all of Unicode; the pass reads ASCII words only and declines a
// text whose code holds any other character outside a string or a comment (the generated
// lexer then lexes it). A test holds the two to each other token for token.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace hotspots_lumora::languages::python {

// One token as the full lexer hands it on: its type (INDENT and DEDENT those of the parser),
// first and last character index in the decoded text, 0-based column, 1-based line and
// whether it stands on the hidden channel.
struct FullToken {
  std::size_t type = 0;
  std::size_t start = 0;
  std::size_t stop = 0;
  std::size_t column = 0;
  int line = 0;
  bool hidden = false;
  bool operator==(const FullToken&) const = default;
};

struct FullLexing {
  std::vector<FullToken> tokens;  // EOF last
  // Some line went back to a width no open block has.
  bool uneven_dedent = false;
};

// The hand-written pass over `chars`; nothing where a character it does not read stands
// outside strings and comments. Observes cancellation.
std::optional<FullLexing> hand_full_lexing(std::u32string_view chars);

// The generated lexer's lexing of `text`, under the parse lock.
FullLexing generated_full_lexing(std::string_view text);

}  // namespace hotspots_lumora::languages::python
