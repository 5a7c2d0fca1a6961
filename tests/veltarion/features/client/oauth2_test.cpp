#include "veltarion/features/client/oauth2.hpp"

#include <gtest/gtest.h>

#include <set>

#include "veltarion/devtools/auth/clients.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/util/encodings.hpp"

namespace veltarion::features::client::oauth2 {
namespace {

using Entries = std::vector<std::pair<std::string, std::optional<std::string>>>;

// A provider whose generator and mount point a test chooses.
struct TestProvider : OAuth2Provider {
  std::shared_ptr<const OAuth2GenGrantParameters> gen;
  MountPoint mount{"http://127.0.0.1:", ""};
  std::optional<std::string> scope;
  std::string oauth2_client_id() const override { return "c1"; }
  std::string oauth2_provider_id() const override { return "c1"; }
  std::optional<std::string> oauth2_scope(const util::ParamMap&) const override { return scope; }
  std::shared_ptr<const OAuth2GenGrantParameters> oauth2_param_gen() const override { return gen; }
  std::optional<long> oauth2_provider_timeout() const override { return 5; }
  MountPoint oauth2_mount_point() const override { return mount; }
  OAuth2Spec oauth2_spec() const override { return {"https://p/auth", "https://p/token?x=1", std::nullopt}; }
};

struct OtherResponseType : OAuth2GenGrantParameters {
  std::optional<std::string> type;
  explicit OtherResponseType(std::optional<std::string> t) : type(std::move(t)) {}
  FormParams authorize_params() const override {
    FormParams p{{"client_id", "c1"}};
    if (type) p.set("response_type", type);
    return p;
  }
  FormParams base_grant_params() const override { return {{"client_id", "c1"}}; }
  FormParams code_grant_params(const std::string& code) const override { return {{"code", code}}; }
  FormParams refresh_grant_params(const std::string& rt) const override { return {{"refresh_token", rt}}; }
  FormParams client_credentials_params() const override { return {}; }
};

TestProvider basic(std::optional<std::string> scope, int port = 19876) {
  TestProvider p;
  p.gen = std::make_shared<BasicGenGrantParameters>("c1", std::nullopt, scope);
  p.scope = scope;
  p.mount = {"http://127.0.0.1:" + std::to_string(port), ""};
  return p;
}

TEST(FormParams, RepeatedNameReplacesInPlaceAndAbsentValuesStay) {
  FormParams p{{"a", "1"}, {"b", std::nullopt}};
  p.merge({{"c", "3"}, {"a", "9"}});
  EXPECT_EQ(p.entries, (Entries{{"a", "9"}, {"b", std::nullopt}, {"c", "3"}}));
}

TEST(TokenRequests, BodiesInWireOrder) {
  const auto p = basic("s1 s2");
  const std::string redirect = "http://127.0.0.1:19876/callback";
  struct Case {
    const char* name;
    AccessTokenRequest req;
    Entries expected;
  };
  const Case cases[] = {
      {"code with pkce", authorization_code_req(p, "C", "V"),
       {{"client_id", "c1"}, {"client_secret", std::nullopt}, {"redirect_uri", redirect}, {"code_verifier", "V"},
        {"code", "C"}, {"grant_type", "authorization_code"}, {"scope", "s1 s2"}}},
      {"code, pkce without verifier", authorization_code_req(p, "C", std::nullopt),
       {{"client_id", "c1"}, {"client_secret", std::nullopt}, {"redirect_uri", redirect},
        {"code_verifier", std::nullopt}, {"code", "C"}, {"grant_type", "authorization_code"}, {"scope", "s1 s2"}}},
      {"refresh", refresh_token_req(p, "R"),
       {{"client_id", "c1"}, {"client_secret", std::nullopt}, {"redirect_uri", redirect}, {"refresh_token", "R"},
        {"grant_type", "refresh_token"}}},
      {"client credentials", client_credentials_req(p),
       {{"client_id", "c1"}, {"client_secret", std::nullopt}, {"grant_type", "client_credentials"},
        {"scope", "s1 s2"}}},
      {"base only", access_token_req_base(p), {{"client_id", "c1"}, {"client_secret", std::nullopt}}},
      {"code, no scope", authorization_code_req(basic(std::nullopt), "C", "V"),
       {{"client_id", "c1"}, {"client_secret", std::nullopt}, {"redirect_uri", redirect}, {"code_verifier", "V"},
        {"code", "C"}, {"grant_type", "authorization_code"}}},
      {"client credentials, empty scope", client_credentials_req(basic("")),
       {{"client_id", "c1"}, {"client_secret", std::nullopt}, {"grant_type", "client_credentials"}, {"scope", ""}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.req.form_params.entries, c.expected) << c.name;
    EXPECT_EQ(c.req.url, "https://p/token?x=1") << c.name;
    EXPECT_EQ(c.req.method, "POST") << c.name;
  }
}

TEST(TokenRequests, NoPkceForOtherResponseTypes) {
  for (const std::optional<std::string> type : {std::optional<std::string>("Code"), std::optional<std::string>("Assertion"),
                                                std::optional<std::string>()}) {
    TestProvider p = basic("s");
    p.gen = std::make_shared<OtherResponseType>(type);
    EXPECT_FALSE(pkce_supported(p)) << type.value_or("none");
    EXPECT_EQ(authorization_code_req(p, "C", "V").form_params.find("code_verifier"), nullptr);
    const std::string url = provider_authorize_url(p, {}, {"S", "V", std::nullopt});
    EXPECT_EQ(url.find("code_challenge"), std::string::npos) << url;
  }
}

TEST(CallbackUrl, JoinsBasePathAndCallbackVerbatim) {
  EXPECT_EQ(oauth2_mount_point_to_callback_url({"http://h/", "/p"}), "http://h//p/callback");
  EXPECT_EQ(oauth2_mount_point_to_callback_url({std::nullopt, std::nullopt}), "/callback");
}

TEST(Rand32, UrlSafeFreshValues) {
  const std::string a = rand32();
  const std::string b = rand32();
  EXPECT_NE(a, b);
  for (const auto& v : {a, b}) {
    ASSERT_EQ(v.size(), 43u);
    for (char c : v) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << v;
  }
}

TEST(AuthorizeUrl, IdeSlotQueryCarriesStateAndS256Challenge) {
  const auto ide = devtools::auth::resolve_client("ide")(19876, "https://svc");
  const std::string url = provider_authorize_url(ide, {}, {"S", "V", std::nullopt});
  EXPECT_EQ(url,
            "https://svc/oauth2/auth?client_id=vx-ide&response_type=code&redirect_uri=http%3A%2F%2F127.0.0.1%3A19876%"
            "2Fcallback&scope=cli.access+mcpapi.read&state=S&code_challenge=" +
                util::sha256_base64("V") + "&code_challenge_method=S256");
}

TEST(AuthorizeUrl, NonceOnlyForTheWholeWordOpenid) {
  auto with_scope = [](const char* scope) { return provider_authorize_url(basic(scope), {}, {"S", "V", "N"}); };
  EXPECT_NE(with_scope("email openid profile").find("response_type=code&nonce=N&redirect_uri"), std::string::npos);
  EXPECT_EQ(with_scope("openidx email").find("nonce"), std::string::npos);
}

util::ParamMap params(std::initializer_list<std::pair<const char*, std::optional<std::string>>> list) {
  util::ParamMap m;
  for (const auto& [k, v] : list) m.set(k, v ? util::ParamValue(*v) : util::ParamValue(std::monostate{}));
  return m;
}

TEST(CallbackChecks, FirstFailingCheckWords) {
  struct Case {
    util::ParamMap params;
    const char* message;  // empty: passes
  };
  const Case cases[] = {
      {params({{"error", "access_denied"}, {"code", "c"}}),
       "Invalid OAuth2 callback for provider P, (access_denied, null)."},
      {params({{"error", ""}}), "Invalid OAuth2 callback for provider P, (, null)."},
      {params({{"error_description", "d"}}), "Invalid OAuth2 callback for provider P, (null, d)."},
      {params({{"code", ""}, {"state", "s"}}), "Invalid OAuth2 callback for provider P, no code received."},
      {params({{"code", "c"}}), "Invalid OAuth2 callback for provider P, no 'state' received."},
      {params({{"code", "c"}, {"state", "s"}}), ""},
  };
  for (const auto& c : cases) {
    if (!*c.message) {
      EXPECT_NO_THROW(assert_callback_params(c.params, "P"));
      continue;
    }
    try {
      assert_callback_params(c.params, "P");
      ADD_FAILURE() << c.message;
    } catch (const devtools::ErrorWithData& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
      EXPECT_TRUE(e.data().empty());
    }
  }
}

TEST(CallbackChecks, FlowMustExistAndBelongToTheSession) {
  EXPECT_THROW(
      {
        try {
          assert_valid_flow(std::nullopt, std::nullopt, "P");
        } catch (const std::exception& e) {
          EXPECT_STREQ(e.what(), "Invalid OAuth2 callback for provider P, no OAuth flow started.");
          throw;
        }
      },
      devtools::ErrorWithData);
  const std::optional<AuthFlow> flow = AuthFlow{"sess", "s", "n", "v", "/"};
  EXPECT_EQ(&assert_valid_flow(flow, std::string("sess"), "P"), &flow);
  EXPECT_THROW(assert_valid_flow(flow, std::string("other"), "P"), devtools::ErrorWithData);
}

TEST(AuthFlowStart, DrawsDistinctValuesAndFallsBackToRoot) {
  FlowStartRequest req;
  req.session_key = "k";
  const AuthFlow flow = init_auth_flow(req);
  EXPECT_EQ(std::set<std::string>({flow.state, flow.nonce, flow.code_verifier}).size(), 3u);
  EXPECT_EQ(flow.next_url, "/");
  req.headers = {{"referer", "https://site/a/b?q=1#f"}};
  EXPECT_EQ(init_auth_flow(req).next_url, "/a/b?q=1#f");
  req.session_key.reset();
  EXPECT_THROW(init_auth_flow(req), std::runtime_error);
}

TEST(FlowStartUrl, NextDefaultsToRoot) {
  TestProvider p = basic("s");
  p.mount = {"https://b", "/oauth/x"};
  EXPECT_EQ(oauth2_authorize_url(p, std::nullopt, std::nullopt), "https://b/oauth/x/authorize?next=%2F");
}

}  // namespace
}  // namespace veltarion::features::client::oauth2
