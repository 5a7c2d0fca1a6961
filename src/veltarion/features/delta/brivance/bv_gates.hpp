#pragma once

// The quality-gate settings' side of the custom quality-gates file: its template as the text
// the `custom-quality-gates-template` command prints.

#include <string>

namespace veltarion::features::delta::brivance::bv_gates {

// The template, pretty-printed: two-space indentation, `"name" : value`, arrays on the line of
// their bracket, line feeds only and no line break at the end. The same text on every call.
std::string template_as_string();

}  // namespace veltarion::features::delta::brivance::bv_gates
