#pragma once

// The Levenshtein distance of two texts under a bound: insertions, deletions and
// substitutions of one UTF-16 code unit, each costing 1. The caller gives the largest
// distance it cares about as a fraction of the longer text's length; the routine answers the
// exact distance within that bound and -1 as soon as it knows the bound is exceeded.
//
// Cheap exits first (equal texts, a length difference beyond the bound), then the common
// prefix and suffix are cut off; the rest goes to a banded dynamic program when the shorter
// middle has at most 64 code units and to a bit-vector algorithm over 64-bit words otherwise.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  // The same with the bound given in code units (bound_for of the longer length): a caller
  // that sizes up many pairs of the same texts takes each text's bound once.
  static bool beyond_bound_cheaply_within(std::size_t length_a, const UnitHistogram& ha, std::size_t length_b,
                                          const UnitHistogram& hb, int k);
  // The bound in code units that `ratio` gives texts whose longer one has `longer` units.
  static int bound_for(std::size_t longer, double ratio);
  // bounded_distance with the bound given in code units: 0 <= d <= k, or -1 when the distance
  // exceeds k. A caller that knows the distance is at most some k below the ratio's bound gets
  // the same answer over a narrower band.
  static int distance_within(std::u16string_view a, std::u16string_view b, int k);
  // The same with the texts' histograms (either may be null), which help give up far pairs sooner.
  static int distance_within(std::u16string_view a, std::u16string_view b, int k, const UnitHistogram* ha,
                             const UnitHistogram* hb);

  // The two engines over the middles s[p, p + n), t[p, p + m) (1 <= n <= m), bound k. Exposed so
  // tests can hold each to the plain distance on either side of the switch-over length.
  static int banded_distance(std::u16string_view s, std::u16string_view t, std::size_t p, std::size_t n,
                             std::size_t m, int k);
  // The bit vectors take four columns at a time where the processor has 256-bit vectors, or one
  // at a time everywhere (the same answers).
  enum class Columns { as_many_as_the_processor_takes, one_at_a_time };
  // With the histograms of the whole `s` and `t` (or null), the band's ends are held from time to
  // time to what the remainders' histograms tell of the rest of a path, besides the distance from
  // the corner's diagonal: the same answers, far pairs given up sooner.
  static int bit_parallel_distance(std::u16string_view s, std::u16string_view t, std::size_t p, std::size_t n,
                                   std::size_t m, int k, Columns columns = Columns::as_many_as_the_processor_takes,
                                   const UnitHistogram* s_counts = nullptr, const UnitHistogram* t_counts = nullptr);
};

// The number of first units the two texts share.
inline std::size_t shared_prefix(std::u16string_view a, std::u16string_view b) {
  const std::size_t shorter = std::min(a.size(), b.size());
  std::size_t prefix = 0;
  while (prefix < shorter && a[prefix] == b[prefix]) ++prefix;
  return prefix;
}

// The exact distance of one text (the columns) to another (the rows), with the state of the
// dynamic program kept every few columns. A text that shares a prefix with the columns (an edit
// of them) is measured against the same rows from the last state within that prefix, so a
// keystroke costs the columns from the edited place on rather than all of them. Unbounded: every
// row of every column is computed, one 64-bit word per 64 rows.
class DistanceTrail {
 public:
  // Every column computed.
  DistanceTrail(std::u16string_view rows, std::u16string_view columns);
  // The trail of `columns` against `rows`, continued from `earlier`, the trail of `earlier_columns`
  // against the same rows: its states within the prefix the two column texts share are taken.
  // Rows of another length than earlier's are measured from the start.
  DistanceTrail(const DistanceTrail& earlier, std::u16string_view earlier_columns, std::u16string_view rows,
                std::u16string_view columns);

  // The words a continuation from this trail (of `earlier_columns`) to `columns` would compute,
  // and the words a trail of `columns` computed from the start would: the caller weighs them
  // against what a bounded engine costs. Rows of another length than this trail's start afresh.
  std::size_t words_to_continue(std::size_t rows, std::u16string_view earlier_columns,
                                std::u16string_view columns) const;
  static std::size_t words_to_start(std::size_t rows, std::size_t columns) { return columns * ((rows + 63) / 64); }
  // The words the continuation of a trail of `columns` started now would compute for a text that
  // shares their first `prefix` units: what the next keystroke at the same place would cost.
  static std::size_t words_to_continue_at(std::size_t rows, std::size_t columns, std::size_t prefix);

  int distance() const { return distance_; }
  // The columns this trail computed (the others were taken from the earlier one).
  std::size_t computed_columns() const { return computed_; }
  std::size_t bytes() const { return states_.size() * sizeof(std::uint64_t) + scores_.size() * sizeof(int); }

 private:
  // Whether this trail can start one of `columns` against `rows` (its states fit their lengths),
  // and then the last kept state within the prefix the two column texts share.
  bool continues_to(std::size_t rows, std::u16string_view earlier_columns, std::size_t columns) const;
  std::size_t last_shared_state(std::u16string_view earlier_columns, std::u16string_view columns) const;
  // Runs the columns from `from` on, the state at `from` being the last one kept.
  void run(std::u16string_view rows, std::u16string_view columns, std::size_t from);

  std::size_t rows_ = 0;     // their number
  std::size_t words_ = 0;    // per column
  std::size_t spacing_ = 1;  // columns between two kept states
  // Per kept state (columns 0, spacing, 2 spacing, ...): the vertical differences, +1 and then
  // -1, words_ words each, and the value at the bottom row.
  std::vector<std::uint64_t> states_;
  std::vector<int> scores_;
  int distance_ = 0;
  std::size_t computed_ = 0;
};

}  // namespace hotspots_lumora::algorithms
