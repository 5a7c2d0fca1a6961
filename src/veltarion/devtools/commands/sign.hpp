#pragma once

// Compact signatures: the data itself, an HMAC-SHA256 tag, a salt and a time stamp, as four
// unpadded Base64url parts joined by ".". The portal checks the tag with the key it shares with
// us; the salt and stamp make every signature of one payload different.

#include <chrono>
#include <optional>
#include <string>

#include "veltarion/cli/command_table.hpp"
#include "veltarion/util/value.hpp"

namespace veltarion::devtools::commands::sign {

// The setting that holds the shared signing key. There is no built-in key: without it,
// signing is a user-facing error.
inline constexpr const char* kSigningKeyVariable = "VX_SIGNING_KEY";

inline constexpr std::size_t kSaltSize = 12;

// The first JSON value of `text` (anything after it is ignored) as a value whose object member
// names are keywords; standard input read whole when no text is given. Raises the user-facing
// "Could not parse payload as json." for anything else, the empty text included.
util::Value payload_json_to_obj(const std::optional<std::string>& text);

// The configured key; a user-facing error when none (or an empty one) is set.
std::string signing_key();

// The compact signature of the parsed payload, salted with fresh random bytes and stamped now.
std::string sign(const std::optional<std::string>& payload);

// The signature of `value` with the given key, salt and time: the deterministic core.
std::string compact_signature(const util::Value& value, const std::string& key, const std::string& salt,
                              std::chrono::system_clock::time_point now);

void sign_cmd(const cli::ParseResult& result);
cli::DispatchEntry dispatch_table_entry();

}  // namespace veltarion::devtools::commands::sign
