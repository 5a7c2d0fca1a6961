#pragma once

// Stable pseudonyms for personal identifiers before they leave the machine.

#include <optional>
#include <string>

namespace veltarion::features::event_tracking {

// The setting that holds the anonymisation key suffix, and its default. Every component that
// must produce the same pseudonyms has to use the same suffix.
inline constexpr const char* kAnonymizationSuffixSetting = "VX_ANONYMIZATION_KEY_SUFFIX";
inline constexpr const char* kDefaultAnonymizationSuffix = "q7Rk2vXe9LmP4sTz8WcN3hB";
std::string anonymization_suffix();

// The keyed token of `plaintext` under the key `secret_base` + suffix; absent for no plaintext.
std::optional<std::string> anonymize_string(const std::optional<std::string>& plaintext,
                                            const std::optional<std::string>& secret_base);

}  // namespace veltarion::features::event_tracking
