/*
 * Runs git log, show and rev-list on a repository and turns the printed text into raw commit logs,
 * summaries, metadata and dates. Commands go through one of two runners: one that expects success,
 * and a failable one whose exit code and error text end up in a result struct. Revision parameters
 * pass checked_revision and stand behind kEndOfOptions, so git does not read them as flags. A
 * single commit's log may come from a memo under the vcs tag, while mine_log_range gets many
 * commits from one git run and cuts them apart. The repository timespan goes through from_rfc,
 * to_date_str and as_span in that order.
 */
#include "tidemark/mining/commits.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include <spdlog/spdlog.h>

#include "tidemark/mining/git_text.hpp"
#include "tidemark/mining/refs.hpp"
#include "veltarion/cache/core.hpp"
#include "veltarion/url/url_utils.hpp"
#include "veltarion/util/strings.hpp"

namespace tidemark::mining::vcs {

namespace {

using veltarion::util::Value;

// Common head of both mining commands, so a commit comes out in the same detail whether it is
// mined alone or in a range. "log" has to stay first: the single-commit form inserts its own flag
// right behind it.
std::vector<std::string> mine_args() {
  std::vector<std::string> args{"log"};
  // The flags before the revisions, so that "--end-of-options" can close them.
  for (const char* flag : {"-M", "-C", "--numstat", "-w", "--ignore-blank-lines", "--date=iso-strict"}) args.push_back(flag);
  return args;
}

std::string mine_single_commit_direct(const std::string& git_cmd, const fs::path& repo, const std::string& commit) {
  std::vector<std::string> args = mine_args();
  // Without -1 git would go on from this commit to its ancestors.
  args.insert(args.begin() + 1, "-1");
  args.push_back(kPrettyFormatFlag);
  args.push_back(kEndOfOptions);
  args.push_back(checked_revision(commit));
  return run_git_cmd_with_expected_success(git_cmd, std::move(args), in_repo(repo));
}

using MineMemo = veltarion::cache::Memo<std::string(std::string, std::string, std::string)>;

MineMemo& mine_memo() {
  static MineMemo memo(
      "tidemark.mining.vcs/mine-single-commit", veltarion::cache::kVcsTag,
      [](const std::string& git_cmd, const std::string& repo, const std::string& commit) {
        return mine_single_commit_key_fn(git_cmd, repo, commit);
      },
      [](const std::string& git_cmd, const std::string& repo,
         const std::string& commit) -> veltarion::cache::Marked<std::string> {
        return mine_single_commit_direct(git_cmd, repo, commit);
      },
      {0});
  return memo;
}

// Registered at start-up so that a cache attached to "vcs" before the first call reaches it.
[[maybe_unused]] const auto& kMineMemoRegistered = mine_memo();

std::string range(const std::string& from, const std::string& to) {
  return checked_revision(from) + ".." + checked_revision(to);
}

bool blank(std::string_view line) { return veltarion::util::is_blank(line); }

// Reads exactly `count` digits: from "+0130", position 1 with count 2 gives 1 and position 3 gives
// 30. Text that ends too early or holds another character throws, so from_rfc can ask for a number
// without testing the length first.
int digits(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) throw std::invalid_argument("Not an RFC 2822 date: " + std::string(text));
  int v = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') throw std::invalid_argument("Not an RFC 2822 date: " + std::string(text));
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

}  // namespace

// ---- raw commit logs -----------------------------------------------------------------------

Value mine_single_commit_key_fn(const std::string& git_cmd, const fs::path& repo, const std::string& commit) {
  const std::string url = origin_url(git_cmd, repo);
  return Value::vector({Value(veltarion::url::url_utils::mask_credentials(url)), Value(commit)});
}

std::string mine_single_commit(const std::string& git_cmd, const fs::path& repo, const std::string& commit) {
  // The key reads the origin URL: only worth it when a cache may answer.
  if (mine_memo().current_cache()->is_noop()) return mine_single_commit_direct(git_cmd, repo, commit);
  return mine_memo()(git_cmd, repo.string(), commit);
}

LazySeq<std::string> mine_commit_range(const std::string& git_cmd, const fs::path& repo,
                                       const std::vector<std::string>& commits) {
  std::vector<LazySeq<std::string>::Thunk> thunks;
  thunks.reserve(commits.size());
  for (const auto& commit : commits) {
    // The captures are copies because a thunk can run after this function has returned. Git is
    // started then, once per commit unless the memo answers, and whether a cache is attached is
    // also looked up only then.
    thunks.emplace_back([git_cmd, repo, commit] { return mine_single_commit(git_cmd, repo, commit); });
  }
  return LazySeq<std::string>(std::move(thunks));
}

std::vector<std::string> mine_log_range(const std::string& git_cmd, const fs::path& repo, const std::string& from,
                                        const std::string& to) {
  // kPrettyFormatFlag has to begin with "--pretty=format:": the line that adds %x00 skips that
  // many characters and puts the rest behind the NUL.
  std::vector<std::string> args = mine_args();
  // A NUL byte opens every commit: neither messages nor (quoted) paths hold one, so the split
  // cannot be fooled by what a commit says.
  args.push_back(std::string("--pretty=format:%x00") + (kPrettyFormatFlag + std::string_view("--pretty=format:").size()));
  args.push_back(kEndOfOptions);
  // An empty `from` asks for the whole history that `to` reaches, `to` included.
  args.push_back(from.empty() ? checked_revision(to) : range(from, to));
  const std::string out = run_git_cmd_with_expected_success(git_cmd, std::move(args), in_repo(repo));
  std::vector<std::string> commits;
  std::size_t start = out.find('\0');
  // For the output NUL, A, line feed, NUL, B the first chunk is A with its line feed, which is cut
  // off, and the second is B, running to the end of the output. Output without a NUL gives no
  // commits. A chunk only views `out`; emplace_back makes the copy.
  while (start != std::string::npos) {
    const std::size_t next = out.find('\0', start + 1);
    std::string_view chunk(out.data() + start + 1, (next == std::string::npos ? out.size() : next) - start - 1);
    // git separates the commits of one log with a line feed the single-commit log lacks.
    if (next != std::string::npos && !chunk.empty() && chunk.back() == '\n') chunk.remove_suffix(1);
    commits.emplace_back(chunk);
    start = next;
  }
  return commits;
}

// ---- ranges and summaries --------------------------------------------------------------------

std::vector<std::string> commits_in_range(const std::string& git_cmd, const fs::path& repo, const std::string& first,
                                          const std::string& last) {
  return git_lines(run_git_cmd_with_expected_success(
      git_cmd, {"log", "--pretty=format:%h", kEndOfOptions, range(first, last)}, in_repo(repo)));
}

// The parts come in the order in which file_commit_summary_for_range has git print them. A part
// the split does not yield becomes nothing, not an empty text.
CommitSummary formatted_commit_summary(std::string_view line) {
  auto parts = split_dropping_trailing(line, "---");
  const auto part = [&](std::size_t i) -> std::optional<std::string> {
    if (i < parts.size()) return parts[i];
    return std::nullopt;
  };
  return CommitSummary{part(0), part(1), part(2), part(3)};
}

std::vector<CommitSummary> file_commit_summary_for_range(const std::string& git_cmd, const fs::path& repo,
                                                         const std::string& file_name, const std::string& start,
                                                         const std::string& end) {
  // The "--" makes git read file_name as a path even when a branch has the same name.
  const std::string out = run_git_cmd_with_expected_success(
      git_cmd,
      {"log", "--date=short", "--pretty=format:%h---%ad---%aN---%s", kEndOfOptions, range(start, end), "--", file_name},
      in_repo(repo));
  std::vector<CommitSummary> summaries;
  for (const auto& line : git_lines(out)) summaries.push_back(formatted_commit_summary(line));
  return summaries;
}

// Cuts the log into runs of blank and non-blank lines and keeps the non-blank runs of exactly two.
// The lines a, b, blank, c, blank, d, e give (a, b) and (d, e); c is dropped, as a run of three
// would be. The line at `i` always matches its own kind, so each pass moves on by at least one
// line.
std::vector<std::pair<std::string, std::string>> two_line_runs(std::string_view log) {
  std::vector<std::pair<std::string, std::string>> runs;
  const auto lines = git_lines(log);
  std::size_t i = 0;
  while (i < lines.size()) {
    const bool is_blank = blank(lines[i]);
    std::size_t j = i;
    while (j < lines.size() && blank(lines[j]) == is_blank) ++j;
    if (!is_blank && j - i == 2) runs.emplace_back(lines[i], lines[i + 1]);
    i = j;
  }
  return runs;
}

// The result has `count` entries whatever the header holds, with nothing for the missing ones, so
// date_of_commit_star can take both dates without a check. Further parts are dropped.
std::vector<std::optional<std::string>> header_parts(std::string_view header, std::size_t count) {
  auto parts = split_dropping_trailing(header, "--");
  std::vector<std::optional<std::string>> out(count);
  for (std::size_t i = 0; i < count && i < parts.size(); ++i) out[i] = std::move(parts[i]);
  return out;
}

// ---- metadata and dates ------------------------------------------------------------------------

Metadata parse_commit_metadata(std::string_view output) {
  std::vector<std::string> lines = split_at(output, '\n');
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  Metadata m;
  // Lines are assigned by position, so this order has to agree with the one kCommitMetadataFormat
  // prints. As trailing empty lines are gone, short output leaves the last fields unset, while an
  // empty line in the middle sets its field to an empty text.
  std::optional<std::string>* fields[] = {&m.date, &m.author, &m.author_email, &m.subject};
  for (std::size_t i = 0; i < 4 && i < lines.size(); ++i) *fields[i] = lines[i];
  if (lines.size() > 4) {
    std::string body;
    for (std::size_t i = 4; i < lines.size(); ++i) {
      if (i > 4) body += '\n';
      body += lines[i];
    }
    if (!body.empty()) m.body = std::move(body);
  }
  return m;
}

CommitMetadata commit_metadata(const std::string& git_cmd, const fs::path& repo, const std::string& revision) {
  GitResult r = run_failable_git_cmd(
      git_cmd, {"show", "-s", std::string("--format=") + kCommitMetadataFormat, kEndOfOptions, checked_revision(revision)},
      in_repo(repo));
  if (r.exit != 0) return CommitMetadata{false, {}, r.err};
  return CommitMetadata{true, parse_commit_metadata(r.out), ""};
}

// %ad is the author date and %cd the committer date. The formats passed below, short and
// iso-strict, hold only single hyphens, so "--" can part the two; any further format must not
// contain it.
CommitDates date_of_commit_star(const std::string& git_cmd, const fs::path& repo, const std::string& commit,
                                const std::string& date_format) {
  GitResult r = run_failable_git_cmd(
      git_cmd, {"show", "-s", "--date=" + date_format, "--format=%ad--%cd", kEndOfOptions, checked_revision(commit)},
      in_repo(repo));
  if (r.exit != 0) return CommitDates{false, std::nullopt, std::nullopt, r.err};
  auto parts = header_parts(trim_line_ends(r.out), 2);
  return CommitDates{true, std::move(parts[0]), std::move(parts[1]), ""};
}

CommitDates date_of_commit(const std::string& git_cmd, const fs::path& repo, const std::string& commit) {
  return date_of_commit_star(git_cmd, repo, commit, "short");
}

CommitDates time_of_commit(const std::string& git_cmd, const fs::path& repo, const std::string& commit) {
  return date_of_commit_star(git_cmd, repo, commit, "iso-strict");
}

LastModification last_modification_to_file_relative_commit(const std::string& git_cmd,
                                                           const std::optional<std::string>& head,
                                                           const fs::path& repo, const std::string& file_name) {
  std::vector<std::string> args{"rev-list", "-1", "--no-merges"};
  // Without a head the command ends there and fails, as git has nothing to walk.
  if (head) {
    args.push_back(kEndOfOptions);
    args.push_back(checked_revision(*head));
    args.push_back(file_name);
  }
  GitResult r = run_failable_git_cmd(git_cmd, std::move(args), in_repo(repo));
  // Git also exits with 0 when no commit touched the file; the revision is then an empty text
  // although the call counts as a success.
  if (r.exit == 0) return LastModification{true, trim_line_ends(r.out)};
  spdlog::warn("Git mining: Failed to fetch last revision of the file  {}  in the repo  {}  relative the revision  {} , "
               "reason:  {}",
               file_name, repo.string(), head.value_or("nil"), git_command::mask_urls_in_text(r.err));
  return LastModification{false, head};
}

std::string raw_log_with_single_column_result(const std::string& git_cmd, const fs::path& repo,
                                              const std::string& format, const std::string& date_option,
                                              const std::vector<std::optional<std::string>>& further) {
  std::vector<std::string> args{"log", date_option, "--pretty=format:" + format};
  for (const auto& arg : further) {
    if (arg) args.push_back(*arg);
  }
  return run_git_cmd_with_expected_success(git_cmd, std::move(args), in_repo(repo));
}

std::string git_repo_timespan(const std::string& git_cmd, const fs::path& repo) {
  const std::string out = raw_log_with_single_column_result(git_cmd, repo, "%ad", kGitRfcDateFormat, {"--reverse"});
  std::vector<std::string> days;
  for (const auto& line : git_lines(out)) {
    if (!line.empty()) days.push_back(to_date_str(from_rfc(line)));
  }
  // Author dates need not follow the order of history, for instance after a rebase, so the days
  // are sorted before as_span takes the two ends. Texts of the form yyyy-MM-dd sort by time.
  std::sort(days.begin(), days.end());
  return as_span(days);
}

// Walks the text by position, with `i` at the next field. For "Mon, 5 Jan 2004 23:30:00 +0200" `i`
// is 5 at the day, 6 behind it, 11 at the year and 15 at the time, and 15 + 15 is the full length
// of 30. Text that departs from this form throws std::invalid_argument.
ZonedTime from_rfc(std::string_view text) {
  static constexpr std::array<std::string_view, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const auto bad = [&]() -> ZonedTime { throw std::invalid_argument("Not an RFC 2822 date: " + std::string(text)); };
  if (text.size() < 5 || text[3] != ',' || text[4] != ' ' ||
      std::find(kDays.begin(), kDays.end(), text.substr(0, 3)) == kDays.end()) {
    return bad();
  }
  std::size_t i = 5;
  const std::size_t day_len = i + 1 < text.size() && text[i + 1] != ' ' ? 2 : 1;
  const int day = digits(text, i, day_len);
  i += day_len;
  if (i + 5 > text.size() || text[i] != ' ' || text[i + 4] != ' ') return bad();
  const auto month_it = std::find(kMonths.begin(), kMonths.end(), text.substr(i + 1, 3));
  if (month_it == kMonths.end()) return bad();
  i += 5;
  const int year = digits(text, i, 4);
  i += 4;
  // " HH:mm:ss +hhmm"
  if (text.size() != i + 15 || text[i] != ' ' || text[i + 3] != ':' || text[i + 6] != ':' || text[i + 9] != ' ' ||
      (text[i + 10] != '+' && text[i + 10] != '-')) {
    return bad();
  }
  const int hour = digits(text, i + 1, 2), minute = digits(text, i + 4, 2), second = digits(text, i + 7, 2);
  // Signed minutes east of UTC: +0200 gives 120 and -0130 gives -90.
  const int offset = (digits(text, i + 11, 2) * 60 + digits(text, i + 13, 2)) * (text[i + 10] == '-' ? -1 : 1);
  using namespace std::chrono;
  const year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month_it - kMonths.begin() + 1)),
                           std::chrono::day(static_cast<unsigned>(day))};
  // Second 60 is let through for leap seconds and carries into the next minute; ok() refuses days
  // such as 31 February.
  if (!ymd.ok() || hour > 23 || minute > 59 || second > 60) return bad();
  const sys_seconds local = sys_days(ymd) + hours(hour) + minutes(minute) + seconds(second);
  // `local` is the wall-clock time held in a UTC type. Taking off the offset gives the real
  // instant: 23:30 at +0200 is 21:30 UTC.
  return ZonedTime{local - minutes(offset), offset};
}

std::string to_date_str(const ZonedTime& time) {
  using namespace std::chrono;
  // The day is taken in UTC and the offset is ignored: 00:30 at +0200 is 22:30 UTC and so falls on
  // the day before.
  const year_month_day ymd{floor<days>(time.instant)};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()));
  return buf;
}

// Midnight is spelled out because git fills in the current time of day for a bare date, which
// would cut off part of the start day.
std::string as_start_date(const std::string& date) { return "--after=" + date + "T00:00:00"; }

std::string as_colon_separated(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  return a.value_or("") + ":" + b.value_or("");
}

// Does not sort: the caller has to pass the dates in ascending order. A single date stands on both
// sides of the colon, and an empty list gives ":".
std::string as_span(const std::vector<std::string>& dates) {
  if (dates.empty()) return as_colon_separated(std::nullopt, std::nullopt);
  return as_colon_separated(dates.front(), dates.back());
}

}  // namespace tidemark::mining::vcs
