#include "veltarion/devtools/ide/telemetry.hpp"

#include <gtest/gtest.h>

#include "support/fake_editor_portal.hpp"
#include "support/signatures.hpp"
#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/http_client.hpp"

namespace tm_ = veltarion::devtools::ide::telemetry;
namespace cfg = veltarion::devtools::config;
using veltarion::devtools::UserFacingError;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kKey = "unit-telemetry-key";

const Json kEvent = Json::parse(R"({"event-name":"opened","editor-type":"code","extension-version":"1.2"})");

tm_::Completion completion() { return {"dev-1", "mac-1", "2026-12-21T15:00:00.5+01:00", "Linux", "6.1"}; }

Json with(Json event, const Json& fields) {
  for (const auto& [k, v] : fields.items()) event[k] = v;
  return event;
}

// The portal, with the program's settings pointing at it for the extent of a test.
class Portal : public vx_test::FakeEditorPortal {
 public:
  explicit Portal(int status = 200) : FakeEditorPortal(status) {
    cfg::set_env_overrides(cfg::kProcessLayer, cfg::OverrideMap{{"VX_PROD_PORTAL_URL", base_url()},
                                                                {"VX_SIGNING_KEY", kKey},
                                                                {"VX_ENV", "staging"},
                                                                {"VX_DISABLE_TRACKING", std::nullopt}});
  }
  ~Portal() { cfg::set_env_overrides(cfg::kProcessLayer, std::nullopt); }
};

TEST(EditorTelemetryBody, MovesTwoFieldsAndLaysTheProgramsFieldsOver) {
  struct Case {
    Json event;
    Json expected;
  };
  const std::vector<Case> cases = {
      {with(kEvent, {{"internal", true}, {"user-id", "u1"}, {"extra", {{"n", 1}}}}),
       Json::parse(R"({"event-name":"opened","editor-type":"code","user-id":"u1","extra":{"n":1},"internal?":true,
         "app-version":"1.2","device-id":"dev-1","mac-id":"mac-1","veltarion-product":"devtools extension api",
         "event-time":"2026-12-21T15:00:00.5+01:00","os-name":"Linux","os-version":"6.1"})")},
      // The event's own device id, time, app version and internal? give way.
      {with(kEvent, {{"device-id", "mine"}, {"event-time", "then"}, {"app-version", "0"}, {"internal?", "x"},
                     {"internal", false}}),
       Json::parse(R"({"event-name":"opened","editor-type":"code","device-id":"dev-1","event-time":"2026-12-21T15:00:00.5+01:00",
         "app-version":"1.2","internal?":false,"mac-id":"mac-1","veltarion-product":"devtools extension api",
         "os-name":"Linux","os-version":"6.1"})")},
  };
  for (const auto& c : cases) EXPECT_EQ(tm_::to_body(c.event, completion()), c.expected) << c.event.dump();

  tm_::Completion bare{"dev-2", std::nullopt, "t", std::nullopt, std::nullopt};
  const Json body = tm_::to_body(kEvent, bare);
  EXPECT_FALSE(body.contains("mac-id") || body.contains("os-name") || body.contains("os-version") ||
               body.contains("user-id") || body.contains("internal?"));
}

TEST(EditorTelemetry, SendsTheSignedBodyAndAnswersTheStatusAlone) {
  Portal portal(202);
  const auto answer = tm_::send_event(with(kEvent, {{"extra", Json::array({1, "two"})}}), completion);
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, (Json{{"status", 202}}));
  const auto bodies = portal.bodies();
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(Json::parse(bodies[0])["extra"], Json::array({1, "two"}));
  EXPECT_EQ(Json::parse(bodies[0])["veltarion-product"], "devtools extension api");
  EXPECT_EQ(portal.received()[0].content_type, "application/json");
  EXPECT_TRUE(vx_test::signature_verifies(bodies[0], portal.signatures()[0], kKey));
  EXPECT_FALSE(vx_test::signature_verifies(bodies[0], portal.signatures()[0], "other"));
  // The route is the cloud portal's even with another service profile in force.
  EXPECT_EQ(tm_::telemetry_url(), portal.base_url() + "/api/analytics/events/ide");
}

TEST(EditorTelemetry, InvalidEventsAreRefusedAndNothingIsSent) {
  Portal portal;
  const std::vector<Json> invalid = {
      Json::parse(R"({"editor-type":"code","extension-version":"1"})"),
      Json::parse(R"({"event-name":"e","extension-version":"1"})"),
      Json::parse(R"({"event-name":"e","editor-type":"code"})"),
      with(kEvent, {{"internal", "yes"}}),
      with(kEvent, {{"internal", nullptr}}),
      with(kEvent, {{"user-id", 7}}),
      with(kEvent, {{"event-name", 1}}),
      Json::array({kEvent}),
  };
  for (const auto& event : invalid) {
    try {
      tm_::send_event(event, completion);
      ADD_FAILURE() << event.dump();
    } catch (const UserFacingError& e) {
      EXPECT_STREQ(e.what(), "Error converting data");
      EXPECT_EQ(e.data()["value"], event);
      EXPECT_FALSE(e.data()["problems"].empty());
    }
  }
  EXPECT_TRUE(portal.bodies().empty());
}

TEST(EditorTelemetry, NothingIsSentWithoutAnEventOrWithTrackingDisabled) {
  Portal portal;
  EXPECT_FALSE(tm_::send_event(std::nullopt, completion));
  EXPECT_FALSE(tm_::send_event(Json(false), completion));
  cfg::set_env_overrides(cfg::kProcessLayer, cfg::OverrideMap{{"VX_DISABLE_TRACKING", "false"}});
  EXPECT_FALSE(tm_::send_event(Json::parse(R"({"no":"schema"})"), completion));
  EXPECT_TRUE(portal.bodies().empty());
}

TEST(EditorTelemetry, AnEmptyDisableVariableDisablesNothingAndErrorStatusesAreRaised) {
  Portal portal(500);
  cfg::set_env_overrides(cfg::kProcessLayer,
                         cfg::OverrideMap{{"VX_PROD_PORTAL_URL", portal.base_url()},
                                          {"VX_SIGNING_KEY", kKey},
                                          {"VX_DISABLE_TRACKING", ""}});
  EXPECT_THROW(tm_::send_event(kEvent, completion), veltarion::devtools::http::HttpStatusError);
  EXPECT_EQ(portal.bodies().size(), 1u);
}

}  // namespace
