#include "veltarion/devtools/errors.hpp"

namespace veltarion::devtools {

UserFacingError::UserFacingError(const std::string& message, nlohmann::ordered_json data)
    : std::runtime_error(message), data_(std::move(data)) {
  if (!data_.is_object()) data_ = nlohmann::ordered_json::object();
  data_["suppress-stack-trace"] = true;
}

std::optional<int> UserFacingError::exit_code() const {
  auto it = data_.find("exit-code");
  if (it != data_.end() && it->is_number_integer()) return it->get<int>();
  return std::nullopt;
}

void throw_at_user(const std::string& message, nlohmann::ordered_json data) {
  throw UserFacingError(message, std::move(data));
}

}  // namespace veltarion::devtools
