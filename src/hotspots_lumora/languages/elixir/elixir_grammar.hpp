#pragma once

// How every Elixir parse is made: the one grammar, its lexer that closes a last line without
// a line break, its parser that never predicts with full context, and the start rule of the
// function scan and the function-level measures. The scan's parser passes bodies over
// (ElixirScanParser); the measures' reads them. The scan lexes the file and keeps that
// lexing for its pieces (elixir_measure_tokens.hpp).

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/elixir/elixir_bounded_parser.hpp"
#include "hotspots_lumora/languages/elixir/elixir_measure_tokens.hpp"
#include "hotspots_lumora/languages/elixir/elixir_text_lexer.hpp"

namespace hotspots_lumora::languages {

inline auto* elixir_translationunit(generated::ElixirParser& p) { return p.translationunit(); }

template <class Listener, class Lexer = ElixirMeasureLexer, class Parser = ElixirBoundedParser>
auto elixir_grammar() {
  return parser_spec<Lexer, Parser, Listener>(elixir_translationunit);
}

}  // namespace hotspots_lumora::languages
