#pragma once

// An edit of a Scala file changes one class or object or a few, and an editor sends the whole
// text again on each keystroke. The function scan of a text most of whose top-level
// definitions this process read before (in this text's last version, or in any file) lexes the
// text, parses only the pieces it has not read, each alone, and takes what it found in the
// others from its readings of them, their lines moved to where they now stand.
//
// The scan's grammar reads a file as a run of top-level elements (classes, objects and traits
// with their bodies, defs, tests, blocks, and every other token one at a time), so a text is
// cut before each definition that begins a line at its first column outside every bracket: a
// class, object, trait, def, val or var word, or the modifiers and annotations before one on
// its line (`case class`, `sealed abstract class`, `@tailrec final def`, `private[p] object`),
// with no brace before the word. Every rule that reads on over single tokens (a class's header
// looking for its body, a def's expression body, a return type) stops at such a word, so what a
// piece's elements are does not turn on the piece after it but where it reads a word that
// looks for what follows: a def without a body, or a test's word read as a lone token. A piece
// runs from the start of its line to the end of its last token's line (the blank and comment
// lines after it hold no token); a reading is taken only for the same tokens (a digest of
// their kinds and spans).
//
// A piece stands for its part of any text where its brackets pair and no such word of it is
// read as looking past it. Texts whose reading turns on the whole file are not cut: bodies
// written by indentation (which a whole file's style decides), the enum, given and extension
// bodies (whose methods' names turn on the other functions of the file) and a specs2 import
// (which reads on up to its name). A piece's reading is kept only from a scan of the whole text
// that parsed without repair, where each cut starts a top-level element and each function lies
// in one piece; anything else (a definition being typed, a text of one piece) is answered by a
// scan of the whole text, as without the readings.

#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/scans/kept_pieces.hpp"

namespace hotspots_lumora::languages {

// The pieces of `text`, lexed as the scan lexes it, in order; none where nothing can be cut.
std::vector<TextPiece> scala_pieces(std::string_view text);

// The Scala function scan by pieces and of the whole text.
const PieceScanRow& scala_piece_scan();

}  // namespace hotspots_lumora::languages
