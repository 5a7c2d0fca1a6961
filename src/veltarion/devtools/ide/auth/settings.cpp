/*
 * Keeps the account chosen for each server URL in a JSON document, reading it leniently. Lookup
 * and change share the same two helpers, so a malformed pins field counts as no pins and a
 * malformed entry matches no server. For a write, with_pin computes the new document from the one
 * update_json hands it, not from a copy loaded earlier.
 */
#include "veltarion/devtools/ide/auth/settings.hpp"

#include <charconv>
#include <cstdint>

#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/ide/auth/documents.hpp"

namespace veltarion::devtools::ide::auth {

namespace {

constexpr const char* kPins = "account-pins";

// The result points into `settings` and is valid only while that document lives unchanged.
const util::Json* pins_of(const util::Json& settings) {
  if (!settings.is_object()) return nullptr;
  auto it = settings.find(kPins);
  return it != settings.end() && it->is_array() ? &*it : nullptr;
}

// The URLs are compared as plain text, so one with a trailing "/" names a different server.
bool pin_for(const util::Json& pin, const std::string& server_url) {
  if (!pin.is_object()) return false;
  auto it = pin.find("server-url");
  return it != pin.end() && it->is_string() && it->get<std::string>() == server_url;
}

}  // namespace

std::filesystem::path settings_file() { return config::app_dir() / "ide" / "settings.json"; }

util::Json empty_settings() { return util::Json{{kPins, util::Json::array()}}; }

util::Json load_settings() { return read_json(settings_file(), empty_settings()); }

bool positive_account_id(const util::Json& value) {
  if (!value.is_string()) return false;
  std::string_view text = value.get_ref<const std::string&>();
  // std::from_chars takes no leading "+", so one is dropped here; "+7" is read as 7, while "++7"
  // and "+-7" fail the next check.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '-' || text.front() == '+') {
    // "-digits" is a valid integer, but never a positive one.
    return false;
  }
  std::int64_t n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // "12a" stops before the "a" and fails the end check, a number beyond 64 bits sets `ec`, and "0"
  // fails the last test.
  return ec == std::errc() && end == text.data() + text.size() && n > 0;
}

std::optional<std::string> pinned_account(const util::Json& settings, const std::string& server_url) {
  const util::Json* pins = pins_of(settings);
  if (!pins) return std::nullopt;
  for (const auto& pin : *pins) {
    if (!pin_for(pin, server_url)) continue;
    auto id = pin.find("account-id");
    // A pin with an unusable id is passed over, so a later one for the same server can still
    // count.
    if (id != pin.end() && positive_account_id(*id)) return id->get<std::string>();
  }
  return std::nullopt;
}

util::Json with_pin(const util::Json& settings, const std::string& server_url,
                    const std::optional<std::string>& account_id) {
  util::Json out = settings.is_object() ? settings : empty_settings();
  util::Json pins = util::Json::array();
  if (const util::Json* old = pins_of(settings)) {
    for (const auto& pin : *old) {
      // Entries that are not objects match no server and are therefore kept too.
      if (!pin_for(pin, server_url)) pins.push_back(pin);
    }
  }
  if (account_id) pins.push_back(util::Json{{"server-url", server_url}, {"account-id", *account_id}});
  out[kPins] = std::move(pins);
  return out;
}

util::Json pin_account(const std::string& server_url, const std::optional<std::string>& account_id) {
  return update_json(settings_file(), empty_settings(),
                     [&](util::Json settings) { return with_pin(settings, server_url, account_id); });
}

}  // namespace veltarion::devtools::ide::auth
