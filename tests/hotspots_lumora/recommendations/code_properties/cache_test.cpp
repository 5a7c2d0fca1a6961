/*
 * Checks when cached_code_properties runs the measurement it is handed and when it answers from
 * the cache attached under vc::kScoresTag. Counting supplies that measurement and counts its runs,
 * so an unchanged count after a call means a stored result was used. Both tests that attach a
 * cache make a new one, so their counts do not depend on entries left by another test.
 */
#include "hotspots_lumora/recommendations/code_properties/cache.hpp"

#include <gtest/gtest.h>

#include "veltarion/cache/core.hpp"

namespace hotspots_lumora::recommendations::code_properties {
namespace {

namespace vc = veltarion::cache;

brivance::FileRules default_rules() {
  return {brivance::default_penalty_point_thresholds(), brivance::default_penalty_point_thresholds()};
}

struct Counting {
  int calls = 0;
  std::optional<std::int64_t> size = 42;
  // The returned callable keeps a pointer to this object, so the object must outlive it. It reads
  // size when run, not when created, which lets a test change the outcome between calls.
  Measure measure() {
    return [this]() -> std::optional<CodeProperties> {
      ++calls;
      if (!size) return std::nullopt;
      CodeProperties p;
      p.app_code.active_code_size = size;
      return p;
    };
  }
};

const VersionId kVersion{"https://example.invalid/r.git", "r/A.java", "b10b"};

TEST(CodePropertiesCache, WithoutAnAttachedCacheEveryCallMeasures) {
  Counting c;
  EXPECT_EQ(cached_code_properties(kVersion, default_rules(), c.measure())->app_code.active_code_size, 42);
  cached_code_properties(kVersion, default_rules(), c.measure());
  EXPECT_EQ(c.calls, 2);
}

TEST(CodePropertiesCache, AttachedCacheMeasuresAVersionOncePerRules) {
  vc::with_tag_cache(vc::kScoresTag, vc::make_cache(vc::inf()), [] {
    Counting c;
    const auto rules = default_rules();
    cached_code_properties(kVersion, rules, c.measure());
    const auto again = cached_code_properties(kVersion, rules, c.measure());
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(again->app_code.active_code_size, 42);

    // A new rule-weight lookup alone keeps the entry; a threshold or the sha do not.
    auto weighted = rules;
    weighted.app_code.penalty_weight_fn = [](std::string_view) { return std::optional<double>(2.0); };
    cached_code_properties(kVersion, weighted, c.measure());
    EXPECT_EQ(c.calls, 1);
    auto stricter = rules;
    stricter.app_code.set(brivance::Th::god_function_cc, veltarion::util::Number(5));
    cached_code_properties(kVersion, stricter, c.measure());
    EXPECT_EQ(c.calls, 2);
    // Only the sha differs from the stored version, so the other two fields alone must not find an
    // entry.
    VersionId other = kVersion;
    other.sha = "c0ffee";
    cached_code_properties(other, rules, c.measure());
    EXPECT_EQ(c.calls, 3);
  });
}

TEST(CodePropertiesCache, UnidentifiedVersionsAndUnreadableTextsAreNeverStored) {
  vc::with_tag_cache(vc::kScoresTag, vc::make_cache(vc::inf()), [] {
    Counting c;
    VersionId no_sha = kVersion;
    no_sha.sha.reset();
    EXPECT_TRUE(cached_code_properties(no_sha, default_rules(), c.measure()).has_value());
    cached_code_properties(no_sha, default_rules(), c.measure());
    EXPECT_EQ(c.calls, 2);

    Counting unreadable;
    unreadable.size.reset();
    VersionId v = kVersion;
    v.sha = "unread";
    EXPECT_FALSE(cached_code_properties(v, default_rules(), unreadable.measure()).has_value());
    // Same version and rules, now with a size: getting 7 on a second run shows that the earlier
    // empty result was not kept.
    unreadable.size = 7;
    EXPECT_EQ(cached_code_properties(v, default_rules(), unreadable.measure())->app_code.active_code_size, 7);
    EXPECT_EQ(unreadable.calls, 2);
  });
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::code_properties
