#pragma once

// Glob patterns as users write them for file selections, turned into regular-expression text.
//
// "*" matches within one path segment, "?" one character other than "/", "**/" zero or more
// whole directories and a final "**" anything; "{a,b}" gives alternatives (no nesting),
// "[...]" a class that never matches "/" ("!" first negates it), "\" quotes the next
// character. The result has no anchors and relies on non-capturing groups and class
// intersection ("&&"), which `veltarion::util::Regex` understands. Matching is
// case-sensitive.

#include <string>
#include <string_view>

#include "veltarion/util/regex.hpp"

namespace veltarion::util {

// Throws PatternSyntaxError (description, the glob after star runs are collapsed, and a
// position counted in characters of that glob) for a malformed glob.
std::string glob_to_regex(std::string_view glob);

}  // namespace veltarion::util
