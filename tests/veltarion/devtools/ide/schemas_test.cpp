#include "veltarion/devtools/ide/schemas.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"
#include "veltarion/devtools/errors.hpp"

namespace {

namespace ide = veltarion::devtools::ide;
using Json = nlohmann::ordered_json;

const Json kRange = {{"start-line", 1}, {"start-column", 1}, {"end-line", 2}, {"end-column", 3}};

Json review() {
  return {{"file-level-code-smells", Json::array()},
          {"function-level-code-smells",
           {{{"function", "f"},
             {"range", kRange},
             {"code-smells", {{{"category", "Complex Method"}, {"highlight-range", kRange}, {"details", "cc = 12"}}}}}}},
          {"raw-score", "TlBZAA=="},
          {"score", 9.5},
          {"extra", "open records pass"}};
}

Json delta() {
  return {{"score-change", -0.5},
          {"file-level-findings", {{{"change-type", "degraded"}, {"category", "Lines"}, {"description", "d"}, {"line", 1}}}},
          {"function-level-findings",
           {{{"function", {{"name", "f"}, {"range", kRange}}},
             {"change-details", {{{"change-type", "fixed"}, {"category", "c"}, {"description", "d"}}}}}}}};
}

Json user_error_data(std::string_view schema, const Json& value) {
  try {
    ide::validate_or_explain(schema, value);
  } catch (const veltarion::devtools::UserFacingError& e) {
    EXPECT_STREQ(e.what(), "Error converting data");
    return e.data();
  }
  ADD_FAILURE() << "valid: " << value.dump();
  return {};
}

TEST(ValidateOrExplain, AValidValueComesBackUnchanged) {
  EXPECT_EQ(ide::validate_or_explain(ide::kReviewSchema, review()), review());
  EXPECT_EQ(ide::validate_or_explain(ide::kDeltaSchema, delta()), delta());
}

TEST(ValidateOrExplain, EveryFailingPartIsExplained) {
  Json no_token = review();
  no_token.erase("raw-score");
  const Json data = user_error_data(ide::kReviewSchema, no_token);
  EXPECT_EQ(data.at("suppress-stack-trace"), true);
  EXPECT_EQ(data.at("value"), no_token);
  ASSERT_EQ(data.at("problems").size(), 1u);
  EXPECT_EQ(data.at("problems")[0].at("pred"), "contains raw-score");

  Json null_score = review();
  null_score["score"] = nullptr;  // optional fields are left out, never null
  EXPECT_EQ(user_error_data(ide::kReviewSchema, null_score).at("problems")[0].at("path"), "score");

  Json bad_smell = review();
  bad_smell["function-level-code-smells"][0]["code-smells"][0].erase("details");
  bad_smell["function-level-code-smells"][0]["range"]["end-line"] = 2.0;
  EXPECT_EQ(user_error_data(ide::kReviewSchema, bad_smell).at("problems").size(), 2u);
}

TEST(ValidateOrExplain, DeltaChangeTypesAndFunctionNames) {
  for (const char* type : {"introduced", "degraded", "improved", "fixed"}) {
    Json d = delta();
    d["file-level-findings"][0]["change-type"] = type;
    EXPECT_NO_THROW(ide::validate_or_explain(ide::kDeltaSchema, d)) << type;
  }
  Json unchanged = delta();
  unchanged["file-level-findings"][0]["change-type"] = "unchanged";
  user_error_data(ide::kDeltaSchema, unchanged);
  Json nameless = delta();
  nameless["function-level-findings"][0]["function"].erase("name");
  user_error_data(ide::kDeltaSchema, nameless);
  Json no_range = delta();
  no_range["function-level-findings"][0]["function"].erase("range");
  EXPECT_NO_THROW(ide::validate_or_explain(ide::kDeltaSchema, no_range));
}

}  // namespace

namespace {

TEST(JsonSchemaExport, WritesEachDocumentBelowTheBaseFolderAndSaysSo) {
  vx_test::TempDir dir;
  const std::string base = (dir.path() / "out" / "nested").string() + "/";
  testing::internal::CaptureStdout();
  ide::generate_review_json(base);
  ide::generate_delta_json(base + "/");
  const std::string printed = testing::internal::GetCapturedStdout();
  const std::string folder = (dir.path() / "out" / "nested").string();
  EXPECT_EQ(printed, "Generated " + folder + "/review.json\nGenerated " + folder + "/delta.json\n");

  const Json review = Json::parse(vx_test::read_file(dir.path() / "out" / "nested" / "review.json"));
  EXPECT_EQ(review.at("$ref"), "#/definitions/Review");
  const auto& r = review.at("definitions").at("Review");
  EXPECT_EQ(r.at("required"), (Json{"file-level-code-smells", "function-level-code-smells", "raw-score"}));
  EXPECT_EQ(r.at("properties").at("raw-score").at("description"),
            "Base64 encoded review data used by the delta analysis.");
  EXPECT_EQ(review.at("definitions").at("Range").at("properties").at("start-line").at("type"), "integer");

  const Json delta = Json::parse(vx_test::read_file(dir.path() / "out" / "nested" / "delta.json"));
  EXPECT_EQ(delta.at("definitions").at("ChangeDetail").at("properties").at("change-type").at("enum").size(), 4u);
  EXPECT_EQ(delta.at("definitions").at("Function").at("required"), (Json{"name"}));

  // Written again, the files are replaced, not appended to.
  testing::internal::CaptureStdout();
  ide::generate_review_json(base);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(Json::parse(vx_test::read_file(dir.path() / "out" / "nested" / "review.json")), review);
}

}  // namespace
