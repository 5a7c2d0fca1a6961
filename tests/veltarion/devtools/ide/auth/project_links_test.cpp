#include "veltarion/devtools/ide/auth/project_links.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "ide_auth_env.hpp"
#include "veltarion/devtools/errors.hpp"

namespace veltarion::devtools::ide::auth {
namespace {

namespace fs = std::filesystem;

// A session signed in (or not) as the test says.
class ScriptedSession : public SessionAccess {
 public:
  AuthStatus current;
  std::optional<std::string> token;
  AuthStatus status() override { return current; }
  Credential require_auth() override {
    if (!token) throw_auth_failure("Sign in to Veltarion first.", kNotSignedIn);
    return bearer_auth(kSourceSettingToken, *token);
  }
};

using vx_test::failure_of;

class IdeProjectLinks : public vx_test::IdeAuthEnv {
 protected:
  void SetUp() override {
    IdeAuthEnv::SetUp();
    repo_ = fs::weakly_canonical(home_.path()) / "work" / "repo";
    fs::create_directories(repo_ / ".git");
    fs::create_directories(repo_ / "src" / "deep");
    svc_.accept_token("tok", {});
    svc_.set_projects({R"({"id":17,"name":"Alpha"})", R"({"id":18,"name":"Beta"})"}, 50);
    session_.token = "tok";
    session_.current.server = AuthServer{"https://a", false, "setting", "https://a/users/me/pat"};
    session_.current.account = AuthAccount{"42", "Acme"};
  }
  std::string links_text() {
    std::ifstream in(links_file());
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path repo_;
  ScriptedSession session_;
};

TEST_F(IdeProjectLinks, RepositoryRootFromAnyPathInside) {
  fs::create_symlink(repo_ / "src", home_.path() / "via-link");
  for (const fs::path& p : {repo_, repo_ / "src", repo_ / "src" / "deep" / "file.cpp", repo_ / "missing" / "x",
                            home_.path() / "via-link" / "deep", repo_ / "src" / ".." / "src"}) {
    EXPECT_EQ(repo_root(p.string()), repo_.string()) << p;
  }
  // The inner of two nested repositories; a ".git" file counts.
  const fs::path inner = repo_ / "src" / "inner";
  fs::create_directories(inner);
  std::ofstream(inner / ".git") << "gitdir: ../../.git/worktrees/inner\n";
  EXPECT_EQ(repo_root((inner / "a.txt").string()), inner.string());

  const std::string outside = (home_.path() / "elsewhere" / ".." / "x").string();
  const ErrorWithData e = failure_of([&] { repo_root(outside); });
  EXPECT_EQ(e.what(), "Not inside a git repository: " + outside);
  EXPECT_EQ(e.data()["rpc-error"], "invalid-params");
}

TEST_F(IdeProjectLinks, LinkRelinkAndUnlinkPerServerAccountAndRepository) {
  EXPECT_EQ(project_link(session_, repo_.string()), (util::Json{{"project", nullptr}}));
  EXPECT_EQ(set_project_link(session_, (repo_ / "src").string(), "17"),
            (util::Json{{"project", {{"id", "17"}, {"name", "Alpha"}}}}));
  EXPECT_EQ(project_link(session_, repo_.string())["project"]["id"], "17");

  // Another account of the same server has its own link.
  ScriptedSession other = session_;
  other.current.account = AuthAccount{"7", "Beta"};
  EXPECT_TRUE(project_link(other, repo_.string())["project"].is_null());
  set_project_link(other, repo_.string(), "18");

  // Relinking replaces the key's link at the end of the list.
  set_project_link(session_, repo_.string(), "18");
  const std::string root = repo_.string();
  EXPECT_EQ(load_links(), util::Json::parse(R"({"links":[{"server-url":"https://a","account-id":"7","repo-root":")" +
                                           root + R"(","project":{"id":"18","name":"Beta"}},)" +
                                           R"({"server-url":"https://a","account-id":"42","repo-root":")" + root +
                                           R"(","project":{"id":"18","name":"Beta"}}]})"));

  // Unlinking removes only this key's link; unlinking again changes nothing.
  EXPECT_EQ(set_project_link(session_, root, std::nullopt), (util::Json{{"project", nullptr}}));
  const std::string after = links_text();
  set_project_link(session_, root, std::nullopt);
  EXPECT_EQ(links_text(), after);
  EXPECT_EQ(project_link(other, root)["project"]["id"], "18");
  EXPECT_TRUE(project_link(session_, root)["project"].is_null());
}

TEST_F(IdeProjectLinks, SignedOutLinksMatchOnlyLinksWithoutServerOrAccount) {
  ScriptedSession out;
  EXPECT_EQ(link_key(out, repo_.string()), (LinkKey{std::nullopt, std::nullopt, repo_.string()}));
  save_link(LinkKey{std::nullopt, std::nullopt, repo_.string()}, ProjectSummary{"1", "Loose"});
  EXPECT_EQ(project_link(out, repo_.string())["project"]["name"], "Loose");
  EXPECT_TRUE(project_link(session_, repo_.string())["project"].is_null());
}

TEST_F(IdeProjectLinks, FailuresWriteNothing) {
  set_project_link(session_, repo_.string(), "17");
  const std::string before = links_text();

  const ErrorWithData unknown = failure_of([&] { set_project_link(session_, repo_.string(), "99"); });
  EXPECT_STREQ(unknown.what(), "No Veltarion project with id 99");
  EXPECT_EQ(unknown.data()["rpc-error"], "invalid-params");

  const auto requests = svc_.api_requests().size();
  const ErrorWithData outside = failure_of([&] { set_project_link(session_, "/", "17"); });
  EXPECT_EQ(outside.data()["rpc-error"], "invalid-params");
  EXPECT_EQ(svc_.api_requests().size(), requests);  // before any request

  ScriptedSession out;
  EXPECT_EQ(exception_error(failure_of([&] { set_project_link(out, repo_.string(), "17"); })).code, kNotSignedIn);
  EXPECT_EQ(exception_error(failure_of([&] { list_projects(out); })).code, kNotSignedIn);

  svc_.script_api_answer("/api/v2/projects", {401, "{}", std::nullopt});
  EXPECT_EQ(exception_error(failure_of([&] { set_project_link(session_, repo_.string(), "18"); })).code,
            kInvalidToken);
  EXPECT_EQ(links_text(), before);
}

TEST(IdeLinkDocument, KeysMatchExactlyAndOtherFieldsStay) {
  util::Json links = util::Json::parse(R"({"version":2,"links":[{"server-url":null,"account-id":"1","repo-root":"/r",)"
                                       R"("project":{"id":"5","name":"n"}}]})");
  EXPECT_EQ(linked_project(links, {std::nullopt, "1", "/r"}), (ProjectSummary{"5", "n"}));
  EXPECT_EQ(linked_project(links, {"", "1", "/r"}), std::nullopt);
  EXPECT_EQ(linked_project(links, {std::nullopt, "1", "/R"}), std::nullopt);
  links = with_link(links, {"s", "1", "/r"}, ProjectSummary{"6", "m"});
  EXPECT_EQ(links["version"], 2);
  EXPECT_EQ(links["links"].size(), 2u);
  EXPECT_EQ(linked_project(with_link(links, {std::nullopt, "1", "/r"}, std::nullopt), {"s", "1", "/r"}),
            (ProjectSummary{"6", "m"}));
  EXPECT_EQ(linked_project(util::Json("junk"), {"s", "1", "/r"}), std::nullopt);
}

}  // namespace
}  // namespace veltarion::devtools::ide::auth
