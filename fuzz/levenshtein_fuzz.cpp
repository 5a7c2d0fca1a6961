// The bounded edit distance on any two texts and bound: the two engines (a dynamic program
// and bit vectors), run without a bound, agree on the distance, and the bounded entry gives
// it when within the bound and -1 otherwise. The first byte picks the bound, the second where
// the input is cut into the two texts.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "hotspots_lumora/algorithms/levenshtein_distance.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace ha = hotspots_lumora::algorithms;
  if (size < 2 || size > 4096) return 0;
  const double ratio = data[0] / 255.0;
  const std::size_t cut = std::min<std::size_t>(data[1], size - 2);
  const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::u16string a = ha::utf16_code_units(rest.substr(0, cut));
  const std::u16string b = ha::utf16_code_units(rest.substr(cut));
  const std::u16string& s = a.size() <= b.size() ? a : b;
  const std::u16string& t = a.size() <= b.size() ? b : a;
  const int unbounded = static_cast<int>(t.size()) + 1;
  int plain = static_cast<int>(t.size());
  if (!s.empty()) {
    plain = ha::LevenshteinDistance::banded_distance(s, t, 0, s.size(), t.size(), unbounded);
    if (ha::LevenshteinDistance::bit_parallel_distance(s, t, 0, s.size(), t.size(), unbounded) != plain) std::abort();
  }
  const int k = static_cast<int>(std::ceil(static_cast<double>(std::max(a.size(), b.size())) * ratio));
  const int expected = a == b ? 0 : (plain <= k ? plain : -1);
  if (ha::LevenshteinDistance::bounded_distance(a, b, ratio) != expected) std::abort();
  if (ha::LevenshteinDistance::bounded_distance(b, a, ratio) != expected) std::abort();
  return 0;
}
