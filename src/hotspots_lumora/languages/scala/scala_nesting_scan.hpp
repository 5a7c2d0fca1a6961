#pragma once

// The nesting of a Scala body that holds no construct: its tree is blocks and single tokens
// only, so where its braces pair it nests nothing and is answered from its tokens in one pass,
// without the nesting grammar's parse (whose predictions over every token of a body were about
// a third of a cold Scala review). Any other body is left to the grammar.

#include <optional>
#include <string_view>

#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

// The nesting result of a body without if, else, for, foreach, while, do or match whose braces
// pair (and nest no deeper than the scans keep); nothing for any other body.
std::optional<recommendations::complexity::NestingResult> scan_scala_plain_nesting(std::string_view text);

}  // namespace hotspots_lumora::languages
