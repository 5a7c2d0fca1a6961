#include "veltarion/devtools/errors.hpp"

namespace veltarion::devtools {

ErrorWithData::ErrorWithData(const std::string& message, nlohmann::ordered_json data)
    : std::runtime_error(message), data_(data.is_object() ? std::move(data) : nlohmann::ordered_json::object()) {}

namespace {
nlohmann::ordered_json with_flag(nlohmann::ordered_json data) {
  nlohmann::ordered_json merged = {{"suppress-stack-trace", true}};
  if (data.is_object()) {
    for (auto& [key, value] : data.items()) merged[key] = value;
  }
  return merged;
}
}  // namespace

UserFacingError::UserFacingError(const std::string& message, nlohmann::ordered_json data)
    : ErrorWithData(message, with_flag(std::move(data))) {}

std::optional<int> UserFacingError::exit_code() const {
  auto it = data_.find("exit-code");
  if (it != data_.end() && it->is_number_integer()) return it->get<int>();
  return std::nullopt;
}

void throw_at_user(const std::string& message, nlohmann::ordered_json data) {
  throw UserFacingError(message, std::move(data));
}

bool is_user_facing(const std::exception&) { return false; }

}  // namespace veltarion::devtools
