/*
 * These tests score Java source through the whole analysis, from a content reader or a git access
 * object to a ScoreResult, and then compare two such results in a review. CountingContent and
 * FakeGit replace the outside world and record how often they are asked, so the tests check the
 * amount of reading as well as the scores. Each scoring yields a score that follows rules and code
 * directives and an unbiased one that ignores the directives. Missing input at any stage is
 * expected to give an empty optional.
 */
#include "hotspots_lumora/recommendations/brivance_analysis.hpp"

#include <atomic>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "hotspots_lumora/recommendations/module_code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance_analysis {
namespace {

// Opened in binary mode so that the bytes reach the scorer without line-ending conversion.
std::string shipping() {
  std::ifstream in(std::string(VX_FIXTURES_DIR) + "/java/Shipping.java", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The fixture with its cc-9 function's Complex Method disabled in the code.
std::string shipping_with_directive() {
  std::string text = shipping();
  // The fixture must contain this exact text, indentation included: if it is not found, insert
  // throws std::out_of_range. The directive lands on a line of its own directly above the
  // function.
  const auto at = text.find("    public int zone(");
  text.insert(at, "    // @Veltarion(disable:\"Complex Method\")\n");
  return text;
}

// Application code and test code get the same default thresholds.
FileRules default_rules() {
  return {brivance::default_penalty_point_thresholds(), brivance::default_penalty_point_thresholds()};
}

// Content source that counts its reads. The reader captures this, so the object must outlive the
// InputRef made from it and must not move.
struct CountingContent {
  std::optional<std::string> text;
  int reads = 0;
  InputRef ref() {
    return InputRef([this]() -> std::optional<std::string> {
      ++reads;
      return text;
    });
  }
};

// Three outcomes are kept apart: no properties give no result, properties without active code give
// a result holding the no-score values, and code without findings gives the full 10.
TEST(BrivanceAnalysis, NoPropertiesOrNoCodeGiveNoScoreAndCleanCodeTen) {
  EXPECT_FALSE(high_resolution_score_based_on("A.java", default_rules(), nullptr).has_value());

  const CodeProperties empty;  // no active code in either segment
  const auto none = high_resolution_score_based_on("A.java", default_rules(), &empty);
  ASSERT_TRUE(none.has_value());
  EXPECT_EQ(none->score, kNoScore);
  EXPECT_EQ(none->high_resolution_score, kNoHighResolutionScore);
  EXPECT_FALSE(none->penalties.has_value());

  const std::string clean = "class A {\n  int a() {\n    return 1;\n  }\n}\n";
  const auto props = module_code_properties::of(nullptr, "A.java", clean, default_rules());
  const auto clean_score = high_resolution_score_based_on("A.java", default_rules(), &props);
  ASSERT_TRUE(clean_score.has_value());
  EXPECT_EQ(clean_score->score, 10);
  EXPECT_DOUBLE_EQ(clean_score->high_resolution_score, 10.0);
}

// Disabling Complex Method for one function removes its penalty, so the score rises above the
// unbiased one. The unbiased score must equal that of the fixture without the directive.
TEST(BrivanceAnalysis, DirectivesMoveTheRuleAffectedScoreButNotTheUnbiasedOne) {
  CountingContent content{shipping_with_directive()};
  auto ref = content.ref();
  const FileDetails file{"src/Shipping.java"};
  const auto result = score_with_details_for(file, RulesProject{}, RulesContext{}, ref);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(content.reads, 1);  // two scorings, one read
  EXPECT_EQ(result->name, "src/Shipping.java");
  EXPECT_FALSE(result->penalties.has_value());
  ASSERT_TRUE(result->unbiased_score.has_value());
  EXPECT_GT(result->high_resolution_score, *result->unbiased_score);
  ASSERT_TRUE(result->details.has_value());
  EXPECT_TRUE(directives_present(*result));
  // The file details carry no congestion data here, so both segments show these values.
  EXPECT_EQ(result->details->app_code.congestion, (Congestion{1, 0.0}));
  EXPECT_EQ(result->details->test_code.congestion, (Congestion{1, 0.0}));
  // Without the disabled function the same file scores as the fixture does unbiased.
  CountingContent plain{shipping()};
  auto plain_ref = plain.ref();
  const auto unbiased = score_with_details_for(file, RulesProject{}, RulesContext{}, plain_ref);
  ASSERT_TRUE(unbiased.has_value());
  EXPECT_DOUBLE_EQ(*result->unbiased_score, unbiased->high_resolution_score);
  EXPECT_DOUBLE_EQ(*unbiased->unbiased_score, unbiased->high_resolution_score);
}

// The directive is in the text, but a project that switches custom rules off also ignores
// directives, so both scores agree.
TEST(BrivanceAnalysis, DisabledCustomRulesIgnoreDirectives) {
  CountingContent content{shipping_with_directive()};
  auto ref = content.ref();
  RulesProject project;
  project.disable_brivance_custom_rules = true;
  const auto result = score_with_details_for(FileDetails{"src/Shipping.java"}, project, RulesContext{}, ref);
  ASSERT_TRUE(result.has_value());
  ASSERT_TRUE(result->unbiased_score.has_value());
  EXPECT_DOUBLE_EQ(result->high_resolution_score, *result->unbiased_score);
}

// A failed read ends the scoring after one attempt.
TEST(BrivanceAnalysis, UnreadableContentGivesNothing) {
  CountingContent content{std::nullopt};
  auto ref = content.ref();
  EXPECT_FALSE(score_with_details_for(FileDetails{"src/A.java"}, RulesProject{}, RulesContext{}, ref).has_value());
  EXPECT_EQ(content.reads, 1);
}

// Eight threads may ask at the same moment. The reader must run once and all of them must see its
// text.
TEST(BrivanceAnalysis, ConcurrentReadersShareOneRead) {
  std::atomic<int> reads{0};
  InputRef ref([&reads]() -> std::optional<std::string> {
    ++reads;
    return std::string("class A {}");
  });
  std::vector<std::thread> threads;
  std::atomic<int> seen{0};
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&] {
      if (ref.get() == std::optional<std::string>("class A {}")) ++seen;
    });
  // All threads have to finish before the counters are compared.
  for (auto& t : threads) t.join();
  EXPECT_EQ(reads.load(), 1);
  EXPECT_EQ(seen.load(), 8);
}

TEST(BrivanceAnalysis, SameRulesComparesThresholdsAndWeightLookups) {
  EXPECT_TRUE(same_rules(default_rules(), default_rules()));
  FileRules changed = default_rules();
  changed.test_code.set(brivance::Th::god_function_cc, veltarion::util::Number(12));
  EXPECT_FALSE(same_rules(default_rules(), changed));
  FileRules weighted = default_rules();
  weighted.app_code.penalty_weight_fn = [](std::string_view) { return std::optional<double>(1.0); };
  // A weight function cannot be compared by content, so rules that carry one are unequal even to
  // themselves.
  EXPECT_FALSE(same_rules(weighted, weighted));
}

// The extension is compared without regard to case and returned in lower case. Only the last one
// of the file name counts, and a dot in a directory name does not.
TEST(BrivanceAnalysis, SupportedFileTypes) {
  const std::vector<std::pair<const char*, std::optional<std::string>>> cases = {
      {"src/Main.JAVA", ".java"}, {"a/b.tsx", ".tsx"},        {"Makefile", std::nullopt},
      {"main.tf", std::nullopt},  {"x.tar.gz", std::nullopt}, {"dir.java/README", std::nullopt},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(supports_file_type(path), expected) << path;
}

// A git double over one repository: the blob of each (rev, path), and the calls it saw.
struct FakeGit {
  // Content is found in two steps, as in git: revision and path give a blob sha, and the sha gives
  // the text. Leaving out an entry in either map makes that step fail.
  std::map<std::pair<std::string, std::string>, std::string> shas;
  std::map<std::string, std::optional<std::string>> blobs;
  std::vector<std::string> calls;
  // The callbacks capture this and log each call before answering, so failed lookups are counted
  // too. The FakeGit must outlive the returned object.
  GitAccess access() {
    return GitAccess{
        [this](const std::string& repo) {
          calls.push_back("origin " + repo);
          return std::string("https://example.invalid/r.git");
        },
        [this](const std::string& repo) {
          calls.push_back("head " + repo);
          return std::string("abc1234");
        },
        [this](const std::string& repo, const FileInRevision& at) -> std::optional<std::string> {
          calls.push_back("sha " + repo + " " + at.rev + " " + at.name);
          const auto it = shas.find({at.rev, at.name});
          if (it == shas.end()) return std::nullopt;
          return it->second;
        },
        [this](const std::string& repo, const std::string& sha) -> std::optional<std::string> {
          calls.push_back("show " + repo + " " + sha);
          const auto it = blobs.find(sha);
          return it == blobs.end() ? std::nullopt : it->second;
        }};
  }
  int count(const std::string& prefix) const {
    int n = 0;
    // rfind with position 0 can match only at the start, so this counts the calls that begin with
    // the prefix; "head" finds "head /repos/r" but not a "sha" call whose revision is HEAD.
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
};

// The name starts with the repository, while git is asked with the relative name.
FileDetails repo_file() {
  FileDetails f;
  f.name = "r/src/Shipping.java";
  f.repo_path = "/repos/r";
  f.relative_name = "src/Shipping.java";
  return f;
}

TEST(BrivanceAnalysisRevisions, ScoresAtARevisionReadTheBlobOnce) {
  FakeGit git;
  git.shas[{"HEAD~1", "src/Shipping.java"}] = "b10b";
  git.blobs["b10b"] = shipping();
  const auto result = score_at_rev(git.access(), RulesProject{}, repo_file(), RulesContext{}, {"HEAD~1", "src/Shipping.java"});
  ASSERT_TRUE(result.has_value());
  EXPECT_NEAR(result->high_resolution_score, 7.9087644186687704, 1e-12);
  // The rule-affected and the unbiased score share a single read of the blob.
  EXPECT_EQ(git.count("show /repos/r b10b"), 1);
}

// With no sha for the path the blob is never requested. With a sha but no blob, each of the two
// rounds asks again.
TEST(BrivanceAnalysisRevisions, MissingFileOrFailedShowGivesNothing) {
  FakeGit git;
  EXPECT_FALSE(score_at_rev(git.access(), RulesProject{}, repo_file(), RulesContext{}, {"HEAD", "src/Shipping.java"}));
  EXPECT_EQ(git.count("show"), 0);

  git.shas[{"HEAD", "src/Shipping.java"}] = "dead";  // no blob: show fails
  for (int i = 0; i < 2; ++i)
    EXPECT_FALSE(score_at_rev(git.access(), RulesProject{}, repo_file(), RulesContext{}, {"HEAD", "src/Shipping.java"}));
  EXPECT_EQ(git.count("show"), 2);  // a failure is never kept
}

// HEAD is first resolved to a commit, and the blob is looked up at that commit rather than at the
// moving name.
TEST(BrivanceAnalysisRevisions, HeadWithoutCurrentShaScoresAtTheHeadCommit) {
  FakeGit git;
  git.shas[{"abc1234", "src/Shipping.java"}] = "b10b";
  git.blobs["b10b"] = shipping();
  for (const std::optional<std::string>& current : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
    git.calls.clear();
    ASSERT_TRUE(score_at_head(git.access(), RulesProject{}, repo_file(), RulesContext{}, current).has_value());
    EXPECT_EQ(git.count("sha /repos/r abc1234 src/Shipping.java"), 1);
  }
  git.calls.clear();
  git.blobs["c0ffee"] = shipping();
  // A sha given by the caller leads straight to the blob, without resolving HEAD.
  ASSERT_TRUE(score_at_head(git.access(), RulesProject{}, repo_file(), RulesContext{}, std::string("c0ffee")));
  EXPECT_EQ(git.count("head"), 0);
  EXPECT_EQ(git.count("show /repos/r c0ffee"), 1);
}

// The repository is configured and the path lies in it, so the file type alone causes the refusal,
// before any git call.
TEST(BrivanceAnalysisRevisions, CodePropertiesAtHeadRejectsUnsupportedTypesBeforeGit) {
  FakeGit git;
  RulesProject project;
  project.repo_paths = {"/repos/r"};
  EXPECT_FALSE(code_properties_at_head(git.access(), project, RulesContext{}, "r/main.tf").has_value());
  EXPECT_TRUE(git.calls.empty());
}

TEST(BrivanceAnalysisReview, OldSideWithoutDetailsReviewsTheNewCodeAlone) {
  CountingContent content{shipping()};
  auto ref = content.ref();
  const auto new_side = score_with_details_for(FileDetails{"src/Shipping.java"}, RulesProject{}, RulesContext{}, ref);
  ASSERT_TRUE(new_side.has_value());
  // A default result has no details, as for a file that did not exist before. The findings then
  // describe the new code, and with nothing to compare there are no improvements.
  const ScoreResult old_side;
  const auto review = brivance_review(RulesProject{}, RulesContext{}, old_side, *new_side);
  ASSERT_TRUE(review.has_value());
  EXPECT_FALSE(review->findings.empty());
  EXPECT_TRUE(brivance_improvements(RulesProject{}, RulesContext{}, old_side, *new_side).empty());
}

TEST(BrivanceAnalysisReview, NewSideWithoutDetailsFixesEveryOldFinding) {
  CountingContent content{shipping()};
  auto ref = content.ref();
  const auto old_side = score_with_details_for(FileDetails{"src/Shipping.java"}, RulesProject{}, RulesContext{}, ref);
  ASSERT_TRUE(old_side.has_value());
  // Only the name is set, which stands for a file that is gone on the new side.
  ScoreResult deleted;
  deleted.name = old_side->name;
  const auto review = brivance_review(RulesProject{}, RulesContext{}, *old_side, deleted);
  ASSERT_TRUE(review.has_value());
  ASSERT_FALSE(review->findings.empty());
  int fixed = 0;
  for (const auto& finding : review->findings)
    for (const auto& detail : finding.change_details) {
      // With no code left nothing can be new, worse or better: what changed was fixed.
      EXPECT_TRUE(detail.change_type == "fixed" || detail.change_type == "unchanged") << finding.category;
      // The comparison adds 1 or 0. The sum must end above zero, or a review that marked
      // everything unchanged would pass.
      fixed += detail.change_type == "fixed";
    }
  EXPECT_GT(fixed, 0);
  EXPECT_FALSE(brivance_review(RulesProject{}, RulesContext{}, ScoreResult{}, ScoreResult{}).has_value())
      << "nothing on either side";
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance_analysis
