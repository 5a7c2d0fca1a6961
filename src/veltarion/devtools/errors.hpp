#pragma once

// User-facing errors: failures meant for the user, printed without a stack trace.

#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace veltarion::devtools {

class UserFacingError : public std::runtime_error {
 public:
  // `data` is a JSON object of kebab-case fields; it always carries "suppress-stack-trace".
  UserFacingError(const std::string& message, nlohmann::ordered_json data);
  const nlohmann::ordered_json& data() const { return data_; }
  std::optional<int> exit_code() const;

 private:
  nlohmann::ordered_json data_;
};

[[noreturn]] void throw_at_user(const std::string& message,
                                nlohmann::ordered_json data = nlohmann::ordered_json::object());

}  // namespace veltarion::devtools
