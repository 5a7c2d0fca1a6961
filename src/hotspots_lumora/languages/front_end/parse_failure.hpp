#pragma once

// The one way a parse fails: a logged ParseException naming the analysis and the file. An
// interruption passes through unchanged and unlogged, so a cancellation is never reported
// as a broken file.

#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/call_stack.hpp"

namespace hotspots_lumora::languages {

class ParseException : public std::runtime_error, public veltarion::util::WithCallStack {
 public:
  explicit ParseException(const std::string& message) : std::runtime_error(message) {}
};

// Rethrows `e` when it is an interruption, or the interruption it directly wraps
// (std::nested_exception one level deep); returns for anything else.
void rethrow_if_interrupted(std::exception_ptr e);

// Logs the failure at error level as "<message> <file_path>" and throws a ParseException
// with that text; an interruption is rethrown instead, unlogged.
[[noreturn]] void fail_parsing(std::exception_ptr e, std::string_view file_path, std::string_view message);

// Runs `body`; any ordinary failure (std::exception, runaway nesting included) becomes the
// ParseException of fail_parsing. Interruptions and running out of memory pass through.
template <class Body>
decltype(auto) with_parse_failures(std::string_view file_path, std::string_view message, Body&& body) {
  try {
    return std::forward<Body>(body)();
  } catch (const veltarion::util::Interrupted&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    fail_parsing(std::current_exception(), file_path, message);
  }
}

}  // namespace hotspots_lumora::languages
