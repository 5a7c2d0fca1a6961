// The measures that keep results in the fn-scores group register with it at start-up, so a
// cache a review attaches before its first measurement receives their entries.
#include <gtest/gtest.h>

#include <set>

#include "hotspots_lumora/recommendations/code_duplication/similarity.hpp"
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
