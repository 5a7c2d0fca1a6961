/*
 * Checks how two encoded scores become a delta, the JSON that lists what got better or worse in a
 * file and in its functions. Tokens are decoded, the decoded scores are compared, and the
 * comparison is shaped into JSON with function ranges looked up in the new side. The first half
 * feeds hand-made comparisons to the shaping step alone; the second half runs real reviews of
 * fixture files through the whole path. That path keeps earlier answers, so several checks ask
 * twice and compare with a result worked out afresh.
 */
#include "veltarion/devtools/ide/delta.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/review.hpp"
#include "veltarion/devtools/ide/schemas.hpp"
#include "veltarion/devtools/ide/tokens.hpp"
#include "veltarion/devtools/vcs/git.hpp"
#include "veltarion/util/serialisation.hpp"

namespace {

namespace ide = veltarion::devtools::ide;
namespace score = veltarion::devtools::score;
namespace vcs = veltarion::devtools::vcs;
namespace brivance = hotspots_lumora::recommendations::brivance;
using Json = nlohmann::ordered_json;
using veltarion::util::Value;

// A missing score counts as 10: nothing to 8.5 gives 8.5 - 10 = -1.5, and 7.25 to nothing gives 10
// - 7.25 = 2.75. With both missing the change is 0. The step from 1.05 to 1.0723 keeps its 0.0223,
// where two decimals would leave 0.02. The doubles are compared exactly, so rounding must yield
// the very value of the literal.
TEST(ScoreChange, RoundedToTwoDecimalsOrEightNearTheBottom) {
  struct Case {
    std::optional<double> old_score, new_score;
    double expected;
  };
  for (const auto& c : std::vector<Case>{{9.57, 9.31, -0.26},
                                         {9.99, 10.0, 0.01},
                                         {std::nullopt, 8.5, -1.5},
                                         {7.25, std::nullopt, 2.75},
                                         {1.05, 1.0723, 0.0223},
                                         {2.0, 1.05, -0.95},
                                         {4.2, 4.2, 0.0},
                                         {std::nullopt, std::nullopt, 0.0}}) {
    EXPECT_EQ(ide::score_change(c.old_score, c.new_score), c.expected)
        << c.old_score.value_or(-1) << " -> " << c.new_score.value_or(-1);
  }
}

// The first line belongs to the new side and the second to the old one; the fixed details below
// give only the old line, as the problem has no place in the new text.
brivance::Location at(const char* function, std::optional<std::int64_t> start,
                      std::optional<std::int64_t> start_before = std::nullopt) {
  brivance::Location l;
  l.function = function;
  l.start_line = start;
  l.start_line_before = start_before;
  return l;
}

// A detail of a file-level rule: no locations at all.
brivance::ChangeDetail detail(const char* type, const char* description) {
  brivance::ChangeDetail d;
  d.change_type = type;
  d.description = description;
  return d;
}

// A detail of a rule about functions: locations present, also when the list is empty.
brivance::ChangeDetail detail(const char* type, const char* description, std::vector<brivance::Location> locations) {
  brivance::ChangeDetail d = detail(type, description);
  // Even an empty list sets the optional. Passing {} as third argument therefore differs from
  // calling the overload with two arguments, which leaves it unset.
  d.locations = std::move(locations);
  return d;
}

brivance::DeltaFinding finding(const char* category, std::vector<brivance::ChangeDetail> details) {
  brivance::DeltaFinding f;
  f.category = category;
  f.change_details = std::move(details);
  return f;
}

// Each entry is name, start line, end line, start column, end column, so outer comes out as
// range(2, 3, 20, 4). The spans are chosen for the hard cases: lambda lies inside outer, a and b
// overlap with equal length, and get occurs twice.
ide::DecodedScores new_side_with_functions() {
  score::ScoreRecord record;
  record.result.name = "project/src/A.java";
  record.fns = {{"outer", 2, 20, 3, 4},  {"lambda", 5, 7, 10, 6}, {"a", 30, 35, 3, 4},
                {"b", 31, 36, 3, 4},     {"get", 40, 45, 3, 4},   {"get", 50, 55, 3, 4}};
  // The old side stays empty because ranges are taken from the new side only.
  return {std::nullopt, Value::map({{Value::keyword("raw-score"), ide::to_value(record)}})};
}

Json range(int sl, int sc, int el, int ec) {
  return {{"start-line", sl}, {"start-column", sc}, {"end-line", el}, {"end-column", ec}};
}

Json change(const char* type, const char* category, const char* description, std::optional<int> line) {
  Json j{{"change-type", type}, {"category", category}, {"description", description}};
  // A change whose line is unknown has no "line" key at all, rather than a null.
  if (line) j["line"] = *line;
  return j;
}

TEST(ToDelta, SplitsFileLevelFromFunctionLevelAndFilesEachChangeUnderItsFunction) {
  veltarion::delta::FileDelta diff;
  diff.old_score = 9.57;
  diff.new_score = 9.31;
  // The first finding has no locations in any detail and goes to the file. The other three have
  // some, so they go to functions, and their detail "no place" is dropped.
  diff.findings = {
      finding("Lines of Code", {detail("degraded", "grew"), detail("improved", "again")}),
      finding("Complex Method", {detail("degraded", "in lambda", {at("lambda", 6)}), detail("improved", "no place"),
                                 detail("introduced", "equal spans", {at("a", 32)})}),
      finding("Complex Conditional", {detail("fixed", "still there", {at("outer", std::nullopt, 4)}),
                                      detail("fixed", "removed", {at("gone", std::nullopt, 70)}),
                                      detail("fixed", "overload", {at("get", std::nullopt, 52)})}),
      finding("Deep", {detail("degraded", "two places", {at("outer", 10), at("nowhere", 100)})}),
  };
  const auto delta = ide::to_delta(new_side_with_functions(), diff);
  ASSERT_TRUE(delta);
  EXPECT_EQ(delta->at("old-score"), 9.57);
  EXPECT_EQ(delta->at("new-score"), 9.31);
  EXPECT_EQ(delta->at("score-change"), -0.26);
  EXPECT_EQ(delta->at("file-level-findings"),
            (Json{change("degraded", "Lines of Code", "grew", 1), change("improved", "Lines of Code", "again", 1)}));
  const Json expected = {
      {{"function", {{"name", "outer"}, {"range", range(2, 3, 20, 4)}}},
       {"change-details",
        {change("degraded", "Complex Method", "in lambda", 6), change("fixed", "Complex Conditional", "still there", 4),
         change("degraded", "Deep", "two places", 10)}}},
      {{"function", {{"name", "a"}, {"range", range(30, 3, 35, 4)}}},
       {"change-details", {change("introduced", "Complex Method", "equal spans", 32)}}},
      {{"function", {{"name", "gone"}}}, {"change-details", {change("fixed", "Complex Conditional", "removed", 70)}}},
      {{"function", {{"name", "get"}, {"range", range(40, 3, 45, 4)}}},
       {"change-details", {change("fixed", "Complex Conditional", "overload", 52)}}},
      {{"function", {{"name", "nowhere"}}}, {"change-details", {change("degraded", "Deep", "two places", 100)}}},
  };
  EXPECT_EQ(delta->at("function-level-findings"), expected);
  // Entries such as gone and nowhere have no range, and the schema has to accept that.
  EXPECT_NO_THROW(ide::validate_or_explain(ide::kDeltaSchema, *delta));
}

TEST(ToDelta, ADeletedFileHasNoFunctionsAndNoNewScore) {
  veltarion::delta::FileDelta diff;
  diff.old_score = 7.25;
  diff.findings = {finding("Complex Method", {detail("fixed", "gone", {at("f", std::nullopt, 12)}),
                                              detail("fixed", "nowhere", {at("g", std::nullopt)})})};
  // With no new side there is nothing to look up, so functions carry just the name from their
  // location. The change in score is 10 - 7.25 = 2.75, the missing new score counting as 10.
  const auto delta = ide::to_delta({}, diff);
  ASSERT_TRUE(delta);
  EXPECT_FALSE(delta->contains("new-score"));
  EXPECT_EQ(delta->at("score-change"), 2.75);
  EXPECT_EQ(delta->at("function-level-findings"),
            (Json{{{"function", {{"name", "f"}}}, {"change-details", {change("fixed", "Complex Method", "gone", 12)}}},
                  {{"function", {{"name", "g"}}},
                   {"change-details", {change("fixed", "Complex Method", "nowhere", std::nullopt)}}}}));
}

TEST(ToDelta, NothingLeftIsNothingToReport) {
  EXPECT_FALSE(ide::to_delta(new_side_with_functions(), std::nullopt));
}

TEST(ToDelta, ADetailWithoutAPlaceInAFindingAboutFunctionsIsDropped) {
  veltarion::delta::FileDelta diff;
  diff.old_score = 9.0;
  diff.new_score = 8.0;
  // One located detail is enough to make the whole finding one about functions, so its unplaced
  // neighbour may not slip into the file-level list.
  diff.findings = {finding("Deep", {detail("degraded", "no place"), detail("degraded", "placed", {at("outer", 3)})})};
  const auto delta = ide::to_delta(new_side_with_functions(), diff);
  ASSERT_TRUE(delta);
  // An empty list is still written as an empty array; readers can rely on the key.
  EXPECT_EQ(delta->at("file-level-findings"), Json::array());
  ASSERT_EQ(delta->at("function-level-findings").size(), 1u);
  EXPECT_EQ(delta->at("function-level-findings")[0].at("change-details"),
            (Json{change("degraded", "Deep", "placed", 3)}));
}

TEST(ToDelta, AFindingAboutFunctionsWithNoFunctionLeftContributesNothing) {
  veltarion::delta::FileDelta diff;
  diff.old_score = 8.0;
  diff.new_score = 9.0;
  // Locations present but empty: the rule concerns functions, none of which is left to name.
  diff.findings = {finding("Large Assertion Blocks", {detail("fixed", "no large blocks", {})})};
  // The score went from 8 to 9, but a changed score without any finding left does not make a
  // delta.
  EXPECT_FALSE(ide::to_delta(new_side_with_functions(), diff)) << "nothing is left to report";

  diff.findings.push_back(finding("Lines of Code", {detail("improved", "shrank")}));
  const auto delta = ide::to_delta(new_side_with_functions(), diff);
  ASSERT_TRUE(delta);
  EXPECT_EQ(delta->at("file-level-findings"), (Json{change("improved", "Lines of Code", "shrank", 1)}));
  EXPECT_EQ(delta->at("function-level-findings"), Json::array());
}

TEST(DecodeScores, OnlyTheTwoScoresAreDecoded) {
  const std::string token = *ide::encode_serialized_b64(Value::map({{Value::keyword("raw-score"), Value()}}));
  // A null score means that side is absent. The entry "other" would fail to decode if it were
  // tried, so getting through shows that it is ignored.
  const auto decoded = ide::decode_scores({{"old-score", nullptr}, {"new-score", token}, {"other", "not a token"}});
  EXPECT_FALSE(decoded.old_score);
  ASSERT_TRUE(decoded.new_score);
  EXPECT_EQ(decoded.new_score->kind(), Value::Kind::map);
  // camelCase names are other fields.
  const auto camel = ide::decode_scores({{"oldScore", token}, {"newScore", token}});
  EXPECT_FALSE(camel.old_score || camel.new_score);

  using veltarion::util::serialisation::DecodeError;
  // The kind of failure tells the cause: a score that is not a string is a DecodeError, a damaged
  // token is at least a runtime_error, and an argument that is an array instead of an object is an
  // invalid_argument.
  EXPECT_THROW(ide::decode_scores({{"new-score", 5}}), DecodeError);
  EXPECT_THROW(ide::decode_scores({{"old-score", token.substr(0, token.size() / 2) + "AAAA"}}), std::runtime_error);
  EXPECT_THROW(ide::decode_scores(Json::array()), std::invalid_argument);
  // A null argument, unlike an array, is accepted and means that neither score was given.
  const auto none = ide::decode_scores(nullptr);
  EXPECT_FALSE(none.old_score || none.new_score);
}

std::string fixture(const std::string& name) { return vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/java/" + name); }

std::string token_of(const std::string& content) {
  // Both sides are reviewed under the same path whatever the fixture is called, so two tokens
  // differ by content and not by file name.
  score::ReviewOptions options{{.path = "A.java", .file_content = content}};
  return ide::review(options).at("raw-score").get<std::string>();
}

TEST(DecodeAndDiffScores, TwoReviewsOfAFile) {
  vcs::ScopedInsideWorkTree outside(false);
  const std::string before = token_of(fixture("Conditional.java"));
  const std::string after = token_of(fixture("ConditionalRemoved.java"));
  // Equal sides and no sides at all both give no delta, not an empty one.
  EXPECT_FALSE(ide::decode_and_diff_scores({{"old-score", before}, {"new-score", before}}));
  EXPECT_FALSE(ide::decode_and_diff_scores(Json::object()));

  const auto fixed = ide::decode_and_diff_scores({{"old-score", before}, {"new-score", after}});
  ASSERT_TRUE(fixed);
  // Refers into the delta held by fixed, which must stay alive and unchanged while fns is used.
  const auto& fns = fixed->at("function-level-findings");
  ASSERT_EQ(fns.size(), 1u) << fixed->dump();
  EXPECT_EQ(fns[0].at("function").at("name"), "f");
  EXPECT_EQ(fns[0].at("change-details")[0].at("change-type"), "fixed");
  EXPECT_EQ(fixed->at("new-score"), 10.0);
  // Tokens seen before are served from what was decoded then; the delta is the same, either
  // way round.
  EXPECT_EQ(ide::decode_and_diff_scores({{"old-score", before}, {"new-score", after}}), fixed);
  const auto reverse = ide::decode_and_diff_scores({{"old-score", after}, {"new-score", before}});
  ASSERT_TRUE(reverse);
  EXPECT_EQ(reverse->at("function-level-findings")[0].at("change-details")[0].at("change-type"), "introduced")
      << reverse->dump();

  const auto added = ide::decode_and_diff_scores({{"old-score", nullptr}, {"new-score", before}});
  ASSERT_TRUE(added);
  EXPECT_FALSE(added->contains("old-score"));
  // The expected value is worked out from the reported new score, so the check holds whatever
  // score the fixture gets.
  EXPECT_EQ(added->at("score-change"),
            ide::score_change(std::nullopt, added->at("new-score").get<double>()));
}

TEST(DecodeAndDiffScores, ADeltaAskedForAgainIsAnsweredAsBeforeAndOtherTokensAreTheirOwn) {
  vcs::ScopedInsideWorkTree outside(false);
  const vx_test::TempDir repo;
  const ide::DeltaOptions options{repo.path().string()};
  const Json tokens{{"old-score", token_of(fixture("Conditional.java"))},
                    {"new-score", token_of(fixture("ConditionalRemoved.java"))}};
  const auto plain = ide::decode_and_diff_scores(tokens, options);
  ASSERT_TRUE(plain);
  EXPECT_EQ(ide::decode_and_diff_scores(tokens, options), plain) << "answered again";

  // Other tokens, or the sides swapped, are their own delta.
  const Json swapped{{"old-score", tokens.at("new-score")}, {"new-score", tokens.at("old-score")}};
  // The answer kept for a pair must depend on which token is on which side, or the swapped request
  // would get the delta of the first.
  EXPECT_NE(ide::decode_and_diff_scores(swapped, options), plain);
  EXPECT_FALSE(ide::decode_and_diff_scores({{"old-score", tokens.at("old-score")}, {"new-score", tokens.at("old-score")}}, options));
  // A missing side is not the empty text.
  const auto added = ide::decode_and_diff_scores({{"old-score", nullptr}, {"new-score", tokens.at("old-score")}}, options);
  ASSERT_TRUE(added);
  EXPECT_FALSE(added->contains("old-score"));
}

TEST(DecodeAndDiffScores, ATokenThatDecodesToNoScoreRecordIsRefusedNotAnEmptyDelta) {
  vcs::ScopedInsideWorkTree outside(false);
  const std::string review = token_of(fixture("Conditional.java"));
  using veltarion::util::serialisation::DecodeError;
  // None of these has a raw-score key: two scalars, a vector, an empty map and a map with another
  // key. The key has to be there even if its value is nil, as the unscored token further down
  // shows.
  for (const Value& decoded : {Value(5), Value("text"), Value::vector({1, 2}), Value::map({}),
                               Value::map({{Value::keyword("other"), Value(1)}})}) {
    const std::string token = *ide::encode_serialized_b64(decoded);
    EXPECT_THROW(ide::decode_and_diff_scores({{"old-score", review}, {"new-score", token}}), DecodeError)
        << veltarion::util::to_edn(decoded);
    // The same bad token on both sides must still be refused: equal texts may not be answered as
    // "no change" before they have been decoded.
    EXPECT_THROW(ide::decode_and_diff_scores({{"old-score", token}, {"new-score", token}}), DecodeError)
        << veltarion::util::to_edn(decoded);
  }
  // A review of a file without a score carries a nil raw score: nothing to compare, no error.
  const std::string unscored = *ide::encode_serialized_b64(Value::map({{Value::keyword("raw-score"), Value()}}));
  EXPECT_FALSE(ide::decode_and_diff_scores({{"old-score", unscored}, {"new-score", unscored}}));
}

// The delta of two tokens worked out afresh, past the answers kept.
std::optional<Json> compared_afresh(const Json& tokens, const ide::DeltaOptions& options) {
  const auto decoded = ide::decode_scores(tokens);
  // The decoded scores are needed twice, first for the comparison and then for the function
  // ranges, which the comparison itself does not supply.
  return ide::to_delta(decoded, ide::diff_scores(decoded, options));
}

TEST(DecodeAndDiffScores, EachPairOfTokensIsAnsweredAsItsOwnComparisonAsksAgain) {
  vcs::ScopedInsideWorkTree outside(false);
  const vx_test::TempDir repo;
  const ide::DeltaOptions options{repo.path().string()};
  const Json a = token_of(fixture("Conditional.java"));
  const Json b = token_of(fixture("ConditionalRemoved.java"));
  // Same text on both sides, either side missing, the sides swapped: each its own key.
  const std::vector<Json> pairs{{{"old-score", a}, {"new-score", a}}, {{"old-score", a}, {"new-score", b}},
                                {{"old-score", b}, {"new-score", a}}, {{"old-score", b}, {"new-score", b}},
                                {{"old-score", nullptr}, {"new-score", a}}, {{"new-score", b}},
                                {{"old-score", a}, {"new-score", nullptr}}, {{"old-score", b}}};
  // The first round meets pairs not yet asked for in this repository, the second repeats them all,
  // so both a new answer and a kept one are held against the fresh comparison.
  for (int round = 0; round < 2; ++round)
    for (const auto& tokens : pairs)
      EXPECT_EQ(ide::decode_and_diff_scores(tokens, options), compared_afresh(tokens, options))
          << tokens.dump().substr(0, 80) << " round " << round;
}

TEST(DecodeAndDiffScores, ARulesProblemIsReportedOnEachComparisonAndOnlyThere) {
  vcs::ScopedInsideWorkTree outside(false);
  const vx_test::TempDir repo;
  // The rule named here does not exist, which makes loading the rules print a complaint while the
  // comparison still goes on.
  repo.write(".veltarion/brivance-rules.json",
             R"({"rule_sets":[{"matching_content_path":"**/*","rules":[{"name":"No Such Rule","weight":0.5}]}]})");
  const ide::DeltaOptions options{repo.path().string()};
  // Exceptions are swallowed so that a refused token also reaches the line that ends the capture;
  // a capture left open would break the next one.
  const auto stderr_of = [&](const Json& tokens) {
    testing::internal::CaptureStderr();
    try {
      ide::decode_and_diff_scores(tokens, options);
    } catch (const std::exception&) {
    }
    return testing::internal::GetCapturedStderr();
  };
  // The reviews run here, before any capture starts, so whatever they print cannot end up in the
  // compared text.
  const Json tokens{{"old-score", token_of(fixture("Conditional.java"))},
                    {"new-score", token_of(fixture("ConditionalRemoved.java"))}};
  const std::string first = stderr_of(tokens);
  EXPECT_NE(first.find("Problem in ruleset:  "), std::string::npos) << first;
  // Keeping the delta must not silence the complaint: the second answer prints the same text as
  // the first.
  EXPECT_EQ(stderr_of(tokens), first) << "answered again";
  // Nothing to compare, or a token refused: the rules are no concern of the answer.
  const std::string unscored = *ide::encode_serialized_b64(Value::map({{Value::keyword("raw-score"), Value()}}));
  const std::string no_record = *ide::encode_serialized_b64(Value::map({}));
  // Unscored on both sides, no sides, and a good token next to one without a record. In each case
  // the answer is settled before the rules matter.
  for (const Json& nothing : {Json{{"old-score", unscored}, {"new-score", unscored}}, Json::object(),
                              Json{{"old-score", tokens.at("old-score")}, {"new-score", no_record}}})
    EXPECT_EQ(stderr_of(nothing), "") << nothing.dump().substr(0, 80);
}

}  // namespace
