/*
 * Turns the text of git diff and git log into changed line ranges and into pairs of file versions
 * to compare. The diff functions report a failing git as a value, while revision_pairs goes
 * through the call that expects success. diff_ranges builds on unified_diff_revisions and
 * parse_hunk_header, and falls back to line counts when git cannot compare the two versions. The
 * history functions split their work the same way: one runs git, the others only read text, so
 * they can be used on a log obtained elsewhere.
 */
#include "tidemark/mining/diffs.hpp"

#include <charconv>

#include <nlohmann/json.hpp>

#include "tidemark/mining/commits.hpp"
#include "tidemark/mining/content.hpp"
#include "tidemark/mining/git_text.hpp"
#include "veltarion/util/regex.hpp"

namespace tidemark::mining::vcs {

namespace {

// Takes the result by value so that the output can be moved out, not copied. Output of a failed
// command is dropped, so partial text never reaches a parser.
DiffResult diff_result(GitResult r) {
  if (r.exit != 0) return DiffResult{false, ""};
  return DiffResult{true, std::move(r.out)};
}

// The whole text has to be consumed and fit: "2147483647" is accepted, while "2147483648", an
// empty text or a trailing letter throws std::out_of_range.
std::int32_t to_int32(std::string_view digits) {
  std::int32_t v = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (ec != std::errc() || end != digits.data() + digits.size()) {
    throw std::out_of_range("Hunk line number out of range: " + std::string(digits));
  }
  return v;
}

}  // namespace

void to_json(nlohmann::json& j, const DiffResult& r) { j = {{"success", r.success}, {"diff-output", r.diff_output}}; }

void to_json(nlohmann::json& j, const DiffItem& d) {
  j = {{"start-line-before", d.start_line_before},
       {"count-before", d.count_before},
       {"start-line", d.start_line},
       {"count", d.count}};
}

// at() throws when a key is missing, so an incomplete object is refused and not read as zeros.
// Fields read before the throw have already been overwritten.
void from_json(const nlohmann::json& j, DiffItem& d) {
  j.at("start-line-before").get_to(d.start_line_before);
  j.at("count-before").get_to(d.count_before);
  j.at("start-line").get_to(d.start_line);
  j.at("count").get_to(d.count);
}

// Each side is named as "<revision>:<path>", which lets a renamed file be compared under its two
// names. Git fails if a path does not exist in its revision, and diff_ranges relies on that
// failure to notice added and deleted files.
DiffResult unified_diff_revisions(const std::string& git_cmd, const fs::path& repo, const std::string& old_rev,
                                  const std::string& old_file, const std::string& new_rev, const std::string& new_file,
                                  int n) {
  // "--no-color" and "--no-ext-diff": a configured colour or external diff tool would hide the
  // hunk headers the ranges are read from.
  return diff_result(run_failable_git_cmd(git_cmd,
                                          {"diff", "-U" + std::to_string(n), "--no-color", "--no-ext-diff",
                                           kEndOfOptions, checked_revision(old_rev) + ":" + old_file,
                                           checked_revision(new_rev) + ":" + new_file},
                                          in_repo(repo)));
}

DiffResult diff_revisions(const std::string& git_cmd, const fs::path& repo, const std::string& old_rev,
                          const std::string& later_rev, const std::string& file_to_diff) {
  return diff_result(run_failable_git_cmd(
      git_cmd, {"diff", kEndOfOptions, checked_revision(old_rev), checked_revision(later_rev), "--", file_to_diff},
      in_repo(repo)));
}

std::optional<std::vector<std::string>> files_changed(const std::string& git_cmd, const fs::path& repo,
                                                      const std::string& old_rev, const std::string& later_rev) {
  GitResult r = run_failable_git_cmd(
      git_cmd, {"diff", "--name-only", kEndOfOptions, checked_revision(old_rev), checked_revision(later_rev)},
      in_repo(repo));
  // Keeps a failing git apart from a diff without changes, which still returns a vector.
  if (r.exit != 0) return std::nullopt;
  return git_lines(r.out);
}

std::optional<DiffItem> parse_hunk_header(std::string_view line) {
  static const veltarion::util::Regex range_re(kRangeRe);
  // A cheap test that spares the regular expression for the many content lines of a diff.
  if (line.size() < 2 || line[0] != '@' || line[1] != '@') return std::nullopt;
  const auto m = range_re.find(line);
  if (!m) return std::nullopt;
  // Only groups 2 and 4, the counts, are optional in kRangeRe, so the default of 1 never stands in
  // for a line number. "@@ -5 +7,3 @@" gives {5, 1, 7, 3}.
  const auto group = [&](std::size_t i) { return m->group(line, i).value_or(std::string_view("1")); };
  return DiffItem{to_int32(group(1)), to_int32(group(2)), to_int32(group(3)), to_int32(group(4))};
}

std::optional<std::vector<DiffItem>> diff_ranges(const std::string& git_cmd, const fs::path& repo,
                                                 const std::string& old_rev, const std::string& old_file,
                                                 const std::string& new_rev, const std::string& new_file) {
  const DiffResult diff = unified_diff_revisions(git_cmd, repo, old_rev, old_file, new_rev, new_file, 0);
  if (diff.success) {
    std::vector<DiffItem> items;
    for (const auto& line : git_lines(diff.diff_output)) {
      // Content lines carry a leading "+" or "-", so file text that itself begins with "@@" is not
      // taken for a header.
      if (auto item = parse_hunk_header(line)) items.push_back(*item);
    }
    return items;
  }
  // A deleted file of 40 lines ends here as {1, 40, 0, 0}.
  if (auto old_count = loc_in_rev(git_cmd, repo, old_rev, old_file)) {
    return std::vector<DiffItem>{{1, static_cast<std::int32_t>(*old_count), 0, 0}};
  }
  // Reached only when the old version cannot be read. A new file of 25 lines gives {0, 0, 1, 25}.
  if (auto new_count = loc_in_rev(git_cmd, repo, new_rev, new_file)) {
    return std::vector<DiffItem>{{0, 0, 1, static_cast<std::int32_t>(*new_count)}};
  }
  return std::nullopt;
}

// Expects the parent first and the commit second, the order of the format in revision_pairs. "a1
// c3" with "R100", "old.c" and "new.c" between tabs gives commit {c3, new.c}, parent {a1, old.c}
// and status R100. A field that is not there becomes an empty string.
RevisionPair parse_revision_pair(std::string_view revision_line, std::string_view name_status_line) {
  const std::vector<std::string> revs = split_at(revision_line, ' ');
  // The name-status line is status, tab, path(s): paths are split at tabs so blanks in a
  // name stay part of it.
  std::vector<std::string> fields = split_at(name_status_line, '\t');
  if (fields.size() == 1) fields = split_whitespace(name_status_line);
  const auto field = [&](const std::vector<std::string>& v, std::size_t i) { return i < v.size() ? v[i] : std::string(); };
  const std::string before = field(fields, 1);
  // Renames and copies carry two paths. Other statuses carry one, which then names the file on
  // both sides.
  const std::string after = fields.size() > 2 ? fields[2] : before;
  return RevisionPair{{field(revs, 1), after}, {field(revs, 0), before}, field(fields, 0)};
}

std::vector<RevisionPair> parse_revision_pairs_from_git_log(std::string_view log) {
  std::vector<std::string> lines = split_at(log, '\n');
  // Lines are paired by position below, so one blank line left in between commits would shift
  // every later pair.
  std::erase_if(lines, [](const std::string& l) { return l.empty(); });
  std::vector<RevisionPair> pairs;
  // The bound skips an unpaired last line.
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    RevisionPair pair = parse_revision_pair(lines[i], lines[i + 1]);
    // An added file has no earlier version to compare with.
    if (pair.status != "A") pairs.push_back(std::move(pair));
  }
  return pairs;
}

std::vector<RevisionPair> revision_pairs(const std::string& git_cmd, const fs::path& repo,
                                         const std::string& start_date, const std::string& file_name) {
  return parse_revision_pairs_from_git_log(run_git_cmd_with_expected_success(
      git_cmd, {"log", as_start_date(start_date), "--pretty=format:%p %h", "--follow", "--name-status", "--", file_name},
      in_repo(repo)));
}

}  // namespace tidemark::mining::vcs
