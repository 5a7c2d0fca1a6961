#pragma once

// URLs are edited as parts, never as text: parse with `url_to_parts`, change the parts, render
// with `parts_to_url`. A URL held as text always has its parts encoded; decoding happens only
// when parsing, encoding only when rendering, so parameters and segments may hold any character.
//
// A leading run of "/" is reduced to one: //path is the root-relative path with one segment,
// never a host.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "veltarion/util/call_stack.hpp"

namespace veltarion::util {

class UrlSyntaxError : public std::invalid_argument, public veltarion::util::WithCallStack {
 public:
  using std::invalid_argument::invalid_argument;
};

// A query parameter has no value (the bare name of "?q"), a text, or several texts (the name
// repeated in the query, in order).
using ParamValue = std::variant<std::monostate, std::string, std::vector<std::string>>;

// Parameters in query order; setting a present name replaces its value in place.
struct ParamMap {
  std::vector<std::pair<std::string, ParamValue>> entries;

  const ParamValue* find(std::string_view name) const;
  void set(std::string name, ParamValue value);
  bool empty() const { return entries.empty(); }
  std::size_t size() const { return entries.size(); }
  bool operator==(const ParamMap&) const = default;
};

struct UrlParts {
  std::optional<std::string> scheme;
  std::optional<std::string> user;
  std::optional<std::string> password;
  std::optional<std::string> host;
  std::optional<int> port;  // only when greater than 0
  // Segments of an absolute or root-relative path, rendered after a "/"; takes precedence
  // over `relative_path`, rendered without one.
  std::optional<std::vector<std::string>> path;
  std::optional<std::vector<std::string>> relative_path;
  std::optional<ParamMap> query_params;
  std::optional<std::string> fragment;
  bool operator==(const UrlParts&) const = default;
};

// A URI reference split into its still-encoded components (RFC 2396 generic syntax).
struct ParsedUri {
  std::optional<std::string> scheme;
  std::optional<std::string> authority;  // raw, as written after "//"
  std::optional<std::string> user_info;
  std::optional<std::string> host;
  int port = -1;
  std::string path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;
};

// Throws UrlSyntaxError for text that is not a valid URI reference. `to_uri` first reduces a
// leading run of "/" to one and reads a blank text as the empty reference; `parse_uri` takes
// the text as it stands.
ParsedUri to_uri(std::string_view url);
ParsedUri parse_uri(const std::string& text);
UrlParts url_to_parts(std::string_view url);
std::string parts_to_url(const UrlParts& parts);
std::optional<ParamMap> url_param_map(std::string_view url);
std::string update_url(std::string_view url, const std::function<void(UrlParts&)>& edit);
// Given parameters replace present ones of the same name.
std::string add_params(std::string_view url, const ParamMap& params);
// Scheme, user information, host and port; nothing for a relative URL.
std::optional<std::string> base_url(std::string_view url);
// Path, query and fragment.
std::string relative_url(std::string_view url);
// As relative_url; nothing (and a warning) for a text that is not a valid URI.
std::optional<std::string> try_relative_url(std::string_view url);
// Resolves `url` against `base` as a relative reference.
std::string to_absolute_url(std::string_view base, std::string_view url);
bool same_host(std::string_view url1, std::string_view url2);
// Scheme exactly "http" or "https" and a non-blank host; false for text that does not parse.
bool http_url(std::string_view url);
// `url` when it starts with a scheme and "://", else `default_scheme` "://" url.
std::optional<std::string> ensure_http_scheme(const std::optional<std::string>& url,
                                              std::string_view default_scheme = "http");

// The length of the scheme that `text` begins with (a letter, then letters, digits, "+", "-"
// or "."), when a ":" follows it; nothing otherwise.
std::optional<std::size_t> scheme_length(std::string_view text);

// Segment encoding: all but ASCII letters, digits and "_~.+-" as %XX of the UTF-8 bytes.
std::string segment_encode(std::string_view s);
// Each %XX run decoded as UTF-8 (invalid sequences become U+FFFD); a stray "%" is kept.
std::string segment_decode(std::string_view s);
// application/x-www-form-urlencoded: a space is "+", letters, digits and "*-._" stay.
std::string form_encode(std::string_view s);
// Nothing when the decoded bytes are not UTF-8.
std::optional<std::string> form_decode(std::string_view s);

std::vector<std::string> merge_path_vec(std::vector<std::string> path1, std::vector<std::string> path2);
std::vector<std::string> merge_path_vec_prefix(std::vector<std::string> path1, std::vector<std::string> path2);

// A part of `make_url`: a literal fixed in the program, or a value computed at run time.
struct UrlPathPart {
  enum class Kind { Literal, Value, Values } kind;
  std::optional<std::string> text;
  std::vector<std::string> values;
  static UrlPathPart literal(std::string s) { return {Kind::Literal, std::move(s), {}}; }
  static UrlPathPart value(std::optional<std::string> s) { return {Kind::Value, std::move(s), {}}; }
  static UrlPathPart list(std::vector<std::string> v) { return {Kind::Values, std::nullopt, std::move(v)}; }
};
std::optional<std::string> path_encode(const std::vector<std::string>& segments);
std::string path_encode(const std::optional<std::string>& value);
// Joins a base (trailing "/" removed) and the parts with "/": literals lose their outer "/"
// (a last literal ending in "/" keeps one at the end), values are segment-encoded.
std::string make_url(const std::optional<std::string>& base, const std::vector<UrlPathPart>& parts);

// The parts of a web request that its URL is rebuilt from.
struct WebRequest {
  std::string scheme = "http";
  std::optional<std::string> host_header;
  std::string path;  // as received, still encoded
  std::optional<std::string> query_string;
  std::vector<std::pair<std::string, std::string>> form_params;
};
// Path, query and fragment of the request's URL.
std::string request_url(const WebRequest& request);
// As request_url, with the form parameters (those not starting with "_") added to the query,
// so a POST becomes the URL of the equivalent GET; nothing when the request has no host.
std::optional<std::string> post_request_to_request_url(const WebRequest& request);

std::string s3_url(std::string_view bucket, std::string_view key);
std::optional<std::string> first_path_segment(std::string_view uri_path);

}  // namespace veltarion::util
