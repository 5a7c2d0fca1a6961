// Large and duplicated assertion blocks: the statistics of a test segment, the two rules'
// predicates and points, and one Java JUnit file from its function scan to its penalties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "hotspots_lumora/recommendations/brivance/scoring.hpp"
#include "hotspots_lumora/recommendations/test_smells/assertion_groups.hpp"
#include "hotspots_lumora/recommendations/test_smells/queries.hpp"
#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace ts = hotspots_lumora::recommendations::test_smells;
namespace pt = hotspots_lumora::recommendations::brivance::penalty_types;
using hr::brivance::default_penalty_point_thresholds;
using hr::brivance::Th;
using hr::brivance::Thresholds;
using veltarion::util::Number;

// A test function whose body holds the given blocks, each a list of assertion arguments, with
// a plain statement between two blocks.
hl::ParsedFunction test_fn(const std::string& name, int start, const std::vector<std::vector<std::string>>& blocks) {
  // With the blocks {{"1, a"}, {"2, b"}} the body has `assertEquals(1, a);`, `step();`,
  // `assertEquals(2, b);`, `step();` between its braces. The `step()` call is what ends a block;
  // without it the two would be read as a single block of two.
  std::string body = "{\n";
  for (const auto& block : blocks) {
    for (const auto& arg : block) body += "  assertEquals(" + arg + ");\n";
    body += "  step();\n";
  }
  // The range is always `start` to `start + 10`, however long the body is. The starts used below,
  // 1, 20 and 40, therefore give functions that do not overlap.
  return {name, start, start + 10, body + "}", std::nullopt, std::nullopt, std::nullopt, std::nullopt};
}

// Measures the functions as the test code of one Java file. They are handed on by pointer, so the
// vector has to live through the call, which a temporary argument does.
std::optional<hr::Assertions> metrics_of(const std::vector<hl::ParsedFunction>& fns,
                                         const Thresholds& ths = default_penalty_point_thresholds()) {
  return ts::metrics(ths, {"src/test/FooTest.java", &fns, true});
}

// An entry without a name becomes "?" instead of being dropped, so the result keeps the length and
// order of the entries.
std::vector<std::string> names(const std::vector<hr::FunctionEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.name.value_or("?"));
  return out;
}

// Three statements are enough for a duplicate but one short of the default limit of four for a
// large block, so tests using this block see the duplicate rule alone.
const std::vector<std::string> kBlock = {"1, a", "2, b", "3, c"};

// The first two cases hold a block of five, which would count as large, so only the test-code flag
// and the `.py` path can be the reason for the empty result. In the third, blocks of three and one
// give neither finding, and then there are no statistics at all, not a set of zeros.
TEST(AssertionMetrics, NothingOutsideTestCodeOrWithoutAParser) {
  const std::vector<hl::ParsedFunction> fns = {test_fn("a", 1, {{"1", "2", "3", "4", "5"}})};
  EXPECT_FALSE(ts::metrics(default_penalty_point_thresholds(), {"src/test/FooTest.java", &fns, false}));
  EXPECT_FALSE(ts::metrics(default_penalty_point_thresholds(), {"tests/test_foo.py", &fns, true}));
  EXPECT_FALSE(metrics_of({test_fn("a", 1, {{"1", "2", "3"}}), test_fn("b", 20, {{"4"}})}));
}

// The limit is inclusive. Of the blocks 5, 4 and 3 in "a", two count; "b" has only a block of 2;
// of 4 and 2 in "c", one counts. That makes three large blocks in two functions, and "b" is not
// listed.
TEST(AssertionMetrics, LargeBlocksReachTheThreshold) {
  const std::vector<hl::ParsedFunction> fns = {
      test_fn("a", 1, {{"1", "2", "3", "4", "5"}, {"6", "7", "8", "9"}, {"10", "11", "12"}}),
      test_fn("b", 20, {{"13", "14"}}),
      test_fn("c", 40, {{"15", "16", "17", "18"}, {"19", "20"}}),
  };
  const auto stats = metrics_of(fns);
  ASSERT_TRUE(stats);
  EXPECT_EQ(stats->n_large_assertion_blocks, 3);
  ASSERT_EQ(stats->fns_with_large_assertion_blocks->size(), 2u);
  EXPECT_EQ(stats->fns_with_large_assertion_blocks->at(0).name, "a");
  EXPECT_EQ(stats->fns_with_large_assertion_blocks->at(0).large_assertion_blocks, (std::vector<std::int64_t>{5, 4}));
  EXPECT_EQ(stats->fns_with_large_assertion_blocks->at(1).name, "c");
  EXPECT_EQ(stats->fns_with_large_assertion_blocks->at(1).large_assertion_blocks, (std::vector<std::int64_t>{4}));
  // Each argument from 1 to 20 appears once in the file, so no block can match another.
  EXPECT_FALSE(stats->fns_with_duplicated_assertions);

  // The longest block has five statements, so a limit of six leaves nothing to report.
  Thresholds six = default_penalty_point_thresholds();
  six.set(Th::max_consecutive_assertion_statements, Number(6));
  EXPECT_FALSE(metrics_of(fns, six));
  // A missing threshold does not switch the rule off: the count is 3 again, as with the default
  // limit.
  Thresholds none = default_penalty_point_thresholds();
  none.erase(Th::max_consecutive_assertion_statements);
  EXPECT_EQ(metrics_of(fns, none)->n_large_assertion_blocks, 3);
}

// A block counts as duplicated when blocks in at least two other functions match it, and a match
// takes three statements. The count is of blocks, while the list names functions, so the two can
// differ: with two blocks in B, four blocks are counted for three functions.
TEST(AssertionMetrics, DuplicatedBlocksNeedTwoOtherFunctions) {
  struct Case {
    const char* what;
    std::vector<hl::ParsedFunction> fns;
    // The order matters: first the function whose block was taken as the original, then the others
    // that match it.
    std::vector<std::string> duplicated;  // empty: no duplicated-block fields
    std::int64_t n_duplicated = 0;
  };
  const std::vector<Case> cases = {
      {"three functions: the last of the equal entries",
       {test_fn("A", 1, {kBlock}), test_fn("B", 20, {kBlock}), test_fn("C", 40, {kBlock})},
       {"C", "A", "B"},
       3},
      {"two functions are too few", {test_fn("A", 1, {kBlock}), test_fn("B", 20, {kBlock})}, {}, 0},
      {"blocks of one function never pair", {test_fn("A", 1, {kBlock, kBlock})}, {}, 0},
      {"every block judged on its own",
       {test_fn("A", 1, {{"1, a", "2, b", "3, c", "9, z"}}), test_fn("B", 20, {kBlock, kBlock}),
        test_fn("C", 40, {{"3, c", "2, b", "1, a"}})},
       {"C", "A", "B"},
       4},
      {"blocks of two never take part",
       {test_fn("A", 1, {{"1", "2"}}), test_fn("B", 20, {{"1", "2"}}), test_fn("C", 40, {{"1", "2"}})},
       {},
       0},
      {"a statement repeated in a block counts each time, and only for that block",
       {test_fn("A", 1, {{"s", "s", "s"}}), test_fn("B", 20, {{"s", "t", "u"}}), test_fn("C", 40, {{"u", "t", "s"}})},
       {"A", "B", "C"},
       1},
      {"same name on another line is another function",
       {test_fn("t", 1, {kBlock}), test_fn("t", 20, {kBlock}), test_fn("t", 40, {kBlock})},
       {"t", "t", "t"},
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto stats = metrics_of(c.fns);
    if (c.duplicated.empty()) {
      // A case without duplicates may still have statistics for large blocks, so only the
      // duplicate list has to be missing.
      EXPECT_TRUE(!stats || !stats->fns_with_duplicated_assertions);
      continue;
    }
    ASSERT_TRUE(stats && stats->fns_with_duplicated_assertions);
    EXPECT_EQ(names(*stats->fns_with_duplicated_assertions), c.duplicated);
    EXPECT_EQ(stats->n_duplicated_assertion_blocks, c.n_duplicated);
  }
}

// Both blocks of B match the block of A, yet B appears once among its duplicates. Listing it per
// block would let a single function pass for the two others that the rule asks for.
TEST(AssertionMetrics, EachOtherFunctionListedOnceAtItsFirstMatchingBlock) {
  const std::vector<hl::ParsedFunction> fns = {test_fn("A", 1, {{"1, a", "2, b", "3, c", "9, z"}}),
                                               test_fn("B", 20, {kBlock, kBlock}), test_fn("C", 40, {kBlock})};
  const auto duplicates = ts::duplicated_assertions(ts::parse_assert_info("FooTest.java", fns));
  ASSERT_FALSE(duplicates.empty());
  EXPECT_EQ(duplicates[0].original_loc.name, "A");
  ASSERT_EQ(duplicates[0].duplicate_locs.size(), 2u);
  EXPECT_EQ(duplicates[0].duplicate_locs[0].name, "B");
  EXPECT_EQ(duplicates[0].duplicate_locs[1].name, "C");
}

// The statements of the first block are looked up in the second, and three must be found. From
// `sss` each "s" is found in `stu`, which makes three; from `stu` only "s" is found in `sss`,
// which makes one. Swapping the arguments can therefore change the answer.
TEST(AssertionMetrics, TheDuplicateTestIsOneSidedAndIgnoresOrder) {
  const hl::AssertionGroup sss = {"s", "s", "s"};
  const hl::AssertionGroup stu = {"s", "t", "u"};
  EXPECT_TRUE(ts::duplicated_blocks(sss, stu));
  EXPECT_FALSE(ts::duplicated_blocks(stu, sss));
  EXPECT_TRUE(ts::duplicated_blocks({"u", "t", "s"}, stu));
}

TEST(AssertionMetrics, FailuresAndInterruptions) {
  vx_test::LogCapture log(spdlog::level::err);
  const hl::ParsedFunction fn = test_fn("a", 1, {kBlock});
  // Written out as a `try` because the message is checked as well as the type: it must name the
  // file, and the same text must reach the error log.
  try {
    (void)ts::function_level("src/test/FooTest.kt", fn);
    FAIL() << "expected a parse failure";
  } catch (const hl::ParseException& e) {
    EXPECT_STREQ(e.what(), "Lumora assertion groups failed to parse src/test/FooTest.kt");
  }
  EXPECT_NE(log.text().find("Lumora assertion groups failed to parse src/test/FooTest.kt"), std::string::npos);

  // Runaway nesting is a parse failure of the file, not the end of the process.
  const hl::ParsedFunction deep{"d", 1, 1, "assertTrue(" + std::string(5000, '(') + ");", std::nullopt, std::nullopt,
                                std::nullopt, std::nullopt};
  EXPECT_THROW((void)ts::function_level("src/test/FooTest.java", deep), hl::ParseException);

  // The extension is matched whatever its case, and an empty body is a valid function without
  // blocks, not a parse failure.
  const auto empty = ts::function_level("FooTest.JAVA", {"e", 1, 1, "", std::nullopt, std::nullopt, std::nullopt, std::nullopt});
  EXPECT_TRUE(empty.assertion_blocks.empty());
  EXPECT_TRUE(empty.assertion_block_sizes.empty());

  // Kept at the end of the test, as the cancelled token stays in force until the scope closes.
  auto token = veltarion::util::CancellationToken::create();
  veltarion::util::CancellationScope scope(token);
  token->cancel();
  const std::vector<hl::ParsedFunction> fns = {fn};
  // The failures above have already written to the log, so the check compares it with this copy
  // and does not expect it to be empty.
  const std::string before = log.text();
  EXPECT_THROW((void)metrics_of(fns), veltarion::util::Interrupted);
  EXPECT_EQ(log.text(), before) << "an interruption is not logged";
}

// Builds a segment with just the fields the two rules read. The default of 10 functions is above
// the 7 that the large-block rule asks for, so it does not get in the way. For duplicates only the
// length of the list matters, so the entries are left blank.
hr::Segment segment_with(std::optional<std::int64_t> n_large, std::optional<std::size_t> n_duplicated_locs,
                         std::int64_t n_functions = 10) {
  hr::Segment s;
  s.active_code_size = 100;
  s.n_functions = n_functions;
  // The statistics exist even when both counts are absent, which is a different input from the
  // bare `hr::Segment{}` used below, where there are none.
  s.assertions.emplace();
  s.assertions->n_large_assertion_blocks = n_large;
  if (n_duplicated_locs) s.assertions->fns_with_duplicated_assertions = std::vector<hr::FunctionEntry>(*n_duplicated_locs);
  return s;
}

// The rule needs at least 7 functions and at least 4 large blocks. The points come from a separate
// function that does not check this, so 10 blocks in 6 functions still give 5. The expected points
// are half the count, rounded up and capped at 7: 5 blocks give 3, 13 give 7, and so do 40.
TEST(AssertionFindings, LargeAssertionBlocks) {
  const auto& ths = default_penalty_point_thresholds();
  struct Case {
    std::int64_t n_functions;
    std::optional<std::int64_t> n_large;
    bool applies;
    std::int64_t points;
  };
  for (const auto& c : std::vector<Case>{{6, 10, false, 5}, {7, 10, true, 5}, {7, 3, false, 2}, {7, 4, true, 2},
                                         {7, 5, true, 3}, {7, 13, true, 7}, {7, 40, true, 7}, {7, std::nullopt, false, 0}}) {
    SCOPED_TRACE(std::to_string(c.n_functions) + " functions, " + std::to_string(c.n_large.value_or(-1)) + " blocks");
    const auto s = segment_with(c.n_large, std::nullopt, c.n_functions);
    EXPECT_EQ(ts::large_assertion_blocks(ths, s), c.applies);
    EXPECT_EQ(ts::penalties_for_large_assertion_blocks(s), c.points);
  }
  EXPECT_FALSE(ts::large_assertion_blocks(ths, hr::Segment{}));
}

TEST(AssertionFindings, DuplicatedAssertionBlocks) {
  const auto& ths = default_penalty_point_thresholds();
  // Pairs of list length and points. The values follow half the length, rounded down and capped at
  // 7: 5 entries give 2, 15 give 7, and 16 stay at 7 where half would be 8.
  const std::vector<std::pair<std::size_t, std::int64_t>> points = {{3, 1}, {4, 2}, {5, 2}, {6, 3}, {15, 7}, {16, 7}};
  for (const auto& [c, expected] : points) {
    const auto s = segment_with(std::nullopt, c);
    EXPECT_TRUE(ts::duplicated_assertion_blocks(ths, s)) << c;
    EXPECT_EQ(ts::penalties_for_duplicated_assertion_blocks(s), expected) << c;
  }
  // Two entries are an original and one other function, one too few for the rule.
  EXPECT_FALSE(ts::duplicated_assertion_blocks(ths, segment_with(std::nullopt, 2)));
  EXPECT_FALSE(ts::duplicated_assertion_blocks(ths, hr::Segment{}));
  EXPECT_EQ(ts::penalties_for_duplicated_assertion_blocks(hr::Segment{}), 0);
}

// The legacy fields apply only together, with at least 2 clones and at least 3 tests; if either is
// absent the rule does not hold. Even where it applies the points are 0, because those are taken
// from the current list, which is missing here.
TEST(AssertionFindings, TheLegacyFormIsStillRead) {
  const auto& ths = default_penalty_point_thresholds();
  struct Case {
    std::optional<std::int64_t> clones;
    std::optional<std::int64_t> n_tests;
    bool applies;
  };
  for (const auto& c : std::vector<Case>{{2, 3, true}, {2, 2, false}, {1, 3, false}, {2, std::nullopt, false},
                                         {std::nullopt, 3, false}}) {
    auto s = segment_with(std::nullopt, std::nullopt);
    s.assertions->n_legacy_clones = c.clones;
    s.assertions->n_tests_with_many_clones = c.n_tests;
    EXPECT_EQ(ts::duplicated_assertion_blocks(ths, s), c.applies);
    EXPECT_EQ(ts::penalties_for_duplicated_assertion_blocks(s), 0);
  }
  // A current list of two decides alone: the legacy fields are not consulted.
  auto s = segment_with(std::nullopt, 2);
  // These are the values that made the rule apply in the first case above, so the result can only
  // come from the list of two.
  s.assertions->n_legacy_clones = 2;
  s.assertions->n_tests_with_many_clones = 3;
  EXPECT_FALSE(ts::duplicated_assertion_blocks(ths, s));
}

// What the file analysis will do for one file's test segment: the path makes it test code
// (the Java function scan marks no test functions), every function is measured, and the
// scoring judges the segment.
hr::brivance::SegmentPenalties score_test_file(const std::string& path, const std::string& text) {
  // The `true` passed to `metrics` below is fixed, so this check confirms that the path really
  // counts as test code.
  EXPECT_TRUE(ts::test_code(path));
  const hl::ParsedFunctions fns = hl::parse_function_statistics(path, text);
  hr::CodeProperties props;
  props.test_code.active_code_size = 100;
  // The function count comes from the scan of the text, so the 7 functions required by the
  // large-block rule must really be in the file.
  props.test_code.n_functions = static_cast<std::int64_t>(fns.size());
  props.test_code.assertions = ts::metrics(default_penalty_point_thresholds(), {path, &fns, true});
  return hr::brivance::penalties_for({default_penalty_point_thresholds(), default_penalty_point_thresholds()}, props);
}

// Gives null when the rule brought no penalty. The pointer leads into the list, so the caller has
// to keep the penalties alive while using it.
const hr::brivance::PenaltyEntry* find(const hr::brivance::PenaltyList& list, std::string_view rule) {
  for (const auto& e : list)
    if (e.step == rule) return &e;
  return nullptr;
}

TEST(AssertionFindings, AJUnitFileGetsBothFindings) {
  // This path is only a label for the scoring, separate from the place the fixture is read from.
  // Its `.java` ending and test location decide how the text is treated.
  const std::string path = "src/test/java/org/example/AssertionBlocksTest.java";
  const auto penalties =
      score_test_file(path, vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/java/AssertionBlocksTest.java"));
  ASSERT_TRUE(penalties.test_code);
  const auto* large = find(*penalties.test_code, pt::kLargeAssertionBlocks);
  const auto* duplicated = find(*penalties.test_code, pt::kDuplicatedAssertionBlocks);
  ASSERT_NE(large, nullptr);
  ASSERT_NE(duplicated, nullptr);
  // Half of four large blocks is 2 points.
  EXPECT_EQ(large->penalties, 2.0);       // four large blocks
  // A list of three functions gives 1 point, half of three rounded down.
  EXPECT_EQ(duplicated->penalties, 1.0);  // one block in three functions
}

// Each test has two blocks of four, split by `x()`, so the file has six large blocks, more than
// the four needed, but only three functions where seven are required. Three functions are just
// enough for duplicates, as each block has its equal in two others.
TEST(AssertionFindings, ThreeTestsGetOnlyTheDuplicatedOne) {
  std::string text = "class ThreeTest {\n";
  for (const char* name : {"one", "two", "three"})
    text += std::string("  @Test void ") + name +
            "() {\n    assertEquals(1, a);\n    assertEquals(2, b);\n    assertEquals(3, c);\n    assertEquals(4, d);\n"
            "    x();\n    assertEquals(5, e);\n    assertEquals(6, f);\n    assertEquals(7, g);\n    assertEquals(8, h);\n  }\n";
  // The closing brace of the class is added here, after the three methods, so that the scan gets a
  // complete class.
  const auto penalties = score_test_file("src/test/ThreeTest.java", text + "}\n");
  ASSERT_TRUE(penalties.test_code);
  EXPECT_EQ(find(*penalties.test_code, pt::kLargeAssertionBlocks), nullptr);  // six large blocks, but few functions
  ASSERT_NE(find(*penalties.test_code, pt::kDuplicatedAssertionBlocks), nullptr);
}

}  // namespace
