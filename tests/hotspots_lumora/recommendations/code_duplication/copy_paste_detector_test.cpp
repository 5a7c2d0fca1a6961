// Clone clusters, the clone ratio, the size guard, cancellation between pairs, the
// comment stripping of PowerShell bodies, and a file compared again after an edit.
#include <gtest/gtest.h>
#include <xxhash.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "hotspots_lumora/recommendations/code_duplication/copy_paste_detector.hpp"
#include "hotspots_lumora/recommendations/code_properties_json.hpp"
#include "tidemark/complexity/loco.hpp"
#include "veltarion/cache/core.hpp"

namespace {

namespace cd = hotspots_lumora::recommendations::code_duplication;
using hotspots_lumora::recommendations::brivance::default_penalty_point_thresholds;
using veltarion::util::Number;
using veltarion::util::Rational;

cd::FunctionIdentity id(const std::string& name, std::int64_t start) { return {name, start, start + 10}; }

cd::ComparedPair clone(const cd::FunctionIdentity& a, const cd::FunctionIdentity& b) { return {a, b, {90, false}}; }

// Clusters compared as lists of sets.
std::vector<std::vector<std::string>> names(const std::vector<cd::CloneCluster>& clusters) {
  std::vector<std::vector<std::string>> out;
  for (const auto& c : clusters) {
    std::vector<std::string> n;
    for (const auto& f : c) n.push_back(f.name);
    std::sort(n.begin(), n.end());
    out.push_back(n);
  }
  return out;
}

TEST(CloneClusters, PairsJoinTheClustersThatHoldEitherFunction) {
  const auto a = id("a", 1), b = id("b", 20), c = id("c", 40), d = id("d", 60);
  struct Case {
    const char* what;
    std::vector<cd::ComparedPair> pairs;
    std::vector<std::vector<std::string>> clusters;
  };
  const std::vector<Case> cases = {
      {"one pair", {clone(a, b)}, {{"a", "b"}}},
      {"two apart, newest first", {clone(a, b), clone(c, d)}, {{"c", "d"}, {"a", "b"}}},
      {"a pair inside a cluster starts a new one", {clone(a, b), clone(a, c), clone(b, c)}, {{"b", "c"}, {"a", "b", "c"}}},
      {"clusters grow, never merge", {clone(a, d), clone(b, c), clone(b, d)}, {{"b", "c", "d"}, {"a", "b", "d"}}},
      {"a function is never its own clone", {clone(a, a)}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(names(cd::clone_clusters_in(c.pairs)), c.clusters);
  }
}

TEST(CloneStatistics, CountsDistinctFunctionsAndAnExactRatio) {
  const auto a = id("a", 1), b = id("b", 20), c = id("c", 40), d = id("d", 60);
  auto three = cd::clone_statistics(3, cd::clone_clusters_in({clone(a, b)}));
  EXPECT_EQ(three.n_clones, 2);
  EXPECT_TRUE(three.clone_ratio.identical(Number(Rational(2, 3))));
  EXPECT_EQ(three.fns_with_duplicated_code, (std::vector<cd::FunctionIdentity>{a, b}));

  auto four = cd::clone_statistics(4, cd::clone_clusters_in({clone(a, d), clone(b, c), clone(b, d)}));
  EXPECT_EQ(four.n_clones, 4);
  EXPECT_TRUE(four.clone_ratio.identical(Number(1)));
  EXPECT_EQ(four.fns_with_duplicated_code, (std::vector<cd::FunctionIdentity>{a, b, c, d}));  // by start line

  auto ten = cd::clone_statistics(10, cd::clone_clusters_in({clone(a, b), clone(c, d)}));
  EXPECT_TRUE(ten.clone_ratio.identical(Number(Rational(2, 5))));

  auto none = cd::clone_statistics(0, {});
  EXPECT_EQ(none.n_clones, 0);
  EXPECT_TRUE(none.clone_ratio.identical(Number(0)));  // the exact 0, not 0.0
  EXPECT_FALSE(none.fns_with_duplicated_code);
  EXPECT_FALSE(none.duplicated_code_clusters);
}

// A body of `lines` lines: the same statements, with the last one naming `variant`.
std::string body(int lines, const std::string& variant) {
  std::string out;
  for (int i = 0; i < lines - 1; ++i) out += "  total = total + compute(" + std::to_string(i) + ");\n";
  return out + "  return " + variant + ";\n";
}

cd::FunctionRecord record(const std::string& name, std::int64_t start, std::string text) {
  return {name, start, start + 11, std::move(text), 12};
}

TEST(CopyPasteIndex, ComparesEveryPairOfAFile) {
  const std::vector<cd::FunctionRecord> fns = {
      record("a", 1, body(12, "total")),
      record("b", 20, body(12, "totals")),
      record("c", 40, "  completely(different);\n  and(unrelated);\n  nothing(alike);\n  at(all);\n  here(ok);\n"
                      "  x(1);\n  y(2);\n  z(3);\n  w(4);\n  v(5);\n  u(6);\n  t(7);\n"),
  };
  const std::string text(1000, 'x');
  const auto index = cd::copy_paste_index({text, "src/Foo.java", 100}, default_penalty_point_thresholds(), fns);
  EXPECT_EQ(index.n_clones, 2);
  EXPECT_TRUE(index.clone_ratio.identical(Number(Rational(2, 3))));
  ASSERT_TRUE(index.duplicated_code_clusters);
  EXPECT_EQ(names(*index.duplicated_code_clusters), (std::vector<std::vector<std::string>>{{"a", "b"}}));
}

void expect_same_index(const cd::CopyPasteIndex& got, const cd::CopyPasteIndex& fresh);

// The clones among every pair of `fns`, each pair compared on its own.
std::vector<cd::ComparedPair> clones_compared_alone(const std::vector<cd::FunctionRecord>& fns,
                                                    const hotspots_lumora::recommendations::brivance::Thresholds& ths) {
  std::vector<cd::ComparedPair> clones;
  for (std::size_t i = 0; i < fns.size(); ++i)
    for (std::size_t j = i + 1; j < fns.size(); ++j) {
      const cd::SimilarityResult r = cd::similarity_in_percent(fns[i], fns[j], ths);
      if (!r.ignored) clones.push_back({cd::identity_of(fns[i]), cd::identity_of(fns[j]), r});
    }
  return clones;
}

// Pairs settled by sizes alone (both functions under the minimum length, bodies further apart in
// length than the bound) come out as comparing every pair in full would have them: functions just
// under, at and just over the minimum length, and bodies whose distance is just under, at and just
// over the bound of their lengths.
TEST(CopyPasteIndex, PairsSettledBySizesComeOutAsTheirFullComparison) {
  const auto ths = default_penalty_point_thresholds();
  const auto min_lines = static_cast<std::int64_t>(
      ths.number(hotspots_lumora::recommendations::brivance::Th::duplication_min_fn_length_loc)->to_double());
  const std::string base = body(12, "total");  // 300 characters and more
  const auto longer = [&](std::size_t extra) { return base + std::string(extra, '#'); };
  // The bound of two bodies is a quarter of the longer one, rounded up: `extra` units appended to
  // the base are within it while extra <= ceil((|base| + extra) / 4).
  std::size_t at_bound = 0;
  while (at_bound + 1 <= (base.size() + at_bound + 1 + 3) / 4) ++at_bound;
  struct Fn {
    std::string name;
    std::string text;
    std::int64_t lines;
  };
  const std::vector<Fn> table = {
      {"short", base, min_lines - 1},
      {"short copy", base, min_lines - 1},  // alike, but both too short
      {"at the minimum", base, min_lines},
      {"over the minimum", base, min_lines + 1},
      {"just under the bound", longer(at_bound - 1), min_lines},
      {"at the bound", longer(at_bound), min_lines},
      {"just over the bound", longer(at_bound + 1), min_lines},
      {"far longer", longer(3 * base.size()), min_lines},
      {"unrelated", std::string(base.size(), 'q'), min_lines},
  };
  std::vector<cd::FunctionRecord> fns;
  for (std::size_t i = 0; i < table.size(); ++i)
    fns.push_back({table[i].name, static_cast<std::int64_t>(20 * i + 1), static_cast<std::int64_t>(20 * i + 12),
                   table[i].text, table[i].lines});
  const std::vector<cd::ComparedPair> full = clones_compared_alone(fns, ths);
  // The table straddles both edges: the base is a clone of the body at the bound but not of the
  // one just over it, and of a function at the minimum length but two short ones are not clones.
  const auto cloned = [&](const std::string& a, const std::string& b) {
    return std::any_of(full.begin(), full.end(), [&](const cd::ComparedPair& p) { return p.f1.name == a && p.f2.name == b; });
  };
  EXPECT_TRUE(cloned("at the minimum", "at the bound"));
  EXPECT_FALSE(cloned("at the minimum", "just over the bound"));
  EXPECT_TRUE(cloned("short", "at the minimum"));
  EXPECT_FALSE(cloned("short", "short copy"));
  const auto fresh = cd::clone_statistics(fns.size(), cd::clone_clusters_in(full));
  expect_same_index(cd::copy_paste_index({"text", "src/Sizes.java", 200}, ths, fns), fresh);
}

// The same edges in a file of enough functions that its pairs are sized up ahead of their
// comparison, each body's bound taken once: a pair's bound is its longer body's (whichever of the
// two comes first), a pair within it by length or by letters is compared, and one a unit beyond
// it is not. Bodies at the bound by length (units appended) and by letters (units replaced by
// one the base lacks) straddle the edge on either side of the base.
TEST(CopyPasteIndex, PairsAtTheBoundAreFoundWhenSizedUpAhead) {
  const auto ths = default_penalty_point_thresholds();
  const std::string base = body(12, "total");
  const auto bound_of = [](std::size_t units) { return (units + 3) / 4; };  // a quarter, rounded up
  std::size_t appended = 0;  // the most units appended that stay within the longer body's bound
  while (appended + 1 <= bound_of(base.size() + appended + 1)) ++appended;
  const auto with_appended = [&](std::size_t extra) { return base + std::string(extra, '#'); };
  const auto with_replaced = [&](std::size_t replaced) {
    std::string text = base;
    for (std::size_t i = 0; i < replaced; ++i) text[i * (text.size() / replaced)] = '#';
    return text;
  };
  struct Case {
    std::string name;
    std::string text;
  };
  const std::vector<Case> table = {
      {"appended at the bound, before", with_appended(appended)},
      {"appended over the bound, before", with_appended(appended + 1)},
      {"base", base},
      {"appended at the bound, after", with_appended(appended)},
      {"appended over the bound, after", with_appended(appended + 1)},
      {"replaced at the bound", with_replaced(bound_of(base.size()))},
      {"replaced over the bound", with_replaced(bound_of(base.size()) + 1)},
  };
  std::vector<cd::FunctionRecord> fns;
  for (const auto& c : table) fns.push_back({c.name, 0, 0, c.text, 12});
  // Unrelated functions of lengths near the base's, so that there are pairs enough to look ahead.
  for (int i = 0; fns.size() < 24; ++i)
    fns.push_back({"other " + std::to_string(i), 0, 0, std::string(base.size() - 10 + i, static_cast<char>('a' + i)), 12});
  for (std::size_t i = 0; i < fns.size(); ++i) {
    fns[i].start_line = static_cast<std::int64_t>(20 * i + 1);
    fns[i].end_line = fns[i].start_line + 11;
  }
  const std::vector<cd::ComparedPair> alone = clones_compared_alone(fns, ths);
  // The table straddles the edge on every side of the base.
  for (const auto& [other, clone] : std::vector<std::pair<std::string, bool>>{
           {"appended at the bound, before", true},
           {"appended over the bound, before", false},
           {"appended at the bound, after", true},
           {"appended over the bound, after", false},
           {"replaced at the bound", true},
           {"replaced over the bound", false}}) {
    const bool found = std::any_of(alone.begin(), alone.end(), [&](const cd::ComparedPair& p) {
      return (p.f1.name == other && p.f2.name == "base") || (p.f1.name == "base" && p.f2.name == other);
    });
    EXPECT_EQ(found, clone) << other;
  }
  const auto fresh = cd::clone_statistics(fns.size(), cd::clone_clusters_in(alone));
  expect_same_index(cd::copy_paste_index({"text", "src/Edges.java", 300}, ths, fns), fresh);
}

// Functions of a few families of long, alike bodies, each member with edits of its own at its
// own places: enough similar pairs that their distances are worked out ahead, on several threads
// where the machine has the cores. Every pair must come out as comparing it alone does.
std::vector<cd::FunctionRecord> many_similar_functions() {
  std::vector<cd::FunctionRecord> fns;
  std::uint32_t seed = 12345;
  const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFu; };
  for (int family = 0; family < 4; ++family) {
    std::string base;
    const std::string words[] = {"combine", "records.lookup", "wrapper->visit", "queue.offer"};
    for (int line = 0; line < 60; ++line)
      base += std::string(2 + (line + family) % 5, ' ') + words[(line * (family + 1)) % 4] + "(" +
              std::to_string(line * (family + 3)) + ", " + words[family] + ");\n";
    for (int member = 0; member < 12; ++member) {
      std::string text = base;
      // From a few edits (clones) to many (beyond the bound of a quarter of the body).
      for (int edit = 0; edit < member * member * 10; ++edit) text[next() % text.size()] = static_cast<char>('a' + next() % 26);
      const auto start = static_cast<std::int64_t>(fns.size() * 70 + 1);
      fns.push_back({"f" + std::to_string(family) + "_" + std::to_string(member), start, start + 61, text, 60});
    }
  }
  return fns;
}

TEST(CopyPasteIndex, ManySimilarFunctionsCompareAsEachPairAlone) {
  const auto ths = default_penalty_point_thresholds();
  const auto fns = many_similar_functions();
  const std::vector<cd::ComparedPair> alone = clones_compared_alone(fns, ths);
  // Both kinds of pair are there: clones within a family, and members edited too far apart.
  ASSERT_GT(alone.size(), 40u);
  ASSERT_LT(alone.size(), fns.size() * (fns.size() - 1) / 2 - 100);
  const auto fresh = cd::clone_statistics(fns.size(), cd::clone_clusters_in(alone));
  expect_same_index(cd::copy_paste_index({"text", "src/Many.java", 3000}, ths, fns), fresh);
}

// Every pair of the bodies of many_similar_functions, as the comparison hands them ahead.
struct SimilarPairs {
  std::vector<std::shared_ptr<const cd::PreparedBody>> bodies;
  std::vector<std::pair<const cd::PreparedBody*, const cd::PreparedBody*>> pairs;
};

SimilarPairs similar_pairs() {
  SimilarPairs out;
  for (const auto& f : many_similar_functions())
    out.bodies.push_back(std::make_shared<const cd::PreparedBody>(cd::prepare_body(f.body)));
  for (std::size_t i = 0; i < out.bodies.size(); ++i)
    for (std::size_t j = i + 1; j < out.bodies.size(); ++j) out.pairs.emplace_back(out.bodies[i].get(), out.bodies[j].get());
  return out;
}

TEST(DistancesAhead, EachIsTheDistanceOfItsPairAndNoneIsLeftOutOfMuchWork) {
  const SimilarPairs similar = similar_pairs();
  const auto& pairs = similar.pairs;
  const double max_distance = 0.25;
  const auto ahead = cd::distances_ahead(pairs, max_distance);
  ASSERT_EQ(ahead.size(), pairs.size());
  std::size_t worked_out = 0;
  for (std::size_t p = 0; p < pairs.size(); ++p) {
    const int alone = cd::levenshtein(*pairs[p].first, *pairs[p].second, max_distance);
    if (ahead[p]) {
      ++worked_out;
      EXPECT_EQ(*ahead[p], alone) << "pair " << p;
    } else if (worked_out > 0) {
      // Left out only where sizes settle it: beyond the bound at once.
      EXPECT_EQ(alone, -1) << "pair " << p;
    }
  }
  if (std::thread::hardware_concurrency() > 1) EXPECT_GT(worked_out, 40u);
}

// A pair whose distance the memo holds, in the review's own cache or in the tier behind it (the
// entries a server ships a worker with a file), is not worked out ahead: the comparison takes
// the distance from there.
TEST(DistancesAhead, PairsTheMemoHoldsAreLeftToIt) {
  namespace cache = veltarion::cache;
  const SimilarPairs similar = similar_pairs();
  const auto& pairs = similar.pairs;
  const double max_distance = 0.25;
  const auto worked_out = [&](const cache::CachePtr& c) {
    const auto ahead =
        cache::with_tag_cache(cache::kFnScoresTag, c, [&] { return cd::distances_ahead(pairs, max_distance); });
    return std::count_if(ahead.begin(), ahead.end(), [](const auto& d) { return d.has_value(); });
  };
  const auto server = cache::make_cache(cache::inf());
  cache::with_tag_cache(cache::kFnScoresTag, server, [&] {
    for (const auto& [a, b] : pairs) (void)cd::levenshtein(*a, *b, max_distance);
  });
  cache::CacheConfig tiered = cache::inf();
  tiered.upstream = server;
  EXPECT_EQ(worked_out(server), 0);
  EXPECT_EQ(worked_out(cache::make_cache(tiered)), 0);
  if (std::thread::hardware_concurrency() > 1) EXPECT_GT(worked_out(cache::make_cache(cache::inf())), 40);
}

TEST(CopyPasteIndex, NoPairWithFewerThanTwoFunctions) {
  const auto index = cd::copy_paste_index({"x", "a.java", 1}, default_penalty_point_thresholds(),
                                          {record("a", 1, body(12, "total"))});
  EXPECT_EQ(index.n_clones, 0);
  EXPECT_TRUE(index.clone_ratio.identical(Number(0)));
}

TEST(CopyPasteIndex, FilesOverTheSizeLimitsAreNotCompared) {
  EXPECT_TRUE(cd::small_enough_to_run_copy_paste("short", 5000));
  EXPECT_FALSE(cd::small_enough_to_run_copy_paste("short", 5001));
  EXPECT_TRUE(cd::small_enough_to_run_copy_paste(std::string(1000000, 'a'), 1));
  EXPECT_FALSE(cd::small_enough_to_run_copy_paste(std::string(1000001, 'a'), 1));
  // Characters count as UTF-16 code units: 500,000 characters outside the basic plane are 1,000,000.
  std::string astral;
  for (int i = 0; i < 500000; ++i) astral += "\xF0\x9F\x98\x80";
  EXPECT_TRUE(cd::small_enough_to_run_copy_paste(astral, 1));
  EXPECT_FALSE(cd::small_enough_to_run_copy_paste(astral + "a", 1));

  const std::vector<cd::FunctionRecord> clones = {record("a", 1, body(12, "t")), record("b", 20, body(12, "t"))};
  const auto index = cd::copy_paste_index({"x", "a.java", 5001}, default_penalty_point_thresholds(), clones);
  EXPECT_EQ(index.n_clones, 0);
  EXPECT_TRUE(index.clone_ratio.identical(Number(0.0)));  // the floating 0.0 of a file not compared
  EXPECT_FALSE(index.fns_with_duplicated_code);
}

TEST(CopyPasteIndex, AnInterruptedThreadStopsAtTheNextPairAndIsCleared) {
  const std::vector<cd::FunctionRecord> clones = {record("a", 1, body(12, "t")), record("b", 20, body(12, "t"))};
  auto token = veltarion::util::CancellationToken::create();
  veltarion::util::CancellationScope scope(token);
  token->cancel();
  try {
    (void)cd::copy_paste_index({"x", "a.java", 10}, default_penalty_point_thresholds(), clones);
    FAIL() << "expected the interruption";
  } catch (const veltarion::util::Interrupted& e) {
    EXPECT_STREQ(e.what(), "Code Similarity detection has been interrupted.");
  }
  EXPECT_FALSE(token->cancelled());
}

TEST(CommentStripping, PowerShellBodiesLoseCommentsAndWhitespace) {
  const auto rule = tidemark::complexity::language_rules_for("x.ps1");
  struct Case {
    const char* what;
    std::string body;
    std::string expected;
    std::int64_t lines;
  };
  const std::vector<Case> cases = {
      {"line and block comments",
       "function f {\n  # note\n  $a = 1\n  <#\n  #>\n  return $a\n}", "functionf{$a=1return$a}", 4},
      {"both markers on one line drop it whole; a lone closing marker is code",
       "$x = 1 <# c #>\n$y = 2 #>\n", "$y=2#>", 1},
      {"only comments", "# a\n# b\n", "", 0},
      {"empty body is one empty line", "", "", 1},
      {"CRLF, a blank line kept, trailing blank lines dropped", "a\r\n\r\nb\r\n\r\n", "ab", 3},
      {"an unclosed block drops the rest", "a\n<#\nb\nc\n", "a", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto out = cd::remove_commented_lines(*rule, {"f", 1, 9, c.body, 99});
    EXPECT_EQ(out.body, c.expected);
    EXPECT_EQ(out.lines, c.lines);
  }
}

TEST(CommentStripping, OtherLanguagesKeepTheirRecords) {
  const std::vector<cd::FunctionRecord> fns = {{"f", 1, 3, "// c\n  int a;\n", 2}};
  for (const char* path : {"A.java", "a.py", "README", "x.unknownext"}) {
    const auto out = cd::strip_comments_from_code(path, fns);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].body, fns[0].body);
    EXPECT_EQ(out[0].lines, 2);
  }
  // The extension in any letter case picks the PowerShell rule, to which "//" is code.
  EXPECT_EQ(cd::strip_comments_from_code("SCRIPT.PS1", fns)[0].body, "//cinta;");
}

}  // namespace

namespace {

TEST(CopyPasteIndex, StoredFormKeepsTheTwoZerosApart) {
  namespace hr = hotspots_lumora::recommendations;
  hr::Segment over;
  cd::merge_into(over, cd::no_code_clones());
  hr::Segment compared;
  cd::merge_into(compared, cd::clone_statistics(3, {}));
  EXPECT_EQ(hr::segment_to_json(over)["clone-ratio"].dump(), "0.0");
  EXPECT_EQ(hr::segment_to_json(compared)["clone-ratio"].dump(), "0");

  hr::Segment cloned;
  cd::merge_into(cloned, cd::clone_statistics(4, cd::clone_clusters_in({clone(id("a", 1), id("b", 20))})));
  const auto json = hr::segment_to_json(cloned);
  EXPECT_EQ(json["n-clones"], 2);
  EXPECT_EQ(json["fns-with-duplicated-code"].size(), 2u);
  ASSERT_EQ(json["duplicated-code-clusters"].size(), 1u);
  const hr::Segment back = hr::segment_from_json(json);
  ASSERT_TRUE(back.duplicated_code_clusters);
  EXPECT_EQ(hr::segment_to_json(back), json);
}

}  // namespace

// ---- a file compared again through the review's function-score cache

namespace {

namespace cache = veltarion::cache;

struct Fn {
  std::string name;
  std::string body;
};

// Functions of 12 lines placed one after another, as a parse hands them over.
std::vector<cd::FunctionRecord> laid_out(const std::vector<Fn>& fns) {
  std::vector<cd::FunctionRecord> out;
  std::int64_t start = 3;
  for (const auto& f : fns) {
    out.push_back({f.name, start, start + 11, f.body, 12});
    start += 14;
  }
  return out;
}

std::string unlike(int seed) {
  std::string out;
  for (int i = 0; i < 12; ++i) out += "  v" + std::to_string(seed) + " = w(" + std::to_string(seed * 31 + i * 7) + ");\n";
  return out;
}

// Two families of near-copies, one pair of equal bodies and two functions of their own.
std::vector<Fn> original_file() {
  return {{"a1", body(12, "alpha")}, {"b1", body(12, "x") + "  beta();\n"}, {"u1", unlike(1)},
          {"a2", body(12, "alphas")}, {"e1", body(12, "same")},              {"b2", body(12, "y") + "  beta();\n"},
          {"e2", body(12, "same")},   {"u2", unlike(2)},                     {"a3", body(12, "alpha3")}};
}

cd::CopyPasteIndex index_of(const std::vector<Fn>& fns, const cd::Thresholds& ths) {
  return cd::copy_paste_index({"text", "src/Edited.java", 200}, ths, laid_out(fns));
}

void expect_same_index(const cd::CopyPasteIndex& got, const cd::CopyPasteIndex& fresh) {
  EXPECT_EQ(got.n_clones, fresh.n_clones);
  EXPECT_TRUE(got.clone_ratio.identical(fresh.clone_ratio));
  EXPECT_EQ(got.fns_with_duplicated_code, fresh.fns_with_duplicated_code);
  EXPECT_EQ(got.duplicated_code_clusters, fresh.duplicated_code_clusters);
}

hotspots_lumora::recommendations::brivance::Thresholds with_min_similarity(double share) {
  auto ths = default_penalty_point_thresholds();
  ths.set(hotspots_lumora::recommendations::brivance::Th::duplication_min_similarity_for_copy_paste, Number(share));
  return ths;
}

TEST(CopyPasteIndexAfterAnEdit, EqualsAFreshComparisonOfTheEditedFile) {
  using Edit = std::function<void(std::vector<Fn>&)>;
  struct Case {
    const char* what;
    Edit edit;
  };
  const std::vector<Case> cases = {
      {"unchanged", [](auto&) {}},
      {"a line of a copy changed", [](auto& f) { f[3].body += "  edited();\n"; }},
      {"a copy rewritten", [](auto& f) { f[0].body = unlike(9); }},
      {"an own function made a copy", [](auto& f) { f[2].body = body(12, "alpha2"); }},
      {"a function added", [](auto& f) { f.insert(f.begin() + 4, Fn{"a4", body(12, "alpha4")}); }},
      {"a function removed", [](auto& f) { f.erase(f.begin() + 1); }},
      {"a copy renamed", [](auto& f) { f[3].name = "renamed"; }},
      {"a function duplicated", [](auto& f) { f.insert(f.begin() + 2, f[5]); }},
      {"an equal body made a third time", [](auto& f) { f.push_back(Fn{"e3", body(12, "same")}); }},
      {"a function moved to the front", [](auto& f) { std::rotate(f.begin(), f.begin() + 8, f.end()); }},
      {"the order reversed", [](auto& f) { std::reverse(f.begin(), f.end()); }},
      {"all but one removed", [](auto& f) { f.resize(1); }},
      {"every function removed", [](auto& f) { f.clear(); }},
  };
  const auto ths = default_penalty_point_thresholds();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto warm = cache::make_cache(cache::inf());
    auto fns = original_file();
    cache::with_tag_cache(cache::kFnScoresTag, warm, [&] { (void)index_of(fns, ths); });
    c.edit(fns);
    const auto once = cache::with_tag_cache(cache::kFnScoresTag, warm, [&] { return index_of(fns, ths); });
    expect_same_index(once, index_of(fns, ths));
    // And the edit of the edit: the comparison kept is the edited file's.
    fns.push_back(Fn{"late", body(12, "alpha5")});
    const auto twice = cache::with_tag_cache(cache::kFnScoresTag, warm, [&] { return index_of(fns, ths); });
    expect_same_index(twice, index_of(fns, ths));
  }
  // The original does have clones for the table to mean anything.
  EXPECT_GE(index_of(original_file(), ths).n_clones, 7);
}

TEST(CopyPasteIndexAfterAnEdit, OtherThresholdsCompareAfresh) {
  const auto warm = cache::make_cache(cache::inf());
  const auto fns = original_file();
  const auto loose = with_min_similarity(0.75), strict = with_min_similarity(0.99);
  ASSERT_NE(index_of(fns, loose).n_clones, index_of(fns, strict).n_clones);
  for (const auto* ths : {&loose, &strict, &loose}) {
    const auto got = cache::with_tag_cache(cache::kFnScoresTag, warm, [&] { return index_of(fns, *ths); });
    expect_same_index(got, index_of(fns, *ths));
  }
}

// The pairs of two unchanged functions are taken from the last comparison of the same part of
// the file: their distances are not even looked up again.
TEST(CopyPasteIndexAfterAnEdit, ComparesOnlyThePairsOfTheEditedFunctions) {
  const auto ths = default_penalty_point_thresholds();
  const auto server = cache::make_cache(cache::inf());
  auto fns = original_file();
  cache::with_tag_cache(cache::kFnScoresTag, server, [&] { (void)index_of(fns, ths); });
  // The distances a cache holds, as the content hashes of their two bodies.
  const auto distances_in = [](const cache::CachePtr& c) {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    for (const auto& [key, stored] : c->entries())
      if (key.fn_id.name().find("levenshtein") != std::string::npos)
        out.emplace_back(key.call_key.items()[0].as_int(), key.call_key.items()[2].as_int());
    return out;
  };
  ASSERT_GT(distances_in(server).size(), 3u) << "the near-copies need the dynamic program";

  // The file's test code, compared in between, keeps a comparison of its own.
  const std::vector<Fn> tests = {{"t1", body(12, "check")}, {"t2", body(12, "checks")}};
  cache::with_tag_cache(cache::kFnScoresTag, server, [&] {
    (void)cd::copy_paste_index({"text", "src/Edited.java", 200, true}, ths, laid_out(tests));
  });

  fns[2].body = unlike(7);
  const auto edited = static_cast<std::int64_t>(XXH64(fns[2].body.data(), fns[2].body.size(), 0));
  cache::CacheConfig tiered = cache::inf();
  tiered.upstream = server;
  const auto review = cache::make_cache(tiered);
  const auto got = cache::with_tag_cache(cache::kFnScoresTag, review, [&] { return index_of(fns, ths); });
  expect_same_index(got, index_of(fns, ths));
  for (const auto& [first, second] : distances_in(review)) EXPECT_TRUE(first == edited || second == edited);
}

// `base` with the characters at every third place from the first replaced, `n` of them: each
// version of a function a few places from the one before, and about n from `base`.
std::string changed_places(const std::string& base, std::size_t n) {
  std::string out = base;
  for (std::size_t i = 0; i < n && 3 * i + 1 < out.size(); ++i) out[3 * i + 1] = '#';
  return out;
}

// Edits that move one function's distance to its copies across the bound, a few characters at a
// time, and back: each review after an edit is the fresh comparison of the edited file. The
// earlier comparison holds the function's body before the edit, whose distance to the edited
// one bounds every new distance of it.
TEST(CopyPasteIndexAfterAnEdit, EditsThatMoveADistanceAcrossTheBoundCompareAsAFreshFile) {
  const std::string base = body(12, "kept");  // 346 characters: a bound of 87
  struct Case {
    const char* what;
    std::vector<std::size_t> versions;  // the places changed in the edited function, version by version
    std::vector<int> edited;            // the functions edited each time (function f: f more places)
    bool crosses;                       // whether the copies change on the way
  };
  const std::vector<Case> cases = {
      {"a copy edited past the bound", {80, 86, 88, 92, 97, 101, 110}, {1}, true},
      {"a function edited into a copy", {140, 112, 99, 92, 87, 60}, {1}, true},
      {"a close copy edited a little at a time", {0, 2, 5, 9, 14, 3}, {1}, false},
      {"two functions edited together", {80, 84, 88, 92, 100, 84}, {1, 3}, true},
  };
  const auto ths = default_penalty_point_thresholds();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto warm = cache::make_cache(cache::inf());
    std::vector<Fn> fns = {{"f0", base}, {"f1", base}, {"f2", unlike(2)}, {"f3", base}, {"f4", unlike(4)}};
    std::set<std::int64_t> clones_seen;
    for (const std::size_t places : c.versions) {
      SCOPED_TRACE(places);
      for (const int f : c.edited) fns[static_cast<std::size_t>(f)].body = changed_places(base, places + static_cast<std::size_t>(f));
      const auto got = cache::with_tag_cache(cache::kFnScoresTag, warm, [&] { return index_of(fns, ths); });
      const auto fresh = index_of(fns, ths);
      expect_same_index(got, fresh);
      clones_seen.insert(fresh.n_clones);
    }
    EXPECT_EQ(clones_seen.size() > 1, c.crosses) << "the edits change which pairs are copies";
  }
}

// A file of many short clauses among long functions, as Erlang's are: the short ones pair only
// with the long ones (two short ones are no copies), wherever they stand, and a review after an
// edit (a short one changed, added at the front, made long, a long one changed) still compares
// as a fresh file, through enough functions that the distances are worked out ahead.
TEST(CopyPasteIndexAfterAnEdit, ShortFunctionsAmongLongOnesCompareAsAFreshFile) {
  const auto ths = default_penalty_point_thresholds();
  const auto min_lines = static_cast<std::int64_t>(
      ths.number(hotspots_lumora::recommendations::brivance::Th::duplication_min_fn_length_loc)->to_double());
  struct Clause {
    std::string name;
    std::string body;
    std::int64_t lines;
  };
  std::vector<Clause> file;
  for (int i = 0; i < 30; ++i) {
    // Short copies of each other in runs, with a long function (a family of near-copies, or one
    // of its own) every fifth place, and the body of a short one repeated by a long one.
    if (i % 5 == 2) {
      file.push_back({"long" + std::to_string(i), i % 10 == 2 ? body(12, "alpha" + std::to_string(i)) : unlike(i), 12});
    } else {
      file.push_back({"short" + std::to_string(i), i % 3 == 0 ? body(12, "alpha") : body(12, "beta"), min_lines - 1});
    }
  }
  const auto records = [](const std::vector<Clause>& clauses) {
    std::vector<cd::FunctionRecord> out;
    std::int64_t start = 1;
    for (const auto& c : clauses) {
      out.push_back({c.name, start, start + c.lines - 1, c.body, c.lines});
      start += c.lines + 1;
    }
    return out;
  };
  const auto fresh = [&](const std::vector<Clause>& clauses) {
    const auto fns = records(clauses);
    std::vector<cd::ComparedPair> alone;
    for (std::size_t i = 0; i < fns.size(); ++i)
      for (std::size_t j = i + 1; j < fns.size(); ++j) {
        const cd::SimilarityResult r = cd::similarity_in_percent(fns[i], fns[j], ths);
        if (!r.ignored) alone.push_back({cd::identity_of(fns[i]), cd::identity_of(fns[j]), r});
      }
    return cd::clone_statistics(fns.size(), cd::clone_clusters_in(alone));
  };
  const auto index = [&](const std::vector<Clause>& clauses) {
    return cd::copy_paste_index({"text", "src/clauses.erl", 2000}, ths, records(clauses));
  };
  ASSERT_GT(fresh(file).n_clones, 4) << "short clauses and long ones are copies of each other";
  expect_same_index(index(file), fresh(file));

  using Edit = std::function<void(std::vector<Clause>&)>;
  const std::vector<std::pair<const char*, Edit>> edits = {
      {"a short clause changed", [](auto& f) { f[4].body = body(12, "gamma"); }},
      {"a short clause added at the front", [&](auto& f) { f.insert(f.begin(), Clause{"first", body(12, "alpha"), min_lines - 1}); }},
      {"a short clause made long", [](auto& f) { f[6].lines = 12; }},
      {"a long function changed", [](auto& f) { f[2].body = body(12, "beta"); }},
  };
  for (const auto& [what, edit] : edits) {
    SCOPED_TRACE(what);
    const auto warm = cache::make_cache(cache::inf());
    auto clauses = file;
    cache::with_tag_cache(cache::kFnScoresTag, warm, [&] { (void)index(clauses); });
    edit(clauses);
    const auto got = cache::with_tag_cache(cache::kFnScoresTag, warm, [&] { return index(clauses); });
    expect_same_index(got, fresh(clauses));
  }
}

// A file of many functions in families of near-copies, edited again and again as it is typed:
// each review takes the unchanged functions' clones from the review before and compares only
// the changed ones, and still equals a fresh comparison of the file, whichever functions move,
// go, come twice or change.
TEST(CopyPasteIndexAfterAnEdit, ManyEditsInARowOfALargeFileCompareAsAFreshFile) {
  const auto ths = default_penalty_point_thresholds();
  std::vector<Fn> fns;
  for (int i = 0; i < 48; ++i) {
    const std::string family = std::string(1, static_cast<char>('a' + i % 6));
    fns.push_back({"f" + std::to_string(i), i % 7 == 3 ? unlike(i) : body(12, family + std::to_string(i / 6))});
  }
  using Edit = std::function<void(std::vector<Fn>&)>;
  const std::vector<std::pair<const char*, Edit>> edits = {
      {"a copy changed", [](auto& f) { f[10].body += "  edited();\n"; }},
      {"the same copy changed again", [](auto& f) { f[10].body += "  again();\n"; }},
      {"two swapped", [](auto& f) { std::swap(f[3], f[40]); }},
      {"one added at the front", [](auto& f) { f.insert(f.begin(), Fn{"front", body(12, "c2")}); }},
      {"one duplicated at the end", [](auto& f) { f.push_back(f[20]); }},
      {"two removed", [](auto& f) { f.erase(f.begin() + 5, f.begin() + 7); }},
      {"a copy made its own", [](auto& f) { f[30].body = unlike(99); }},
      {"nothing changed", [](auto&) {}},
      {"the first half moved behind the rest", [](auto& f) { std::rotate(f.begin(), f.begin() + 24, f.end()); }},
  };
  // The comparison a cache keeps of the file (its pairs' clone bits and similarities, which
  // the next review reads), as stored.
  const auto kept_comparison = [](const cache::CachePtr& c) {
    std::vector<veltarion::util::Value> out;
    for (const auto& [key, stored] : c->entries())
      if (key.fn_id.name().find("compared-file") != std::string::npos) out.push_back(stored.value);
    return out;
  };
  const auto warm = cache::make_cache(cache::inf());
  cache::with_tag_cache(cache::kFnScoresTag, warm, [&] { (void)index_of(fns, ths); });
  ASSERT_GT(index_of(fns, ths).n_clones, 40) << "the families are copies of each other";
  for (const auto& [what, edit] : edits) {
    SCOPED_TRACE(what);
    edit(fns);
    const auto got = cache::with_tag_cache(cache::kFnScoresTag, warm, [&] { return index_of(fns, ths); });
    const auto cold = cache::make_cache(cache::inf());
    const auto fresh = cache::with_tag_cache(cache::kFnScoresTag, cold, [&] { return index_of(fns, ths); });
    expect_same_index(got, fresh);
    const auto kept = kept_comparison(warm);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept, kept_comparison(cold));
  }
}

// A stored comparison of another shape, or one that does not decode, is compared afresh.
TEST(CopyPasteIndexAfterAnEdit, AStoredEntryThatDoesNotReadIsIgnored) {
  using veltarion::util::Value;
  const auto ths = default_penalty_point_thresholds();
  const auto fns = original_file();
  const auto fresh = index_of(fns, ths);
  // The kept entry with its item `at` replaced.
  const auto with_item = [](const Value& kept, std::size_t at, Value item) {
    auto items = kept.items();
    items[at] = std::move(item);
    return Value::vector(std::move(items));
  };
  using Bad = std::function<Value(const Value&)>;
  const std::vector<Bad> bads = {
      [](const Value&) { return Value(1); },
      [](const Value&) { return Value::vector({Value("zz"), Value(""), Value("")}); },
      [&](const Value& kept) { return with_item(kept, 0, Value("zz")); },
      [&](const Value& kept) { return with_item(kept, 1, Value("ff")); },  // bits for another number of pairs
      [&](const Value& kept) { return with_item(kept, 2, Value("")); },    // a similarity short
      [&](const Value& kept) { return with_item(kept, 4, Value("01000000e7030000")); },  // a cluster of function 999
  };
  for (const auto& bad : bads) {
    const auto warm = cache::make_cache(cache::inf());
    cache::with_tag_cache(cache::kFnScoresTag, warm, [&] { (void)index_of(fns, ths); });
    std::vector<std::pair<cache::EntryKey, cache::Stored>> replaced;
    for (auto [key, stored] : warm->entries())
      if (key.fn_id.name().find("compared-file") != std::string::npos) replaced.emplace_back(key, cache::Stored{bad(stored.value)});
    ASSERT_EQ(replaced.size(), 1u);
    for (auto& [key, stored] : replaced) warm->add(key, stored);
    const auto got = cache::with_tag_cache(cache::kFnScoresTag, warm, [&] { return index_of(fns, ths); });
    expect_same_index(got, fresh);
  }
}

}  // namespace
