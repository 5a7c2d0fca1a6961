// The bounded edit distance: the worked cases, both engines held to the plain distance on
// either side of their switch-over, code units beyond ASCII and the basic plane, and the
// distance of an edited text continued from the kept states of the text before the edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "hotspots_lumora/algorithms/levenshtein_distance.hpp"

namespace {

using hotspots_lumora::algorithms::DistanceTrail;
using hotspots_lumora::algorithms::LevenshteinDistance;
using hotspots_lumora::algorithms::UnitHistogram;
using hotspots_lumora::algorithms::utf16_code_units;

// The textbook full matrix, as the reference.
int plain_distance(const std::u16string& a, const std::u16string& b) {
  std::vector<int> prev(b.size() + 1), cur(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) prev[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    cur[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= b.size(); ++j)
      cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
    std::swap(prev, cur);
  }
  return prev[b.size()];
}

// Four columns at a time (where the processor can) and one at a time give the same answers.
constexpr LevenshteinDistance::Columns kBothColumnWays[] = {LevenshteinDistance::Columns::as_many_as_the_processor_takes,
                                                            LevenshteinDistance::Columns::one_at_a_time};

// The bit-vector engine over whole texts, with their histograms or without.
int bit_vectors(const std::u16string& s, const std::u16string& t, int k, LevenshteinDistance::Columns columns,
                bool counted) {
  const UnitHistogram hs = UnitHistogram::of(s), ht = UnitHistogram::of(t);
  return LevenshteinDistance::bit_parallel_distance(s, t, 0, s.size(), t.size(), k, columns, counted ? &hs : nullptr,
                                                    counted ? &ht : nullptr);
}

int bounded(std::string_view a, std::string_view b, double ratio) {
  return LevenshteinDistance::bounded_distance(utf16_code_units(a), utf16_code_units(b), ratio);
}

struct Case {
  const char* a;
  const char* b;
  double ratio;
  int expected;
};

TEST(LevenshteinDistance, WorkedCases) {
  const std::vector<Case> cases = {
      {"saturday", "sunday", 0.5, 3},    // k 4; prefix s, suffix day; banded path
      {"saturday", "sunday", 0.25, -1},  // k 2
      {"abc", "abcdef", 0.5, 3},         // the prefix covers the shorter string
      {"abc", "abcdef", 0.3, -1},        // k = ceil(1.7999999999999998) = 2 < 3
      {"same", "same", 0.0, 0},
      {"a", "b", 0.0, -1},
      {"", "abcde", 0.9, 5},                 // k 5
      {"", "abcdefghijklmnopqrst", 0.9, -1},  // k 18
      {"", "", 0.0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(bounded(c.a, c.b, c.ratio), c.expected);
    EXPECT_EQ(bounded(c.b, c.a, c.ratio), c.expected) << "argument order";
  }
}

// A shared prefix and suffix around middles of the given lengths, so the middle alone decides
// which engine runs.
std::u16string with_middle(const std::u16string& middle) { return std::u16string(70, u'p') + middle + std::u16string(60, u's'); }

std::u16string random_text(std::mt19937& rng, std::size_t n, std::u16string_view alphabet) {
  std::u16string out;
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (std::size_t i = 0; i < n; ++i) out.push_back(alphabet[pick(rng)]);
  return out;
}

TEST(LevenshteinDistance, BothEnginesGiveThePlainDistanceWithinTheBound) {
  std::mt19937 rng(20261221);
  const std::u16string alphabet = u"abcdé€x\u4e2d";
  // Shorter middles of 63, 64 (banded) and 65, 128, 130, 200 (bit vectors).
  for (std::size_t n : {1u, 63u, 64u, 65u, 128u, 130u, 200u}) {
    for (int round = 0; round < 20; ++round) {
      std::u16string s = random_text(rng, n, alphabet);
      std::u16string t = s;
      // A few edits, and sometimes a very different text.
      std::uniform_int_distribution<std::size_t> pos(0, t.size() - 1);
      const int edits = round % 5 == 4 ? static_cast<int>(n) : round % 7;
      for (int e = 0; e < edits; ++e) t[pos(rng)] = alphabet[static_cast<std::size_t>(e) % alphabet.size()];
      t += random_text(rng, static_cast<std::size_t>(round % 3), alphabet);
      s.front() = u'[';  // the middles start and end with a difference
      t.front() = u']';
      s.back() = u'<';
      t.back() = u'>';
      const std::u16string a = with_middle(s);
      const std::u16string b = with_middle(t);
      const int plain = plain_distance(a, b);
      for (double ratio : {0.05, 0.25, 0.5}) {
        SCOPED_TRACE("n " + std::to_string(n) + " round " + std::to_string(round) + " ratio " + std::to_string(ratio));
        const int k = static_cast<int>(std::ceil(static_cast<double>(std::max(a.size(), b.size())) * ratio));
        EXPECT_EQ(LevenshteinDistance::bounded_distance(a, b, ratio), plain <= k ? plain : -1);
        // The histogram filter only gives up pairs that are beyond the bound anyway.
        const auto ha = UnitHistogram::of(a);
        const auto hb = UnitHistogram::of(b);
        EXPECT_LE(UnitHistogram::distance_lower_bound(ha, hb), static_cast<std::size_t>(plain));
        EXPECT_EQ(LevenshteinDistance::bounded_distance(a, ha, b, hb, ratio), plain <= k ? plain : -1);
        if (LevenshteinDistance::beyond_bound_cheaply(a.size(), ha, b.size(), hb, ratio)) EXPECT_GT(plain, k);
      }
    }
  }
}

// The cheap tests settle only pairs that are beyond the bound; pairs within it, and pairs only
// the dynamic program can put beyond it, are left to bounded_distance.
TEST(LevenshteinDistance, CheapTestsSettleOnlyPairsBeyondTheBound) {
  struct Case {
    const char* a;
    const char* b;
    double ratio;
    bool settled;
  };
  const Case cases[] = {
      {"abc", "abcdef", 0.3, true},          // lengths differ by 3, k 2
      {"abc", "abcdef", 0.5, false},         // k 3: distance 3 is within
      {"aaaaaaaa", "bbbbbbbb", 0.25, true},  // same length, histograms 8 apart, k 2
      {"abcdefgh", "hgfedcba", 0.25, false}, // same histogram: distance 8 needs the program
      {"same", "same", 0.0, false},
      {"", "", 0.0, false},
      {"a", "b", 0.0, true},                 // k 0, histograms 1 apart
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    const auto a = utf16_code_units(c.a);
    const auto b = utf16_code_units(c.b);
    const auto ha = UnitHistogram::of(a);
    const auto hb = UnitHistogram::of(b);
    EXPECT_EQ(LevenshteinDistance::beyond_bound_cheaply(a.size(), ha, b.size(), hb, c.ratio), c.settled);
    EXPECT_EQ(LevenshteinDistance::beyond_bound_cheaply(b.size(), hb, a.size(), ha, c.ratio), c.settled);
    // The bound of the longer text, given in units, settles the same pairs.
    const int k = LevenshteinDistance::bound_for(std::max(a.size(), b.size()), c.ratio);
    EXPECT_EQ(LevenshteinDistance::beyond_bound_cheaply_within(a.size(), ha, b.size(), hb, k), c.settled);
    EXPECT_EQ(LevenshteinDistance::beyond_bound_cheaply_within(b.size(), hb, a.size(), ha, k), c.settled);
    if (c.settled) EXPECT_EQ(LevenshteinDistance::bounded_distance(a, ha, b, hb, c.ratio), -1);
  }
}

TEST(LevenshteinDistance, HistogramBoundOfRearrangedAndFoldedUnits) {
  struct Case {
    std::u16string a;
    std::u16string b;
    std::size_t bound;
  };
  const Case cases[] = {
      {u"abc", u"abc", 0},
      {u"abc", u"cba", 0},      // the same units in another order say nothing
      {u"aaaa", u"bbbb", 4},    // four substitutions
      {u"aaaa", u"aaaabb", 2},  // two insertions: two units more in the second text
      {u"ab", u"cdef", 4},      // two substitutions and two insertions, more than half of 6
      {u"a", u"\u00e1", 0},     // 0x61 and 0xE1 share a bucket
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnitHistogram::distance_lower_bound(UnitHistogram::of(c.a), UnitHistogram::of(c.b)), c.bound);
    EXPECT_LE(c.bound, static_cast<std::size_t>(plain_distance(c.a, c.b)));
  }
}

// The larger excess summed bucket by bucket, as the bound is defined.
std::size_t larger_excess(const UnitHistogram& a, const UnitHistogram& b) {
  std::uint64_t more_in_a = 0, more_in_b = 0;
  for (std::size_t i = 0; i < a.counts.size(); ++i) {
    if (a.counts[i] > b.counts[i]) more_in_a += a.counts[i] - b.counts[i];
    if (b.counts[i] > a.counts[i]) more_in_b += b.counts[i] - a.counts[i];
  }
  return static_cast<std::size_t>(std::max(more_in_a, more_in_b));
}

// Histograms no text of a file gives: counts near the top of their width in every bucket (the
// sums pass 32 bits), an excess in the last bucket alone, in the first alone, excesses both ways
// that cancel in the totals, and one empty histogram. The bound is the larger excess whichever
// way the buckets are summed.
TEST(LevenshteinDistance, HistogramBoundOfCountsOfAnySize) {
  const auto filled = [](auto count_of) {
    UnitHistogram h;
    for (std::size_t i = 0; i < h.counts.size(); ++i) h.counts[i] = count_of(i);
    return h;
  };
  constexpr std::uint32_t top = 0xFFFFFFFFu;
  const UnitHistogram empty;
  const UnitHistogram full = filled([](std::size_t) { return top; });
  const UnitHistogram near_full = filled([](std::size_t i) { return top - static_cast<std::uint32_t>(i); });
  const UnitHistogram last_only = filled([](std::size_t i) { return i == 127 ? 5u : 0u; });
  const UnitHistogram first_only = filled([](std::size_t i) { return i == 0 ? 3u : 0u; });
  const UnitHistogram alternating = filled([](std::size_t i) { return i % 2 == 0 ? 1000u : 0u; });
  const UnitHistogram shifted = filled([](std::size_t i) { return i % 2 == 1 ? 1000u : 0u; });
  struct Case {
    const UnitHistogram* a;
    const UnitHistogram* b;
    std::size_t bound;
  };
  const Case cases[] = {
      {&full, &empty, std::size_t{128} * top},
      {&full, &near_full, 127 * 128 / 2},
      {&last_only, &empty, 5},
      {&first_only, &last_only, 5},
      {&alternating, &shifted, 64 * 1000},
      {&empty, &empty, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnitHistogram::distance_lower_bound(*c.a, *c.b), c.bound);
    EXPECT_EQ(UnitHistogram::distance_lower_bound(*c.b, *c.a), c.bound);
    EXPECT_EQ(larger_excess(*c.a, *c.b), c.bound);
  }
  std::mt19937 rng(20270101);
  std::uniform_int_distribution<std::uint32_t> count(0, 40);
  for (int round = 0; round < 200; ++round) {
    const UnitHistogram a = filled([&](std::size_t) { return count(rng); });
    const UnitHistogram b = filled([&](std::size_t) { return count(rng); });
    EXPECT_EQ(UnitHistogram::distance_lower_bound(a, b), larger_excess(a, b)) << round;
  }
}

// Short texts of unlike lengths over few units (two of them folded into one bucket), where
// the bound comes closest to the distance.
TEST(LevenshteinDistance, HistogramBoundNeverExceedsThePlainDistance) {
  std::mt19937 rng(20261229);
  std::uniform_int_distribution<std::size_t> length(0, 12);
  for (int round = 0; round < 3000; ++round) {
    const std::u16string a = random_text(rng, length(rng), u"ab\u00e1c");
    const std::u16string b = random_text(rng, length(rng), u"ab\u00e1c");
    const int plain = plain_distance(a, b);
    EXPECT_LE(UnitHistogram::distance_lower_bound(UnitHistogram::of(a), UnitHistogram::of(b)),
              static_cast<std::size_t>(plain))
        << round;
  }
}

TEST(LevenshteinDistance, EnginesAgreeOnTheSameMiddle) {
  std::mt19937 rng(7);
  const std::u16string s = random_text(rng, 64, u"ab");
  const std::u16string t = random_text(rng, 70, u"ab");
  const int plain = plain_distance(s, t);
  EXPECT_EQ(LevenshteinDistance::banded_distance(s, t, 0, s.size(), t.size(), 100), plain);
  EXPECT_EQ(LevenshteinDistance::bit_parallel_distance(s, t, 0, s.size(), t.size(), 100), plain);
  EXPECT_EQ(LevenshteinDistance::banded_distance(s, t, 0, s.size(), t.size(), plain - 1), -1);
  EXPECT_EQ(LevenshteinDistance::bit_parallel_distance(s, t, 0, s.size(), t.size(), plain - 1), -1);
}

// The bit vectors are computed only over the words a distance within the bound can reach, so
// they are held to the plain distance for bounds on either side of it, over middles of many
// words and changes that take the best path far off the diagonal (a run moved, deleted or
// inserted) or keep it near (scattered substitutions).
TEST(LevenshteinDistance, BitVectorsOverTheBandGiveThePlainDistanceForEveryBound) {
  std::mt19937 rng(20261227);
  const std::u16string alphabet = u"abcdeé中";
  for (std::size_t n : {65u, 127u, 129u, 300u, 700u}) {
    const std::u16string s = random_text(rng, n, alphabet);
    std::uniform_int_distribution<std::size_t> pos(0, n - 1);
    std::vector<std::pair<std::string, std::u16string>> others;
    std::u16string scattered = s;
    for (int e = 0; e < 6; ++e) scattered[pos(rng)] = u'x';
    others.emplace_back("scattered", scattered);
    others.emplace_back("run deleted", s.substr(0, n / 3) + s.substr(n / 3 + n / 5) + random_text(rng, n / 5, alphabet));
    others.emplace_back("run inserted", s.substr(0, 5) + random_text(rng, n / 4, alphabet) + s.substr(5));
    // The best path runs along the empty prefix's row first, above every word.
    others.emplace_back("run inserted in front", random_text(rng, n / 4, alphabet) + s);
    others.emplace_back("one unit in front", u"x" + s);
    others.emplace_back("run moved", s.substr(n / 2) + s.substr(0, n / 2));
    others.emplace_back("longer tail", s + random_text(rng, 70, alphabet));
    others.emplace_back("unrelated", random_text(rng, n + 3, u"wxyz"));
    for (const auto& [shape, t] : others) {
      const int plain = plain_distance(s, t);
      for (int k : {0, 1, 63, 64, 65, 200, plain - 65, plain - 64, plain - 1, plain, plain + 1, plain + 64}) {
        if (k < 0) continue;
        SCOPED_TRACE("n " + std::to_string(n) + " " + shape + " k " + std::to_string(k));
        for (const auto columns : kBothColumnWays)
          for (const bool counted : {false, true})
            EXPECT_EQ(bit_vectors(s, t, k, columns, counted), plain <= k ? plain : -1);
      }
    }
  }
}

// Texts `edits` scattered edits apart (substitutions, insertions and deletions in turn), so that
// the band is as many words wide as the bound and the distance so far let it be: from one word
// to a dozen, each width taken by the four-column lanes and by single columns, the band held to
// the bound only every few columns. Bounds just under, at and just over the distance, and the
// ratio's own; long and short texts, equal lengths, one text empty.
TEST(LevenshteinDistance, BitVectorsGiveThePlainDistanceWhateverTheBandsWidth) {
  std::mt19937 rng(20261230);
  const std::u16string alphabet = u"abcdefgh ();\né";
  const auto edited = [&](std::u16string t, std::size_t edits) {
    for (std::size_t e = 0; e < edits && !t.empty(); ++e) {
      const std::size_t at = rng() % t.size();
      if (e % 3 == 0) t[at] = u'#';
      if (e % 3 == 1) t.insert(at, 1, u'+');
      if (e % 3 == 2) t.erase(at, 1);
    }
    return t;
  };
  struct Shape {
    std::size_t n;      // the length of the first text
    std::size_t edits;  // made to it for the second
    std::size_t grown;  // units added to the second's end
  };
  const Shape shapes[] = {
      {66, 3, 0},    {130, 9, 0},    {130, 60, 0},   {260, 5, 0},    {700, 40, 0},    {700, 170, 3},
      {1500, 2, 0},  {1500, 90, 0},  {1500, 300, 0}, {1500, 600, 0}, {1500, 120, 70}, {2200, 500, 9},
  };
  for (const auto& shape : shapes) {
    const std::u16string s = random_text(rng, shape.n, alphabet);
    const std::u16string t = edited(s, shape.edits) + random_text(rng, shape.grown, alphabet);
    const int plain = plain_distance(s, t);
    const int quarter = LevenshteinDistance::bound_for(std::max(s.size(), t.size()), 0.25);
    for (const int k : {plain - 1, plain, plain + 1, plain + 64, quarter}) {
      if (k < 0) continue;
      SCOPED_TRACE("n " + std::to_string(shape.n) + " edits " + std::to_string(shape.edits) + " distance " +
                   std::to_string(plain) + " k " + std::to_string(k));
      const int expected = plain <= k ? plain : -1;
      for (const auto columns : kBothColumnWays)
        for (const bool counted : {false, true}) {
          EXPECT_EQ(bit_vectors(s.size() <= t.size() ? s : t, s.size() <= t.size() ? t : s, k, columns, counted),
                    expected);
        }
      const UnitHistogram hs = UnitHistogram::of(s), ht = UnitHistogram::of(t);
      EXPECT_EQ(LevenshteinDistance::distance_within(s, t, k, &hs, &ht), expected);
      EXPECT_EQ(LevenshteinDistance::distance_within(t, s, k, &ht, &hs), expected);
    }
  }
  // Equal lengths far apart and near; one text empty (the distance is the other's length).
  const std::u16string a = random_text(rng, 900, alphabet);
  for (const std::u16string& b : {random_text(rng, 900, alphabet), edited(a, 30), std::u16string()}) {
    const int plain = plain_distance(a, b);
    for (const int k : {plain - 1, plain, plain + 1}) {
      if (k < 0) continue;
      const UnitHistogram ha = UnitHistogram::of(a), hb = UnitHistogram::of(b);
      EXPECT_EQ(LevenshteinDistance::distance_within(a, b, k, &ha, &hb), plain <= k ? plain : -1) << k;
      EXPECT_EQ(LevenshteinDistance::distance_within(b, a, k), plain <= k ? plain : -1) << k;
    }
  }
}

// The bit-vector engine keeps its match tables for the next call: a call must see only its own
// pattern's units, whatever patterns came before it, including one too long to keep tables for.
TEST(LevenshteinDistance, BitVectorsSeeOnlyTheirOwnPatternFromCallToCall) {
  std::mt19937 rng(20261229);
  // Longer than any kept table: 20,000 units with a substitution at each end and one inside.
  const std::u16string huge = random_text(rng, 20000, u"abcdefghij");
  std::u16string huge_edited = huge;
  for (const std::size_t at : {std::size_t{0}, std::size_t{12345}, huge.size() - 1}) huge_edited[at] = u'#';
  EXPECT_EQ(LevenshteinDistance::bit_parallel_distance(huge, huge_edited, 0, huge.size(), huge.size(), 10), 3);
  EXPECT_EQ(LevenshteinDistance::bit_parallel_distance(huge, huge_edited, 0, huge.size(), huge.size(), 2), -1);
  for (std::size_t n : {65u, 200u, 700u}) {
    // A pattern of the same length of units the next one lacks: a bit of it left in the
    // tables would read as a match of the next text's x and y.
    const std::u16string other = random_text(rng, n, u"xy\u00e9");
    const std::u16string s = random_text(rng, n, u"ab");
    const std::u16string t = random_text(rng, n + 5, u"xyab");
    const int plain = plain_distance(s, t);
    for (int k : {plain - 1, plain, plain + 64}) {
      SCOPED_TRACE("n " + std::to_string(n) + " k " + std::to_string(k));
      EXPECT_EQ(LevenshteinDistance::bit_parallel_distance(other, other, 0, n, n, 0), 0);
      EXPECT_EQ(LevenshteinDistance::bit_parallel_distance(s, t, 0, s.size(), t.size(), k), plain <= k ? plain : -1);
    }
  }
}

// Bodies of a file of many near-identical members: the same case lines with another operator
// in each, a few lines gone or added. Their middles span dozens of words, so the band moves
// down the pattern, grows and narrows, and more than one column is worked at a time; held to
// the plain distance for bounds on either side of it.
std::u16string member_body(std::mt19937& rng, const std::u16string& op, std::size_t cases) {
  static const std::u16string kTypes[] = {u"Empty", u"Boolean", u"SByte", u"Byte", u"Int16", u"UInt16",
                                          u"Int32", u"UInt32", u"Int64", u"Double", u"String", u"Char"};
  std::uniform_int_distribution<std::size_t> type(0, std::size(kTypes) - 1);
  std::u16string body = u"Public Shared Function " + op + u"Object(ByVal left As Object, ByVal right As Object)\n";
  for (std::size_t c = 0; c < cases; ++c) {
    const std::u16string& x = kTypes[type(rng)];
    const std::u16string& y = kTypes[type(rng)];
    body += u"    Case TypeCode." + x + u" * s_TCMAX + TypeCode." + y + u"\n";
    body += u"        Return " + op + x + u"(Convert.To" + y + u"(left), right)\n";
  }
  return body + u"End Function\n";
}

std::u16string with_lines_changed(std::mt19937& rng, const std::u16string& text, int lines_dropped,
                                  const std::u16string& added) {
  std::vector<std::u16string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find(u'\n', at);
    lines.push_back(text.substr(at, end - at + 1));
    at = end + 1;
  }
  for (int d = 0; d < lines_dropped && lines.size() > 2; ++d)
    lines.erase(lines.begin() + 1 + static_cast<std::ptrdiff_t>(rng() % (lines.size() - 2)));
  lines.insert(lines.begin() + 1 + static_cast<std::ptrdiff_t>(rng() % (lines.size() - 1)), added);
  std::u16string out;
  for (const auto& line : lines) out += line;
  return out;
}

TEST(LevenshteinDistance, BitVectorsOverLongNearCopiesGiveThePlainDistance) {
  std::mt19937 rng(20261229);
  struct Shape {
    const char* name;
    std::u16string a, b;
  };
  std::vector<Shape> shapes;
  for (const std::size_t cases : {12u, 30u, 60u}) {
    std::mt19937 same(static_cast<unsigned>(cases));
    std::mt19937 again(static_cast<unsigned>(cases));
    const std::u16string add = member_body(same, u"Add", cases);
    const std::u16string subtract = member_body(again, u"Subtract", cases);
    shapes.push_back({"another operator", add, subtract});
    shapes.push_back({"lines dropped and added", add,
                      with_lines_changed(rng, subtract, 5, u"    ' Treat Char() as String for these cases\n")});
    // A long run in front of one of them: the best path starts along the empty prefix's row.
    shapes.push_back({"a run in front", add, std::u16string(300, u' ') + add.substr(40)});
    // A run only the shorter one holds, halfway: the best path goes straight down through it.
    const std::size_t half = add.size() / 2;
    shapes.push_back({"a run only in the shorter one", add.substr(0, half) + std::u16string(330, u'#') + add.substr(half),
                      add + std::u16string(500, u'~')});
    // Units beyond ASCII in both, and a pattern whose last word is whole.
    std::u16string accented = add;
    for (std::size_t at = 7; at < accented.size(); at += 97) accented[at] = u'\u00e9';
    shapes.push_back({"units beyond ASCII", accented, subtract.substr(0, 64 * (subtract.size() / 64))});
  }
  for (const auto& [name, a, b] : shapes) {
    const std::u16string& s = a.size() <= b.size() ? a : b;
    const std::u16string& t = a.size() <= b.size() ? b : a;
    const int plain = plain_distance(s, t);
    const int quarter = static_cast<int>(std::ceil(static_cast<double>(t.size()) * 0.25));
    for (const int k : {plain - 1, plain, plain + 1, plain + 200, quarter}) {
      if (k < 0) continue;
      SCOPED_TRACE(std::string(name) + " n " + std::to_string(s.size()) + " m " + std::to_string(t.size()) + " k " +
                   std::to_string(k));
      for (const auto columns : kBothColumnWays)
        for (const bool counted : {false, true})
          EXPECT_EQ(bit_vectors(s, t, k, columns, counted), plain <= k ? plain : -1);
    }
  }
}

// Bodies as a file's functions have them: lines of much the same letters in another order. The
// whole texts' histograms are close, and the remainders' histograms give the band up long before
// the corner's diagonal would. Held to the plain distance with bounds just under, at and just over
// it, through the common ends of either length (the middles' counts are taken from the whole
// histograms less the ends, or counted afresh where the ends are longer).
TEST(LevenshteinDistance, RemaindersGiveUpOnlyPairsBeyondTheBound) {
  std::mt19937 rng(20261230);
  static const std::u16string kLines[] = {u"    if (value == null) {\n", u"      return defaultValue;\n",
                                          u"    }\n", u"    final int size = list.size();\n",
                                          u"    for (int i = 0; i < size; i++) {\n", u"      result.add(list.get(i));\n",
                                          u"    checkNotNull(key, \"key\");\n", u"    return result;\n"};
  const auto body = [&](std::size_t lines) {
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kLines) - 1);
    std::u16string out;
    for (std::size_t l = 0; l < lines; ++l) out += kLines[pick(rng)];
    return out;
  };
  struct Shape {
    std::string name;
    std::u16string a, b;
  };
  std::vector<Shape> shapes;
  for (const std::size_t lines : {4u, 12u, 40u, 120u}) {
    const std::u16string a = body(lines);
    std::u16string shuffled = a;
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    shapes.push_back({"another body", a, body(lines)});
    shapes.push_back({"another body, a tenth longer", a, body(lines + lines / 10 + 1)});
    shapes.push_back({"the same units shuffled", a, shuffled});
    shapes.push_back({"a long common start", std::u16string(3000, u'x') + a, std::u16string(3000, u'x') + body(lines)});
    shapes.push_back({"short common ends", u"{\n" + a + u"}\n", u"{\n" + body(lines) + u"}\n"});
  }
  for (const auto& [name, a, b] : shapes) {
    const int plain = plain_distance(a, b);
    const int quarter = static_cast<int>(std::ceil(static_cast<double>(std::max(a.size(), b.size())) * 0.25));
    const UnitHistogram ha = UnitHistogram::of(a), hb = UnitHistogram::of(b);
    for (const int k : {plain - 1, plain, plain + 1, quarter}) {
      if (k < 0) continue;
      SCOPED_TRACE(name + " lengths " + std::to_string(a.size()) + " " + std::to_string(b.size()) + " k " +
                   std::to_string(k));
      EXPECT_EQ(LevenshteinDistance::distance_within(a, b, k, &ha, &hb), plain <= k ? plain : -1);
      EXPECT_EQ(LevenshteinDistance::distance_within(b, a, k, &hb, &ha), plain <= k ? plain : -1);
      EXPECT_EQ(LevenshteinDistance::distance_within(a, b, k, &ha, nullptr), plain <= k ? plain : -1);
    }
  }
}

// Past the common ends, a middle longer than one word with a unit inserted at either end:
// distance 2, all of it insertions, so the best path starts along the empty prefix's row.
TEST(LevenshteinDistance, InsertionsAtBothEndsOfALongMiddleAreWithinTheirBound) {
  const std::string a = std::string(40, 'a') + std::string(40, 'b');
  const std::string b = "z" + a + "y";
  const double ratio = 1.9 / static_cast<double>(b.size());  // a bound of 2
  EXPECT_EQ(bounded(a, b, ratio), 2);
  EXPECT_EQ(bounded(b, a, ratio), 2);
  EXPECT_EQ(bounded(a, b, 0.9 / static_cast<double>(b.size())), -1);
}

// A bound in code units below the ratio's: the exact distance while it is within, -1 past it,
// whichever engine the middle goes to; and the ratio's own bound answers as the ratio does.
TEST(LevenshteinDistance, ABoundInUnitsAnswersAsTheRatioWouldUpToIt) {
  std::mt19937 rng(20261230);
  const std::u16string alphabet = u"abcdéx";
  for (std::size_t n : {10u, 64u, 65u, 300u}) {
    for (int round = 0; round < 6; ++round) {
      const std::u16string s = random_text(rng, n, alphabet);
      std::u16string t = s;
      std::uniform_int_distribution<std::size_t> pos(0, t.size() - 1);
      for (int e = 0; e < 1 + round * static_cast<int>(n) / 20; ++e) t[pos(rng)] = u'z';
      const std::u16string a = with_middle(s), b = with_middle(t);
      const int plain = plain_distance(a, b);
      SCOPED_TRACE("n " + std::to_string(n) + " round " + std::to_string(round) + " distance " + std::to_string(plain));
      for (int k : {0, plain - 1, plain, plain + 1, plain + 40})
        if (k >= 0) EXPECT_EQ(LevenshteinDistance::distance_within(a, b, k), plain <= k ? plain : -1) << "k " << k;
      EXPECT_EQ(LevenshteinDistance::distance_within(a, b, -1), -1);
      const int k = LevenshteinDistance::bound_for(std::max(a.size(), b.size()), 0.25);
      EXPECT_EQ(LevenshteinDistance::distance_within(a, b, k), LevenshteinDistance::bounded_distance(a, b, 0.25));
    }
  }
}

TEST(LevenshteinDistance, CountsUtf16CodeUnits) {
  // U+1F600 is two code units: replacing it by one letter costs two edits.
  EXPECT_EQ(utf16_code_units("a\xF0\x9F\x98\x80").size(), 3u);
  EXPECT_EQ(bounded("xx\xF0\x9F\x98\x80yy", "xxzyy", 1.0), 2);
  // Accented letters are one unit each and are told apart (no folding).
  EXPECT_EQ(bounded("caf\xC3\xA9", "cafe", 1.0), 1);
  // A malformed byte stands for U+FFFD, one unit; the count agrees with the conversion.
  EXPECT_EQ(utf16_code_units("a\xFF" "b"), u"a\uFFFDb");
  for (const char* text : {"", "abc", "a\xF0\x9F\x98\x80", "\x80\x80\x80", "caf\xC3\xA9", "\xE2\x82"})
    EXPECT_EQ(hotspots_lumora::algorithms::utf16_unit_count(text), utf16_code_units(text).size()) << text;
  // Bodies of more than a thousand units, with a pair of units and a malformed byte at, before
  // and after each multiple of 16 and 1024 they pass.
  for (const std::size_t before : {1007, 1008, 1009, 1020, 1021, 1022, 1023, 1024, 1025, 2047, 2048}) {
    const std::string text = std::string(before, 'a') + "\xF0\x9F\x98\x80" + std::string(before, 'b') + "\xC3\xA9\xFF";
    EXPECT_EQ(utf16_code_units(text),
              std::u16string(before, u'a') + u"\U0001F600" + std::u16string(before, u'b') + u"\u00E9\uFFFD")
        << before;
  }
}

// ---- distances continued after an edit

// A function body of `lines` lines, each told apart by its number.
std::u16string body_lines(int lines, std::u16string_view tag = u"r") {
  std::u16string out = u"public int handle(int a) {\n";
  for (int i = 0; i < lines; ++i) {
    const std::string n = std::to_string(i);
    out += u"    if (a > ";
    out += std::u16string(n.begin(), n.end());
    out += u") ";
    out += tag;
    out += u" += a;\n";
  }
  return out + u"}\n";
}

// The text with its line `line` (counted from 0) replaced, or removed when `by` is null.
std::u16string with_line(const std::u16string& text, std::size_t line, const char16_t* by) {
  std::size_t from = 0;
  for (std::size_t l = 0; l < line; ++l) from = text.find(u'\n', from) + 1;
  const std::size_t to = text.find(u'\n', from) + 1;
  return text.substr(0, from) + (by ? std::u16string(by) + u"\n" : u"") + text.substr(to);
}

// Each edit of a text (the columns) leaves its distance to the other text (the rows) as a fresh
// computation of the edited text gives it, whether the edit comes before, inside or after the
// states kept; and so does the edit of the edit, continued from the continued trail.
TEST(DistanceTrail, AnEditedTextContinuesToThePlainDistance) {
  const std::u16string original = body_lines(40);
  struct Edit {
    const char* what;
    std::u16string after;
  };
  const std::vector<Edit> edits = {
      {"identical", original},
      {"the first line changed", with_line(original, 0, u"private long handle(long a) {")},
      {"a middle line changed", with_line(original, 20, u"    if (a > 20) r -= a * 2;")},
      {"the last line changed", with_line(original, 41, u"} // end")},
      {"a line added", with_line(original, 20, u"    r = 0;\n    if (a > 20) r += a;")},
      {"a line removed", with_line(original, 20, nullptr)},
      {"the end grown", original + u"// more\n// and more\n"},
      {"the end cut", original.substr(0, original.size() - 60)},
      {"cut to one unit", original.substr(0, 1)},
      {"emptied", u""},
      {"a unit beyond ASCII typed", with_line(original, 30, u"    if (a > 30) r += a; // \u00e9\u4e2d")},
  };
  // Rows alike, unlike, of another family and beyond ASCII; of one word and of several; none.
  const std::vector<std::u16string> others = {body_lines(40, u"s"), body_lines(3), body_lines(60, u"q"),
                                              with_line(body_lines(40), 7, u"\u4e2d\u00e9 x"), u"", u"}"};
  for (const auto& rows : others) {
    SCOPED_TRACE("rows of " + std::to_string(rows.size()) + " units");
    const DistanceTrail before(rows, original);
    ASSERT_EQ(before.distance(), plain_distance(original, rows));
    EXPECT_EQ(before.computed_columns(), original.size());
    for (const auto& e : edits) {
      SCOPED_TRACE(e.what);
      const DistanceTrail after(before, original, rows, e.after);
      EXPECT_EQ(after.distance(), plain_distance(e.after, rows));
      // The edit of the edit: a line further down changed too.
      const std::u16string again = e.after + u"x";
      EXPECT_EQ(DistanceTrail(after, e.after, rows, again).distance(), plain_distance(again, rows));
    }
  }
}

// Only the columns from the last state kept before the edit on are computed: a keystroke at the
// end of a long text costs a few columns, one at its start all of them.
TEST(DistanceTrail, OnlyTheColumnsFromTheEditOnAreComputed) {
  const std::u16string original = body_lines(200);
  const std::u16string rows = body_lines(200, u"s");
  const DistanceTrail before(rows, original);
  const std::u16string typed_at_end = with_line(original, 200, u"    if (a > 199) r += a; // typed");
  const DistanceTrail at_end(before, original, rows, typed_at_end);
  EXPECT_EQ(at_end.distance(), plain_distance(typed_at_end, rows));
  EXPECT_LT(at_end.computed_columns(), typed_at_end.size() / 10);
  const std::u16string typed_at_start = u"x" + original;
  EXPECT_EQ(DistanceTrail(before, original, rows, typed_at_start).computed_columns(), typed_at_start.size());
  // What a continuation would cost is known before it runs, in words of its columns.
  const std::size_t words = (rows.size() + 63) / 64;
  EXPECT_EQ(before.words_to_continue(rows.size(), original, typed_at_end), at_end.computed_columns() * words);
  EXPECT_EQ(before.words_to_continue(rows.size(), original, typed_at_start),
            DistanceTrail::words_to_start(rows.size(), typed_at_start.size()));
  const std::size_t prefix = std::mismatch(original.begin(), original.end(), typed_at_end.begin()).first - original.begin();
  EXPECT_EQ(DistanceTrail::words_to_continue_at(rows.size(), typed_at_end.size(), prefix),
            before.words_to_continue(rows.size(), original, typed_at_end));
  // States that do not fit what they are said to be of are not continued from.
  const std::u16string other_rows = rows + u"y";
  const DistanceTrail other(before, original, other_rows, typed_at_end);
  EXPECT_EQ(other.distance(), plain_distance(typed_at_end, other_rows));
  EXPECT_EQ(other.computed_columns(), typed_at_end.size());
  const DistanceTrail wrong_columns(before, original.substr(0, 100), rows, typed_at_end);
  EXPECT_EQ(wrong_columns.distance(), plain_distance(typed_at_end, rows));
}

}  // namespace
