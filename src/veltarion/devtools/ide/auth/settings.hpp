#pragma once

// The editor tool's settings shared by every editor on the machine ("ide/settings.json" in
// the application folder): the account pinned per server. Pins belong to the editor tool; the
// command line's own account selection is neither read nor changed here.

#include <filesystem>
#include <optional>
#include <string>

#include "veltarion/util/json.hpp"

namespace veltarion::devtools::ide::auth {

std::filesystem::path settings_file();
// {"account-pins": []}, which a missing or unreadable file reads as.
util::Json empty_settings();
util::Json load_settings();

// Text holding a decimal integer (optional sign) that fits 64 bits and is above zero.
bool positive_account_id(const util::Json& value);

// The first pin for exactly that server URL whose account id is a positive integer text.
std::optional<std::string> pinned_account(const util::Json& settings, const std::string& server_url);
// The server's pins replaced by one for `account_id` at the end, or removed when none; every
// other field and pin kept in order.
util::Json with_pin(const util::Json& settings, const std::string& server_url,
                    const std::optional<std::string>& account_id);
// Writes `with_pin` under the document's lock; returns the document as written.
util::Json pin_account(const std::string& server_url, const std::optional<std::string>& account_id);

}  // namespace veltarion::devtools::ide::auth
