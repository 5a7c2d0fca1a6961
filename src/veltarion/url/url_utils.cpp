/*
 * Parses remote repository addresses, in URL or scp form, into host, owner path, repository name
 * and provider, and derives the lower-case identities by which repositories are compared. Local
 * paths are ruled out first, then the provider patterns are tried in a fixed order, and where no
 * provider was given the host settles it afterwards. The optional-returning parsers give nothing
 * for an address that does not fit, while their throwing counterparts raise ErrorWithData with the
 * address in the message.
 */
#include "veltarion/url/url_utils.hpp"

#include "veltarion/devtools/errors.hpp"
#include "veltarion/util/regex.hpp"
#include "veltarion/util/strings.hpp"
#include "veltarion/util/url.hpp"

namespace veltarion::url::url_utils {

namespace {

using util::Regex;
using util::RegexMatch;

// Patterns apply to the whole address only.
Regex whole(std::string_view pattern) { return Regex("\\A(?:" + std::string(pattern) + ")\\z"); }

// Patterns that are tried as a pair number their groups alike, host first, so the same code reads
// a URL and an scp address. The lookahead in the scp patterns turns away texts that begin with a
// lower-case scheme and "://".
struct Patterns {
  Regex scp = whole(R"re((?![a-z]+://)(?:[^@]+@)?([^:/]+)[:/](.+?)(?:.git)?$)re");
  // The path group is lazy, so the optional ending stays outside it: "team/app.git" is captured as
  // "team/app".
  Regex url = whole(R"re([^:]+:\/\/(?:[^@]+@)?([^\/:]+)(?::[^\/]+)?\/(.+?)(?:.git)?$)re");
  // The empty group "()" stands in for the "tfs/" group of azure_url, which keeps the last three
  // pieces at 3, 4 and 5 in both. The host group begins after the first dot, so a leading "ssh."
  // label is dropped.
  Regex azure_scp = whole(R"re((?![a-z]+://)(?:[^@]+@)?[^.]+\.([^:/]+)[:/]()v3/([^/]+)/([^/]+)/([^/]+)$)re");
  Regex azure_url = whole(R"re([^:]+://(?:[^@]+@)?([^/:]+)(?::[^/]+)?/(tfs/)?([^/]+)/([^/]+)/_git/([^/]+)$)re");
  // The domain's own dot is left unescaped, as in the other patterns' ".git".
  Regex visualstudio_url = whole(std::string(R"re([^:]+://(?:[^@]+@)?([^/:]+)\.)re") + kVisualStudioDomain +
                                 R"re((?::[^/]+)?/(.*)/_git/([^/]+)$)re");
  Regex bitbucket_server_scp = whole(R"re((?![a-z]+://)(?:[^@]+@)?([^:/]+)[:/](.+?)\/([^\/]+?)(?:.git)?$)re");
  // A leading "/scm" is skipped if at least two pieces follow: "/scm/team/app" gives "team" and
  // "app", while "/scm/app" gives "scm" and "app".
  Regex bitbucket_server_url =
      whole(R"re([^:]+:\/\/(?:[^@]+@)?([^\/:]+)(?::[^\/]+)?(?:\/scm)?\/(.+?)\/([^\/]+?)(?:.git)?$)re");
};

const Patterns& patterns() {
  // Compiled once, on the first call; the language makes this initialization safe across threads.
  static const Patterns p;
  return p;
}

// The groups of a whole-address match; an absent group reads as the empty text.
struct Groups {
  // A view, not a copy: the address passed to match must outlive the Groups object.
  std::string_view text;
  RegexMatch m;
  std::string operator[](std::size_t i) const {
    auto g = m.group(text, i);
    return g ? std::string(*g) : std::string();
  }
  bool present(std::size_t i) const { return m.group(text, i).has_value(); }
};

std::optional<Groups> match(const Regex& pattern, std::string_view text) {
  auto m = pattern.find(text);
  if (!m) return std::nullopt;
  return Groups{text, std::move(*m)};
}

std::optional<Groups> match_either(const Regex& first, const Regex& second, std::string_view text) {
  if (auto g = match(first, text)) return g;
  return match(second, text);
}

// Cut at every "/", trailing empty pieces dropped.
std::vector<std::string> split_path(std::string_view path) {
  std::vector<std::string> pieces = util::split_any(path, "/");
  while (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
  return pieces;
}

std::string decode(const std::string& s) { return util::segment_decode(s); }

// Being noreturn, it lets the throwing functions end with this call and no return statement.
[[noreturn]] void invalid(const std::string& message) {
  throw devtools::ErrorWithData(message, nlohmann::ordered_json::object());
}

// Takes no cloud_only flag, since the pattern itself demands the kVisualStudioDomain host. The
// subdomain becomes the first part of the owner, so subdomain "acme" and path "Tools" give
// "acme/Tools", and the host is replaced by kAzureDevOpsHost so that both address styles lead to
// one identity.
std::optional<RepoInfo> try_visual_studio_parse(std::string_view url) {
  auto g = match(patterns().visualstudio_url, url);
  if (!g) return std::nullopt;
  return RepoInfo{kAzureDevOpsHost, decode((*g)[1]) + "/" + decode((*g)[2]), decode((*g)[3]), Provider::azure,
                  std::string(url), std::nullopt, false};
}

std::optional<RepoInfo> try_azure_parse(std::string_view url, bool cloud_only) {
  auto g = match_either(patterns().azure_url, patterns().azure_scp, url);
  if (!g) return std::nullopt;
  const std::string host = (*g)[1];
  if (cloud_only && host != kAzureDevOpsHost && host != kVisualStudioDomain) return std::nullopt;
  // The owner is always two pieces joined by "/", which azure_url_to_parts_opt later takes apart
  // again. The last field records whether the address had the "tfs/" part.
  return RepoInfo{host == kVisualStudioDomain ? std::string(kAzureDevOpsHost) : host,
                  decode((*g)[3]) + "/" + decode((*g)[4]),
                  decode((*g)[5]),
                  Provider::azure,
                  std::string(url),
                  std::nullopt,
                  !(*g)[2].empty()};
}

std::optional<RepoInfo> try_bitbucket_parse(std::string_view url, bool cloud_only) {
  auto g = match_either(patterns().bitbucket_server_url, patterns().bitbucket_server_scp, url);
  if (!g) return std::nullopt;
  if (cloud_only && (*g)[1] != kBitbucketHost) return std::nullopt;
  return RepoInfo{(*g)[1], (*g)[2], (*g)[3], Provider::bitbucket, std::string(url), std::nullopt, std::nullopt};
}

// The last path piece is the name and the rest the owner: "group/sub/app" gives "group/sub" and
// "app". GitHub demands exactly two pieces. With cloud_only set, GitHub and GitLab also demand
// their public host, and the other provider is never accepted.
std::optional<RepoInfo> try_generic_parse(Provider provider, std::string_view url, bool cloud_only) {
  auto g = match_either(patterns().url, patterns().scp, url);
  if (!g) return std::nullopt;
  const std::string host = (*g)[1];
  std::vector<std::string> segments = split_path((*g)[2]);
  bool accepted = false;
  if (provider == Provider::github) {
    accepted = segments.size() == 2 && (!cloud_only || host == kGithubHost);
  } else if (provider == Provider::gitlab && cloud_only) {
    accepted = host == kGitlabHost;
  } else {
    accepted = !cloud_only;
  }
  if (!accepted) return std::nullopt;
  std::string slug;
  if (!segments.empty()) {
    slug = segments.back();
    segments.pop_back();
  }
  return RepoInfo{host, util::join(segments, "/"), slug, provider, std::string(url), std::nullopt, std::nullopt};
}

// Up to here the provider only tells which pattern fitted, which says little when any host is
// allowed, so the host decides. Azure results are kept, as their address layout is distinctive and
// may be found on other hosts.
std::optional<RepoInfo> guess_provider(std::optional<RepoInfo> info) {
  if (!info || info->provider_id == Provider::azure) return info;
  if (info->host == kGithubHost) {
    info->provider_id = Provider::github;
  } else if (info->host == kGitlabHost) {
    info->provider_id = Provider::gitlab;
  } else if (info->host == kBitbucketHost) {
    info->provider_id = Provider::bitbucket;
  } else {
    info->provider_id = Provider::other;
  }
  return info;
}

// Gerrit's authenticated clone URLs put "/a/" before the project.
std::optional<RepoInfo> fix_gerrit_parse(std::optional<RepoInfo> info) {
  // Needs the provider set by guess_provider, because on the known hosts "a" can be a real owner.
  // "a/tools" becomes "tools", and "a" alone becomes an empty owner.
  if (!info || info->provider_id != Provider::other) return info;
  std::string& owner = info->owner_login;
  if (owner == "a") {
    owner.clear();
  } else if (util::starts_with(owner, "a/")) {
    owner.erase(0, 2);
  }
  return info;
}

// host (trailing "/" removed), encoded owner path as one piece, encoded name.
std::string repo_id_text(const RepoInfo& info) {
  std::vector<std::string> parts;
  // An empty host is left out altogether, without a leading "/"; repo_info_equals_repo_id fills
  // one in before it compares.
  if (!info.host.empty()) parts.push_back(util::trimr_ch(info.host, '/'));
  parts.push_back(util::path_encode(std::optional<std::string>(info.owner_login)));
  parts.push_back(util::path_encode(std::optional<std::string>(info.repo_slug)));
  return util::join(parts, "/");
}

bool equals_ignore_case(std::string_view a, std::string_view b) { return util::to_lower(a) == util::to_lower(b); }

}  // namespace

const char* provider_name(Provider provider) {
  switch (provider) {
    case Provider::github:
      return "github";
    case Provider::gitlab:
      return "gitlab";
    case Provider::bitbucket:
      return "bitbucket";
    case Provider::azure:
      return "azure";
    case Provider::other:
      break;
  }
  return "other";
}

bool local_path(std::string_view url) {
  return util::starts_with(url, "/") || util::starts_with(url, "./") || util::starts_with(url, "../");
}

// The order matters: the Azure layouts are tested first because the later patterns would match
// them too. Without cloud_only the Bitbucket pattern accepts nearly any address with two or more
// path pieces, and guess_provider then corrects the provider by host.
std::optional<RepoInfo> repo_url_to_repo_info_opt(std::string_view url, bool cloud_only) {
  if (local_path(url)) return std::nullopt;
  std::optional<RepoInfo> info = try_visual_studio_parse(url);
  if (!info) info = try_azure_parse(url, cloud_only);
  if (!info) info = try_bitbucket_parse(url, cloud_only);
  for (Provider p : {Provider::github, Provider::gitlab, Provider::other}) {
    if (info) break;
    info = try_generic_parse(p, url, cloud_only);
  }
  return fix_gerrit_parse(guess_provider(std::move(info)));
}

// The caller's provider is kept as given: no guess from the host and no Gerrit correction take
// place. A self-hosted GitLab server therefore stays Provider::gitlab here, while the overload
// without a provider reports it as other.
std::optional<RepoInfo> repo_url_to_repo_info_opt(std::string_view url, Provider provider, bool cloud_only) {
  if (local_path(url)) return std::nullopt;
  if (provider == Provider::azure) {
    if (auto info = try_visual_studio_parse(url)) return info;
    return try_azure_parse(url, cloud_only);
  }
  if (provider == Provider::bitbucket) return try_bitbucket_parse(url, cloud_only);
  return try_generic_parse(provider, url, cloud_only);
}

RepoInfo repo_url_to_repo_info(std::string_view url, bool cloud_only) {
  if (auto info = repo_url_to_repo_info_opt(url, cloud_only)) return *info;
  invalid(std::string(url) + " does not appear to be a valid remote repo path");
}

RepoInfo repo_url_to_repo_info(std::string_view url, Provider provider, bool cloud_only) {
  if (auto info = repo_url_to_repo_info_opt(url, provider, cloud_only)) return *info;
  invalid(std::string(url) + " does not appear to be a valid " + provider_name(provider) + " remote repo path");
}

// Only filters; an origin that passes is returned unparsed and may still fail to parse later.
std::optional<std::string> non_local_origin_url(const std::optional<std::string>& origin_url) {
  if (!origin_url || origin_url->empty() || local_path(*origin_url)) return std::nullopt;
  return origin_url;
}

std::optional<std::string> repo_url_to_host(const std::optional<std::string>& repo_url) {
  if (!repo_url) return std::nullopt;
  try {
    auto info = repo_url_to_repo_info_opt(*repo_url, false);
    if (!info || info->host.empty()) return std::nullopt;
    return info->host;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Lower-cases the whole text, so addresses that differ only in case share one identity.
std::string repo_url_to_repo_id(std::string_view url) { return util::to_lower(repo_id_text(repo_url_to_repo_info(url, false))); }

// A record without a host is compared once for each public host of its provider, and one match is
// enough. Azure has two such hosts, so an identity written with either is recognised.
// Provider::other has none and gives false.
bool repo_info_equals_repo_id(const RepoInfo& info, std::string_view repo_id) {
  if (!info.host.empty()) return equals_ignore_case(repo_id_text(info), repo_id);
  std::vector<const char*> hosts;
  switch (info.provider_id) {
    case Provider::azure:
      hosts = {kAzureDevOpsHost, kVisualStudioDomain};
      break;
    case Provider::github:
      hosts = {kGithubHost};
      break;
    case Provider::gitlab:
      hosts = {kGitlabHost};
      break;
    case Provider::bitbucket:
      hosts = {kBitbucketHost};
      break;
    case Provider::other:
      break;
  }
  for (const char* host : hosts) {
    RepoInfo with_host = info;
    with_host.host = host;
    if (equals_ignore_case(repo_id_text(with_host), repo_id)) return true;
  }
  return false;
}

bool repo_url_equals_repo_id(std::string_view url, std::string_view repo_id) {
  return repo_info_equals_repo_id(repo_url_to_repo_info(url, false), repo_id);
}

// Encodes the owner pieces one by one, so nested groups stay separated by "/", whereas
// repo_id_text encodes the owner path as a single piece.
std::optional<std::string> repo_info_to_mcp_repo_id(const RepoInfo& info) {
  if (info.host.empty() || info.repo_slug.empty()) return std::nullopt;
  std::vector<std::string> segments;
  if (!util::is_blank(info.owner_login)) segments = split_path(info.owner_login);
  segments.push_back(info.repo_slug);
  // Decoding first keeps a piece that already carries escapes from being encoded twice.
  for (auto& s : segments) s = decode(s);
  auto path = util::path_encode(segments);
  return util::to_lower(util::trimr_ch(info.host, '/') + "/" + path.value_or(""));
}

// Uses only the general patterns, with no provider and no host check, and leaves the path in one
// piece.
RepoUrlParts repo_url_to_parts(std::string_view repo_url) {
  auto g = match_either(patterns().url, patterns().scp, repo_url);
  if (!g) invalid(std::string(repo_url) + " does not appear to be a valid remote repo path");
  return RepoUrlParts{(*g)[1], (*g)[2]};
}

bool is_repo_url(std::string_view repo_url) { return match_either(patterns().url, patterns().scp, repo_url).has_value(); }

std::optional<AzureRepoParts> azure_url_to_parts_opt(std::string_view repo_url) {
  auto info = repo_url_to_repo_info_opt(repo_url, Provider::azure, false);
  if (!info) return std::nullopt;
  const auto slash = info->owner_login.find('/');
  // Cuts at the first "/": "acme/Tools" gives the owner "acme" and the project "Tools". Without a
  // slash, substr takes the whole text as the owner and the project stays empty.
  const std::string owner = info->owner_login.substr(0, slash);
  const std::string project = slash == std::string::npos ? std::string() : info->owner_login.substr(slash + 1);
  return AzureRepoParts{info->host, decode(info->repo_slug), decode(owner), decode(project), info->tfs.value_or(false)};
}

AzureRepoParts azure_url_to_parts(std::string_view repo_url) {
  if (auto parts = azure_url_to_parts_opt(repo_url)) return *parts;
  invalid(std::string(repo_url) + " does not appear to be a valid azure remote repo path");
}

// Reads the first two path pieces and ignores the rest, so "acme/app/tree/main" gives "acme" and
// "app". A path with one piece leaves repo empty; an address that fits neither pattern throws in
// repo_url_to_parts.
GithubRepoParts github_repo_url_to_parts(std::string_view repo_url) {
  RepoUrlParts parts = repo_url_to_parts(repo_url);
  std::vector<std::string> segments = util::split_any(parts.repo_path, "/");
  GithubRepoParts out{parts.host, std::nullopt, std::nullopt};
  if (!segments.empty()) out.owner = segments[0];
  if (segments.size() > 1) out.repo = segments[1];
  return out;
}

}  // namespace veltarion::url::url_utils
