#include "hotspots_lumora/recommendations/code_duplication/copy_paste_detector.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include <spdlog/spdlog.h>

#include <xxhash.h>

#include "hotspots_lumora/algorithms/levenshtein_distance.hpp"
#include "hotspots_lumora/recommendations/complexity/memo_key.hpp"
#include "hotspots_lumora/recommendations/lf_lines.hpp"
#include "tidemark/complexity/loco.hpp"

namespace hotspots_lumora::recommendations::code_duplication {

namespace {

using brivance::Th;

std::string threshold_text(const Thresholds& ths, Th key) {
  const auto n = ths.number(key);
  return n ? n->to_string() : "nil";
}

bool is_whitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

FunctionIdentity identity_of(const FunctionRecord& f) { return {f.name, f.start_line, f.end_line}; }

void merge_into(Segment& segment, CopyPasteIndex index) {
  // A file of many alike functions has thousands of cluster members: each entry is made in
  // place, taking the name the index no longer needs.
  const auto add = [](std::vector<FunctionEntry>& to, FunctionIdentity& id) {
    auto& entry = to.emplace_back();
    entry.name = std::move(id.name);
    entry.start_line = id.start_line;
    entry.end_line = id.end_line;
  };
  segment.n_clones = index.n_clones;
  segment.clone_ratio = std::move(index.clone_ratio);
  segment.fns_with_duplicated_code.clear();
  segment.duplicated_code_clusters.reset();
  if (index.fns_with_duplicated_code) {
    segment.fns_with_duplicated_code.reserve(index.fns_with_duplicated_code->size());
    for (auto& id : *index.fns_with_duplicated_code) add(segment.fns_with_duplicated_code, id);
  }
  if (index.duplicated_code_clusters) {
    auto& clusters = segment.duplicated_code_clusters.emplace();
    clusters.reserve(index.duplicated_code_clusters->size());
    for (auto& cluster : *index.duplicated_code_clusters) {
      auto& members = clusters.emplace_back();
      members.reserve(cluster.size());
      for (auto& id : cluster) add(members, id);
    }
  }
}

CopyPasteIndex no_code_clones() { return {0, Number(0.0), std::nullopt, std::nullopt}; }

bool small_enough_to_run_copy_paste(std::string_view text, std::int64_t active_code_size) {
  if (active_code_size > kLargestFileSizeForCopyPasteDetection) return false;
  // A text has no more UTF-16 code units than UTF-8 bytes: most need no counting.
  if (static_cast<double>(text.size()) <= kLargestInputForCopyPasteDetection) return true;
  return static_cast<double>(algorithms::utf16_unit_count(text)) <= kLargestInputForCopyPasteDetection;
}

ComparedPair detect_named_similarity(const Thresholds& ths, const FunctionRecord& first, const FunctionRecord& second) {
  return detect_named_similarity(ths, first, prepare_body(first.body), second, prepare_body(second.body));
}

ComparedPair detect_named_similarity(const Thresholds& ths, const FunctionRecord& first, const PreparedBody& b1,
                                     const FunctionRecord& second, const PreparedBody& b2) {
  if (veltarion::util::current_token()->test_and_clear()) throw SimilarityInterrupted();
  return {identity_of(first), identity_of(second), similarity_in_percent(first, b1, second, b2, ths)};
}

std::vector<CloneCluster> clone_clusters_in(const std::vector<ComparedPair>& clone_pairs) {
  // Each pair joins every cluster that holds either function; a pair that changes none starts
  // a cluster of its own, newest first. Clusters are found through the clusters each function
  // is in, not by scanning them all: a file of many similar functions has thousands of pairs
  // and as many clusters.
  struct IdentityHash {
    std::size_t operator()(const FunctionIdentity& id) const {
      return std::hash<std::string>{}(id.name) ^ (std::hash<std::int64_t>{}(id.start_line) * 31) ^
             (std::hash<std::int64_t>{}(id.end_line) * 1000003);
    }
  };
  std::vector<CloneCluster> made;                       // in the order they were started
  std::vector<std::unordered_set<std::size_t>> members;  // per cluster, its functions' numbers
  std::unordered_map<FunctionIdentity, std::size_t, IdentityHash> numbers;
  std::vector<std::vector<std::size_t>> clusters_of;  // per function number
  const auto number_of = [&](const FunctionIdentity& id) {
    auto [it, added] = numbers.emplace(id, numbers.size());
    if (added) clusters_of.emplace_back();
    return it->second;
  };
  std::vector<std::size_t> holding;
  for (const auto& pair : clone_pairs) {
    // A function is never its own clone: a parse that reports one function twice must not
    // make a cluster of it.
    if (pair.f1 == pair.f2) continue;
    const std::size_t n1 = number_of(pair.f1), n2 = number_of(pair.f2);
    holding = clusters_of[n1];
    holding.insert(holding.end(), clusters_of[n2].begin(), clusters_of[n2].end());
    std::sort(holding.begin(), holding.end());
    holding.erase(std::unique(holding.begin(), holding.end()), holding.end());
    bool changed = false;
    for (std::size_t c : holding) {
      for (const auto& [n, id] : {std::pair{n1, &pair.f1}, std::pair{n2, &pair.f2}}) {
        if (!members[c].insert(n).second) continue;
        made[c].push_back(*id);
        clusters_of[n].push_back(c);
        changed = true;
      }
    }
    if (!changed) {
      made.push_back(CloneCluster{pair.f1, pair.f2});
      members.push_back({n1, n2});
      clusters_of[n1].push_back(made.size() - 1);
      clusters_of[n2].push_back(made.size() - 1);
    }
  }
  return {std::make_move_iterator(made.rbegin()), std::make_move_iterator(made.rend())};
}

std::vector<FunctionIdentity> clusters_to_flat_list(const std::vector<CloneCluster>& clusters) {
  std::vector<FunctionIdentity> flat;
  std::set<std::tuple<std::string_view, std::int64_t, std::int64_t>> seen;
  for (const auto& cluster : clusters)
    for (const auto& id : cluster)
      if (seen.emplace(id.name, id.start_line, id.end_line).second) flat.push_back(id);
  std::stable_sort(flat.begin(), flat.end(),
                   [](const FunctionIdentity& a, const FunctionIdentity& b) { return a.start_line < b.start_line; });
  return flat;
}

namespace {

CopyPasteIndex statistics_of(std::size_t n_functions, std::vector<CloneCluster> clusters,
                             std::vector<FunctionIdentity> flat) {
  CopyPasteIndex index;
  index.n_clones = static_cast<std::int64_t>(flat.size());
  index.clone_ratio =
      Number(veltarion::util::Rational(index.n_clones, static_cast<std::int64_t>(std::max<std::size_t>(1, n_functions))));
  if (index.n_clones != 0) {
    index.fns_with_duplicated_code = std::move(flat);
    index.duplicated_code_clusters = std::move(clusters);
  }
  return index;
}

}  // namespace

CopyPasteIndex clone_statistics(std::size_t n_functions, std::vector<CloneCluster> clusters) {
  auto flat = clusters_to_flat_list(clusters);
  return statistics_of(n_functions, std::move(clusters), std::move(flat));
}

namespace {

// What decides a pair's result besides the thresholds: each body (its content hash and
// length) and its code lines. Names and places only label the pair.
struct PairInput {
  std::uint64_t hash = 0;
  std::uint64_t length = 0;
  std::int64_t lines = -1;  // -1: not counted
  bool operator==(const PairInput&) const = default;
};
struct PairInputHash {
  std::size_t operator()(const PairInput& k) const {
    return static_cast<std::size_t>(k.hash ^ (k.length * 0x9E3779B97F4A7C15ULL) ^
                                    (static_cast<std::uint64_t>(k.lines) * 0xC2B2AE3D27D4EB4FULL));
  }
};

PairInput pair_input_of(const FunctionRecord& f) {
  return {XXH64(f.body.data(), f.body.size(), 0), f.body.size(), f.lines.value_or(-1)};
}

// The pairs of a file at its last comparison: the functions' inputs in their order and, for
// every pair (a, b) with a < b in row order, whether it is a clone, with the similarity of
// each clone in the same order; and the clusters the clones made, as the functions' places.
// A re-review after an edit takes the result of every pair of two functions it finds again
// from here and compares only the pairs that hold a changed function; when the clones and the
// functions' names and lines are those of last time, so are the clusters. Kept in the review's function-score cache under the file's path and the two
// thresholds the results depend on, so its bytes count against that cache's bound; the
// inputs are checked, never the path, so a stale entry costs only its lookup.
struct ComparedFile {
  std::vector<PairInput> inputs;
  std::vector<std::uint8_t> clone_bits;    // one bit a pair
  std::vector<std::uint8_t> similarities;  // one per clone
  std::uint64_t identities = 0;            // the hash of the functions' names and lines
  std::vector<std::uint32_t> clusters;     // per cluster its size, then its members' places
};

std::uint64_t identities_hash(const std::vector<FunctionRecord>& fns) {
  std::string all;
  for (const auto& f : fns) {
    all += f.name;
    all += '\0';
    all += std::to_string(f.start_line);
    all += ' ';
    all += std::to_string(f.end_line);
    all += '\0';
  }
  return XXH64(all.data(), all.size(), 0);
}

// The clusters as places of the functions (the first of equal identities).
std::vector<std::uint32_t> cluster_places(const std::vector<CloneCluster>& clusters,
                                          const std::vector<FunctionRecord>& fns) {
  std::map<std::tuple<std::string_view, std::int64_t, std::int64_t>, std::uint32_t> places;
  for (std::size_t i = 0; i < fns.size(); ++i)
    places.emplace(std::tuple{std::string_view(fns[i].name), fns[i].start_line, fns[i].end_line},
                   static_cast<std::uint32_t>(i));
  std::vector<std::uint32_t> out;
  for (const auto& cluster : clusters) {
    out.push_back(static_cast<std::uint32_t>(cluster.size()));
    for (const auto& id : cluster)
      out.push_back(places.at(std::tuple{std::string_view(id.name), id.start_line, id.end_line}));
  }
  return out;
}

std::vector<CloneCluster> clusters_at(const std::vector<std::uint32_t>& places, const std::vector<FunctionRecord>& fns) {
  // Each list made to its size at once: a file of many copies has thousands of places.
  std::size_t count = 0;
  for (std::size_t i = 0; i < places.size(); i += places[i] + 1) ++count;
  std::vector<CloneCluster> out;
  out.reserve(count);
  for (std::size_t i = 0; i < places.size();) {
    auto& cluster = out.emplace_back();
    const std::size_t size = places[i++];
    cluster.reserve(size);
    for (std::size_t k = 0; k < size; ++k) {
      const FunctionRecord& f = fns[places[i++]];
      cluster.push_back(FunctionIdentity{f.name, f.start_line, f.end_line});
    }
  }
  return out;
}

// Whether the places read as clusters of functions among `n`.
// clusters_to_flat_list of the clusters at these places: a place stands for the first function of
// its identity, so telling places apart tells identities apart, without comparing names.
std::vector<FunctionIdentity> flat_list_at(const std::vector<std::uint32_t>& places,
                                           const std::vector<FunctionRecord>& fns) {
  std::vector<bool> seen(fns.size(), false);
  std::vector<FunctionIdentity> flat;
  for (std::size_t i = 0; i < places.size();) {
    const std::size_t size = places[i++];
    for (std::size_t k = 0; k < size; ++k) {
      const std::uint32_t place = places[i++];
      if (seen[place]) continue;
      seen[place] = true;
      flat.push_back(identity_of(fns[place]));
    }
  }
  std::stable_sort(flat.begin(), flat.end(),
                   [](const FunctionIdentity& a, const FunctionIdentity& b) { return a.start_line < b.start_line; });
  return flat;
}

bool clusters_fit(const std::vector<std::uint32_t>& places, std::size_t n) {
  for (std::size_t i = 0; i < places.size();) {
    const std::size_t size = places[i++];
    if (size > places.size() - i) return false;
    for (std::size_t k = 0; k < size; ++k)
      if (places[i++] >= n) return false;
  }
  return true;
}

class ComparedFiles : public veltarion::cache::MemoFnBase {
 public:
  ComparedFiles()
      : MemoFnBase("hotspots-lumora.recommendations.code-duplication/compared-file", complexity::kFnScoresTag,
                   nullptr, veltarion::cache::memo_timeout_hook(), {}) {}
  // The stored comparison (found in any tier of the attached cache), or nil; a miss stores nothing.
  veltarion::util::Value last(const veltarion::util::Value& key) const {
    return call(key, [] { return veltarion::cache::Outcome{veltarion::util::Value(), true, {}}; });
  }
};

ComparedFiles& compared_files() {
  static ComparedFiles memo;
  return memo;
}
[[maybe_unused]] const auto& kComparedFilesRegistered = compared_files();

std::size_t pair_number(std::size_t a, std::size_t b, std::size_t n) { return a * (2 * n - a - 1) / 2 + (b - a - 1); }

constexpr char kHexDigits[] = "0123456789abcdef";

// Written in place rather than a character at a time: a file of many copies keeps tens of
// thousands of bytes of clusters, written and read again on every review of it.
void append_hex(std::string& out, const std::uint8_t* bytes, std::size_t n) {
  const std::size_t at = out.size();
  out.resize(at + 2 * n);
  char* to = out.data() + at;
  for (std::size_t i = 0; i < n; ++i) {
    *to++ = kHexDigits[bytes[i] >> 4];
    *to++ = kHexDigits[bytes[i] & 0xF];
  }
}

// Each character's digit, or -1 for a character that is not a lower-case hex digit.
constexpr std::array<std::int8_t, 256> kHexValues = [] {
  std::array<std::int8_t, 256> values{};
  values.fill(-1);
  for (int c = '0'; c <= '9'; ++c) values[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - '0');
  for (int c = 'a'; c <= 'f'; ++c) values[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - 'a' + 10);
  return values;
}();

// False for a text that is not whole bytes of hex.
bool read_hex(std::string_view text, std::vector<std::uint8_t>& out) {
  if (text.size() % 2 != 0) return false;
  out.resize(text.size() / 2);
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int hi = kHexValues[in[2 * i]], lo = kHexValues[in[2 * i + 1]];
    if (hi < 0 || lo < 0) return false;
    out[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  return true;
}

veltarion::util::Value compared_file_key(const CopyPasteScope& scope, const Thresholds& ths) {
  using veltarion::util::Value;
  return Value::vector({Value(scope.file_path), Value(scope.test_code),
                        Value(threshold_text(ths, Th::duplication_min_fn_length_loc)),
                        Value(threshold_text(ths, Th::duplication_min_similarity_for_copy_paste))});
}

// `clusters_written`: the clusters' hex when known (those of an earlier value of the same clusters).
veltarion::util::Value to_value(const ComparedFile& file, const std::string* clusters_written = nullptr) {
  std::string inputs;
  inputs.reserve(file.inputs.size() * 48);
  for (const auto& in : file.inputs) {
    std::uint8_t bytes[24];
    const std::uint64_t words[3] = {in.hash, in.length, static_cast<std::uint64_t>(in.lines)};
    for (int w = 0; w < 3; ++w)
      for (int b = 0; b < 8; ++b) bytes[w * 8 + b] = static_cast<std::uint8_t>(words[w] >> (8 * b));
    append_hex(inputs, bytes, sizeof bytes);
  }
  std::string bits, similarities, clusters;
  append_hex(bits, file.clone_bits.data(), file.clone_bits.size());
  append_hex(similarities, file.similarities.data(), file.similarities.size());
  if (clusters_written) {
    clusters = *clusters_written;
  } else {
    clusters.reserve(file.clusters.size() * 8);
    for (const std::uint32_t place : file.clusters) {
      const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(place), static_cast<std::uint8_t>(place >> 8),
                                     static_cast<std::uint8_t>(place >> 16), static_cast<std::uint8_t>(place >> 24)};
      append_hex(clusters, bytes, 4);
    }
  }
  using veltarion::util::Value;
  return Value::vector({Value(std::move(inputs)), Value(std::move(bits)), Value(std::move(similarities)),
                        Value(static_cast<std::int64_t>(file.identities)), Value(std::move(clusters))});
}

// Nothing for a stored value of another shape.
std::optional<ComparedFile> compared_file_from(const veltarion::util::Value& v) {
  using veltarion::util::Value;
  if (v.kind() != Value::Kind::vector || v.items().size() != 5) return std::nullopt;
  const auto& items = v.items();
  for (const std::size_t i : {0, 1, 2, 4})
    if (items[i].kind() != Value::Kind::string) return std::nullopt;
  if (items[3].kind() != Value::Kind::integer) return std::nullopt;
  std::vector<std::uint8_t> inputs, clusters;
  ComparedFile file;
  if (!read_hex(items[0].as_string(), inputs) || inputs.size() % 24 != 0 ||
      !read_hex(items[1].as_string(), file.clone_bits) || !read_hex(items[2].as_string(), file.similarities) ||
      !read_hex(items[4].as_string(), clusters) || clusters.size() % 4 != 0)
    return std::nullopt;
  file.identities = static_cast<std::uint64_t>(items[3].as_int());
  file.clusters.resize(clusters.size() / 4);
  for (std::size_t i = 0; i < file.clusters.size(); ++i)
    file.clusters[i] = static_cast<std::uint32_t>(clusters[4 * i]) | static_cast<std::uint32_t>(clusters[4 * i + 1]) << 8 |
                       static_cast<std::uint32_t>(clusters[4 * i + 2]) << 16 |
                       static_cast<std::uint32_t>(clusters[4 * i + 3]) << 24;
  const std::size_t n = inputs.size() / 24;
  if (file.clone_bits.size() != (n * (n > 0 ? n - 1 : 0) / 2 + 7) / 8) return std::nullopt;
  file.inputs.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint64_t words[3] = {0, 0, 0};
    for (int w = 0; w < 3; ++w)
      for (int b = 0; b < 8; ++b) words[w] |= static_cast<std::uint64_t>(inputs[i * 24 + w * 8 + b]) << (8 * b);
    file.inputs[i] = {words[0], words[1], static_cast<std::int64_t>(words[2])};
  }
  std::size_t clones = 0;
  for (const std::uint8_t byte : file.clone_bits) clones += static_cast<std::size_t>(std::popcount(byte));
  if (clones != file.similarities.size() || !clusters_fit(file.clusters, n)) return std::nullopt;
  return file;
}

// A comparison with the value it was stored as.
struct StoredComparison {
  veltarion::util::Value stored;
  std::shared_ptr<const ComparedFile> file;
};

// The comparisons this thread stored or read last, with their values. A cache that holds values
// in memory hands back the value it was given (values share their parts), so a file reviewed
// again finds its comparison without reading the hex again; a value that came through a file or
// from another process is another value, and is read. Holding the value keeps its parts, so
// their address cannot be taken by another value meanwhile. At most kKeptComparisons, each of
// at most kKeptComparisonBytes read (about three times that with its value's hex): about 3 MiB
// a thread.
constexpr std::size_t kKeptComparisons = 4;
constexpr std::size_t kKeptComparisonBytes = std::size_t{256} << 10;

}  // namespace

struct KeptComparisons {
  std::array<StoredComparison, kKeptComparisons> kept;
  std::size_t next = 0;
};

namespace {

KeptComparisons& own_kept_comparisons() {
  thread_local KeptComparisons kept;
  return kept;
}

// Another thread's, while this one compares for it.
thread_local KeptComparisons* t_borrowed_comparisons = nullptr;

KeptComparisons& kept_comparisons() {
  return t_borrowed_comparisons != nullptr ? *t_borrowed_comparisons : own_kept_comparisons();
}

}  // namespace

KeptComparisons& kept_comparisons_of_this_thread() { return kept_comparisons(); }

BorrowedComparisons::BorrowedComparisons(KeptComparisons& lender) : previous_(t_borrowed_comparisons) {
  t_borrowed_comparisons = &lender;
}

BorrowedComparisons::~BorrowedComparisons() { t_borrowed_comparisons = previous_; }

namespace {

bool same_parts(const veltarion::util::Value& a, const veltarion::util::Value& b) {
  using veltarion::util::Value;
  return a.kind() == Value::Kind::vector && b.kind() == Value::Kind::vector && &a.items() == &b.items();
}

void keep_comparison(veltarion::util::Value stored, std::shared_ptr<const ComparedFile> file) {
  const std::size_t bytes = file->inputs.size() * sizeof(PairInput) + file->clone_bits.size() +
                            file->similarities.size() + file->clusters.size() * sizeof(std::uint32_t);
  if (bytes > kKeptComparisonBytes) return;
  auto& kept = kept_comparisons();
  for (auto& k : kept.kept)
    if (same_parts(k.stored, stored)) return;
  kept.kept[kept.next] = {std::move(stored), std::move(file)};
  kept.next = (kept.next + 1) % kKeptComparisons;
}

std::optional<StoredComparison> last_comparison(const veltarion::util::Value& key) {
  veltarion::util::Value stored = compared_files().last(key);
  if (stored.is_nil()) return std::nullopt;
  for (const auto& k : kept_comparisons().kept)
    if (same_parts(k.stored, stored)) return k;
  auto file = compared_file_from(stored);
  if (!file) return std::nullopt;
  StoredComparison read{std::move(stored), std::make_shared<const ComparedFile>(std::move(*file))};
  keep_comparison(read.stored, read.file);
  return read;
}

// The reading of a last comparison: per pair number, where its clone's similarity is.
// The counts are made at the first question: a review that changed no function asks none, and
// a file of thousands of clauses has hundreds of thousands of bytes of pairs to count.
struct EarlierPairs {
  const ComparedFile* file = nullptr;
  mutable std::vector<std::size_t> clones_before_byte;  // clones in the bytes before each byte
  mutable bool counted = false;

  explicit EarlierPairs(const ComparedFile* f) : file(f) {}
  SimilarityResult result(std::size_t a, std::size_t b) const {
    if (!counted) {
      counted = true;
      clones_before_byte.resize(file->clone_bits.size());
      std::size_t sum = 0;
      for (std::size_t i = 0; i < file->clone_bits.size(); ++i) {
        clones_before_byte[i] = sum;
        sum += static_cast<std::size_t>(std::popcount(file->clone_bits[i]));
      }
    }
    if (a > b) std::swap(a, b);
    const std::size_t p = pair_number(a, b, file->inputs.size());
    const std::uint8_t byte = file->clone_bits[p / 8];
    if ((byte >> (p % 8) & 1) == 0) return {0, true};
    const auto below = static_cast<std::size_t>(std::popcount(static_cast<unsigned>(byte & ((1u << (p % 8)) - 1))));
    return {file->similarities[clones_before_byte[p / 8] + below], false};
  }
};

// Per function, the earlier function of equal input it stands for, or -1. A second function of
// one input stands for a second earlier one, so that their own pair can be found too.
std::vector<std::ptrdiff_t> earlier_functions(const std::vector<PairInput>& inputs, const ComparedFile* earlier) {
  std::vector<std::ptrdiff_t> out(inputs.size(), -1);
  if (!earlier) return out;
  std::unordered_map<PairInput, std::vector<std::size_t>, PairInputHash> by_input;
  for (std::size_t i = 0; i < earlier->inputs.size(); ++i) by_input[earlier->inputs[i]].push_back(i);
  std::unordered_map<PairInput, std::size_t, PairInputHash> taken;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const auto found = by_input.find(inputs[i]);
    if (found == by_input.end()) continue;
    std::size_t& next = taken[inputs[i]];
    if (next < found->second.size()) out[i] = static_cast<std::ptrdiff_t>(found->second[next++]);
  }
  return out;
}

// What the last comparison tells of the pairs of a changed function. Each changed function is
// matched with an earlier function no function of the file has now, in the order of both (one
// edit: the function's own body before it), when there are as many of each and the earlier
// body is still kept. Its distance to the edited body ("apart") moves every distance of it by at
// most that much, so a clone's earlier similarity bounds the pair's new distance from above.
struct EarlierBodies {
  struct Of {
    std::ptrdiff_t earlier = -1;  // the earlier function it stands for
    std::size_t apart = 0;        // the distance of the two bodies
    std::size_t units = 0;        // of the earlier body, once known
    std::shared_ptr<const PreparedBody> replaced;  // the earlier body, for a changed function
  };
  std::vector<Of> of;
};

EarlierBodies earlier_bodies(const std::vector<std::ptrdiff_t>& was, const ComparedFile* earlier,
                             const std::function<const PreparedBody&(std::size_t)>& body, double max_distance) {
  EarlierBodies out;
  out.of.resize(was.size());
  if (!earlier) return out;
  std::vector<bool> matched(earlier->inputs.size(), false);
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < was.size(); ++i) {
    if (was[i] >= 0) {
      matched[static_cast<std::size_t>(was[i])] = true;
      out.of[i].earlier = was[i];
    } else {
      changed.push_back(i);
    }
  }
  std::vector<std::size_t> gone;
  for (std::size_t e = 0; e < matched.size(); ++e)
    if (!matched[e]) gone.push_back(e);
  if (changed.empty() || changed.size() != gone.size()) return out;
  using algorithms::LevenshteinDistance;
  for (std::size_t c = 0; c < changed.size(); ++c) {
    const PairInput& before = earlier->inputs[gone[c]];
    auto replaced = kept_prepared_body(before.hash, before.length);
    if (!replaced) continue;
    const PreparedBody& now = body(changed[c]);
    const int k = LevenshteinDistance::bound_for(std::max(now.units.size(), replaced->units.size()), max_distance);
    const int apart = LevenshteinDistance::distance_within(now.units, replaced->units, k);
    if (apart < 0) continue;
    auto& of = out.of[changed[c]];
    of.earlier = static_cast<std::ptrdiff_t>(gone[c]);
    of.apart = static_cast<std::size_t>(apart);
    of.units = replaced->units.size();
    of.replaced = std::move(replaced);
  }
  return out;
}

// The bound the earlier result of the functions `a` and `b` stand for gives their new distance:
// a clone's similarity bounds its earlier distance. (A pair beyond the bound tells only that its
// distance was above the bound of its lengths, which an edit of any length can undo.)
DistanceBounds bounds_from_earlier(const EarlierBodies::Of& a, const EarlierBodies::Of& b, const EarlierPairs& pairs) {
  DistanceBounds out;
  if (a.earlier < 0 || b.earlier < 0 || a.earlier == b.earlier) return out;
  const SimilarityResult result = pairs.result(static_cast<std::size_t>(a.earlier), static_cast<std::size_t>(b.earlier));
  if (result.ignored) return out;
  // similarity = floor(100 (l - d) / l) for the longer body's length l, so d <= l (100 - similarity) / 100.
  const std::size_t longer = std::max<std::size_t>({a.units, b.units, 1});
  const auto share = static_cast<std::size_t>(100 - std::clamp<std::int64_t>(result.similarity, 0, 100));
  out.at_most = longer * share / 100 + a.apart + b.apart;
  return out;
}

}  // namespace

namespace {
// Fewer functions than this hold too few pairs for their distances to be worth threads.
constexpr std::size_t kFunctionsWorthLookingAhead = 16;
}  // namespace

CopyPasteIndex copy_paste_index(const CopyPasteScope& scope, const Thresholds& ths,
                                std::vector<FunctionRecord> functions) {
  if (spdlog::should_log(spdlog::level::debug))
    spdlog::debug("Analyze copy-pasted code for  {}  using thresholds: min-length =  {} , min-similarity =  {}",
                  scope.file_path, threshold_text(ths, Th::duplication_min_fn_length_loc),
                  threshold_text(ths, Th::duplication_min_similarity_for_copy_paste));
  if (!small_enough_to_run_copy_paste(scope.input, scope.active_code_size)) return no_code_clones();
  const auto fns = strip_comments_from_code(scope.file_path, std::move(functions));
  const std::size_t n = fns.size();
  // A file of fewer than two functions has no pair to keep.
  const bool keeping = n > 1 && !compared_files().current_cache()->is_noop();
  const veltarion::util::Value key = keeping ? compared_file_key(scope, ths) : veltarion::util::Value();
  const std::optional<StoredComparison> stored = keeping ? last_comparison(key) : std::nullopt;
  const std::shared_ptr<const ComparedFile> earlier = stored ? stored->file : nullptr;
  ComparedFile now;
  now.inputs.reserve(n);
  for (const auto& f : fns) now.inputs.push_back(pair_input_of(f));
  now.clone_bits.assign((n * (n > 0 ? n - 1 : 0) / 2 + 7) / 8, 0);
  const std::vector<std::ptrdiff_t> was = earlier_functions(now.inputs, earlier.get());
  const EarlierPairs earlier_pairs(earlier.get());

  // A body is prepared only when a pair of it is compared: after an edit, the unchanged ones
  // are needed only against the edited ones.
  std::vector<std::shared_ptr<const PreparedBody>> bodies(n);
  const auto body = [&](std::size_t i) -> const PreparedBody& {
    if (!bodies[i]) bodies[i] = kept_prepared_body(fns[i].body, now.inputs[i].hash);
    return *bodies[i];
  };
  // Pairs are compared one at a time, so a cancellation stops the work between two of them.
  struct Clone {
    std::size_t first, second;
    SimilarityResult result;
  };
  std::vector<Clone> clones;
  const double max_distance = clone_ratio_to_max_allowed_distance(ths);
  EarlierBodies stand_ins = earlier_bodies(was, earlier.get(), body, max_distance);
  const auto stand_in = [&](std::size_t i) -> const EarlierBodies::Of& {
    auto& of = stand_ins.of[i];
    if (was[i] >= 0 && of.units == 0) of.units = body(i).units.size();
    return of;
  };
  // Most pairs of a file are settled by sizes alone: both functions below the minimum length, or
  // bodies further apart in length or letters than the bound allows. Those are told apart here,
  // with each function's length test taken once, instead of through the whole comparison (a
  // file of 300 functions has 45,000 pairs); they come out ignored either way. Without code
  // lines the test counts characters of the pair, and a traced comparison tells why it ignored a
  // pair: both take the whole way.
  const bool settle_by_sizes = !spdlog::should_log(spdlog::level::trace);
  std::vector<std::int8_t> long_enough(n, -1);  // by its code lines; -1: without them
  for (std::size_t i = 0; i < n; ++i)
    if (fns[i].lines) long_enough[i] = passes_thresholds(ths, *fns[i].lines) ? 1 : 0;
  // A pair's bound is that of its longer body: each body's is taken once, not once a pair (a
  // large file sizes up tens of thousands of pairs, most of them settled by their lengths).
  constexpr int kNoBoundYet = std::numeric_limits<int>::min();
  std::vector<int> bounds(n, kNoBoundYet);
  const auto bound_of = [&](std::size_t i) {
    if (bounds[i] == kNoBoundYet) bounds[i] = algorithms::LevenshteinDistance::bound_for(body(i).units.size(), max_distance);
    return bounds[i];
  };
  const auto ignored_by_sizes = [&](std::size_t i, std::size_t j) {
    if (!settle_by_sizes || long_enough[i] < 0 || long_enough[j] < 0) return false;
    if (long_enough[i] == 0 && long_enough[j] == 0) return true;
    const PreparedBody& a = body(i);
    const PreparedBody& b = body(j);
    return algorithms::LevenshteinDistance::beyond_bound_cheaply_within(
        a.units.size(), a.histogram, b.units.size(), b.histogram, bound_of(a.units.size() >= b.units.size() ? i : j));
  };
  // A function below the minimum length pairs only with those that are not, or with one the
  // last comparison also held (whose result is taken from it): a file of many short clauses
  // has hundreds of thousands of pairs of two short ones, each ignored by sizes alone. Its row
  // visits only those partners; every other row visits all. `visit(j, p)` gets each pair
  // (i, j) with its number p among all pairs, rising.
  std::vector<std::size_t> partners_of_short, partners_of_short_kept;
  if (settle_by_sizes) {
    for (std::size_t j = 0; j < n; ++j) {
      if (long_enough[j] != 0) partners_of_short.push_back(j);
      if (long_enough[j] != 0 || was[j] >= 0) partners_of_short_kept.push_back(j);
    }
  }
  const auto each_pair_of_row = [&](std::size_t i, auto&& visit) {
    // The number of pair (i, i + 1): the pairs of the rows before come first.
    const std::size_t row_start = i * (2 * n - i - 1) / 2;
    if (!settle_by_sizes || long_enough[i] != 0) {
      for (std::size_t j = i + 1; j < n; ++j) visit(j, row_start + (j - i - 1));
      return;
    }
    const std::vector<std::size_t>& partners = was[i] >= 0 ? partners_of_short_kept : partners_of_short;
    for (auto it = std::upper_bound(partners.begin(), partners.end(), i); it != partners.end(); ++it) {
      visit(*it, row_start + (*it - i - 1));
    }
  };
  // A file's first comparison computes the distance of every pair its sizes leave: where that
  // is much work (many similar functions), the distances are worked out ahead on several threads
  // for the pairs the loop below gives the engine, in its order, and the loop takes them up.
  std::vector<std::size_t> ahead_at;  // pair numbers, rising
  std::vector<std::pair<std::size_t, std::size_t>> ahead_of;  // the functions of each
  std::vector<std::optional<int>> ahead;
  const bool looked_ahead = !earlier && settle_by_sizes && n >= kFunctionsWorthLookingAhead;
  if (looked_ahead) {
    std::vector<std::pair<const PreparedBody*, const PreparedBody*>> pairs;
    for (std::size_t i = 0; i < n; ++i) {
      if (veltarion::util::current_token()->test_and_clear()) throw SimilarityInterrupted();
      each_pair_of_row(i, [&](std::size_t j, std::size_t q) {
        if (ignored_by_sizes(i, j) || !check_thresholds_for(fns[i], body(i), fns[j], body(j), ths).threshold_ok)
          return;
        ahead_at.push_back(q);
        ahead_of.emplace_back(i, j);
        pairs.emplace_back(&body(i), &body(j));
      });
    }
    ahead = distances_ahead(pairs, max_distance);
  }
  const auto keep_clone = [&](std::size_t i, std::size_t j, std::size_t p, const SimilarityResult& result) {
    now.clone_bits[p / 8] |= static_cast<std::uint8_t>(1u << (p % 8));
    now.similarities.push_back(static_cast<std::uint8_t>(result.similarity));
    clones.push_back({i, j, result});
  };
  // Every other pair of such a file was ignored there, by sizes or by the thresholds its
  // comparison would test first: only those worked out ahead are compared.
  for (std::size_t k = 0; k < ahead_at.size(); ++k) {
    if (veltarion::util::current_token()->test_and_clear()) throw SimilarityInterrupted();
    const auto [i, j] = ahead_of[k];
    DistanceBounds known;
    known.computed = ahead[k];
    const SimilarityResult result = similarity_in_percent(fns[i], body(i), fns[j], body(j), ths, known);
    if (!result.ignored) keep_clone(i, j, ahead_at[k], result);
  }
  // A pair of which a function is new or changed is compared (unless its sizes settle it).
  const auto compare = [&](std::size_t i, std::size_t j, std::size_t p) {
    if (ignored_by_sizes(i, j)) return;
    if (veltarion::util::current_token()->test_and_clear()) throw SimilarityInterrupted();
    DistanceBounds known;
    if (earlier) {
      known = bounds_from_earlier(stand_in(i), stand_in(j), earlier_pairs);
      known.replaced1 = stand_in(i).replaced;
      known.replaced2 = stand_in(j).replaced;
    }
    const SimilarityResult result = similarity_in_percent(fns[i], body(i), fns[j], body(j), ths, known);
    if (!result.ignored) keep_clone(i, j, p, result);
  };
  if (earlier && !looked_ahead) {
    // A pair of two unchanged functions answers as it did: its clones are read off the last
    // comparison's clones, rather than each of the pairs looked up in turn, which a file of
    // thousands of clauses would do on every keystroke. Every row still meets its pairs in
    // the order of their numbers, so the clones are kept in the order the pairs come.
    const std::size_t m = earlier->inputs.size();
    std::vector<std::ptrdiff_t> now_of(m, -1);  // the function that stands for each earlier one
    for (std::size_t i = 0; i < n; ++i)
      if (was[i] >= 0) now_of[static_cast<std::size_t>(was[i])] = static_cast<std::ptrdiff_t>(i);
    // Per function, its unchanged partners in a clone (below it or above), with the similarity.
    std::vector<std::vector<std::pair<std::size_t, std::uint8_t>>> clone_partners(n);
    const std::size_t earlier_pairs_count = m * (m > 0 ? m - 1 : 0) / 2;
    std::size_t a = 0, row_end = m > 0 ? m - 1 : 0, row_start = 0, k = 0;
    for (std::size_t byte = 0; byte < earlier->clone_bits.size(); ++byte) {
      for (unsigned bits = earlier->clone_bits[byte]; bits != 0; bits &= bits - 1, ++k) {
        const std::size_t q = byte * 8 + static_cast<std::size_t>(std::countr_zero(bits));
        if (q >= earlier_pairs_count || k >= earlier->similarities.size()) break;
        while (q >= row_end) {
          ++a;
          row_start = row_end;
          row_end += m - a - 1;
        }
        const std::size_t b = a + 1 + (q - row_start);
        const std::ptrdiff_t i = now_of[a], j = now_of[b];
        if (i < 0 || j < 0) continue;
        const std::uint8_t similarity = earlier->similarities[k];
        clone_partners[static_cast<std::size_t>(i)].emplace_back(static_cast<std::size_t>(j), similarity);
        clone_partners[static_cast<std::size_t>(j)].emplace_back(static_cast<std::size_t>(i), similarity);
      }
    }
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < n; ++i)
      if (was[i] < 0) changed.push_back(i);
    std::vector<std::pair<std::size_t, std::uint8_t>> row_clones;
    for (std::size_t i = 0; i < n; ++i) {
      if (veltarion::util::current_token()->test_and_clear()) throw SimilarityInterrupted();
      if (was[i] < 0) {
        each_pair_of_row(i, [&](std::size_t j, std::size_t p) { compare(i, j, p); });
        continue;
      }
      // The row meets every unchanged function after it, and the changed ones its row visits
      // (a row of a function below the minimum length only those that are not).
      row_clones.clear();
      for (const auto& partner : clone_partners[i])
        if (partner.first > i) row_clones.push_back(partner);
      std::sort(row_clones.begin(), row_clones.end());
      const bool visits_all = !settle_by_sizes || long_enough[i] != 0;
      const std::size_t row_first = i * (2 * n - i - 1) / 2;
      auto next_changed = std::upper_bound(changed.begin(), changed.end(), i);
      auto next_clone = row_clones.begin();
      while (next_changed != changed.end() || next_clone != row_clones.end()) {
        if (next_clone == row_clones.end() || (next_changed != changed.end() && *next_changed < next_clone->first)) {
          const std::size_t j = *next_changed++;
          if (visits_all || long_enough[j] != 0) compare(i, j, row_first + (j - i - 1));
        } else {
          const std::size_t j = next_clone->first;
          keep_clone(i, j, row_first + (j - i - 1), SimilarityResult{next_clone->second, false});
          ++next_clone;
        }
      }
    }
  } else {
    for (std::size_t i = 0; i < n && !looked_ahead; ++i) {
      // Pairs settled by sizes cost next to nothing, but the check stays once a row.
      if (veltarion::util::current_token()->test_and_clear()) throw SimilarityInterrupted();
      each_pair_of_row(i, [&](std::size_t j, std::size_t p) { compare(i, j, p); });
    }
  }
  now.identities = keeping ? identities_hash(fns) : 0;
  std::vector<CloneCluster> clusters;
  const bool same_clusters = earlier && earlier->identities == now.identities && earlier->inputs.size() == n &&
                             earlier->clone_bits == now.clone_bits;
  if (same_clusters) {
    clusters = clusters_at(earlier->clusters, fns);
    now.clusters = earlier->clusters;
  } else {
    std::vector<ComparedPair> clone_pairs;
    clone_pairs.reserve(clones.size());
    for (const auto& c : clones) clone_pairs.push_back({identity_of(fns[c.first]), identity_of(fns[c.second]), c.result});
    clusters = clone_clusters_in(clone_pairs);
    if (keeping) now.clusters = cluster_places(clusters, fns);
  }
  if (!keeping) return clone_statistics(n, std::move(clusters));
  auto flat = flat_list_at(now.clusters, fns);
  if (!earlier || earlier->inputs != now.inputs || earlier->identities != now.identities) {
    // Clusters taken from the earlier comparison are written as they were.
    veltarion::util::Value value = to_value(now, same_clusters ? &stored->stored.items()[4].as_string() : nullptr);
    compared_files().add(key, value);
    keep_comparison(std::move(value), std::make_shared<const ComparedFile>(std::move(now)));
  }
  return statistics_of(n, std::move(clusters), std::move(flat));
}

std::vector<FunctionRecord> strip_comments_from_code(std::string_view file_path, std::vector<FunctionRecord> functions) {
  const auto rule = tidemark::complexity::language_rules_for(file_path);
  if (rule->language != "PowerShell") return functions;
  for (auto& f : functions) f = remove_commented_lines(*rule, std::move(f));
  return functions;
}

FunctionRecord remove_commented_lines(const tidemark::complexity::LanguageRule& rule, FunctionRecord record) {
  std::string code;
  std::int64_t kept = 0;
  bool pending = false;
  for (const std::string_view line : lf_lines(record.body)) {
    if (pending) {
      if (rule.is_multi_end(line)) pending = false;
      continue;
    }
    if (rule.is_comment(line)) continue;
    const bool start = rule.is_multi_start(line);
    if (start && rule.is_multi_end(line)) continue;
    if (start) {
      pending = true;
      continue;
    }
    for (char c : line)
      if (!is_whitespace(c)) code.push_back(c);
    ++kept;
  }
  record.body = std::move(code);
  record.lines = kept;
  return record;
}

}  // namespace hotspots_lumora::recommendations::code_duplication
