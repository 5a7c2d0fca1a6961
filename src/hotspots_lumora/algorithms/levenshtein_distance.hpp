#pragma once

// The Levenshtein distance of two texts under a bound: insertions, deletions and
// substitutions of one UTF-16 code unit, each costing 1. The caller gives the largest
// distance it cares about as a fraction of the longer text's length; the routine answers the
// exact distance within that bound and -1 as soon as it knows the bound is exceeded.
//
// Cheap exits first (equal texts, a length difference beyond the bound), then the common
// prefix and suffix are cut off; the rest goes to a banded dynamic program when the shorter
// middle has at most 64 code units and to a bit-vector algorithm over 64-bit words otherwise.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hotspots_lumora::algorithms {

// The UTF-16 code units of UTF-8 text; a malformed byte stands for U+FFFD.
std::u16string utf16_code_units(std::string_view utf8);
// Their number, without building them.
std::size_t utf16_unit_count(std::string_view utf8);

// How often each code unit occurs in a text, with units folded into 128 buckets. One edit
// takes at most one unit from what one text holds more of than the other, and at most one
// from what the other holds more of: the larger of the two never exceeds their distance, and a
// pair beyond the bound by that measure is given up without the dynamic program.
struct UnitHistogram {
  std::array<std::uint32_t, 128> counts{};
  static UnitHistogram of(std::u16string_view text);
  // max(sum (a - b)+, sum (b - a)+): a lower bound of the distance of the two texts.
  static std::size_t distance_lower_bound(const UnitHistogram& a, const UnitHistogram& b);
};

class LevenshteinDistance {
 public:
  // 0 <= d <= ceil(max(|a|, |b|) * ratio), or -1 when the distance exceeds that bound.
  static int bounded_distance(std::u16string_view a, std::u16string_view b, double ratio);
  // The same, first ruling out pairs whose histograms (of `a` and of `b`) already differ by
  // more than the bound.
  static int bounded_distance(std::u16string_view a, const UnitHistogram& ha, std::u16string_view b,
                              const UnitHistogram& hb, double ratio);
  // Whether the cheap tests alone (the length difference, the histograms) put two texts of
  // these lengths and histograms beyond the bound: bounded_distance answers -1 for them
  // without the dynamic program. Such a pair costs less to settle than to look up.
  static bool beyond_bound_cheaply(std::size_t length_a, const UnitHistogram& ha, std::size_t length_b,
                                   const UnitHistogram& hb, double ratio);
  // The bound in code units that `ratio` gives texts whose longer one has `longer` units.
  static int bound_for(std::size_t longer, double ratio);
  // bounded_distance with the bound given in code units: 0 <= d <= k, or -1 when the distance
  // exceeds k. A caller that knows the distance is at most some k below the ratio's bound gets
  // the same answer over a narrower band.
  static int distance_within(std::u16string_view a, std::u16string_view b, int k);

  // The two engines over the middles s[p, p + n), t[p, p + m) (1 <= n <= m), bound k. Exposed so
  // tests can hold each to the plain distance on either side of the switch-over length.
  static int banded_distance(std::u16string_view s, std::u16string_view t, std::size_t p, std::size_t n,
                             std::size_t m, int k);
  // The bit vectors take four columns at a time where the processor has 256-bit vectors, or one
  // at a time everywhere (the same answers).
  enum class Columns { as_many_as_the_processor_takes, one_at_a_time };
  static int bit_parallel_distance(std::u16string_view s, std::u16string_view t, std::size_t p, std::size_t n,
                                   std::size_t m, int k, Columns columns = Columns::as_many_as_the_processor_takes);
};

}  // namespace hotspots_lumora::algorithms
