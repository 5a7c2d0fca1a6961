#pragma once

// Whether a PHP function body uses a field. The cohesion listener names fields with their
// "$" escaped ("\$total"), so the field is itself a pattern: the body matches when the field
// stands after the start, a non-word character or "return" and before a non-word character
// ("return$total;"), or when "$this->" and the field's bare name stand there
// ("$this->total;"). Blanks around the arrow are not allowed.

#include <string_view>

namespace hotspots_lumora::languages {

// Both patterns of a field are compiled once and reused while the same field is matched
// against one function after the other (per thread). A field that is no valid pattern
// throws veltarion::util::PatternSyntaxError; a match over its limit is no match.
bool php_reference_to(std::string_view field, std::string_view body);

}  // namespace hotspots_lumora::languages
