#pragma once

// An edit of a PowerShell script changes one function or a few, and an editor sends the whole
// text again on each keystroke. The function scan of a text most of whose functions this
// process read before (in this text's last version, or in any file) lexes the text, parses
// only the pieces it has not read, each alone, and takes what it found in the others from its
// readings of them, their lines moved to where they now stand.
//
// The scan's grammar reads a script as a run of top-level elements (functions, classes, tests,
// script blocks, blocks, and every other token one at a time), so a text is cut before each
// `function` keyword that begins a line outside every bracket: a piece runs from the start of
// that line to the end of its last token's line (the blank and comment lines after it hold no
// token). The lexer's token at a place turns on the text from there on, but for a few looks at
// the characters beside a keyword, so a piece's tokens are told by a digest of their kinds and
// spans: a reading is taken only for the same tokens. A piece stands for its part of any text
// where its brackets pair and no word of it that could open a test or a class's declaration
// (`It`, `class`) was read as a lone token: such a word could take the next piece's tokens in
// another text. A piece's reading is kept only from a scan of the whole text that parsed
// without repair, where each cut starts a top-level element and each function lies in one
// piece; anything else (a function being typed, a text of one piece) is answered by a scan of
// the whole text, as without the readings.

#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/scans/kept_pieces.hpp"

namespace hotspots_lumora::languages {

// The pieces of `text`, lexed as the scan lexes it, in order; none where nothing can be cut.
std::vector<TextPiece> powershell_pieces(std::string_view text);

// The PowerShell function scan by pieces and of the whole text.
const PieceScanRow& powershell_piece_scan();

}  // namespace hotspots_lumora::languages
