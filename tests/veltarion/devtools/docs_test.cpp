/*
 * Runs the docs command with stdout redirected into a string and compares what it prints for
 * topics, templates, the overview page and unknown names. run_docs() supplies stub templates so
 * the command's own output can be pinned, while one test goes through the dispatch entry to check
 * the real rules template. The help texts, the language list and the option parsing of the entry
 * are checked directly.
 */
#include "veltarion/devtools/commands/docs.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "hotspots_lumora/recommendations/brivance/user_configureable_rules.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/formatting.hpp"

namespace docs = veltarion::devtools::commands::docs;
namespace cli = veltarion::cli;
namespace brivance = hotspots_lumora::recommendations::brivance;

namespace {

// Swaps the buffer of std::cout for a local stream while fn runs. The old buffer must be put back
// on the exception path too: otherwise std::cout would keep pointing at a destroyed stream, and
// the unknown-topic test does throw through here.
template <typename Fn>
std::string capture_stdout(Fn&& fn) {
  std::ostringstream out;
  auto* old = std::cout.rdbuf(out.rdbuf());
  try {
    fn();
  } catch (...) {
    std::cout.rdbuf(old);
    throw;
  }
  std::cout.rdbuf(old);
  return out.str();
}

// Without a topic the option is left unset, which makes the command print its overview page.
std::string run_docs(const std::optional<std::string>& topic) {
  cli::ParseResult r;
  if (topic) r.opts["topic"] = *topic;
  docs::Templates t{[] { return std::string("{\n  \"rules\" : [ ]\n}"); }, [] { return std::string("{gates}"); }};
  return capture_stdout([&] { docs::docs_cmd(r, t); });
}

}  // namespace

TEST(DocsCommand, TopicsTemplatesAndUnknownNames) {
  veltarion::devtools::formatting::disable_colors();
  const std::string vim = run_docs("vim");
  // Printing adds a newline after a help text. The vim text already ends in one, so two appear,
  // whereas the git-hooks text ends in a full stop and gets one.
  EXPECT_EQ(vim.substr(vim.size() - 2), "\n\n");
  const std::string hooks = run_docs("git-hooks");
  EXPECT_EQ(hooks.substr(hooks.size() - 2), ".\n");
  EXPECT_NE(hooks.find("vx delta --git-hook --staged"), std::string::npos);
  EXPECT_EQ(run_docs("pre-commit-hook-example"),
            "#!/bin/sh\n# Run vx only if it is installed\nif command -v vx > /dev/null 2>&1; then\n"
            "    vx delta --git-hook --staged\nfi\n\n");
  // Templates are printed without an added newline, so redirected output is exactly the template.
  EXPECT_EQ(run_docs("brivance-rules-template"), "{\n  \"rules\" : [ ]\n}");
  EXPECT_EQ(run_docs("custom-quality-gates-template"), "{gates}");
  try {
    // Topic names are case-sensitive: "vim" is known and "Vim" is not. ADD_FAILURE is reached if
    // nothing is thrown.
    run_docs("Vim");
    ADD_FAILURE();
  } catch (const veltarion::devtools::UserFacingError& e) {
    EXPECT_STREQ(e.what(), "Unknown documentation topic: Vim");
  }
  for (const auto& [name, text] : docs::help_texts()) {
    EXPECT_EQ(text.find('\r'), std::string::npos) << name;
    // git-hooks is the one text without a final newline; the endings checked in the test above
    // depend on this.
    EXPECT_EQ(text.back() == '\n', name != "git-hooks") << name;
  }
}

TEST(DocsCommand, RulesTemplateTopicPrintsTheRulesTemplateThroughTheHandler) {
  const auto entry = docs::dispatch_table_entry();
  // Uses the entry's own handler and parser rather than the stubs, so the output must equal the
  // real template and parse as JSON.
  const std::string out = capture_stdout([&] { entry.fn(cli::parse_options(entry, {"docs", "brivance-rules-template"})); });
  EXPECT_EQ(out, brivance::json_template());
  ASSERT_FALSE(out.empty());
  EXPECT_NE(out.back(), '\n');
  const auto parsed = nlohmann::ordered_json::parse(out);
  EXPECT_EQ(parsed.at("rule_sets")[0].at("matching_content_path"), "**/*");
  EXPECT_FALSE(parsed.at("rule_sets")[0].at("rules").empty());
}

TEST(DocsCommand, OverviewColumns) {
  veltarion::devtools::formatting::disable_colors();
  const std::string out = run_docs(std::nullopt);
  EXPECT_EQ(out.rfind("DESCRIPTION\n  Veltarion CLI documentation topics\n\nUSAGE\n  $ vx docs <topic>\n", 0), 0u) << out;
  const std::string note = veltarion::devtools::formatting::note();
  // "git-hooks" has 9 characters and 16 spaces follow, so its description starts 25 columns after
  // the marker. "vim" below is followed by two spaces, which shows that columns are aligned per
  // section and not across the whole page.
  EXPECT_NE(out.find("   " + note + "git-hooks" + std::string(16, ' ') + "Using the delta command in a git hook\n   "),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(note + "vim  Integrating the \"check\" command in (neo)vim\n\n"), std::string::npos);
  const std::string last = note + "custom-quality-gates-template  Outputs a PR custom quality gate rules template\n\n";
  EXPECT_EQ(out.substr(out.size() - last.size()), last);
}

TEST(DocsCommand, LanguagesListSortedByCharacterCode) {
  const std::string list = docs::formatted_languages_list();
  EXPECT_NE(list.find(" * C (.c, .h)\n * C#"), std::string::npos) << list;
  // Character codes decide the order, not the alphabet: '+' sorts before 'l', and the capital 'S'
  // of JScript before the small 'a' of Java.
  EXPECT_LT(list.find(" * C++ ("), list.find(" * Clojure ("));
  EXPECT_LT(list.find(" * JScript ("), list.find(" * Java ("));
  EXPECT_NE(list.find(" * C++ (.cc, .cpp, .ipp, .cxx, .hh, .hpp, .hxx)"), std::string::npos);
  EXPECT_NE(list.back(), '\n');
  const std::string text = docs::file_name_help_text();
  // The list has no final newline and the help text adds it, hence the extra 1 in the offset.
  EXPECT_EQ(text.substr(text.size() - list.size() - 1), list + "\n");
  EXPECT_EQ(docs::help_topics(),
            "brivance-rules-template brivance-rules vim git-hooks interactive pre-commit-hook-example "
            "interactive-pre-commit-hook-example file-name");
}

TEST(DocsCommand, EntryRestrictsOptionsToTopic) {
  const auto entry = docs::dispatch_table_entry();
  EXPECT_EQ(entry.desc, "Veltarion CLI documentation topics");
  EXPECT_THROW(cli::parse_options(entry, {"docs", "vim", "--bogus"}), veltarion::devtools::UserFacingError);
  EXPECT_EQ(cli::parse_options(entry, {"docs", "vim"}).opts["topic"], "vim");
  // The docs entry is not part of the general dispatch table; it has to be obtained from
  // dispatch_table_entry().
  for (const auto& e : cli::dispatch_table()) EXPECT_NE(e.cmds, std::vector<std::string>{"docs"});
}
