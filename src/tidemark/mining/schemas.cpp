/*
 * Recognises the two textual forms of a revision and registers the mining schemas. The text tests
 * serve both direct callers, through revision_form, and the registry, where register_specs wraps
 * them as predicates on JSON values.
 */
#include "tidemark/mining/schemas.hpp"

#include <optional>

#include "veltarion/util/path.hpp"
#include "veltarion/util/regex.hpp"

namespace tidemark::mining::schemas {

namespace {

using Json = veltarion::schemas::Json;

// The type test comes first because reading a string out of another JSON type throws. The answer
// depends on the file system at the moment of validation.
bool path_exists(const Json& v) { return v.is_string() && veltarion::util::path::exists(v.get<std::string>()); }

}  // namespace

// The whole text must match: "HEAD" and "HEAD~3" pass, "HEAD~" and "HEAD^" do not.
bool git_head(std::string_view text) {
  static const veltarion::util::Regex re(R"re(HEAD(~\d+)?)re");
  return re.full_match(text);
}

// Six digits are too few, and an upper-case digit fails the match.
bool git_commit_hash(std::string_view text) {
  static const veltarion::util::Regex re("[0-9a-f]{7,40}");
  return re.full_match(text);
}

// No text has both forms, since "H" is no hexadecimal digit, so the order of the tests does not
// matter.
std::optional<std::string> revision_form(std::string_view text) {
  if (git_head(text)) return "latest-revision";
  if (git_commit_hash(text)) return "specific-revision";
  return std::nullopt;
}

void register_specs(veltarion::schemas::Registry& r) {
  using namespace veltarion::schemas;
  const SpecNamespace ns(r, kSpecNs);
  const auto string = string_kind();
  // Adapts a plain text test to JSON; a value that is no string fails the test instead of
  // throwing.
  const auto text_test = [](std::string condition, bool (*test)(std::string_view)) {
    return pred(std::move(condition), [test](const Json& v) { return v.is_string() && test(v.get<std::string>()); });
  };
  ns.define("git-exe-command", string);
  ns.define("repository-path", all_of({string, pred("path-exists?", path_exists)}));
  ns.define("git-commit-hash", text_test("git-commit-hash", git_commit_hash));
  ns.define("git-head", text_test("git-head", git_head));
  // The two labels are the strings revision_form returns, so a change to one belongs in both
  // places.
  ns.define("rev", alt({{"latest-revision", ns.ref_to("git-head")}, {"specific-revision", ns.ref_to("git-commit-hash")}}));
  ns.define("name", ref("tidemark.core/filename"));
  ns.define("file-in-revision", ns.record({"rev", "name"}));
  ns.define("filenames", coll_of(ref("tidemark.core/filename")));
  ns.define("git-revisions", coll_of(ns.ref_to("rev")));
  ns.define("mined-git-log", coll_of(string));
  ns.define("git-error-message", string);
  ns.define("file-content", string);

  // The result shapes of the diff and commit-date reads.
  const SpecNamespace vcs(r, "tidemark.mining.vcs");
  vcs.define("success", pred("boolean?", [](const Json& v) { return v.is_boolean(); }));
  vcs.define("diff-output", string);
  vcs.define("diff-result", vcs.record({"success", "diff-output"}));
  // Both alternatives carry "success"; the other keys, dates or an error message, tell them apart.
  vcs.define("commit-dates", alt({{"success", vcs.record({"success", "author-date", "commit-date"})},
                                  {"failure", vcs.record({"success", "git-error-message"})}}));
}

}  // namespace tidemark::mining::schemas
