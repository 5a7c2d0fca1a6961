#pragma once

// Dynamic values print as their EDN text in test failures.

#include <ostream>

#include "veltarion/util/value.hpp"

namespace veltarion::util {

inline void PrintTo(const Value& v, std::ostream* os) { *os << to_edn(v); }

}  // namespace veltarion::util
