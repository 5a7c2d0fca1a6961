#pragma once

// The nesting of one Java method in one pass over its tokens.
//
// The nesting grammar is ambiguous around single-statement bodies: a `plain_line` runs to the
// next ';' and may take braces with it, so whether 'else' starts an else clause can depend on
// every token up to the end of the method, and the generic parser's full-context prediction
// looks that far ahead at every such choice (quadratic in the length of a braced else-if
// chain). This scan gives the grammar's trees with a local rule instead: a construct is taken
// when its header fits its rule and the tokens it reads as plain (conditions, for-head parts,
// a single-statement body) open as many braces as they close; otherwise its keyword is a plain
// token. On text whose braces balance this is the grammar's own choice everywhere except where
// one plain body's unbalanced braces are made good by another's further on; there it keeps the
// branch a reader sees rather than one that swallows half a block.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

// One token of the nesting lexer: its type and 1-based line.
struct NestingToken {
  std::size_t type = 0;
  int line = 0;
};

// Frames of open braces beyond which the scan leaves the text to the grammar's parser, whose
// own depth limit then decides (runaway nesting fails the parse there).
inline constexpr std::size_t kMaxScanNesting = 400;

// Records the method's constructs and counted operators into `recorder`. `tokens` ends with
// EOF. Answers false, recording nothing, when the text has no such parse (a '}' that no
// block opened, a block left open at the end) or nests deeper than kMaxScanNesting: the
// caller then parses with the grammar. Observes cancellation.
bool scan_java_nesting(std::span<const NestingToken> tokens, nestedcomplexity::NestedLogicRecorder& recorder);

// The nesting result of one method's text by the scan; nothing where the scan declines.
std::optional<recommendations::complexity::NestingResult> scan_java_nesting_text(std::string_view text);

// The Java nesting parse function: the scan, and the grammar's two-stage parse where it
// declines.
recommendations::complexity::NestedComplexityParser java_nesting_parser(std::string id);

}  // namespace hotspots_lumora::languages
