#pragma once

// The `docs` command of the full command-line tool: an overview of documentation topics, the
// text of one topic, or one of two configuration templates. The editor tool's table does not
// list it; the entry has the usual shape so a command-line tool can add it to its table.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "veltarion/cli/command_table.hpp"
#include "hotspots_lumora/recommendations/brivance/supported_languages.hpp"

namespace veltarion::devtools::commands::docs {

// Topic name to text, in overview order. Every text ends with a line feed but git-hooks.
const std::vector<std::pair<std::string, std::string>>& help_texts();

// The templates the command prints unchanged; replaceable for tests and for the tools that
// build the rule configuration and the quality gates.
struct Templates {
  std::function<std::string()> brivance_rules_template;
  std::function<std::string()> custom_quality_gates_template;
};
Templates default_templates();

void docs_cmd(const cli::ParseResult& result, const Templates& templates = default_templates());
void print_docs();
std::string file_name_help_text();
std::string formatted_languages_list();
std::string language_metadata_to_formatted_string(
    const std::string& language_name,
    const std::vector<hotspots_lumora::recommendations::brivance::LanguageMetadata>& records);
// "brivance-rules-template" and then the topic names, separated by single blanks.
std::string help_topics();

cli::DispatchEntry dispatch_table_entry();

}  // namespace veltarion::devtools::commands::docs
