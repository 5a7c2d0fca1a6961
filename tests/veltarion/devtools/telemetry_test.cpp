#include "veltarion/devtools/telemetry.hpp"

#include <httplib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <mutex>

#include "support/running_server.hpp"
#include "support/signatures.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/devtools/commands/sign.hpp"
#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/service_config.hpp"
#include "veltarion/features/event_tracking/util.hpp"
#include "veltarion/util/encodings.hpp"
#include "veltarion/util/strings.hpp"

namespace tm_ = veltarion::devtools::telemetry;
namespace cfg = veltarion::devtools::config;
namespace sg = veltarion::devtools::commands::sign;
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kKey = "telemetry-test-key";

// The log in a temporary folder of its own, a telemetry URL pointing at `portal`, and a key.
class TelemetryEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    cfg::set_property("tmp.dir", tmp.path().string());
    use_env({});
  }
  void TearDown() override {
    cfg::set_property("tmp.dir", std::nullopt);
    cfg::set_env_overrides(cfg::kProcessLayer, std::nullopt);
  }
  void use_env(cfg::OverrideMap vars, const std::string& portal = "http://127.0.0.1:9") {
    vars.try_emplace("VELTARION_HOME", (tmp.path() / "home").string());
    vars.try_emplace("VX_PROD_PORTAL_URL", portal);
    vars.try_emplace("VX_SIGNING_KEY", kKey);
    for (const char* name : {"VX_ENV", "VX_DISABLE_TRACKING", "VX_CONTEXT", "VX_TELEMETRY_FLUSH_BUDGET_MS",
                             "VX_ONPREM_URL", "VX_API_URL", "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"})
      vars.try_emplace(name, std::nullopt);
    cfg::set_env_overrides(cfg::kProcessLayer, vars);
  }
  void write_log(const std::vector<std::string>& lines) { tm_::rewrite_event_log(lines); }
  static std::string cli_line(int n) { return Json{{"n", n}, {"app-version", "cli 1.2.3"}}.dump(); }

  vx_test::TempDir tmp;
};

tm_::EventSources fixed_sources(std::optional<std::string> mac = std::nullopt) {
  return {[] { return std::string("dev-1"); }, [mac] { return mac; }};
}

TEST_F(TelemetryEnv, EventCarriesTheStandardFieldsOverTheCallersData) {
  const Json data = {{"device-id", "mine"}, {"app-version", "mine"}, {"editor-type", "mine"},
                     {"event-time", "mine"}, {"mac-id", "kept"}, {"context", "kept"}, {"extra", 1}};
  const auto event = tm_::to_event("ns/name", data, fixed_sources());
  EXPECT_EQ(event["event-name"], "ns/name");
  EXPECT_EQ(event["device-id"], "dev-1");
  EXPECT_EQ(event["app-version"], tm_::app_version());
  EXPECT_EQ(event["editor-type"], "cli");
  EXPECT_EQ(event["veltarion-product"], "cloud");
  EXPECT_NE(event["event-time"], "mine");
  EXPECT_EQ(event["mac-id"], "kept");
  EXPECT_EQ(event["context"], "kept");
  EXPECT_EQ(event["extra"], 1);
  EXPECT_FALSE(event.contains("user-id"));
  EXPECT_FALSE(event.contains("instance-id"));
  EXPECT_EQ(tm_::to_event("n", Json::object(), fixed_sources("mac-9"))["mac-id"], "mac-9");
  use_env({{"VX_CONTEXT", "mcp-server"}});
  EXPECT_EQ(tm_::to_event("n", Json{{"context", "x"}}, fixed_sources())["context"], "mcp-server");
}

TEST_F(TelemetryEnv, TraceIdIsTheCallersOrAFreshUuid) {
  EXPECT_EQ(tm_::to_event("n", Json{{"trace-id", "t-1"}}, fixed_sources())["trace-id"], "t-1");
  for (const Json& absent : {Json(nullptr), Json(false)}) {
    const std::string id = tm_::to_event("n", Json{{"trace-id", absent}}, fixed_sources())["trace-id"];
    ASSERT_EQ(id.size(), 36u);
    EXPECT_EQ(id[14], '4');
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef-"), std::string::npos);
  }
}

TEST_F(TelemetryEnv, UserFieldsFromTheIdentity) {
  EXPECT_EQ(tm_::user_data(std::nullopt), Json::object());
  const auto anon = veltarion::features::event_tracking::anonymize_string("u7", "inst");
  const auto onprem = tm_::user_data(tm_::UserIdentity{"veltarion-enterprise", "inst", "u7"});
  EXPECT_EQ(onprem["user-id"], "inst___" + *anon);
  EXPECT_EQ(onprem["instance-id"], "inst");
  EXPECT_EQ(tm_::user_data(tm_::UserIdentity{"cloud", "inst", "u7"})["user-id"], "u7");

  EXPECT_EQ(tm_::to_event("n", Json{{"user-id", "caller"}}, fixed_sources())["user-id"], "caller");
  tm_::UserIdentityScope scope(tm_::UserIdentity{"cloud", std::nullopt, "u7"});
  EXPECT_EQ(tm_::to_event("n", Json{{"user-id", "caller"}}, fixed_sources())["user-id"], "u7");
}

TEST(EventTime, OffsetAndFraction) {
  using namespace std::chrono;
  const system_clock::time_point whole{seconds(1700000000)};
  EXPECT_EQ(tm_::event_time_text(whole, 0), "2023-11-14T22:13:20Z");
  EXPECT_EQ(tm_::event_time_text(whole, 3600), "2023-11-14T23:13:20+01:00");
  EXPECT_EQ(tm_::event_time_text(whole, -(5 * 3600 + 30 * 60)), "2023-11-14T16:43:20-05:30");
  EXPECT_EQ(tm_::event_time_text(whole + milliseconds(120), 0), "2023-11-14T22:13:20.12Z");
  EXPECT_EQ(tm_::event_time_text(whole, 3600 + 5), "2023-11-14T23:13:25+01:00:05");
}

TEST(EventLines, EditorEventsAreRecognised) {
  EXPECT_TRUE(tm_::vx_ide_event(R"({"app-version":"vx-ide 1.0"})"));
  for (const char* other : {R"({"app-version":"cli 1.0"})", R"({"app-version":3})", R"([1])", "not json", ""}) {
    EXPECT_FALSE(tm_::vx_ide_event(other)) << other;
  }
}

TEST_F(TelemetryEnv, AvailabilityFollowsTrackingAndInternalMode) {
  EXPECT_EQ(tm_::telemetry_available(), "http://127.0.0.1:9/api/analytics/events/cli");
  use_env({{"VX_DISABLE_TRACKING", ""}});
  EXPECT_TRUE(tm_::telemetry_available());
  use_env({{"VX_DISABLE_TRACKING", "false"}});
  EXPECT_FALSE(tm_::telemetry_available());
  use_env({});
  cfg::InternalModeScope internal(true);
  EXPECT_FALSE(tm_::telemetry_available());
}

TEST_F(TelemetryEnv, LogEventWritesOnlyWhenAvailableOrOverridden) {
  {
    cfg::InternalModeScope internal(true);
    tm_::log_event("a/b", {{"x", 1}});
    EXPECT_FALSE(fs::exists(tm_::events_file()));
    tm_::log_event("a/forced", {{"x", 2}}, true);
  }
  tm_::log_event("a/c", {{"x", 3}});
  const auto lines = tm_::read_event_log_lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Json::parse(lines[0])["event-name"], "a/forced");
  EXPECT_EQ(Json::parse(lines[1])["x"], 3);
  const std::string raw = vx_test::read_file(tm_::events_file());
  EXPECT_EQ(raw.back(), '\n');
  EXPECT_EQ(raw.find('\r'), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::stat(tm_::events_file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(TelemetryEnv, ReadsEveryLineEnding) {
  tmp.write("veltarion-cli.log.jsonl", "a\r\nb\n\nc\rd");
  ::chmod(tm_::events_file().c_str(), 0600);
  EXPECT_EQ(tm_::read_event_log_lines(), (std::vector<std::string>{"a", "b", "", "c", "d"}));
  tmp.write("veltarion-cli.log.jsonl", "x\xff\n");
  EXPECT_EQ(tm_::read_event_log_lines(), (std::vector<std::string>{"x\xef\xbf\xbd"}));
}

TEST_F(TelemetryEnv, RewriteReplacesOrDeletes) {
  tm_::rewrite_event_log({});  // nothing there: no error
  tm_::rewrite_event_log({"one", "two"});
  EXPECT_EQ(vx_test::read_file(tm_::events_file()), "one\ntwo\n");
  tm_::rewrite_event_log({});
  EXPECT_FALSE(fs::exists(tm_::events_file()));
}

TEST_F(TelemetryEnv, RefusesALogThatIsNotSafelyOurs) {
  vx_test::TempDir elsewhere;
  const auto target = elsewhere.write("target", "");
  fs::create_symlink(target, tm_::events_file());
  tm_::log_event("a/b", {}, true);  // unavailable, not a failure
  EXPECT_EQ(vx_test::read_file(target), "");
  EXPECT_THROW(tm_::read_event_log_lines(), tm_::UnsafeEventLog);
  fs::remove(tm_::events_file());

  tmp.write("veltarion-cli.log.jsonl", "");
  ::chmod(tm_::events_file().c_str(), 0666);
  tm_::log_event("a/b", {}, true);
  EXPECT_EQ(vx_test::read_file(tm_::events_file()), "");
  fs::remove(tm_::events_file());

  fs::remove(tm_::events_lock_file());
  fs::create_symlink(target, tm_::events_lock_file());
  tm_::log_event("a/b", {}, true);
  EXPECT_FALSE(fs::exists(tm_::events_file()));
}

TEST_F(TelemetryEnv, TwoProcessesAppendingLeaveWholeLines) {
  constexpr int kEach = 200;
  const std::string payload(3000, 'p');  // longer than one pipe-sized write
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  const bool in_child = child == 0;
  for (int i = 0; i < kEach; ++i) tm_::log_event("a/b", {{"who", in_child ? "child" : "parent"}, {"p", payload}}, true);
  if (in_child) ::_exit(0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  const auto lines = tm_::read_event_log_lines();
  ASSERT_EQ(lines.size(), 2u * kEach);
  int from_child = 0;
  for (const auto& line : lines) {
    const auto event = Json::parse(line);  // throws on a torn line
    EXPECT_EQ(event["p"], payload);
    from_child += event["who"] == "child";
  }
  EXPECT_EQ(from_child, kEach);
}

TEST_F(TelemetryEnv, FlushBudget) {
  EXPECT_EQ(tm_::flush_budget_ms(), 2500);
  use_env({{"VX_CONTEXT", "mcp-server"}});
  EXPECT_EQ(tm_::flush_budget_ms(), 1500);
  for (const auto& [text, expected] : std::vector<std::pair<std::string, std::int64_t>>{
           {"0", 0}, {"-5", -5}, {"+40", 40}, {"abc", 1500}, {"2.5", 1500}, {"99999999999999999999", 1500}}) {
    use_env({{"VX_CONTEXT", "mcp-server"}, {"VX_TELEMETRY_FLUSH_BUDGET_MS", text}});
    EXPECT_EQ(tm_::flush_budget_ms(), expected) << text;
  }
}

TEST(RejectedByServer, OnlyLastingClientErrors) {
  auto with_status = [](long status) {
    veltarion::devtools::http::HttpResponse r;
    r.status = status;
    return veltarion::devtools::http::HttpStatusError(r);
  };
  for (long s : {400L, 404L, 499L}) EXPECT_TRUE(tm_::rejected_by_server(with_status(s))) << s;
  for (long s : {408L, 429L, 500L, 503L, 302L}) EXPECT_FALSE(tm_::rejected_by_server(with_status(s))) << s;
  EXPECT_TRUE(tm_::rejected_by_server(veltarion::devtools::ErrorWithData("x", {{"status", 410}})));
  EXPECT_FALSE(tm_::rejected_by_server(std::runtime_error("no connection")));
}

// A send function that answers from a script of statuses (0 = success) and records the lines.
struct ScriptedSend {
  std::vector<long> statuses;
  std::vector<std::string> sent;
  std::vector<std::int64_t> timeouts;
  tm_::SendFn fn() {
    return [this](const std::string& line, std::int64_t timeout) {
      sent.push_back(line);
      timeouts.push_back(timeout);
      const long status = sent.size() <= statuses.size() ? statuses[sent.size() - 1] : 0;
      if (status != 0) throw veltarion::devtools::ErrorWithData("status", {{"status", status}});
    };
  }
};

TEST_F(TelemetryEnv, FlushKeepsTheNewestThousandFromTheFirstFailure) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 1500; ++i) lines.push_back(cli_line(i));
  write_log(lines);
  ScriptedSend send{{500}};
  tm_::flush_event_log(send.fn());
  EXPECT_EQ(send.sent.size(), 1u);
  const auto kept = tm_::read_event_log_lines();
  ASSERT_EQ(kept.size(), 1000u);
  EXPECT_EQ(kept.front(), cli_line(501));
  EXPECT_EQ(kept.back(), cli_line(1500));
}

TEST_F(TelemetryEnv, FlushDropsEditorEventsAndStopsAtUnsignableLines) {
  write_log({R"({"app-version":"vx-ide 1.0"})", cli_line(1), R"({"app-version":"vx-ide 2"})", cli_line(2)});
  ScriptedSend send{{0, 404}};
  tm_::flush_event_log(send.fn());
  EXPECT_EQ(send.sent, (std::vector<std::string>{cli_line(1), cli_line(2)}));
  EXPECT_FALSE(fs::exists(tm_::events_file()));

  write_log({"not json", cli_line(3)});
  tm_::flush_event_log([](const std::string& line, std::int64_t timeout) { tm_::send_event(line, timeout); });
  EXPECT_EQ(tm_::read_event_log_lines(), (std::vector<std::string>{"not json", cli_line(3)}));
}

TEST_F(TelemetryEnv, FlushWithoutBudgetOrTrackingSendsNothing) {
  write_log({cli_line(1), R"({"app-version":"vx-ide 1"})", cli_line(2)});
  use_env({{"VX_TELEMETRY_FLUSH_BUDGET_MS", "0"}});
  ScriptedSend send;
  tm_::flush_event_log(send.fn());
  EXPECT_TRUE(send.sent.empty());
  EXPECT_EQ(tm_::read_event_log_lines(), (std::vector<std::string>{cli_line(1), cli_line(2)}));

  use_env({{"VX_DISABLE_TRACKING", "1"}});
  tm_::flush_event_log(send.fn());
  EXPECT_TRUE(send.sent.empty());
  EXPECT_FALSE(fs::exists(tm_::events_file()));
  fs::remove(tm_::events_lock_file());
  tm_::flush_event_log(send.fn());  // no log: nothing happens, not even the lock
  EXPECT_FALSE(fs::exists(tm_::events_lock_file()));
}

TEST_F(TelemetryEnv, WithoutATelemetryUrlEveryEventCountsAsSent) {
  use_env({{"VX_ENV", "dev"}});
  ASSERT_FALSE(cfg::config().telemetry_url);
  EXPECT_EQ(tm_::send_event(cli_line(1)), std::nullopt);
  write_log({cli_line(1), cli_line(2)});
  tm_::flush_event_log();
  EXPECT_FALSE(fs::exists(tm_::events_file()));
}

TEST_F(TelemetryEnv, RequestTimeoutNeverPassesTheDeadline) {
  ScriptedSend send;
  EXPECT_EQ(tm_::send_outcome(send.fn(), "x", tm_::now_ms() + 200), tm_::SendOutcome::sent);
  ASSERT_EQ(send.timeouts.size(), 1u);
  EXPECT_LE(send.timeouts[0], 200);
  EXPECT_GT(send.timeouts[0], 100);
  EXPECT_EQ(tm_::send_outcome(send.fn(), "x", tm_::now_ms() + 100000), tm_::SendOutcome::sent);
  EXPECT_EQ(send.timeouts[1], 3000);
  EXPECT_EQ(tm_::send_outcome(send.fn(), "x", tm_::now_ms() - 1), tm_::SendOutcome::failed);
  EXPECT_EQ(send.sent.size(), 2u);
}

using vx_test::signature_verifies;

TEST_F(TelemetryEnv, FlushAgainstThePortalSendsDropsAndKeeps) {
  httplib::Server portal;
  std::mutex mu;
  std::vector<std::string> bodies;
  std::vector<std::string> signatures;
  portal.Post("/api/analytics/events/cli", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mu);
    bodies.push_back(req.body);
    signatures.push_back(req.get_header_value("x-veltarion-signature"));
    EXPECT_EQ(req.get_header_value("content-type"), "application/json");
    static const int answers[] = {201, 400, 500};
    res.status = answers[std::min<std::size_t>(bodies.size() - 1, 2)];
  });
  vx_test::Running running(portal);
  use_env({}, "http://127.0.0.1:" + std::to_string(running.port()));
  write_log({cli_line(1), cli_line(2), cli_line(3), cli_line(4)});
  tm_::flush_event_log();
  ASSERT_EQ(bodies, (std::vector<std::string>{cli_line(1), cli_line(2), cli_line(3)}));
  for (std::size_t i = 0; i < bodies.size(); ++i) EXPECT_TRUE(signature_verifies(bodies[i], signatures[i], kKey));
  EXPECT_FALSE(signature_verifies(bodies[0], signatures[0], "wrong-key"));
  EXPECT_EQ(tm_::read_event_log_lines(), (std::vector<std::string>{cli_line(3), cli_line(4)}));
}

}  // namespace
