#pragma once

// Errors that carry data. `ErrorWithData` is an ordinary failure with a record attached (the
// command boundary reports it as unexpected). `UserFacingError`, raised by `throw_at_user`, is
// meant for the user: the boundary prints its data as JSON without a stack trace and exits
// with its `exit-code` (10 unless it carries another).

#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "veltarion/util/call_stack.hpp"

namespace veltarion::devtools {

class ErrorWithData : public std::runtime_error, public util::WithCallStack {
 public:
  ErrorWithData(const std::string& message, nlohmann::ordered_json data);
  const nlohmann::ordered_json& data() const { return data_; }

 protected:
  nlohmann::ordered_json data_;
};

class UserFacingError : public ErrorWithData {
 public:
  // The data starts as {"suppress-stack-trace": true} with the caller's fields laid over it,
  // so a caller may even clear the flag (the error is then handled as unexpected).
  UserFacingError(const std::string& message, nlohmann::ordered_json data);
  // The data's integer `exit-code`; absent, null or false count as none.
  std::optional<int> exit_code() const;
};

// The type name a user-facing error reports as its `cause`.
inline constexpr const char* kUserFacingErrorType = "UserFacingError";

inline constexpr int kJsonExitCode = 10;
inline constexpr int kCreditInfoExitCode = 11;
// A one-shot analysis that went past its memory ceiling (the message on standard error).
inline constexpr int kMemoryCeilingExitCode = 12;

[[noreturn]] void throw_at_user(const std::string& message,
                                nlohmann::ordered_json data = nlohmann::ordered_json::object());

// True for an error whose data sets `suppress-stack-trace` to anything but null or false.
bool is_user_facing(const std::exception& error);

// The `DevtoolsError` JSON of a user-facing error (its data without `suppress-stack-trace` and
// `exit-code`, or {cause, message} when nothing remains) and the exit code to end with.
struct JsonAndExitCode {
  std::string json;
  int exit_code = kJsonExitCode;
};
JsonAndExitCode json_and_exit_code(const ErrorWithData& error);

// The editor tool's handler: a user-facing error is written as JSON on standard output (no line
// break after it) and gives its exit code; anything else prints its trace and the report
// request on standard error and gives 1.
int json_error_handler(const std::exception& error);

// The plain command-line handler: a user-facing error is logged as text, anything else is
// reported as unexpected and recorded in the local event log; both give 1.
int handle_user_facing_exceptions(const std::exception& error);

// Prints the error's type, message, call stack (where it carries one) and chain of nested
// causes on standard error, then logs the report request.
void handle_unexpected_error(const std::exception& error);

// Wraps a lower-layer failure for the user: the JSON shows `message` "<type>: '<message>'".
[[noreturn]] void re_throw_at_user(const std::exception& error, const std::string& context_message);

// The readable type name of an error object.
std::string error_type_name(const std::exception& error);

// The error contract of the internal documentation.
void print_error_docs();

inline constexpr const char* kUnexpectedErrorReport =
    "\nAn unexpected error occured. Please report this, including any stack trace above to the Veltarion support.";

}  // namespace veltarion::devtools
