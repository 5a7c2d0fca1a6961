#pragma once

// Checks a compact signature the way the portal does: recomputing it over the body with the
// shared key and the salt and stamp it carries must give it back.

#include <chrono>
#include <cstdint>
#include <string>

#include "veltarion/devtools/commands/sign.hpp"
#include "veltarion/util/encodings.hpp"
#include "veltarion/util/strings.hpp"

namespace vx_test {

inline bool signature_verifies(const std::string& body, const std::string& signature, const std::string& key) {
  namespace sg = veltarion::devtools::commands::sign;
  const auto parts = veltarion::util::split_any(signature, ".");
  if (parts.size() != 4) return false;
  const std::string salt = veltarion::util::b64u_decode(parts[2]);
  const std::string stamp = veltarion::util::b64u_decode(parts[3]);
  std::int64_t seconds = 0;
  for (unsigned char c : stamp) seconds = (seconds << 8) | c;
  const std::chrono::system_clock::time_point at{std::chrono::seconds(seconds)};
  return sg::compact_signature(sg::payload_json_to_obj(body), key, salt, at) == signature;
}

}  // namespace vx_test
