#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/fake_editor_portal.hpp"
#include "support/run_binary.hpp"
#include "support/signatures.hpp"

namespace {

using Json = nlohmann::ordered_json;
constexpr const char* kKey = "e2e-telemetry-key";

// The portal's editor analytics route, with the environment that points the program at it.
class Portal : public vx_test::FakeEditorPortal {
 public:
  using FakeEditorPortal::FakeEditorPortal;
  // Entries of `extra` are applied last and replace the defaults, so {"VX_DISABLE_TRACKING", "1"}
  // turns tracking off for one run while the portal address and the key stay as they are.
  vx_test::RunOptions env(std::map<std::string, std::optional<std::string>> extra = {}) const {
    vx_test::RunOptions o;
    o.env = {{"VX_PROD_PORTAL_URL", base_url()},
             {"VX_SIGNING_KEY", kKey},
             {"VX_DISABLE_TRACKING", std::nullopt},
             {"VX_ENV", std::nullopt}};
    for (auto& [k, v] : extra) o.env[k] = v;
    return o;
  }
};

// `extra` holds an array so that the first test can see a field outside the required ones arrive
// with its value unchanged.
const std::string kEvent = R"({"event-name":"opened","editor-type":"code","extension-version":"1.2","extra":[1]})";

TEST(Telemetry, SendsASignedEventAndPrintsTheStatus) {
  Portal portal(201);
  vx_test::VxIde vx;
  const auto r = vx.run({"telemetry", "--event", kEvent}, portal.env());
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out, R"({"status":201})");
  const auto bodies = portal.bodies();
  ASSERT_EQ(bodies.size(), 1u);
  const auto sent = Json::parse(bodies[0]);
  EXPECT_EQ(sent["event-name"], "opened");
  EXPECT_EQ(sent["extra"], Json::array({1}));
  EXPECT_TRUE(sent.contains("device-id"));
  // The signature is checked against the body exactly as received, since parsing and writing the
  // JSON again could change its bytes. The check with another key shows that the verifier can say
  // no.
  EXPECT_TRUE(vx_test::signature_verifies(bodies[0], portal.signatures()[0], kKey));
  EXPECT_FALSE(vx_test::signature_verifies(bodies[0], portal.signatures()[0], "another-key"));

  vx_test::RunOptions piped = portal.env();
  piped.stdin_text = kEvent;
  const auto from_stdin = vx.run({"telemetry"}, piped);
  EXPECT_EQ(from_stdin.out, R"({"status":201})") << from_stdin.err;
  // One portal served both runs: the first body came from --event, the second from standard input.
  EXPECT_EQ(portal.bodies().size(), 2u);
}

TEST(Telemetry, NothingIsSentWhenTrackingIsDisabledOrThereIsNoEvent) {
  Portal portal;
  vx_test::VxIde vx;
  // This event lacks the required fields, so exit code 0 shows that disabled tracking wins over
  // the schema check.
  const auto disabled = vx.run({"telemetry", "--event", R"({"no":"schema"})"}, portal.env({{"VX_DISABLE_TRACKING", "1"}}));
  EXPECT_EQ(disabled.exit_code, 0) << disabled.err;
  EXPECT_EQ(disabled.out, "null");
  for (const char* input : {"", "null"}) {
    vx_test::RunOptions piped = portal.env();
    piped.stdin_text = input;
    const auto r = vx.run({"telemetry"}, piped);
    EXPECT_EQ(r.out, "null") << input;
  }
  EXPECT_TRUE(portal.bodies().empty());
}

TEST(Telemetry, DeviceIdIsPrintedRawAndWinsOverAnEvent) {
  Portal portal;
  vx_test::VxIde vx;
  const auto r = vx.run({"telemetry", "--device-id", "--event", kEvent}, portal.env());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_FALSE(r.out.empty());
  // No quote, brace or newline: the id is neither a JSON string nor an object, and no line end
  // follows it.
  EXPECT_EQ(r.out.find_first_of("\"{\n"), std::string::npos) << r.out;
  EXPECT_EQ(vx.run({"telemetry", "--device-id"}, portal.env()).out, r.out);
  EXPECT_TRUE(portal.bodies().empty());
}

TEST(Telemetry, BadInputIsAUserFacingError) {
  Portal portal;
  vx_test::VxIde vx;
  const auto malformed = vx.run({"telemetry", "--event", "{nope"}, portal.env());
  EXPECT_EQ(malformed.exit_code, 10);
  EXPECT_NE(malformed.out.find("JSON parsing error: "), std::string::npos) << malformed.out;
  const auto schema = vx.run({"telemetry", "--event", R"({"event-name":"x","editor-type":"code"})"}, portal.env());
  EXPECT_EQ(schema.exit_code, 10);
  EXPECT_NE(schema.out.find("extension-version"), std::string::npos) << schema.out;
  EXPECT_TRUE(portal.bodies().empty());

  const auto offline = vx.run({"telemetry", "--event", kEvent},
                              [] {
                                vx_test::RunOptions o;
                                // Nothing is expected to listen on port 1 of the loopback address,
                                // so the connection itself fails.
                                o.env = {{"VX_PROD_PORTAL_URL", "http://127.0.0.1:1"}, {"VX_SIGNING_KEY", kKey},
                                         {"VX_DISABLE_TRACKING", std::nullopt}};
                                return o;
                              }());
  EXPECT_EQ(offline.exit_code, 10);
  // The context message is the error's own; what is printed is the lower failure.
  EXPECT_NE(offline.out.find(R"({"message":")"), std::string::npos) << offline.out;
  EXPECT_NE(offline.out.find("Couldn't connect"), std::string::npos) << offline.out;
}

TEST(Telemetry, AnErrorStatusIsUnexpected) {
  Portal portal(500);
  vx_test::VxIde vx;
  const auto r = vx.run({"telemetry", "--event", kEvent}, portal.env());
  EXPECT_EQ(r.exit_code, 1);
}

}  // namespace
