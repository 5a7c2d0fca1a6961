#include "veltarion/devtools/commands/docs.hpp"

#include <algorithm>
#include <iostream>
#include <sstream>

#include "hotspots_lumora/recommendations/brivance/user_configureable_rules.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/formatting.hpp"
#include "veltarion/features/delta/brivance/bv_gates.hpp"
#include "veltarion/util/strings.hpp"

namespace veltarion::devtools::commands::docs {

namespace brivance = hotspots_lumora::recommendations::brivance;

namespace {

constexpr const char* kBrivanceRulesText = R"txt(The default Brivance rules suit most codebases, but thresholds or weights can be
tweaked by adding the file ".veltarion/brivance-rules.json" to the git repository,
so that the rules are versioned with the code they apply to.
To get a template with all available rules, run:

    $ vx docs brivance-rules-template

From the root of the repository, write it to its place with:

    $ vx docs brivance-rules-template > .veltarion/brivance-rules.json

Then edit it to your liking.
You can also read more at: https://docs.veltarion.com/brivance/adapt-brivance-to-your-coding-standards
)txt";

constexpr const char* kVimText = R"txt(The "check" command prints one issue per line in a machine-parsable format,
which editors can show inline.

For (neo)vim with the neomake plug-in, a configuration could look like this:

    call neomake#configure#automake('rw', 1000)

    let g:neomake_veltarion_maker = {
        \ 'exe': 'vx',
        \ 'args': ['check'],
        \ 'errorformat': '%tnfo: %f:%l: %m,%tarn: %f:%l: %m',
        \ }

    let g:neomake_clojure_enabled_makers = ['clj_kondo', 'veltarion']
    let g:neomake_javascriptreact_enabled_makers = ['veltarion']
    let g:neomake_javascript_enabled_makers = ['veltarion']
    let g:neomake_java_enabled_makers = ['veltarion']

Note that Clojure uses two makers: clj_kondo and veltarion.
)txt";

constexpr const char* kGitHooksText = R"txt(The delta command can run automatically as a git pre-commit hook; a failing
hook aborts the commit. An example hook:

    #!/bin/sh
    vx delta --git-hook --staged

"--git-hook" makes the command exit with code 1 when the delta contains issues
and keeps it silent otherwise; "--staged" limits it to the changes in the commit.

See pre-commit-hook-example for a complete hook, installed with:

    $ vx docs pre-commit-hook-example > .git/hooks/pre-commit
    $ chmod +x .git/hooks/pre-commit

See also vx docs interactive for a interactive git hook.)txt";

constexpr const char* kInteractiveText = R"txt(The delta command can run automatically as a git pre-commit hook; a failing
hook aborts the commit. An interactive example hook:

    #!/bin/sh
    vx delta --interactive --staged

"--interactive" prompts the user to continue or abort, and exits with code 1
when the delta contains issues and the user aborts. Replace it by "--git-hook"
to force users to act on the issues before committing.

See interactive-pre-commit-hook-example for a complete hook, installed with:

    $ vx docs interactive-pre-commit-hook-example > .git/hooks/pre-commit
    $ chmod +x .git/hooks/pre-commit
)txt";

constexpr const char* kPreCommitHookExample = R"txt(#!/bin/sh
# Run vx only if it is installed
if command -v vx > /dev/null 2>&1; then
    vx delta --git-hook --staged
fi
)txt";

constexpr const char* kInteractivePreCommitHookExample = R"txt(#!/bin/sh
# Skip the hook when the Veltarion CLI is not installed.
if command -v vx > /dev/null 2>&1; then
    # Some editors run hooks without a TTY, so interactive prompts are not possible.
  if (exec </dev/tty) > /dev/null 2>&1; then
        # Reattach stdin to the terminal before starting interactive mode.
        exec < /dev/tty
        vx delta --interactive --staged
  else
        # Fall back to non-interactive hook mode when no terminal input is available.
        vx delta --git-hook --staged
  fi
fi
)txt";

constexpr const char* kFileNameFormat =
    "When parsing input, the CLI tool needs to know both what kind of language to\n"
    "expect and the actual file name to be able to enforce custom Brivance rules.\n"
    "This is already provided if reading from the file-system. When reading from stdin,\n"
    "however, the file-name needs to be explicitly specified using the --file-name flag.\n"
    "\n"
    "The CLI tool supports a wide range of languages, mapping the de-facto standard\n"
    "extensions to one of the languages in the following list:\n"
    "\n";

// Three blanks, the marker, the topic, blanks up to `column` (counted from the topic's first
// letter), the description and the line feeds.
std::string topic_line(const std::string& topic, std::size_t column, const std::string& description, int line_feeds) {
  const std::size_t pad = column > topic.size() ? column - topic.size() : 1;
  return "   " + formatting::note() + topic + std::string(pad, ' ') + description + std::string(line_feeds, '\n');
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& help_texts() {
  static const std::vector<std::pair<std::string, std::string>> texts = {
      {"brivance-rules", kBrivanceRulesText},
      {"vim", kVimText},
      {"git-hooks", kGitHooksText},
      {"interactive", kInteractiveText},
      {"pre-commit-hook-example", kPreCommitHookExample},
      {"interactive-pre-commit-hook-example", kInteractivePreCommitHookExample},
      {"file-name", file_name_help_text()},
  };
  return texts;
}

Templates default_templates() {
  auto brivance_rules_template = [] {
    // The template for a project without configurable rules of its own.
    std::ostringstream out;
    brivance::json_template_to(out);
    return out.str();
  };
  return Templates{brivance_rules_template, features::delta::brivance::bv_gates::template_as_string};
}

std::string language_metadata_to_formatted_string(const std::string& language_name,
                                                  const std::vector<brivance::LanguageMetadata>& records) {
  std::vector<std::string> extensions;
  for (const auto& r : records) extensions.emplace_back(r.extension);
  return " * " + language_name + " (" + util::join(extensions, ", ") + ")";
}

std::string formatted_languages_list() {
  std::vector<std::string> names;
  for (auto name : brivance::language_names()) names.emplace_back(name);
  // Byte order: upper case before lower case ("JScript" before "Java").
  std::sort(names.begin(), names.end());
  std::vector<std::string> lines;
  for (const auto& name : names) {
    lines.push_back(language_metadata_to_formatted_string(name, brivance::language_name_meta_data(name)));
  }
  return util::join(lines, "\n");
}

std::string file_name_help_text() { return kFileNameFormat + formatted_languages_list() + "\n"; }

std::string help_topics() {
  std::string out = "brivance-rules-template";
  for (const auto& [name, text] : help_texts()) out += " " + name;
  return out;
}

void print_docs() {
  using formatting::bold;
  std::string out;
  out += bold("DESCRIPTION") + "\n";
  out += "  Veltarion CLI documentation topics\n\n";
  out += bold("USAGE") + "\n";
  out += "  $ vx docs <topic>\n";
  out += "  example " + formatting::command("vx docs git-hooks") + "\n\n";
  out += bold("AVAILABLE TOPICS") + "\n\n";
  out += "  " + bold("Delta analysis") + "\n";
  out += topic_line("git-hooks", 25, "Using the delta command in a git hook", 1);
  out += topic_line("interactive", 21, "Using the delta command in interactive mode to prompt user input", 1);
  out += topic_line("interactive-pre-commit-hook-example", 37, "Outputs an example pre-commit hook using interactive", 2);
  out += topic_line("pre-commit-hook-example", 25, "Outputs an example pre-commit hook", 2);
  out += "  " + bold("Editor integration") + "\n";
  out += topic_line("vim", 5, "Integrating the \"check\" command in (neo)vim", 2);
  out += "  " + bold("Miscellaneous") + "\n";
  out += topic_line("file-name", 28, "File-name and language support", 1);
  out += topic_line("brivance-rules", 28, "Customizing Brivance rules", 1);
  out += topic_line("brivance-rules-template", 28, "Outputs a Brivance rules template", 2);
  out += topic_line("custom-quality-gates-template", 31, "Outputs a PR custom quality gate rules template", 2);
  std::cout << out;
}

void docs_cmd(const cli::ParseResult& result, const Templates& templates) {
  auto it = result.opts.find("topic");
  if (it == result.opts.end() || it->is_null()) {
    print_docs();
    return;
  }
  // The parser may read a bare word as a number or boolean; the topic is its text.
  const std::string topic = it->is_string() ? it->get<std::string>() : it->dump();
  if (topic == "custom-quality-gates-template") {
    std::cout << templates.custom_quality_gates_template();
    return;
  }
  if (topic == "brivance-rules-template") {
    std::cout << templates.brivance_rules_template();
    return;
  }
  for (const auto& [name, text] : help_texts()) {
    if (name == topic) {
      std::cout << text << "\n";
      return;
    }
  }
  throw_at_user("Unknown documentation topic: " + topic);
}

cli::DispatchEntry dispatch_table_entry() {
  cli::DispatchEntry e;
  e.cmds = {"docs"};
  e.desc = "Veltarion CLI documentation topics";
  e.fn = [](const cli::ParseResult& result) { docs_cmd(result); };
  e.args_to_opts = {"topic"};
  e.restrict_to = std::vector<std::string>{"topic"};
  e.error_fn = cli::cmd_error_fn;
  return e;
}

}  // namespace veltarion::devtools::commands::docs
