#include "veltarion/devtools/ide/workspace/review.hpp"
#include "veltarion/util/phase_times.hpp"

#include <list>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <spdlog/spdlog.h>

#include "veltarion/devtools/ide/delta.hpp"
#include "veltarion/devtools/ide/review.hpp"
#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/workspace/inventory.hpp"
#include "veltarion/devtools/ide/workspace/path.hpp"
#include "veltarion/util/lru_map.hpp"
#include "veltarion/util/value_bytes.hpp"

namespace veltarion::devtools::ide::workspace::review {

namespace {

// ---- review cache -----------------------------------------------------------------------------

struct ReviewKey {
  model::ReviewContextPtr context;  // compared by identity
  std::string root;
  std::string rel_path;
  bool disk = false;
  std::string stamp;                 // the content's blob id, or the disk file's modification time
  std::optional<std::string> sha;    // disk only: the blob id of what was read

  friend bool operator==(const ReviewKey&, const ReviewKey&) = default;
};

struct ReviewKeyHash {
  std::size_t operator()(const ReviewKey& k) const {
    std::size_t h = std::hash<const void*>{}(k.context.get());
    for (const std::string* s : {&k.root, &k.rel_path, &k.stamp}) h = h * 31 + std::hash<std::string>{}(*s);
    return h * 31 + (k.disk ? 1 : 0);
  }
};

using ReviewCache = util::LruMap<ReviewKey, Json, ReviewKeyHash>;

// A merge-base version under a context's form: settings read again for each request of a
// repository that is not watched come with a context of their own but of the same form, and
// the merge base they score is the same.
struct BaseKey {
  std::shared_ptr<const std::string> context;  // compared by content
  std::string root;
  std::string rel_path;
  std::string sha;
  friend bool operator==(const BaseKey& a, const BaseKey& b) {
    return a.sha == b.sha && a.rel_path == b.rel_path && a.root == b.root &&
           (a.context == b.context || *a.context == *b.context);
  }
};

struct BaseKeyHash {
  std::size_t operator()(const BaseKey& k) const {
    std::size_t h = std::hash<std::string>{}(*k.context);
    for (const std::string* s : {&k.root, &k.rel_path, &k.sha}) h = h * 31 + std::hash<std::string>{}(*s);
    return h;
  }
};

// The raw scores of merge-base versions, the one field of their reviews a delta reads. Whole
// reviews weigh many times their score, and every file of a round adds its current review to
// the review cache: kept there alone, the merge-base reviews of a repository larger than that
// cache are evicted before their next round, and each round would score every file twice.
using BaseScores = util::LruMap<BaseKey, Json, BaseKeyHash>;

BaseScores& base_scores() {
  static BaseScores cache(kBaseScoreCacheBytes, [](const BaseKey& key, const Json& score) {
    return sizeof(BaseKey) + key.root.capacity() + key.rel_path.capacity() + key.sha.capacity() +
           util::approximate_bytes(score);
  });
  return cache;
}

ReviewCache& review_cache() {
  static ReviewCache cache(kReviewCacheBytes, [](const ReviewKey& key, const Json& review) {
    return sizeof(ReviewKey) + key.root.capacity() + key.rel_path.capacity() + key.stamp.capacity() +
           (key.sha ? key.sha->capacity() : 0) + util::approximate_bytes(review);
  });
  return cache;
}

// The key of the latest review of each file's disk revision, by root and path. A file on disk
// is only ever reviewed at its current revision, so once it has changed the review of its last
// one is never asked for again: it goes at once instead of when the cache's bound evicts it, so
// rounds of edits over a repository do not fill the cache with versions no one reads.
util::LruMap<std::string, ReviewKey>& latest_disk_reviews() {
  static util::LruMap<std::string, ReviewKey> latest(kReviewCacheBytes / 4, [](const std::string& path, const ReviewKey& key) {
    return path.capacity() + sizeof(ReviewKey) + key.root.capacity() + key.rel_path.capacity() + key.stamp.capacity() +
           (key.sha ? key.sha->capacity() : 0);
  });
  return latest;
}

void keep_review(const ReviewKey& key, const Json& review) {
  review_cache().put(key, review);
  if (!key.disk) return;
  std::string path = key.root + '\0' + key.rel_path;
  if (auto before = latest_disk_reviews().get(path); before && (before->stamp != key.stamp || before->sha != key.sha))
    review_cache().erase(*before);
  latest_disk_reviews().put(path, key);
}

// The version a review is of: the blob id of editor content, or a disk revision.
struct Revision {
  std::optional<std::string> content_sha;
  std::optional<DiskRevision> disk;
};

ReviewKey review_key(const model::ReviewContextPtr& context, const fs::path& root, const FileRequest& request,
                     const Revision& revision) {
  ReviewKey key{context, root.string(), request.rel_path, false, {}, std::nullopt};
  if (revision.disk) {
    key.disk = true;
    key.stamp = revision.disk->modified_time();
    // Equal times still need equal bytes; the read is the one the review would make anyway.
    if (const auto& read = revision.disk->content()) key.sha = read->sha;
  } else {
    key.stamp = *revision.content_sha;
  }
  return key;
}

std::optional<files::ContentRecord> file_content(const fs::path& root, const FileRequest& request,
                                                 const Revision& revision) {
  if (!revision.disk) return files::ContentRecord{*revision.content_sha, **request.content};
  const auto& read = revision.disk->content();
  if (!read) return std::nullopt;
  // A file that changed (or vanished) while it was read may not hold the bytes of the revision.
  if (path::last_modified_time(path::resolve(root, {request.rel_path})) != revision.disk->modified_time()) {
    return std::nullopt;
  }
  return read;
}

std::optional<Json> review_file_at_revision(const model::ReviewContextPtr& context, const fs::path& root,
                                            const FileRequest& request, const Revision& revision,
                                            const Analysis& analysis) {
  ReviewKey key = review_key(context, root, request, revision);
  if (auto hit = review_cache().get(key)) return hit;
  auto record = file_content(root, request, revision);
  if (!record) return std::nullopt;
  Json result = review_content(context, root, request.rel_path, record->content, analysis);
  result["git-blob-sha"] = record->sha;
  keep_review(key, result);
  return result;
}

// The file a request names, refused unless it lies inside the repository: an absolute name, a
// ".." or a symbolic link whose target is elsewhere would hand any file of the machine to the
// review (and its content back to the client).
fs::path file_inside(const fs::path& root, const std::string& rel_path) {
  const fs::path given(rel_path);
  auto refuse = [&] {
    throw ErrorWithData("File path must be relative to the repository",
                        Json{{"repo-root", root.string()}, {"path", rel_path}});
  };
  if (given.is_absolute() || given.has_root_name() || given.has_root_directory()) refuse();
  const fs::path full_path = path::resolve(root, {rel_path});
  // The kernel's walk settles almost every file at once; what it cannot settle (a missing file,
  // a link with an absolute target) is judged by its canonical path as before.
  if (path::resolves_beneath(root, given)) return full_path;
  if (!inventory::subpath(path::canonical_path(root), path::canonical_path(full_path))) refuse();
  return full_path;
}

}  // namespace

std::shared_ptr<const std::string> context_form(const model::ReviewContextPtr& context) {
  static std::mutex mutex;
  static std::list<std::pair<std::weak_ptr<const vcs::ReviewContext>, std::shared_ptr<const std::string>>> recent;
  std::lock_guard lock(mutex);
  for (auto it = recent.begin(); it != recent.end(); ++it) {
    if (it->first.lock() != context) continue;
    recent.splice(recent.begin(), recent, it);
    return it->second;
  }
  auto form = std::make_shared<const std::string>(vcs::to_json(*context).dump());
  recent.emplace_front(context, form);
  if (recent.size() > 8) recent.pop_back();
  return form;
}

const Analysis& default_analysis() {
  static const Analysis analysis{
      [](const vcs::ReviewContext& context, const score::ReviewOptions& options) {
        return score::server_review(context, options);
      },
      [](const score::ReviewResult& result, const std::optional<vcs::RulesProblem>& problem) {
        return ide::to_review(result, problem);
      },
      [](const Json& scores, const std::string& repo_path) {
        return ide::decode_and_diff_scores(scores, ide::DeltaOptions{repo_path});
      }};
  return analysis;
}

DiskRevision::DiskRevision(std::string modified_time, fs::path file)
    : modified_time_(std::move(modified_time)), file_(std::move(file)), deferred_(std::make_shared<Deferred>()) {}

const std::optional<files::ContentRecord>& DiskRevision::content() const {
  std::lock_guard lock(deferred_->mutex);
  if (!deferred_->read) {
    // A read that throws leaves it unread, for the next caller to try again.
    deferred_->value = files::file_content_and_sha_now(file_);
    deferred_->read = true;
  }
  return deferred_->value;
}

std::optional<DiskRevision> disk_revision(const fs::path& full_path) {
  auto time = path::last_modified_time(full_path);
  if (!time) return std::nullopt;
  return DiskRevision(*time, full_path);
}

std::size_t main_server_cache_bytes() {
  static const auto bytes = static_cast<std::size_t>(config::server_cache_bytes());
  return bytes;
}

const cache::CachePtr& main_server_cache() {
  // Scan-resistant: a round over a repository larger than the bound keeps a stable share of its
  // entries for the next round, where evicting the least recently used would keep none.
  static const cache::CachePtr cache = [] {
    cache::CacheConfig conf = cache::bytes_lt(main_server_cache_bytes());
    conf.scan_resistant = true;
    return cache::make_cache(conf);
  }();
  return cache;
}

std::pair<std::size_t, std::size_t> review_cache_footprint() {
  return {review_cache().size(), review_cache().weight()};
}

Json review_content_with(const cache::CachePtr& tag_cache, const vcs::ReviewContext& context, const fs::path& root,
                         const std::string& rel_path, const std::string& content, const Analysis& analysis) {
  return cache::with_tag_cache(cache::kFnStatsTag, tag_cache, [&] {
    return cache::with_tag_cache(cache::kFnScoresTag, tag_cache, [&] {
      score::ReviewOptions options;
      options.path = rel_path;
      options.file_content = content;
      options.repo_path = root.string();
      options.include_extra_internals = true;
      score::ReviewResult result = analysis.server_review(context, options);
      const util::phases::PhaseProbe phase(util::phases::Phase::notification);
      return analysis.to_review(result, context.bv_rules_error);
    });
  });
}

Json review_content(const model::ReviewContextPtr& context, const fs::path& root, const std::string& rel_path,
                    const std::string& content, const Analysis& analysis) {
  if (analysis.review_content) return analysis.review_content(context, root, rel_path, content);
  return review_content_with(main_server_cache(), *context, root, rel_path, content, analysis);
}

std::optional<Json> review_file(const model::ReviewContextPtr& context, const fs::path& root, const FileRequest& request,
                                const Analysis& analysis) {
  const fs::path full_path = file_inside(root, request.rel_path);
  Revision revision;
  if (request.content) {
    if (!*request.content) throw std::invalid_argument("File content must be text");
    revision.content_sha = files::content_and_sha(**request.content).sha;
  } else {
    revision.disk = disk_revision(full_path);
    if (!revision.disk) return std::nullopt;
  }
  if (auto result = review_file_at_revision(context, root, request, revision, analysis)) return result;
  if (request.content) return std::nullopt;
  // The file changed while it was read: one more attempt with a fresh revision.
  Revision retry;
  retry.disk = disk_revision(full_path);
  if (!retry.disk) return std::nullopt;
  return review_file_at_revision(context, root, request, retry, analysis);
}

std::optional<Json> delta_review(const model::AnalysisSettings& settings, const std::string& rel_path,
                                 const Json& current_review, const Analysis& analysis) {
  const auto current_score = current_review.find("raw-score");
  const auto current_sha = current_review.find("git-blob-sha");
  const auto unchanged = [&](const std::string& sha) {
    return current_sha != current_review.end() && *current_sha == sha;
  };
  // The merge base's blob id as its tree lists it: where it is the current one, no text is read.
  std::optional<std::string> old_sha = files::blob_id_at_commit(settings.root, settings.merge_base, rel_path);
  std::optional<files::ContentRecord> old;
  if (!old_sha || !unchanged(*old_sha)) {
    old = files::file_content_at_commit(settings.root, settings.merge_base, rel_path);
    old_sha = old ? std::optional<std::string>(old->sha) : std::nullopt;
  }
  // The same bytes under the same context and path: the review of the merge-base version is the
  // current review. Both sides of the delta are then one score record: every rule's points and
  // every function's measures compare equal (namesakes pair in the same order on both sides), so
  // no change detail is other than unchanged and there is nothing to show. Answered here, as the
  // comparison would answer, without decoding the score and comparing it with itself.
  if (old_sha && unchanged(*old_sha)) return std::nullopt;
  Json scores = Json::object();
  if (old_sha) {
    // The merge base stays put while the current file is edited: its score is kept for the
    // next edit, and its review is the one the editor would get for that content, kept
    // under the same key (the blob id).
    const ReviewKey key{settings.context, settings.root.string(), rel_path, false, old->sha, std::nullopt};
    const BaseKey base{context_form(settings.context), key.root, rel_path, old->sha};
    std::optional<Json> old_score = base_scores().get(base);
    if (!old_score) {
      std::optional<Json> old_review = review_cache().get(key);
      if (!old_review) {
        old_review = review_content(settings.context, settings.root, rel_path, old->content, analysis);
        (*old_review)["git-blob-sha"] = old->sha;
        review_cache().put(key, *old_review);
      }
      const auto score = old_review->find("raw-score");
      old_score = score != old_review->end() ? *score : Json();
      base_scores().put(base, *old_score);
    }
    scores["old-score"] = std::move(*old_score);
  }
  if (current_score != current_review.end()) scores["new-score"] = *current_score;
  auto delta = analysis.decode_and_diff_scores(scores, settings.root.string());
  if (!delta) return std::nullopt;
  (*delta)["old-git-blob-sha"] = old_sha ? Json(*old_sha) : Json(nullptr);
  (*delta)["new-git-blob-sha"] = current_review.value("git-blob-sha", Json(nullptr));
  return delta;
}

namespace {

thread_local AfterAnswer* this_threads_after_answer = nullptr;

}  // namespace

AfterAnswer::AfterAnswer() : outer_(this_threads_after_answer) { this_threads_after_answer = this; }

AfterAnswer::~AfterAnswer() { this_threads_after_answer = outer_; }

void AfterAnswer::run() {
  std::vector<std::function<void()>> queued = std::move(queued_);
  queued_.clear();
  for (auto& work : queued) {
    try {
      work();
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& e) {
      spdlog::warn("What a review left for after its answer failed: {}", e.what());
    }
  }
}

void AfterAnswer::later(std::function<void()> work) {
  if (this_threads_after_answer != nullptr) {
    this_threads_after_answer->queued_.push_back(std::move(work));
  } else {
    work();
  }
}

}  // namespace veltarion::devtools::ide::workspace::review
