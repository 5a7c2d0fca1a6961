#include "veltarion/devtools/commands/auth.hpp"

#include <algorithm>
#include <array>
#include <iostream>

#include "veltarion/cli/entry.hpp"
#include "veltarion/devtools/auth/sessions.hpp"
#include "veltarion/devtools/auth/slot_store.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/service_config.hpp"

namespace veltarion::devtools::commands::auth {

namespace a = devtools::auth;

namespace {

// Characters, not bytes, so that names outside ASCII keep the columns straight.
std::size_t chars(const std::string& s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

const std::array<const char*, 5> kSubcommands{"login", "logout", "status", "token", "list-accounts"};

void assert_known_subcommand(const std::optional<std::string>& action) {
  if (action && std::find(kSubcommands.begin(), kSubcommands.end(), *action) != kSubcommands.end()) return;
  throw_at_user("Unknown auth subcommand '" + action.value_or("<missing>") + "'.",
                {{"remedy", "Use one of: login, logout, status, token, list-accounts. Run 'vx auth --help' for examples."}});
}

bool truthy(const util::Json& params, const char* name) {
  auto it = params.find(name);
  return it != params.end() && !it->is_null() && !(it->is_boolean() && !it->get<bool>());
}

struct CommandOptions {
  std::optional<std::string> client;
  bool no_browser = false;
  int port = 19876;
};

CommandOptions opts_from_params(const util::Json& params) {
  CommandOptions o;
  if (truthy(params, "client")) {
    const auto& c = params["client"];
    o.client = c.is_string() ? c.get<std::string>() : c.dump();
  }
  o.no_browser = truthy(params, "no-browser");
  if (truthy(params, "port") && params["port"].is_number_integer()) o.port = params["port"].get<int>();
  return o;
}

}  // namespace

util::Json execute_auth(const std::optional<std::string>& action, const util::Json& params) {
  assert_known_subcommand(action);
  const CommandOptions opts = opts_from_params(params);
  const config::ServiceConfig cfg = config::config();
  const a::SimpleClient client = a::resolve_client_opt(opts.client, cfg);
  const a::core::Services services = a::slot_services();
  if (*action == "login") {
    a::sessions::LoginOptions login{client, opts.no_browser, {}, opts.port};
    // Standard output carries only the one JSON answer; the flow's lines, the URL to open
    // included, go to standard error so a sign-in can always be completed.
    login.print = [](const std::string& line) { std::cerr << line << '\n' << std::flush; };
    return a::core::to_json(a::sessions::login(cfg, login, services));
  }
  if (*action == "logout") return a::core::to_json(a::sessions::logout(cfg, client, services));
  if (*action == "token") return a::core::to_json(a::core::token(cfg, client, services));
  if (*action == "list-accounts") return a::sessions::accounts_json(a::sessions::list_accounts(cfg, client, services));
  util::Json status = a::core::to_json(a::core::status(cfg, client, services));
  if (status.value("status", "") != a::core::kSignedIn) cli::exit(1);
  return status;
}

void print_oauth(std::ostream& out, const util::Json& s) {
  auto text = [&](const char* name) { return s.contains(name) && s[name].is_string() ? s[name].get<std::string>() : ""; };
  const std::string status = text("status");
  if (status == a::core::kSignedIn) {
    out << "Signed in via OAuth, credential file: " << text("storage-file") << '\n';
  } else if (status == a::core::kExpired) {
    out << "Stored OAuth session expired. Run: vx auth login\n";
  } else {
    out << "OAuth not signed in. Run: vx auth login\n";
  }
  out << "OAuth Client:  " << text("client-id") << '\n';
  out << "OAuth Token URL:  " << text("client-url") << '\n';
  out << (status == a::core::kSignedIn ? "Scopes granted: " : "Scopes: ") << text("scopes") << '\n';
}

void print_status_human(std::ostream& out, const util::Json& s) {
  out << "Target: (" << (s.contains("api-url") && s["api-url"].is_string() ? s["api-url"].get<std::string>() : "")
      << ")\n\n";
  if (s.contains("env-var") && s["env-var"].is_string()) {
    out << "Authenticating via " << s["env-var"].get<std::string>()
        << " (environment; overrides stored OAuth)\n";
    if (s.value("source", "") == "env-basic-auth") out << "  On-prem user basic credentials are in use.\n";
    return;
  }
  print_oauth(out, s);
}

void print_accounts_human(std::ostream& out, const util::Json& result) {
  const auto it = result.find("accounts");
  if (it == result.end() || !it->is_array() || it->empty()) {
    out << "No accounts found.\n"
        << "Multi-account listing is available on Veltarion Cloud when the user has active memberships.\n";
    return;
  }
  auto text = [](const util::Json& v) -> std::string {
    if (v.is_null() || (v.is_boolean() && !v.get<bool>())) return "";
    return v.is_string() ? v.get<std::string>() : v.dump();
  };
  using Row = std::array<std::string, 5>;
  std::vector<Row> rows;
  for (const auto& acc : *it) {
    const std::string type = text(acc.value("type", util::Json()));
    rows.push_back({text(acc.value("id", util::Json())), text(acc.value("name", util::Json())),
                    type == "org" ? "organizational" : type, text(acc.value("role", util::Json())),
                    acc.value("authenticated", util::Json()) == util::Json(true) ? "yes" : "no"});
  }
  const Row headers{"ID", "Name", "Type", "Role", "Authenticated"};
  std::array<std::size_t, 5> widths{};
  for (std::size_t c = 0; c < 5; ++c) {
    widths[c] = chars(headers[c]);
    for (const auto& r : rows) widths[c] = std::max(widths[c], chars(r[c]));
  }
  auto line = [&](const Row& r, bool pad_last) {
    for (std::size_t c = 0; c < 5; ++c) {
      if (c) out << "  ";
      out << r[c];
      if (c < 4 || pad_last) out << std::string(widths[c] - chars(r[c]), ' ');
    }
    out << '\n';
  };
  line(headers, true);
  for (const auto& r : rows) line(r, false);
}

cli::DispatchEntry dispatch_table_entry_ide(cli::OptionSpec option_table) {
  cli::DispatchEntry e;
  e.cmds = {"auth"};
  e.args_to_opts = {"action"};
  e.fn = [](const cli::ParseResult& result) {
    std::optional<std::string> action;
    if (auto it = result.opts.find("action"); it != result.opts.end() && it->is_string()) action = it->get<std::string>();
    std::cout << execute_auth(action, result.opts).dump() << '\n' << std::flush;
  };
  e.option_table = std::move(option_table);
  e.restrict_to = cli::options_for(*e.option_table);
  return e;
}

}  // namespace veltarion::devtools::commands::auth
