#pragma once

// How much memory a value takes, for caches bounded by size rather than by entries.

#include <cstddef>

#include <nlohmann/json_fwd.hpp>

#include "veltarion/util/value.hpp"

namespace veltarion::util {

// The memory a value takes, its own slot included, in bytes. Items shared between copies count
// once per reference, so the figure is an upper bound for values that share parts.
std::size_t approximate_bytes(const Value& v);
// The same for a JSON document.
std::size_t approximate_bytes(const nlohmann::ordered_json& json);

}  // namespace veltarion::util
