/*
 * Sends HTTP requests through a libcurl that is loaded at run time, and applies its own rules for
 * proxies and redirects. get, post and put fill in the method and address and call request, which
 * attaches a proxy from the environment unless the caller chose a client. It then calls perform
 * once for each hop. perform drives a single transfer with a fresh handle and turns libcurl
 * failures into HttpTransportError. Following redirects stays in request, so that method changes
 * and the dropping of credentials are decided between hops. The loaded library is the state shared
 * between requests.
 */
#include "veltarion/devtools/http_client.hpp"

#include <curl/curl.h>
#include <dlfcn.h>
#include <openssl/ssl.h>

#include <cctype>
#include <memory>
#include <mutex>

#include "veltarion/crypto/certs.hpp"
#include "veltarion/devtools/build_values.hpp"
#include "veltarion/devtools/config.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/strings.hpp"
#include "veltarion/util/url.hpp"

namespace veltarion::devtools::http {
namespace {

// Five redirects mean up to six requests; a sixth redirect response is returned to the caller as
// it is.
constexpr int kMaxRedirects = 5;

// libcurl is opened on the first request, not linked: it brings some twenty-five libraries
// (TLS, Kerberos, LDAP, SSH ...) whose loading and symbol binding were a large part of every
// start of the program, and most commands (a review, the server) never make a request.
struct Curl {
  // The member types come from the curl headers, but calls go through pointers, so the header's
  // compile-time checks of curl_easy_setopt do not apply. Numeric options must be passed with the
  // exact type, hence 0L and 1L below.
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_perform) easy_perform = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_slist_append) slist_append = nullptr;
  decltype(&::curl_slist_free_all) slist_free_all = nullptr;
  decltype(&::curl_version) version = nullptr;
  std::string error;  // why the library could not be used; empty when it can
};

template <typename F>
bool bind_symbol(void* lib, const char* name, F& fn) {
  // The name and the type of the member must belong together: the cast accepts a mismatch
  // silently.
  fn = reinterpret_cast<F>(dlsym(lib, name));
  return fn != nullptr;
}

Curl open_curl() {
  Curl c;
  void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* why = dlerror();
    c.error = std::string("Cannot load libcurl: ") + (why ? why : "libcurl.so.4 not found");
    return c;
  }
  // Never closed: the library keeps global state between requests.
  const bool bound = bind_symbol(lib, "curl_global_init", c.global_init) && bind_symbol(lib, "curl_easy_init", c.easy_init) &&
                     bind_symbol(lib, "curl_easy_cleanup", c.easy_cleanup) && bind_symbol(lib, "curl_easy_setopt", c.easy_setopt) &&
                     bind_symbol(lib, "curl_easy_perform", c.easy_perform) &&
                     bind_symbol(lib, "curl_easy_strerror", c.easy_strerror) &&
                     bind_symbol(lib, "curl_easy_getinfo", c.easy_getinfo) &&
                     bind_symbol(lib, "curl_slist_append", c.slist_append) &&
                     bind_symbol(lib, "curl_slist_free_all", c.slist_free_all) && bind_symbol(lib, "curl_version", c.version);
  if (!bound) {
    c.error = "Cannot load libcurl: libcurl.so.4 lacks a function this program calls";
    return c;
  }
  // Runs once for the process, because open_curl is called only to initialise the static in
  // curl().
  if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) c.error = "Cannot initialise libcurl";
  return c;
}

const Curl& curl() {
  // The first caller loads the library while concurrent ones wait. A failure is stored as well, so
  // later requests throw the same message without another attempt at loading.
  static const Curl loaded = open_curl();
  if (!loaded.error.empty()) throw HttpTransportError(loaded.error);
  return loaded;
}

// A variable set to an empty text counts as unset, so the search goes on to the next name.
std::optional<std::string> first_env(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    auto v = config::getenv(name);
    if (v && !v->empty()) return v;
  }
  return std::nullopt;
}

struct Exchange {
  std::string body;
  Headers headers;
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
  static_cast<Exchange*>(user)->body.append(data, size * count);
  // libcurl takes any other count as a write error and aborts the transfer, so the full size must
  // be returned.
  return size * count;
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  std::string_view line(data, size * count);
  if (util::starts_with(line, "HTTP/")) {
    ex->headers.clear();  // a new response (after 100 Continue or through a proxy tunnel)
    return size * count;
  }
  const auto colon = line.find(':');
  if (colon != std::string_view::npos) {
    // Names are stored in lower case, which HttpResponse::header and to_json rely on. Only the
    // first colon splits, so a value such as a URL keeps its own; the blank line that ends the
    // headers has no colon and is skipped.
    ex->headers.emplace_back(util::to_lower(std::string(line.substr(0, colon))), std::string(util::trim(line.substr(colon + 1))));
  }
  return size * count;
}

// A non-zero result makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which perform then checks
// for.
int on_progress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return util::is_interrupted() ? 1 : 0; }

CURLcode on_ssl_context(CURL*, void* ssl_ctx, void*) {
  crypto::add_extra_certs_to(static_cast<SSL_CTX*>(ssl_ctx));
  return CURLE_OK;
}

// Keeps order and repeated names: a=1 followed by a=2 gives "a=1&a=2".
std::string form_body(const std::vector<std::pair<std::string, std::string>>& params) {
  std::string out;
  for (const auto& [k, v] : params) {
    if (!out.empty()) out += '&';
    out += util::form_encode(k) + "=" + util::form_encode(v);
  }
  return out;
}

// `name` must be given in lower case; only the stored names are converted.
bool has_header(const Headers& headers, const std::string& name) {
  for (const auto& [k, v] : headers) {
    if (util::to_lower(k) == name) return true;
  }
  return false;
}

// An address that cannot be parsed gives no origin instead of an exception, so the comparison
// after a redirect stays a plain one.
std::optional<std::string> origin_of(const std::string& url) {
  try {
    return util::base_url(url);
  } catch (const util::UrlSyntaxError&) {
    return std::nullopt;
  }
}

// Credentials meant for one origin never follow a redirect to another.
void drop_credentials(Headers& headers) {
  std::erase_if(headers, [](const auto& h) {
    const std::string name = util::to_lower(h.first);
    return name == "authorization" || name == "cookie" || name == "proxy-authorization";
  });
}

// Gives "" for an address without a readable scheme; the redirect check in request treats that as
// not HTTPS and stops there.
std::string scheme_of(const std::string& url) {
  try {
    return util::url_to_parts(url).scheme.value_or("");
  } catch (const util::UrlSyntaxError&) {
    return "";
  }
}

// Sorts failures for callers that react differently to a timeout, an unreachable peer and the
// rest. Certificate failures fall under `other`.
HttpTransportError::Kind transport_kind(CURLcode rc) {
  switch (rc) {
    case CURLE_OPERATION_TIMEDOUT:
      return HttpTransportError::Kind::timeout;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_INTERFACE_FAILED:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
      return HttpTransportError::Kind::connect;
    default:
      return HttpTransportError::Kind::other;
  }
}

struct Hop {
  HttpResponse response;
  // Absolute target of a redirect, already resolved by libcurl against the requested address;
  // empty when the response names none.
  std::optional<std::string> location;
};

// Performs exactly one exchange and follows nothing. The method, body and address are separate
// parameters because request changes them between hops while the rest of `req` stays in use.
Hop perform(const HttpRequest& req, const std::string& url, const std::string& method,
            const std::optional<std::string>& body, const std::optional<ProxyConfig>& proxy) {
  const Curl& api = curl();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(api.easy_init(), api.easy_cleanup);
  if (!handle) throw HttpTransportError("Cannot create an HTTP connection");
  CURL* c = handle.get();
  Exchange ex;
  char error[CURL_ERROR_SIZE] = {0};
  const std::string user_agent = std::string("vx-ide-http/") + build_values::kVersion + " " + api.version();
  api.easy_setopt(c, CURLOPT_URL, url.c_str());
  api.easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  api.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  api.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are left to request, which needs to see each response before deciding on the next
  // address.
  api.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  // libcurl also decodes the body it receives, so `body` is the unpacked text while the
  // content-encoding header still describes what was sent.
  api.easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  api.easy_setopt(c, CURLOPT_USERAGENT, user_agent.c_str());
  api.easy_setopt(c, CURLOPT_WRITEFUNCTION, on_body);
  api.easy_setopt(c, CURLOPT_WRITEDATA, &ex);
  api.easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header);
  api.easy_setopt(c, CURLOPT_HEADERDATA, &ex);
  // Despite its negative name, 0 is what enables the progress callback; without it an interrupt
  // would not stop a running transfer.
  api.easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  api.easy_setopt(c, CURLOPT_XFERINFOFUNCTION, on_progress);
  if (req.timeout_ms) api.easy_setopt(c, CURLOPT_TIMEOUT_MS, *req.timeout_ms);
  // Always explicit: libcurl would otherwise read the proxy variables of the real environment.
  const std::string proxy_url = proxy ? "http://" + proxy->host + ":" + std::to_string(proxy->port) : "";
  api.easy_setopt(c, CURLOPT_PROXY, proxy_url.c_str());
  // The empty list keeps libcurl from applying no_proxy itself. Those rules were handled in
  // add_proxy_client, so a proxy that arrives here is used for any host.
  api.easy_setopt(c, CURLOPT_NOPROXY, "");
  if (proxy && proxy->user) {
    api.easy_setopt(c, CURLOPT_PROXYUSERNAME, proxy->user->c_str());
    // The temporary string may end with this statement, because libcurl copies string options when
    // they are set.
    api.easy_setopt(c, CURLOPT_PROXYPASSWORD, proxy->pass.value_or("").c_str());
    // Lets libcurl choose among the methods the proxy offers, at the cost of a possible extra
    // round trip.
    api.easy_setopt(c, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_ANY));
  }
  if (!crypto::trusted_extra_certs().empty()) api.easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, on_ssl_context);

  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> list(nullptr, api.slist_free_all);
  // slist_append returns the head to keep, usually the one it was given. The pointer is released
  // first because reset would otherwise free the very list that was just extended.
  auto add = [&](const std::string& line) { list.reset(api.slist_append(list.release(), line.c_str())); };
  if (!has_header(req.headers, "accept")) add("Accept: */*");
  for (const auto& [k, v] : req.headers) add(k + ": " + v);
  if (!req.form_params.empty() && !has_header(req.headers, "content-type")) {
    add("Content-Type: application/x-www-form-urlencoded");
  }
  api.easy_setopt(c, CURLOPT_HTTPHEADER, list.get());
  if (method == "POST" || method == "PUT") {
    api.easy_setopt(c, CURLOPT_POST, 1L);
    const std::string& payload = body.value_or("");
    // The size must be set before the body is copied: without it libcurl would measure the text up
    // to its first NUL and cut binary content short. A missing body is sent with size 0.
    api.easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(payload.size()));
    api.easy_setopt(c, CURLOPT_COPYPOSTFIELDS, payload.c_str());
    // PUT takes the same path as POST and only replaces the method name in the request line.
    if (method == "PUT") api.easy_setopt(c, CURLOPT_CUSTOMREQUEST, "PUT");
  } else if (method != "GET") {
    api.easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
  }

  const CURLcode rc = api.easy_perform(c);
  // A transfer stopped by on_progress is handed to check_interrupted first, so that an interrupt
  // is not reported as a network failure. Should that call return, the ordinary error below is
  // thrown.
  if (rc == CURLE_ABORTED_BY_CALLBACK && util::is_interrupted()) util::check_interrupted();
  if (rc != CURLE_OK) {
    throw HttpTransportError(std::string(api.easy_strerror(rc)) + (error[0] ? std::string(": ") + error : "") + " (" + url + ")",
                             transport_kind(rc));
  }
  Hop hop;
  api.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &hop.response.status);
  hop.response.body = std::move(ex.body);
  hop.response.headers = std::move(ex.headers);
  hop.response.uri = url;
  char* redirect = nullptr;
  // The text belongs to the handle and goes away with it, so it is copied into the hop before
  // returning.
  if (api.easy_getinfo(c, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect) hop.location = redirect;
  return hop;
}

}  // namespace

// Finds the first header of that name whatever the case of the argument; the stored names are
// lower case already.
std::optional<std::string> HttpResponse::header(const std::string& name) const {
  const std::string key = util::to_lower(name);
  for (const auto& [k, v] : headers) {
    if (k == key) return v;
  }
  return std::nullopt;
}

// A header that occurs once becomes a string, a repeated one a list in order of arrival: two
// set-cookie lines "a" and "b" give ["a", "b"], and a third is appended.
nlohmann::ordered_json to_json(const HttpResponse& r) {
  nlohmann::ordered_json headers = nlohmann::ordered_json::object();
  for (const auto& [k, v] : r.headers) {
    if (!headers.contains(k)) {
      headers[k] = v;
    } else if (headers[k].is_array()) {
      headers[k].push_back(v);
    } else {
      headers[k] = nlohmann::ordered_json::array({headers[k], v});
    }
  }
  return {{"status", r.status}, {"headers", headers}, {"body", r.body}, {"uri", r.uri}};
}

// The base class is initialised before the member, so the message and the JSON are made from
// `response` before it is moved away.
HttpStatusError::HttpStatusError(HttpResponse response)
    : ErrorWithData("Exceptional status code: " + std::to_string(response.status), to_json(response)),
      response_(std::move(response)) {}

// Ordinary are 200 to 207, 300 to 304 and 307. So 404 and 500 are exceptional, but so are 208, 305
// and 308.
bool exceptional_status(long s) { return !((s >= 200 && s <= 207) || (s >= 300 && s <= 304) || s == 307); }

// HTTPS targets fall back to the variables for plain HTTP, but not the other way round. Lower-case
// names win over upper-case ones, and schemes other than these two get no proxy.
std::optional<std::string> proxy_url_for(const std::string& target) {
  const std::string scheme = util::url_to_parts(target).scheme.value_or("");
  if (scheme == "https") return first_env({"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY"});
  if (scheme == "http") return first_env({"http_proxy", "HTTP_PROXY"});
  return std::nullopt;
}

std::optional<ProxyConfig> proxy_config(const std::string& target) {
  const auto url = util::ensure_http_scheme(proxy_url_for(target));
  if (!url || !util::http_url(*url)) return std::nullopt;
  const auto parts = util::url_to_parts(*url);
  ProxyConfig p;
  p.host = parts.host.value_or("");
  // The port in the address wins; without one, 443 is used for an https proxy address and 80
  // otherwise.
  p.port = parts.port.value_or(parts.scheme == "https" ? 443 : 80);
  if (parts.user) {
    p.user = parts.user;
    p.pass = parts.password;
  }
  return p;
}

// Splits at runs of commas and white space: "a, b" gives "a" and "b", with nothing for the blank
// after the comma. A separator at the very start does give an empty first pattern, which
// no_proxy_match accepts only for an empty host.
std::optional<std::vector<std::string>> no_proxy_patterns() {
  const auto value = first_env({"no_proxy", "NO_PROXY"});
  if (!value) return std::nullopt;
  std::vector<std::string> patterns;
  std::string current;
  bool in_separator = false;
  for (char c : *value) {
    const bool sep = c == ',' || std::isspace(static_cast<unsigned char>(c));
    if (sep) {
      if (!in_separator) patterns.push_back(std::move(current));
      // Needed after the move above, which leaves the string in an unspecified state.
      current.clear();
      in_separator = true;
    } else {
      current += c;
      in_separator = false;
    }
  }
  if (!in_separator) patterns.push_back(std::move(current));
  return patterns;
}

// "*" stands for any run of characters, everything else for itself; the whole host must match.
bool wildcard_match(const std::string& pattern, const std::string& host) {
  // Scans both texts once and goes back only to the last "*". For "*.corp" and "a.b.corp", the
  // first dot matches but "b" fails against "c"; the star then takes one more character at a time
  // until ".corp" lines up with the end.
  std::size_t p = 0, h = 0;
  std::optional<std::size_t> star;  // position in the pattern after the last "*" seen
  std::size_t star_host = 0;        // where the host stood when that "*" was seen
  while (h < host.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = ++p;
      star_host = h;
    } else if (p < pattern.size() && pattern[p] == host[h]) {
      ++p;
      ++h;
    } else if (star) {
      // Lets the last star swallow one more character of the host and retries the pattern from
      // just behind it.
      p = *star;
      h = ++star_host;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// ".example.com" covers example.com and its subdomains but not myexample.com, while "example.com"
// covers that one host. The leading dot is tested before the wildcard, so a "*" in such a pattern
// is compared literally.
bool no_proxy_match(const std::string& host_in, const std::string& pattern_in) {
  const std::string host = util::to_lower(host_in);
  const std::string pattern = util::to_lower(pattern_in);
  if (pattern == "*") return true;
  if (!pattern.empty() && pattern.front() == '.') return host == pattern.substr(1) || util::ends_with(host, pattern);
  if (pattern.find('*') != std::string::npos) return wildcard_match(pattern, host);
  return host == pattern;
}

bool should_bypass_proxy(const std::string& target) {
  const auto host = util::url_to_parts(target).host;
  if (!host) return false;
  const auto patterns = no_proxy_patterns();
  if (!patterns) return false;
  for (const auto& p : *patterns) {
    if (no_proxy_match(*host, p)) return true;
  }
  return false;
}

HttpRequest add_proxy_client(const std::string& url, HttpRequest options) {
  // A client set by the caller wins even when it holds no proxy, which is how a direct connection
  // can be forced despite the environment.
  if (options.client) return options;
  if (should_bypass_proxy(url)) return options;
  if (auto proxy = proxy_config(url)) options.client = Client{std::move(proxy)};
  return options;
}

HttpResponse request(HttpRequest req) {
  // Copied before `req` is moved: the parameter is a reference, and the address inside the moved
  // request would no longer be there to refer to.
  const std::string target = req.uri;
  req = add_proxy_client(target, std::move(req));
  // Chosen once from the first address and kept for all hops.
  const std::optional<ProxyConfig> proxy = req.client ? req.client->proxy : std::nullopt;
  std::string url = req.uri;
  std::string method = req.method;
  // Form parameters take precedence; a body given together with them is not sent.
  std::optional<std::string> body = req.form_params.empty() ? req.body : std::optional<std::string>(form_body(req.form_params));
  const auto origin = origin_of(url);
  Hop hop;
  for (int redirects = 0;; ++redirects) {
    hop = perform(req, url, method, body, proxy);
    const long s = hop.response.status;
    const bool redirect = s == 301 || s == 302 || s == 303 || s == 307 || s == 308;
    if (!redirect || !hop.location || redirects >= kMaxRedirects || !req.follow_redirects) break;
    // Never downgrade from HTTPS to HTTP: the redirect response itself is the answer.
    if (scheme_of(url) == "https" && scheme_of(*hop.location) != "https") break;
    // 303 turns every method into GET, 301 and 302 do so only for POST, and 307 and 308 repeat the
    // request with its method and body.
    if (s == 303 || ((s == 301 || s == 302) && method == "POST")) {
      method = "GET";
      body.reset();
    }
    url = *hop.location;
    // Compared with the first origin, not the previous hop. The headers are erased from the
    // request itself, so they stay gone even if a later redirect leads back.
    if (origin_of(url) != origin) drop_credentials(req.headers);
  }
  // Judges the final response only. An unfollowed 302 is returned normally, whereas an unfollowed
  // 308 counts as exceptional and throws with the response attached.
  if (req.throw_on_status && exceptional_status(hop.response.status)) throw HttpStatusError(std::move(hop.response));
  return std::move(hop.response);
}

namespace {
// Overwrites a method or address already set in the options, so the arguments of get, post and put
// decide.
HttpResponse with_method(const char* method, const std::string& url, HttpRequest options) {
  options.method = method;
  options.uri = url;
  return request(std::move(options));
}
}  // namespace

HttpResponse get(const std::string& url, HttpRequest options) { return with_method("GET", url, std::move(options)); }
HttpResponse post(const std::string& url, HttpRequest options) { return with_method("POST", url, std::move(options)); }
HttpResponse put(const std::string& url, HttpRequest options) { return with_method("PUT", url, std::move(options)); }

}  // namespace veltarion::devtools::http
