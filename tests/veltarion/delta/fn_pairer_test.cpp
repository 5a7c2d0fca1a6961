// Pairing the functions of two revisions: by name, and with a diff by unchanged start line
// and by namesakes within one hunk first.
#include "veltarion/delta/fn_pairer.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace veltarion::delta {
namespace {

struct Fn {
  std::optional<std::string> name;
  std::optional<std::int64_t> start_line;
  int id = 0;  // tells namesakes apart
};

// Each pair as (old id, new id), 0 for nothing.
std::vector<std::pair<int, int>> ids(const FunctionPairs<Fn>& pairs) {
  std::vector<std::pair<int, int>> out;
  for (const auto& p : pairs) out.emplace_back(p.old_fn ? p.old_fn->id : 0, p.new_fn ? p.new_fn->id : 0);
  return out;
}

using Ids = std::vector<std::pair<int, int>>;

struct Case {
  const char* what;
  std::vector<Fn> old_fns;
  std::vector<Fn> new_fns;
  Ids expected;
};

TEST(FnPairer, LineBeforeMapsNewLinesBackThroughTheHunks) {
  // Old lines 10 and 11 replaced by new lines 10 to 14.
  const Diff diff{{10, 2, 10, 5}};
  EXPECT_EQ(line_before(diff, 15), 12);
  EXPECT_EQ(line_before(diff, 40), 37);
  for (std::int64_t line : {1, 9, 10, 14}) EXPECT_EQ(line_before(diff, line), std::nullopt) << line;
  EXPECT_EQ(line_before({}, 15), std::nullopt);
  // Two hunks: the last one at or above the line decides.
  const Diff two{{3, 1, 3, 2}, {20, 4, 21, 1}};
  EXPECT_EQ(line_before(two, 5), 4);
  EXPECT_EQ(line_before(two, 22), 24);
  // A pure insertion (count 0 on the old side) and a pure deletion.
  EXPECT_EQ(line_before(Diff{{5, 0, 6, 3}}, 9), 5);
  EXPECT_EQ(line_before(Diff{{5, 3, 4, 0}}, 4), 8);
}

TEST(FnPairer, HunkLookupsSkipEmptyRanges) {
  const Diff diff{{10, 0, 10, 0}, {10, 2, 12, 3}};
  EXPECT_EQ(hunk_ix(diff, 10), std::nullopt);
  EXPECT_EQ(hunk_ix(diff, 12), 1u);
  EXPECT_EQ(hunk_ix(diff, 14), 1u);
  EXPECT_EQ(hunk_ix(diff, 15), std::nullopt);
  EXPECT_EQ(hunk_ix_before(diff, 11), 1u);
  EXPECT_EQ(hunk_ix_before(diff, 12), std::nullopt);
}

TEST(FnPairer, WithoutDiffPairsByNameInTheOrderOfTheNewFunctions) {
  const std::vector<Case> cases{
      {"both empty", {}, {}, {}},
      {"no old functions", {}, {{"a", 1, 11}, {"b", 5, 12}}, {{0, 11}, {0, 12}}},
      {"no new functions", {{"a", 1, 1}, {"b", 5, 2}}, {}, {{1, 0}, {2, 0}}},
      {"reordered", {{"a", 1, 1}, {"b", 5, 2}}, {{"b", 1, 11}, {"a", 9, 12}}, {{2, 11}, {1, 12}}},
      {"overloads pair in order, the extra one is new",
       {{"run", 1, 1}, {"run", 9, 2}},
       {{"run", 1, 11}, {"run", 9, 12}, {"run", 20, 13}},
       {{1, 11}, {2, 12}, {0, 13}}},
      {"a rename: old side first, after the pairs",
       {{"load", 1, 1}, {"keep", 9, 2}},
       {{"read", 1, 11}, {"keep", 9, 12}},
       {{2, 12}, {1, 0}, {0, 11}}},
      {"records without a name pair with each other",
       {{std::nullopt, 3, 1}},
       {{std::nullopt, 8, 11}},
       {{1, 11}}},
  };
  for (const auto& c : cases) EXPECT_EQ(ids(pair_fns(c.old_fns, c.new_fns)), c.expected) << c.what;
}

TEST(FnPairer, DiffPairsUnchangedStartLinesFirstThenNamesakesInOneHunk) {
  // Old lines 10 and 11 replaced by new lines 10 to 14: everything below moves down by 3.
  const Diff diff{{10, 2, 10, 5}};
  const std::vector<Case> cases{
      {"a rename whose start line maps onto the old one", {{"load", 12, 1}}, {{"read", 15, 11}}, {{1, 11}}},
      {"the start line wins over an earlier namesake",
       {{"f", 30, 1}, {"g", 12, 2}},
       {{"f", 15, 11}},
       {{2, 11}, {1, 0}}},
      {"above the first hunk: namesakes outside every hunk",
       {{"head", 11, 1}, {"head", 2, 2}},
       {{"head", 2, 11}},
       {{2, 11}, {1, 0}}},
      {"inside a hunk: the namesake in the same hunk's old range",
       {{"mid", 3, 1}, {"mid", 11, 2}},
       {{"mid", 12, 11}},
       {{2, 11}, {1, 0}}},
      {"inside a hunk without a namesake there: any namesake", {{"mid", 3, 1}}, {{"mid", 12, 11}}, {{1, 11}}},
  };
  for (const auto& c : cases) EXPECT_EQ(ids(pair_fns(c.old_fns, c.new_fns, &diff)), c.expected) << c.what;
}

TEST(FnPairer, PassesListTheirPairsInPassOrder) {
  const Diff diff{{10, 2, 10, 5}};
  // n1 pairs by name only, n2 by its unchanged start line: n2's pair comes first.
  const std::vector<Fn> old_fns{{"a", 50, 1}, {"b", 20, 2}};
  const std::vector<Fn> new_fns{{"a", 60, 11}, {"x", 23, 12}};
  EXPECT_EQ(ids(pair_fns(old_fns, new_fns, &diff)), (Ids{{2, 12}, {1, 11}}));
}

TEST(FnPairer, AnEmptyDiffPairsLikeNoDiff) {
  const std::vector<Fn> old_fns{{"a", 1, 1}, {"b", 5, 2}, {"c", 9, 3}};
  const std::vector<Fn> new_fns{{"c", 1, 11}, {"d", 5, 12}, {"a", 9, 13}};
  const Diff empty;
  EXPECT_EQ(ids(pair_fns(old_fns, new_fns, &empty)), ids(pair_fns(old_fns, new_fns)));
}

TEST(FnPairer, PairsPointAtTheCallersRecords) {
  const std::vector<Fn> old_fns{{"a", 1, 1}};
  const std::vector<Fn> new_fns{{"a", 2, 2}};
  const auto pairs = pair_fns(old_fns, new_fns);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].old_fn, &old_fns[0]);
  EXPECT_EQ(pairs[0].new_fn, &new_fns[0]);
}

TEST(FnPairer, ADiffNeedsStartLines) {
  const Diff diff{{10, 2, 10, 5}};
  const std::vector<Fn> old_fns{{"a", std::nullopt, 1}};
  const std::vector<Fn> new_fns{{"a", 3, 2}};
  EXPECT_THROW(pair_fns(old_fns, new_fns, &diff), std::invalid_argument);
  EXPECT_NO_THROW(pair_fns(old_fns, new_fns));
}

}  // namespace
}  // namespace veltarion::delta
