// Counts of configured comment patterns over comment lines, multi-line comments and code
// lines that carry a comment; user patterns that are broken or runaway are reported, not fatal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/recommendations/code_comments/pattern_statistics.hpp"
#include "hotspots_lumora/recommendations/code_properties_json.hpp"
#include "support/log_capture.hpp"

namespace {

namespace cc = hotspots_lumora::recommendations::code_comments;
using Json = nlohmann::ordered_json;

cc::ProjectRecord patterns(std::vector<cc::CommentPatternConfig> configs) { return {std::move(configs)}; }

// Reduces a result to its counts in configuration order. An empty vector means that matching was
// off; a pattern that was tried without success still contributes a 0.
std::vector<std::int64_t> counts(const cc::ProjectRecord& project, const std::string& path, const std::string& content) {
  const auto result = cc::comments_matching(&project, path, content);
  std::vector<std::int64_t> out;
  if (result.code_comment_match)
    for (const auto& m : *result.code_comment_match) out.push_back(m.n_matches);
  return out;
}

const std::string kJava =
    "// FIXME: later\n"
    "int a = 1; // FIXME\n"
    "String s = \"FIXME\";\n"
    "\n"
    "/* start\n"
    "   FIXME and FIXME\n"
    "   FIXME */\n";

TEST(CommentPatterns, OffWithoutAUsablePattern) {
  vx_test::LogCapture log;
  // To switch matching on, an entry needs both a regular expression and a name, neither of them
  // empty. The four entries of the last project each lack one of these, so together they still
  // leave it off.
  const std::vector<cc::ProjectRecord> off = {
      {}, cc::disabled_config(), patterns({{std::nullopt, "name"}, {"FIXME", std::nullopt}, {"", "x"}, {"FIXME", ""}})};
  for (const auto& project : off) {
    EXPECT_EQ(cc::to_json(cc::comments_matching(&project, "A.java", kJava)), Json::object());
  }
  // A null project is accepted and treated as matching switched off.
  EXPECT_FALSE(cc::comments_matching(nullptr, "A.java", kJava).code_comment_match);
  // Nothing is logged while matching is off, not even for the entry without a regular expression.
  // The same defect is reported once another entry is usable.
  EXPECT_EQ(log.text(), "");
}

TEST(CommentPatterns, CountsLinesOfCommentsAndCommentedCode) {
  const auto fixme = patterns({{"FIXME", "FIXME"}});
  // The line comment, the commented code line and the two lines of the block comment; the
  // string on a code line without a comment does not count, nor does a second occurrence.
  EXPECT_EQ(counts(fixme, "A.java", kJava), (std::vector<std::int64_t>{4}));
  // Python has no commented-line test: only its comment lines count.
  EXPECT_EQ(counts(fixme, "a.py", "# FIXME\nx = 1  # FIXME\n"), (std::vector<std::int64_t>{1}));
  // Two slashes in a string make a C-family line commented; the whole line is searched.
  EXPECT_EQ(counts(fixme, "A.java", "call(\"http://x\", FIXME_FLAG);\n"), (std::vector<std::int64_t>{1}));
  // Matching is case-sensitive, and a pattern without a hit is listed with 0.
  EXPECT_EQ(counts(fixme, "A.java", "// fixme\n"), (std::vector<std::int64_t>{0}));
  EXPECT_EQ(counts(fixme, "A.java", ""), (std::vector<std::int64_t>{0}));
}

TEST(CommentPatterns, EveryEntryCountsOnceSwitchedOnInConfigurationOrder) {
  const auto project = patterns({{"TODO", "todo"}, {"", "any"}, {"FIXME", "fixme"}});
  const auto result = cc::comments_matching(&project, "A.java", kJava);
  ASSERT_TRUE(result.code_comment_match);
  EXPECT_EQ(*result.code_comment_match, (std::vector<cc::CommentPatternMatch>{{"todo", 0}, {"any", 5}, {"fixme", 4}}));
  EXPECT_EQ(cc::to_json(result)["code-comment-match"][1], (Json{{"n-matches", 5}, {"pattern-name", "any"}}));
}

TEST(CommentPatterns, ABrokenOrRunawayPatternIsReportedAndCountsNothing) {
  vx_test::LogCapture log(spdlog::level::warn);
  // The last entry is sound and switches matching on for all four. In "(a+)+$" the nested
  // repetition can split 40 letters in about 2^39 ways, and the final "b" makes each of them fail,
  // so without a match limit the search would practically not end.
  const auto project = patterns({{"FIXME(", "broken"}, {std::nullopt, "absent"}, {"(a+)+$", "runaway"}, {"FIXME", "ok"}});
  const std::string text = "// FIXME\n// " + std::string(40, 'a') + "b\n";
  // Failed patterns keep their place with a 0, so counts still line up with the configuration.
  EXPECT_EQ(counts(project, "A.java", text), (std::vector<std::int64_t>{0, 0, 0, 1}));
  const std::string logged = log.text();
  EXPECT_NE(logged.find("'broken' is not a valid regular expression"), std::string::npos) << logged;
  EXPECT_NE(logged.find("'absent' has no regular expression"), std::string::npos) << logged;
  EXPECT_NE(logged.find("'runaway' exceeded its match limit"), std::string::npos) << logged;
}

TEST(CommentPatterns, ProjectRecordFromJson) {
  // Unknown keys are ignored, and an empty object is kept as an entry without a regular expression
  // instead of being dropped.
  const auto project = cc::project_record_from_json(Json::parse(
      R"({"other": 1, "biomarker-comment-configs": [{"biomarker-comment-regex": "X", "biomarker-comment-regex-name": "x", "extra": true}, {}]})"));
  ASSERT_TRUE(project.biomarker_comment_configs);
  ASSERT_EQ(project.biomarker_comment_configs->size(), 2u);
  EXPECT_EQ((*project.biomarker_comment_configs)[0].regex, "X");
  EXPECT_EQ((*project.biomarker_comment_configs)[0].name, "x");
  EXPECT_FALSE((*project.biomarker_comment_configs)[1].regex);
  // A missing key leaves the optional empty, which differs from a list with no entries.
  EXPECT_FALSE(cc::project_record_from_json(Json::object()).biomarker_comment_configs);
}

}  // namespace

namespace {

TEST(CommentPatterns, StoredInTheSegment) {
  namespace hr = hotspots_lumora::recommendations;
  // The second pattern has no name. It is still counted, and its JSON entry omits pattern-name.
  const auto project = patterns({{"FIXME", "fixme"}, {"TODO", std::nullopt}});
  hr::Segment s;
  s.code_comment_match = cc::comments_matching(&project, "A.java", kJava).code_comment_match;
  const auto json = hr::segment_to_json(s);
  EXPECT_EQ(json["code-comment-match"], Json::parse(R"([{"n-matches": 4, "pattern-name": "fixme"}, {"n-matches": 0}])"));
  // Reading the JSON back must restore the missing name as missing, not as an empty string.
  EXPECT_EQ(hr::segment_from_json(json).code_comment_match, s.code_comment_match);
}

}  // namespace
