#pragma once

// How much of two functions is the same code: the share of the longer body left when the
// edit distance between the bodies is taken away, as a whole percentage. Pairs whose larger
// function is small are not measured, and the distance is computed against the bound that
// the configured minimum similarity allows, so a pair that is too far apart is given up
// early; both come back `ignored`.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hotspots_lumora/algorithms/levenshtein_distance.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"

namespace hotspots_lumora::recommendations::code_duplication {

using brivance::Thresholds;

// One function as the file analysis hands it to the duplication detectors.
struct FunctionRecord {
  std::string name;
  std::int64_t start_line = 0;
  std::int64_t end_line = 0;
  std::string body;
  std::optional<std::int64_t> lines;  // code lines; without them sizes count characters
};

struct SimilarityResult {
  std::int64_t similarity = 0;  // 0..100
  bool ignored = false;         // too small to compare, or further apart than the bound
  bool operator==(const SimilarityResult&) const = default;
};

struct SizeTest {
  bool threshold_ok = false;
  std::int64_t largest_body = 0;
};

// Used when the thresholds carry no minimum character length.
inline constexpr std::int64_t kDefaultMinCharacterLength = 300;

// What every comparison of one body needs, taken once per body rather than once per pair:
// its UTF-16 code units with their histogram and the content hash of its UTF-8 text.
struct PreparedBody {
  std::u16string units;
  algorithms::UnitHistogram histogram;
  std::uint64_t hash = 0;
  std::size_t length = 0;  // of the UTF-8 text
};
PreparedBody prepare_body(std::string_view body);
// The same, kept for the bodies seen last: a file reviewed again after an edit compares its
// unchanged functions with the same bodies, so only the edited ones are prepared again. The
// bodies kept take at most kPreparedBodiesBytes in the process (the least recently used go
// first); a body is found by its hash and length and then compared in full.
inline constexpr std::size_t kPreparedBodiesBytes = std::size_t{16} << 20;
std::shared_ptr<const PreparedBody> kept_prepared_body(std::string_view body);
// The same for a body whose content hash (XXH64, seed 0) the caller has taken already.
std::shared_ptr<const PreparedBody> kept_prepared_body(std::string_view body, std::uint64_t hash);
// The kept body of this content hash and length (of the UTF-8 text), or null: the body a
// function had before an edit, known from an earlier comparison by its hash alone.
std::shared_ptr<const PreparedBody> kept_prepared_body(std::uint64_t hash, std::size_t length);

// What is known of a pair's distance before it is computed: after an edit, the new distance is
// at most the edited body's distance to the body it replaced plus that body's distance to the
// other of the pair (the distance is a metric). And the bodies the pair's two replaced, when an
// edit made them: the distance of an edited body to the other is continued from the one of the
// body it replaced, from the place the edit starts (the states of that comparison are kept for
// the bodies compared last). Either only saves work: the answer is the one computed without it.
struct DistanceBounds {
  std::optional<std::size_t> at_most;
  std::shared_ptr<const PreparedBody> replaced1;  // by the first body
  std::shared_ptr<const PreparedBody> replaced2;  // by the second
  // The distance the bounded engine gives for the pair (-1: beyond the bound), worked out ahead
  // of the comparison (distances_ahead); used where the memo of distances does not hold it.
  std::optional<int> computed;
};
// The comparisons of edited bodies whose states are kept take at most kDistanceTrailsBytes in
// the process (the least recently used go first).
inline constexpr std::size_t kDistanceTrailsBytes = std::size_t{8} << 20;

SimilarityResult similarity_in_percent(const FunctionRecord& f1, const FunctionRecord& f2, const Thresholds& ths);
// The same with both bodies prepared (`b1` of `f1.body`, `b2` of `f2.body`).
SimilarityResult similarity_in_percent(const FunctionRecord& f1, const PreparedBody& b1, const FunctionRecord& f2,
                                       const PreparedBody& b2, const Thresholds& ths, const DistanceBounds& known = {});
SizeTest check_thresholds_for(const FunctionRecord& f1, const FunctionRecord& f2, const Thresholds& ths);
SizeTest check_thresholds_for(const FunctionRecord& f1, const PreparedBody& b1, const FunctionRecord& f2,
                              const PreparedBody& b2, const Thresholds& ths);
bool passes_thresholds(const Thresholds& ths, std::int64_t largest);
// 1 - the minimum similarity clamped to [0.1, 1.0]; 0.25 without one.
double clone_ratio_to_max_allowed_distance(const Thresholds& ths);
// The bounded edit distance of two UTF-8 bodies in UTF-16 code units, or -1 beyond the bound.
// The distances `levenshtein` would have to compute for these pairs of bodies prepared as its
// arguments are, all against the bound of `max_distance` and with nothing known of them: worked
// out on several threads where the pairs hold enough work to pay for them (a file's first review
// with many similar functions), each in its own place; nothing for a pair the memo of distances
// holds or a test of sizes settles, and all nothing where the work is too little; a cancelled
// review (the calling thread's token, read between pairs) leaves the rest nothing. The answers
// are those the engine gives one pair at a time.
std::vector<std::optional<int>> distances_ahead(
    const std::vector<std::pair<const PreparedBody*, const PreparedBody*>>& pairs, double max_distance);
int levenshtein(std::string_view body1, std::string_view body2, double max_distance);
int levenshtein(const PreparedBody& body1, const PreparedBody& body2, double max_distance,
                const DistanceBounds& known = {});
SimilarityResult distance_to_similarity(int distance, const FunctionRecord& f1, const FunctionRecord& f2);
SimilarityResult distance_to_similarity(int distance, const PreparedBody& b1, const PreparedBody& b2);

// The memo key of one distance: a 64-bit content hash and the length of each body, and the
// bound. The bodies themselves are not kept; the hashes are the same in every run, so stored
// distances stay valid.
struct DistanceKey {
  std::uint64_t hash1 = 0;
  std::size_t length1 = 0;
  std::uint64_t hash2 = 0;
  std::size_t length2 = 0;
  double max_distance = 0.0;
  bool operator==(const DistanceKey&) const = default;
};
DistanceKey distance_key(std::string_view body1, std::string_view body2, double max_distance);

}  // namespace hotspots_lumora::recommendations::code_duplication
