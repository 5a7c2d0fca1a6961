#pragma once

// Texts made of another text's pieces in another order, for the entries that hold a scan from
// kept readings of pieces to the scan of the whole text.

#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"

namespace vx_test {

// The text with its pieces (characters [begin, end) of its decoded text) in another order: the
// first and the last where they stood, the ones between reversed and the middle one of them
// left out, where it has four or more; a line more before it otherwise. A scan of it keeps
// readings of most of the text's pieces, but at other lines, and of one piece none.
template <class Piece>
std::string pieces_in_other_order(const std::string& text, const std::vector<Piece>& pieces) {
  if (pieces.size() < 4) return "\n" + text;
  const hotspots_lumora::languages::LenientInputStream decoded(text);
  const std::u32string chars(decoded.text());
  const auto piece = [&](std::size_t k) { return chars.substr(pieces[k].begin, pieces[k].end - pieces[k].begin) + U"\n"; };
  std::u32string out = piece(0);
  const std::size_t middle = pieces.size() / 2;
  for (std::size_t k = pieces.size() - 2; k >= 1; --k) {
    if (k != middle) out += piece(k);
  }
  out += piece(pieces.size() - 1);
  return antlrcpp::utf32_to_utf8(out);
}

}  // namespace vx_test
