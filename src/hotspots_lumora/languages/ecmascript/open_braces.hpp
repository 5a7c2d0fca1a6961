#pragma once

// A function's lines can stop inside its body: the head of a factory, its lines up to its
// first inner function, is measured on its own. Read as it stands, such a text ends in an
// unclosed block, which no grammar of the language accepts: every measure would take the
// full-context pass and read it through error recovery. Measured with its blocks closed at
// its end, it parses at once.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/antlr.hpp"

namespace hotspots_lumora::languages {

// `text` with a '}' added at its end for every '{' it leaves open, as `Lexer` reads braces
// (its `open` and `close` token types: those in literals and comments do not count); a text
// whose braces balance comes back unchanged.
template <class Lexer>
std::string with_open_braces_closed_as(std::string_view text, std::size_t open, std::size_t close) {
  const std::size_t unclosed = lex_tokens<Lexer>(text, [&](const std::vector<antlr4::Token*>& tokens) {
    std::size_t depth = 0;
    for (const antlr4::Token* token : tokens) {
      if (token->getType() == open) ++depth;
      // A '}' that no '{' of the text opened closes nothing here.
      if (token->getType() == close && depth > 0) --depth;
    }
    return depth;
  });
  if (unclosed == 0) return std::string(text);
  // After a line break, so that a line comment at the end cannot take the braces.
  std::string closed;
  closed.reserve(text.size() + 1 + unclosed);
  closed.append(text).append(1, '\n').append(unclosed, '}');
  return closed;
}

}  // namespace hotspots_lumora::languages
