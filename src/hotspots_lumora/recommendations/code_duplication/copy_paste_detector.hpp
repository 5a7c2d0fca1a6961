#pragma once

// Copied code between the functions of one file: every pair of functions is compared by its
// similarity, the pairs that count as clones are joined into clusters, and the file gets its
// number of cloned functions, its clone ratio, the cloned functions and the clusters. Files
// too large to compare get `no_code_clones`.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "hotspots_lumora/recommendations/code_duplication/similarity.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"
#include "tidemark/complexity/loco_rules.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/rational.hpp"

namespace hotspots_lumora::recommendations::code_duplication {

using veltarion::util::Number;

// The interruption of a clone search, raised between two pair comparisons.
class SimilarityInterrupted : public veltarion::util::Interrupted {
 public:
  const char* what() const noexcept override { return "Code Similarity detection has been interrupted."; }
};

struct FunctionIdentity {
  std::string name;
  std::int64_t start_line = 0;
  std::int64_t end_line = 0;
  bool operator==(const FunctionIdentity&) const = default;
};

FunctionIdentity identity_of(const FunctionRecord& f);

struct ComparedPair {
  FunctionIdentity f1;
  FunctionIdentity f2;
  SimilarityResult result;
};

// A set of identities: no duplicates, members in the order they joined.
using CloneCluster = std::vector<FunctionIdentity>;

struct CopyPasteIndex {
  std::int64_t n_clones = 0;
  // Exact (a whole number or a fraction); the floating 0.0 only for a file over the limits.
  Number clone_ratio;
  std::optional<std::vector<FunctionIdentity>> fns_with_duplicated_code;
  std::optional<std::vector<CloneCluster>> duplicated_code_clusters;  // newest first
};

// What the detector reads of the file.
struct CopyPasteScope {
  std::string_view input;      // the whole text
  std::string_view file_path;  // chooses the comment stripping
  std::int64_t active_code_size = 0;
  // Which of the file's two parts: each keeps its own last comparison.
  bool test_code = false;
};

inline constexpr std::int64_t kLargestFileSizeForCopyPasteDetection = 5000;  // active lines
inline constexpr double kLargestInputForCopyPasteDetection = 1000000.0;     // UTF-16 code units

// n-clones 0 and the floating clone ratio 0.0.
CopyPasteIndex no_code_clones();

// Throws SimilarityInterrupted (clearing the flag) when the thread is cancelled between pairs.
CopyPasteIndex copy_paste_index(const CopyPasteScope& scope, const Thresholds& ths,
                                std::vector<FunctionRecord> functions);
bool small_enough_to_run_copy_paste(std::string_view text, std::int64_t active_code_size);
ComparedPair detect_named_similarity(const Thresholds& ths, const FunctionRecord& first, const FunctionRecord& second);
// The same with both bodies prepared once for all the pairs they are in.
ComparedPair detect_named_similarity(const Thresholds& ths, const FunctionRecord& first, const PreparedBody& b1,
                                     const FunctionRecord& second, const PreparedBody& b2);
std::vector<CloneCluster> clone_clusters_in(const std::vector<ComparedPair>& clone_pairs);
CopyPasteIndex clone_statistics(std::size_t n_functions, std::vector<CloneCluster> clusters);
std::vector<FunctionIdentity> clusters_to_flat_list(const std::vector<CloneCluster>& clusters);

// The comparisons a thread keeps of the files it compared last, where copy_paste_index looks
// for a file's last comparison before it reads the stored one. A helper thread that compares a
// file's functions for another thread borrows that thread's for the extent of the scope, so a
// re-review finds them whichever thread compares; the lender compares nothing meanwhile.
struct KeptComparisons;
KeptComparisons& kept_comparisons_of_this_thread();
class BorrowedComparisons {
 public:
  explicit BorrowedComparisons(KeptComparisons& lender);
  ~BorrowedComparisons();
  BorrowedComparisons(const BorrowedComparisons&) = delete;
  BorrowedComparisons& operator=(const BorrowedComparisons&) = delete;

 private:
  KeptComparisons* previous_;
};

// The index as fields of a segment's code properties.
void merge_into(Segment& segment, CopyPasteIndex index);

// Comment stripping before comparison: only PowerShell bodies lose their comments (and all
// whitespace); every other language keeps its records as given.
std::vector<FunctionRecord> strip_comments_from_code(std::string_view file_path, std::vector<FunctionRecord> functions);
FunctionRecord remove_commented_lines(const tidemark::complexity::LanguageRule& rule, FunctionRecord record);

}  // namespace hotspots_lumora::recommendations::code_duplication
