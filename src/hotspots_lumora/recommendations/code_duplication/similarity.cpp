#include "hotspots_lumora/recommendations/code_duplication/similarity.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>

#include <spdlog/spdlog.h>
#include <xxhash.h>

#include "hotspots_lumora/algorithms/levenshtein_distance.hpp"
#include "hotspots_lumora/diagnostics/performance.hpp"
#include "hotspots_lumora/recommendations/complexity/memo_key.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/lru_map.hpp"

namespace hotspots_lumora::recommendations::code_duplication {

namespace {

using brivance::Th;
using veltarion::util::Number;

constexpr double kDefaultMinSimilarity = 0.75;

bool tracing() { return spdlog::should_log(spdlog::level::trace); }

// In UTF-16 code units, at least 1.
std::int64_t longer_body_length(const PreparedBody& b1, const PreparedBody& b2) {
  return static_cast<std::int64_t>(std::max<std::size_t>({b1.units.size(), b2.units.size(), std::size_t{1}}));
}

std::string thresholds_text(const Thresholds& ths) {
  std::string out = "{";
  bool first = true;
  for (const auto& d : brivance::threshold_definitions()) {
    const auto n = ths.number(d.key);
    if (!n) continue;
    if (!first) out += ", ";
    first = false;
    out += d.name;
    out += ' ';
    out += n->to_string();
  }
  return out + "}";
}

// Distances that need the dynamic program live in the fn-scores group: a review's attached cache
// (and its cache file) answers pairs of unchanged bodies without computing them again.
complexity::MeasureMemo& distance_memo() {
  static complexity::MeasureMemo memo("hotspots-lumora.recommendations.code-duplication/levenshtein");
  return memo;
}
[[maybe_unused]] const auto& kDistanceMemoRegistered = distance_memo();

veltarion::util::Value distance_memo_key(const DistanceKey& key) {
  using veltarion::util::Value;
  return Value::vector({Value(static_cast<long long>(key.hash1)), Value(static_cast<long long>(key.length1)),
                        Value(static_cast<long long>(key.hash2)), Value(static_cast<long long>(key.length2)),
                        Value(key.max_distance)});
}

int memoized_distance(const DistanceKey& key, const std::function<int()>& compute) {
  using veltarion::util::Value;
  const Value stored = distance_memo().get(distance_memo_key(key), [&] { return Value(compute()); });
  if (stored.kind() != Value::Kind::integer) return compute();  // a stored entry of another shape
  return static_cast<int>(stored.as_int());
}

}  // namespace

bool passes_thresholds(const Thresholds& ths, std::int64_t largest) {
  return Number(largest) >= ths.number(Th::duplication_min_fn_length_loc).value_or(Number(10));
}

SizeTest check_thresholds_for(const FunctionRecord& f1, const PreparedBody& b1, const FunctionRecord& f2,
                              const PreparedBody& b2, const Thresholds& ths) {
  if (f1.lines && f2.lines) {
    const std::int64_t largest = std::max(*f1.lines, *f2.lines);
    if (tracing())
      spdlog::trace("Similarity: calculate via :lines of code. (prefered way). Length in LoC =  {}  (thresholds =  {} )",
                    largest, thresholds_text(ths));
    return {passes_thresholds(ths, largest), largest};
  }
  const auto largest = longer_body_length(b1, b2);
  if (tracing())
    spdlog::trace(
        "Similarity: calculate via character stream length. (legacy way, used for Lumora). Length in characters =  {}",
        largest);
  return {largest >= kDefaultMinCharacterLength, largest};
}

SizeTest check_thresholds_for(const FunctionRecord& f1, const FunctionRecord& f2, const Thresholds& ths) {
  return check_thresholds_for(f1, prepare_body(f1.body), f2, prepare_body(f2.body), ths);
}

double clone_ratio_to_max_allowed_distance(const Thresholds& ths) {
  double r = kDefaultMinSimilarity;
  if (const auto n = ths.number(Th::duplication_min_similarity_for_copy_paste)) r = n->to_double();
  r = std::max(std::min(r, 1.0), 0.1);
  return 1.0 - r;
}

namespace {

PreparedBody prepare_hashed_body(std::string_view body, std::uint64_t hash) {
  PreparedBody prepared{algorithms::utf16_code_units(body), {}, hash, body.size()};
  prepared.histogram = algorithms::UnitHistogram::of(prepared.units);
  return prepared;
}

}  // namespace

PreparedBody prepare_body(std::string_view body) {
  return prepare_hashed_body(body, XXH64(body.data(), body.size(), 0));
}

namespace {

// A kept body with the text it was prepared from, to tell apart two bodies of one hash.
struct KeptBody {
  std::string text;
  PreparedBody prepared;
};

struct BodyKey {
  std::uint64_t hash = 0;
  std::size_t length = 0;
  bool operator==(const BodyKey&) const = default;
};
struct BodyKeyHash {
  std::size_t operator()(const BodyKey& k) const {
    return static_cast<std::size_t>(k.hash ^ (k.length * 0x9E3779B97F4A7C15ULL));
  }
};

using KeptBodies = veltarion::util::LruMap<BodyKey, std::shared_ptr<const KeptBody>, BodyKeyHash>;

KeptBodies& kept_bodies() {
  // The text, its UTF-16 units and the histogram, with the entry's own keeping.
  static KeptBodies kept(kPreparedBodiesBytes, [](const BodyKey&, const std::shared_ptr<const KeptBody>& b) {
    return b->text.size() + b->prepared.units.size() * sizeof(char16_t) + sizeof(KeptBody) + 128;
  });
  return kept;
}

}  // namespace

std::shared_ptr<const PreparedBody> kept_prepared_body(std::string_view body) {
  return kept_prepared_body(body, XXH64(body.data(), body.size(), 0));
}

std::shared_ptr<const PreparedBody> kept_prepared_body(std::string_view body, std::uint64_t hash) {
  const BodyKey key{hash, body.size()};
  auto found = kept_bodies().get(key);
  if (!found || (*found)->text != body) {
    found = std::make_shared<const KeptBody>(KeptBody{std::string(body), prepare_hashed_body(body, hash)});
    kept_bodies().put(key, *found);
  }
  const std::shared_ptr<const KeptBody>& kept = *found;
  return {kept, &kept->prepared};
}

std::shared_ptr<const PreparedBody> kept_prepared_body(std::uint64_t hash, std::size_t length) {
  const auto found = kept_bodies().get(BodyKey{hash, length});
  if (!found) return nullptr;
  const std::shared_ptr<const KeptBody>& kept = *found;
  return {kept, &kept->prepared};
}

namespace {

// An edited body compared with another (the rows), with the states of that comparison: the next
// edit of the body continues from them. Kept under the body's key, or under that of a later
// version of it for which continuing was not worth it. The texts are kept: the rows to tell
// apart two bodies of one hash, the columns to find the prefix a later version shares with them.
struct KeptTrail {
  std::u16string columns;
  std::u16string rows;
  algorithms::DistanceTrail trail;
};

struct TrailKey {
  BodyKey columns;
  BodyKey rows;
  bool operator==(const TrailKey&) const = default;
};
struct TrailKeyHash {
  std::size_t operator()(const TrailKey& k) const {
    const BodyKeyHash h;
    return h(k.columns) ^ (h(k.rows) * 0xC2B2AE3D27D4EB4FULL);
  }
};

using KeptTrails = veltarion::util::LruMap<TrailKey, std::shared_ptr<const KeptTrail>, TrailKeyHash>;

KeptTrails& kept_trails() {
  static KeptTrails kept(kDistanceTrailsBytes, [](const TrailKey&, const std::shared_ptr<const KeptTrail>& t) {
    return (t->columns.size() + t->rows.size()) * sizeof(char16_t) + t->trail.bytes() + sizeof(KeptTrail) + 128;
  });
  return kept;
}

// What the bounded engines cost at most for a pair, in words of a column: they leave out the
// prefix and the suffix the two texts share, and take each column of the longer middle over the
// rows of the band of bound k (no more rows than the shorter middle has).
std::size_t banded_words(std::u16string_view a, std::u16string_view b, std::size_t k) {
  const std::size_t shorter = std::min(a.size(), b.size());
  const std::size_t prefix = algorithms::shared_prefix(a, b);
  std::size_t suffix = 0;
  while (suffix < shorter - prefix && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix]) ++suffix;
  const std::size_t rows = shorter - prefix - suffix;
  return (std::max(a.size(), b.size()) - prefix - suffix) * std::min((rows + 63) / 64, (2 * k) / 64 + 2);
}

// A trail costs its first computation once (every row of every column) and pays back on the
// keystrokes after it: it is started only where that costs at most this many times a bounded one.
constexpr std::size_t kTrailStartFactor = 4;
// The bounded engines often give a pair up before its last column, and a trail reads its rows
// again at each keystroke: it is continued only where it computes at most this share of the
// words a bounded engine would.
constexpr std::size_t kTrailContinueShare = 2;

// The exact distance of the edited body `columns` to `rows`, continued from the comparison of the
// body it replaced with the same rows when that one is kept and continuing costs less than a
// bounded engine over the band of `k`; kept itself for the next edit. Nothing where a bounded
// engine costs less: the earlier comparison is then kept for the edited body as it is (its states
// within the prefix the texts share still hold), for the keystrokes after this one.
std::optional<int> continued_distance(const PreparedBody& replaced, const PreparedBody& columns,
                                      const PreparedBody& rows, std::size_t k) {
  using algorithms::DistanceTrail;
  const TrailKey key{{columns.hash, columns.length}, {rows.hash, rows.length}};
  const auto earlier = kept_trails().get(TrailKey{{replaced.hash, replaced.length}, {rows.hash, rows.length}});
  // A kept comparison continues to any text from the states within the prefix the two share; it
  // must be of the same rows.
  const bool continues = earlier && (*earlier)->rows == rows.units;
  const std::size_t banded = banded_words(columns.units, rows.units, k);
  if (continues) {
    const KeptTrail& from = **earlier;
    if (kTrailContinueShare * from.trail.words_to_continue(rows.units.size(), from.columns, columns.units) > banded) {
      kept_trails().put(key, *earlier);
      return std::nullopt;
    }
  } else {
    // Keystrokes follow one another at one place: a trail is started where continuing it at the
    // place of this edit would cost less than a bounded engine.
    const std::size_t edited_at = algorithms::shared_prefix(replaced.units, columns.units);
    if (DistanceTrail::words_to_start(rows.units.size(), columns.units.size()) > kTrailStartFactor * banded ||
        kTrailContinueShare * DistanceTrail::words_to_continue_at(rows.units.size(), columns.units.size(), edited_at) >
            banded)
      return std::nullopt;
  }
  auto made = std::make_shared<const KeptTrail>(KeptTrail{
      columns.units, rows.units,
      continues ? DistanceTrail((*earlier)->trail, (*earlier)->columns, rows.units, columns.units)
                : DistanceTrail(rows.units, columns.units)});
  const int d = made->trail.distance();
  kept_trails().put(key, std::move(made));
  return d;
}

}  // namespace

DistanceKey distance_key(std::string_view body1, std::string_view body2, double max_distance) {
  return {XXH64(body1.data(), body1.size(), 0), body1.size(), XXH64(body2.data(), body2.size(), 0), body2.size(),
          max_distance};
}

int levenshtein(const PreparedBody& body1, const PreparedBody& body2, double max_distance,
                const DistanceBounds& known) {
  using algorithms::LevenshteinDistance;
  // Most pairs of a file differ in length or letters by more than the bound: settled here,
  // they add no entry, which would cost more to keep, ship between processes and look up than
  // the test itself (a file of 300 functions has 45,000 pairs).
  // A distance worked out ahead passed these tests there.
  if (!known.computed && LevenshteinDistance::beyond_bound_cheaply(body1.units.size(), body1.histogram,
                                                                   body2.units.size(), body2.histogram, max_distance))
    return -1;
  const int bound = LevenshteinDistance::bound_for(std::max(body1.units.size(), body2.units.size()), max_distance);
  const DistanceKey key{body1.hash, body1.length, body2.hash, body2.length, max_distance};
  return memoized_distance(key, [&] {
    const std::int64_t t0 = tracing() ? diagnostics::monotonic_ns() : 0;
    // A distance known to be well within the bound is computed over the narrower band of its
    // own bound. That band misses only if the bound was wrong (two bodies of one hash), and then
    // the whole one answers.
    int d = -1;
    const bool narrower = bound >= 0 && known.at_most && *known.at_most < static_cast<std::size_t>(bound);
    const std::shared_ptr<const PreparedBody>& replaced = known.replaced1 ? known.replaced1 : known.replaced2;
    // Worked out ahead by the bounded engine below, as it would be here (the trail of an edited
    // body is kept for the next edit, so that way stays its own).
    if (known.computed && !replaced && !narrower) return *known.computed;
    if (replaced && bound >= 0) {
      const bool first = known.replaced1 != nullptr;
      const auto continued = continued_distance(*replaced, first ? body1 : body2, first ? body2 : body1,
                                                narrower ? *known.at_most : static_cast<std::size_t>(bound));
      if (continued) {
        d = *continued <= bound ? *continued : -1;
        if (tracing())
          spdlog::trace("Elapsed time:  {}  msecs", static_cast<double>(diagnostics::monotonic_ns() - t0) / 1000000.0);
        return d;
      }
    }
    if (narrower) d = LevenshteinDistance::distance_within(body1.units, body2.units, static_cast<int>(*known.at_most));
    if (!narrower || d < 0)
      d = LevenshteinDistance::bounded_distance(body1.units, body1.histogram, body2.units, body2.histogram, max_distance);
    if (tracing())
      spdlog::trace("Elapsed time:  {}  msecs", static_cast<double>(diagnostics::monotonic_ns() - t0) / 1000000.0);
    return d;
  });
}

namespace {

// Below this many words of the bounded engine's bands in all (a millisecond or two of one core)
// the pairs are left to the comparison loop: a thread costs tens of microseconds to start, and
// most files have far fewer similar pairs.
constexpr std::size_t kWordsWorthThreads = std::size_t{1} << 20;
// The threads, the calling one among them. A file's review runs in one of several worker
// processes: its own share of cores is small while the others are busy, and a large file's
// review is the round's last one when they are not.
constexpr std::size_t kMostThreadsAhead = 4;

}  // namespace

std::vector<std::optional<int>> distances_ahead(
    const std::vector<std::pair<const PreparedBody*, const PreparedBody*>>& pairs, double max_distance) {
  using algorithms::LevenshteinDistance;
  std::vector<std::optional<int>> out(pairs.size());
  // The pairs left to the engine, with their bounds and what their bands cost at most.
  struct Pending {
    std::size_t pair;
    int bound;
    std::size_t words;
  };
  std::vector<Pending> pending;
  std::size_t words = 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const PreparedBody& a = *pairs[i].first;
    const PreparedBody& b = *pairs[i].second;
    if (LevenshteinDistance::beyond_bound_cheaply(a.units.size(), a.histogram, b.units.size(), b.histogram,
                                                  max_distance))
      continue;
    const int bound = LevenshteinDistance::bound_for(std::max(a.units.size(), b.units.size()), max_distance);
    if (bound < 0) continue;
    if (distance_memo().peek(distance_memo_key({a.hash, a.length, b.hash, b.length, max_distance}))) continue;
    const std::size_t pair_words = banded_words(a.units, b.units, static_cast<std::size_t>(bound));
    pending.push_back({i, bound, pair_words});
    words += pair_words;
  }
  // Most files have too little to share out: they are told before the processors are counted,
  // which is a read of the system's list of them.
  if (words / kWordsWorthThreads < 2) return out;
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t threads = std::min({kMostThreadsAhead, cores, words / kWordsWorthThreads});
  if (threads < 2) return out;
  // The dearest pairs first: the threads then end close together, where in the file's order a
  // long pair taken up last keeps one thread going alone.
  std::stable_sort(pending.begin(), pending.end(),
                   [](const Pending& x, const Pending& y) { return x.words > y.words; });
  const veltarion::util::CancellationTokenPtr token = veltarion::util::current_token();
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  std::exception_ptr failure;  // the first thread's that failed; written once, under `stop`
  // Each pair's answer has its own place; the engine's tables are each thread's own.
  const auto work = [&] {
    try {
      for (std::size_t q = next.fetch_add(1, std::memory_order_relaxed); q < pending.size();
           q = next.fetch_add(1, std::memory_order_relaxed)) {
        if (stop.load(std::memory_order_relaxed) || token->cancelled()) return;
        const Pending& p = pending[q];
        const PreparedBody& a = *pairs[p.pair].first;
        const PreparedBody& b = *pairs[p.pair].second;
        // The histograms were held to the bound above: the engine is what bounded_distance runs
        // after that test.
        out[p.pair] = LevenshteinDistance::distance_within(a.units, b.units, p.bound, &a.histogram, &b.histogram);
      }
    } catch (...) {
      if (!stop.exchange(true)) failure = std::current_exception();
    }
  };
  std::vector<std::thread> helpers;
  try {
    while (helpers.size() + 1 < threads) helpers.emplace_back(work);
  } catch (const std::system_error&) {
    // No thread to be had (a worker's address-space ceiling): the ones started and this one do it.
  }
  work();
  for (auto& t : helpers) t.join();
  if (failure) std::rethrow_exception(failure);
  return out;
}

int levenshtein(std::string_view body1, std::string_view body2, double max_distance) {
  return levenshtein(prepare_body(body1), prepare_body(body2), max_distance);
}

SimilarityResult distance_to_similarity(int distance, const PreparedBody& b1, const PreparedBody& b2) {
  if (distance < 0) {
    if (tracing()) spdlog::trace("Similarity early exist since the distance was found too large (no code clones).");
    return {0, true};
  }
  const std::int64_t l = longer_body_length(b1, b2);
  // floor(100 (l - d) / l) in whole numbers: l is at least 1 and well below 2^56.
  const std::int64_t share = 100 * (l - distance);
  const std::int64_t n = share / l - (share % l != 0 && share < 0 ? 1 : 0);
  if (tracing()) spdlog::trace("Similarity is  {} % based on distance  {}  and a body of size  {}", n, distance, l);
  return {n, false};
}

SimilarityResult distance_to_similarity(int distance, const FunctionRecord& f1, const FunctionRecord& f2) {
  return distance_to_similarity(distance, prepare_body(f1.body), prepare_body(f2.body));
}

SimilarityResult similarity_in_percent(const FunctionRecord& f1, const PreparedBody& b1, const FunctionRecord& f2,
                                       const PreparedBody& b2, const Thresholds& ths, const DistanceBounds& known) {
  const SizeTest size = check_thresholds_for(f1, b1, f2, b2, ths);
  if (!size.threshold_ok) {
    if (tracing())
      spdlog::trace("Similarity calculation ignored between ' {} ' and ' {} ' because  the maximum body length  {} "
                    "is below the threshold:  {}",
                    f1.name, f2.name, size.largest_body, thresholds_text(ths));
    return {0, true};
  }
  const double max_distance = clone_ratio_to_max_allowed_distance(ths);
  const int d = levenshtein(b1, b2, max_distance, known);
  if (tracing())
    spdlog::trace("Similarity calculation started between ' {} ' and ' {} ' with longest function body being  {}",
                  f1.name, f2.name, size.largest_body);
  return distance_to_similarity(d, b1, b2);
}

SimilarityResult similarity_in_percent(const FunctionRecord& f1, const FunctionRecord& f2, const Thresholds& ths) {
  return similarity_in_percent(f1, prepare_body(f1.body), f2, prepare_body(f2.body), ths);
}

}  // namespace hotspots_lumora::recommendations::code_duplication
