#pragma once

// Whether a PHP function body uses a field. The cohesion listener names fields with their
// "$" escaped ("\$total"), so the field is itself a pattern: the body matches when the field
// stands after the start, a character that ends names or "return" and before a character that
// ends names ("return$total;"), or when "$this->" and the field's bare name stand there
// ("$this->total;"). Blanks around the arrow are not allowed. PHP's names take every character
// beyond ASCII: only ASCII characters but word characters end one.

#include <string_view>

namespace hotspots_lumora::languages {

// Both patterns of a field are compiled once and reused while the same field is matched
// against one function after the other (per thread). A field that is no valid pattern
// throws veltarion::util::PatternSyntaxError; a match over its limit is no match.
bool php_reference_to(std::string_view field, std::string_view body);

}  // namespace hotspots_lumora::languages
