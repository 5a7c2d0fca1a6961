// Credentials in repository URLs: masking, stripping, display forms and the safe identities.

#include "veltarion/url/url_utils.hpp"

#include "veltarion/util/strings.hpp"
#include "veltarion/util/url.hpp"

namespace veltarion::url::url_utils {

namespace {

// Keeps the position in the original text, so that an edit replaces the credentials and leaves the
// other characters as they were.
struct UserInfoSpan {
  std::string scheme;
  std::size_t start = 0;  // first character after "//"
  std::string user_info;
};

// The user information of a well-formed URI, located in its text.
std::optional<UserInfoSpan> user_info_span(std::string_view url) {
  util::ParsedUri uri;
  try {
    uri = util::parse_uri(std::string(url));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!uri.scheme || !uri.user_info || !uri.host) return std::nullopt;
  const std::size_t start = uri.scheme->size() + 3;  // scheme "://"
  // Callers cut the text by offset, so the parsed pieces must be found exactly where they are
  // expected. With the scheme "https" and the user information "user:pw", start is 5 + 3 = 8 and
  // the "@" must stand at 15. If the text differs from the parsed pieces, no span is returned.
  if (url.substr(uri.scheme->size(), 3) != "://" || url.substr(start, uri.user_info->size()) != *uri.user_info ||
      url.substr(start + uri.user_info->size(), 1) != "@") {
    return std::nullopt;
  }
  return UserInfoSpan{*uri.scheme, start, *uri.user_info};
}

// Just after scheme "://", when the text begins so.
std::optional<std::size_t> authority_start(std::string_view url) {
  const auto scheme = util::scheme_length(url);
  if (!scheme || url.substr(*scheme, 3) != "://") return std::nullopt;
  return *scheme + 3;
}

// start + length must not lie beyond the end of the text, or substr throws std::out_of_range.
std::string replace_span(std::string_view url, std::size_t start, std::size_t length, std::string_view with) {
  std::string out(url.substr(0, start));
  out += with;
  out += url.substr(start + length);
  return out;
}

// The first `n` UTF-16 code units of a UTF-8 text (a pair is never cut in half).
std::string utf16_prefix(std::string_view s, std::size_t n) {
  std::size_t units = 0, i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte tells the length of the character, and a four-byte character takes two UTF-16
    // units. With n = 3, "ab" followed by an emoji stops after "ab", as the pair would make four
    // units.
    const std::size_t len = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    const std::size_t u = len == 4 ? 2 : 1;
    if (units + u > n) break;
    units += u;
    // The min keeps the index inside the text when the last character is cut short.
    i = std::min(s.size(), i + len);
  }
  return std::string(s.substr(0, i));
}

}  // namespace

std::string mask_credentials(std::string_view url, std::string_view mask) {
  if (auto span = user_info_span(url)) return replace_span(url, span->start, span->user_info.size(), mask);
  // A URL the strict parser refuses (a blank or a stray "%" in a password) or reads without a
  // host may still carry credentials before an "@": mask everything up to the last one.
  const auto start = authority_start(url);
  if (!start) return std::string(url);
  const auto at = url.rfind('@');
  if (at == std::string_view::npos || at < *start) return std::string(url);
  // When the parser does find a host, an "@" further on can be an ordinary part of the path, as in
  // "/pkg@2", and the text is left alone.
  bool well_formed_without_user_info = false;
  try {
    const auto uri = util::parse_uri(std::string(url));
    well_formed_without_user_info = uri.host.has_value();
  } catch (const std::exception&) {
  }
  if (well_formed_without_user_info) return std::string(url);
  return replace_span(url, *start, at - *start, mask);
}

std::optional<HttpUserInfo> parse_http_user_info(std::string_view repo_url) {
  auto span = user_info_span(repo_url);
  if (!span) return std::nullopt;
  const std::string scheme = util::to_lower(span->scheme);
  if (scheme != "http" && scheme != "https") return std::nullopt;
  // Without a colon the whole user information counts as the secret, as with a bare access token,
  // and there is no username. Otherwise the first colon separates the two, so "user:a:b" has the
  // secret "a:b".
  HttpUserInfo info{span->user_info, std::nullopt, span->user_info};
  if (const auto colon = span->user_info.find(':'); colon != std::string::npos) {
    info.username = span->user_info.substr(0, colon);
    info.secret = span->user_info.substr(colon + 1);
  }
  return info;
}

std::string strip_http_user_info(std::string_view repo_url) {
  if (!parse_http_user_info(repo_url)) return std::string(repo_url);
  // The span exists here, because parse_http_user_info has just found it in the same text. One
  // character more than the user information is removed, to take the "@" along.
  auto span = user_info_span(repo_url);
  return replace_span(repo_url, span->start, span->user_info.size() + 1, "");
}

std::string obfuscate_secret(const std::optional<std::string>& secret) {
  const std::string s = secret.value_or("");
  const std::size_t length = util::utf16_length(s);
  // Holds back at least one unit, so a three-unit secret shows two at most. The test for zero
  // keeps length - 1 from wrapping around; an empty secret gives the suffix alone.
  const std::size_t n = length == 0 ? 0 : std::min(kObfuscatedRepoSecretPrefixLength, length - 1);
  return utf16_prefix(s, n) + kObfuscatedRepoSecretSuffix;
}

std::string obfuscate_http_repo_url(std::string_view repo_url) {
  auto info = parse_http_user_info(repo_url);
  if (!info) return std::string(repo_url);
  const std::string shown =
      info->username ? *info->username + ":" + obfuscate_secret(info->secret) : obfuscate_secret(info->secret);
  auto span = user_info_span(repo_url);
  return replace_span(repo_url, span->start, span->user_info.size(), shown);
}

// The suffix at the end of the secret alone decides; the characters before it are not looked at.
bool obfuscated_http_repo_url(std::string_view repo_url) {
  auto info = parse_http_user_info(repo_url);
  return info && util::ends_with(info->secret, kObfuscatedRepoSecretSuffix);
}

// Masks each stored URL in the same way and compares the whole texts, so scheme, username and path
// must agree in case too. Secrets with the same shown prefix both match, and a URL stored twice is
// returned twice.
std::vector<std::string> stored_raw_urls_matching_obfuscated_submission(std::string_view submitted_url,
                                                                        const std::vector<std::string>& stored_raw_urls) {
  std::vector<std::string> out;
  for (const auto& raw : stored_raw_urls) {
    if (obfuscate_http_repo_url(raw) == submitted_url) out.push_back(raw);
  }
  return out;
}

// Handles a URL that comes back in its masked form. One stored match restores the real URL; with
// no match or several, the submitted text is returned and the kind tells which case it was, with
// the candidates listed when there are several.
Reconciliation reconcile_obfuscated_http_repo_url(std::string_view submitted_url,
                                                  const std::vector<std::string>& stored_raw_urls) {
  using Kind = Reconciliation::Kind;
  const std::optional<std::string> repo_id = repo_url_to_repo_id_safe(std::string(submitted_url));
  if (!obfuscated_http_repo_url(submitted_url)) return {Kind::raw, std::string(submitted_url), repo_id, {}};
  std::vector<std::string> matches = stored_raw_urls_matching_obfuscated_submission(submitted_url, stored_raw_urls);
  if (matches.empty()) return {Kind::unmatched_obfuscated, std::string(submitted_url), repo_id, {}};
  if (matches.size() == 1) {
    auto restored_id = repo_url_to_repo_id_safe(matches[0]);
    // The identity comes from the restored URL, with that of the submitted text as a fallback.
    return {Kind::restored, matches[0], restored_id ? restored_id : repo_id, {}};
  }
  return {Kind::ambiguous_obfuscated, std::string(submitted_url), repo_id, std::move(matches)};
}

// Blank text and addresses that repo_url_to_repo_id refuses with an exception both give nothing,
// so callers need no try block.
std::optional<std::string> repo_url_to_repo_id_safe(const std::optional<std::string>& repo_url) {
  if (!repo_url || util::is_blank(*repo_url)) return std::nullopt;
  try {
    return repo_url_to_repo_id(strip_http_user_info(*repo_url));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::string> repo_url_to_mcp_repo_id_safe(const std::optional<std::string>& repo_url) {
  if (!repo_url || util::is_blank(*repo_url)) return std::nullopt;
  try {
    // Passing false for cloud_only lets self-hosted servers have an identity too.
    auto info = repo_url_to_repo_info_opt(strip_http_user_info(*repo_url), false);
    if (!info) return std::nullopt;
    return repo_info_to_mcp_repo_id(*info);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace veltarion::url::url_utils
