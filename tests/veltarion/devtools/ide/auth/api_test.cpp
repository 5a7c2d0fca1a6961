#include "veltarion/devtools/ide/auth/api.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "ide_auth_env.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/auth/status.hpp"

namespace veltarion::devtools::ide::auth {
namespace {

using vx_test::failure_of;

class ApiClient : public vx_test::IdeAuthEnv {
 protected:
  void SetUp() override {
    IdeAuthEnv::SetUp();
    svc_.accept_token("tok", {});
  }
};

TEST_F(ApiClient, UrlHasOneSlashAndAnEncodedSegment) {
  ::setenv("VX_ONPREM_API_URL", "http://h/api//", 1);
  ::unsetenv("VX_ONPREM_URL");
  EXPECT_EQ(api_url("me"), "http://h/api/me");
  EXPECT_EQ(api_url("a b/c"), "http://h/api/a%20b%2Fc");
}

TEST_F(ApiClient, MeReadsUserAndAccount) {
  struct Case {
    vx_test::FakeVeltarion::ApiUser user;
    SignedInUser expected;
  };
  const Case cases[] = {
      {{7, "ann", 42}, {"7", "ann", "42"}},
      {{std::nullopt, "ann", std::nullopt}, {"ann", "ann", std::nullopt}},
      {{5, "bob", 5}, {"5", "bob", "5"}},
  };
  for (const auto& c : cases) {
    svc_.accept_token("t", c.user);
    EXPECT_EQ(me("Bearer t"), c.expected) << c.user.username;
  }
  EXPECT_EQ(svc_.api_requests().back(), "/api/v2/me Bearer t");
}

TEST_F(ApiClient, StatusesAndTransportFailuresCarryCodes) {
  struct Case {
    int status;
    std::string body;
    const char* code;
    std::string message;
  };
  const Case cases[] = {
      {401, "{}", kInvalidToken, "Veltarion API request failed (HTTP 401)."},
      {403, "{}", kInvalidToken, "Veltarion API request failed (HTTP 403)."},
      {404, "{}", kNetwork, "Veltarion API request failed (HTTP 404)."},
      {204, "", kNetwork, "Veltarion API request failed (HTTP 204)."},
      {500, "{}", kNetwork, "Veltarion API request failed (HTTP 500)."},
      {200, "not json", kNetwork, "Could not reach Veltarion."},
  };
  for (const auto& c : cases) {
    svc_.script_api_answer("/api/v2/me", {c.status, c.body, std::nullopt});
    const ErrorWithData e = failure_of([] { me("Bearer tok"); });
    EXPECT_EQ(exception_error(e), error(c.code)) << c.status;
    EXPECT_EQ(e.what(), c.message) << c.status;
    if (c.body != "not json") {
      EXPECT_EQ(e.data().value("status", 0), c.status);
    }
  }
  ::setenv("VX_ONPREM_URL", "http://127.0.0.1:1", 1);
  const ErrorWithData refused = failure_of([] { me("Bearer tok"); });
  EXPECT_STREQ(refused.what(), "Could not reach Veltarion.");
  EXPECT_EQ(exception_error(refused), error(kNetwork));
}

TEST_F(ApiClient, ClassifiedOrStatuslessFailuresPassUnchanged) {
  const ErrorWithData kept = failure_of([] {
    with_api_errors([]() -> int { throw ErrorWithData("gone", {{"auth-error", "auth/session-revoked"}, {"status", 401}}); });
  });
  EXPECT_STREQ(kept.what(), "gone");
  EXPECT_EQ(exception_error(kept), error(kSessionRevoked));
  const ErrorWithData textual = failure_of([] {
    with_api_errors([]() -> int { throw ErrorWithData("odd", {{"status", "401"}}); });
  });
  EXPECT_STREQ(textual.what(), "odd");
  EXPECT_FALSE(textual.data().contains("auth-error"));
  EXPECT_THROW(with_api_errors([]() -> int { throw std::logic_error("x"); }), std::logic_error);
  // A user-facing error with an HTTP status (the account list) gets the status's code.
  const ErrorWithData accounts = failure_of([] {
    with_api_errors([]() -> int { throw_at_user("Failed to list accounts (HTTP 403).", {{"status", 403}}); });
  });
  EXPECT_EQ(exception_error(accounts), error(kInvalidToken));
}

TEST_F(ApiClient, ProjectsWalkEveryPageInOrder) {
  svc_.set_projects({R"({"id":17,"name":"a"})", R"({"id":"x","name":"b"})", R"({"name":"c"})",
                     R"({"id":4,"name":"d","extra":1})"},
                    2);
  const auto list = projects("Bearer tok");
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], (ProjectSummary{"17", "a"}));
  EXPECT_EQ(list[1], (ProjectSummary{"x", "b"}));
  EXPECT_EQ(list[2], (ProjectSummary{"", "c"}));
  EXPECT_EQ(list[3], (ProjectSummary{"4", "d"}));
  const auto requests = svc_.api_requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0], "/api/v2/projects?page=1&fields=id,name Bearer tok");
  EXPECT_EQ(requests[1], "/api/v2/projects?page=2&fields=id,name Bearer tok");
}

TEST_F(ApiClient, PageCountFromEachAnswer) {
  struct Case {
    const char* first_page;
    std::size_t requests;
  };
  for (const Case& c : {Case{R"({"projects":[],"max_pages":0})", 1}, Case{R"({"projects":[],"max_pages":-2})", 1},
                        Case{R"({"projects":[]})", 1}, Case{R"({"max_pages":null})", 1},
                        Case{R"({"projects":[{"id":1}],"max_pages":3})", 3}}) {
    vx_test::FakeVeltarion svc;
    svc.accept_token("tok", {});
    ::setenv("VX_ONPREM_URL", svc.base_url().c_str(), 1);
    // Every page answers alike, so the count holds on every page.
    for (int i = 0; i < 4; ++i) svc.script_api_answer("/api/v2/projects", {200, c.first_page, std::nullopt});
    projects("Bearer tok");
    EXPECT_EQ(svc.api_requests().size(), c.requests) << c.first_page;
  }
}

TEST_F(ApiClient, AFailingPageFailsTheWalk) {
  svc_.set_projects({R"({"id":1})", R"({"id":2})"}, 1);
  svc_.script_api_answer("/api/v2/projects", {200, R"({"projects":[{"id":1}],"max_pages":2})", std::nullopt});
  svc_.script_api_answer("/api/v2/projects", {502, "", std::nullopt});
  const ErrorWithData e = failure_of([] { projects("Bearer tok"); });
  EXPECT_EQ(exception_error(e), error(kNetwork));
}

}  // namespace
}  // namespace veltarion::devtools::ide::auth
