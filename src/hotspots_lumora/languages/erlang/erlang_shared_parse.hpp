#pragma once

// The Erlang function scan and the cohesion measure read the whole file with the same grammar,
// lexer (the generated one's hand-written twin) and start rule; the scan's one tree also gives
// the cohesion reading of the file (its clauses: Erlang modules have no fields) and the clause
// measures' readings of the clauses that stand on their own lines.

#include "ErlangParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/erlang/erlang_lexer.hpp"
#include "hotspots_lumora/languages/erlang/erlang_predictions.hpp"

namespace hotspots_lumora::languages {

template <class Listener>
auto erlang_forms_spec() {
  return parser_spec<ErlangScanLexer, ErlangFormsParser, Listener>(
      [](ErlangFormsParser& p) { return p.forms(); });
}

}  // namespace hotspots_lumora::languages
