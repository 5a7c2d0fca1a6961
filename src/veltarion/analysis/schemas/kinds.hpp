#pragma once

// Value tests shared by the analysis schemas.

#include "veltarion/schemas/facility.hpp"

namespace veltarion::analysis::specs::kinds {

using schemas::SpecPtr;

SpecPtr any_value();
SpecPtr text();
SpecPtr boolean();
// A 64-bit integer of 0 or more (3.0 is no natural number).
SpecPtr natural();
SpecPtr integer();
// Any number: integer, double or exact ratio.
SpecPtr number();
SpecPtr nullable_text();

}  // namespace veltarion::analysis::specs::kinds
