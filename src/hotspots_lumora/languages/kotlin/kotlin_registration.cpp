// The Kotlin row of the language parser table, listed after Java. The scan's one tree also
// gives the file's cohesion reading (the cohesion measure parses the same text with the same
// grammar from the same start rule) and each function's arguments. Its tokens are read by the
// scan lexer's hand-written twin, whose lexing of the file also gives the measures' tokens of
// it for the nesting of the whole file. The scan reads again only the top-level declarations
// it has not read (kotlin_piece_reuse.hpp).

#include "hotspots_lumora/languages/kotlin/kotlin_piece_reuse.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"

namespace hotspots_lumora::languages {

namespace {

const ParserRegistration kotlin_rows({".kt"}, [] {
  return ParserRegistration::Rows{
    {".kt", "Kotlin", 41, kotlin_piece_scan().scan()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
