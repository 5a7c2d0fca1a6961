#pragma once

// The one door for HTTP. For every request the proxy is chosen afresh from the environment
// (read through the override layers) and set explicitly on the connection, so the platform
// library never reads proxy variables past the layers:
//   https targets: https_proxy, HTTPS_PROXY, http_proxy, HTTP_PROXY (first non-empty);
//   http targets:  http_proxy, HTTP_PROXY;  other schemes: no proxy;
//   no_proxy, then NO_PROXY: hosts that go direct ("*", ".suffix", wildcards, exact names).
// Redirects are followed, never from HTTPS to HTTP; gzip and deflate bodies are decoded; the
// extra trusted certificates are added to every TLS connection. A status outside 200-207,
// 300-304 and 307 raises HttpStatusError unless the request says otherwise.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "veltarion/devtools/errors.hpp"
#include "veltarion/util/call_stack.hpp"

namespace veltarion::devtools::http {

struct ProxyConfig {
  std::string host;
  int port = 80;
  std::optional<std::string> user;
  std::optional<std::string> pass;
  bool operator==(const ProxyConfig&) const = default;
};

// A prepared client: when a request carries one, nothing is read from the environment.
struct Client {
  std::optional<ProxyConfig> proxy;
};

using Headers = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";
  std::string uri;
  Headers headers;
  std::optional<std::string> body;
  std::vector<std::pair<std::string, std::string>> form_params;
  std::optional<long> timeout_ms;
  bool throw_on_status = true;
  std::optional<Client> client;
  bool follow_redirects = true;
};

struct HttpResponse {
  long status = 0;
  Headers headers;  // lower-case names, in the order received
  std::string body;
  std::string uri;  // the URL that answered
  // The first value of a header, by lower-case name.
  std::optional<std::string> header(const std::string& name) const;
};

nlohmann::ordered_json to_json(const HttpResponse& response);

// "Exceptional status code: <status>", with the whole response as its data.
class HttpStatusError : public ErrorWithData {
 public:
  explicit HttpStatusError(HttpResponse response);
  const HttpResponse& response() const { return response_; }

 private:
  HttpResponse response_;
};

// A transport failure (no connection, TLS, time-out, a refusing proxy), with its kind:
// `connect` for a host that cannot be resolved or reached and a connection that broke,
// `timeout` for a request or connection attempt that timed out.
class HttpTransportError : public std::runtime_error, public veltarion::util::WithCallStack {
 public:
  enum class Kind { other, connect, timeout };
  explicit HttpTransportError(const std::string& message, Kind kind = Kind::other)
      : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_ = Kind::other;
};

HttpResponse request(HttpRequest req);
HttpResponse get(const std::string& url, HttpRequest options = {});
HttpResponse post(const std::string& url, HttpRequest options = {});
HttpResponse put(const std::string& url, HttpRequest options = {});

// The request with a client for the proxy its target needs, or unchanged.
HttpRequest add_proxy_client(const std::string& url, HttpRequest options);

std::optional<std::string> proxy_url_for(const std::string& target);
std::optional<ProxyConfig> proxy_config(const std::string& target);
std::optional<std::vector<std::string>> no_proxy_patterns();
bool no_proxy_match(const std::string& host, const std::string& pattern);
bool wildcard_match(const std::string& pattern, const std::string& host);
bool should_bypass_proxy(const std::string& target);

bool exceptional_status(long status);

}  // namespace veltarion::devtools::http
