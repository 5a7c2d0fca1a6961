#pragma once

// Masking of credentials in log text: each secret value becomes "***" while the words that
// introduce it stay, so a masked line still shows what kind of value was there. Covers header
// lines, printed records (EDN keys with a leading colon, and JSON), query parameters and user
// information in http(s) URLs.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltarion/util/regex.hpp"

namespace veltarion::util::log {

inline constexpr const char* kSecretReplacement = "***";

// Each pattern's first group is the prefix that is kept; the rest of its match is the secret.
const std::vector<Regex>& secrets_log_patterns();

// Applies the patterns in order, each to the output of the one before, replacing every match
// by its first group followed by `replacement`. Absent stays absent.
std::optional<std::string> mask_secrets(const std::vector<Regex>& patterns, std::string_view replacement,
                                        const std::optional<std::string>& message);
std::string mask_secrets(const std::vector<Regex>& patterns, std::string_view replacement, std::string_view message);
inline std::string mask_secrets(const std::vector<Regex>& patterns, std::string_view replacement,
                                const std::string& message) {
  return mask_secrets(patterns, replacement, std::string_view(message));
}

std::optional<std::string> mask_secrets_in_log(const std::optional<std::string>& message);
std::string mask_secrets_in_log(std::string_view message);
// Exact matches for the common argument types, so no call is ambiguous.
inline std::string mask_secrets_in_log(const std::string& message) { return mask_secrets_in_log(std::string_view(message)); }
inline std::string mask_secrets_in_log(const char* message) { return mask_secrets_in_log(std::string_view(message)); }

}  // namespace veltarion::util::log
