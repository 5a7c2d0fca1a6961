// Clone clusters, the clone ratio, the size guard, cancellation between pairs and the
// comment stripping of PowerShell bodies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/recommendations/code_duplication/copy_paste_detector.hpp"
#include "hotspots_lumora/recommendations/code_properties_json.hpp"
#include "tidemark/complexity/loco.hpp"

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
