#include "hotspots_lumora/algorithms/levenshtein_distance.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <unordered_map>
#include <utility>
#include <vector>

#include "veltarion/util/utf8.hpp"

namespace hotspots_lumora::algorithms {

namespace {

// Marks a cell outside the band; adding 1 to it cannot overflow.
constexpr int kBig = 0x3FFFFFFF;
constexpr std::size_t kBandedLimit = 64;
// The bit-vector engine keeps its tables between calls up to patterns of this many 64-bit
// words (16,384 code units, 256 KB of match vectors).
constexpr std::size_t kKeptPatternWords = 256;

int bound_in_units(std::size_t m, double ratio) {
  const double k = std::ceil(static_cast<double>(m) * ratio);
  if (std::isnan(k)) return 0;
  if (k >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (k <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(k);
}

// The bit-vector engine may take four columns at a time, each in its own 64-bit lane of a
// 256-bit vector: lane l works on column j + l two words behind lane l - 1, which made the
// word's vertical differences of the column before two steps earlier, while the horizontal
// difference runs down each lane from word to word. Two steps are in flight at once, so the
// four columns of a word cost about what one column's word costs one at a time. Its tables are
// read up to kTablePadding words past the band (in lanes whose results are thrown away), so
// they are kept that much longer.
constexpr std::size_t kGroupColumns = 4;
constexpr std::size_t kLaneLag = 2;
constexpr std::size_t kTablePadding = kLaneLag * (kGroupColumns - 1);
// Fewer words than this in the band, and a column at a time costs less than filling the lanes.
constexpr std::size_t kGroupLeastWords = 2;
// A column at a time, the band's ends are held to the bound only every this many columns: the
// test costs several times what a word of a narrow band does, and a word kept a few columns
// longer than it had to be costs only its time (as in a group of four columns).
constexpr std::size_t kNarrowingColumns = 4;

// One word of a column, one column at a time: from the unit's match bits, the word's vertical
// differences (+1, -1; updated in place) and the horizontal difference entering at its top row
// (+1, -1; replaced by the one leaving its bottom row, bit `shift`).
__attribute__((always_inline)) inline void column_word(std::uint64_t match, std::uint64_t& pv, std::uint64_t& mv,
                                                       std::uint64_t& hp, std::uint64_t& hm, unsigned shift) {
  using Word = std::uint64_t;
  const Word eq = match | hm;
  const Word v_plus = pv;
  const Word v_minus = mv;
  const Word xv = match | v_minus;
  const Word xh = (((eq & v_plus) + v_plus) ^ v_plus) | eq;
  Word ph = v_minus | ~(xh | v_plus);
  Word mh = v_plus & xh;
  // At most one of the two is set: a row's difference is +1, -1 or 0.
  const Word hp_out = (ph >> shift) & 1;
  const Word hm_out = (mh >> shift) & 1;
  ph = (ph << 1) | hp;
  mh = (mh << 1) | hm;
  pv = mh | ~(xv | ph);
  mv = ph & xv;
  hp = hp_out;
  hm = hm_out;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define VX_LEVENSHTEIN_FOUR_COLUMNS 1

// What four columns over the words [first, last] leave at the band's two ends: per column the
// horizontal difference at the bottom row of `first` and of `last`, added up. The pattern's
// last word (`last_word`) ends at `last_word_shift` instead of bit 63.
struct FourColumnsOut {
  std::int64_t first_rise = 0;
  std::int64_t last_rise = 0;
};

struct Lanes {
  __m256i v_plus, v_minus;  // each lane's word, brought to the lane's column
  __m256i hp, hm;           // the horizontal difference leaving its bottom row
  __m256i ph, mh;           // the horizontal differences of each of its rows
};

// One step of the four lanes: lane l takes the vertical differences `from` made of its word (the
// lanes of two steps before, lane 0 the word's own of the column before) and the horizontal
// difference its word above left in `x`.
__attribute__((target("avx2"), always_inline)) inline void lanes_step(Lanes& x, const Lanes& from,
                                                                       std::uint64_t plus, std::uint64_t minus,
                                                                       __m256i match) {
  const __m256i v_plus =
      _mm256_blend_epi32(_mm256_permute4x64_epi64(from.v_plus, 0x90), _mm256_set1_epi64x(static_cast<long long>(plus)), 0x03);
  const __m256i v_minus = _mm256_blend_epi32(_mm256_permute4x64_epi64(from.v_minus, 0x90),
                                             _mm256_set1_epi64x(static_cast<long long>(minus)), 0x03);
  const __m256i ones = _mm256_set1_epi64x(-1);
  const __m256i xv = _mm256_or_si256(match, v_minus);
  const __m256i eq = _mm256_or_si256(match, x.hm);
  const __m256i xh =
      _mm256_or_si256(_mm256_xor_si256(_mm256_add_epi64(_mm256_and_si256(eq, v_plus), v_plus), v_plus), eq);
  x.ph = _mm256_or_si256(v_minus, _mm256_xor_si256(_mm256_or_si256(xh, v_plus), ones));
  x.mh = _mm256_and_si256(v_plus, xh);
  const __m256i ph_in = _mm256_or_si256(_mm256_slli_epi64(x.ph, 1), x.hp);
  const __m256i mh_in = _mm256_or_si256(_mm256_slli_epi64(x.mh, 1), x.hm);
  x.hp = _mm256_srli_epi64(x.ph, 63);
  x.hm = _mm256_srli_epi64(x.mh, 63);
  x.v_plus = _mm256_or_si256(mh_in, _mm256_xor_si256(_mm256_or_si256(xv, ph_in), ones));
  x.v_minus = _mm256_and_si256(ph_in, xv);
}

// A step that starts no lane at the band's first word and ends none at its last: each lane's
// word of its row, and the last lane's word kept.
__attribute__((target("avx2"), always_inline)) inline void middle_step(Lanes& now, const Lanes& from,
                                                                        const std::uint64_t* const rows[kGroupColumns],
                                                                        std::uint64_t* pv, std::uint64_t* mv,
                                                                        std::size_t b) {
  constexpr std::size_t last_behind = kLaneLag * (kGroupColumns - 1);
  const __m256i match = _mm256_set_epi64x(
      static_cast<long long>(rows[3][b - 3 * kLaneLag]), static_cast<long long>(rows[2][b - 2 * kLaneLag]),
      static_cast<long long>(rows[1][b - kLaneLag]), static_cast<long long>(rows[0][b]));
  lanes_step(now, from, pv[b], mv[b], match);
  pv[b - last_behind] = static_cast<std::uint64_t>(_mm256_extract_epi64(now.v_plus, 3));
  mv[b - last_behind] = static_cast<std::uint64_t>(_mm256_extract_epi64(now.v_minus, 3));
}

// The horizontal difference leaving lane `Lane`'s word at bit `shift`.
template <int Lane>
__attribute__((target("avx2"), always_inline)) inline std::int64_t leaving(const Lanes& x, unsigned shift) {
  const auto ph = static_cast<std::uint64_t>(_mm256_extract_epi64(x.ph, Lane));
  const auto mh = static_cast<std::uint64_t>(_mm256_extract_epi64(x.mh, Lane));
  return static_cast<std::int64_t>((ph >> shift) & 1) - static_cast<std::int64_t>((mh >> shift) & 1);
}

// Step I of a group from the band's first word `first` on, while lanes start at it one by one: a
// lane that has not started reads the word of lane 0 (its results are replaced when it starts),
// and one past the band's last word reads the tables' padding (its results are never kept).
template <std::size_t I>
__attribute__((target("avx2"), always_inline)) inline void opening_step(Lanes& x, const Lanes& from,
                                                                         const std::uint64_t* const rows[kGroupColumns],
                                                                         std::uint64_t* pv, std::uint64_t* mv,
                                                                         std::size_t first) {
  constexpr std::size_t last_behind = kLaneLag * (kGroupColumns - 1);
  const std::size_t at = first + I;
  const auto behind = [at](std::size_t lane_lag) { return I >= lane_lag ? at - lane_lag : at; };
  const __m256i match = _mm256_set_epi64x(
      static_cast<long long>(rows[3][behind(3 * kLaneLag)]), static_cast<long long>(rows[2][behind(2 * kLaneLag)]),
      static_cast<long long>(rows[1][behind(kLaneLag)]), static_cast<long long>(rows[0][at]));
  if constexpr (I % kLaneLag == 0 && I / kLaneLag < kGroupColumns) {
    // A lane starts with the row above the band, taken as adding 1 a column.
    constexpr int lane_mask = 3 << (2 * (I / kLaneLag));
    x.hp = _mm256_blend_epi32(x.hp, _mm256_set1_epi64x(1), lane_mask);
    x.hm = _mm256_blend_epi32(x.hm, _mm256_setzero_si256(), lane_mask);
  }
  lanes_step(x, from, pv[at], mv[at], match);
  // The last lane's word is done with all four columns.
  if constexpr (I >= last_behind) {
    pv[at - last_behind] = static_cast<std::uint64_t>(_mm256_extract_epi64(x.v_plus, 3));
    mv[at - last_behind] = static_cast<std::uint64_t>(_mm256_extract_epi64(x.v_minus, 3));
  }
}

// The steps at either end of a band of more than kLaneLag * (kGroupColumns - 1) + 1 words,
// that many at each end. Opening (step I from the band's first word `word` on): lanes start at
// the first word one by one and none reaches the last. Closing (step I from lane 0 at
// the band's last word `word` on): lanes reach the last word one by one; past it, a lane reads
// words of its row beyond the band (the tables' padding), whose results are never kept. The
// pattern's bit of `word`'s bottom row is `shift`.
template <bool Opening>
struct EndSteps {
  const std::uint64_t* const* rows;
  std::uint64_t* pv;
  std::uint64_t* mv;
  std::size_t word;
  unsigned shift;
  FourColumnsOut& out;

  template <std::size_t I>
  __attribute__((target("avx2"), always_inline)) void take(Lanes& x, const Lanes& from) const {
    constexpr bool at_the_word = I % kLaneLag == 0;
    constexpr int lane = static_cast<int>(I / kLaneLag);
    if constexpr (Opening)
      opening_step<I>(x, from, rows, pv, mv, word);
    else
      middle_step(x, from, rows, pv, mv, word + I);
    if constexpr (at_the_word) (Opening ? out.first_rise : out.last_rise) += leaving<lane>(x, shift);
  }
};

// Every step of a group over a band of `Words` words, at most kLaneLag * (kGroupColumns - 1) + 1:
// in each step some lane starts at the band's first word or reaches its last. Which lanes start
// and end at which step, and which words they read, follow from the width alone, so they are
// settled when the engine is built rather than worked out at every step: most bands of pairs
// beyond the bound are this narrow, and their steps cost about what the middle steps of a wide
// band do.
template <std::size_t Words>
struct NarrowBandSteps {
  const std::uint64_t* const* rows;
  std::uint64_t* pv;
  std::uint64_t* mv;
  std::size_t first;
  unsigned first_shift;  // the pattern's bit of the bottom row of the band's first word
  unsigned last_shift;   // and of its last
  FourColumnsOut& out;

  template <std::size_t I>
  __attribute__((target("avx2"), always_inline)) void take(Lanes& x, const Lanes& from) const {
    constexpr bool starts = I % kLaneLag == 0 && I / kLaneLag < kGroupColumns;
    constexpr int starting = static_cast<int>(I / kLaneLag);
    constexpr bool ends = I + 1 >= Words && (I + 1 - Words) % kLaneLag == 0 && (I + 1 - Words) / kLaneLag < kGroupColumns;
    constexpr int ending = static_cast<int>(I + 1 >= Words ? (I + 1 - Words) / kLaneLag : 0);
    opening_step<I>(x, from, rows, pv, mv, first);
    if constexpr (starts) out.first_rise += leaving<starting>(x, first_shift);
    if constexpr (ends) out.last_rise += leaving<ending>(x, last_shift);
  }
};

// The steps `I...` of `steps` in turn, each from the lanes of the step before and the one
// before that.
template <std::size_t I, class Steps>
__attribute__((target("avx2"), always_inline)) inline void take_turn(const Steps& steps, Lanes& one_before,
                                                                      Lanes& two_before) {
  Lanes now = one_before;
  steps.template take<I>(now, two_before);
  two_before = one_before;
  one_before = now;
}

template <class Steps, std::size_t... I>
__attribute__((target("avx2"), always_inline)) inline void take_in_turn(const Steps& steps, std::index_sequence<I...>,
                                                                         Lanes& one_before, Lanes& two_before) {
  (take_turn<I>(steps, one_before, two_before), ...);
}

// Four columns over a narrow band of `Words` words from `first` on.
template <std::size_t Words>
__attribute__((target("avx2"))) FourColumnsOut narrow_band(const std::uint64_t* const rows[kGroupColumns],
                                                          std::uint64_t* pv, std::uint64_t* mv, std::size_t first,
                                                          unsigned first_shift, unsigned last_shift) {
  FourColumnsOut out;
  Lanes one_before{}, two_before{};
  take_in_turn(NarrowBandSteps<Words>{rows, pv, mv, first, first_shift, last_shift, out},
               std::make_index_sequence<Words + kLaneLag * (kGroupColumns - 1)>(), one_before, two_before);
  return out;
}

__attribute__((target("avx2"))) FourColumnsOut four_columns(const std::uint64_t* const rows[kGroupColumns],
                                                           std::uint64_t* pv, std::uint64_t* mv, std::size_t first,
                                                           std::size_t last, std::size_t last_word,
                                                           unsigned last_word_shift) {
  constexpr std::size_t last_behind = kLaneLag * (kGroupColumns - 1);
  const std::size_t words = last - first + 1;
  constexpr std::size_t middle_begin = last_behind + 1;
  if (words > middle_begin) {
    FourColumnsOut out;
    // The lanes after the step before and the one before that: a step reads the second.
    Lanes one_before{}, two_before{};
    // Every lane starts before any reaches the last word: the steps at either end are known
    // one by one, and their bookkeeping is settled when the engine is built.
    take_in_turn(EndSteps<true>{rows, pv, mv, first, first == last_word ? last_word_shift : 63u, out},
                 std::make_index_sequence<middle_begin>(), one_before, two_before);
    // The steps between: every lane inside the band, none at its last word yet. Two a round,
    // so that the lanes of the step before and the one before that trade places by name
    // rather than by copying registers.
    std::size_t st = middle_begin;
    for (; st + 1 < words - 1; st += 2) {
      Lanes a = one_before;
      middle_step(a, two_before, rows, pv, mv, first + st);
      Lanes c = a;
      middle_step(c, one_before, rows, pv, mv, first + st + 1);
      two_before = a;
      one_before = c;
    }
    for (; st < words - 1; ++st) {
      Lanes now = one_before;
      middle_step(now, two_before, rows, pv, mv, first + st);
      two_before = one_before;
      one_before = now;
    }
    take_in_turn(EndSteps<false>{rows, pv, mv, last, last == last_word ? last_word_shift : 63u, out},
                 std::make_index_sequence<last_behind + 1>(), one_before, two_before);
    return out;
  }
  // A band of few words: in every step some lane starts at its first word or reaches its last.
  const unsigned first_shift = first == last_word ? last_word_shift : 63u;
  const unsigned last_shift = last == last_word ? last_word_shift : 63u;
  static_assert(middle_begin == 7, "the narrow bands are those of one to seven words");
  switch (words) {
    case 1: return narrow_band<1>(rows, pv, mv, first, first_shift, last_shift);
    case 2: return narrow_band<2>(rows, pv, mv, first, first_shift, last_shift);
    case 3: return narrow_band<3>(rows, pv, mv, first, first_shift, last_shift);
    case 4: return narrow_band<4>(rows, pv, mv, first, first_shift, last_shift);
    case 5: return narrow_band<5>(rows, pv, mv, first, first_shift, last_shift);
    case 6: return narrow_band<6>(rows, pv, mv, first, first_shift, last_shift);
    default: return narrow_band<7>(rows, pv, mv, first, first_shift, last_shift);
  }
}

bool four_columns_available() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

// How much a word's value grows from the row above it to its bottom row, from its vertical
// differences, by the processor's own bit count: the portable one is a call of some twenty
// instructions, and the band's ends ask for it at every move.
__attribute__((target("popcnt"))) std::int64_t counted_rise(std::uint64_t plus, std::uint64_t minus) {
  return static_cast<std::int64_t>(__builtin_popcountll(plus)) - static_cast<std::int64_t>(__builtin_popcountll(minus));
}

bool bit_count_available() {
  static const bool available = __builtin_cpu_supports("popcnt");
  return available;
}
#endif

// The rest of a path from a cell costs at least what the unit histograms of the two texts'
// remainders tell apart, as for whole texts. Most pairs the band engine gets are far beyond the
// bound with letters much alike, and the distance from the corner's diagonal alone keeps their
// band alive for about half the columns; their remainders' histograms fall apart sooner. The
// band's ends are held to this every kRemainderCheckColumns columns, where it costs a small share
// of the columns between.
constexpr std::size_t kRemainderCheckColumns = 32;
constexpr std::size_t kRemainderCheckMost = 128;
constexpr std::size_t kRemainderBuckets = 128;
// The counts are 16 bits wide: longer middles are left to the diagonal alone.
constexpr std::size_t kRemainderCheckLongest = 32767;

// sum |a - b| over the buckets.
int counts_apart_plain(const std::int16_t* a, const std::int16_t* b) {
  int sum = 0;
  for (std::size_t i = 0; i < kRemainderBuckets; ++i) sum += std::abs(a[i] - b[i]);
  return sum;
}

#ifdef VX_LEVENSHTEIN_FOUR_COLUMNS
__attribute__((target("avx2"))) int counts_apart_by_vectors(const std::int16_t* a, const std::int16_t* b) {
  // Each count is at most kRemainderCheckLongest, so the differences fit in 16 bits.
  __m256i sum = _mm256_setzero_si256();
  const __m256i ones = _mm256_set1_epi16(1);
  for (std::size_t i = 0; i < kRemainderBuckets; i += 16) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    sum = _mm256_add_epi32(sum, _mm256_madd_epi16(_mm256_abs_epi16(_mm256_sub_epi16(x, y)), ones));
  }
  __m128i half = _mm_add_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
  half = _mm_add_epi32(half, _mm_shuffle_epi32(half, 0x4E));
  half = _mm_add_epi32(half, _mm_shuffle_epi32(half, 0xB1));
  return _mm_cvtsi128_si32(half);
}
#endif

// The unit counts of the pattern's rows below each word boundary and of the text's columns after
// the current one, for the least a path's rest costs from a word's cells: a cell at row i and
// column j has the pattern from row i and the text from column j left, and those hold at least
// the excess of one histogram over the other in edits, either way. Set up at the first check, so
// that pairs given up before it pay nothing, from the whole texts' histograms where the caller
// has them; the boundaries are counted as the band reaches them.
class Remainders {
 public:
  // The middles pattern[p, p + n) and text[p, p + m) of the whole texts.
  Remainders(std::u16string_view pattern, std::u16string_view text, std::size_t p, std::size_t n, std::size_t m,
             const UnitHistogram* pattern_counts, const UnitHistogram* text_counts)
      : whole_pattern_(pattern),
        whole_text_(text),
        pattern_(pattern.substr(p, n)),
        text_(text.substr(p, m)),
        pattern_counts_(pattern_counts),
        text_counts_(text_counts) {}

  bool ready() const { return ready_; }
  // At column `column` (1-based).
  void prepare(std::size_t column) {
    thread_local std::vector<std::int16_t> kept;
    thread_local std::vector<std::int64_t> kept_more;
    const std::size_t words = (pattern_.size() + 63) / 64;
    if (kept.size() < (words + 1) * kRemainderBuckets) kept.resize((words + 1) * kRemainderBuckets);
    kept_more.assign(words + 1, 0);
    below_ = kept.data();
    pattern_more_ = kept_more.data();
    middle_counts(whole_pattern_, pattern_, pattern_counts_, below_);
    counted_ = 1;
    spent_ = std::min(column, text_.size());
    if (text_counts_ && text_.size() - spent_ > whole_text_.size() - text_.size() + spent_) {
      middle_counts(whole_text_, text_, text_counts_, after_.data());
      for (std::size_t j = 0; j < spent_; ++j) --after_[text_[j] & 0x7F];
    } else {
      after_.fill(0);
      for (const char16_t unit : text_.substr(spent_)) ++after_[unit & 0x7F];
    }
#ifdef VX_LEVENSHTEIN_FOUR_COLUMNS
    by_vectors_ = four_columns_available();
#endif
    ready_ = true;
  }
  // The text's columns up to `column` (1-based) are spent.
  void spend_through(std::size_t column) {
    for (; spent_ < column; ++spent_) --after_[text_[spent_] & 0x7F];
  }
  // The least the rest of a path costs from any cell of word b's rows (64 b + 1 .. its bottom)
  // in the current column: the text's remainder holds more than the pattern's from row 64 b at
  // least, and the pattern's from the word's bottom row more than the text's.
  std::int64_t rest_from_word(std::size_t b) {
    const std::int64_t below = excess(b + 1).pattern_more;
    pattern_more_[b + 1] = below;
    return std::max(below, excess(b).text_more);
  }
  // The least the rest of a path costs from a cell of row 64 b in any column from the last check
  // on that measured it (0 before): the pattern's remainder only gains on a shrinking text's.
  std::int64_t rest_from_boundary(std::size_t b) const { return ready_ ? pattern_more_[b] : 0; }

 private:
  struct Excess {
    std::int64_t pattern_more, text_more;
  };
  // The counts of `middle`, a part of `whole`: from the whole's histogram less the parts around
  // it where that is less counting.
  static void middle_counts(std::u16string_view whole, std::u16string_view middle, const UnitHistogram* counts,
                            std::int16_t* out) {
    const std::size_t before = static_cast<std::size_t>(middle.data() - whole.data());
    const std::size_t around = whole.size() - middle.size();
    if (counts && around < middle.size()) {
      for (std::size_t c = 0; c < kRemainderBuckets; ++c) out[c] = static_cast<std::int16_t>(counts->counts[c]);
      for (std::size_t i = 0; i < before; ++i) --out[whole[i] & 0x7F];
      for (std::size_t i = before + middle.size(); i < whole.size(); ++i) --out[whole[i] & 0x7F];
      return;
    }
    std::fill_n(out, kRemainderBuckets, std::int16_t{0});
    for (const char16_t unit : middle) ++out[unit & 0x7F];
  }
  const std::int16_t* counts_at(std::size_t boundary) {
    for (; counted_ <= boundary; ++counted_) {
      std::int16_t* const counts = below_ + counted_ * kRemainderBuckets;
      std::copy_n(counts - kRemainderBuckets, kRemainderBuckets, counts);
      const std::size_t end = std::min(pattern_.size(), 64 * counted_);
      for (std::size_t i = 64 * (counted_ - 1); i < end; ++i) --counts[pattern_[i] & 0x7F];
    }
    return below_ + boundary * kRemainderBuckets;
  }
  Excess excess(std::size_t boundary) {
    const std::int16_t* const counts = counts_at(boundary);
#ifdef VX_LEVENSHTEIN_FOUR_COLUMNS
    const int apart = by_vectors_ ? counts_apart_by_vectors(counts, after_.data()) : counts_apart_plain(counts, after_.data());
#else
    const int apart = counts_apart_plain(counts, after_.data());
#endif
    // apart = pattern_more + text_more, and their difference is that of the remainders' lengths.
    const auto pattern_left = static_cast<std::int64_t>(pattern_.size() - std::min(pattern_.size(), 64 * boundary));
    const auto text_left = static_cast<std::int64_t>(text_.size() - spent_);
    return {(apart + pattern_left - text_left) / 2, (apart - pattern_left + text_left) / 2};
  }

  std::u16string_view whole_pattern_, whole_text_, pattern_, text_;
  const UnitHistogram* pattern_counts_;
  const UnitHistogram* text_counts_;
  std::int16_t* below_ = nullptr;         // per boundary 0 .. words, kRemainderBuckets counts each
  std::size_t counted_ = 0;               // the boundaries counted so far
  std::int64_t* pattern_more_ = nullptr;  // per boundary, as last measured
  std::array<std::int16_t, kRemainderBuckets> after_{};
  std::size_t spent_ = 0;
  bool ready_ = false;
  bool by_vectors_ = false;
};

}  // namespace

std::u16string utf16_code_units(std::string_view utf8) {
  // No byte gives more than one unit (a four-byte sequence gives two). The units go to a block
  // on the stack and from there to the result, which is thus written once: sized up front for
  // as many units as there are bytes, it would be filled with zeros before every write.
  constexpr std::size_t kBlock = 1024;
  char16_t units[kBlock];
  std::size_t n = 0;
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    // Room for the most one round writes: fifteen units and a pair.
    if (n + 17 > kBlock) {
      out.append(units, n);
      n = 0;
    }
    if (i + 16 <= utf8.size()) {
      const std::size_t ascii = veltarion::util::widen_ascii16(utf8.data() + i, units + n);
      n += ascii;
      i += ascii;
      if (ascii == 16) continue;
    }
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      units[n++] = static_cast<char16_t>(b);
      ++i;
      continue;
    }
    const auto step = veltarion::util::utf8_step(utf8, i);
    if (step.length == 0) {
      units[n++] = u'\uFFFD';
      ++i;
      continue;
    }
    const char32_t cp = step.code_point;
    if (cp >= 0x10000) {
      units[n++] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      units[n++] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      units[n++] = static_cast<char16_t>(cp);
    }
    i += step.length;
  }
  out.append(units, n);
  return out;
}

std::size_t utf16_unit_count(std::string_view utf8) {
  std::size_t n = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      ++n;
      ++i;
      continue;
    }
    const auto step = veltarion::util::utf8_step(utf8, i);
    n += step.length == 0 ? 1 : (step.code_point >= 0x10000 ? 2 : 1);
    i += step.length == 0 ? 1 : step.length;
  }
  return n;
}

UnitHistogram UnitHistogram::of(std::u16string_view text) {
  UnitHistogram h;
  for (const char16_t unit : text) ++h.counts[unit & 0x7F];
  return h;
}

namespace {

#ifdef VX_LEVENSHTEIN_FOUR_COLUMNS
// The two excesses of distance_lower_bound eight buckets at a time, each bucket's widened to 64
// bits before it is added, so that no count can overflow the sums. Every pair a file's clone
// search sizes up asks for them, some pairs several times: the plain loop is a few times longer.
__attribute__((target("avx2"), always_inline)) inline __m256i widened_sum(__m256i x) {
  return _mm256_add_epi64(_mm256_cvtepu32_epi64(_mm256_castsi256_si128(x)),
                          _mm256_cvtepu32_epi64(_mm256_extracti128_si256(x, 1)));
}

__attribute__((target("avx2"))) std::size_t larger_excess_by_vectors(const std::uint32_t* a, const std::uint32_t* b,
                                                                    std::size_t buckets) {
  __m256i more_in_a = _mm256_setzero_si256();
  __m256i more_in_b = _mm256_setzero_si256();
  for (std::size_t i = 0; i < buckets; i += 8) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    const __m256i larger = _mm256_max_epu32(x, y);
    more_in_a = _mm256_add_epi64(more_in_a, widened_sum(_mm256_sub_epi32(larger, y)));
    more_in_b = _mm256_add_epi64(more_in_b, widened_sum(_mm256_sub_epi32(larger, x)));
  }
  alignas(32) std::uint64_t lanes_a[4];
  alignas(32) std::uint64_t lanes_b[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes_a), more_in_a);
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes_b), more_in_b);
  const std::uint64_t sum_a = lanes_a[0] + lanes_a[1] + lanes_a[2] + lanes_a[3];
  const std::uint64_t sum_b = lanes_b[0] + lanes_b[1] + lanes_b[2] + lanes_b[3];
  return static_cast<std::size_t>(std::max(sum_a, sum_b));
}
#endif

}  // namespace

std::size_t UnitHistogram::distance_lower_bound(const UnitHistogram& a, const UnitHistogram& b) {
  // Units `a` holds more of than `b`, and the other way round: a deletion takes one from the
  // first, an insertion one from the second, a substitution one from each, so the distance is
  // at least the larger of the two.
  static_assert(std::tuple_size_v<decltype(a.counts)> % 8 == 0);
#ifdef VX_LEVENSHTEIN_FOUR_COLUMNS
  if (four_columns_available()) return larger_excess_by_vectors(a.counts.data(), b.counts.data(), a.counts.size());
#endif
  std::size_t more_in_a = 0;
  std::size_t more_in_b = 0;
  for (std::size_t i = 0; i < a.counts.size(); ++i) {
    if (a.counts[i] > b.counts[i])
      more_in_a += a.counts[i] - b.counts[i];
    else
      more_in_b += b.counts[i] - a.counts[i];
  }
  return std::max(more_in_a, more_in_b);
}

int LevenshteinDistance::bounded_distance(std::u16string_view a, const UnitHistogram& ha, std::u16string_view b,
                                          const UnitHistogram& hb, double ratio) {
  const int k = bound_in_units(std::max(a.size(), b.size()), ratio);
  if (k >= 0 && UnitHistogram::distance_lower_bound(ha, hb) > static_cast<std::size_t>(k)) return -1;
  return distance_within(a, b, k, &ha, &hb);
}

bool LevenshteinDistance::beyond_bound_cheaply(std::size_t length_a, const UnitHistogram& ha, std::size_t length_b,
                                               const UnitHistogram& hb, double ratio) {
  return beyond_bound_cheaply_within(length_a, ha, length_b, hb, bound_in_units(std::max(length_a, length_b), ratio));
}

bool LevenshteinDistance::beyond_bound_cheaply_within(std::size_t length_a, const UnitHistogram& ha,
                                                      std::size_t length_b, const UnitHistogram& hb, int k) {
  // A negative bound is left to bounded_distance, which answers equal texts 0 before it.
  if (k < 0) return false;
  const auto bound = static_cast<std::size_t>(k);
  const std::size_t difference = length_a > length_b ? length_a - length_b : length_b - length_a;
  return difference > bound || UnitHistogram::distance_lower_bound(ha, hb) > bound;
}

int LevenshteinDistance::bound_for(std::size_t longer, double ratio) { return bound_in_units(longer, ratio); }

int LevenshteinDistance::bounded_distance(std::u16string_view a, std::u16string_view b, double ratio) {
  return distance_within(a, b, bound_in_units(std::max(a.size(), b.size()), ratio));
}

int LevenshteinDistance::distance_within(std::u16string_view a, std::u16string_view b, int k) {
  return distance_within(a, b, k, nullptr, nullptr);
}

int LevenshteinDistance::distance_within(std::u16string_view a, std::u16string_view b, int k, const UnitHistogram* ha,
                                         const UnitHistogram* hb) {
  if (a == b) return 0;
  const bool a_shorter = a.size() <= b.size();
  const std::u16string_view s = a_shorter ? a : b;
  const std::u16string_view t = a_shorter ? b : a;
  const std::size_t n = s.size();
  const std::size_t m = t.size();
  if (k < 0 || m - n > static_cast<std::size_t>(k)) return -1;

  const std::size_t p = shared_prefix(s, t);
  std::size_t suffix = 0;
  while (suffix < n - p && s[n - 1 - suffix] == t[m - 1 - suffix]) ++suffix;
  if (p + suffix == n) return static_cast<int>(m - n);

  const std::size_t n1 = n - p - suffix;
  const std::size_t m1 = m - p - suffix;
  return n1 <= kBandedLimit ? banded_distance(s, t, p, n1, m1, k)
                            : bit_parallel_distance(s, t, p, n1, m1, k, Columns::as_many_as_the_processor_takes,
                                                    a_shorter ? ha : hb, a_shorter ? hb : ha);
}

int LevenshteinDistance::banded_distance(std::u16string_view s, std::u16string_view t, std::size_t p,
                                         std::size_t n, std::size_t m, int k) {
  const auto kk = static_cast<std::size_t>(std::max(k, 0));
  std::vector<int> prev(n + 1);
  std::vector<int> cur(n + 1, 0);
  for (std::size_t i = 0; i <= n; ++i) prev[i] = i <= kk ? static_cast<int>(i) : kBig;
  for (std::size_t j = 1; j <= m; ++j) {
    const char16_t tc = t[p + j - 1];
    std::size_t lo;
    if (j <= kk) {
      cur[0] = static_cast<int>(j);
      lo = 1;
    } else {
      cur[j - kk - 1] = kBig;
      lo = j - kk;
    }
    std::size_t hi;
    if (n > j + kk) {
      cur[j + kk + 1] = kBig;
      hi = j + kk;
    } else {
      hi = n;
    }
    int row_min = std::numeric_limits<int>::max();
    for (std::size_t i = lo; i <= hi; ++i) {
      const int cost = s[p + i - 1] == tc ? 0 : 1;
      const int v = std::min({prev[i] + 1, cur[i - 1] + 1, prev[i - 1] + cost});
      cur[i] = v;
      row_min = std::min(row_min, v);
    }
    if (row_min > k) return -1;
    std::swap(prev, cur);
  }
  return prev[n] <= k ? prev[n] : -1;
}

// Myers' bit vectors, one 64-bit word per 64 rows of the shorter middle, computed only over
// the words a distance within k can reach. Cells beyond the bound need no exact value: every
// cell left out has a distance above k, and the words are seeded with upper bounds of what they
// stand for (a fresh word as if each row added 1, the row above the first word as if each
// column added 1). Upper bounds stay upper bounds through the recurrence, and a cell within k
// is reached by a path of cells within k only, which are all computed: so a cell of a computed
// word is exact whenever it is within k, and above k whenever the true value is.
//
// Only cells a path of cost at most k from corner to corner can pass through matter: a cell
// (i, j) is at least |i - j| from the start and |(n - i) - (m - j)| from the end, so the words
// in play at column j lie between rows j - k and j + k - (m - n). Within that, the last word
// grows by one when the cell at its bottom row is within k (a row further down can only come
// within k through it) and shrinks while its best cell is beyond k; when no word is left that
// could hold such a cell the distance is beyond k. A cell also drops out once its value and
// the least the rest of a path from it costs (its distance from the corner's diagonal) add up
// to more than k: so a pair beyond the bound is given up as soon as the band's cells all are,
// and a pair within it is computed over a band that narrows as the distance so far grows.
int LevenshteinDistance::bit_parallel_distance(std::u16string_view s, std::u16string_view t, std::size_t p,
                                               std::size_t n, std::size_t m, int k, Columns columns,
                                               const UnitHistogram* s_counts, const UnitHistogram* t_counts) {
  using Word = std::uint64_t;
  if (k < 0) return -1;
  const auto kk = static_cast<std::int64_t>(k);
  const std::size_t w = (n + 63) / 64;

  // Match vectors, built one word of the pattern at a time as the band reaches it: most pairs
  // are given up long before the band has passed through the whole pattern. For ASCII one row
  // of the pattern's words per unit (so that a column reads its words one after another), in
  // tables that are the thread's and kept between calls (a fresh
  // table for each pair would cost as much as its columns); they are all zero between calls,
  // the words built here being cleared on the way out. A map holds the other units, and units
  // absent from the pattern read zeros. A pattern longer than kKeptPatternWords words gets
  // tables of its own, so that one huge body leaves no large table behind.
  struct Tables {
    std::vector<Word> ascii;
    std::vector<Word> zero;
    std::vector<Word> pv, mv;
  };
  thread_local Tables kept;
  Tables own;
  Tables& tables = w <= kKeptPatternWords ? kept : own;
  if (tables.ascii.size() < 128 * w + kTablePadding) tables.ascii.assign(128 * w + kTablePadding, 0);
  if (tables.zero.size() < w + kTablePadding) tables.zero.assign(w + kTablePadding, 0);
  if (tables.pv.size() < w + kTablePadding) {
    tables.pv.resize(w + kTablePadding);
    tables.mv.resize(w + kTablePadding);
  }
  Word* const ascii = tables.ascii.data();
  std::size_t built = 0;  // the words whose match bits are set
  struct ClearOnExit {
    Word* ascii;
    const std::size_t& built;
    std::size_t w;
    std::u16string_view pattern;
    const UnitHistogram* counts;  // of the whole text the pattern is taken from, or null
    // The words of the units of the words built, and of one word more: a word left half built
    // by a failed allocation. Past a few words of the pattern, the rows of the units its text
    // holds are cleared instead of a unit at a time: a text holds a few dozen units.
    ~ClearOnExit() {
      const std::size_t end = std::min(pattern.size(), 64 * (built + 1));
      if (counts != nullptr && end > 128) {
        const std::size_t words = std::min(w, built + 1);
        for (std::size_t c = 0; c < 128; ++c)
          if (counts->counts[c] != 0) std::fill_n(ascii + c * w, words, Word{0});
        return;
      }
      for (std::size_t i = 0; i < end; ++i)
        if (pattern[i] < 128) ascii[pattern[i] * w + i / 64] = 0;
    }
  } const clear_on_exit{ascii, built, w, s.substr(p, n), s_counts};
  std::unordered_map<char16_t, std::vector<Word>> others;
  const auto build_through = [&](std::size_t word) {
    for (; built <= word; ++built) {
      Word* const column = ascii + built;
      const std::size_t end = std::min(n, 64 * (built + 1));
      Word bit = 1;
      for (std::size_t i = 64 * built; i < end; ++i, bit <<= 1) {
        const char16_t c = s[p + i];
        if (c < 128) {
          column[c * w] |= bit;
          continue;
        }
        auto& slot = others[c];
        if (slot.empty()) slot.assign(w + kTablePadding, 0);
        slot[built] |= bit;
      }
    }
  };
  const Word* const zero = tables.zero.data();

  // Word b holds rows 64b + 1 .. bottom_row(b). Bits above the last row of the last word are
  // never read: carries and shifts only move towards higher bits.
  const auto ni = static_cast<std::int64_t>(n);
  auto bottom_row = [&](std::size_t b) { return std::min(ni, static_cast<std::int64_t>(64 * (b + 1))); };
  auto rows_in = [&](std::size_t b) { return bottom_row(b) - static_cast<std::int64_t>(64 * b); };
  // The bit of each word's bottom row.
  const auto last_shift = static_cast<unsigned>(rows_in(w - 1) - 1);
  Word* const pv = tables.pv.data();
  Word* const mv = tables.mv.data();
  // The rows of the last word of the pattern.
  const Word last_rows = last_shift == 63 ? ~Word{0} : (Word{1} << (last_shift + 1)) - 1;
  // How much the value grows from the row above word b to its bottom row, in the current column.
#ifdef VX_LEVENSHTEIN_FOUR_COLUMNS
  const bool by_count = bit_count_available();
#endif
  const auto rise = [&](std::size_t b) {
    const Word rows = b + 1 < w ? ~Word{0} : last_rows;
#ifdef VX_LEVENSHTEIN_FOUR_COLUMNS
    if (by_count) return counted_rise(pv[b] & rows, mv[b] & rows);
#endif
    return static_cast<std::int64_t>(std::popcount(pv[b] & rows)) - static_cast<std::int64_t>(std::popcount(mv[b] & rows));
  };
  // The values at the bottom rows of the first and the last word in play, in the current
  // column; the words between need none (a word's value follows from its neighbour's and its
  // own vertical differences when the band's ends move).
  std::int64_t bottom_first = 0;
  std::int64_t bottom_last = 0;
  // The last row a path within k can pass through at a column is j + slack.
  const std::int64_t slack = kk - static_cast<std::int64_t>(m - n);
  std::size_t first = 0;
  // In column 0 row i holds i, and the rest of a path from it costs at least its distance from
  // the corner's diagonal, i + (m - n): only rows up to slack / 2 start a path within k. The rows
  // below come in through the last word's bottom row as the band grows.
  std::size_t last = std::min(w - 1, static_cast<std::size_t>(std::max<std::int64_t>(slack, 0) / 2) / 64);
  for (std::size_t b = 0; b <= last; ++b) {
    pv[b] = ~Word{0};
    mv[b] = 0;
  }
  bottom_first = bottom_row(first);
  bottom_last = bottom_row(last);
  build_through(last);
  // The match bits of a column's unit: its row of the ASCII table, or of the map.
  const auto row_of = [&](std::size_t j) __attribute__((always_inline)) -> const Word* {
    const char16_t unit = t[p + j - 1];
    if (unit < 128) return ascii + unit * w;
    if (!others.empty()) {
      const auto found = others.find(unit);
      if (found != others.end()) return found->second.data();
    }
    return zero;
  };
  const auto add_word = [&]() __attribute__((always_inline)) {
    ++last;
    pv[last] = ~Word{0};
    mv[last] = 0;
    bottom_last += rows_in(last);
    if (last >= built) build_through(last);
  };
  // After column jj: a word none of whose cells a path within k can pass through leaves the
  // band, below the reach, or every cell's value plus the least the rest of the path costs from
  // it is beyond k. Within a word neighbouring rows differ by at most 1, so a cell r rows above
  // the bottom is at least the bottom's value less r; the rest costs at least the cell's
  // distance from the diagonal that ends in the corner (row j - (m - n) at column j). For rows
  // above that diagonal the sum is the same on every row; below it, it grows, so the word's
  // least is at its top row. False when no word is left: the distance is beyond k.
  Remainders remainders(s, t, p, n, m, s_counts, t_counts);
  // Only with the texts' histograms: counting both middles afresh costs about what the check
  // saves. A pair whose check gives up nothing is checked less often, up to kRemainderCheckMost
  // columns apart: near copies keep their band to the end, and pay little for the checks.
  const bool checks_remainders =
      s_counts && t_counts && m <= kRemainderCheckLongest && m > kRemainderCheckColumns;
  std::size_t remainder_spacing = kRemainderCheckColumns;
  std::size_t next_remainder_check = kRemainderCheckColumns;
  bool remainders_gave_up = false;
  const auto narrow_after = [&](std::int64_t jj) __attribute__((always_inline)) {
    const std::int64_t reach = jj + slack;
    const std::int64_t corner_row = jj - static_cast<std::int64_t>(m - n);
    // Above the first word stands the empty prefix's row (value j), which no word holds: a
    // path within k may still run along it and enter the first word later (t's extra units
    // inserted first), so the first word stays while that cell is within reach.
    const bool prefix_row_in_reach = jj + (corner_row >= 0 ? corner_row : -corner_row) <= kk;
    const bool by_remainders = checks_remainders && static_cast<std::size_t>(jj) >= next_remainder_check;
    if (by_remainders) {
      if (!remainders.ready()) remainders.prepare(static_cast<std::size_t>(jj));
      remainders.spend_through(static_cast<std::size_t>(jj));
      remainders_gave_up = false;
    }
    const auto hopeless = [&](std::size_t b, std::int64_t bottom) __attribute__((always_inline)) {
      const auto top = static_cast<std::int64_t>(64 * b) + 1;
      if (top > reach) return true;
      if (!(b == 0 && prefix_row_in_reach)) {
        const std::int64_t least =
            bottom - bottom_row(b) + (corner_row >= top ? corner_row : 2 * top - corner_row);
        if (least > kk) return true;
      }
      if (!by_remainders) return false;
      // The word's cells are at least its bottom's value less its rows that rise by one; the
      // first word answers for the prefix's row too (value j, the same remainders bound it).
      const Word rows = b + 1 < w ? ~Word{0} : last_rows;
      std::int64_t least = bottom - static_cast<std::int64_t>(std::popcount(pv[b] & rows));
      if (b == 0) least = std::min(least, jj);
      const bool gone = least + remainders.rest_from_word(b) > kk;
      remainders_gave_up = remainders_gave_up || gone;
      return gone;
    };
    while (first < last && hopeless(first, bottom_first)) bottom_first += rise(++first);
    while (last > first && hopeless(last, bottom_last)) bottom_last -= rise(last--);
    const bool left = !(last == first && hopeless(last, bottom_last));
    if (by_remainders) {
      remainder_spacing = remainders_gave_up ? kRemainderCheckColumns : std::min(2 * remainder_spacing, kRemainderCheckMost);
      next_remainder_check = static_cast<std::size_t>(jj) + remainder_spacing;
    }
    return left;
  };
#ifdef VX_LEVENSHTEIN_FOUR_COLUMNS
  const bool by_fours = columns == Columns::as_many_as_the_processor_takes && four_columns_available();
#else
  const bool by_fours = false;
  (void)columns;
#endif
  std::size_t j = 1;
  while (j <= m) {
    const auto jj = static_cast<std::int64_t>(j);
    // The cell at the last word's bottom row in the column before, and the least the rest of a
    // path from it costs: only through that cell (one step down and across) or through the
    // same row of this column (one step down, seeded below) can a path within k enter the next
    // word, and the first way is taken up here, the second in the next column.
    const std::int64_t bottom_of_last = bottom_row(last);
    const std::int64_t corner_before = jj - 1 - static_cast<std::int64_t>(m - n);
    // A word the remainders gave up stays out while they still tell so of its top row.
    const std::int64_t rest_from_bottom =
        std::max(bottom_of_last >= corner_before ? bottom_of_last - corner_before : corner_before - bottom_of_last,
                 remainders.rest_from_boundary(last + 1));
#ifdef VX_LEVENSHTEIN_FOUR_COLUMNS
    if (by_fours && j + kGroupColumns - 1 <= m && last - first + 1 >= kGroupLeastWords) {
      // Four columns over one band, narrowed only after the fourth. The band holds every word
      // a column at a time would hold in any of them, and maybe more: a word more costs only
      // its time, and the cells of the words both hold come out no higher than a column at a
      // time makes them and never below their distances, so the answer is the same. Over the
      // four columns the value at the last word's bottom row falls by at most 1 a column and
      // its rest by at most 1 a column, so a word a column at a time would add in one of them
      // is added here when the sum is within k + 6; it adds at most one a column, so up to
      // four are, as far as the reach at the fourth column allows.
      const std::int64_t reach_at_end = jj + static_cast<std::int64_t>(kGroupColumns - 1) + slack;
      if (bottom_last + rest_from_bottom <= kk + 2 * static_cast<std::int64_t>(kGroupColumns - 1))
        for (std::size_t added = 0; added < kGroupColumns && last + 1 < w && bottom_row(last) < reach_at_end; ++added)
          add_word();
      while (first < last && bottom_row(first) < jj - kk) bottom_first += rise(++first);
      const Word* rows[kGroupColumns];
      for (std::size_t l = 0; l < kGroupColumns; ++l) rows[l] = row_of(j + l);
      const FourColumnsOut ends = four_columns(rows, pv, mv, first, last, w - 1, last_shift);
      bottom_first += ends.first_rise;
      bottom_last = last > first ? bottom_last + ends.last_rise : bottom_first;
      j += kGroupColumns;
      if (!narrow_after(static_cast<std::int64_t>(j - 1))) return -1;
      continue;
    }
#endif
    if (last + 1 < w && bottom_last + rest_from_bottom <= kk && bottom_of_last < jj + slack) add_word();
    while (first < last && bottom_row(first) < jj - kk) bottom_first += rise(++first);
    const Word* const matches = row_of(j);
    // The horizontal difference entering the first word from the row above it, as two bits
    // (+1, -1): the empty prefix (one more per column), or rows beyond the bound, taken as
    // one more per column too.
    Word hp_in = 1;
    Word hm_in = 0;
    // One word of the column, from the horizontal difference entering it at its top to the one
    // leaving it at its bottom row (bit `shift`).
    const auto step = [&](std::size_t b, unsigned shift) __attribute__((always_inline)) {
      column_word(matches[b], pv[b], mv[b], hp_in, hm_in, shift);
    };
    const auto leaving = [&] { return static_cast<std::int64_t>(hp_in) - static_cast<std::int64_t>(hm_in); };
    // Only the last word of the pattern may end below bit 63.
    step(first, first + 1 < w ? 63u : last_shift);
    bottom_first += leaving();
    if (last > first) {
      const std::size_t whole_end = last + 1 < w ? last + 1 : last;
      for (std::size_t b = first + 1; b < whole_end; ++b) step(b, 63u);
      if (whole_end == last) step(last, last_shift);
      bottom_last += leaving();
    } else {
      bottom_last = bottom_first;
    }
    if (j % kNarrowingColumns == 0 && !narrow_after(jj)) return -1;
    ++j;
  }
  if (last != w - 1 || bottom_last > kk) return -1;
  return static_cast<int>(bottom_last);
}

namespace {

// A trail keeps a state at least every kLeastTrailSpacing columns, fewer where its states would
// pass kMostTrailBytes (long texts against long texts): an edit then recomputes up to that many
// columns more.
constexpr std::size_t kLeastTrailSpacing = 16;
constexpr std::size_t kMostTrailBytes = std::size_t{32} << 10;

std::size_t trail_bytes(std::size_t columns, std::size_t spacing, std::size_t words) {
  return (columns / spacing + 1) * (2 * words * sizeof(std::uint64_t) + sizeof(int));
}

std::size_t trail_spacing(std::size_t columns, std::size_t words) {
  std::size_t spacing = kLeastTrailSpacing;
  while (spacing < columns && trail_bytes(columns, spacing, words) > kMostTrailBytes) spacing *= 2;
  return spacing;
}

// The match bits of every row for each unit: for ASCII a row of words per unit in a table the
// thread keeps (all zero between uses, the bits set here being cleared on the way out), a map
// for the other units, zeros for units the rows do not hold. Rows of more than kKeptPatternWords
// words get a table of their own.
class RowMatches {
 public:
  using Word = std::uint64_t;
  RowMatches(std::u16string_view rows, std::size_t words) : rows_(rows), words_(words) {
    thread_local std::vector<Word> kept;
    table_ = words <= kKeptPatternWords ? &kept : &own_;
    if (table_->size() < 128 * words) table_->assign(128 * words, 0);
    zero_.assign(words, 0);
    Word* const ascii = table_->data();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const char16_t unit = rows[i];
      const Word bit = Word{1} << (i % 64);
      if (unit < 128) {
        ascii[unit * words + i / 64] |= bit;
      } else {
        auto& slot = others_[unit];
        if (slot.empty()) slot.assign(words, 0);
        slot[i / 64] |= bit;
      }
    }
  }
  ~RowMatches() {
    Word* const ascii = table_->data();
    for (std::size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i] < 128) ascii[rows_[i] * words_ + i / 64] = 0;
  }
  RowMatches(const RowMatches&) = delete;
  RowMatches& operator=(const RowMatches&) = delete;

  const Word* of(char16_t unit) const {
    if (unit < 128) return table_->data() + unit * words_;
    if (!others_.empty()) {
      const auto found = others_.find(unit);
      if (found != others_.end()) return found->second.data();
    }
    return zero_.data();
  }

 private:
  std::u16string_view rows_;
  std::size_t words_;
  std::vector<Word>* table_;
  std::vector<Word> own_;
  std::vector<Word> zero_;
  std::unordered_map<char16_t, std::vector<Word>> others_;
};

}  // namespace

DistanceTrail::DistanceTrail(std::u16string_view rows, std::u16string_view columns)
    : rows_(rows.size()), words_((rows.size() + 63) / 64), spacing_(trail_spacing(columns.size(), words_)) {
  // Column 0: each row one more than the row above it.
  states_.assign(2 * words_, 0);
  std::fill_n(states_.begin(), words_, ~std::uint64_t{0});
  scores_.push_back(static_cast<int>(rows_));
  run(rows, columns, 0);
}

bool DistanceTrail::continues_to(std::size_t rows, std::u16string_view earlier_columns, std::size_t columns) const {
  // A trail not of these rows or not of those columns (its states do not fit their length), or
  // one whose spacing would keep too many states for the new columns, is no start.
  return rows_ == rows && scores_.size() == earlier_columns.size() / spacing_ + 1 &&
         trail_bytes(columns, spacing_, words_) <= 2 * kMostTrailBytes;
}

std::size_t DistanceTrail::last_shared_state(std::u16string_view earlier_columns, std::u16string_view columns) const {
  return shared_prefix(earlier_columns, columns) / spacing_;
}

std::size_t DistanceTrail::words_to_continue(std::size_t rows, std::u16string_view earlier_columns,
                                             std::u16string_view columns) const {
  if (!continues_to(rows, earlier_columns, columns.size())) return words_to_start(rows, columns.size());
  return (columns.size() - last_shared_state(earlier_columns, columns) * spacing_) * words_;
}

std::size_t DistanceTrail::words_to_continue_at(std::size_t rows, std::size_t columns, std::size_t prefix) {
  const std::size_t words = (rows + 63) / 64;
  const std::size_t spacing = trail_spacing(columns, words);
  return (columns - std::min(prefix, columns) / spacing * spacing) * words;
}

DistanceTrail::DistanceTrail(const DistanceTrail& earlier, std::u16string_view earlier_columns,
                             std::u16string_view rows, std::u16string_view columns) {
  if (!earlier.continues_to(rows.size(), earlier_columns, columns.size())) {
    *this = DistanceTrail(rows, columns);
    return;
  }
  rows_ = earlier.rows_;
  words_ = earlier.words_;
  spacing_ = earlier.spacing_;
  // The last state both texts reach through the same columns.
  const std::size_t kept = earlier.last_shared_state(earlier_columns, columns);
  states_.reserve(trail_bytes(columns.size(), spacing_, words_) / sizeof(std::uint64_t));
  states_.assign(earlier.states_.begin(),
                 earlier.states_.begin() + static_cast<std::ptrdiff_t>((kept + 1) * 2 * words_));
  scores_.assign(earlier.scores_.begin(), earlier.scores_.begin() + static_cast<std::ptrdiff_t>(kept + 1));
  run(rows, columns, kept * spacing_);
}

void DistanceTrail::run(std::u16string_view rows, std::u16string_view columns, std::size_t from) {
  using Word = std::uint64_t;
  const std::size_t w = words_;
  std::vector<Word> pv(states_.end() - static_cast<std::ptrdiff_t>(2 * w), states_.end() - static_cast<std::ptrdiff_t>(w));
  std::vector<Word> mv(states_.end() - static_cast<std::ptrdiff_t>(w), states_.end());
  std::int64_t score = scores_.back();
  computed_ = columns.size() - from;
  if (w == 0) {
    // No rows: each column adds one.
    for (std::size_t j = from + 1; j <= columns.size(); ++j)
      if (j % spacing_ == 0) scores_.push_back(static_cast<int>(j));
    distance_ = static_cast<int>(columns.size());
    return;
  }
  const RowMatches matches(rows, w);
  const auto last_shift = static_cast<unsigned>(rows_ - 64 * (w - 1) - 1);
  for (std::size_t j = from; j < columns.size(); ++j) {
    const Word* const eqs = matches.of(columns[j]);
    // The top row adds one a column.
    Word hp_in = 1;
    Word hm_in = 0;
    for (std::size_t b = 0; b + 1 < w; ++b) column_word(eqs[b], pv[b], mv[b], hp_in, hm_in, 63u);
    column_word(eqs[w - 1], pv[w - 1], mv[w - 1], hp_in, hm_in, last_shift);
    score += static_cast<std::int64_t>(hp_in) - static_cast<std::int64_t>(hm_in);
    if ((j + 1) % spacing_ == 0) {
      states_.insert(states_.end(), pv.begin(), pv.end());
      states_.insert(states_.end(), mv.begin(), mv.end());
      scores_.push_back(static_cast<int>(score));
    }
  }
  distance_ = static_cast<int>(score);
}

}  // namespace hotspots_lumora::algorithms
