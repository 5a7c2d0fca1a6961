// Any bytes as a repository's rules file end in rule sets or reported problems: never a crash,
// a hang or an exception. Every rule set found is then matched against a few file names, as a
// review would.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <spdlog/spdlog.h>

#include "hotspots_lumora/recommendations/brivance/user_configureable_rules.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace b = hotspots_lumora::recommendations::brivance;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t problems = 0;
  const b::ReportParseErrorFn report = [&](const b::ProblemReport& p) {
    if (p.description.empty()) std::abort();
    ++problems;
  };
  const b::ShowFileAtRevision show = [&](const std::string&, const std::string&, const std::string&) {
    return std::pair<bool, std::string>{true, text};
  };
  const auto lookup = b::known_rule_sets_at_rev(report, show, "HEAD", "/fuzz/repo");
  if (!lookup) {
    // A file that does not read is always reported.
    if (problems == 0) std::abort();
    return 0;
  }
  const b::RulesProject project{{"/fuzz/repo"}, false, std::nullopt, std::nullopt};
  for (const char* name : {"repo/src/Main.java", "repo/test/MainTest.java", "repo/a.b/c.kt"})
    (void)b::rules_v2_for(project, &*lookup, name);
  return 0;
}
