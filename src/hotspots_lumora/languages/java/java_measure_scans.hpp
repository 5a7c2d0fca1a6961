#pragma once

// The Java complexity, nesting and assertion-run measures read in one pass over their lexers'
// tokens, with the grammars' parses where a scan declines.
//
// Decisions: every token sequence has a parse in the complexity grammar, and each of its
// decision patterns is a run of at most four tokens, so a decision is taken wherever its
// pattern starts and a token is plain otherwise: counting those runs gives the grammar's count
// without building a tree of one node per token.
//
// Nesting: the shared scan of the if/else/switch/for/while/do nesting grammars
// (nestedcomplexity/nesting_scan.hpp) over the Java nesting lexer's tokens, whose for-each loop
// is tried before the counting loop.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

// The decisions in `types` (token types of the complexity lexer, ending with EOF).
// Observes cancellation.
int count_java_decisions(std::span<const std::size_t> types);

// The Java complexity parse function.
recommendations::ComplexityParser java_complexity_parser(std::string id);

// The same over what `measured` makes of each text (a part of it, or a copy with some
// characters blotted out).
recommendations::ComplexityParser java_complexity_parser(std::string id, std::string (*measured)(std::string_view));

// Records the method's constructs and counted operators into `recorder`; false, recording
// nothing, where the scan declines (scan_nesting).
bool scan_java_nesting(std::span<const NestingToken> tokens, nestedcomplexity::NestedLogicRecorder& recorder);

// The nesting result of one method's text by the scan; nothing where the scan declines.
std::optional<recommendations::complexity::NestingResult> scan_java_nesting_text(std::string_view text);

// The Java nesting parse function: the scan, and the grammar's two-stage parse where it
// declines.
recommendations::complexity::NestedComplexityParser java_nesting_parser(std::string id);

// The assertion groups of one test function in one pass over the tokens of `text`, without a
// tree. Every token sequence has a parse in the assertion grammar, and a run of statements
// there is exactly a run of 'assert', at least one other token and the first ';' after it:
// each such run is one group. Observes cancellation.
AssertionGroups java_assertion_groups(std::string_view text);

}  // namespace hotspots_lumora::languages
