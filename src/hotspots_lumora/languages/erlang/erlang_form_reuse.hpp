#pragma once

// An edit of an Erlang file changes one form or a few of it, and an editor sends the whole text
// again on each keystroke. The function scan of a text most of whose forms it has read before
// (in this text's last version, or in any file this process read) reads only the forms it has
// not, each stretch of them alone, and takes what it found in the others from its readings of
// them, their lines moved to where they now stand.
//
// A text is cut into pieces at each line break that ends a line whose last token is a form's
// full stop: a piece starts where a line starts, where the lexer starts afresh, and holds whole
// forms, which parse alone into the trees they have in the whole text. A reading of a piece is
// kept only from a parse of the whole text that needed no repair and read its tokens as they
// are (no opener closed before the parse), and where each form lies within one piece; a piece
// read alone is taken only where it parsed so too. Anything else (a piece being typed, a broken
// form) is answered by a scan of the whole text, as without the readings.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/scans/kept_pieces.hpp"

namespace hotspots_lumora::languages {

// One piece of a text: its bytes [begin, end), the lines it starts and ends on (from 1),
// whether it holds any token besides blanks and comments, and whether its last token is a
// full stop (only the text's last piece may hold tokens after its last one).
struct ErlangPiece {
  std::size_t begin = 0;
  std::size_t end = 0;
  int first_line = 1;
  int last_line = 1;
  bool holds_tokens = false;
  bool ends_at_stop = false;
  bool operator==(const ErlangPiece&) const = default;
};

// The pieces of `text`, in order, covering it whole; none for an empty text.
std::vector<ErlangPiece> erlang_pieces(std::string_view text);

// The Erlang function scan by pieces and of the whole text (which also keeps the file's cohesion
// reading and the clauses' measure readings, as the scan does).
const PieceScanRow& erlang_piece_scan();

}  // namespace hotspots_lumora::languages
