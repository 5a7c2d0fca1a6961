#pragma once

// Traces how long a computation took, formatting nothing unless trace logging is on.

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

#include <spdlog/spdlog.h>

namespace hotspots_lumora::diagnostics {

// A double in the shortest form that reads back as the same number, with at least one digit
// after the point, and in exponent form ("1.5E-4") below 1e-3 and from 1e7.
std::string format_shortest_double(double value);

// "Elapsed time: <ms> msecs".
std::string elapsed_time_message(double elapsed_ms);

inline std::int64_t monotonic_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Runs `body`, then traces its elapsed time; a body that throws logs no time.
template <class Body>
decltype(auto) with_exe_time_info(Body&& body) {
  const std::int64_t start = monotonic_ns();
  decltype(auto) result = std::forward<Body>(body)();
  if (spdlog::should_log(spdlog::level::trace)) {
    spdlog::trace("{}", elapsed_time_message(static_cast<double>(monotonic_ns() - start) / 1000000.0));
  }
  return result;
}

}  // namespace hotspots_lumora::diagnostics
