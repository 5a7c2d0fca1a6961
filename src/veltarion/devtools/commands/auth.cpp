#include "veltarion/devtools/commands/auth.hpp"

#include <algorithm>
#include <array>
#include <iostream>

#include "veltarion/cli/entry.hpp"
#include "veltarion/devtools/auth/sessions.hpp"
#include "veltarion/devtools/auth/slot_store.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/formatting.hpp"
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

namespace {

// The sub-command itself; `human` prints what a person reads, JSON-only prints nothing.
util::Json run_auth(const std::string& action, const CommandOptions& opts, bool human) {
  const config::ServiceConfig cfg = config::config();
  const a::SimpleClient client = a::resolve_client_opt(opts.client, cfg);
  const a::core::Services services = a::slot_services();
  if (action == "login") {
    a::sessions::LoginOptions login{client, opts.no_browser, {}, opts.port};
    if (human) {
      login.print = [](const std::string& line) { std::cout << line << '\n' << std::flush; };
    } else {
      // Standard output carries only the one JSON answer; the flow's lines, the URL to open
      // included, go to standard error so a sign-in can always be completed.
      login.print = [](const std::string& line) { std::cerr << line << '\n' << std::flush; };
    }
    util::Json result = a::core::to_json(a::sessions::login(cfg, login, services));
    if (human) {
      std::cout << "Login successful.\n\n";
      print_status_human(std::cout, result);
    }
    return result;
  }
  if (action == "logout") {
    util::Json result = a::core::to_json(a::sessions::logout(cfg, client, services));
    if (human) std::cout << "Logged out.\n";
    return result;
  }
  if (action == "token") return a::core::to_json(a::core::token(cfg, client, services));
  if (action == "list-accounts") {
    util::Json result = a::sessions::accounts_json(a::sessions::list_accounts(cfg, client, services));
    if (human) print_accounts_human(std::cout, result);
    return result;
  }
  util::Json status = a::core::to_json(a::core::status(cfg, client, services));
  if (human) print_status_human(std::cout, status);
  return status;
}

// Only a signed-in status lets a caller go on with the credential.
bool auth_usable(const util::Json& status) { return status.value("status", "") == a::core::kSignedIn; }

// A status without a usable session still shows why (the caller has printed it by now), then
// ends with 1 for the scripts that read only the exit code.
void exit_unless_usable(const std::string& action, const util::Json& result) {
  if (action == "status" && !auth_usable(result)) cli::exit(1);
}

}  // namespace

util::Json execute_auth(const std::optional<std::string>& action, const util::Json& params) {
  assert_known_subcommand(action);
  return run_auth(*action, opts_from_params(params), false);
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
    const util::Json answer = execute_auth(action, result.opts);
    std::cout << answer.dump() << '\n' << std::flush;
    exit_unless_usable(*action, answer);
  };
  e.option_table = std::move(option_table);
  e.restrict_to = cli::options_for(*e.option_table);
  return e;
}

void auth_cmd(const cli::ParseResult& result) {
  std::optional<std::string> action;
  if (auto it = result.opts.find("action"); it != result.opts.end() && it->is_string()) action = it->get<std::string>();
  const bool json = result.opts.value("output-format", util::Json()) == util::Json("json");
  assert_known_subcommand(action);
  if (*action == "token" && !json) {
    throw_at_user("vx auth token requires --output-format json.", {{"remedy", "Run: vx auth token --output-format json"}});
  }
  const util::Json answer = run_auth(*action, opts_from_params(result.opts), !json);
  if (json) std::cout << answer.dump() << '\n';
  std::cout << std::flush;
  exit_unless_usable(*action, answer);
}

void print_help(const cli::OptionSpec& option_table) {
  using formatting::bold;
  cli::OptionSpec user_spec;
  for (const auto& o : option_table) {
    if (o.name != "client" && o.name != "all-clients") user_spec.push_back(o);
  }
  std::cout << bold("DESCRIPTION") << "\n"
            << "  Sign in to Veltarion via browser-based OAuth and inspect stored sessions.\n\n"
            << bold("USAGE") << "\n"
            << "  $ vx auth login [options]\n  $ vx auth logout [options]\n  $ vx auth status [options]\n"
            << "  $ vx auth list-accounts [options]\n\n"
            << bold("SUBCOMMANDS") << "\n"
            << "  login          Open browser for OAuth login\n"
            << "  logout         Revoke the OAuth session and remove all local credential slots\n"
            << "  status         Show the target instance and all stored OAuth sessions\n"
            << "  list-accounts  List Cloud accounts available to the signed-in user (Cloud only)\n\n"
            << bold("OPTIONS") << "\n"
            << cli::format_option_table(user_spec) << "\n\n"
            << bold("OUTPUT") << "\n"
            << "  Use --output-format json for machine-readable status and login results.\n\n"
            << bold("AUTH PRECEDENCE") << "\n"
            << "  1. VX_ACCESS_TOKEN environment variable (CI override)\n"
            << "  2. VX_USERNAME / VX_PASSWORD environment variables (on-prem, legacy)\n"
            << "  3. Stored OAuth credentials (auto-refreshed when needed)\n\n"
            << bold("ENVIRONMENT") << "\n"
            << "  VX_ONPREM_URL  Base URL for Veltarion Zerevurudi. Set before `vx auth login`.\n\n"
            << bold("ACCOUNT SELECTION") << "\n"
            << "  Set VX_ACCOUNT_ID to a positive account ID before `vx auth login` to select that cloud account.\n"
            << "  It applies only to OAuth login and uses a separate stored credential slot.\n"
            << "  Use `vx auth list-accounts` to discover available account IDs and which are already authenticated.\n\n"
            << bold("EXAMPLES") << "\n"
            << "  $ vx auth login\n"
            << "  $ VX_ONPREM_URL=https://zerevurudi.example.com vx auth login\n"
            << "  $ VX_ACCOUNT_ID=123 vx auth login\n"
            << "  $ vx auth login --no-browser\n"
            << "  $ vx auth login --port 8080\n"
            << "  $ vx auth status\n"
            << "  $ vx auth status --output-format json\n"
            << "  $ vx auth list-accounts\n"
            << "  $ vx auth list-accounts --output-format json\n"
            << "  $ vx auth logout\n";
}

cli::DispatchEntry dispatch_table_entry(cli::OptionSpec option_table) {
  cli::DispatchEntry e = dispatch_table_entry_ide(option_table);
  e.desc = "Login, logout, and manage Veltarion OAuth credentials";
  e.fn = cli::wrap_cmd(auth_cmd, [option_table] { print_help(option_table); });
  e.error_fn = cli::cmd_error_fn;
  return e;
}

}  // namespace veltarion::devtools::commands::auth
