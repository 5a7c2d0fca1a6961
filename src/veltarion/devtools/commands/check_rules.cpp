/*
 * Looks up which entry of a repository's rules file applies to one path and gives the answer as
 * text for a terminal or as JSON for a caller. The match functions all lead to
 * brivance_rule_match_star, which settles the repository root, turns the path into the name that
 * rules are matched by, and lets match_for build the result. They differ in where problems of the
 * rules file go: the terminal route sends them to standard error, while as_data collects them into
 * the result.
 */
#include "veltarion/devtools/commands/check_rules.hpp"

#include <iostream>
#include <sstream>

#include "hotspots_lumora/recommendations/brivance/user_configureable_rules.hpp"
#include "veltarion/devtools/formatting.hpp"
#include "veltarion/devtools/vcs/review_input.hpp"

namespace veltarion::devtools::commands::check_rules {

namespace {

namespace brivance = hotspots_lumora::recommendations::brivance;
using Json = nlohmann::ordered_json;

// A null or boolean value counts as no path. Any other value that is not a string is used as its
// JSON text, so the number 42 becomes the path "42".
std::optional<std::string> path_option(const cli::ParseResult& result) {
  const auto it = result.opts.find("path");
  if (it == result.opts.end() || it->is_null() || it->is_boolean()) return std::nullopt;
  return it->is_string() ? it->get<std::string>() : it->dump();
}

// The name in info drives the match, while path is used just for the message, so a miss shows the
// path as the caller wrote it.
Json match_for(const brivance::RulesProject& project, const vcs::AnalysisInput& info, const std::string& path,
               const vcs::RulesReportFn& report) {
  const auto rule_sets = brivance::known_rule_sets(report, project);
  // When no rule sets come back, rules_for is handed a null pointer. Otherwise it gets the address
  // of the local value, which has to stay alive through this call.
  const auto rules = brivance::rules_for(project, rule_sets ? &*rule_sets : nullptr, info.name.value_or(""));
  const auto& matching = rules.brivance_rule_matching_path;
  const auto& json_path = rules.brivance_rule_json_path;
  if (matching) {
    return {{"result", "Matching brivance rule path: " + *matching + " \nRule found in file: " + json_path.value_or("")}};
  }
  return {{"result", "No matching rule found for " + path}, {"failed", true}};
}

// The callback appends to a local vector during the match, so the vector is read only after the
// match has returned. The parsing-errors key is added only if something was reported; readers have
// to test for it.
Json as_data(const std::optional<std::string>& repo_root, const std::string& path) {
  std::vector<vcs::RulesProblem> problems;
  Json out = brivance_rule_match_star(repo_root, path, [&](const vcs::RulesProblem& p) { problems.push_back(p); });
  if (!problems.empty()) {
    Json errors = Json::array();
    for (const auto& p : problems) errors.push_back(vcs::to_json(p));
    out["parsing-errors"] = std::move(errors);
  }
  return out;
}

void print_help() {
  using formatting::bold;
  std::cout << bold("DESCRIPTION") << "\n"
            << "  Find out which of your custom rules, if any, matches the given file\n"
            << "  This use useful when creating custom brivance-rules.json\n\n"
            << bold("USAGE") << "\n"
            << "  $ vx check-rules [<file>]\n\n"
            << bold("EXAMPLES") << "\n"
            << "  $ vx check-rules test.c             Check which brivance rule that matches test.c\n";
}

}  // namespace

Json brivance_rule_match_star(const std::optional<std::string>& repo_root, const std::string& path,
                              const vcs::RulesReportFn& report) {
  vcs::ReviewOptions options;
  options.path = path;
  std::string root;
  if (repo_root) {
    root = *repo_root;
    options.repo_path = root;
  } else {
    // On this branch options.repo_path stays unset; only the rules project is given the root found
    // here.
    root = vcs::repo_path();
  }
  const vcs::AnalysisInput info = vcs::to_ruleset_compatible_name_and_content(options);
  brivance::RulesProject project;
  project.repo_paths = {root};
  return match_for(project, info, path, report);
}

// Both outcomes of match_for set result, so at finds the key. The failed flag is dropped here,
// which leaves the text as the only sign of a miss.
std::string brivance_rule_match(const std::string& path) {
  return brivance_rule_match_star(std::nullopt, path, vcs::error_report_stderr).at("result").get<std::string>();
}

Json brivance_rule_match_as_data(const std::string& path) { return as_data(std::nullopt, path); }
Json brivance_rule_match_as_data(const std::string& repo_root, const std::string& path) {
  return as_data(repo_root, path);
}

std::string brivance_rules_template() {
  std::ostringstream out;
  brivance::json_template_to(out);
  return out.str();
}

void check_rule_cmd(const cli::ParseResult& result) {
  const auto path = path_option(result);
  std::string text;
  if (path) {
    text = brivance_rule_match(*path);
  } else {
    // Without a file the name must come from standard input, which the review input refuses
    // with the supported extensions.
    vcs::repo_path();
    vcs::to_ruleset_compatible_name_and_content(vcs::ReviewOptions{});
  }
  std::cout << text << "\n" << std::flush;
}

void print_brivance_rules_template(const cli::ParseResult&) { std::cout << brivance_rules_template() << std::flush; }

// The first plain argument is stored under path, the key that path_option reads, so the two names
// have to change together.
cli::DispatchEntry dispatch_table_entry() {
  cli::DispatchEntry e;
  e.cmds = {"check-rules"};
  e.desc = "Find brivance rule matches for input file";
  e.fn = cli::wrap_cmd(check_rule_cmd, print_help);
  e.args_to_opts = {"path"};
  e.internal_docs = cli::InternalDocs{
      "Finds brivance rule matches for input file. Should be invoked from somewhere inside the current git repo\n"
      "to work properly.\n"
      "Prints information on which rules match the file (if any). Any problems in parsing the rules file will be "
      "output on stderr.",
      std::nullopt, std::vector<std::string>{"check-rules <file>"}};
  return e;
}

cli::DispatchEntry brivance_rules_template_entry() {
  cli::DispatchEntry e;
  e.cmds = {"brivance-rules-template"};
  e.fn = print_brivance_rules_template;
  e.internal_docs = cli::InternalDocs{"Returns a template for customising brivance rules", std::nullopt,
                                      std::vector<std::string>{"brivance-rules-template"}};
  return e;
}

}  // namespace veltarion::devtools::commands::check_rules
