/*
 * Turns a slot alias into an OAuth client and derives from that client the values a token exchange
 * needs. resolve_client looks the alias up in a fixed table and returns a constructor, which the
 * caller then completes with a port and a base URL. The endpoints are built from that base URL,
 * and the token endpoint among them also serves as the service's identity through client_url.
 */
#include "veltarion/devtools/auth/clients.hpp"

#include <algorithm>
#include <cctype>

#include "veltarion/devtools/errors.hpp"

namespace veltarion::devtools::auth {

namespace oauth2 = features::client::oauth2;

namespace {

std::string join_scopes(const std::vector<std::string>& scopes) {
  std::string out;
  for (const auto& s : scopes) {
    if (!out.empty()) out += ' ';
    out += s;
  }
  return out;
}

struct SlotRow {
  const char* alias;
  const char* client_id;
  std::vector<std::string> scopes;
};

const std::vector<SlotRow>& slot_table() {
  static const std::vector<SlotRow> rows{
      {"cli", "vx-cli", {"cli.access"}},
      {"ide", "vx-ide", {"cli.access", "mcpapi.read"}},
      {"mcp", "vx-mcp", {"cli.access", "mcpapi.read", "mcpapi.write", "mcp.event-tracking"}},
  };
  return rows;
}

// Takes unsigned char in the lambdas because std::isspace and std::tolower are undefined for
// negative values. " IDE " becomes "ide".
std::string trim_lower(const std::string& s) {
  auto begin = std::find_if_not(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
  auto end = std::find_if_not(s.rbegin(), s.rend(), [](unsigned char c) { return std::isspace(c); }).base();
  // For blank input the forward search stops at the end and the reverse one at the beginning, so
  // begin lies past end; the comparison yields an empty string instead of an invalid range.
  std::string out = begin < end ? std::string(begin, end) : std::string();
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

// Works on a copy, so the original keeps its port and the copy keeps account_id; nullopt clears
// the port.
SimpleClient SimpleClient::with_port(std::optional<int> p) const {
  SimpleClient c = *this;
  c.port = p;
  return c;
}

std::optional<std::string> SimpleClient::oauth2_scope(const util::ParamMap&) const { return join_scopes(scopes); }

std::shared_ptr<const oauth2::OAuth2GenGrantParameters> SimpleClient::oauth2_param_gen() const {
  return std::make_shared<oauth2::BasicGenGrantParameters>(client_id, std::nullopt, join_scopes(scopes));
}

oauth2::MountPoint SimpleClient::oauth2_mount_point() const {
  return {"http://127.0.0.1:" + (port ? std::to_string(*port) : std::string()), std::string()};
}

// The base URL is joined as given, so a trailing slash would change the token URL and with it the
// identity client_url reports.
oauth2::OAuth2Spec SimpleClient::oauth2_spec() const {
  return {base_url + "/oauth2/auth", base_url + "/oauth2/token", base_url + "/oauth2/revoke"};
}

ClientConstructor resolve_client(const std::optional<std::string>& alias) {
  if (alias) {
    const std::string key = trim_lower(*alias);
    for (const auto& row : slot_table()) {
      if (key == row.alias) {
        // Capturing the row by reference holds because the table is a function-local static that
        // outlives every returned constructor.
        return [&row](std::optional<int> port, const std::string& base_url) {
          return SimpleClient(row.client_id, row.scopes, port, base_url);
        };
      }
    }
  }
  throw_at_user("Unknown OAuth client alias: " + alias.value_or(""));
}

std::string client_url(const oauth2::OAuth2Provider& client) { return client.oauth2_spec().access_token_url; }

}  // namespace veltarion::devtools::auth
