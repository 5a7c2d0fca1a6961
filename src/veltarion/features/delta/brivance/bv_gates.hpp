#pragma once

// The quality-gate settings' side of the custom quality-gates file: its template as the text
// the `custom-quality-gates-template` command prints.

#include <string>

#include "veltarion/util/value.hpp"

namespace veltarion::features::delta::brivance::bv_gates {

// The template, pretty-printed: two-space indentation, `"name" : value`, arrays on the line of
// their bracket, line feeds only and no line break at the end. The same text on every call.
std::string template_as_string();

// The enabled gates of a project: the gate map of its preset (`qg-preset`) over its per-gate
// flags (`qg-hotspot-decline?` for "hotspot-decline" and so on), plus "qg-preset" with the
// preset's name. Under the preset "global" the global settings stand in for the project's.
// Keys are read as keywords or texts; the result's keys are texts.
util::Value enabled_gates_star(const util::Value& project_settings, const util::Value& global_settings);

}  // namespace veltarion::features::delta::brivance::bv_gates
