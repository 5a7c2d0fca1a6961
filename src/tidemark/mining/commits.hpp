#pragma once

// A repository's history at the grain of commits: the raw change log of single commits and of
// commit lists, the commits of a range, a file's commits in a range, history logs read as
// entries, the metadata and dates of one commit, the last change of a file and the time span
// of a repository. Every git run goes through the mining layer's runner with the repository as
// working directory; revisions are checked (vcs::checked_revision) before git runs.
//
// Dates stay as git prints them under the date option asked for (strict ISO 8601 with the
// author's offset, RFC 2822, short dates); only the time span and the day of a file version
// are UTC dates, as their callers compare days across time zones.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tidemark/mining/lazy_seq.hpp"
#include "tidemark/mining/vcs.hpp"
#include "veltarion/util/value.hpp"

namespace tidemark::mining::vcs {

// ---- raw commit logs -----------------------------------------------------------------------

// "--<abbreviated hash>\t<author date, strict ISO>\t<author>\t<e-mail>\t<raw message>\n<hash>",
// then git's --numstat rows. Names and addresses as the mailmap maps them.
inline constexpr const char* kPrettyFormatFlag = "--pretty=format:--%h\t%ad\t%aN\t%aE\t%B%n%h";

// The raw change log of one commit: "log <commit> -1 -M -C --numstat -w --ignore-blank-lines
// --date=iso-strict" with kPrettyFormatFlag, unparsed. Memoised under the tag "vcs", keyed by
// (masked origin URL, commit as given); with no cache attached git runs on every call and the
// origin URL is not read. Throws GitFailure when git fails.
std::string mine_single_commit(const std::string& git_cmd, const fs::path& repo, const std::string& commit);
// The memo key of mine_single_commit: ["<origin URL, user information as ***>" or "", commit].
veltarion::util::Value mine_single_commit_key_fn(const std::string& git_cmd, const fs::path& repo,
                                                 const std::string& commit);
// One raw log per commit, in the order given; git runs for an element when it is first read.
LazySeq<std::string> mine_commit_range(const std::string& git_cmd, const fs::path& repo,
                                       const std::vector<std::string>& commits);
// The raw logs of every commit `from`..`to` (newest first; `from` empty: all of `to`'s history)
// from one git run: each text equal to what mine_single_commit returns for that commit. For
// mining a long history at once (one process instead of one per commit). Throws GitFailure.
std::vector<std::string> mine_log_range(const std::string& git_cmd, const fs::path& repo, const std::string& from,
                                        const std::string& to);

// ---- ranges and summaries --------------------------------------------------------------------

// The abbreviated hashes of first..last, newest first (first itself excluded). An empty range
// gives one empty text. Throws GitFailure.
std::vector<std::string> commits_in_range(const std::string& git_cmd, const fs::path& repo, const std::string& first,
                                          const std::string& last);

struct CommitSummary {
  std::optional<std::string> commit;  // abbreviated hash
  std::optional<std::string> date;    // year-month-day of the author date
  std::optional<std::string> author;  // as the mailmap maps it
  std::optional<std::string> summary;  // subject, cut at its first "---"
  bool operator==(const CommitSummary&) const = default;
};
// One line "<hash>---<date>---<author>---<subject>".
CommitSummary formatted_commit_summary(std::string_view line);
// One summary per commit start..end that touched the file, newest first. Throws GitFailure.
std::vector<CommitSummary> file_commit_summary_for_range(const std::string& git_cmd, const fs::path& repo,
                                                         const std::string& file_name, const std::string& start,
                                                         const std::string& end);

// One commit of a history log: a header "<date>--<rev>--<author>--<e-mail>" and a file name.
template <class Date>
struct HistoryEntry {
  Date date;
  std::optional<std::string> rev;
  std::optional<std::string> author;
  std::optional<std::string> author_email;
  std::string name;
};
// Runs of exactly two non-blank lines, each read as one entry (others skipped), in log order.
// The date parser sees the header's first part ("" when missing); what it throws reaches the
// caller.
template <class Date>
std::vector<HistoryEntry<Date>> as_commits(const std::function<Date(const std::string&)>& date_parser,
                                           std::string_view log);
// The runs of as_commits: [header, name] pairs.
std::vector<std::pair<std::string, std::string>> two_line_runs(std::string_view log);
std::vector<std::optional<std::string>> header_parts(std::string_view header, std::size_t count);

template <class Date>
std::vector<HistoryEntry<Date>> as_commits(const std::function<Date(const std::string&)>& date_parser,
                                           std::string_view log) {
  std::vector<HistoryEntry<Date>> out;
  for (auto& [header, name] : two_line_runs(log)) {
    auto parts = header_parts(header, 4);
    out.push_back(HistoryEntry<Date>{date_parser(parts[0].value_or("")), std::move(parts[1]), std::move(parts[2]),
                                     std::move(parts[3]), std::move(name)});
  }
  return out;
}

// ---- metadata and dates ------------------------------------------------------------------------

inline constexpr const char* kCommitMetadataFormat = "%ad%n%aN%n%aE%n%s%n%b";
inline constexpr const char* kGitRfcDateFormat = "--date=rfc";
inline constexpr const char* kGitShortDateFormat = "--date=short";

struct Metadata {
  std::optional<std::string> date;  // git's default date format (or the repository's log.date)
  std::optional<std::string> author;
  std::optional<std::string> author_email;
  std::optional<std::string> subject;
  std::optional<std::string> body;  // lines joined with "\n"; nothing without a body
  bool operator==(const Metadata&) const = default;
};
// Either success with the metadata or a failure with git's error text; never throws for git.
struct CommitMetadata {
  bool success = false;
  Metadata metadata;
  std::string git_error_message;
};
CommitMetadata commit_metadata(const std::string& git_cmd, const fs::path& repo, const std::string& revision);
Metadata parse_commit_metadata(std::string_view output);

struct CommitDates {
  bool success = false;
  std::optional<std::string> author_date;
  std::optional<std::string> commit_date;
  std::string git_error_message;
};
// Author and committer date of the commit under "--date=<format>"; never throws for git.
CommitDates date_of_commit_star(const std::string& git_cmd, const fs::path& repo, const std::string& commit,
                                const std::string& date_format);
CommitDates date_of_commit(const std::string& git_cmd, const fs::path& repo, const std::string& commit);  // short
CommitDates time_of_commit(const std::string& git_cmd, const fs::path& repo, const std::string& commit);  // iso-strict

struct LastModification {
  bool success = false;
  std::optional<std::string> rev;  // full hash ("" when the file never changed); the head when git failed
};
// The newest non-merge commit reachable from `head` that changed the file. Note the order:
// the head commit comes before the repository. Logs a warning when git fails.
LastModification last_modification_to_file_relative_commit(const std::string& git_cmd,
                                                           const std::optional<std::string>& head,
                                                           const fs::path& repo, const std::string& file_name);

// "log <date option> --pretty=format:<format>" and the further arguments (absent ones left
// out), git's output unchanged. Throws GitFailure.
std::string raw_log_with_single_column_result(const std::string& git_cmd, const fs::path& repo,
                                              const std::string& format, const std::string& date_option,
                                              const std::vector<std::optional<std::string>>& further = {});
// "<first UTC day>:<last UTC day>" of the commits' author dates. Throws GitFailure.
std::string git_repo_timespan(const std::string& git_cmd, const fs::path& repo);

// An instant with the offset it was written with.
struct ZonedTime {
  std::chrono::sys_seconds instant;
  int offset_minutes = 0;
  bool operator==(const ZonedTime&) const = default;
};
// "EEE, d MMM yyyy HH:mm:ss +hhmm" as git's --date=rfc prints it (a day of one or two
// digits). Throws std::invalid_argument for any other text.
ZonedTime from_rfc(std::string_view text);
// The UTC day "yyyy-MM-dd" of the instant.
std::string to_date_str(const ZonedTime& time);
// "--after=<date>T00:00:00".
std::string as_start_date(const std::string& date);
std::string as_colon_separated(const std::optional<std::string>& a, const std::optional<std::string>& b);
// The first and the last element joined by ":"; ":" for none.
std::string as_span(const std::vector<std::string>& dates);

}  // namespace tidemark::mining::vcs
