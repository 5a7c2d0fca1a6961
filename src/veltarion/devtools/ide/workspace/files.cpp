#include "veltarion/devtools/ide/workspace/files.hpp"

#include <openssl/evp.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "tidemark/mining/git_command.hpp"
#include "veltarion/cache/core.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/encodings.hpp"
#include "veltarion/util/strings.hpp"
#include "veltarion/devtools/ide/workspace/path.hpp"

namespace veltarion::cache {

template <>
struct ValueCodec<tidemark::mining::vcs::BlobContent> {
  static Value to(const tidemark::mining::vcs::BlobContent& c) { return Value::vector({Value(c.sha), Value(c.content)}); }
  static tidemark::mining::vcs::BlobContent from(const Value& v) {
    const auto& items = v.items();
    if (items.size() != 2) throw std::invalid_argument("A content record is a pair of id and text");
    return {items[0].as_string(), items[1].as_string()};
  }
};

}  // namespace veltarion::cache

namespace veltarion::devtools::ide::workspace::files {

namespace {

namespace vcs = tidemark::mining::vcs;
using tidemark::mining::schemas::FileInRevision;

std::optional<ContentRecord> load_content_at_commit(const fs::path& repo_root, const std::optional<std::string>& commit,
                                                    const std::string& rel_path) {
  if (!commit) return std::nullopt;
  FileInRevision request{*commit, rel_path};
  auto answers = vcs::cat_file_batch("git", repo_root, {request});
  if (!answers) return std::nullopt;
  auto it = answers->find(request);
  return it == answers->end() ? std::nullopt : it->second;
}

// Keyed by the root's text, the commit and the path, as the callers pass them.
using ContentMemo = cache::Memo<std::optional<ContentRecord>(std::string, std::optional<std::string>, std::string)>;

cache::CacheConfig content_memo_config() {
  cache::CacheConfig conf = cache::size_lt(kContentAtCommitCacheSize);
  conf.byte_limit = kContentAtCommitCacheBytes;
  return conf;
}

// Errors, an interruption among them, are never stored; the time-limit hook lets a waiter see
// an interruption raised on the loading thread as passed on from there.
ContentMemo& content_memo() {
  static ContentMemo memo(
      "veltarion.devtools.ide.workspace.files/file-content-at-commit", content_memo_config(),
      [](const std::string& root, const std::optional<std::string>& commit,
         const std::string& rel_path) -> cache::Marked<std::optional<ContentRecord>> {
        return load_content_at_commit(root, commit, rel_path);
      });
  return memo;
}

// The bulk reads of merge-base content under way. A review that needs a file one of them
// brings waits for it rather than reading the file with a git process of its own: a batch's
// reviews start side by side with its bulk read, and with one git process each for those that
// ended first, eight workers started some hundred git processes for a batch of 120 files.
class ReadsUnderWay {
 public:
  struct Read {
    std::string root;
    std::string commit;
    std::unordered_set<std::string> paths;
    bool done = false;
  };

  std::shared_ptr<Read> begin(const std::string& root, const std::string& commit, std::vector<std::string> paths) {
    auto read = std::make_shared<Read>(Read{root, commit, {std::make_move_iterator(paths.begin()),
                                                           std::make_move_iterator(paths.end())}});
    std::lock_guard lock(mutex_);
    reads_.push_back(read);
    return read;
  }

  // The read has brought these files (into the memo, or found them absent).
  void brought(const std::shared_ptr<Read>& read, const std::vector<std::string>& paths) {
    {
      std::lock_guard lock(mutex_);
      for (const auto& p : paths) read->paths.erase(p);
    }
    ended_.notify_all();
  }

  void end(const std::shared_ptr<Read>& read) {
    {
      std::lock_guard lock(mutex_);
      read->done = true;
      std::erase(reads_, read);
    }
    ended_.notify_all();
  }

  // Waits until no read under way brings that file.
  void wait_for(const std::string& root, const std::string& commit, const std::string& rel_path) {
    std::unique_lock lock(mutex_);
    const auto brings = [&](const std::shared_ptr<Read>& r) {
      return !r->done && r->root == root && r->commit == commit && r->paths.contains(rel_path);
    };
    util::wait(ended_, lock, [&] { return std::none_of(reads_.begin(), reads_.end(), brings); });
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  std::vector<std::shared_ptr<Read>> reads_;
};

ReadsUnderWay& reads_under_way() {
  static ReadsUnderWay reads;
  return reads;
}

// The blob ids the paths of a batch have in a merge-base tree, from one listing of it. A delta
// whose current bytes have the listed id compares with the current review and needs no text,
// so the batch reads the texts of the other paths only; deltas wait for a listing under way
// that names their path.
class BlobListings {
 public:
  struct Listing {
    std::string root;
    std::string commit;
    std::unordered_set<std::string> asked;
    std::unordered_map<std::string, std::string> blobs;  // path -> blob id; entries of other kinds left out
    bool done = false;
  };

  std::shared_ptr<Listing> begin(const std::string& root, const std::string& commit,
                                 const std::vector<std::string>& paths) {
    auto listing = std::make_shared<Listing>(Listing{root, commit, {paths.begin(), paths.end()}, {}, false});
    std::lock_guard lock(mutex_);
    listings_.insert(listings_.begin(), listing);
    // The newest few are kept: a later edit of a batch's file finds its id there.
    std::size_t done = 0;
    std::erase_if(listings_, [&](const std::shared_ptr<Listing>& l) { return l->done && ++done > kKeptListings; });
    return listing;
  }

  // Nothing: the listing failed, and names no path.
  void finish(const std::shared_ptr<Listing>& listing, std::optional<std::unordered_map<std::string, std::string>> blobs) {
    {
      std::lock_guard lock(mutex_);
      if (listing->done) return;
      if (blobs) {
        listing->blobs = std::move(*blobs);
      } else {
        listing->asked.clear();
      }
      listing->done = true;
    }
    ended_.notify_all();
  }

  std::optional<std::string> blob_id(const std::string& root, const std::string& commit, const std::string& path) {
    std::unique_lock lock(mutex_);
    const auto names = [&](const std::shared_ptr<Listing>& l) {
      return l->root == root && l->commit == commit && l->asked.contains(path);
    };
    util::wait(ended_, lock, [&] {
      return std::none_of(listings_.begin(), listings_.end(),
                          [&](const std::shared_ptr<Listing>& l) { return !l->done && names(l); });
    });
    for (const auto& l : listings_) {
      if (!names(l)) continue;
      auto it = l->blobs.find(path);
      return it == l->blobs.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    return std::nullopt;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  std::vector<std::shared_ptr<Listing>> listings_;  // the newest first
};

BlobListings& blob_listings() {
  static BlobListings listings;
  return listings;
}

// Asked paths a command line cannot carry are never named: git would read another path.
bool nameable(const std::string& path) { return !path.empty() && path.find('\0') == std::string::npos; }

// The blob entries among `paths` of the commit's tree, by path; nothing when git fails.
std::optional<std::unordered_map<std::string, std::string>> listed_blobs(const fs::path& root, const std::string& commit,
                                                                        const std::vector<std::string>& paths) {
  std::vector<std::string> args{"--literal-pathspecs", "ls-tree", "-r", "-z"};
  for (auto& r : vcs::positional_revisions({commit})) args.push_back(std::move(r));
  if (paths.size() <= kWholeTreeThreshold) {
    args.emplace_back("--");
    args.insert(args.end(), paths.begin(), paths.end());
  }
  vcs::GitOptions options;
  options.dir = root;
  options.out_enc = "bytes";
  auto run = vcs::run_failable_git_cmd("git", std::move(args), std::move(options));
  if (run.exit != 0) return std::nullopt;
  const std::unordered_set<std::string_view> asked(paths.begin(), paths.end());
  std::unordered_map<std::string, std::string> blobs;
  const std::string_view out = run.out;
  for (std::size_t start = 0; start < out.size();) {
    std::size_t end = out.find('\0', start);
    if (end == std::string_view::npos) end = out.size();
    // "<mode> <type> <id>\t<path>"
    const std::string_view entry = out.substr(start, end - start);
    start = end + 1;
    const std::size_t tab = entry.find('\t');
    if (tab == std::string_view::npos) continue;
    const std::string_view head = entry.substr(0, tab), path = entry.substr(tab + 1);
    const std::size_t s1 = head.find(' '), s2 = head.rfind(' ');
    if (s1 == std::string_view::npos || s2 == s1 || head.substr(s1 + 1, s2 - s1 - 1) != "blob") continue;
    if (asked.contains(path)) blobs.emplace(std::string(path), std::string(head.substr(s2 + 1)));
  }
  return blobs;
}

// Of the paths of a batch, those whose merge-base text a delta may need: those the tree does
// not hold as a blob, and those whose working-tree file git finds changed since. The blob ids
// of the tree's go to the listings meanwhile. All of them when git cannot tell.
std::vector<std::string> texts_to_read(const fs::path& repo_root, const std::string& merge_base,
                                       const std::vector<std::string>& paths) {
  std::vector<std::string> named;
  std::copy_if(paths.begin(), paths.end(), std::back_inserter(named), nameable);
  const auto executor = tidemark::mining::git_command::this_threads_executor();
  // Side by side with the listing: both are short, and the listing lets the deltas go.
  auto changed = std::async(std::launch::async, [&repo_root, &merge_base, &named, executor] {
    tidemark::mining::git_command::ExecutorScope scope(executor);
    std::vector<std::string> args{"--literal-pathspecs", "diff", "--name-only", "--no-renames", "-z"};
    for (auto& r : vcs::positional_revisions({merge_base})) args.push_back(std::move(r));
    if (named.size() <= kWholeTreeThreshold) {
      args.emplace_back("--");
      args.insert(args.end(), named.begin(), named.end());
    }
    return git_paths(repo_root, args);
  });
  struct Finish {
    std::shared_ptr<BlobListings::Listing> listing;
    std::optional<std::unordered_map<std::string, std::string>> blobs;
    // Also when git or the wait was interrupted (a finished listing stays as it is): no delta
    // is left waiting for it.
    ~Finish() { blob_listings().finish(listing, std::move(blobs)); }
  } finish{blob_listings().begin(repo_root.string(), merge_base, named), std::nullopt};
  std::optional<std::unordered_map<std::string, std::string>> blobs = listed_blobs(repo_root, merge_base, named);
  // The deltas waiting for the listing go on now, not once git has also told what changed.
  blob_listings().finish(finish.listing, blobs);
  std::optional<std::vector<std::string>> differing = changed.get();
  if (!blobs || !differing) return paths;
  const std::unordered_set<std::string> changed_now(differing->begin(), differing->end());
  std::vector<std::string> out;
  for (const auto& p : paths) {
    if (!blobs->contains(p) || changed_now.contains(p)) out.push_back(p);
  }
  return out;
}

}  // namespace

namespace {

// SHA-1 looked up once. A digest named by its legacy handle is looked up again at each use
// under locks every thread shares: a batch's first files, read by dozens of threads at once,
// queued there for some 20 ms before any reached a worker.
const EVP_MD* sha1_digest() {
  static const EVP_MD* const digest = [] {
    const EVP_MD* fetched = EVP_MD_fetch(nullptr, "SHA1", nullptr);
    return fetched ? fetched : EVP_sha1();
  }();
  return digest;
}

}  // namespace

void prepare_blob_ids() { git_blob_sha({}); }

std::string git_blob_sha(std::string_view bytes) {
  const std::string header = "blob " + std::to_string(bytes.size()) + std::string(1, '\0');
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!ctx || EVP_DigestInit_ex(ctx.get(), sha1_digest(), nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), header.data(), header.size()) != 1 ||
      EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) {
    throw std::runtime_error("SHA-1 failed");
  }
  return util::hex(std::string_view(reinterpret_cast<const char*>(digest), length));
}

ContentRecord content_and_sha(std::string text) {
  std::string sha = git_blob_sha(text);
  return ContentRecord{std::move(sha), std::move(text)};
}

std::optional<ContentRecord> file_content_and_sha_now(const fs::path& file) {
  auto bytes = path::read_bytes(file);
  if (!bytes) return std::nullopt;
  std::string sha = git_blob_sha(*bytes);
  return ContentRecord{std::move(sha), util::sanitize_utf8(*bytes)};
}

std::optional<ContentRecord> file_content_at_commit(const fs::path& repo_root, const std::optional<std::string>& commit,
                                                    const std::string& rel_path) {
  if (!commit) return std::nullopt;
  reads_under_way().wait_for(repo_root.string(), *commit, rel_path);
  return content_memo()(repo_root.string(), commit, rel_path);
}

std::optional<std::string> blob_id_at_commit(const fs::path& repo_root, const std::optional<std::string>& commit,
                                             const std::string& rel_path) {
  if (!commit) return std::nullopt;
  return blob_listings().blob_id(repo_root.string(), *commit, rel_path);
}

void preload_mergebase_content(const fs::path& repo_root, const std::optional<std::string>& merge_base,
                               const std::vector<std::string>& rel_paths) {
  if (!merge_base) return;
  auto& memo = content_memo();
  auto cache = memo.current_cache();
  std::vector<std::string> lacking;
  for (const auto& path : rel_paths) {
    auto held = cache->peek(cache::EntryKey{memo.id(), memo.call_key(repo_root.string(), merge_base, path), {}});
    // A file memoised as absent is asked again: it may have been a failed git run.
    if (!held || held->value.is_nil()) lacking.push_back(path);
  }
  if (lacking.empty()) return;
  // Known as under way until its files are in the memo (or the read failed, or it turned out
  // not to need reading).
  struct Ends {
    std::shared_ptr<ReadsUnderWay::Read> read;
    ~Ends() { reads_under_way().end(read); }
  } ends{reads_under_way().begin(repo_root.string(), *merge_base, lacking)};
  // A small batch (an edit) reads its few texts at once; a larger one first tells which it needs.
  std::vector<std::string> read_paths = lacking;
  if (lacking.size() > kFirstReadFiles) {
    read_paths = texts_to_read(repo_root, *merge_base, lacking);
    if (read_paths.size() < lacking.size()) {
      const std::unordered_set<std::string> reading(read_paths.begin(), read_paths.end());
      std::vector<std::string> unread;
      for (const auto& p : lacking)
        if (!reading.contains(p)) unread.push_back(p);
      reads_under_way().brought(ends.read, unread);
    }
  }
  std::vector<FileInRevision> requests;
  requests.reserve(read_paths.size());
  for (const auto& path : read_paths) requests.push_back(FileInRevision{*merge_base, path});
  // In reads that double in size, the first of kFirstReadFiles: the batch's first reviews are
  // done before one read of every file would be, and wait only for the files they need. The
  // reads run side by side, each its own git process: one after another, each waited for the
  // last to end and a new process to start, and the batch's later reviews waited for them.
  std::vector<std::vector<FileInRevision>> parts;
  for (std::size_t at = 0, files = kFirstReadFiles; at < requests.size(); at += files, files *= 2) {
    const auto begin = requests.begin() + static_cast<std::ptrdiff_t>(at);
    parts.emplace_back(begin, begin + static_cast<std::ptrdiff_t>(std::min(files, requests.size() - at)));
  }
  std::vector<std::future<std::optional<vcs::BatchContents>>> later;
  const auto executor = tidemark::mining::git_command::this_threads_executor();
  for (std::size_t i = 1; i < parts.size(); ++i)
    later.push_back(std::async(std::launch::async, [&repo_root, &part = parts[i], executor] {
      tidemark::mining::git_command::ExecutorScope scope(executor);
      return vcs::cat_file_batch("git", repo_root, part);
    }));
  std::size_t preloaded = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::vector<FileInRevision>& part = parts[i];
    // The first on this thread: the batch's first reviews wait for it alone.
    auto answers = i == 0 ? vcs::cat_file_batch("git", repo_root, part) : later[i - 1].get();
    if (!answers) break;
    std::vector<std::pair<std::tuple<std::string, std::optional<std::string>, std::string>, std::optional<ContentRecord>>>
        found;
    for (auto& [request, content] : *answers) {
      // A file git answered missing (new since the merge base) is memoised absent, as a read of
      // its own would: each delta of one ran git again for it. A failed run answers no file.
      if (content) ++preloaded;
      found.push_back({{repo_root.string(), merge_base, request.name}, std::move(content)});
    }
    if (!found.empty()) memo.memo_add(found);
    std::vector<std::string> brought;
    brought.reserve(part.size());
    for (const auto& r : part) brought.push_back(r.name);
    reads_under_way().brought(ends.read, brought);
  }
  if (preloaded > 0) spdlog::debug("Preloaded {} mergebase files for {}", preloaded, repo_root.string());
}

// ---- differing and eligible paths ------------------------------------------------------------

std::optional<std::vector<std::string>> git_paths(const fs::path& root, const std::vector<std::string>& args) {
  vcs::GitOptions options;
  options.dir = root;
  options.out_enc = "bytes";  // file names exactly as on disk, whatever their encoding
  auto result = vcs::run_failable_git_cmd("git", args, std::move(options));
  if (result.exit != 0) return std::nullopt;
  std::vector<std::string> paths;
  std::size_t start = 0;
  const std::string& out = result.out;
  while (start <= out.size()) {
    std::size_t end = out.find('\0', start);
    if (end == std::string::npos) end = out.size();
    std::string_view entry(out.data() + start, end - start);
    if (!util::is_blank(entry)) paths.emplace_back(entry);
    start = end + 1;
  }
  return paths;
}

std::optional<std::vector<std::string>> changed_and_untracked(const fs::path& root,
                                                             const std::optional<std::string>& merge_base,
                                                             const std::vector<std::string>& pathspec) {
  auto with_suffix = [&](std::vector<std::string> args) {
    if (!pathspec.empty()) {
      args.emplace_back("--");
      args.insert(args.end(), pathspec.begin(), pathspec.end());
    }
    return args;
  };
  std::vector<std::string> first_args{"--literal-pathspecs"};
  if (merge_base) {
    // The merge-base may come from the editor: refused when it reads as an option, and after
    // --end-of-options whatever it holds.
    first_args.insert(first_args.end(), {"diff", "--name-only", "-z"});
    for (auto& r : vcs::positional_revisions({*merge_base})) first_args.push_back(std::move(r));
  } else {
    first_args.insert(first_args.end(), {"ls-files", "-z", "--cached"});
  }
  auto changed = git_paths(root, with_suffix(std::move(first_args)));
  auto untracked = git_paths(root, with_suffix({"--literal-pathspecs", "ls-files", "-z", "--others", "--exclude-standard"}));
  if (!changed || !untracked) return std::nullopt;
  changed->insert(changed->end(), std::make_move_iterator(untracked->begin()), std::make_move_iterator(untracked->end()));
  return changed;
}

std::set<std::string> scorable_paths(const fs::path& root, const std::vector<std::string>& paths) {
  std::set<std::string> kept;
  for (const auto& p : paths) {
    if (hotspots_lumora::languages::supports_file_type(p) && path::is_regular_file(path::resolve(root, {p}))) {
      kept.insert(p);
    }
  }
  return kept;
}

std::set<std::string> eligible_paths(const fs::path& root, const std::optional<std::string>& merge_base) {
  auto listed = changed_and_untracked(root, merge_base, {});
  if (!listed) return {};
  return scorable_paths(root, *listed);
}

std::optional<std::set<std::string>> differing_paths(const fs::path& root, const std::optional<std::string>& merge_base,
                                                     const std::vector<std::string>& rel_paths) {
  static const std::vector<std::string> kWholeTree;
  const bool name_them = rel_paths.size() <= kWholeTreeThreshold;
  auto listed = changed_and_untracked(root, merge_base, name_them ? rel_paths : kWholeTree);
  if (!listed) return std::nullopt;
  std::unordered_set<std::string> asked(rel_paths.begin(), rel_paths.end());
  std::set<std::string> differing;
  for (auto& p : *listed) {
    if (asked.count(p)) differing.insert(std::move(p));
  }
  return differing;
}

}  // namespace veltarion::devtools::ide::workspace::files
