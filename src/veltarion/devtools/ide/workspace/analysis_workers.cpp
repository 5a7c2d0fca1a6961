#include "veltarion/devtools/ide/workspace/analysis_workers.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <list>
#include <stdexcept>
#include <tuple>
#include <unordered_set>

#include <unistd.h>

#include <spdlog/spdlog.h>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/prediction/prediction_cache.hpp"
#include "veltarion/devtools/ide/request_analysis.hpp"
#include "veltarion/cache/file_cache.hpp"
#include "veltarion/util/utf8.hpp"
#include "veltarion/util/value_bytes.hpp"

namespace veltarion::devtools::ide::workspace::analysis_workers {

namespace {

using util::Value;

const Value& field(const Value& map, const char* name) {
  static const Value kNil;
  const Value* v = map.get(Value::keyword(name));
  return v ? *v : kNil;
}

const std::string& text_field(const Value& map, const char* name) {
  const Value& v = field(map, name);
  if (v.kind() != Value::Kind::string) throw std::invalid_argument(std::string("Analysis request without ") + name);
  return v.as_string();
}

// Compiled review contexts by their serialised text: the rules of a workspace arrive with
// every file but are compiled once per worker.
class Contexts {
 public:
  std::shared_ptr<const vcs::ReviewContext> get(const std::string& text) {
    for (auto it = recent_.begin(); it != recent_.end(); ++it) {
      if (it->first != text) continue;
      recent_.splice(recent_.begin(), recent_, it);
      return it->second;
    }
    auto context = std::make_shared<const vcs::ReviewContext>(vcs::context_from_json(Json::parse(text)));
    recent_.emplace_front(text, context);
    if (recent_.size() > kKept) recent_.pop_back();
    return context;
  }

 private:
  static constexpr std::size_t kKept = 8;
  std::list<std::pair<std::string, std::shared_ptr<const vcs::ReviewContext>>> recent_;
};

std::mutex contexts_mutex;

// What of a review JSON text would not hold as it is: a number that is not finite (printed as
// null) sets `non_finite`; a text that is not UTF-8 (which printing refuses) returns false.
bool printable_as_is(const Json& j, bool& non_finite) {
  std::string scratch;
  auto valid = [&](const std::string& s) { return util::as_valid_utf8(s, scratch).data() == s.data(); };
  switch (j.type()) {
    case Json::value_t::number_float:
      if (!std::isfinite(j.get<double>())) non_finite = true;
      return true;
    case Json::value_t::string: return valid(j.get_ref<const std::string&>());
    case Json::value_t::array:
      for (const auto& v : j)
        if (!printable_as_is(v, non_finite)) return false;
      return true;
    case Json::value_t::object:
      for (auto it = j.begin(); it != j.end(); ++it)
        if (!valid(it.key()) || !printable_as_is(it.value(), non_finite)) return false;
      return true;
    default: return true;
  }
}

void non_finite_to_null(Json& j) {
  if (j.is_number_float() && !std::isfinite(j.get<double>())) {
    j = nullptr;
  } else if (j.is_structured()) {
    for (auto& v : j) non_finite_to_null(v);
  }
}

struct ShippedCounters {
  std::atomic<std::uint64_t> sent{0}, taken_in{0}, declined{0};
};
ShippedCounters& shipped_counters() {
  static ShippedCounters counters;
  return counters;
}

std::string path_key(const fs::path& root, const std::string& rel_path) { return root.string() + '\0' + rel_path; }

// The entry keys the latest reviews of each path used, so the next review of that path can
// take their entries from the server's cache along to its worker. Two reviews are kept per
// path: a file's current content and its merge-base version alternate. The keys stand for
// entries of a cache of main_server_cache_bytes(), each at least as heavy as its key, so keys of
// no more than that weight are kept: the paths reviewed longest ago go first.
//
// Each key also counts the kept reviews that name it. When a path's third review pushes its
// oldest out, the keys no kept review names any more are handed back as superseded: entries of
// a version of the file no later review asks for (the whole-file parse of text since edited),
// which would otherwise sit in the server's cache until its bound evicts them, so that every
// round of edits over a repository grew the server by a version of each file.
class UsedKeys {
 public:
  std::vector<cache::EntryKey> of(const std::string& path) {
    // The keys are copied under the lock and told apart after it: every queue thread takes the
    // lock for each file, and telling keys apart hashes each of them whole.
    std::vector<cache::EntryKey> named;
    {
      std::lock_guard lock(mutex_);
      auto it = by_path_.find(path);
      if (it == by_path_.end()) return named;
      for (const auto& review : it->second.reviews) named.insert(named.end(), review.keys.begin(), review.keys.end());
    }
    // Told apart by reference: a set of copies would copy every key once more.
    struct ByKey {
      std::size_t operator()(const cache::EntryKey* k) const { return cache::EntryKeyHash{}(*k); }
      bool operator()(const cache::EntryKey* a, const cache::EntryKey* b) const { return *a == *b; }
    };
    std::unordered_set<const cache::EntryKey*, ByKey, ByKey> seen;
    seen.reserve(named.size());
    std::vector<bool> first(named.size());
    for (std::size_t i = 0; i < named.size(); ++i) first[i] = seen.insert(&named[i]).second;
    std::vector<cache::EntryKey> out;
    out.reserve(seen.size());
    for (std::size_t i = 0; i < named.size(); ++i)
      if (first[i]) out.push_back(std::move(named[i]));
    return out;
  }

  // Records the keys a review of `path` used; returns the keys superseded by it.
  std::vector<cache::EntryKey> record(const std::string& path, const Entries& used) {
    std::vector<cache::EntryKey> keys;
    keys.reserve(used.size());
    std::size_t bytes = 0;
    for (const auto& [k, s] : used) {
      keys.push_back(k);
      bytes += sizeof(cache::EntryKey) + util::approximate_bytes(k.call_key);
    }
    std::vector<cache::EntryKey> superseded;
    std::lock_guard lock(mutex_);
    auto it = by_path_.find(path);
    if (it == by_path_.end()) {
      order_.push_front(path);
      it = by_path_.emplace(path, Slot{order_.begin(), {}}).first;
    } else {
      order_.splice(order_.begin(), order_, it->second.at);
    }
    auto& reviews = it->second.reviews;
    total_ += bytes;
    for (const auto& k : keys) ++refs_[k];
    reviews.push_front({std::move(keys), bytes});
    if (reviews.size() > 2) {
      total_ -= reviews.back().bytes;
      release(reviews.back().keys, &superseded);
      reviews.pop_back();
    }
    while (total_ > review::main_server_cache_bytes() && order_.size() > 1) {
      // A path reviewed long ago: its entries stay for the cache's own bound to weigh.
      auto oldest = by_path_.find(order_.back());
      for (const auto& r : oldest->second.reviews) {
        total_ -= r.bytes;
        release(r.keys, nullptr);
      }
      by_path_.erase(oldest);
      order_.pop_back();
    }
    return superseded;
  }

 private:
  struct Keys {
    std::vector<cache::EntryKey> keys;
    std::size_t bytes = 0;
  };
  struct Slot {
    std::list<std::string>::iterator at;
    std::list<Keys> reviews;  // latest first
  };

  void release(const std::vector<cache::EntryKey>& keys, std::vector<cache::EntryKey>* unnamed) {
    for (const auto& k : keys) {
      auto ref = refs_.find(k);
      if (ref == refs_.end() || --ref->second > 0) continue;
      if (unnamed != nullptr) unnamed->push_back(k);
      refs_.erase(ref);
    }
  }

  std::mutex mutex_;
  std::list<std::string> order_;  // most recently reviewed first
  std::unordered_map<std::string, Slot> by_path_;
  // How many kept reviews name each key (a review names each of its keys once).
  std::unordered_map<cache::EntryKey, std::size_t, cache::EntryKeyHash> refs_;
  std::size_t total_ = 0;  // bytes of the keys kept
};

}  // namespace

std::string review_bytes(const Json& review) {
  bool non_finite = false;
  // A review the text form could not print fails here as it did there, with the same error.
  if (!printable_as_is(review, non_finite)) (void)review.dump();
  std::string out;
  if (non_finite) {
    Json held = review;
    non_finite_to_null(held);
    Json::to_cbor(held, nlohmann::detail::output_adapter<char>(out));
  } else {
    Json::to_cbor(review, nlohmann::detail::output_adapter<char>(out));
  }
  return out;
}

namespace {

// Reads the binary JSON review_bytes writes: definite lengths only, and no half-width number
// (its writer makes those only for numbers that are not finite, which go as null).
// Members go in in their order and each container is sized once: the writer's tree never has a
// member twice, so none is looked for.
class ReviewReader {
 public:
  explicit ReviewReader(std::string_view in) : in_(in) {}

  Json document() {
    Json out = item(0);
    if (at_ != in_.size()) fail("bytes after the review");
    return out;
  }

 private:
  static constexpr int kMaxDepth = 512;

  [[noreturn]] static void fail(const std::string& what) {
    throw std::invalid_argument("Binary review: " + what);
  }

  std::uint8_t byte() {
    if (at_ >= in_.size()) fail("cut short");
    return static_cast<std::uint8_t>(in_[at_++]);
  }

  std::uint64_t big_endian(int n) {
    if (in_.size() - at_ < static_cast<std::size_t>(n)) fail("cut short");
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<std::uint8_t>(in_[at_++]);
    return v;
  }

  std::uint64_t argument(std::uint8_t info) {
    if (info < 24) return info;
    switch (info) {
      case 24: return big_endian(1);
      case 25: return big_endian(2);
      case 26: return big_endian(4);
      case 27: return big_endian(8);
      default: fail("length not given");
    }
  }

  std::size_t count(std::uint8_t info, std::size_t least_bytes_each) {
    const std::uint64_t n = argument(info);
    // Each item takes a byte at least: a count past what is left is not a review.
    if (least_bytes_each > 0 && n > (in_.size() - at_) / least_bytes_each) fail("cut short");
    return static_cast<std::size_t>(n);
  }

  std::string text(std::uint8_t lead) {
    if ((lead >> 5) != 3) fail("a member name that is not text");
    const std::size_t n = count(lead & 31, 1);
    std::string out(in_.substr(at_, n));
    at_ += n;
    return out;
  }

  Json item(int depth) {
    if (depth > kMaxDepth) fail("nested too deep");
    const std::uint8_t lead = byte();
    const std::uint8_t info = lead & 31;
    switch (lead >> 5) {
      case 0: return Json(argument(info));
      case 1: {
        const std::uint64_t n = argument(info);
        if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) fail("integer out of range");
        return Json(-1 - static_cast<std::int64_t>(n));
      }
      case 3: return Json(text(lead));
      case 4: {
        const std::size_t n = count(info, 1);
        Json out(Json::value_t::array);
        auto& items = out.get_ref<Json::array_t&>();
        items.reserve(n);
        for (std::size_t i = 0; i < n; ++i) items.push_back(item(depth + 1));
        return out;
      }
      case 5: {
        const std::size_t n = count(info, 2);
        Json out(Json::value_t::object);
        auto& members = out.get_ref<Json::object_t&>();
        members.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
          std::string name = text(byte());
          members.emplace_back(std::move(name), item(depth + 1));
        }
        return out;
      }
      case 7:
        switch (lead) {
          case 0xf4: return Json(false);
          case 0xf5: return Json(true);
          case 0xf6: return Json(nullptr);
          case 0xfa: {
            const auto bits = static_cast<std::uint32_t>(big_endian(4));
            float f;
            std::memcpy(&f, &bits, sizeof f);
            return Json(static_cast<double>(f));
          }
          case 0xfb: {
            const std::uint64_t bits = big_endian(8);
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return Json(d);
          }
          default: fail("unknown simple value");
        }
      default: fail("unknown item");
    }
  }

  std::string_view in_;
  std::size_t at_ = 0;
};

}  // namespace

Json review_from_bytes(std::string_view bytes) { return ReviewReader(bytes).document(); }

namespace {

// The request's map with the texts moved in: a braced list of members would copy each of them
// (the file's text among them) once more on its way into the map.
Value request_value(std::string context, std::string root, std::string rel_path, std::string content,
                    const Entries& upstream, bool keep_fresh) {
  std::vector<std::pair<Value, Value>> members;
  members.reserve(6);
  members.emplace_back(Value::keyword("context"), Value(std::move(context)));
  members.emplace_back(Value::keyword("root"), Value(std::move(root)));
  members.emplace_back(Value::keyword("rel-path"), Value(std::move(rel_path)));
  members.emplace_back(Value::keyword("content"), Value(std::move(content)));
  members.emplace_back(Value::keyword("upstream"), Value(cache::freeze_entries(upstream)));
  members.emplace_back(Value::keyword("keep-fresh"), Value(keep_fresh));
  return Value::map(std::move(members));
}

}  // namespace

Value to_value(const ContentRequest& request) {
  return request_value(request.context, request.root, request.rel_path, request.content, request.upstream,
                       request.keep_fresh);
}

std::shared_ptr<const vcs::ReviewContext> compiled_context(const std::string& text) {
  static Contexts contexts;
  std::lock_guard lock(contexts_mutex);
  return contexts.get(text);
}

Value handle_request(const Value& request) {
  if (!field(request, "editor-request").is_nil()) return ide::request_analysis::handle_in_worker(request);
  auto context = compiled_context(text_field(request, "context"));
  cache::CacheConfig upstream_conf = cache::inf();
  auto upstream = cache::make_cache(upstream_conf);
  // Where each upstream entry stands in the request, so the answer can name the ones the
  // review took by position instead of sending them back.
  std::unordered_map<cache::EntryKey, std::size_t, cache::EntryKeyHash> shipped;
  std::size_t at = 0;
  // Values stay frozen until a lookup takes them: an edited file's request carries the entries of
  // its last review, and those of its old text (its scan above all, the largest) are never read.
  for (auto& [k, s] : cache::thaw_entries(text_field(request, "upstream"), cache::Values::frozen)) {
    shipped.emplace(k, at++);
    upstream->add(k, std::move(s));
  }
  cache::CacheConfig local_conf = cache::inf();
  local_conf.upstream = upstream;
  auto local = cache::make_cache(local_conf);
  Json review = review::review_content_with(local, *context, text_field(request, "root"),
                                            text_field(request, "rel-path"), text_field(request, "content"),
                                            review::default_analysis());
  // A request without the member comes from a parent that keeps every entry.
  const Value& keep_fresh = field(request, "keep-fresh");
  const bool ship_fresh = keep_fresh.kind() != Value::Kind::boolean || keep_fresh.as_bool();
  Entries fresh;
  std::vector<Value> reused;
  // The local tier ends with this request: its entries are handed over, not copied.
  for (auto& entry : local->take_entries()) {
    // A local entry under an upstream key came from upstream: lookups try it before computing.
    if (auto it = shipped.find(entry.first); it != shipped.end()) {
      reused.emplace_back(static_cast<long long>(it->second));
    } else if (ship_fresh) {
      fresh.push_back(std::move(entry));
    }
  }
  // The review goes as binary JSON: the parent reads it into its tree without lexing text, and
  // numbers cross as they are rather than printed and read back.
  return Value::map({{Value::keyword("review-bytes"), Value(review_bytes(review))},
                     {Value::keyword("used"), Value(cache::freeze_entries(fresh))},
                     {Value::keyword("reused"), Value::vector(std::move(reused))}});
}

std::string prediction_snapshots_argument(const std::filesystem::path& folder) {
  return std::string(kPredictionSnapshotsArgument) + folder.string();
}

std::function<void()> keep_prediction_snapshots(const std::vector<std::string>& arguments) {
  // Every worker of a server predicts with the same grammars: each starts from the state the
  // others built before (a warm parent's parses load it once for the workers it forks), and
  // adds what it built once a round is over.
  std::function<void()> round_ends;
  for (const std::string& word : arguments) {
    if (word.rfind(kPredictionSnapshotsArgument, 0) != 0 || word.size() == kPredictionSnapshotsArgument.size()) continue;
    hotspots_lumora::languages::keep_prediction_snapshots_in(
        std::filesystem::path(word.substr(kPredictionSnapshotsArgument.size())));
    round_ends = [] { hotspots_lumora::languages::save_grown_prediction_snapshots(); };
  }
  return round_ends;
}

void run_worker(const util::workers::WorkerArguments& arguments) {
  // A worker reports through its answers only: nothing is logged, nothing is sent anywhere.
  spdlog::set_level(spdlog::level::off);
  std::optional<util::workers::Shedding> shedding;
  // What a worker gathers from file to file is the grammars' prediction caches: past its
  // bound it empties those of the grammars it used longest ago, and keeps its current ones warm.
  if (arguments.shed_resident_bytes)
    shedding = util::workers::Shedding{*arguments.shed_resident_bytes,
                                       hotspots_lumora::languages::shed_least_recent_prediction_cache, {}};
  // The server sends a worker its next file behind the running one: an empty inbox is the end
  // of a round, or of an editor's keystroke.
  const std::function<void()> round_ends = keep_prediction_snapshots(arguments.arguments);
  util::workers::Handler handler = handle_request;
  if (arguments.warm_parent) {
    // What the warm parent's warm-ups add to the prediction state every worker it forks holds:
    // counted as saved, so that not each of them merges it into the files at its first pause.
    handler = [parent = ::getpid()](const Value& request) {
      Value answer = handle_request(request);
      if (::getpid() == parent) hotspots_lumora::languages::count_prediction_states_as_saved();
      return answer;
    };
  }
  util::workers::serve(handler, arguments.memory_limit_bytes, std::move(shedding),
                       util::workers::Idle::return_free_memory_at_once, {}, round_ends);
}

namespace {

// The worker's answer to a request, the request's context and text moved into it.
Value answer_in_worker(util::workers::WorkerPool& pool, ContentRequest& request) {
  // A path goes back to the worker that reviewed it last, whose prediction caches are warm with
  // what its text needs: an edited file is mostly the text that worker read before.
  const std::size_t affinity = std::hash<std::string>{}(path_key(request.root, request.rel_path));
  // The context and the file's text go into the request as they are; the answer is read
  // against the upstream entries alone.
  Value value = request_value(std::move(request.context), request.root, request.rel_path, std::move(request.content),
                              request.upstream, request.keep_fresh);
  return pool.call(value, affinity);
}

[[noreturn]] void answered_what_was_not_asked() {
  throw util::workers::WorkerFailed("The analysis process answered what it was not asked");
}

// The members of an answer, each of its kind.
struct AnswerParts {
  const Value* review = nullptr;
  bool binary = false;
  const Value* used = nullptr;
  const Value* reused = nullptr;
};

// Refuses an answer that lacks a member or names an upstream entry the request did not carry.
AnswerParts answer_parts(const Value& answer, const ContentRequest& request) {
  AnswerParts parts;
  const Value* bytes = answer.get(Value::keyword("review-bytes"));
  parts.binary = bytes != nullptr;
  parts.review = bytes ? bytes : answer.get(Value::keyword("review"));
  parts.used = answer.get(Value::keyword("used"));
  parts.reused = answer.get(Value::keyword("reused"));
  if (!parts.review || !parts.used || parts.review->kind() != Value::Kind::string ||
      parts.used->kind() != Value::Kind::string)
    answered_what_was_not_asked();
  if (parts.reused && parts.reused->kind() != Value::Kind::vector) answered_what_was_not_asked();
  if (parts.reused) {
    for (const Value& at : parts.reused->items()) {
      if (at.kind() != Value::Kind::integer || at.as_int() < 0 ||
          static_cast<std::size_t>(at.as_int()) >= request.upstream.size())
        throw util::workers::WorkerFailed("The analysis process named an entry it was not sent");
    }
  }
  return parts;
}

template <class Read>
auto decoded(Read&& read) {
  try {
    return read();
  } catch (const std::exception& e) {
    throw util::workers::WorkerFailed(std::string("The analysis process answered what does not decode: ") + e.what());
  }
}

Json review_of(const AnswerParts& parts) {
  return decoded([&] {
    return parts.binary ? review_from_bytes(parts.review->as_string()) : Json::parse(parts.review->as_string());
  });
}

// The entries the answer (its parts checked) names: first those the worker computed, then the
// request's upstream entries it took, by their place in the request.
std::pair<Entries, std::size_t> entries_of(const AnswerParts& parts, const ContentRequest& request) {
  Entries used = decoded([&] {
    return cache::thaw_entries(parts.used->as_string(),
                               request.frozen_values ? cache::Values::frozen : cache::Values::thawed);
  });
  const std::size_t fresh = used.size();
  if (parts.reused) {
    for (const Value& at : parts.reused->items()) used.push_back(request.upstream[static_cast<std::size_t>(at.as_int())]);
  }
  return {std::move(used), fresh};
}

}  // namespace

ContentReview review_in_worker(util::workers::WorkerPool& pool, ContentRequest request) {
  return read_answer(answer_in_worker(pool, request), request);
}

ContentReview read_answer(const Value& answer, const ContentRequest& request) {
  const AnswerParts parts = answer_parts(answer, request);
  ContentReview out;
  out.review = review_of(parts);
  std::tie(out.used, out.fresh) = entries_of(parts, request);
  return out;
}

namespace {

// The warm parent's warm-up with the files of a batch: the workers forked from then on start with
// what reviewing one file of each kind (by name extension) left in the parent, above all the
// grammars' prediction state, which each of them would otherwise load from its files or build on
// its own first parses, eight workers eight times. The workers a batch starts wait for it: then
// only a small file warms (its review takes a few milliseconds, and its parses load a grammar's
// whole saved state as a large file's would), and only for more than one worker. Workers started
// later (those that replace a worker past its resident bound, or one that crashed) wait for
// none: the warm-ups asked for then go only while no worker is being started.
//
// A repository the editor names before its first batch has all the pool's workers started
// then, after a warm-up with small files of the repository itself, one of each kind: a worker
// forked from a parent that served none spent some milliseconds more on its first file (the
// grammars' state, the rules, every table built on first use), each of them the same.
class ParentWarmUp {
 public:
  void batch(util::workers::WorkerPool& pool, const fs::path& root, const std::vector<review::FileRequest>& files) {
    warm(pool, root, files, std::min(files.size(), pool.size()));
  }

  // Only before the pool's first workers: once some run, the batches warm it up for those that
  // replace them, and an editor asking for an inventory again and again walks no tree.
  void repository(util::workers::WorkerPool& pool, const fs::path& root) {
    if (pool.workers_started() != 0) return;
    // Each kind's file is handed over as the walk finds it: the parent serves it while the walk
    // looks on for other kinds (through the whole tree, up to its bound, in a repository of one
    // language), and the forks asked for after the walk wait that much less for it.
    small_files_of_each_kind(root,
                             [&](review::FileRequest file) { return warm(pool, root, {std::move(file)}, pool.size()); });
  }

 private:
  // `workers` is how many workers the files are for. False once no later file would be warmed
  // with (none is wanted, every kind's place is taken, or the parent would not take one).
  bool warm(util::workers::WorkerPool& pool, const fs::path& root, const std::vector<review::FileRequest>& files,
            std::size_t workers) {
    // Workers being started count as running: their forks are asked for already (those started
    // ahead of the batch), and a warm-up handed over now would come too late for them.
    const std::size_t running = pool.workers_started();
    const bool workers_to_start = running < pool.size();
    // A lone worker to start would load and build that state once anyway (an editor's first
    // file would only be reviewed twice before its answer).
    if (workers_to_start && workers < running + 2) return false;
    const std::uintmax_t most_bytes = workers_to_start ? kMostBytesBeforeWorkers : kMostBytes;
    const auto order = workers_to_start ? util::workers::WarmUpOrder::before_later_forks
                                        : util::workers::WarmUpOrder::dropped_once_forks_wait;
    static const std::string context = vcs::to_json(vcs::ReviewContext{}).dump();
    for (const auto& file : files) {
      const fs::path rel(file.rel_path);
      // Only a path inside the repository, as the review reads it.
      if (rel.is_absolute() || rel.empty() ||
          std::any_of(rel.begin(), rel.end(), [](const fs::path& part) { return part == ".."; }))
        continue;
      std::string kind = rel.extension().string();
      {
        std::lock_guard lock(mutex_);
        if (kinds_.size() >= kMostKinds) return false;
        if (kinds_.count(kind) != 0) continue;
      }
      std::optional<std::string> content = text_of(root / rel, file, most_bytes);
      if (!content) continue;
      {
        std::lock_guard lock(mutex_);
        if (!kinds_.insert(std::move(kind)).second) continue;
      }
      // The rules do not change what the grammars predict: the default context serves every
      // batch. Nothing of the answer is kept, so no entries are asked for.
      if (!pool.warm_up(request_value(context, root.string(), file.rel_path, std::move(*content), {}, false), order)) {
        // Not handed over while the parent forked (workers started ahead of this batch): the
        // kind is warmed with a later batch. Without a parent no batch warms it.
        if (pool.warm_parent_pid()) {
          std::lock_guard lock(mutex_);
          kinds_.erase(rel.extension().string());
        }
        return false;
      }
    }
    return true;
  }

  // The first file of each kind no larger than a warm-up before the workers takes, among the
  // first entries of the repository's tree (its hidden folders, such as git's, left out), each
  // to `found` as soon as it is found, until it answers false.
  static void small_files_of_each_kind(const fs::path& root, const std::function<bool(review::FileRequest)>& found) {
    std::unordered_set<std::string> kinds;
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    for (std::size_t seen = 0; !ec && it != fs::recursive_directory_iterator() && seen < kMostEntriesLookedAt &&
                               kinds.size() < kMostKinds;
         it.increment(ec), ++seen) {
      const fs::path& path = it->path();
      if (path.filename().string().starts_with(".")) {
        if (it->is_directory(ec)) it.disable_recursion_pending();
        continue;
      }
      if (!it->is_regular_file(ec)) continue;
      const std::string rel = path.lexically_relative(root).generic_string();
      if (!hotspots_lumora::languages::supports_file_type(rel)) continue;
      if (it->file_size(ec) > kMostBytesBeforeWorkers || ec) continue;
      if (kinds.insert(path.extension().string()).second && !found({rel, std::nullopt})) return;
    }
  }

  // A replacement that comes while the parent serves a warm-up waits for it: small files only;
  // the first workers of a batch wait for it in any case: smaller ones still.
  static constexpr std::uintmax_t kMostBytes = 64 * 1024;
  static constexpr std::uintmax_t kMostBytesBeforeWorkers = 16 * 1024;
  static constexpr std::size_t kMostKinds = 8;
  // Bounds the look for a repository's files: a few milliseconds at most.
  static constexpr std::size_t kMostEntriesLookedAt = 4096;

  static std::optional<std::string> text_of(const fs::path& on_disk, const review::FileRequest& file,
                                            std::uintmax_t most_bytes) {
    if (file.content) {
      if (!*file.content || file.content->value().size() > most_bytes) return std::nullopt;
      return **file.content;
    }
    std::error_code ec;
    const auto size = fs::file_size(on_disk, ec);
    if (ec || size > most_bytes || !fs::is_regular_file(on_disk, ec)) return std::nullopt;
    std::ifstream in(on_disk, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
  }

  std::mutex mutex_;
  std::unordered_set<std::string> kinds_;
};

}  // namespace

review::Analysis pooled_analysis(util::workers::WorkerPoolPtr pool) {
  review::Analysis analysis = review::default_analysis();
  auto used_keys = std::make_shared<UsedKeys>();
  auto warm_up = std::make_shared<ParentWarmUp>();
  analysis.batch_starts = [pool, warm_up](const fs::path& root, const std::vector<review::FileRequest>& files) {
    warm_up->batch(*pool, root, files);
    // Forked while the batch reads its merge base, which its reviews wait for.
    pool->start_workers(files.size());
  };
  // A repository the editor names is reviewed next: the warm parent warms up with its files and
  // the workers are forked now, while the editor gets ready to send the first batch, rather than
  // on that batch's way to its first answer (the warm-up and the forks came to half the first
  // answer's time on a small folder). Not before: a server that is started but never given a
  // repository keeps only its warm parent.
  analysis.repository_named = [pool, warm_up](const fs::path& root) {
    warm_up->repository(*pool, root);
    pool->start_workers(pool->size());
  };
  analysis.review_content = [pool, used_keys](const model::ReviewContextPtr& context, const fs::path& root,
                                              const std::string& rel_path, const std::string& content) {
    const cache::CachePtr& server_cache = review::main_server_cache();
    const std::string path = path_key(root, rel_path);
    // Every file of a context sends the same text: it is written once per context, not per file.
    ContentRequest request{*review::context_form(context), root.string(), rel_path, content, {}};
    // Asked before the review: a full cache that will not take this file's new entries in is
    // not sent them.
    request.keep_fresh = server_cache->admits_new();
    // The server's cache holds what workers computed and sends it back to them: it never reads
    // those values itself but in an editor's review in this process, which reads them back.
    request.frozen_values = true;
    std::vector<cache::EntryKey> keys = used_keys->of(path);
    std::vector<std::optional<cache::Stored>> held = server_cache->peek_all(keys);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (held[i]) request.upstream.emplace_back(std::move(keys[i]), std::move(*held[i]));
    }
    auto& counters = shipped_counters();
    counters.sent.fetch_add(request.upstream.size(), std::memory_order_relaxed);
    if (!request.keep_fresh) counters.declined.fetch_add(1, std::memory_order_relaxed);
    const Value answer = answer_in_worker(*pool, request);
    Json review = review_of(answer_parts(answer, request));
    // Only later reviews read what comes back into the server's cache: its entries are thawed
    // and go in once this review is answered, which they took some milliseconds from for a
    // large file. Entries that do not thaw are then only logged: the review they came with
    // decoded, and has gone out.
    review::AfterAnswer::later([server_cache, used_keys, path, answer, request = std::move(request)]() {
      auto [used, fresh] = entries_of(answer_parts(answer, request), request);
      shipped_counters().taken_in.fetch_add(fresh, std::memory_order_relaxed);
      const std::vector<cache::EntryKey> superseded = used_keys->record(path, used);
      // The server holds the entries it sent already: those only count as used again. The
      // rest go in, and the reused count as used, under one hold of the cache's lock, which
      // every queue thread takes for each file.
      const auto first_reused = used.begin() + static_cast<std::ptrdiff_t>(fresh);
      std::vector<const cache::EntryKey*> reused;
      for (auto it = first_reused; it != used.end(); ++it) reused.push_back(&it->first);
      server_cache->add_and_touch(
          Entries(std::make_move_iterator(used.begin()), std::make_move_iterator(first_reused)), reused);
      server_cache->invalidate_keys(superseded);
    });
    return review;
  };
  return analysis;
}

ShippedCounts shipped_counts() {
  const auto& counters = shipped_counters();
  return {counters.sent.load(std::memory_order_relaxed), counters.taken_in.load(std::memory_order_relaxed),
          counters.declined.load(std::memory_order_relaxed)};
}

}  // namespace veltarion::devtools::ide::workspace::analysis_workers
