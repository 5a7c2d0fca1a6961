#pragma once

// The `auth` command: sign in, sign out, show the sign-in state, hand out the current
// credential and list the user's cloud accounts. The editor tool's entry always answers with
// one line of JSON; the human renderings serve terminals.

#include <optional>
#include <ostream>
#include <string>

#include "veltarion/cli/command_table.hpp"
#include "veltarion/util/json.hpp"

namespace veltarion::devtools::commands::auth {

// Runs a sub-command with JSON-only output and returns its result. Reads `client`,
// `no-browser` and `port` of the parameters. A status is returned whatever it says; the
// command's handlers print it and then end with code 1 when it is not signed in.
util::Json execute_auth(const std::optional<std::string>& action, const util::Json& params);

// The status rendering of a credential status record (kebab-case keys).
void print_status_human(std::ostream& out, const util::Json& status);
void print_oauth(std::ostream& out, const util::Json& status);
// The account table of {"accounts": [...]}.
void print_accounts_human(std::ostream& out, const util::Json& result);

cli::DispatchEntry dispatch_table_entry_ide(cli::OptionSpec option_table);

// The full tool's entry: help and verbose switches, human output unless `--output-format json`.
void auth_cmd(const cli::ParseResult& result);
void print_help(const cli::OptionSpec& option_table);
cli::DispatchEntry dispatch_table_entry(cli::OptionSpec option_table);

}  // namespace veltarion::devtools::commands::auth
