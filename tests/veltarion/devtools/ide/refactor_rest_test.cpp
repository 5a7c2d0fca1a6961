/*
 * Checks the HTTP side of refactoring: the refactor and preflight calls, the URLs they go to, and
 * how answers become results or errors. The fixture runs a fake service and points the portal URL
 * at it. A case queues answers with script(), makes the call, then reads what was sent from
 * requests(); with nothing queued the service gives a valid answer of its own. error_of() turns a
 * raised error into a message and its data for comparison. The experimental variable and the
 * override layer are shared by the whole process, so a case that changes them must have them
 * restored.
 */
#include "veltarion/devtools/ide/refactor_rest.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/fake_refactoring_service.hpp"
#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/errors.hpp"

namespace rest = veltarion::devtools::ide::refactor_rest;
namespace cfg = veltarion::devtools::config;
using veltarion::devtools::ErrorWithData;
using veltarion::devtools::UserFacingError;
using Json = nlohmann::ordered_json;
using Service = vx_test::FakeRefactoringService;

namespace {

const Json kCandidate = Json::parse(R"({"name":"f","body":"void f() {\n}","file-type":"java",
  "range":{"start-line":10,"end-line":20,"start-column":1,"end-column":2},
  "refactoring-targets":[{"category":"Complex Method","line":12},{"category":"Bumpy Road Ahead","line":10}]})");

// A token is set even by default, which keeps these calls on /api/refactor; the anonymous route is
// chosen by a nullopt token.
rest::RefactorOptions with_token(std::string token = "tok", bool skip_cache = false) { return {skip_cache, token}; }

Service::Answer status(int code, std::string body = "{}", std::string type = "application/json") {
  return {code, std::move(body), std::move(type), {}};
}

// The error's data, or a failure when `fn` raises nothing of the kind.
template <class Error, class Fn>
std::pair<std::string, Json> error_of(Fn&& fn) {
  // An error of another type is not caught and fails the case directly, so the choice of Error is
  // itself part of what is checked.
  try {
    fn();
  } catch (const Error& e) {
    return {e.what(), e.data()};
  }
  // ADD_FAILURE records the failure and carries on. The fatal FAIL contains a bare return, which
  // does not compile in a function that returns a value.
  ADD_FAILURE() << "no error raised";
  return {};
}

class RefactorRest : public ::testing::Test {
 protected:
  // Runs after a failed assertion as well, so neither the variable nor the override leaks into the
  // next case.
  void TearDown() override {
    ::unsetenv(rest::kExperimentalVariable);
    cfg::set_env_overrides(cfg::kProcessLayer, std::nullopt);
  }
  // The order of these two members matters: portal reads service.base_url() when it is built, and
  // being destroyed first it stops redirecting before the service goes away.
  Service service;
  rest::PortalUrlScope portal{service.base_url()};
};

TEST_F(RefactorRest, TokenCallGoesToTheTokenRouteWithTheReviewRelativeToTheFunction) {
  const Json result = rest::refactor(kCandidate, with_token("abc"));
  EXPECT_EQ(result["status"], 200);
  EXPECT_EQ(result["code"], "void f() {}");
  const auto received = service.requests();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].path, "/api/refactor");
  EXPECT_EQ(received[0].header("authorization"), "Bearer abc");
  EXPECT_EQ(received[0].header("content-type"), "application/json");
  EXPECT_FALSE(received[0].header("cache-control"));
  EXPECT_EQ(received[0].header("x-veltarion-trace-id"), result["trace-id"]);
  // No function-type in the candidate: the snippet has file type and body only; no device id
  // with a token.
  EXPECT_EQ(received[0].body,
            R"({"review":[{"category":"Complex Method","start-line":3},{"category":"Bumpy Road Ahead","start-line":1}],)"
            R"("source-snippet":{"file-type":"java","body":"void f() {\n}"}})");
  // A UUID in its 8-4-4-4-12 layout: 36 characters with the hyphens, and index 14 opens the third
  // group, where the version digit stands.
  const std::string id = result["trace-id"];
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef-"), std::string::npos) << id;
  EXPECT_EQ(id[14], '4');

  // An empty token is a token.
  rest::refactor(kCandidate, with_token(""));
  EXPECT_EQ(service.requests()[1].path, "/api/refactor");
  // With an empty token nothing follows the scheme, and the value arrives without a trailing
  // space.
  EXPECT_EQ(service.requests()[1].header("authorization"), "Bearer");
}

TEST_F(RefactorRest, UrlsFollowThePortalSetting) {
  EXPECT_EQ(rest::preflight_url(), service.base_url() + "/api/refactor/preflight");
  EXPECT_EQ(rest::refactor_url(std::nullopt), service.base_url() + "/api/refactor/anon");
  EXPECT_EQ(rest::refactor_url(""), service.base_url() + "/api/refactor");
}

TEST_F(RefactorRest, RetriesAfterATimeoutStatusWithTheSameTraceIdAndNoCacheControl) {
  // Only the first attempt is scripted, so the retry receives the service's own valid answer and
  // the call succeeds.
  service.script(status(504, "gateway", "text/plain"));
  const Json result = rest::refactor(kCandidate, with_token("t", true));
  const auto received = service.requests();
  ASSERT_EQ(received.size(), 2u);
  // The wish to skip the cache goes out with the first attempt alone, while the trace id and the
  // body are the same in both.
  EXPECT_EQ(received[0].header("cache-control"), "no-store");
  EXPECT_FALSE(received[1].header("cache-control"));
  EXPECT_EQ(received[0].header("x-veltarion-trace-id"), received[1].header("x-veltarion-trace-id"));
  EXPECT_EQ(received[0].body, received[1].body);
  EXPECT_EQ(result["trace-id"], *received[1].header("x-veltarion-trace-id"));
}

TEST_F(RefactorRest, AttemptsPerStatus) {
  struct Case {
    int status;
    std::size_t attempts;
  };
  // 504 and 408 are tried three times in all, the others once. 201 is in the list because a
  // success status other than 200 is also a failure here.
  for (const auto& c : {Case{504, 3}, Case{408, 3}, Case{503, 1}, Case{500, 1}, Case{401, 1}, Case{201, 1}}) {
    // A service for each row starts the request count at zero, and `here` takes the place of the
    // fixture's portal until the row ends.
    Service own;
    rest::PortalUrlScope here(own.base_url());
    // One answer more than the three attempts expected, so a fourth attempt would be counted as
    // another failure and not turned into a success by the default answer.
    for (int i = 0; i < 4; ++i) own.script(status(c.status, R"({"error":"no"})"));
    const auto [message, data] = error_of<UserFacingError>([] { rest::refactor(kCandidate, with_token()); });
    EXPECT_EQ(message, "Request failed [" + std::to_string(c.status) + "]");
    EXPECT_EQ(own.requests().size(), c.attempts) << c.status;
    EXPECT_EQ(data["status"], c.status);
    EXPECT_EQ(data["message"], "no");
    // Without credit headers the error carries no exit code.
    EXPECT_FALSE(data.contains("exit-code"));
  }
}

TEST_F(RefactorRest, CreditRefusalCarriesTheCreditsAndExitCode11) {
  // The credit headers make the difference, not the status: 400 is reported the same way as 403.
  for (int code : {403, 400}) {
    Service::Answer a = status(code, R"({"error":"Out of credits","message":"replaced"})");
    a.headers = {{"x-veltarion-credits-used", "5"}, {"x-veltarion-limit", "5"},
                 {"x-veltarion-credits-reset", "2026-01-01T00:00:00Z"}};
    service.script(a);
    const auto [message, data] = error_of<UserFacingError>([] { rest::refactor(kCandidate, with_token()); });
    EXPECT_EQ(message, "Error with credit info [" + std::to_string(code) + "]");
    // The body has both keys, and the text under `error` wins over the one under `message`.
    EXPECT_EQ(data["message"], "Out of credits");
    EXPECT_EQ(data["credits-info"], Json::parse(R"({"used":5,"limit":5,"reset":"2026-01-01T00:00:00Z"})"));
    EXPECT_EQ(data["status"], code);
    EXPECT_EQ(data["exit-code"], 11);
    EXPECT_EQ(data["trace-id"], *service.requests().back().header("x-veltarion-trace-id"));
  }
}

TEST_F(RefactorRest, CreditHeadersMustBeExact32BitIntegers) {
  struct Case {
    std::map<std::string, std::string> headers;
    std::optional<Json> expected;
  };
  // The limit 2147483648 is one above the largest 32-bit integer, while -2147483648 is the
  // smallest and passes. A single leading plus is accepted, but "+-5" is not, which rules out
  // simply skipping the plus and parsing the rest. A missing limit voids the whole record.
  const std::vector<Case> cases = {
      {{{"x-veltarion-credits-used", "5"}, {"x-veltarion-limit", "5.0"}}, std::nullopt},
      {{{"x-veltarion-credits-used", "5"}, {"x-veltarion-limit", " 5"}}, std::nullopt},
      {{{"x-veltarion-credits-used", "5"}, {"x-veltarion-limit", "2147483648"}}, std::nullopt},
      {{{"x-veltarion-credits-used", "5"}}, std::nullopt},
      {{{"x-veltarion-credits-used", "+-5"}, {"x-veltarion-limit", "5"}}, std::nullopt},
      {{{"x-veltarion-credits-used", "-2147483648"}, {"x-veltarion-limit", "+7"}},
       Json{{"used", -2147483648LL}, {"limit", 7}}},
      {{{"x-veltarion-credits-used", "1"}, {"x-veltarion-limit", "10"}}, Json{{"used", 1}, {"limit", 10}}},
  };
  for (const auto& c : cases) {
    veltarion::devtools::http::HttpResponse r;
    for (const auto& h : c.headers) r.headers.push_back(h);
    // The map is sorted by header name, so the text printed on failure is the value of the
    // credits-used header.
    EXPECT_EQ(rest::credits_info(r), c.expected) << c.headers.begin()->second;
  }
  // Without the reset header a 200 answer still validates, with used and limit only.
  Service::Answer a = status(200, Service::valid_result().dump());
  a.headers = {{"x-veltarion-credits-used", "1"}, {"x-veltarion-limit", "10"}};
  service.script(a);
  EXPECT_EQ(rest::refactor(kCandidate, with_token())["credits-info"], Json::parse(R"({"used":1,"limit":10})"));
}

TEST_F(RefactorRest, AnswersThatAreNotJsonOrNotTheResponseShape) {
  service.script(status(502, "<html>bad gateway</html>", "text/html"));
  // Left non-const because std::tie assigns the later errors to the same two names.
  auto [message, data] = error_of<UserFacingError>([] { rest::refactor(kCandidate, with_token()); });
  EXPECT_EQ(message, "Request failed [502]");
  // The comparison covers the whole data object, so an additional key would fail it. The trace id
  // differs on each call and is therefore taken from the data itself.
  EXPECT_EQ(data, (Json{{"suppress-stack-trace", true}, {"body", "<html>bad gateway</html>"}, {"status", 502},
                        {"trace-id", data["trace-id"]}}));

  // The body is a valid result, but the text/plain label is enough to make the conversion fail.
  service.script(status(200, Service::valid_result().dump(), "text/plain"));
  std::tie(message, data) = error_of<UserFacingError>([] { rest::refactor(kCandidate, with_token()); });
  EXPECT_EQ(message, "Error converting data");

  Json missing = Service::valid_result();
  missing.erase("confidence");
  service.script(status(200, missing.dump()));
  std::tie(message, data) = error_of<UserFacingError>([] { rest::refactor(kCandidate, with_token()); });
  EXPECT_EQ(message, "Error converting data");

  // Labelled as JSON, the broken body does get parsed, and the parser's own error comes out
  // instead of a UserFacingError.
  service.script(status(200, "{not json"));
  EXPECT_THROW(rest::refactor(kCandidate, with_token()), Json::parse_error);
}

TEST_F(RefactorRest, SuccessKeepsExtraKeysAndReplacesTheServicesTraceId) {
  Json reply = Service::valid_result();
  reply["trace-id"] = "theirs";
  reply["extra"] = {1, 2};
  // The charset parameter must not keep the body from being read as JSON.
  service.script(status(200, reply.dump(), "application/json; charset=utf-8"));
  const Json result = rest::refactor(kCandidate, with_token());
  EXPECT_NE(result["trace-id"], "theirs");
  EXPECT_EQ(result["trace-id"], *service.requests()[0].header("x-veltarion-trace-id"));
  EXPECT_EQ(result["extra"], Json({1, 2}));
  EXPECT_EQ(result["status"], 200);
}

TEST_F(RefactorRest, CandidatesThatCannotBeSentAreRefusedBeforeAnyRequest) {
  EXPECT_THROW(rest::refactor(std::nullopt, with_token()), UserFacingError);
  Json no_range = kCandidate;
  no_range.erase("range");
  const auto [message, data] = error_of<UserFacingError>([&] { rest::refactor(no_range, with_token()); });
  EXPECT_EQ(message, "Error converting data");
  // Neither the absent candidate nor the one without a range may reach the service.
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(RefactorRest, ExperimentalModeIsReadFromTheProcessEnvironmentItself) {
  struct Case {
    std::optional<std::string> value;
    bool on;
  };
  // Only the exact texts TRUE and 1 switch the mode on; lower-case true does not.
  for (const auto& c : {Case{"TRUE", true}, Case{"1", true}, Case{"true", false}, Case{"yes", false},
                        Case{"0", false}, Case{std::nullopt, false}}) {
    // The final argument 1 lets setenv overwrite the value left by the row before.
    if (c.value) ::setenv(rest::kExperimentalVariable, c.value->c_str(), 1);
    else ::unsetenv(rest::kExperimentalVariable);
    EXPECT_EQ(rest::experimental_mode(), c.on) << c.value.value_or("unset");
  }
  ::setenv(rest::kExperimentalVariable, "1", 1);
  // One call of each kind, because both must carry the experimental header.
  rest::refactor(kCandidate, with_token());
  rest::preflight();
  for (const auto& r : service.requests()) EXPECT_EQ(r.header("x-veltarion-experimental"), "true") << r.path;

  // An override layer does not switch it.
  ::unsetenv(rest::kExperimentalVariable);
  cfg::set_env_overrides(cfg::kProcessLayer, cfg::OverrideMap{{rest::kExperimentalVariable, "TRUE"}});
  EXPECT_FALSE(rest::experimental_mode());
}

TEST_F(RefactorRest, PreflightStatuses) {
  // Both ends of the 2xx range are accepted, and the body is read as JSON despite its text/plain
  // label, unlike in the refactor call.
  for (int code : {200, 299}) {
    service.script(status(code, R"({"file-types":["js"]})", "text/plain"));
    EXPECT_EQ(rest::preflight("tok"), Json::parse(R"({"file-types":["js"]})")) << code;
  }
  for (int code : {300, 404, 500}) {
    service.script(status(code));
    const auto [message, data] = error_of<ErrorWithData>([] { rest::preflight(); });
    EXPECT_EQ(message, "Preflight request failed [" + std::to_string(code) + "]");
    EXPECT_EQ(data, (Json{{"status", code}}));
  }
  const auto received = service.requests();
  EXPECT_EQ(received[0].header("authorization"), "Bearer tok");
  // Requests 0 and 1 were made with a token; index 2, the answer with 300, is the first made
  // without one.
  EXPECT_FALSE(received[2].header("authorization"));
  for (const auto& r : received) {
    EXPECT_EQ(r.method, "GET");
    EXPECT_FALSE(r.header("x-veltarion-trace-id"));
    EXPECT_EQ(r.header("content-type"), "application/json");
  }
}

TEST(RefactorRestUrls, TheCloudPortalSettingWhateverTheServiceProfile) {
  cfg::set_env_overrides(cfg::kProcessLayer,
                         cfg::OverrideMap{{"VX_PROD_PORTAL_URL", "https://portal.example/"}, {"VX_ENV", "staging"}});
  // The trailing slash of the setting is not doubled in the URL.
  EXPECT_EQ(rest::preflight_url(), "https://portal.example/api/refactor/preflight");
  {
    // The scope takes precedence over the setting while it lives; the check after the block shows
    // the setting back in force.
    rest::PortalUrlScope here("http://127.0.0.1:9");
    EXPECT_EQ(rest::refactor_url("t"), "http://127.0.0.1:9/api/refactor");
  }
  EXPECT_EQ(rest::refactor_url(std::nullopt), "https://portal.example/api/refactor/anon");
  // There is no fixture here to clean up, so the case clears the override itself.
  cfg::set_env_overrides(cfg::kProcessLayer, std::nullopt);
}

TEST(RefactorRestTransport, AConnectionFailureIsRaisedAtOnceAndNotRepeated) {
  // Relies on nothing listening on local port 1.
  rest::PortalUrlScope nowhere("http://127.0.0.1:1");
  EXPECT_THROW(rest::refactor(kCandidate, with_token()), veltarion::devtools::http::HttpTransportError);
  EXPECT_THROW(rest::preflight(), veltarion::devtools::http::HttpTransportError);
}

TEST(RefactorRestOptions, TokenAndSkipCacheFromAnOptionsRecord) {
  EXPECT_EQ(rest::refactor_options(Json::parse(R"({"token":"a","skip-cache":true})")).token, "a");
  EXPECT_TRUE(rest::refactor_options(Json::parse(R"({"skip-cache":true})")).skip_cache);
  EXPECT_FALSE(rest::refactor_options(Json::parse(R"({"skip-cache":false,"token":null})")).skip_cache);
  EXPECT_FALSE(rest::refactor_options(Json::parse(R"({"token":null})")).token);
  // A numeric token is turned into its text, whereas a null token counts as none.
  EXPECT_EQ(rest::refactor_options(Json::parse(R"({"token":12345})")).token, "12345");
  EXPECT_FALSE(rest::refactor_options(Json(nullptr)).token);
}

}  // namespace
