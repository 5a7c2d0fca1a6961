#pragma once

// The message of the exception a call throws, or "no error": lets a table of cases pin error
// texts next to results.

#include <exception>
#include <string>

namespace vx_test {

template <class F>
std::string error_of(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace vx_test
