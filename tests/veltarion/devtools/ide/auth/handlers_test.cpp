#include "veltarion/devtools/ide/auth/handlers.hpp"

#include <gtest/gtest.h>

#include "rpcwire/framing.hpp"
#include "rpcwire/messages.hpp"
#include "rpcwire/trace.hpp"
#include "support/log_capture.hpp"
#include "veltarion/devtools/ide/auth/session_fakes.hpp"

namespace vx_test::ide_auth {
namespace {

namespace h = veltarion::devtools::ide::auth::handlers;
using veltarion::util::Json;

// The body the editor receives for a handler's answer to request 7.
Json on_the_wire(const Json& answer) {
  std::string frame = rpcwire::frame_message(rpcwire::responses::infer(rpcwire::responses::response(7), answer));
  return Json::parse(frame.substr(frame.find("\r\n\r\n") + 4));
}

class HandlersTest : public ::testing::Test {
 protected:
  std::shared_ptr<World> world = std::make_shared<World>();
  Notifications notes;
  AuthSession session{notes.fn(), SessionOptions{}, fake_services(world)};
  std::vector<std::string> seen_ids;
  std::vector<std::optional<std::string>> seen_projects;

  h::AccountOps recording_ops() {
    h::AccountOps ops = h::default_account_ops();
    ops.select_account = [this](AuthSession& s, const std::string& id) {
      seen_ids.push_back(id);
      return s.status();
    };
    ops.project_link_set = [this](AuthSession&, const Json&, const std::optional<std::string>& id) {
      seen_projects.push_back(id);
      return Json{{"project", nullptr}};
    };
    return ops;
  }
  Json call(const std::string& method, const Json& params, h::AccountOps ops) {
    for (auto& [name, handler] : h::auth_handlers(std::move(ops)))
      if (name == method) return handler(session, params);
    ADD_FAILURE() << "no handler " << method;
    return nullptr;
  }
  Json call(const std::string& method, const Json& params = Json::object()) {
    return call(method, params, recording_ops());
  }
};

TEST_F(HandlersTest, TheTenMethodsInContractOrder) {
  std::vector<std::string> names;
  for (auto& [name, handler] : h::auth_handlers()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"vx-ide/auth-configure", "vx-ide/auth-status", "vx-ide/auth-login",
                                             "vx-ide/auth-cancel-login", "vx-ide/auth-logout",
                                             "vx-ide/auth-list-accounts", "vx-ide/auth-select-account",
                                             "vx-ide/projects-list", "vx-ide/project-link-get",
                                             "vx-ide/project-link-set"}));
  EXPECT_EQ(h::capabilities(), std::vector<std::string>{"auth-v1"});
}

TEST_F(HandlersTest, AStatusWithAnErrorIsAResultWithKebabKeysAtEveryDepth) {
  {
    std::lock_guard hold(world->mutex);
    world->unreachable = true;
  }
  Json wire = on_the_wire(call("vx-ide/auth-configure", Json{{"server-url", "https://vx.corp"}}));
  ASSERT_TRUE(wire.contains("result")) << wire.dump();
  EXPECT_FALSE(wire.contains("error"));
  const Json& status = wire["result"];
  EXPECT_EQ(status["error"]["code"], "auth/network");
  EXPECT_EQ(status["error"]["message"], "Could not reach Veltarion. Retrying in the background.");
  EXPECT_TRUE(status.contains("env-token-present"));
  EXPECT_TRUE(status.contains("orvel-credential"));
  EXPECT_TRUE(status.contains("oauth-supported"));
  EXPECT_EQ(status["server"]["pat-url"], "https://vx.corp/configuration/user/token");
  EXPECT_FALSE(status.contains("envTokenPresent"));
}

TEST_F(HandlersTest, ConfigurePassesOnlyItsTwoSettings) {
  call("vx-ide/auth-configure", Json{{"server-url", "https://vx.corp"}, {"access-token", "t"}, {"other", 1}});
  EXPECT_EQ(session.state()->config, (SessionConfig{"https://vx.corp", "t"}));
  call("vx-ide/auth-configure", nullptr);
  EXPECT_EQ(session.state()->config, SessionConfig{});
}

TEST_F(HandlersTest, AnyOtherRequestOptsTheProcessIn) {
  EXPECT_FALSE(session.configured());
  Json wire = on_the_wire(call("vx-ide/auth-status"));
  EXPECT_TRUE(session.configured());
  EXPECT_EQ(wire["result"]["state"], "signed-out");
}

TEST_F(HandlersTest, LoginAnswersTheLoginRecord) {
  Json wire = on_the_wire(call("vx-ide/auth-login"));
  const Json& record = wire["result"];
  ASSERT_TRUE(record.contains("login-id")) << wire.dump();
  EXPECT_EQ(record["authorize-url"], world->last_flow()->authorize_url());
  Json cancelled = on_the_wire(call("vx-ide/auth-cancel-login", Json{{"login-id", record["login-id"]}}));
  EXPECT_EQ(cancelled["result"]["error"]["code"], "auth/cancelled");
}

TEST_F(HandlersTest, IdsTravelAsText) {
  call("vx-ide/auth-select-account", Json{{"account-id", 42}});
  call("vx-ide/auth-select-account", Json{{"account-id", "42"}});
  call("vx-ide/auth-select-account", Json::object());
  EXPECT_EQ(seen_ids, (std::vector<std::string>{"42", "42", ""}));
  call("vx-ide/project-link-set", Json{{"repo-path", "/r"}, {"project-id", 17}});
  call("vx-ide/project-link-set", Json{{"repo-path", "/r"}, {"project-id", nullptr}});
  call("vx-ide/project-link-set", Json{{"repo-path", "/r"}});
  EXPECT_EQ(seen_projects, (std::vector<std::optional<std::string>>{"17", std::nullopt, std::nullopt}));
}

TEST_F(HandlersTest, InvalidAccountIdsUnderOAuthAreInvalidParams) {
  {
    std::lock_guard hold(world->mutex);
    world->credential = kSourceOauth;
  }
  for (Json id : {Json("0"), Json("-3"), Json("abc"), Json("1.5"), Json("")}) {
    Json wire = on_the_wire(call("vx-ide/auth-select-account", Json{{"account-id", id}}, h::default_account_ops()));
    ASSERT_TRUE(wire.contains("error")) << id.dump();
    EXPECT_EQ(wire["error"]["code"], -32602) << id.dump();
    EXPECT_EQ(wire["error"]["message"], "account-id must be a positive integer");
  }
  EXPECT_TRUE(world->pins.empty());
  // Under an access token the id is not even looked at.
  {
    std::lock_guard hold(world->mutex);
    world->credential = kSourceSettingToken;
  }
  Json wire = on_the_wire(call("vx-ide/auth-select-account", Json{{"account-id", "abc"}}, h::default_account_ops()));
  EXPECT_EQ(wire["result"]["state"], "signed-in");
}

TEST_F(HandlersTest, FailuresBecomeContractErrors) {
  struct Row {
    const char* name;
    Json data;
    std::int64_t code;
    std::string message;
    Json data_code;
  };
  const Row rows[] = {
      {"coded", Json{{"auth-error", "auth/not-signed-in"}}, -32803, "Sign in to Veltarion first.",
       "auth/not-signed-in"},
      {"unknown code", Json{{"auth-error", "auth/strange"}}, -32803, "Request failed", "auth/strange"},
      {"invalid params", Json{{"rpc-error", "invalid-params"}}, -32602, "bad id", nullptr},
      {"both", Json{{"auth-error", "auth/timeout"}, {"rpc-error", "invalid-params"}}, -32803,
       "Sign-in timed out after 120 seconds.", "auth/timeout"},
      {"false code", Json{{"auth-error", false}}, -32803, "Could not reach Veltarion. Retrying in the background.",
       "auth/network"},
  };
  for (const auto& row : rows) {
    Json answer = h::error_response(ErrorWithData("bad id", row.data));
    const Json& error = answer["error"];
    EXPECT_EQ(error["code"], row.code) << row.name;
    EXPECT_EQ(error["message"], row.message) << row.name;
    if (row.data_code.is_null())
      EXPECT_FALSE(error.contains("data")) << row.name;
    else
      EXPECT_EQ(error["data"]["code"], row.data_code) << row.name;
  }
}

TEST_F(HandlersTest, AnUnclassifiedFailureIsLoggedByMessageOnly) {
  LogCapture logs(spdlog::level::warn);
  Json answer = h::error_response(ErrorWithData("boom", Json{{"access-token", "secret-abc"}}));
  EXPECT_EQ(answer["error"]["data"]["code"], "auth/network");
  answer = h::error_response(std::runtime_error("plain"));
  EXPECT_EQ(answer["error"]["code"], -32803);
  auto lines = logs.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "warning|auth-v1 request failed: boom");
  EXPECT_EQ(logs.text().find("secret-abc"), std::string::npos);
}

TEST_F(HandlersTest, TracesOfASignInRequestMaskTheAccessToken) {
  // As the endpoint reads it: camelCase turned into kebab-case.
  auto inbound = rpcwire::parse_body(
      R"({"jsonrpc":"2.0","id":3,"method":"vx-ide/auth-configure","params":{"serverUrl":"https://vx.corp","accessToken":"tok-9f8e7d"}})");
  auto text = rpcwire::trace::tracer_for_level("verbose")->received_request(inbound.message, {});
  ASSERT_TRUE(text);
  EXPECT_EQ(text->find("tok-9f8e7d"), std::string::npos) << *text;
  EXPECT_NE(text->find("https://vx.corp"), std::string::npos) << *text;
}

TEST_F(HandlersTest, NotifierSendsTheStatusChangeInWireForm) {
  std::string method;
  Json payload;
  auto notify = h::notifier([&](std::string_view m, const Json& p) {
    method = m;
    payload = p;
  });
  AuthStatus status = signed_out(AuthStatus{});
  status.error = auth::error(kTimeout);
  notify(status);
  EXPECT_EQ(method, "vx-ide/authStatusChanged");
  std::string frame = rpcwire::frame_message(rpcwire::requests::notification(method, payload));
  Json body = Json::parse(frame.substr(frame.find("\r\n\r\n") + 4));
  EXPECT_EQ(body["params"]["error"]["code"], "auth/timeout");
  EXPECT_TRUE(body["params"].contains("env-token-present"));
}

// ---- the refactoring service's token ----------------------------------------------------------

struct TokenCase {
  const char* name;
  Json explicit_token;
  bool signed_in_on_cloud;  // opted in, with a credential that goes to the refactoring service
  int first_status;         // 0: the call succeeds
  std::vector<Json> tokens_sent;
  bool fails;
};

class OrvelTokenTest : public HandlersTest, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(OrvelTokenTest, ChoosesTheTokenAndRetriesOnceAnonymously) {
  const TokenCase& c = GetParam();
  if (c.signed_in_on_cloud) {
    std::lock_guard hold(world->mutex);
    world->credential = kSourceSettingToken;
  }
  // The fake service is the cloud only when no URL is set.
  session.configure({});
  std::vector<Json> sent;
  auto call = [&](const Json& params) -> Json {
    sent.push_back(params["token"]);
    if (sent.size() == 1 && c.first_status)
      throw ErrorWithData("refused", Json{{"status", c.first_status}});
    return Json{{"ok", true}};
  };
  Json params{{"fn", "f"}};
  if (!c.explicit_token.is_null()) params["token"] = c.explicit_token;
  if (c.fails)
    EXPECT_THROW(h::with_orvel_token(session, params, call), ErrorWithData) << c.name;
  else
    EXPECT_EQ(h::with_orvel_token(session, params, call)["ok"], true) << c.name;
  EXPECT_EQ(sent, c.tokens_sent) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrvelTokenTest,
    ::testing::Values(
        TokenCase{"explicit wins", "mine", true, 0, {"mine"}, false},
        TokenCase{"explicit refused is final", "mine", true, 401, {"mine"}, true},
        TokenCase{"chosen refused retries anonymously", nullptr, true, 401, {"token-of-setting-token", nullptr},
                  false},
        TokenCase{"403 is not retried", nullptr, true, 403, {"token-of-setting-token"}, true},
        TokenCase{"empty explicit counts as absent", "", true, 0, {"token-of-setting-token"}, false},
        TokenCase{"signed out goes anonymous", nullptr, false, 0, {nullptr}, false}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (auto& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(HandlersTest, AnUnconfiguredProcessNeverAttachesItsOwnCredential) {
  {
    std::lock_guard hold(world->mutex);
    world->credential = kSourceSettingToken;
  }
  std::vector<Json> sent;
  h::with_orvel_token(session, Json::object(), [&](const Json& p) {
    sent.push_back(p["token"]);
    return Json();
  });
  EXPECT_EQ(sent, std::vector<Json>{nullptr});
}

}  // namespace
}  // namespace vx_test::ide_auth
