#include "veltarion/url/url_utils.hpp"

#include <gtest/gtest.h>

#include "veltarion/devtools/errors.hpp"

using namespace veltarion::url::url_utils;

namespace {

struct ParseCase {
  std::string url;
  bool cloud_only;
  std::optional<RepoInfo> expected;  // url filled in from the case
};

RepoInfo info(std::string host, std::string owner, std::string slug, Provider p, std::optional<bool> tfs = std::nullopt) {
  return RepoInfo{std::move(host), std::move(owner), std::move(slug), p, "", std::nullopt, tfs};
}

std::string message_of(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const veltarion::devtools::ErrorWithData& e) {
    EXPECT_TRUE(e.data().empty());
    return e.what();
  }
  return "<no error>";
}

}  // namespace

TEST(RepoUrlToRepoInfo, ParsesTheAddressesOfTheHostingServices) {
  const std::vector<ParseCase> cases = {
      {"git@git.example.com:owner/repo.git", false, info("git.example.com", "owner", "repo", Provider::other)},
      {"ssh://git@git.example.com:7999/owner/repo.git", false, info("git.example.com", "owner", "repo", Provider::other)},
      {"git@github.com:owner/repo.git", true, info("github.com", "owner", "repo", Provider::github)},
      {"https://github.com/a/b/c", false, info("github.com", "a/b", "c", Provider::github)},
      {"https://github.com/a/b/c", true, std::nullopt},
      {"https://gitlab.com/group/sub/repo.git", true, info("gitlab.com", "group/sub", "repo", Provider::gitlab)},
      {"https://git.corp:8080/tfs/Coll/Proj/_git/Repo", true, std::nullopt},
      {"https://git.corp:8080/tfs/Coll/Proj/_git/Repo", false, info("git.corp", "Coll/Proj", "Repo", Provider::azure, true)},
      {"https://dev.azure.com/org/My%20Project/_git/repo", true, info("dev.azure.com", "org/My Project", "repo", Provider::azure, false)},
      {"git@ssh.dev.azure.com:v3/org/project/repo", true, info("dev.azure.com", "org/project", "repo", Provider::azure, false)},
      {"https://org.visualstudio.com/DefaultCollection/project/_git/repo", false,
       info("dev.azure.com", "org/DefaultCollection/project", "repo", Provider::azure, false)},
      {"https://bb.corp:7990/scm/PROJ/repo.git", false, info("bb.corp", "PROJ", "repo", Provider::other)},
      {"https://bitbucket.org/team/repo.git", true, info("bitbucket.org", "team", "repo", Provider::bitbucket)},
      {"https://gerrit.corp/a/group/project", false, info("gerrit.corp", "group", "project", Provider::other)},
      {"https://gerrit.corp/a/project", false, info("gerrit.corp", "", "project", Provider::other)},
      {"https://h.corp/repo", false, info("h.corp", "", "repo", Provider::other)},
      {"https://h.corp/o/ab_git", false, info("h.corp", "o", "ab", Provider::other)},
      {"https://h.corp/o/repo.git/", false, info("h.corp", "o", "repo.git", Provider::other)},
      {"https://h.corp/o/repo?x=1", false, info("h.corp", "o", "repo?x=1", Provider::other)},
      {"https://h.corp/o/repo", true, std::nullopt},
      {"./x", false, std::nullopt},
      {"../x", false, std::nullopt},
      {"/x", false, std::nullopt},
      {"file:///x/y", false, std::nullopt},
  };
  for (const auto& c : cases) {
    auto expected = c.expected;
    if (expected) expected->url = c.url;
    EXPECT_EQ(repo_url_to_repo_info_opt(c.url, c.cloud_only), expected) << c.url << " cloud-only " << c.cloud_only;
  }
  EXPECT_EQ(message_of([] { repo_url_to_repo_info("./x", false); }), "./x does not appear to be a valid remote repo path");
}

TEST(RepoUrlToRepoInfo, WithAGivenProviderRecordsItAsGiven) {
  auto r = repo_url_to_repo_info_opt("https://gitlab.com/o/r", Provider::github, false);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->provider_id, Provider::github);
  // No Gerrit fix and no guessing.
  EXPECT_EQ(repo_url_to_repo_info("https://g.corp/a/x/y", Provider::other, false).owner_login, "a/x");
  EXPECT_EQ(message_of([] { repo_url_to_repo_info("https://gitlab.com/o/r", Provider::gitlab, true); }), "<no error>");
  EXPECT_EQ(message_of([] { repo_url_to_repo_info("nonsense", Provider::gitlab, false); }),
            "nonsense does not appear to be a valid gitlab remote repo path");
}

TEST(RepoIdentities, RepoIdAndMcpId) {
  struct Case {
    std::string url;
    std::string repo_id;
    std::string mcp_id;
  };
  const std::vector<Case> cases = {
      {"https://H.corp/Group/Sub/Repo.git", "h.corp/group%2fsub/repo", "h.corp/group/sub/repo"},
      {"https://H.corp/repo", "h.corp//repo", "h.corp/repo"},
      {"https://dev.azure.com/org/My%20Project/_git/repo", "dev.azure.com/org%2fmy%20project/repo",
       "dev.azure.com/org/my%20project/repo"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(repo_url_to_repo_id(c.url), c.repo_id) << c.url;
    EXPECT_EQ(repo_info_to_mcp_repo_id(repo_url_to_repo_info(c.url, false)), c.mcp_id) << c.url;
    EXPECT_TRUE(repo_url_equals_repo_id(c.url, c.repo_id));
  }
  EXPECT_TRUE(repo_url_equals_repo_id("https://h.corp/o/r", "H.CORP/O/R"));
  EXPECT_FALSE(repo_url_equals_repo_id("https://h.corp/o/r", "h.corp/o/x"));
  EXPECT_THROW(repo_url_to_repo_id("/local"), veltarion::devtools::ErrorWithData);

  RepoInfo hostless = info("", "org/proj", "repo", Provider::azure);
  EXPECT_TRUE(repo_info_equals_repo_id(hostless, "dev.azure.com/org%2fproj/repo"));
  EXPECT_TRUE(repo_info_equals_repo_id(hostless, "visualstudio.com/org%2fproj/repo"));
  hostless.provider_id = Provider::other;
  EXPECT_FALSE(repo_info_equals_repo_id(hostless, "dev.azure.com/org%2fproj/repo"));
  EXPECT_EQ(repo_info_to_mcp_repo_id(info("h", "o", "", Provider::other)), std::nullopt);
}

TEST(RepoUrlSplits, HostPathGithubAzureAndLocal) {
  const auto parts = repo_url_to_parts("git@h.corp:owner/repo.git");
  EXPECT_EQ(parts.host, "h.corp");
  EXPECT_EQ(parts.repo_path, "owner/repo");
  const auto gh = github_repo_url_to_parts("https://github.com/own/rep/tree/main");
  EXPECT_EQ(gh.owner, "own");
  EXPECT_EQ(gh.repo, "rep");
  EXPECT_EQ(message_of([] { repo_url_to_parts("/"); }), "/ does not appear to be a valid remote repo path");

  const auto az = azure_url_to_parts("https://dev.azure.com/org/My%2520Project/_git/re%2520po");
  EXPECT_EQ(az.owner, "org");
  EXPECT_EQ(az.project, "My Project");  // decoded twice
  EXPECT_EQ(az.repo, "re po");
  EXPECT_FALSE(az.tfs);
  EXPECT_EQ(message_of([] { azure_url_to_parts("https://h/x"); }), "https://h/x does not appear to be a valid azure remote repo path");

  EXPECT_TRUE(is_repo_url("./x"));
  EXPECT_FALSE(is_repo_url("/x"));
  EXPECT_EQ(non_local_origin_url(std::string("   ")), "   ");
  EXPECT_EQ(non_local_origin_url(std::string("")), std::nullopt);
  EXPECT_EQ(non_local_origin_url(std::string("../x")), std::nullopt);
  EXPECT_EQ(repo_url_to_host(std::string("git@h.corp:o/r")), "h.corp");
  EXPECT_EQ(repo_url_to_host(std::nullopt), std::nullopt);
  EXPECT_EQ(repo_url_to_host(std::string("/x")), std::nullopt);
}

TEST(MaskCredentials, ReplacesOnlyTheUserInformation) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"https://user:pw@h.corp/o/r.git", "https://***@h.corp/o/r.git"},
      {"ssh://git@h.corp:7999/o/r.git", "ssh://***@h.corp:7999/o/r.git"},
      {"https://https:x@h.corp/https", "https://***@h.corp/https"},
      {"https://u:p%40ss@h.corp/a%20b", "https://***@h.corp/a%20b"},
      {"git@h.corp:owner/repo.git", "git@h.corp:owner/repo.git"},
      {"https://h.corp/o/r", "https://h.corp/o/r"},
      {"https://h.corp/o/r@v1", "https://h.corp/o/r@v1"},
      {"a text with a blank", "a text with a blank"},
      {"--no-tags", "--no-tags"},
      // Not well-formed, but credentials all the same.
      {"https://user:p w@h.corp/o/r", "https://***@h.corp/o/r"},
      {"https://user:100%@h.corp/o/r", "https://***@h.corp/o/r"},
      {"https://user:pa/ss@h.corp/x", "https://***@h.corp/x"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(mask_credentials(in), out) << in;
  EXPECT_EQ(mask_credentials("https://u:p@h/x", "<hidden>"), "https://<hidden>@h/x");
}

TEST(HttpUserInfo, StripAndObfuscate) {
  struct Case {
    std::string url;
    std::string stripped;
    std::string obfuscated;
  };
  const std::vector<Case> cases = {
      {"https://user:abcdefgh@h/o/r", "https://h/o/r", "https://user:abcdef****@h/o/r"},
      {"https://abcdefgh@h/o/r", "https://h/o/r", "https://abcdef****@h/o/r"},
      {"HTTPS://u:x@h/o/r", "HTTPS://h/o/r", "HTTPS://u:****@h/o/r"},
      {"https://u:@h/o/r", "https://h/o/r", "https://u:****@h/o/r"},
      {"https://u:abc@h/o/r", "https://h/o/r", "https://u:ab****@h/o/r"},
      {"https://u$1:p$2x@h/o/r", "https://h/o/r", "https://u$1:p$2****@h/o/r"},
      {"ssh://git:pw@h/o/r", "ssh://git:pw@h/o/r", "ssh://git:pw@h/o/r"},
      {"https://h/o/r", "https://h/o/r", "https://h/o/r"},
      {"not a url", "not a url", "not a url"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(strip_http_user_info(c.url), c.stripped) << c.url;
    EXPECT_EQ(obfuscate_http_repo_url(c.url), c.obfuscated) << c.url;
  }
  EXPECT_FALSE(obfuscated_http_repo_url("https://u:@h/o/r"));
  EXPECT_TRUE(obfuscated_http_repo_url("https://u:****@h/o/r"));
  EXPECT_EQ(obfuscate_secret(std::nullopt), "****");
  EXPECT_EQ(obfuscate_secret("\xc3\xa9\xc3\xa9"), "\xc3\xa9****");  // counted in UTF-16 units
  // A display form that kept fewer than six characters gains asterisks when obfuscated again.
  EXPECT_EQ(obfuscate_http_repo_url("https://u:****@h/o/r"), "https://u:***" "****@h/o/r");
}

TEST(Reconcile, MapsDisplayFormsBackToStoredUrls) {
  using Kind = Reconciliation::Kind;
  const std::vector<std::string> stored = {"https://u:secret1xyz@h.corp/o/r", "https://u:secret1abc@h.corp/o/r",
                                           "https://u:other@h.corp/o/r"};
  const auto raw = reconcile_obfuscated_http_repo_url("https://h.corp/o/r", stored);
  EXPECT_EQ(raw.kind, Kind::raw);
  EXPECT_EQ(raw.repo_id, "h.corp/o/r");
  EXPECT_EQ(reconcile_obfuscated_http_repo_url("https://u:secret****@h.corp/o/r", {}).kind, Kind::unmatched_obfuscated);
  const auto ambiguous = reconcile_obfuscated_http_repo_url("https://u:secret****@h.corp/o/r", stored);
  EXPECT_EQ(ambiguous.kind, Kind::ambiguous_obfuscated);
  EXPECT_EQ(ambiguous.matches, (std::vector<std::string>{stored[0], stored[1]}));
  const auto restored = reconcile_obfuscated_http_repo_url("https://u:othe****@h.corp/o/r", stored);
  EXPECT_EQ(restored.kind, Kind::restored);
  EXPECT_EQ(restored.url, stored[2]);
  EXPECT_EQ(restored.repo_id, "h.corp/o/r");
  const auto ssh = reconcile_obfuscated_http_repo_url("ssh://x", stored);
  EXPECT_EQ(ssh.kind, Kind::raw);
  EXPECT_EQ(ssh.repo_id, std::nullopt);
}

TEST(SafeIdentities, IgnoreCredentialsAndNeverRaise) {
  EXPECT_EQ(repo_url_to_repo_id_safe(std::string("https://a:b@h.corp/o/r")),
            repo_url_to_repo_id_safe(std::string("https://c:d@h.corp/o/r")));
  EXPECT_EQ(repo_url_to_mcp_repo_id_safe(std::string("https://a:b@H.corp/G/S/R.git")), "h.corp/g/s/r");
  for (const std::optional<std::string>& bad : {std::optional<std::string>(), std::optional<std::string>(""),
                                                std::optional<std::string>("  "), std::optional<std::string>("/local")}) {
    EXPECT_EQ(repo_url_to_repo_id_safe(bad), std::nullopt);
    EXPECT_EQ(repo_url_to_mcp_repo_id_safe(bad), std::nullopt);
  }
}
