/*
 * Splits URL text into checked, still-encoded components, decodes these into editable parts and
 * renders parts back to text. Text passes through to_uri and parse_uri into a ParsedUri, which
 * url_to_parts decodes into UrlParts; parts_to_url encodes on the way out, and update_url runs an
 * edit callback between the two. Segments and parameters are cut apart while encoded, so an
 * escaped separator stays inside its piece. Resolving a reference works on ParsedUri directly and
 * leaves escapes as written. No state is kept between calls, and text the parser refuses surfaces
 * as UrlSyntaxError.
 */
#include "veltarion/util/url.hpp"

#include <spdlog/spdlog.h>

#include <cctype>

#include "veltarion/util/encodings.hpp"
#include "veltarion/util/strings.hpp"

namespace veltarion::util {
namespace {

// The cast matters: bytes of non-ASCII text are negative where char is signed, and the C character
// functions are undefined for those.
bool is_hex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Expects a character that is_hex accepts. For 'C' the result is 'c' - 'a' + 10 = 12.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return (std::tolower(static_cast<unsigned char>(c)) - 'a') + 10;
}

// Characters a URI reference may hold outside escapes: unreserved, reserved, and non-ASCII
// ("other" characters); "[" and "]" only inside the authority.
bool uri_char_ok(unsigned char c, bool in_authority) {
  if (c >= 0x80) return true;
  if (std::isalnum(c)) return true;
  switch (c) {
    case '-': case '_': case '.': case '!': case '~': case '*': case '\'': case '(': case ')':
    case ';': case '/': case '?': case ':': case '@': case '&': case '=': case '+': case '$': case ',':
      return true;
    case '[': case ']':
      return in_authority;
    default:
      return false;
  }
}

// Checks one encoded component; `whole` serves only the error message, while the index counts
// within `text`.
void validate_component(std::string_view text, bool in_authority, std::string_view whole) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '%') {
      // Both digits must exist: "%41" has size 3, so index 0 + 2 is still inside, while "%4" has
      // size 2 and is refused.
      if (i + 2 >= text.size() || !is_hex(text[i + 1]) || !is_hex(text[i + 2])) {
        throw UrlSyntaxError("Malformed escape pair at index " + std::to_string(i) + ": " + std::string(whole));
      }
      i += 2;
      continue;
    }
    if (!uri_char_ok(c, in_authority)) {
      throw UrlSyntaxError("Illegal character at index " + std::to_string(i) + ": " + std::string(whole));
    }
  }
}

void parse_authority(ParsedUri& uri, std::string_view authority, std::string_view whole) {
  validate_component(authority, true, whole);
  uri.authority = std::string(authority);
  std::string_view host_port = authority;
  // The last "@" divides, so an earlier one stays in the user information.
  const auto at = authority.rfind('@');
  if (at != std::string_view::npos) {
    uri.user_info = std::string(authority.substr(0, at));
    host_port = authority.substr(at + 1);
  }
  std::string_view host = host_port;
  std::string_view port;
  // A bracketed address holds colons itself, so the port is looked for only behind the bracket:
  // "[::1]:80" gives the host "[::1]", brackets included, and the port "80".
  if (!host_port.empty() && host_port.front() == '[') {
    const auto close = host_port.find(']');
    if (close == std::string_view::npos) throw UrlSyntaxError("Expected closing bracket for IPv6 address: " + std::string(whole));
    host = host_port.substr(0, close + 1);
    const auto rest = host_port.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') throw UrlSyntaxError("Illegal character in authority: " + std::string(whole));
      port = rest.substr(1);
    }
  } else {
    const auto colon = host_port.rfind(':');
    if (colon != std::string_view::npos) {
      host = host_port.substr(0, colon);
      port = host_port.substr(colon + 1);
    }
  }
  for (char c : port) {
    // Not a server-based authority: no host or port to report.
    if (!std::isdigit(static_cast<unsigned char>(c))) {
      // The user information was stored before the port was looked at, so it is undone here. The
      // raw authority stays, and render_uri can still write it.
      uri.user_info.reset();
      return;
    }
  }
  if (!host.empty()) uri.host = std::string(host);
  // Nine digits are at most 999999999, which fits an int, so stoi cannot overflow. An empty or
  // longer port leaves -1.
  if (!port.empty() && port.size() < 10) uri.port = std::stoi(std::string(port));
}

// High half first: 0x2F gives "%2F". The unsigned parameter keeps the shifted value within the
// digit table.
std::string percent_byte(unsigned char c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {'%', kDigits[c >> 4], kDigits[c & 15]};
}

// Gives one piece more than there are separators, so the result is never empty: "" gives one empty
// piece, "/a" gives "" and "a". url_to_parts relies on this when it calls front().
std::vector<std::string> split_keep_empty(std::string_view s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const auto pos = s.find(sep, start);
    if (pos == std::string_view::npos) {
      out.emplace_back(s.substr(start));
      return out;
    }
    out.emplace_back(s.substr(start, pos - start));
    start = pos + 1;
  }
}

// Gathers repeated names at the position of the first: for "a=1&a=2&a=3" the text 1 becomes the
// list 1, 2, and then 3 is appended. A name present without a value takes the new one.
void add_param(ParamMap& map, std::string name, std::string value) {
  for (auto& [key, existing] : map.entries) {
    if (key != name) continue;
    if (auto* list = std::get_if<std::vector<std::string>>(&existing)) {
      list->push_back(std::move(value));
    } else if (auto* one = std::get_if<std::string>(&existing)) {
      // The new vector is complete before the assignment destroys the text that `one` points to.
      existing = std::vector<std::string>{*one, std::move(value)};
    } else {
      existing = std::move(value);
    }
    return;
  }
  map.entries.emplace_back(std::move(name), std::move(value));
}

std::optional<ParamMap> params_of(const std::optional<std::string>& raw_query) {
  if (!raw_query) return std::nullopt;
  const std::string& query = *raw_query;
  ParamMap map;
  // An "=" anywhere makes the query a list of pairs. Without one the whole text is a single bare
  // name, even if it holds "&".
  if (query.find('=') != std::string::npos) {
    for (const auto& pair : split_keep_empty(query, '&')) {
      if (pair.empty()) continue;
      const auto eq = pair.find('=');
      auto name = form_decode(pair.substr(0, eq));
      // Among pairs, a name without "=" gets an empty text. Only the first "=" divides: "a=b=c"
      // gives "a" and "b=c".
      auto value = eq == std::string::npos ? std::optional<std::string>("") : form_decode(pair.substr(eq + 1));
      // A pair that does not decode to UTF-8 is dropped alone; the others are kept.
      if (!name || !value) continue;
      add_param(map, std::move(*name), std::move(*value));
    }
    return map;
  }
  auto decoded = form_decode(query);
  if (!decoded) return std::nullopt;
  // An empty query gives an empty map, not nothing, so a URL ending in "?" stays distinct from one
  // without a query.
  if (!decoded->empty()) map.entries.emplace_back(std::move(*decoded), std::monostate{});
  return map;
}

std::string render_query(const ParamMap& params) {
  if (params.size() == 1 && std::holds_alternative<std::monostate>(params.entries[0].second)) {
    return params.entries[0].first;
  }
  std::string out;
  auto pair = [&](const std::string& name, const std::string& value) {
    if (!out.empty()) out += '&';
    out += form_encode(name) + "=" + form_encode(value);
  };
  for (const auto& [name, value] : params.entries) {
    if (const auto* one = std::get_if<std::string>(&value)) {
      pair(name, *one);
    } else if (const auto* list = std::get_if<std::vector<std::string>>(&value)) {
      for (const auto& v : *list) pair(name, v);
    } else {
      // Beside other parameters a name without value is written as "q=", which params_of reads
      // back as an empty text.
      pair(name, "");
    }
  }
  return out;
}

std::string remove_dot_segments(std::string_view path) {
  std::vector<std::string> out;
  // The leading "/" is taken off before splitting and put back at the end, so that ".." cannot pop
  // the empty piece in front of it.
  const bool absolute = !path.empty() && path.front() == '/';
  auto segments = split_keep_empty(absolute ? path.substr(1) : path, '/');
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const auto& s = segments[i];
    const bool last = i + 1 == segments.size();
    if (s == ".") {
      if (last) out.emplace_back("");
    } else if (s == "..") {
      // A ".." with nothing left to remove is dropped: "/../a" gives "/a".
      if (!out.empty()) out.pop_back();
      // An empty last piece keeps the closing slash: "/a/b/.." gives "/a/".
      if (last) out.emplace_back("");
    } else {
      out.push_back(s);
    }
  }
  return (absolute ? "/" : "") + join(out, "/");
}

// Presence decides, not emptiness: an empty query still writes its "?". Components are encoded
// already and are copied unchanged.
std::string render_uri(const ParsedUri& u) {
  std::string out;
  if (u.scheme) out += *u.scheme + ":";
  if (u.authority) out += "//" + *u.authority;
  out += u.path;
  if (u.query) out += "?" + *u.query;
  if (u.fragment) out += "#" + *u.fragment;
  return out;
}

}  // namespace

// The pointer leads into `entries`, so it must not be kept across a change to that vector.
const ParamValue* ParamMap::find(std::string_view name) const {
  for (const auto& [key, value] : entries) {
    if (key == name) return &value;
  }
  return nullptr;
}

void ParamMap::set(std::string name, ParamValue value) {
  for (auto& [key, existing] : entries) {
    if (key == name) {
      existing = std::move(value);
      return;
    }
  }
  entries.emplace_back(std::move(name), std::move(value));
}

ParsedUri to_uri(std::string_view url) {
  std::string text;
  if (!is_blank(url)) {
    std::size_t slashes = 0;
    while (slashes < url.size() && url[slashes] == '/') ++slashes;
    // Keeps one slash of a run: "//path" has two, so the text from index 1, "/path", is parsed.
    text = slashes > 1 ? std::string(url.substr(slashes - 1)) : std::string(url);
  }
  return parse_uri(text);
}

ParsedUri parse_uri(const std::string& text) {
  ParsedUri uri;
  std::string_view rest = text;
  const auto hash = rest.find('#');
  // The fragment is cut off first because it may hold "?" and "/", which must not be taken for
  // query or path: "a#b?c" has no query.
  if (hash != std::string_view::npos) {
    const auto fragment = rest.substr(hash + 1);
    validate_component(fragment, false, text);
    if (fragment.find('#') != std::string_view::npos) throw UrlSyntaxError("Illegal character in fragment: " + text);
    uri.fragment = std::string(fragment);
    rest = rest.substr(0, hash);
  }
  if (const auto scheme = scheme_length(rest)) {
    uri.scheme = std::string(rest.substr(0, *scheme));
    rest.remove_prefix(*scheme + 1);
    if (rest.empty()) throw UrlSyntaxError("Expected scheme-specific part at index " + std::to_string(text.size()) + ": " + text);
    if (rest.front() != '/') {  // opaque: mailto:x, localhost:80
      validate_component(rest, false, text);
      return uri;
    }
  } else if (!rest.empty() && rest.front() == ':') {
    throw UrlSyntaxError("Expected scheme name at index 0: " + text);
  }
  // Without a scheme a leading "//" stays in the path, so only absolute URLs get an authority.
  if (uri.scheme && rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    // "#" is already gone, so "/" and "?" are the only ends. With neither, `end` is npos, the
    // authority takes all the rest and the path is empty.
    const auto end = rest.find_first_of("/?");
    parse_authority(uri, rest.substr(0, end), text);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  }
  const auto question = rest.find('?');
  if (question != std::string_view::npos) {
    uri.query = std::string(rest.substr(question + 1));
    validate_component(*uri.query, false, text);
    rest = rest.substr(0, question);
  }
  validate_component(rest, false, text);
  uri.path = std::string(rest);
  return uri;
}

UrlParts url_to_parts(std::string_view url) {
  const ParsedUri uri = to_uri(url);
  UrlParts parts;
  parts.scheme = uri.scheme;
  if (uri.user_info) {
    // Split before decoding, so an escaped colon in the user name does not divide. Without a
    // colon, substr up to npos takes the whole text and no password is set.
    const auto colon = uri.user_info->find(':');
    parts.user = segment_decode(uri.user_info->substr(0, colon));
    if (colon != std::string::npos) parts.password = segment_decode(uri.user_info->substr(colon + 1));
  }
  parts.host = uri.host;
  // Leaves out both -1, an absent port, and an explicit 0.
  if (uri.port > 0) parts.port = uri.port;
  // Split before decoding: "a%2Fb" stays one segment with the text "a/b".
  auto pieces = split_keep_empty(uri.path, '/');
  std::vector<std::string> decoded;
  // An empty first piece means a leading "/" or an empty path. "/a" gives the segment "a", "/"
  // gives one empty segment, and an empty path gives an empty `path` list rather than a relative
  // path.
  const bool rooted = pieces.front().empty();
  for (std::size_t i = rooted ? 1 : 0; i < pieces.size(); ++i) decoded.push_back(segment_decode(pieces[i]));
  if (rooted) {
    parts.path = std::move(decoded);
  } else {
    parts.relative_path = std::move(decoded);
  }
  parts.query_params = params_of(uri.query);
  // The fragment is read as form text, so "+" becomes a space; if it does not decode to UTF-8, the
  // parts have no fragment.
  if (uri.fragment) parts.fragment = form_decode(*uri.fragment);
  return parts;
}

std::string parts_to_url(const UrlParts& p) {
  std::string out;
  if (p.scheme) out += *p.scheme + "://";
  // User, password and port are written only along with a host. relative_url depends on this: it
  // clears the host and leaves the other three set.
  if (p.host) {
    if (p.user || p.password) {
      if (p.user) out += segment_encode(*p.user);
      if (p.password) out += ":" + segment_encode(*p.password);
      out += "@";
    }
    out += *p.host;
    if (p.port) out += ":" + std::to_string(*p.port);
  }
  const std::vector<std::string>* segments = p.path ? &*p.path : (p.relative_path ? &*p.relative_path : nullptr);
  // One empty segment renders as "/" and an empty list as nothing, which mirrors url_to_parts.
  if (p.path && !p.path->empty()) out += "/";
  if (segments) {
    for (std::size_t i = 0; i < segments->size(); ++i) {
      if (i > 0) out += "/";
      out += segment_encode((*segments)[i]);
    }
  }
  if (p.query_params) out += "?" + render_query(*p.query_params);
  if (p.fragment) out += "#" + form_encode(*p.fragment);
  return out;
}

std::optional<ParamMap> url_param_map(std::string_view url) { return params_of(to_uri(url).query); }

// Everything is decoded and encoded again, so a part that `edit` leaves alone can still change its
// spelling: "%7E" in a segment returns as "~".
std::string update_url(std::string_view url, const std::function<void(UrlParts&)>& edit) {
  UrlParts parts = url_to_parts(url);
  edit(parts);
  return parts_to_url(parts);
}

std::string add_params(std::string_view url, const ParamMap& params) {
  return update_url(url, [&](UrlParts& p) {
    if (!p.query_params) p.query_params = ParamMap{};
    for (const auto& [name, value] : params.entries) p.query_params->set(name, value);
  });
}

std::optional<std::string> base_url(std::string_view url) {
  std::string out = update_url(url, [](UrlParts& p) {
    p.path.reset();
    p.relative_path.reset();
    p.query_params.reset();
    p.fragment.reset();
  });
  if (out.empty()) return std::nullopt;
  return out;
}

std::string relative_url(std::string_view url) {
  return update_url(url, [](UrlParts& p) {
    p.scheme.reset();
    p.host.reset();
  });
}

std::optional<std::string> try_relative_url(std::string_view url) {
  try {
    return relative_url(url);
  } catch (const UrlSyntaxError& e) {
    spdlog::warn("Invalid 'next' URI '{}', must be a valid URI; reason: {}", url, e.what());
    return std::nullopt;
  }
}

std::string to_absolute_url(std::string_view base_text, std::string_view url) {
  // The base is parsed as it stands, without the leading-slash rule.
  const ParsedUri base = parse_uri(std::string(base_text));
  const ParsedUri ref = to_uri(url);
  ParsedUri t;
  if (ref.scheme) {
    // A reference with its own scheme takes nothing from the base.
    t = ref;
    t.path = remove_dot_segments(ref.path);
  } else {
    t.scheme = base.scheme;
    t.authority = base.authority;
    if (ref.path.empty()) {
      t.path = base.path;
      // With an empty path the base path is kept: "?x" swaps only the query, and an empty
      // reference keeps the base query too.
      t.query = ref.query ? ref.query : base.query;
    } else {
      if (ref.path.front() == '/') {
        t.path = remove_dot_segments(ref.path);
      } else if (base.authority && base.path.empty()) {
        t.path = remove_dot_segments("/" + ref.path);
      } else {
        const auto slash = base.path.rfind('/');
        // Whatever follows the last slash of the base is replaced: "/a/b" with "../c" becomes
        // "/a/../c" and then "/c".
        t.path = remove_dot_segments((slash == std::string::npos ? "" : base.path.substr(0, slash + 1)) + ref.path);
      }
      t.query = ref.query;
    }
    t.fragment = ref.fragment;
  }
  return render_uri(t);
}

// Compares rendered bases, so scheme, user information and port count as well as the host. Two
// relative URLs both have no base and compare equal; text that does not parse throws.
bool same_host(std::string_view url1, std::string_view url2) { return base_url(url1) == base_url(url2); }

bool http_url(std::string_view url) {
  try {
    const ParsedUri uri = to_uri(url);
    // An absent scheme equals neither text. "localhost:80" parses with the scheme "localhost" and
    // gives false.
    return (uri.scheme == "http" || uri.scheme == "https") && uri.host && !is_blank(*uri.host);
  } catch (const UrlSyntaxError&) {
    return false;
  }
}

std::optional<std::size_t> scheme_length(std::string_view text) {
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (text.empty() || !alpha(text[0])) return std::nullopt;
  std::size_t i = 1;
  while (i < text.size() && (alpha(text[i]) || (text[i] >= '0' && text[i] <= '9') || text[i] == '+' || text[i] == '-' ||
                             text[i] == '.')) {
    ++i;
  }
  // The first character outside the scheme set must be the colon, so the returned length is also
  // the colon's index.
  if (i < text.size() && text[i] == ':') return i;
  return std::nullopt;
}

std::optional<std::string> ensure_http_scheme(const std::optional<std::string>& url, std::string_view default_scheme) {
  if (!url) return std::nullopt;
  if (const auto scheme = scheme_length(*url); scheme && url->compare(*scheme, 3, "://") == 0) return url;
  return std::string(default_scheme) + "://" + *url;
}

std::string segment_encode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '_' || c == '~' || c == '.' || c == '+' || c == '-') {
      out += static_cast<char>(c);
    } else {
      out += percent_byte(c);
    }
  }
  return out;
}

std::string segment_decode(std::string_view s) {
  if (s.find('%') == std::string_view::npos) return std::string(s);
  std::string out;
  std::string run;
  // Escaped bytes are gathered before decoding because one character may span several: the two
  // bytes of "%C3%A9" must reach sanitize_utf8 together to count as one character.
  auto flush = [&] {
    if (!run.empty()) out += sanitize_utf8(run);
    run.clear();
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && is_hex(s[i + 1]) && is_hex(s[i + 2])) {
      run += static_cast<char>(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2]));
      i += 2;
    } else {
      flush();
      out += s[i];
    }
  }
  // Text that ends in an escape still has bytes waiting in `run`.
  flush();
  return out;
}

std::string form_encode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += percent_byte(c);
    }
  }
  return out;
}

std::optional<std::string> form_decode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && is_hex(s[i + 1]) && is_hex(s[i + 2])) {
      out += static_cast<char>(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  // The whole result is checked, including bytes that were not escaped.
  if (!is_valid_utf8(out)) return std::nullopt;
  return out;
}

// Joins without doubling the slash: "a", "" and "", "b" give "a", "b". At most one empty segment
// goes at each side of the joint.
std::vector<std::string> merge_path_vec(std::vector<std::string> path1, std::vector<std::string> path2) {
  if (!path1.empty() && path1.back().empty()) path1.pop_back();
  std::size_t skip = (!path2.empty() && path2.front().empty()) ? 1 : 0;
  path1.insert(path1.end(), path2.begin() + static_cast<std::ptrdiff_t>(skip), path2.end());
  return path1;
}

// Avoids repeating a shared start. When the shorter list equals the beginning of the longer, only
// the remainder of path2 is added: a/b with a/b/c gives a/b/c, and so does a/b/c with a/b. A
// partial match does not count: a/b with a/c gives a/b/a/c.
std::vector<std::string> merge_path_vec_prefix(std::vector<std::string> path1, std::vector<std::string> path2) {
  auto drop_leading_empty = [](std::vector<std::string>& v) {
    std::size_t n = 0;
    while (n < v.size() && v[n].empty()) ++n;
    v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n));
  };
  drop_leading_empty(path1);
  drop_leading_empty(path2);
  const std::size_t shorter = std::min(path1.size(), path2.size());
  if (std::equal(path1.begin(), path1.begin() + static_cast<std::ptrdiff_t>(shorter), path2.begin())) {
    std::vector<std::string> rest(path2.begin() + static_cast<std::ptrdiff_t>(std::min(path1.size(), path2.size())), path2.end());
    return merge_path_vec(std::move(path1), std::move(rest));
  }
  return merge_path_vec(std::move(path1), std::move(path2));
}

std::optional<std::string> path_encode(const std::vector<std::string>& segments) {
  // Nothing, rather than an empty text, lets make_url leave the part out instead of joining an
  // empty piece.
  if (segments.empty()) return std::nullopt;
  std::vector<std::string> encoded;
  encoded.reserve(segments.size());
  for (const auto& s : segments) encoded.push_back(segment_encode(s));
  return join(encoded, "/");
}

std::string path_encode(const std::optional<std::string>& value) { return segment_encode(value.value_or("")); }

std::string make_url(const std::optional<std::string>& base, const std::vector<UrlPathPart>& parts) {
  std::vector<std::string> pieces;
  // An empty base still counts as a piece: with the literal "a" it gives "/a", while no base gives
  // "a".
  if (base) pieces.push_back(trimr_ch(*base, '/'));
  for (const auto& part : parts) {
    switch (part.kind) {
      case UrlPathPart::Kind::Literal:
        pieces.push_back(trimr_ch(triml_ch(part.text.value_or(""), '/'), '/'));
        break;
      case UrlPathPart::Kind::Value:
        pieces.push_back(path_encode(part.text));
        break;
      case UrlPathPart::Kind::Values:
        if (auto encoded = path_encode(part.values)) pieces.push_back(std::move(*encoded));
        break;
    }
  }
  if (!parts.empty() && parts.back().kind == UrlPathPart::Kind::Literal && ends_with(parts.back().text.value_or(""), "/")) {
    pieces.emplace_back("");
  }
  return join(pieces, "/");
}

namespace {
// Path and query are inserted as received, so they must already be encoded.
std::optional<std::string> full_url(const WebRequest& r) {
  if (!r.host_header) return std::nullopt;
  return r.scheme + "://" + *r.host_header + r.path + (r.query_string ? "?" + *r.query_string : "");
}
}  // namespace

// The scheme and host serve only to form a full URL for parsing and are removed again.
std::string request_url(const WebRequest& request) { return relative_url(full_url(request).value_or(request.path)); }

std::optional<std::string> post_request_to_request_url(const WebRequest& request) {
  const auto url = full_url(request);
  if (!url) return std::nullopt;
  const std::string merged = update_url(*url, [&](UrlParts& p) {
    if (!p.query_params) p.query_params = ParamMap{};
    for (const auto& [name, value] : request.form_params) {
      // A form field joins a query parameter of the same name rather than replacing it.
      if (!name.empty() && name[0] == '_') continue;
      add_param(*p.query_params, name, value);
    }
    // Removes the map created above if no field was added, so the URL gains no bare "?". A request
    // that came with an empty query keeps it.
    if (p.query_params->empty() && !request.query_string) p.query_params.reset();
  });
  return relative_url(merged);
}

std::string s3_url(std::string_view bucket, std::string_view key) {
  return "s3://" + std::string(bucket) + "/" + std::string(key);
}

// The result includes its slash: "/a/b" and "/a" both give "/a". Text before the first slash is
// skipped, and text without a slash gives nothing.
std::optional<std::string> first_path_segment(std::string_view uri_path) {
  const auto slash = uri_path.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const auto next = uri_path.find('/', slash + 1);
  return std::string(uri_path.substr(slash, next == std::string_view::npos ? std::string_view::npos : next - slash));
}

}  // namespace veltarion::util
