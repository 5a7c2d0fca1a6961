/*
 * Derives a keyed token from an identifier, with the key made of the caller's base followed by the
 * suffix.
 */
#include "veltarion/features/event_tracking/util.hpp"

#include "veltarion/devtools/config.hpp"
#include "veltarion/features/security/tokens.hpp"

namespace veltarion::features::event_tracking {

std::string anonymization_suffix() {
  auto configured = devtools::config::getenv(kAnonymizationSuffixSetting);
  // An empty setting counts as unset, so the default applies.
  if (configured && !configured->empty()) return *configured;
  return kDefaultAnonymizationSuffix;
}

std::optional<std::string> anonymize_string(const std::optional<std::string>& plaintext,
                                            const std::optional<std::string>& secret_base) {
  if (!plaintext) return std::nullopt;
  // A missing base leaves the suffix alone as the key.
  return security::tokens::b64_token(plaintext, secret_base.value_or("") + anonymization_suffix());
}

}  // namespace veltarion::features::event_tracking
