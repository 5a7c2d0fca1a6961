#pragma once

// `refactor`: the editor's one-shot refactoring requests, one sub-command per process:
// `preflight` (what the refactoring service can do), `fns-to-refactor` (the candidates of the
// file on standard input) and `post` (one candidate sent for refactoring). Options carry JSON
// texts with the editor schemas' kebab-case field names; the result is one compact JSON text.

#include <iosfwd>
#include <optional>

#include <nlohmann/json.hpp>

#include "veltarion/cli/command_table.hpp"

namespace veltarion::devtools::commands::ide_refactor {

using Json = nlohmann::ordered_json;

// The option's JSON text parsed (nothing when absent, null or empty); a value that is not a
// text is taken as it is. Malformed JSON raises the parser's error.
std::optional<Json> json_option(const Json& opts, const char* name);

Json preflight(const Json& opts);
Json fns_to_refactor(const Json& opts, std::istream& standard_input);
Json post(const Json& opts);

void cmd(const cli::ParseResult& result);
cli::DispatchEntry dispatch_table_entry();

}  // namespace veltarion::devtools::commands::ide_refactor
