/*
 * Prints the running version, then on request the releases that are pending and those of the past.
 * The version or its sha comes first on every run, and the two lists can both follow in one call.
 * Both are release lists printed by the same helper as Markdown-like sections, and the help text
 * is built from the same option table that the command registers.
 */
#include "veltarion/devtools/commands/version.hpp"

#include <iostream>

#include "veltarion/devtools/formatting.hpp"
#include "veltarion/devtools/version_info.hpp"

namespace veltarion::devtools::commands::version {
namespace {

void print_version(const cli::ParseResult& result) {
  if (cli::opt_set(result, "sha")) {
    std::cout << build_info().sha << "\n";
  } else {
    std::cout << version_string() << "\n";
  }
}

// A release "1.2.0" with one item gives the heading "### 1.2.0" between blank lines and one "- "
// line; a release without items gives the heading alone.
void print_versions(const std::vector<Release>& releases) {
  for (const auto& r : releases) {
    std::cout << "\n### " << r.version << "\n\n";
    for (const auto& item : r.items) std::cout << "- " << item << "\n";
  }
}

}  // namespace

cli::OptionSpec option_table() {
  return {
      {"updates", "Show pending versions. You can update with `vx update`.", cli::Coerce::Boolean, {}, {}},
      {"history", "Show version history.", cli::Coerce::Boolean, {}, {}},
      {"verbose", "Verbose output", cli::Coerce::Boolean, {}, {}},
      {"help", "Show this help", cli::Coerce::None, 'h', {}},
  };
}

void version_cmd(const cli::ParseResult& result) {
  print_version(result);
  if (cli::opt_set(result, "updates")) {
    // Flushed here so that the heading is visible before the pending releases are asked for. When
    // that call yields no list, the heading stands alone and the command still ends normally.
    std::cout << formatting::bold("Pending Versions") << "\n" << std::flush;
    print_versions(changes_since_this_version().value_or(std::vector<Release>{}));
  }
  if (cli::opt_set(result, "history")) {
    std::cout << formatting::bold("Version History") << "\n";
    print_versions(version_info().value_or(std::vector<Release>{}));
  }
  std::cout << std::flush;
}

void print_help() {
  using formatting::bold;
  std::cout << bold("DESCRIPTION") << "\n"
            << "  Show version information. Can print information past and newer versions. \n\n"
            << bold("USAGE") << "\n"
            << "  $ vx version [<options>]\n\n"
            << bold("OPTIONS") << "\n"
            << cli::format_option_table(option_table()) << "\n";
}

cli::DispatchEntry dispatch_table_entry() {
  cli::DispatchEntry e;
  e.cmds = {"version"};
  e.fn = cli::wrap_cmd(version_cmd, print_help);
  e.desc = "Display CLI version info";
  e.option_table = option_table();
  // A separate copy: adding sha to it leaves the registered table, and the help text printed from
  // option_table(), without that entry.
  cli::OptionSpec documented = option_table();
  documented.push_back({"sha", "Display version sha only", cli::Coerce::Boolean, {}, {}});
  e.internal_docs = cli::InternalDocs{std::nullopt, documented, std::nullopt};
  return e;
}

}  // namespace veltarion::devtools::commands::version
