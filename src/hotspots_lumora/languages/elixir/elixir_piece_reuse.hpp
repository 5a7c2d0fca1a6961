#pragma once

// An edit of an Elixir file changes one definition or a few, and an editor sends the whole
// text again on each keystroke. The function scan of a text most of whose definitions this
// process read before (in this text's last version, or in any file) lexes the text, parses
// only the pieces it has not read, each alone, and takes what it found in the others from its
// readings of them, their lines moved to where they now stand.
//
// The scan's grammar reads a file as a run of top-level elements (definitions, tests, and the
// module's other words one at a time), so a text is cut before each definition or test word
// that begins a line: a piece runs from there to the end of its last token's line (the blank
// and comment lines after it hold no token a reading counts). A cut is made only where the
// lexing of each piece alone cannot differ from the file's: no lexing step of a piece looks
// before the line break in front of it or past the one after it, and none starts with state
// carried in (inside a heredoc's text). A piece's reading is kept only from a scan of the whole
// text that parsed without repair and read its tokens as they are (no opener closed before
// the parse), where the cut starts a top-level element; a text is read from pieces only where
// its parse would read its tokens as they are too, and a piece read alone is taken only where
// it parsed so. Anything else (a definition being typed, a text of one piece) is answered by a scan of
// the whole text, as without the readings.

#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/scans/kept_pieces.hpp"

namespace hotspots_lumora::languages {

// The pieces of `text`, lexed as the scan lexes it, in order; none where it cannot be cut (a
// carriage return, a byte-order mark, nothing but line breaks, a last line left open).
std::vector<TextPiece> elixir_pieces(std::string_view text);

// The Elixir function scan by pieces and of the whole text (which also keeps the file's cohesion
// reading, as the scan does).
const PieceScanRow& elixir_piece_scan();

}  // namespace hotspots_lumora::languages
