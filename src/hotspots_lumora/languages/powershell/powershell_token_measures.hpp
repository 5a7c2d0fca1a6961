#pragma once

// The PowerShell complexity and nesting of a text read from its tokens alone, for texts the
// grammar parses without an error or a repair: every '{', '(' and '[' closed by its own kind
// in turn, none nested deeper than a parse allows. On such a text the grammar's trees are
// fixed by a few local rules (see each function), so the tokens give the measures without a
// parse, a tree of one node per token or its walk; any other text goes to the grammar.

#include <optional>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/lexed_token_source.hpp"
#include "hotspots_lumora/recommendations/complexity/nested_complexity_extractors.hpp"

namespace hotspots_lumora::languages::powershell {

// Whether the grammar reads these PowerShell tokens of decoded text (EOF last) as they are: their
// brackets nest, within the parse's depth limit. The grammar's parse repairs or refuses any
// other text as it always has.
bool reads_without_repair(const std::vector<LexedToken>& tokens, std::u32string_view chars);

// The decisions of such tokens: every decision token (the complexity grammar reads each as a
// decision wherever it stands; braces only group).
int decisions_of(const std::vector<LexedToken>& tokens);

// The nesting of such tokens, as the nesting grammar's walk records it. Nothing where the scan
// leaves the text to the grammar (a do loop's condition that begins with a parenthesis, whose
// reading turns on the engine's choice between two parses). Observes cancellation.
std::optional<recommendations::complexity::NestingResult> nesting_of(const std::vector<LexedToken>& tokens);

// The same for a text, lexed here: nothing where its brackets do not nest or the scan leaves
// it to the grammar.
std::optional<recommendations::complexity::NestingResult> nesting_in(std::string_view text);

}  // namespace hotspots_lumora::languages::powershell
