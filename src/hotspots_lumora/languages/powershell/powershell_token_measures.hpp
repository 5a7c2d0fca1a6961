#pragma once

// The PowerShell complexity and nesting of a text read from its tokens alone, for texts the
// grammar parses without an error or a repair: every '{', '(' and '[' closed by its own kind
// in turn, none nested deeper than a parse allows. On such a text the grammar's trees are
// fixed by a few local rules (see each function), so the tokens give the measures without a
// parse, a tree of one node per token or its walk; any other text goes to the grammar.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/complexity/nested_complexity_extractors.hpp"

namespace hotspots_lumora::languages::powershell {

// A text whose braces alone fail to pair, read as the nesting row reads it: braces paired in
// turn, each '}' that closes none dropped and each '{' still open at the end closed after the
// last token, on its line. `brackets` holds each token's bracket ('{', '}', '(', ')', '[', ']')
// or 0, EOF left out.
struct BracesPaired {
  std::vector<std::size_t> dropped;  // the closers that close nothing, ascending
  std::size_t closed_at_end = 0;
};

// The pairing of such a text; nothing where its braces pair already, where the mended text's
// brackets of other kinds would still not nest (a '}' that closes no brace inside a
// parenthesis, a '{' left open inside one), or where more braces stay open than a parse keeps
// open (past that the parse closes them where they stand, and the grammar reads the text).
std::optional<BracesPaired> braces_paired_in_turn(std::span<const char32_t> brackets);

// The measures' lexing (PowerShellMeasureLexer) of a text the grammar reads without a repair,
// or of one whose braces alone fail to pair, mended as the nesting grammar reads it
// (with_braces_paired in its .cpp); nothing for any other text.
std::optional<std::vector<LexedToken>> tokens_read_as_they_are(std::string_view text);

// The nesting of a text over tokens_read_as_they_are, as the nesting grammar's walk records it.
// Nothing where those are none or where the scan leaves the text to the grammar (a do loop's
// condition that begins with a parenthesis, whose reading turns on the engine's choice between
// two parses). Observes cancellation.
std::optional<recommendations::complexity::NestingResult> nesting_in(std::string_view text);

}  // namespace hotspots_lumora::languages::powershell

namespace hotspots_lumora::languages {

// The PowerShell nesting grammar as the nesting row runs it, for the texts the token pass
// leaves to it: a text whose braces alone fail to pair read with them paired in turn.
recommendations::complexity::NestedComplexityParser power_shell_nesting_grammar();

}  // namespace hotspots_lumora::languages
