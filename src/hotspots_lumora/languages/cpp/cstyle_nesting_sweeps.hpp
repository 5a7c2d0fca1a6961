#pragma once

// The nesting of C and C++ function bodies, one variant of the code at a time: conditional
// compilation puts alternative versions of a body into one text, and each is measured by
// itself. The first sweep reads the #if side; only when it skipped an #else or #elif branch
// does a second sweep read the #else side, and the two results are joined. Each sweep is one
// pass over the nesting lexer's tokens; a sweep the pass declines (a text without a parse, or
// one whose directives do not pair) is the nesting grammar's parse.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"

#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

// What one sweep found. The shape entries keep their start lines.
struct NestingSweep {
  int nested_complexity = 0;
  std::vector<recommendations::complexity::ShapeEntry> nesting_shape;
  std::vector<recommendations::complexity::ConditionalEntry> complex_conditionals;
  bool has_pre_proc_else_block = false;  // the first sweep's answer only
};

// One reading of `text` by the one-pass scan; nothing where the scan declines.
std::optional<NestingSweep> scanned_nesting_sweep(std::string_view text, NestingReading reading);

// The same reading by the nesting grammar's parse.
NestingSweep parsed_nesting_sweep(std::string_view path, std::string_view text, NestingReading reading);

// The deeper nesting of the two, the distinct shape entries of both sorted by start line,
// and the first sweep's conditionals (those of the #else side are not reported).
NestingSweep join_sweeps(const NestingSweep& first, const NestingSweep& second);

// The nesting parse function of the C-family extensions.
recommendations::complexity::NestedComplexityParser cstyle_nested_parser(std::string id);

}  // namespace hotspots_lumora::languages
