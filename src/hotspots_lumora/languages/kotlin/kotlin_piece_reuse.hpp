#pragma once

// An edit of a Kotlin file changes one function or class or a few, and an editor sends the
// whole text again on each keystroke. The function scan of a text most of whose top-level
// declarations this process read before (in this text's last version, or in any file) lexes
// the text, parses only the pieces it has not read, each alone, and takes what it found in the
// others from its readings of them, their lines moved to where they now stand.
//
// The scan's grammar reads a file as a run of top-level elements (functions, classes and
// objects with their bodies, properties, blocks, and every other token one at a time), so a
// text is cut before each `fun`, `class` or `object` that begins a line at its first column
// outside every bracket, or the modifiers and annotations before one on its line (`data
// class`, `private inline fun`, `@JvmStatic fun`, `enum class`), with no brace before the word.
// Every rule that reads on over single tokens stops at such a run: a class's header at the
// word (or at an annotation), an expression body at a token that no operator precedes, a
// return type at the word. So what a piece's elements are does not turn on the piece after it
// but where its last token could take the next one (an operator, a modifier, `data class`
// without a name) or a `fun` was read as a lone token (a function without a body, whose return
// type reads on over the next run). A piece runs from the start of its line to the end of its
// last token's line; a reading is taken only for the same tokens (a digest of their kinds and
// spans), and only from a scan of the whole text that parsed without repair, where each cut
// starts a top-level element and each function lies in one piece.

#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/scans/kept_pieces.hpp"

namespace hotspots_lumora::languages {

// The pieces of `text`, lexed as the scan lexes it, in order; none where nothing can be cut.
std::vector<TextPiece> kotlin_pieces(std::string_view text);

// The Kotlin function scan by pieces and of the whole text.
const PieceScanRow& kotlin_piece_scan();

}  // namespace hotspots_lumora::languages
