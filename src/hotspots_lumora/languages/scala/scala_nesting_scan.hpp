#pragma once

// The nesting of one Scala function in one pass over its nesting tokens, without the nesting
// grammar's parse, whose predictions over every token of a body were a third to a half of a
// cold Scala review: every construct decision there reads ahead to the end of the construct (a
// braced body reads alike as a block and as a plain line), so its caches rarely answer. The
// scan takes a construct at its keyword where its rule can read all of it from there, in the
// order the grammar tries them, and the keyword as a single token elsewhere, as the grammar's
// choice between a construct and a single token does on text whose braces pair.

#include <optional>
#include <string_view>

#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

// The nesting result of one function's text; nothing where the scan declines (braces that do
// not pair, nesting deeper than the scans keep, a brace in a condition or a match scrutinee's
// arguments), which the grammar then reads.
std::optional<recommendations::complexity::NestingResult> scan_scala_nesting(std::string_view text);

}  // namespace hotspots_lumora::languages
