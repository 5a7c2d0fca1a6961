// The table rows of Scala. The scan's one tree also gives the file's cohesion reading: the
// cohesion measure parses the same text with the same grammar from the same start rule. The
// scan reads again only the top-level definitions it has not read (scala_piece_reuse.hpp).

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/scala/scala_piece_reuse.hpp"

namespace hotspots_lumora::languages {

namespace {

const ParserRegistration scala_rows({".scala"}, [] {
  return ParserRegistration::Rows{
    {".scala", "Scala", 49, scala_piece_scan().scan()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
