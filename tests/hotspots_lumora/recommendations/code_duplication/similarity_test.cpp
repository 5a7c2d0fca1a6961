// The similarity of two functions: the size test, the distance bound and the percentage.
#include <gtest/gtest.h>

#include <string>

#include "hotspots_lumora/recommendations/code_duplication/similarity.hpp"

namespace {

namespace cd = hotspots_lumora::recommendations::code_duplication;
using hotspots_lumora::recommendations::brivance::default_penalty_point_thresholds;
using hotspots_lumora::recommendations::brivance::Th;
using hotspots_lumora::recommendations::brivance::Thresholds;
using veltarion::util::Number;

cd::FunctionRecord fn(std::string body, std::optional<std::int64_t> lines = std::nullopt) {
  return {"f", 1, 2, std::move(body), lines};
}

// `n` characters: the same letter, with the last `changed` replaced.
std::string text(std::size_t n, std::size_t changed = 0) {
  std::string s(n, 'a');
  for (std::size_t i = 0; i < changed; ++i) s[n - 1 - i] = 'b';
  return s;
}

Thresholds with_similarity(double r) {
  Thresholds ths = default_penalty_point_thresholds();
  ths.set(Th::duplication_min_similarity_for_copy_paste, Number(r));
  return ths;
}

TEST(Similarity, SizeTestByLinesWhenBothCarryThem) {
  const auto& ths = default_penalty_point_thresholds();
  EXPECT_EQ(cd::similarity_in_percent(fn("x", 10), fn("x", 3), ths), (cd::SimilarityResult{100, false}));
  EXPECT_EQ(cd::similarity_in_percent(fn("x", 9), fn("x", 3), ths), (cd::SimilarityResult{0, true}));
}

TEST(Similarity, SizeTestByCharactersOtherwise) {
  const auto& ths = default_penalty_point_thresholds();
  EXPECT_EQ(cd::similarity_in_percent(fn(text(299)), fn(text(299), 10), ths), (cd::SimilarityResult{0, true}));
  EXPECT_EQ(cd::similarity_in_percent(fn(text(300)), fn(text(300), 10), ths), (cd::SimilarityResult{100, false}));
}

TEST(Similarity, PercentOfTheLongerBodyWithinTheBound) {
  const auto ths = with_similarity(0.75);
  // 400 characters: the bound is 100.
  EXPECT_EQ(cd::similarity_in_percent(fn(text(400), 20), fn(text(400, 100), 20), ths).similarity, 75);
  EXPECT_EQ(cd::similarity_in_percent(fn(text(400), 20), fn(text(400, 101), 20), ths), (cd::SimilarityResult{0, true}));
  // 400 and 380 characters at distance 37: 90.75 truncated.
  EXPECT_EQ(cd::similarity_in_percent(fn(text(400), 20), fn(text(380, 17), 20), ths).similarity, 90);
  // Rounded-up bound, truncated percentage: a measured pair just under the minimum.
  EXPECT_EQ(cd::similarity_in_percent(fn(text(401), 20), fn(text(401, 101), 20), ths).similarity, 74);
  // Texts of 3 at distance 1.
  EXPECT_EQ(cd::distance_to_similarity(1, fn("abc"), fn("abd")).similarity, 66);
}

TEST(Similarity, DistanceBoundFromTheMinimumSimilarity) {
  EXPECT_DOUBLE_EQ(cd::clone_ratio_to_max_allowed_distance(with_similarity(0.75)), 0.25);
  EXPECT_EQ(cd::clone_ratio_to_max_allowed_distance(with_similarity(0.7)), 1.0 - 0.7);  // 0.30000000000000004
  EXPECT_EQ(cd::clone_ratio_to_max_allowed_distance(with_similarity(1.5)), 0.0);
  EXPECT_DOUBLE_EQ(cd::clone_ratio_to_max_allowed_distance(with_similarity(0.05)), 0.9);
  Thresholds none = default_penalty_point_thresholds();
  none.erase(Th::duplication_min_similarity_for_copy_paste);
  EXPECT_DOUBLE_EQ(cd::clone_ratio_to_max_allowed_distance(none), 0.25);
  none.set(Th::duplication_min_similarity_for_copy_paste, false);
  EXPECT_DOUBLE_EQ(cd::clone_ratio_to_max_allowed_distance(none), 0.25);
  // 0.7 over 100 characters allows 31, not 30.
  EXPECT_EQ(cd::levenshtein(text(100), text(100, 31), 1.0 - 0.7), 31);
  // Minimum 1.0: only identical bodies are measured.
  const auto exact = with_similarity(1.0);
  EXPECT_EQ(cd::similarity_in_percent(fn(text(300), 20), fn(text(300), 20), exact).similarity, 100);
  EXPECT_TRUE(cd::similarity_in_percent(fn(text(300), 20), fn(text(300, 1), 20), exact).ignored);
}

// A bound on the distance only narrows the work: a right one, one at or above the ratio's bound
// and a wrong one (below the distance) all give the answer of no bound.
TEST(Similarity, AKnownBoundGivesTheAnswerOfNone) {
  const double ratio = 0.25;  // 400 characters: bound 100
  for (std::size_t changed : {0u, 1u, 40u, 99u, 100u, 101u, 150u}) {
    const auto a = cd::prepare_body(text(400)), b = cd::prepare_body(text(400, changed));
    const int none = cd::levenshtein(a, b, ratio);
    for (std::size_t at_most : {0u, 1u, 39u, 40u, 41u, 99u, 100u, 101u, 500u}) {
      SCOPED_TRACE(std::to_string(changed) + " changed, at most " + std::to_string(at_most));
      EXPECT_EQ(cd::levenshtein(a, b, ratio, {at_most}), none);
    }
  }
  EXPECT_EQ(cd::levenshtein(cd::prepare_body(text(400)), cd::prepare_body(text(400, 40)), ratio, {}), 40);
}

TEST(Similarity, MalformedBytesCountAsOneUnitEach) {
  // Stray continuation bytes are characters of their own, so the share never goes below 0.
  const auto& ths = default_penalty_point_thresholds();
  const std::string stray(300, '\x80');
  EXPECT_EQ(cd::similarity_in_percent(fn(stray), fn(stray), ths).similarity, 100);
  EXPECT_EQ(cd::similarity_in_percent(fn(stray, 20), fn(text(300), 20), ths), (cd::SimilarityResult{0, true}));
}

TEST(Similarity, FractionalThresholdsCompareExactly) {
  Thresholds ths = default_penalty_point_thresholds();
  ths.set(Th::duplication_min_fn_length_loc, Number(10.5));
  EXPECT_TRUE(cd::similarity_in_percent(fn("x", 10), fn("x", 3), ths).ignored);
  EXPECT_FALSE(cd::similarity_in_percent(fn("x", 11), fn("x", 3), ths).ignored);
}

TEST(Similarity, DistanceKeyIsAContentHash) {
  EXPECT_EQ(cd::distance_key("abc", "def", 0.25), cd::distance_key(std::string("abc"), std::string("def"), 0.25));
  EXPECT_NE(cd::distance_key("abc", "def", 0.25), cd::distance_key("abd", "def", 0.25));
  EXPECT_NE(cd::distance_key("abc", "def", 0.25), cd::distance_key("abc", "def", 0.3));
}

TEST(Similarity, PreparedBodiesMeasureAndKeyAsTheTextsDo) {
  // Characters beyond the basic plane are two UTF-16 units; stored distances are keyed by the
  // UTF-8 text's hash and length, whichever way the bodies reach the distance.
  const std::string a = std::string(150, 'a') + "\xF0\x9F\x98\x80" + std::string(150, 'b');
  const std::string b = std::string(150, 'a') + "\xC3\xA9" + std::string(152, 'b');
  const auto pa = cd::prepare_body(a);
  const auto pb = cd::prepare_body(b);
  EXPECT_EQ(pa.units.size(), 302u);
  EXPECT_EQ(pb.units.size(), 303u);
  const auto key = cd::distance_key(a, b, 0.25);
  EXPECT_EQ(key, (cd::DistanceKey{pa.hash, pa.length, pb.hash, pb.length, 0.25}));
  EXPECT_EQ(cd::levenshtein(pa, pb, 0.25), cd::levenshtein(a, b, 0.25));
  const auto& ths = default_penalty_point_thresholds();
  EXPECT_EQ(cd::similarity_in_percent(fn(a), pa, fn(b), pb, ths), cd::similarity_in_percent(fn(a), fn(b), ths));
  EXPECT_EQ(cd::similarity_in_percent(fn(a), fn(b), ths).similarity, 99);
}

// A kept body is the body prepared from that text: the same one again while it is kept, a
// fresh one for any other text, and bodies past the bound are prepared again, not lost.
TEST(Similarity, KeptBodiesArePreparedFromTheirOwnText) {
  const auto same = [](const cd::PreparedBody& x, const cd::PreparedBody& y) {
    return x.units == y.units && x.histogram.counts == y.histogram.counts && x.hash == y.hash && x.length == y.length;
  };
  const std::string a = std::string(40, 'a') + "\xC3\xA9";
  const std::string b = std::string(40, 'a') + "\xC3\xA8";
  const auto ka = cd::kept_prepared_body(a);
  EXPECT_TRUE(same(*ka, cd::prepare_body(a)));
  EXPECT_EQ(cd::kept_prepared_body(std::string(a)).get(), ka.get()) << "kept, found by its text";
  EXPECT_TRUE(same(*cd::kept_prepared_body(b), cd::prepare_body(b)));
  // More text than the bound holds: the first bodies go, and come back prepared again.
  const std::string large(cd::kPreparedBodiesBytes / 8, 'x');
  for (char c = 'a'; c <= 'j'; ++c) cd::kept_prepared_body(large + c);
  EXPECT_TRUE(same(*cd::kept_prepared_body(a), cd::prepare_body(a)));
  EXPECT_TRUE(same(*ka, cd::prepare_body(a))) << "a body still in use outlives its leaving";
}

}  // namespace
