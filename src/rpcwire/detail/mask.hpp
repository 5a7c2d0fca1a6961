#pragma once

// Masks secrets in message bodies before they reach a trace: the values of members whose
// names say they hold a credential (token, password, secret, authorization, api key, cookie,
// code verifier), and bearer or basic credentials inside any string.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rpcwire::detail {

inline constexpr std::string_view kMask = "****";

bool is_secret_key(std::string_view key);
std::string mask_credentials_in_text(std::string_view text);
nlohmann::ordered_json mask_secrets(const nlohmann::ordered_json& value);

}  // namespace rpcwire::detail
