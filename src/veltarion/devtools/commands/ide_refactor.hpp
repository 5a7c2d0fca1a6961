#pragma once

// `refactor`: the editor's one-shot refactoring requests, one sub-command per process:
// `preflight` (what the refactoring service can do), `fns-to-refactor` (the candidates of the
// file on standard input) and `post` (one candidate sent for refactoring). Options carry JSON
// texts with the editor schemas' kebab-case field names; the result is one compact JSON text.

#include <functional>
#include <iosfwd>
#include <optional>

#include <nlohmann/json.hpp>

#include "veltarion/cli/command_table.hpp"

namespace veltarion::devtools::commands::ide_refactor {

using Json = nlohmann::ordered_json;

// The option's JSON text parsed (nothing when absent, null or empty); a value that is not a
// text is taken as it is. Malformed JSON raises the parser's error.
std::optional<Json> json_option(const Json& opts, const char* name);

// The candidate of a refactoring request: the decoded `nippy-b64` token when there is one and
// it decodes to something, else `fallback()` (which is not called otherwise).
std::optional<Json> candidate(const Json* nippy_b64, const std::function<std::optional<Json>()>& fallback);

Json preflight(const Json& opts);
Json fns_to_refactor(const Json& opts, std::istream& standard_input);
Json post(const Json& opts);

void cmd(const cli::ParseResult& result);
cli::DispatchEntry dispatch_table_entry();

}  // namespace veltarion::devtools::commands::ide_refactor
