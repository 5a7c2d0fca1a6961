/*
 * Answers six git queries, either by running git or from a memo kept by veltarion::cache. A public
 * function passes its arguments to answer, which runs the direct query when no cache is attached
 * to the memo's tag and otherwise calls the memo; the memo pairs a key function with the same
 * query. The codecs at the top turn the structs into Value maps and back. Keys of the content
 * measures hold the file's object id, which they get from historic_sha_of, itself one of the
 * memoised queries. Failed branch logs and unreadable files reach the caller but are marked as not
 * to be cached.
 */
#include "tidemark/mining/cache.hpp"

#include <spdlog/spdlog.h>

#include "hotspots_lumora/recommendations/brivance/brivance_version.hpp"
#include "tidemark/complexity/loco.hpp"
#include "tidemark/mining/commits.hpp"
#include "tidemark/mining/mailmap.hpp"
#include "tidemark/mining/refs.hpp"
#include "veltarion/cache/core.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/url/url_utils.hpp"

namespace veltarion::cache {

namespace m = tidemark::mining;

// `from` reads only the map shape that `to` writes, and both entries have to be present. The
// keyword names are thus the stored format, so the two functions have to change together. The same
// holds for the codecs below.
template <>
struct ValueCodec<m::schemas::FileInRevision> {
  static Value to(const m::schemas::FileInRevision& f) {
    return Value::map({{Value::keyword("rev"), Value(f.rev)}, {Value::keyword("name"), Value(f.name)}});
  }
  static m::schemas::FileInRevision from(const Value& v) {
    return {v.get(Value::keyword("rev"))->as_string(), v.get(Value::keyword("name"))->as_string()};
  }
};

template <>
struct ValueCodec<m::WsOptions> {
  static Value to(const m::WsOptions& o) {
    return Value::map({{Value::keyword("tabs"), Value(static_cast<long long>(o.tabs))},
                       {Value::keyword("spaces"), Value(static_cast<long long>(o.spaces))}});
  }
  static m::WsOptions from(const Value& v) {
    return {v.get(Value::keyword("tabs"))->as_int(), v.get(Value::keyword("spaces"))->as_int()};
  }
};

template <>
struct ValueCodec<m::cache::CurrentVersion> {
  static Value to(const m::cache::CurrentVersion& c) {
    return Value::map({{Value::keyword("latest-commit"), Value(c.latest_commit)}, {Value::keyword("sha"), Value(c.sha)}});
  }
  static m::cache::CurrentVersion from(const Value& v) {
    return {v.get(Value::keyword("latest-commit"))->as_string(), v.get(Value::keyword("sha"))->as_string()};
  }
};

template <>
struct ValueCodec<m::vcs::VersionRecord> {
  static Value to(const m::vcs::VersionRecord& r) {
    return Value::map({{Value::keyword("date"), Value(r.date)},
                       {Value::keyword("rev"), Value(r.rev)},
                       {Value::keyword("author"), ValueCodec<std::optional<std::string>>::to(r.author)},
                       {Value::keyword("author-email"), ValueCodec<std::optional<std::string>>::to(r.author_email)},
                       {Value::keyword("name"), Value(r.name)}});
  }
  static m::vcs::VersionRecord from(const Value& v) {
    const auto text = [&](const char* k) { return v.get(Value::keyword(k))->as_string(); };
    const auto opt = [&](const char* k) { return ValueCodec<std::optional<std::string>>::from(*v.get(Value::keyword(k))); };
    // The values are placed by position, so this order has to follow the member order of
    // VersionRecord. Date, rev and name are all text here: a swap among them would still compile.
    return {text("date"), text("rev"), opt("author"), opt("author-email"), text("name")};
  }
};

template <>
struct ValueCodec<m::cache::BranchCommits> {
  static Value to(const m::cache::BranchCommits& b) {
    if (b.success) return Value::map({{Value::keyword("success?"), Value(true)}, {Value::keyword("commits"), Value(b.commits)}});
    return Value::map({{Value::keyword("success?"), Value(false)}, {Value::keyword("error"), Value(b.error)}});
  }
  // The flag is read first because it tells which of the two text keys exists: `to` writes either
  // commits or error, never both. The other member keeps its empty default.
  static m::cache::BranchCommits from(const Value& v) {
    m::cache::BranchCommits b;
    b.success = v.get(Value::keyword("success?"))->as_bool();
    if (b.success) b.commits = v.get(Value::keyword("commits"))->as_string();
    else b.error = v.get(Value::keyword("error"))->as_string();
    return b;
  }
};

template <>
struct ValueCodec<m::IndentComplexity> {
  // The float total is widened to double and the 32-bit counts to long long, and `from` narrows
  // them back. A double holds a float exactly, so the total comes back unchanged.
  static Value to(const m::IndentComplexity& c) {
    return Value::map({{Value::keyword("total"), Value(static_cast<double>(c.total))},
                       {Value::keyword("mean"), Value(c.mean)},
                       {Value::keyword("median"), Value(c.median)},
                       {Value::keyword("sd"), Value(c.sd)},
                       {Value::keyword("max"), Value(static_cast<long long>(c.max))},
                       {Value::keyword("n"), Value(static_cast<long long>(c.n))},
                       {Value::keyword("blanks"), Value(static_cast<long long>(c.blanks))},
                       {Value::keyword("comments"), Value(static_cast<long long>(c.comments))},
                       {Value::keyword("complexity-loc-ratio"), Value(c.complexity_loc_ratio)}});
  }
  static m::IndentComplexity from(const Value& v) {
    const auto at = [&](const char* k) { return *v.get(Value::keyword(k)); };
    m::IndentComplexity c;
    c.total = static_cast<float>(at("total").as_double());
    c.mean = at("mean").as_double();
    c.median = at("median").as_double();
    c.sd = at("sd").as_double();
    c.max = static_cast<std::int32_t>(at("max").as_int());
    c.n = static_cast<std::int32_t>(at("n").as_int());
    c.blanks = at("blanks").as_int();
    c.comments = at("comments").as_int();
    c.complexity_loc_ratio = at("complexity-loc-ratio").as_double();
    return c;
  }
};

}  // namespace veltarion::cache

namespace tidemark::mining::cache {

namespace {

namespace vc = veltarion::cache;
using S = std::string;

template <class Sig>
using Memo = vc::Memo<Sig>;

// The direct queries behind the memoised ones.
std::optional<std::int64_t> count_lines(const S& git, const S& repo, const FileInRevision& f);
std::optional<IndentComplexity> indent_complexity(const S& git, const S& repo, const FileInRevision& f,
                                                  const WsOptions& o);
BranchCommits branch_log(const S& git, const S& repo, const S& from, const S& to);
std::vector<vcs::VersionRecord> versions_since(const S& git, const S& repo, const S& start, const S& file,
                                               const CurrentVersion& current);

// Registered at start-up (below), so that a cache attached before the first call reaches them.
const auto& sha_memo() {
  static const Memo<std::optional<S>(S, S, FileInRevision)> memo(
      "tidemark.mining.cache/historic-sha-of", vc::kVcsTag,
      [](const S& git, const S& repo, const FileInRevision& f) { return historic_sha_of_key_fn(git, repo, f); },
      [](const S& git, const S& repo, const FileInRevision& f) -> vc::Marked<std::optional<S>> {
        return vcs::historic_sha_of(git, repo, f);
      },
      {0, 1});
  return memo;
}

// `current` is part of the key but not of the query. Once the file's current version changes, the
// key changes with it, and the history is fetched again instead of the old list being returned.
const auto& versions_memo() {
  static const Memo<std::vector<vcs::VersionRecord>(S, S, S, S, CurrentVersion)> memo(
      "tidemark.mining.cache/historic-file-versions-metadata", vc::kVcsTag,
      [](const S& git, const S& repo, const S& start, const S& file, const CurrentVersion& current) {
        return historic_file_versions_metadata_key_fn(git, repo, start, file, current);
      },
      [](const S& git, const S& repo, const S& start, const S& file,
         const CurrentVersion& current) -> vc::Marked<std::vector<vcs::VersionRecord>> {
        return versions_since(git, repo, start, file, current);
      },
      {0, 2});
  return memo;
}

// Key shared by the two range memos. With version 0 it comes out as [0, git command, git version,
// repository key, mailmap hash, from, to].
Value range_key(const S& git, const S& repo, const S& from, const S& to) {
  return repo_key_fn(0, git, repo, {Value(from), Value(to)});
}

const auto& range_memo() {
  static const Memo<std::vector<S>(S, S, S, S)> memo(
      "tidemark.mining.cache/commits-in-range", vc::kVcsTag, range_key,
      [](const S& git, const S& repo, const S& from, const S& to) -> vc::Marked<std::vector<S>> {
        return vcs::commits_in_range(git, repo, from, to);
      },
      {1, 2, 3, 4});
  return memo;
}

const auto& branch_memo() {
  static const Memo<BranchCommits(S, S, S, S)> memo(
      "tidemark.mining.cache/branch-commits-between", vc::kVcsTag, range_key,
      [](const S& git, const S& repo, const S& from, const S& to) -> vc::Marked<BranchCommits> {
        BranchCommits b = branch_log(git, repo, from, to);
        // The caller still receives git's error text, but the next call runs git again, so a range
        // that fails for want of a commit can succeed once that commit is fetched.
        if (!b.success) return vc::do_not_cache(std::move(b));
        return b;
      },
      {1, 2, 3, 4});
  return memo;
}

std::optional<vcs::ShowLinesResult> readable_lines(const S& git, const S& repo, const FileInRevision& f) {
  vcs::ShowLinesResult r = vcs::lazy_show_file_version_at_revision(git, repo, f);
  if (!r.success) return std::nullopt;
  return r;
}

// Filed under the scores tag, while the object id in its key comes from a query under the vcs tag.
// With only a scores cache attached, building the key still runs git for that id.
const auto& line_count_memo() {
  static const Memo<std::optional<std::int64_t>(S, S, FileInRevision)> memo(
      "tidemark.mining.cache/line-count", vc::kScoresTag, line_count_key_fn,
      [](const S& git, const S& repo, const FileInRevision& f) -> vc::Marked<std::optional<std::int64_t>> {
        auto n = count_lines(git, repo, f);
        // This tests for presence, not for the number: nothing means the read failed, which may
        // not last, while a count of zero is an answer and is kept.
        if (!n) return vc::do_not_cache(n);
        return n;
      },
      {0, 1});
  return memo;
}

const auto& indent_memo() {
  static const Memo<std::optional<IndentComplexity>(S, S, FileInRevision, WsOptions)> memo(
      "tidemark.mining.cache/total-indent-complexity", vc::kScoresTag,
      [](const S& git, const S& repo, const FileInRevision& f, const WsOptions& o) {
        return total_indent_complexity_key_fn(git, repo, f, o);
      },
      [](const S& git, const S& repo, const FileInRevision& f,
         const WsOptions& o) -> vc::Marked<std::optional<IndentComplexity>> {
        auto c = indent_complexity(git, repo, f, o);
        if (!c) return vc::do_not_cache(c);
        return c;
      },
      {0, 1, 3});
  return memo;
}

// The comma expression calls each memo function once while the program starts, and each call
// constructs its static. A new memo has to be added to this list, or it would come into being only
// at its first use.
[[maybe_unused]] const bool kMemosRegistered =
    (sha_memo(), versions_memo(), range_memo(), branch_memo(), line_count_memo(), indent_memo(), true);

// A key can itself run git (origin URL, git version, mailmap, object id): without a cache
// attached to the query's tag the query runs directly and no key is built.
template <class M, class F, class... A>
auto answer(const M& memo, F direct, const A&... args) {
  // Both returns share one deduced type, so `direct` has to return exactly what the memo returns.
  // It must also accept the same argument list, including arguments that matter only to the key,
  // such as the last one of versions_since.
  if (memo.current_cache()->is_noop()) return direct(args...);
  return memo(args...);
}

std::optional<std::int64_t> count_lines(const S& git, const S& repo, const FileInRevision& f) {
  spdlog::debug("Get line count for {} at {}", f.name, f.rev);
  auto r = readable_lines(git, repo, f);
  if (!r) return std::nullopt;
  return static_cast<std::int64_t>(r->lines.size());
}

std::optional<IndentComplexity> indent_complexity(const S& git, const S& repo, const FileInRevision& f,
                                                  const WsOptions& o) {
  spdlog::debug("Get indent complexity for {} at {}", f.name, f.rev);
  auto r = readable_lines(git, repo, f);
  if (!r) return std::nullopt;
  // The line rules are picked by file name, so the same content can measure differently under
  // another name. The key therefore needs the name next to the object id.
  const auto rules = complexity::language_rules_for(f.name);
  return mining::total_indent_complexity(o, r->lines, *rules);
}

// Lists the commits that `to` reaches and `from` does not: with A, B, C in a row, A..C gives B and
// then C, as --reverse puts the oldest first. %aN and %aE are name and address after the mailmap
// is applied, so the mailmap hash belongs in the key. Git's exit code becomes the success flag.
BranchCommits branch_log(const S& git, const S& repo, const S& from, const S& to) {
  vcs::GitResult r = vcs::run_failable_git_cmd(git,
                                               {"log", "--reverse", "--date=iso-strict", "--no-merges", "--first-parent",
                                                "--pretty=format:%h   %ad   %aN   %aE", vcs::kEndOfOptions,
                                                from + ".." + to},
                                               vcs::in_repo(repo));
  if (r.exit == 0) return BranchCommits{true, std::move(r.out), ""};
  return BranchCommits{false, "", std::move(r.err)};
}

std::vector<vcs::VersionRecord> versions_since(const S& git, const S& repo, const S& start, const S& file,
                                               const CurrentVersion&) {
  spdlog::debug("Get historic file versions since {} for {}", start, file);
  return vcs::historic_file_versions_metadata(git, repo, start, file);
}

// Refuses texts such as "main" and hashes with upper-case digits; a full 40-digit hash and a
// 7-digit short one pass. The result refers to the argument itself, so it must not be kept longer
// than that string lives.
const S& commit_hash(const S& text) {
  static const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
  if (text.size() < 7 || text.size() > 64 || !std::all_of(text.begin(), text.end(), hex)) {
    veltarion::devtools::throw_at_user(
        "Invalid range end: " + text + " (a commit hash is needed; a name that moves would answer from a stale entry)",
        {{"revision", text}});
  }
  return text;
}

}  // namespace

std::optional<std::string> historic_sha_of(const std::string& git_cmd, const fs::path& repo, const FileInRevision& file) {
  return answer(
      sha_memo(), [](const S& g, const S& r, const FileInRevision& f) { return vcs::historic_sha_of(g, r, f); }, git_cmd,
      repo.string(), file);
}

std::vector<vcs::VersionRecord> historic_file_versions_metadata(const std::string& git_cmd, const fs::path& repo,
                                                                const std::string& start_date,
                                                                const std::string& file_name,
                                                                const CurrentVersion& current) {
  return answer(versions_memo(), versions_since, git_cmd, repo.string(), start_date, file_name, current);
}

std::vector<std::string> commits_in_range(const std::string& git_cmd, const fs::path& repo, const std::string& from,
                                          const std::string& to) {
  // Both ends are checked while the arguments are built, before answer looks for a cache, so a
  // branch name is refused whether or not one is attached.
  return answer(
      range_memo(), [](const S& g, const S& r, const S& a, const S& b) { return vcs::commits_in_range(g, r, a, b); },
      git_cmd, repo.string(), commit_hash(from), commit_hash(to));
}

BranchCommits branch_commits_between(const std::string& git_cmd, const fs::path& repo, const std::string& from,
                                     const std::string& to) {
  return answer(branch_memo(), branch_log, git_cmd, repo.string(), commit_hash(from), commit_hash(to));
}

std::optional<std::int64_t> line_count(const std::string& git_cmd, const fs::path& repo, const FileInRevision& file) {
  return answer(line_count_memo(), count_lines, git_cmd, repo.string(), file);
}

std::optional<IndentComplexity> total_indent_complexity(const std::string& git_cmd, const fs::path& repo,
                                                        const FileInRevision& file, const WsOptions& options) {
  return answer(indent_memo(), indent_complexity, git_cmd, repo.string(), file, options);
}

// An empty URL means there is no origin. The folder text is then used without normalising: "repo"
// and "./repo" would be two keys.
std::string repo_key(const std::string& git_cmd, const fs::path& repo) {
  const std::string url = vcs::origin_url(git_cmd, repo);
  if (url.empty()) return repo.string();
  return veltarion::url::url_utils::mask_credentials(url);
}

// Raising `version` changes the first item and with it each key of that query, so entries stored
// under the older number are no longer found. The items of `further` start at the sixth place,
// behind the five fixed ones.
Value repo_key_fn(std::int64_t version, const std::string& git_cmd, const fs::path& repo,
                  const std::vector<Value>& further) {
  std::vector<Value> items{Value(static_cast<long long>(version)), Value(git_cmd)};
  const std::string key = repo_key(git_cmd, repo);
  items.emplace_back(vcs::check_git_version(git_cmd));
  items.emplace_back(key);
  items.emplace_back(mailmap::mailmap_hash(git_cmd, repo));
  items.insert(items.end(), further.begin(), further.end());
  return Value::vector(std::move(items));
}

// A file's object id at a commit depends neither on the git version nor on the mailmap, so this
// key does without both and building it needs only the origin URL.
Value historic_sha_of_key_fn(const std::string& git_cmd, const fs::path& repo, const FileInRevision& file) {
  return Value::vector({Value(repo_key(git_cmd, repo)), Value(file.name), Value(file.rev)});
}

// Start day and file name choose the query, `current` tells one state of the file's history from
// the next, and the mailmap hash gives a new key after an edit to the mailmap.
Value historic_file_versions_metadata_key_fn(const std::string& git_cmd, const fs::path& repo,
                                             const std::string& start_date, const std::string& file_name,
                                             const CurrentVersion& current) {
  const std::string key = repo_key(git_cmd, repo);
  return Value::vector({Value(key), Value(start_date), Value(file_name), Value(current.latest_commit),
                        Value(current.sha), Value(mailmap::mailmap_hash(git_cmd, repo)), Value(1)});
}

// historic_sha_of is here the memoised function of this namespace. If a file is unchanged between
// two commits, both give the same object id and hence the same key, so one entry serves both.
Value line_count_key_fn(const std::string& git_cmd, const fs::path& repo, const FileInRevision& file) {
  const std::string key = repo_key(git_cmd, repo);
  return Value::vector(
      {Value(key), Value(file.name), vc::ValueCodec<std::optional<S>>::to(historic_sha_of(git_cmd, repo, file))});
}

// The options and kMajorVersion join the parts of the line count's key. Other options get an entry
// of their own, and after a change of the major version the old measures are no longer found and
// are computed anew.
Value total_indent_complexity_key_fn(const std::string& git_cmd, const fs::path& repo, const FileInRevision& file,
                                     const WsOptions& options) {
  const std::string key = repo_key(git_cmd, repo);
  return Value::vector({Value(key), Value(file.name),
                        vc::ValueCodec<std::optional<S>>::to(historic_sha_of(git_cmd, repo, file)),
                        vc::ValueCodec<WsOptions>::to(options),
                        Value(static_cast<long long>(hotspots_lumora::recommendations::brivance::kMajorVersion))});
}

}  // namespace tidemark::mining::cache
