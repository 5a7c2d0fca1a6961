#pragma once

// Bodies that Scala writes by indentation instead of braces: a class, object, trait or enum
// whose header ends in ':' at the end of its line, a `given ... with`, an `extension (...)`
// followed by its methods on the lines below, and, in a file that writes any of those so or
// holds a def whose indented body has a local definition (a `val`, a `def`) at its own level, a
// def whose body goes on over the indented lines after its head. The function scan reads only
// braces, so each such region is given a brace of no characters after the token that opens it
// and one after its last token: the grammar then reads the region as it reads the same text
// written with braces (a def's end, the scope of the methods inside).
//
// A region ends before the first later line that begins no further right than the line that
// opened it, outside brackets opened inside the region (blank lines and comments hold no tokens,
// so they end nothing), at a closer of a bracket opened before it, or at the end of the text. An
// end marker (`end M`, `end f`) on the first line that begins as far right as the opening line
// is the region's last line: its two words are left out and the closer put in their place.
//
// A text with none of those regions (Scala 2, braces at any indentation) is left as it is: a
// def whose body runs on over the lines after a '=' then reads as before, up to the next
// member. (A Scala 2 member indented further than the def before it is no local definition
// where it begins left of the def's body, or where it has a member's own modifier.)

#include <vector>

#include <antlr4-runtime.h>

#include "ScalaParser.h"

namespace hotspots_lumora::languages {

class ParseTokenStream;

// Braces the indentation regions of `all` (the tokens of the filled `stream`, end of file last)
// in the stream; answers whether it changed them: not for a text without a class, object, trait,
// enum, given or extension body written by indentation, nor a def's holding a local definition.
bool brace_indentation_regions(ParseTokenStream& stream, const std::vector<antlr4::Token*>& all,
                               const antlr4::dfa::Vocabulary& vocabulary);

}  // namespace hotspots_lumora::languages
