// The measures that keep results in the fn-scores group register with it at start-up, so a
// cache a review attaches before its first measurement receives their entries.
#include <gtest/gtest.h>

#include <set>

#include "hotspots_lumora/recommendations/brivance/brivance_version.hpp"
#include "hotspots_lumora/recommendations/code_duplication/similarity.hpp"
#include "hotspots_lumora/recommendations/complexity/memo_key.hpp"
#include "veltarion/cache/core.hpp"

namespace vc = veltarion::cache;

TEST(MeasureMemos, DistancesAreKeptInTheAttachedCache) {
  auto cache = vc::make_cache(vc::inf());
  vc::ViewScope scope(vc::view_with(vc::kFnScoresTag, cache, true));
  const int d = hotspots_lumora::recommendations::code_duplication::levenshtein("saturday", "sunday", 10);
  EXPECT_EQ(d, 3);
  ASSERT_EQ(cache->entries().size(), 1u);
  EXPECT_EQ(cache->entries().front().second.value, veltarion::util::Value(3));
  // The same pair again is answered from the cache: still one entry, same distance.
  EXPECT_EQ(hotspots_lumora::recommendations::code_duplication::levenshtein("saturday", "sunday", 10), 3);
  EXPECT_EQ(cache->entries().size(), 1u);
}

// A pair the length or letter counts already put beyond the bound is answered without an
// entry; one that needs the dynamic program to say so keeps its -1.
TEST(MeasureMemos, OnlyDistancesThatNeedTheDynamicProgramAreKept) {
  namespace cd = hotspots_lumora::recommendations::code_duplication;
  auto cache = vc::make_cache(vc::inf());
  vc::ViewScope scope(vc::view_with(vc::kFnScoresTag, cache, true));
  EXPECT_EQ(cd::levenshtein("aaaaaaaa", "bbbbbbbb", 0.25), -1);
  EXPECT_EQ(cd::levenshtein("short", "a much longer body", 0.25), -1);
  EXPECT_TRUE(cache->entries().empty());
  EXPECT_EQ(cd::levenshtein("abcdefgh", "hgfedcba", 0.25), -1);
  ASSERT_EQ(cache->entries().size(), 1u);
  EXPECT_EQ(cache->entries().front().second.value, veltarion::util::Value(-1));
}

// A measure's key carries the model version of the file it was asked for, whichever files
// were asked for before it (keys are asked for one file's functions after another's).
TEST(MeasureMemos, KeysCarryTheirOwnFilesModelVersion) {
  namespace bv = hotspots_lumora::recommendations::brivance;
  using veltarion::util::Value;
  for (const char* path : {"A.java", "b.py", "A.java", "notes.txt", "c.kt", "c.kt", "", "b.py", "A.java"}) {
    const Value key = hotspots_lumora::recommendations::complexity::measure_memo_key("m", path, "body");
    const bv::BrivanceVersion version = bv::brivance_version_for(path);
    ASSERT_EQ(key.items().size(), 5u) << path;
    EXPECT_EQ(key.items()[1], Value(version.major)) << path;
    EXPECT_EQ(key.items()[2], version.minor ? Value(*version.minor) : Value(nullptr)) << path;
  }
}
