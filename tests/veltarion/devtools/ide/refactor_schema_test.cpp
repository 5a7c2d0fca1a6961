/*
 * Holds the published JSON schema documents against the checks the program applies through
 * veltarion::schemas::valid, so that the two cannot drift apart on the fields they require.
 * Samples are first accepted whole, then altered in one place and checked again. The remaining
 * cases export the documents to a temporary folder and read them back, and pass a record through
 * its token and back.
 */
#include "veltarion/devtools/ide/refactor_schema.hpp"

#include <gtest/gtest.h>

#include "support/fake_refactoring_service.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/devtools/ide/telemetry.hpp"
#include "veltarion/util/json.hpp"

namespace rs = veltarion::devtools::ide::refactor_schema;
namespace tm_ = veltarion::devtools::ide::telemetry;
using Json = nlohmann::ordered_json;

namespace {

// The sample includes nippy-b64 because it has to contain every field the document requires.
const Json kCandidate = Json::parse(R"({"name":"f","body":"b","file-type":"java",
  "range":{"start-line":1,"end-line":2,"start-column":1,"end-column":2},
  "refactoring-targets":[{"category":"Complex Method","line":1}],"nippy-b64":"x"})");

// The check describes the finished response, which includes a trace id, so the fake service's
// answer is given one here. Taking `v` by value leaves the caller's object alone.
Json with_trace(Json v) {
  v["trace-id"] = "t";
  return v;
}

// Each published document asks for what the program's own check asks for: a sample passes
// both, and dropping any field the document requires fails the check.
TEST(RefactorSchemaDocuments, RequiredFieldsAgreeWithTheChecks) {
  struct Case {
    Json document;
    std::string_view schema;
    Json sample;
  };
  const std::vector<Case> cases = {
      {rs::fn_to_refactor_json_schema(), rs::kFnToRefactor, kCandidate},
      {rs::refactor_response_json_schema(), rs::kRefactorResponse, with_trace(vx_test::FakeRefactoringService::valid_result())},
      {tm_::telemetry_event_json_schema(), tm_::kTelemetryEvent,
       Json::parse(R"({"event-name":"e","editor-type":"code","extension-version":"1","internal":true})")},
      {tm_::telemetry_response_json_schema(), tm_::kTelemetryResponse, Json{{"status", 200}}},
  };
  for (const auto& c : cases) {
    // The document's root is a reference such as "#/definitions/Name"; cutting off the prefix
    // leaves the key to look up.
    const std::string root = c.document["$ref"].get<std::string>().substr(std::string("#/definitions/").size());
    const Json& definition = c.document["definitions"][root];
    EXPECT_TRUE(veltarion::schemas::valid(c.schema, c.sample)) << c.schema;
    for (const auto& field : definition["required"]) {
      // Erasing a field the sample never had would change nothing, and the expectation below would
      // then blame the check instead of the sample.
      ASSERT_TRUE(c.sample.contains(field)) << c.schema << " " << field;
      Json without = c.sample;
      without.erase(field.get<std::string>());
      EXPECT_FALSE(veltarion::schemas::valid(c.schema, without)) << c.schema << " " << field;
    }
    // Extra fields pass: the records are open.
    Json extra = c.sample;
    extra["extra"] = 1;
    EXPECT_TRUE(veltarion::schemas::valid(c.schema, extra)) << c.schema;
  }
}

TEST(RefactorSchemaDocuments, NestedFieldsOfTheSameNameKeepTheirOwnShapes) {
  Json reply = with_trace(vx_test::FakeRefactoringService::valid_result());
  // `details` appears in two places with different shapes: a list is refused under
  // recommended-action, and plain text is refused inside a reason.
  reply["confidence"]["recommended-action"]["details"] = Json::array();
  EXPECT_FALSE(veltarion::schemas::valid(rs::kRefactorResponse, reply));
  // The reply is built afresh each time, so every refusal has exactly one altered field behind it.
  reply = with_trace(vx_test::FakeRefactoringService::valid_result());
  reply["reasons"][0]["details"] = "text";
  EXPECT_FALSE(veltarion::schemas::valid(rs::kRefactorResponse, reply));
  reply = with_trace(vx_test::FakeRefactoringService::valid_result());
  reply["confidence"]["level"] = 5;
  EXPECT_FALSE(veltarion::schemas::valid(rs::kRefactorResponse, reply));
}

TEST(RefactorSchemaDocuments, ExportWritesEveryDocumentInItsFolder) {
  vx_test::TempDir dir;
  // The generators name the files they write on standard output, which is captured so that those
  // names can be checked.
  testing::internal::CaptureStdout();
  rs::generate_json(dir.path().string());
  tm_::generate_json(dir.path().string());
  const std::string out = testing::internal::GetCapturedStdout();
  for (const char* file : {"orvel/preflight-response.json", "orvel/refactoring-options.json", "orvel/fn-to-refactor.json",
                           "orvel/refactor-response.json", "orvel/credits-info-error.json", "telemetry-event.json",
                           "telemetry-response.json"}) {
    const Json doc = veltarion::util::read(dir.path() / file);
    EXPECT_EQ(doc["$schema"], "http://json-schema.org/draft-07/schema#") << file;
    EXPECT_NE(out.find(file), std::string::npos) << file;
  }
  // The preflight document is closed to additional fields, unlike the open records checked above.
  EXPECT_EQ(veltarion::util::read(dir.path() / "orvel/preflight-response.json")["definitions"]["PreflightResponse"]
                ["additionalProperties"],
            false);
}

TEST(RefactorSchemaTokens, ARecordComesBackFromItsToken) {
  // Mixes integers, a fraction, text, a boolean, null, a negative number and nesting, so a type
  // lost in encoding would show.
  const Json record = Json::parse(R"({"a":[1,2.5,"x",true,null],"b":{"c":-3}})");
  EXPECT_EQ(rs::decode_b64(rs::encode_b64(record)), record);
  EXPECT_ANY_THROW(rs::decode_b64("not base64!"));
  // This is well-formed base64, so the refusal has to come from the bytes it decodes to.
  EXPECT_ANY_THROW(rs::decode_b64("AAAA"));
}

}  // namespace
