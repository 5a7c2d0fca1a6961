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

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"

namespace hotspots_lumora::languages {

// `text` with a '}' added at its end for every '{' it leaves open, as `Lexer` reads braces
// (those in literals and comments do not count) and as the parse of the closed text reads
// them (braces alone; a brace typed inside a call is closed where it stands once there are
// more of them than the parse keeps open); a text whose braces balance comes back unchanged.
template <class Lexer>
std::string with_open_braces_closed_as(std::string_view text) {
  const std::size_t unclosed = lex_tokens<Lexer>(text, [](const std::vector<antlr4::Token*>& tokens) {
    const auto* chars = dynamic_cast<const LenientInputStream*>(tokens.back()->getInputStream());
    return chars != nullptr ? braces_left_open(tokens, chars->text()) : 0;
  });
  if (unclosed == 0) return std::string(text);
  // After a line break, so that a line comment at the end cannot take the braces.
  std::string closed;
  closed.reserve(text.size() + 1 + unclosed);
  closed.append(text).append(1, '\n').append(unclosed, '}');
  return closed;
}

}  // namespace hotspots_lumora::languages
