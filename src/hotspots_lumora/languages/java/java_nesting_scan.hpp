#pragma once

// The nesting of one Java method in one pass over its tokens: the shared scan of the
// if/else/switch/for/while/do nesting grammars (nestedcomplexity/nesting_scan.hpp) over the
// Java nesting lexer's tokens, whose for-each loop is tried before the counting loop.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"

namespace hotspots_lumora::languages {

// Records the method's constructs and counted operators into `recorder`; false, recording
// nothing, where the scan declines (scan_nesting).
bool scan_java_nesting(std::span<const NestingToken> tokens, nestedcomplexity::NestedLogicRecorder& recorder);

// The nesting result of one method's text by the scan; nothing where the scan declines.
std::optional<recommendations::complexity::NestingResult> scan_java_nesting_text(std::string_view text);

// The Java nesting parse function: the scan, and the grammar's two-stage parse where it
// declines.
recommendations::complexity::NestedComplexityParser java_nesting_parser(std::string id);

}  // namespace hotspots_lumora::languages
