#pragma once

// Addresses of remote git repositories: HTTP(S) and SSH clone URLs, scp-style addresses and web
// links on the common hosting services, parsed into a RepoInfo (host, owner path, name,
// provider), and the two textual identities derived from it. The second half keeps
// credentials in such URLs out of logs, displays and identities. Everything here is pure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltarion::url::url_utils {

enum class Provider { github, gitlab, bitbucket, azure, other };
// "github", "gitlab", "bitbucket", "azure", "other".
const char* provider_name(Provider provider);

inline constexpr const char* kAzureDevOpsHost = "dev.azure.com";
inline constexpr const char* kVisualStudioDomain = "visualstudio.com";
inline constexpr const char* kGithubHost = "github.com";
inline constexpr const char* kGitlabHost = "gitlab.com";
inline constexpr const char* kBitbucketHost = "bitbucket.org";

struct RepoInfo {
  std::string host;         // empty: no host
  std::string owner_login;  // everything between host and name, "/"-joined; may be empty
  std::string repo_slug;
  Provider provider_id = Provider::other;
  std::string url;                         // as passed in
  std::optional<std::string> external_id;  // never set by the parsers
  std::optional<bool> tfs;                 // only from the Azure parsers
  bool operator==(const RepoInfo&) const = default;
};

struct RepoUrlParts {
  std::string host;
  std::string repo_path;
};
struct GithubRepoParts {
  std::string host;
  std::optional<std::string> owner;
  std::optional<std::string> repo;
};
struct AzureRepoParts {
  std::string host;
  std::string repo;
  std::string owner;
  std::string project;
  bool tfs = false;
};

// True for a text that begins with "/", "./" or "../".
bool local_path(std::string_view url);

// Nothing for a local path or an address no parser accepts. `cloud_only` limits the Azure,
// Bitbucket and generic parsers to the public hosts of their services.
std::optional<RepoInfo> repo_url_to_repo_info_opt(std::string_view url, bool cloud_only);
// With a given provider, recorded as given (no guessing, no Gerrit fix).
std::optional<RepoInfo> repo_url_to_repo_info_opt(std::string_view url, Provider provider, bool cloud_only);
// As above, raising ErrorWithData "<url> does not appear to be a valid remote repo path" (with
// a provider: "... a valid <provider> remote repo path") instead of giving nothing.
RepoInfo repo_url_to_repo_info(std::string_view url, bool cloud_only);
RepoInfo repo_url_to_repo_info(std::string_view url, Provider provider, bool cloud_only);

std::optional<std::string> non_local_origin_url(const std::optional<std::string>& origin_url);
// Never raises.
std::optional<std::string> repo_url_to_host(const std::optional<std::string>& repo_url);

// host/owner%2fpath/name in lower case; raises for an unparseable address.
std::string repo_url_to_repo_id(std::string_view url);
bool repo_info_equals_repo_id(const RepoInfo& info, std::string_view repo_id);
bool repo_url_equals_repo_id(std::string_view url, std::string_view repo_id);
// host/owner/path/name in lower case, segments decoded then encoded one by one; nothing
// without host or name.
std::optional<std::string> repo_info_to_mcp_repo_id(const RepoInfo& info);

RepoUrlParts repo_url_to_parts(std::string_view repo_url);
bool is_repo_url(std::string_view repo_url);
std::optional<AzureRepoParts> azure_url_to_parts_opt(std::string_view repo_url);
AzureRepoParts azure_url_to_parts(std::string_view repo_url);
GithubRepoParts github_repo_url_to_parts(std::string_view repo_url);

// ---------------------------------------------------------------------------------------------
// Credentials in repository URLs.

inline constexpr const char* kMask = "***";
inline constexpr const char* kObfuscatedRepoSecretSuffix = "****";
inline constexpr std::size_t kObfuscatedRepoSecretPrefixLength = 6;

// Replaces the user information of any URL (every scheme) by `mask`. A text of the form
// scheme://...@... that is not a well-formed URI is masked up to its last "@" all the same;
// scp-style addresses and URLs without user information stay as they are.
std::string mask_credentials(std::string_view url, std::string_view mask = kMask);

struct HttpUserInfo {
  std::string user_info;
  std::optional<std::string> username;
  std::string secret;
};
// Only for http(s) URIs (any letter case) with user information.
std::optional<HttpUserInfo> parse_http_user_info(std::string_view repo_url);

std::string strip_http_user_info(std::string_view repo_url);
// The first characters of the secret (at most 6, never its last one) and "****".
std::string obfuscate_secret(const std::optional<std::string>& secret);
std::string obfuscate_http_repo_url(std::string_view repo_url);
bool obfuscated_http_repo_url(std::string_view repo_url);

struct Reconciliation {
  enum class Kind { raw, restored, unmatched_obfuscated, ambiguous_obfuscated } kind = Kind::raw;
  std::string url;
  std::optional<std::string> repo_id;
  std::vector<std::string> matches;  // only for ambiguous_obfuscated
};
std::vector<std::string> stored_raw_urls_matching_obfuscated_submission(std::string_view submitted_url,
                                                                        const std::vector<std::string>& stored_raw_urls);
Reconciliation reconcile_obfuscated_http_repo_url(std::string_view submitted_url,
                                                  const std::vector<std::string>& stored_raw_urls);

// The identities of the URL without its user information; nothing for absent, blank or
// unparseable input. Never raise.
std::optional<std::string> repo_url_to_repo_id_safe(const std::optional<std::string>& repo_url);
std::optional<std::string> repo_url_to_mcp_repo_id_safe(const std::optional<std::string>& repo_url);

}  // namespace veltarion::url::url_utils
