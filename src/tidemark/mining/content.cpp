/*
 * Reads what a repository holds by running git in it and turning its output into lists, trees,
 * texts and blob ids. Reads at a revision build a "<rev>:<path>" name, run "show" on it and hand a
 * nonzero exit back as a failed result carrying git's error text. File history works in two steps:
 * one log run yields records sorted by author date, and each record's rev and path then feed a
 * read of that version. The tree listing and the log step throw on failure instead, so their
 * callers need a handler.
 */
#include "tidemark/mining/content.hpp"

#include <algorithm>

#include "tidemark/mining/commits.hpp"
#include "tidemark/mining/git_text.hpp"
#include "veltarion/util/regex.hpp"

namespace tidemark::mining::vcs {

namespace {

// The revision alone passes through the check; the path is appended as given. For rev "a1b2c3" and
// name "src/x.c" the result is "a1b2c3:src/x.c".
std::string object_name(const FileInRevision& file) { return checked_revision(file.rev) + ":" + file.name; }

GitResult show(const std::string& git_cmd, const fs::path& repo, const std::string& object) {
  return run_failable_git_cmd(git_cmd, {"show", kEndOfOptions, object}, in_repo(repo));
}

// The single text goes to the content on success and to the error on failure, so the other one
// stays empty. The record's author and e-mail are not carried over.
VersionReadResult version_result(const VersionRecord& version, bool success, std::string text) {
  VersionReadResult r;
  r.success = success;
  r.name = version.name;
  r.rev = version.rev;
  r.date = version.date;
  (success ? r.content : r.error) = std::move(text);
  return r;
}

}  // namespace

// ---- repository content and trees ----------------------------------------------------------------

ContentResult repository_content(const std::string& git_cmd, bool handle_nonascii_paths, const fs::path& repo) {
  GitResult r = run_failable_git_cmd(git_cmd, {"ls-files"}, in_repo(repo));
  if (r.exit != 0) return ContentResult{false, {}, std::move(r.err)};
  auto lines = git_lines(r.out);
  // By default git prints a path with non-ASCII bytes in quotes with octal escapes: "é.txt"
  // arrives as "\303\251.txt".
  if (handle_nonascii_paths) lines = ensure_unicode(lines);
  return ContentResult{true, std::move(lines), ""};
}

TreeEntry formatted_tree_object(std::string_view line) {
  TreeEntry e;
  // The cut at the tab comes before the split at blanks. "100644 blob a1b2\tmy file.md" gives
  // three fields and the path "my file.md"; without a tab, a fourth field serves as the path.
  const std::size_t tab = line.find('\t');
  const auto fields = split_whitespace(line.substr(0, tab));
  std::optional<std::string>* slots[] = {&e.mode, &e.type, &e.object, &e.file};
  for (std::size_t i = 0; i < fields.size() && i < 4; ++i) *slots[i] = fields[i];
  if (tab != std::string_view::npos) e.file = std::string(line.substr(tab + 1));
  return e;
}

std::vector<TreeEntry> ls_tree(const std::string& git_cmd, const fs::path& repo, const std::string& tree_ish) {
  const std::string out = run_git_cmd_with_expected_success(
      git_cmd, {"ls-tree", "-r", kEndOfOptions, checked_revision(tree_ish)}, in_repo(repo));
  std::vector<TreeEntry> entries;
  for (const auto& line : git_lines(out)) entries.push_back(formatted_tree_object(line));
  return entries;
}

std::vector<std::string> remove_symbolic_links(const std::vector<std::string>& branch_refs) {
  // Blanks are required on both sides of the arrow, so a branch named "a->b" is kept.
  static const veltarion::util::Regex symbolic(R"re(\s->\s)re");
  std::vector<std::string> out;
  for (const auto& ref : branch_refs) {
    if (!symbolic.search(ref)) out.push_back(ref);
  }
  return out;
}

// ---- file content at a revision --------------------------------------------------------------

std::vector<std::string> content_lines(std::string_view content) { return git_lines(content); }

ShowResult show_file_version_at_revision(const std::string& git_cmd, const fs::path& repo, const FileInRevision& file) {
  GitResult r = show(git_cmd, repo, object_name(file));
  if (r.exit != 0) return ShowResult{false, std::move(r.err)};
  return ShowResult{true, std::move(r.out)};
}

// Despite the name, git runs and the text is split during this call; deferral exists only in
// historic_file_versions_with_metadata.
ShowLinesResult lazy_show_file_version_at_revision(const std::string& git_cmd, const fs::path& repo,
                                                   const FileInRevision& file) {
  GitResult r = show(git_cmd, repo, object_name(file));
  if (r.exit != 0) return ShowLinesResult{false, {}, std::move(r.err)};
  return ShowLinesResult{true, content_lines(r.out), ""};
}

// Git prints a blob's content as it is, but a commit as its header, message and diff, so the kind
// of object decides what the value means.
ShowResult show_object(const std::string& git_cmd, const fs::path& repo, const std::string& object) {
  GitResult r = show(git_cmd, repo, checked_revision(object));
  if (r.exit != 0) return ShowResult{false, std::move(r.err)};
  return ShowResult{true, std::move(r.out)};
}

std::optional<std::string> historic_sha_of(const std::string& git_cmd, const fs::path& repo,
                                           const FileInRevision& file) {
  // "--verify" makes rev-parse take what follows "--end-of-options" as the one name to resolve.
  GitResult r = run_failable_git_cmd(git_cmd, {"rev-parse", "--verify", kEndOfOptions, object_name(file)}, in_repo(repo));
  if (r.exit != 0) return std::nullopt;
  // rev-parse ends the id with a line feed, which would spoil comparisons and later use as an
  // object name.
  return trim_line_ends(r.out);
}

VersionReadResult historic_file_version_of(const std::string& git_cmd, const fs::path& repo,
                                           const VersionRecord& version) {
  ShowResult r = show_file_version_at_revision(git_cmd, repo, FileInRevision{version.rev, version.name});
  return version_result(version, r.success, std::move(r.value));
}

VersionReadResult lazy_historic_file_version(const std::string& git_cmd, const fs::path& repo,
                                             const VersionRecord& version) {
  ShowLinesResult r = lazy_show_file_version_at_revision(git_cmd, repo, FileInRevision{version.rev, version.name});
  // On success the moved text is empty, so the content stays empty and the lines are set
  // separately below.
  VersionReadResult out = version_result(version, r.success, std::move(r.error));
  out.content_lines = std::move(r.lines);
  return out;
}

std::vector<VersionRecord> historic_file_versions_metadata(const std::string& git_cmd, const fs::path& repo,
                                                           const std::string& start_date, const std::string& file_name) {
  // The format, the date option and the parser belong together: as_commits splits the header at
  // "--" into four parts in this order, and from_rfc throws on other date styles. Git applies
  // "--after" to the committer date while %ad is the author date, so a record's day can precede
  // the start day.
  const std::string log = raw_log_with_single_column_result(
      git_cmd, repo, "%ad--%h--%aN--%aE", kGitRfcDateFormat,
      {as_start_date(start_date), "--follow", "--stat", "--name-only", "--", file_name});
  auto entries = as_commits<ZonedTime>([](const std::string& text) { return from_rfc(text); }, log);
  // Author dates need not follow log order, so reversing the log would not do. Comparing instants
  // puts 10:00 +0200 before 09:00 +0000; equal instants keep git's order.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.date.instant < b.date.instant; });
  std::vector<VersionRecord> versions;
  versions.reserve(entries.size());
  for (auto& e : entries) {
    // The day is taken in UTC: 23:30 -0500 on 1 March becomes 2 March.
    versions.push_back(VersionRecord{to_date_str(e.date), e.rev.value_or(""), std::move(e.author),
                                     std::move(e.author_email), std::move(e.name)});
  }
  return versions;
}

LazySeq<VersionReadResult> historic_file_versions_with_metadata(const std::string& git_cmd, const fs::path& repo,
                                                                const std::string& start_date,
                                                                const std::string& file_name) {
  std::vector<LazySeq<VersionReadResult>::Thunk> thunks;
  for (auto& version : historic_file_versions_metadata(git_cmd, repo, start_date, file_name)) {
    // Captured by value, since the thunk runs after this function has returned and its loop
    // variable is gone.
    thunks.emplace_back([git_cmd, repo, version] { return historic_file_version_of(git_cmd, repo, version); });
  }
  return LazySeq<VersionReadResult>(std::move(thunks));
}

std::optional<std::size_t> loc_in_rev(const std::string& git_cmd, const fs::path& repo, const std::string& rev,
                                      const std::string& file_name) {
  ShowResult r = show_file_version_at_revision(git_cmd, repo, FileInRevision{rev, file_name});
  if (!r.success) return std::nullopt;
  // Blank lines count except at the end: "a\n\nb\n\n" gives 3.
  return content_lines(r.value).size();
}

}  // namespace tidemark::mining::vcs
