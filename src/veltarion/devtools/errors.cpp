/*
 * Defines the errors that carry JSON data and turns a caught exception into output and an exit
 * code. A flag inside the data, not the C++ type, decides whether an error is meant for the user;
 * both handlers test it first. User-facing errors become a log line or JSON on standard output,
 * while others get a stack trace on standard error and a general report. The flag is removed
 * before the data is shown.
 */
#include "veltarion/devtools/errors.hpp"

#include <cxxabi.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <typeinfo>

#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/formatting.hpp"
#include "veltarion/errors/formatting.hpp"
#include "veltarion/devtools/service_config.hpp"
#include "veltarion/devtools/telemetry.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/json.hpp"

namespace veltarion::devtools {
namespace {

// The flag goes in first and the caller's entries after it, so data that itself holds
// "suppress-stack-trace": false wins and makes the error count as unexpected. Data that isn't an
// object is dropped.
nlohmann::ordered_json with_flag(const nlohmann::ordered_json& data) {
  nlohmann::ordered_json merged = {{"suppress-stack-trace", true}};
  if (data.is_object()) {
    for (const auto& [key, value] : data.items()) merged[key] = value;
  }
  return merged;
}

// Only a missing key, null and false count as false; 0 and "" count as true.
bool truthy(const nlohmann::ordered_json& data, const char* key) {
  auto it = data.find(key);
  return it != data.end() && !it->is_null() && !(it->is_boolean() && !it->get<bool>());
}

const ErrorWithData* as_data_error(const std::exception& error) { return dynamic_cast<const ErrorWithData*>(&error); }

void print_trace(const std::exception& error) { std::cerr << errors::formatting::readable_stack_trace_for(error); }

// A failure to record the event must not hide the error being reported.
void log_event(const std::string& event_name, const nlohmann::ordered_json& data, bool telemetry_override) {
  try {
    // The qualified name matters: a plain log_event would call this wrapper again.
    telemetry::log_event(event_name, data, telemetry_override);
  } catch (const util::Interrupted&) {
    // An interruption is passed on, not swallowed as a failed recording. When it happens,
    // handle_user_facing_exceptions ends here without printing its final report.
    throw;
  } catch (const std::exception& e) {
    spdlog::debug("Could not log telemetry event: {}", e.what());
  }
}

void print_error(const ErrorWithData& error) {
  nlohmann::ordered_json data = error.data();
  // Only the flag is removed; an "exit-code" entry stays visible in the printed data.
  data.erase("suppress-stack-trace");
  if (!data.empty()) {
    spdlog::error("{}, {}", error.what(), formatting::generate_edn(data));
  } else {
    spdlog::error("{}", error.what());
  }
}

int report_as_json(const ErrorWithData& error) {
  const auto [json, code] = json_and_exit_code(error);
  std::cout << json << std::flush;
  return code;
}

}  // namespace

// Data is always an object afterwards, possibly an empty one, so later lookups and erasures by key
// need no type check.
ErrorWithData::ErrorWithData(const std::string& message, nlohmann::ordered_json data)
    : std::runtime_error(message), data_(data.is_object() ? std::move(data) : nlohmann::ordered_json::object()) {}

UserFacingError::UserFacingError(const std::string& message, nlohmann::ordered_json data)
    : ErrorWithData(message, with_flag(data)) {}

// An exit code stored as text, such as "11", is ignored and gives nullopt.
std::optional<int> UserFacingError::exit_code() const {
  auto it = data_.find("exit-code");
  if (it != data_.end() && it->is_number_integer()) return it->get<int>();
  return std::nullopt;
}

void throw_at_user(const std::string& message, nlohmann::ordered_json data) {
  throw UserFacingError(message, std::move(data));
}

// Goes by the flag alone, so a plain ErrorWithData that carries it qualifies too. A true result
// also proves that as_data_error won't return null, which both handlers rely on when they
// dereference it.
bool is_user_facing(const std::exception& error) {
  const auto* data_error = as_data_error(error);
  return data_error && truthy(data_error->data(), "suppress-stack-trace");
}

std::string error_type_name(const std::exception& error) {
  // This type reports a fixed name, so the "cause" in the JSON output doesn't depend on namespace
  // or demangling.
  if (dynamic_cast<const UserFacingError*>(&error)) return kUserFacingErrorType;
  int status = 0;
  // __cxa_demangle returns memory from malloc, hence std::free as the deleter. If it fails, the
  // raw type name is used.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(typeid(error).name());
}

JsonAndExitCode json_and_exit_code(const ErrorWithData& error) {
  nlohmann::ordered_json data = error.data();
  int code = kJsonExitCode;
  if (auto it = data.find("exit-code"); it != data.end() && it->is_number_integer()) code = it->get<int>();
  // The code is read before its entry is erased. Data of just the flag and "exit-code": 11 is
  // empty after this and is replaced by cause and message, with exit code 11; if other entries
  // remain, they alone form the JSON.
  data.erase("suppress-stack-trace");
  data.erase("exit-code");
  if (data.empty()) {
    data = nlohmann::ordered_json{{"cause", error_type_name(error)}, {"message", error.what()}};
  }
  return {util::generate_string(data), code};
}

void handle_unexpected_error(const std::exception& error) {
  print_trace(error);
  std::cerr << std::flush;
  spdlog::error(kUnexpectedErrorReport);
}

// On the unexpected path nothing is written to standard output by this code, so a caller that
// reads JSON there finds none and has to look at the exit code 1.
int json_error_handler(const std::exception& error) {
  if (is_user_facing(error)) return report_as_json(*as_data_error(error));
  handle_unexpected_error(error);
  return 1;
}

// Returns 1 in both cases, even if the data names another exit code. The trace is printed before
// the event is recorded, so it is out whatever the recording does.
int handle_user_facing_exceptions(const std::exception& error) {
  if (is_user_facing(error)) {
    print_error(*as_data_error(error));
    return 1;
  }
  print_trace(error);
  log_event("veltarion.devtools.error-handling/unexpected-error", {{"message", error.what()}}, true);
  spdlog::error(kUnexpectedErrorReport);
  return 1;
}

// Never returns normally. A std::runtime_error with the text "disk full" becomes a user-facing
// error with the context message, whose data holds "std::runtime_error: 'disk full'"; an empty
// text leaves just the type name.
void re_throw_at_user(const std::exception& error, const std::string& context_message) {
  const std::string type = error_type_name(error);
  const std::string message = error.what();
  const std::string detail = message.empty() ? type : type + ": '" + message + "'";
  throw_at_user(context_message, {{"message", detail}});
}

void print_error_docs() {
  using formatting::bold;
  using formatting::italic;
  // The exit codes are written out as text here, so a change to one of the constants has to be
  // repeated in this list. The underline has 14 dashes, the length of the heading.
  std::cout << bold("Error handling") << "\n"
            << std::string(14, '-') << "\n"
            << "If there's an error, the API will return a non-zero exit code.\n\n"
            << " " << bold("* exit(1) ") << "  for internal API errors. Check " << italic("stderr")
            << " for stacktrace and report!\n"
            << " " << bold("* exit(10)") << "  for general API errors. " << italic("stdout")
            << " contains JSON output conforming to 'veltarion.devtools.ide.error-schema/DevtoolsError'.\n"
            << " " << bold("* exit(11)") << "  for refactoring API errors. " << italic("stdout")
            << " contains JSON output conforming to 'veltarion.devtools.ide.refactor.schema/CreditsInfoError'.\n"
            << " " << bold("* exit(12)") << "  when a review's analysis went past its memory ceiling "
            << "(VX_ANALYSIS_MEMORY_BYTES). " << italic("stderr") << " says so.\n";
}

}  // namespace veltarion::devtools
