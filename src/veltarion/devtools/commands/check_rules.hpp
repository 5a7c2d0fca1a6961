#pragma once

// `vx-ide check-rules <file>`: which rule set of the repository's rules file governs a file,
// with the problems of the rules file on standard error; the same lookup as data for editor
// requests, and the starter template of a rules file.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "veltarion/cli/command_table.hpp"
#include "veltarion/devtools/vcs/review_context.hpp"

namespace veltarion::devtools::commands::check_rules {

// {result, failed (only without a match)}; the repository is the working directory's unless
// a root is given. The rules file is read afresh on every call.
nlohmann::ordered_json brivance_rule_match_star(const std::optional<std::string>& repo_root, const std::string& path,
                                                const vcs::RulesReportFn& report);
// The result text; problems go to standard error.
std::string brivance_rule_match(const std::string& path);
// The match with `parsing-errors` (in the order reported) when the rules file had problems.
nlohmann::ordered_json brivance_rule_match_as_data(const std::string& path);
nlohmann::ordered_json brivance_rule_match_as_data(const std::string& repo_root, const std::string& path);

std::string brivance_rules_template();

void check_rule_cmd(const cli::ParseResult& result);
// The frame's `brivance-rules-template` row: the template as it is, no line break after it.
void print_brivance_rules_template(const cli::ParseResult& result);
cli::DispatchEntry dispatch_table_entry();
cli::DispatchEntry brivance_rules_template_entry();

}  // namespace veltarion::devtools::commands::check_rules
