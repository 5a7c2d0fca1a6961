#include "hotspots_lumora/algorithms/levenshtein_distance.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "veltarion/util/utf8.hpp"

namespace hotspots_lumora::algorithms {

namespace {

// Marks a cell outside the band; adding 1 to it cannot overflow.
constexpr int kBig = 0x3FFFFFFF;
constexpr std::size_t kBandedLimit = 64;

int bound_in_units(std::size_t m, double ratio) {
  const double k = std::ceil(static_cast<double>(m) * ratio);
  if (std::isnan(k)) return 0;
  if (k >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (k <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(k);
}

}  // namespace

std::u16string utf16_code_units(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char16_t>(b));
      ++i;
      continue;
    }
    const auto step = veltarion::util::utf8_step(utf8, i);
    if (step.length == 0) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    const char32_t cp = step.code_point;
    if (cp >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += step.length;
  }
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

std::size_t UnitHistogram::distance_lower_bound(const UnitHistogram& a, const UnitHistogram& b) {
  std::size_t sum = 0;
  for (std::size_t i = 0; i < a.counts.size(); ++i)
    sum += a.counts[i] > b.counts[i] ? a.counts[i] - b.counts[i] : b.counts[i] - a.counts[i];
  return (sum + 1) / 2;
}

int LevenshteinDistance::bounded_distance(std::u16string_view a, const UnitHistogram& ha, std::u16string_view b,
                                          const UnitHistogram& hb, double ratio) {
  const int k = bound_in_units(std::max(a.size(), b.size()), ratio);
  if (k >= 0 && UnitHistogram::distance_lower_bound(ha, hb) > static_cast<std::size_t>(k)) return -1;
  return bounded_distance(a, b, ratio);
}

int LevenshteinDistance::bounded_distance(std::u16string_view a, std::u16string_view b, double ratio) {
  if (a == b) return 0;
  const std::u16string_view s = a.size() <= b.size() ? a : b;
  const std::u16string_view t = a.size() <= b.size() ? b : a;
  const std::size_t n = s.size();
  const std::size_t m = t.size();
  const int k = bound_in_units(m, ratio);
  if (k < 0 || m - n > static_cast<std::size_t>(k)) return -1;

  std::size_t p = 0;
  while (p < n && s[p] == t[p]) ++p;
  std::size_t suffix = 0;
  while (suffix < n - p && s[n - 1 - suffix] == t[m - 1 - suffix]) ++suffix;
  if (p + suffix == n) return static_cast<int>(m - n);

  const std::size_t n1 = n - p - suffix;
  const std::size_t m1 = m - p - suffix;
  return n1 <= kBandedLimit ? banded_distance(s, t, p, n1, m1, k) : bit_parallel_distance(s, t, p, n1, m1, k);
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

int LevenshteinDistance::bit_parallel_distance(std::u16string_view s, std::u16string_view t, std::size_t p,
                                               std::size_t n, std::size_t m, int k) {
  using Word = std::uint64_t;
  const std::size_t w = (n + 63) / 64;
  const Word last_mask = n % 64 == 0 ? ~Word{0} : (Word{1} << (n % 64)) - 1;
  const std::size_t last_word = (n - 1) / 64;
  const Word last_bit = Word{1} << ((n - 1) % 64);

  // Match vectors: one flat table for ASCII, a map for the rest, one zero vector for units
  // absent from the pattern.
  std::vector<Word> ascii(128 * w, 0);
  std::unordered_map<char16_t, std::vector<Word>> others;
  const std::vector<Word> zero(w, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = s[p + i];
    Word* v;
    if (c < 128) {
      v = &ascii[c * w];
    } else {
      auto& slot = others[c];
      if (slot.empty()) slot.assign(w, 0);
      v = slot.data();
    }
    v[i / 64] |= Word{1} << (i % 64);
  }
  auto peq = [&](char16_t c) -> const Word* {
    if (c < 128) return &ascii[c * w];
    auto it = others.find(c);
    return it == others.end() ? zero.data() : it->second.data();
  };

  std::vector<Word> pv(w, ~Word{0});
  std::vector<Word> mv(w, 0);
  std::vector<Word> ph(w), mh(w), xv(w);
  pv[w - 1] &= last_mask;
  std::int64_t score = static_cast<std::int64_t>(n);
  for (std::size_t j = 1; j <= m; ++j) {
    const Word* eq = peq(t[p + j - 1]);
    Word carry = 0;
    for (std::size_t b = 0; b < w; ++b) {
      xv[b] = eq[b] | mv[b];
      const Word x = eq[b] & pv[b];
      const Word sum = x + pv[b] + carry;
      carry = ((x & pv[b]) | ((x | pv[b]) & ~sum)) >> 63;
      const Word xh = (sum ^ pv[b]) | eq[b];
      ph[b] = mv[b] | ~(xh | pv[b]);
      mh[b] = xh & pv[b];
    }
    if (ph[last_word] & last_bit) {
      ++score;
    } else if (mh[last_word] & last_bit) {
      --score;
    }
    Word hp = 1;
    Word hm = 0;
    for (std::size_t b = 0; b < w; ++b) {
      const Word ph1 = (ph[b] << 1) | hp;
      const Word mh1 = (mh[b] << 1) | hm;
      hp = ph[b] >> 63;
      hm = mh[b] >> 63;
      pv[b] = mh1 | ~(xv[b] | ph1);
      mv[b] = ph1 & xv[b];
    }
    pv[w - 1] &= last_mask;
    mv[w - 1] &= last_mask;
    if (score - static_cast<std::int64_t>(m - j) > k) return -1;
  }
  return static_cast<int>(score);
}

}  // namespace hotspots_lumora::algorithms
