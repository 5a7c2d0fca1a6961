/*
 * Calls the token endpoint functions directly, with no listener or browser, and scripts the
 * service's answers to see how each function reports trouble. An exchange throws a user-facing
 * error, a refresh passes the answer to the caller's handler, a probe gives a yes or no, and a
 * revocation stays silent even when the service can't be reached. The answer's body decides
 * between tokens and failure, not its status. Two helpers below that level, success_tokens and
 * sanitize_map, are checked alone: the first turns an answer into tokens, the second hides secrets
 * before they are logged.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/fake_veltarion.hpp"
#include "support/log_capture.hpp"
#include "veltarion/devtools/auth/oauth2_authorize.hpp"
#include "veltarion/devtools/errors.hpp"

namespace veltarion::devtools::auth {
namespace {

using nlohmann::ordered_json;

SimpleClient cli_at(const std::string& base) { return resolve_client("cli")(19876, base); }

// A loopback port where nothing listens.
int closed_port() {
  // Binding to port 0 lets the system pick a free port, getsockname reads it back, and closing the
  // socket leaves a number where a connection is refused.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

TEST(SuccessTokens, NormalisesAnswers) {
  // Fields missing from the answer stay unset; only the access token is required.
  EXPECT_EQ(success_tokens(ordered_json{{"access_token", "a"}}), (OAuthTokens{"a", {}, {}, {}, {}}));
  const auto full = success_tokens(ordered_json{{"access_token", "a"},
                                                {"refresh_token", "r"},
                                                {"refresh_token_expires_at", 1700000000.75},
                                                {"expires_in", 3600},
                                                {"scope", "  one   two "}});
  ASSERT_TRUE(full);
  EXPECT_EQ(full->refresh_token, "r");
  // The service gives seconds and the result is in milliseconds. The fraction is dropped before
  // the conversion, so 1700000000.75 becomes 1700000000000 and not 1700000000750.
  EXPECT_EQ(full->refresh_expires_at, 1700000000000);
  EXPECT_EQ(full->expires_in, 3600);
  // Runs of spaces, also at either end, yield no empty scope names.
  EXPECT_EQ(full->scopes, (std::vector<std::string>{"one", "two"}));
  // A scope of blanks counts as no scope given, which differs from an empty list: a refresh then
  // keeps the stored scopes.
  EXPECT_EQ(success_tokens(ordered_json{{"access_token", "a"}, {"scope", "   "}})->scopes, std::nullopt);
  // A token beside an error is refused, as are a null or false token and an answer that is not an
  // object.
  for (const auto& answer : {ordered_json{{"access_token", "a"}, {"error", "x"}}, ordered_json{{"access_token", nullptr}},
                             ordered_json{{"access_token", false}}, ordered_json::array({1})}) {
    EXPECT_FALSE(success_tokens(answer)) << answer.dump();
  }
  EXPECT_FALSE(success_tokens(std::nullopt));
}

TEST(SanitizeMap, MasksPresentSecretsOnly) {
  // A null secret stays null, so a log can still tell an absent secret from a hidden one. Only
  // top-level keys are masked; the nested "code" is left as it was.
  const ordered_json masked = sanitize_map(secret_form_params(), ordered_json{{"code", "c"},
                                                                              {"client_secret", nullptr},
                                                                              {"grant_type", "authorization_code"},
                                                                              {"nested", {{"code", "inner"}}}});
  EXPECT_EQ(masked, (ordered_json{{"code", "<redacted>"},
                                  {"client_secret", nullptr},
                                  {"grant_type", "authorization_code"},
                                  {"nested", {{"code", "inner"}}}}));
}

TEST(TokenEndpoint, ExchangeFailuresNameTheReason) {
  vx_test::FakeVeltarion svc;
  const auto client = cli_at(svc.base_url());
  struct Case {
    vx_test::FakeVeltarion::Answer answer;
    const char* message;
  };
  // The description is preferred, then the error code. A body that is not JSON, or is JSON with
  // neither a token nor an error, gives "unexpected response" whatever the status.
  const Case cases[] = {
      {{400, R"({"error":"invalid_grant","error_description":"Code expired"})"}, "Token exchange failed: Code expired"},
      {{400, R"({"error":"invalid_grant"})"}, "Token exchange failed: invalid_grant"},
      {{502, "<html>bad gateway</html>"}, "Token exchange failed: unexpected response"},
      {{200, R"({"token_type":"bearer"})"}, "Token exchange failed: unexpected response"},
  };
  for (const auto& c : cases) {
    // An answer is scripted for the next request only, so it has to be set again before each call.
    svc.script_token_answer(c.answer);
    try {
      exchange_code(client, "C", "V");
      ADD_FAILURE() << c.message;
    } catch (const UserFacingError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
      EXPECT_FALSE(e.data().contains("auth-error"));
    }
  }
  // Only the body counts: a 400 that carries tokens is a success.
  svc.script_token_answer({400, R"({"access_token":"a"})"});
  EXPECT_EQ(exchange_code(client, "C", "V").access_token, "a");
}

TEST(TokenEndpoint, RefreshRotatesAndTheOldTokenStopsWorking) {
  vx_test::FakeVeltarion svc;
  svc.issue_refresh_token("rt-0");
  const auto client = cli_at(svc.base_url());
  std::vector<std::optional<ordered_json>> errors;
  // Keeps each answer for the checks below. What the handler returns becomes the result of
  // refresh, so the nullopt here makes the call come back empty.
  auto handler = [&](const std::optional<ordered_json>& answer) -> std::optional<OAuthTokens> {
    errors.push_back(answer);
    return std::nullopt;
  };
  const auto first = refresh(client, handler, "rt-0");
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->refresh_token);
  EXPECT_NE(*first->refresh_token, "rt-0");
  EXPECT_EQ(svc.current_refresh_token(), *first->refresh_token);
  EXPECT_FALSE(refresh(client, handler, "rt-0"));
  // One entry after two refreshes: the handler is not called on success, only when the spent token
  // is refused.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ((*errors[0])["error"], "invalid_grant");
  svc.script_token_answer({502, "not json"});
  EXPECT_FALSE(refresh(client, handler, "x"));
  // A body that can't be parsed reaches the handler as nullopt, so a handler must test for that
  // before it reads an error code.
  EXPECT_EQ(errors.back(), std::nullopt);
}

TEST(TokenEndpoint, DebugLogShowsNoSecrets) {
  vx_test::FakeVeltarion svc;
  svc.issue_refresh_token("rt-secret");
  const auto client = cli_at(svc.base_url());
  // Capturing has to begin before the calls, and at debug level, where the requests and answers
  // are logged.
  vx_test::LogCapture log(spdlog::level::debug);
  const auto tokens = refresh(client, [](const auto&) { return std::nullopt; }, "rt-secret");
  ASSERT_TRUE(tokens);
  revoke_token(client, "revoked-secret");
  const std::string text = log.text();
  // Covers both directions: the tokens sent in the refresh and the revocation, and the new pair
  // that came back.
  for (const std::string& secret : {std::string("rt-secret"), tokens->access_token, *tokens->refresh_token,
                                    std::string("revoked-secret")}) {
    EXPECT_EQ(text.find(secret), std::string::npos) << secret << "\n" << text;
  }
  // Harmless fields must stay readable, or masking everything would pass the test as well.
  EXPECT_NE(text.find("\"grant_type\":\"refresh_token\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"expires_in\":3600"), std::string::npos) << text;
  EXPECT_NE(text.find("\"token\":\"<redacted>\""), std::string::npos) << text;
  ASSERT_EQ(svc.revoke_requests().size(), 1u);
  // The service still receives the real token; the masking touches only the logged copy.
  EXPECT_EQ(svc.revoke_requests()[0],
            (vx_test::FakeVeltarion::Form{{"client_id", "vx-cli"}, {"token", "revoked-secret"}}));
}

TEST(TokenEndpoint, UnreachableServiceIsANetworkError) {
  const std::string refused = "http://127.0.0.1:" + std::to_string(closed_port());
  // The .invalid top-level domain is reserved and does not resolve, so this base fails at name
  // lookup, where the other one fails on connecting.
  const std::string unresolvable = "http://no-such-host.invalid";
  for (const std::string& base : {refused, unresolvable}) {
    const auto client = cli_at(base);
    // Expects the same error from each call, with the address tried, the network code and the
    // remedy. ADD_FAILURE is reached only if the call did not throw.
    auto expect_network = [&](const std::function<void()>& call) {
      try {
        call();
        ADD_FAILURE() << base;
      } catch (const UserFacingError& e) {
        EXPECT_EQ(std::string(e.what()), "Could not reach Veltarion at " + base + "/oauth2/token");
        EXPECT_EQ(e.data()["auth-error"], "auth/network");
        EXPECT_EQ(e.data()["remedy"], kNetworkRemedy);
      }
    };
    expect_network([&] { exchange_code(client, "C", "V"); });
    expect_network([&] { refresh(client, [](const auto&) { return std::nullopt; }, "r"); });
    expect_network([&] { probe_oauth_support(client); });
    // Revoking is best effort: the same failure that stops the other three calls is swallowed
    // here.
    EXPECT_NO_THROW(revoke_token(client, "t"));
  }
}

TEST(TokenEndpoint, ProbeSeesRedirectsAndMissingRoutes) {
  vx_test::FakeVeltarion svc;
  const auto client = cli_at(svc.base_url());
  // A redirect or a 404 means that the service has no such route. The redirects point back at the
  // endpoint itself, so following one would show up as an extra request in the count below.
  for (int status : {301, 302, 303, 307, 308, 404}) {
    svc.script_token_answer({status, "", svc.base_url() + "/oauth2/token"});
    EXPECT_FALSE(probe_oauth_support(client)) << status;
  }
  // Other answers, even refusals and server errors, show that something handles the route.
  for (int status : {200, 401, 405, 500}) {
    svc.script_token_answer({status, "{}"});
    EXPECT_TRUE(probe_oauth_support(client)) << status;
  }
  EXPECT_TRUE(probe_oauth_support(client));  // the unscripted empty form gets 400 invalid_request
  // Six statuses without support, four with it and one unscripted probe make 11.
  EXPECT_EQ(svc.token_requests().size(), 11u);  // no redirect was followed
}

}  // namespace
}  // namespace veltarion::devtools::auth
