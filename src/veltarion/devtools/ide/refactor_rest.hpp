#pragma once

// The client of the remote refactoring service: the preflight call (what the service can
// refactor) and the refactoring call for one candidate, with its trace id, its attempts after
// a time-out status, the credits record read from the answer's headers and the errors that
// carry the status. Nothing here keeps state or writes to the standard streams: one-shot
// commands use standard output for their JSON.

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "veltarion/devtools/http_client.hpp"

namespace veltarion::devtools::ide::refactor_rest {

using Json = nlohmann::ordered_json;

inline constexpr long kPreflightTimeoutMs = 5000;
inline constexpr long kRefactorTimeoutMs = 65000;
inline constexpr int kRefactorAttempts = 3;
inline constexpr const char* kExperimentalVariable = "VX_EXPERIMENTAL";

// The portal's base address: the override of the calling thread, else the cloud developer
// portal (the VX_PROD_PORTAL_URL setting).
std::string portal_url();
class PortalUrlScope {
 public:
  explicit PortalUrlScope(std::string url);
  ~PortalUrlScope();
  PortalUrlScope(const PortalUrlScope&) = delete;
  PortalUrlScope& operator=(const PortalUrlScope&) = delete;

 private:
  std::optional<std::string> previous_;
};

std::string preflight_url();
// "/api/refactor" with a token (an empty one included), "/api/refactor/anon" without.
std::string refactor_url(const std::optional<std::string>& token);

// Read from the process environment itself on every call, past the override layers: on for
// exactly "TRUE" or "1".
bool experimental_mode();

struct RefactorOptions {
  bool skip_cache = false;
  std::optional<std::string> token;
};
// `skip-cache` (set unless absent, null or false) and `token` (a text, or a number as its
// text) of an options record.
RefactorOptions refactor_options(const Json& opts);

// {used, limit, reset?} from the credit headers; nothing when used or limit is missing or is
// not a signed 32-bit decimal integer written without blanks.
std::optional<Json> credits_info(const http::HttpResponse& response);

// One entry per target: its category and its line counted from the candidate's first line (1).
Json reviews(const Json& fn_to_refactor);
// {review, source-snippet {file-type, function-type?, body}, device-id (only without a token)}.
Json refactor_request(const Json& fn_to_refactor, const RefactorOptions& options);

// The JSON object of a JSON answer (else {body}), `error` renamed `message`, plus
// `credits-info` when the headers give one and `status`.
Json parse_response(const http::HttpResponse& response);

// Adds content-type, the trace id and the experimental flag to the request's own headers.
// Statuses come back as responses; transport failures are raised.
http::HttpResponse request(http::HttpRequest req, const std::optional<std::string>& trace_id = std::nullopt);
// Sends again, without cache-control, after 408 or 504 while attempts remain.
http::HttpResponse retrying_request(int attempts, http::HttpRequest req, const std::optional<std::string>& trace_id);

// The candidate of a refactoring request: the decoded `nippy-b64` token when there is one and
// it decodes to something (it restores the candidate exactly as the program listed it), else
// `fallback()`, which is not called otherwise. An undecodable token raises its decoding error.
std::optional<Json> candidate(const Json* nippy_b64, const std::function<std::optional<Json>()>& fallback);

// The validated answer for a candidate (the `RefactorResponse`). Raises the user-facing
// "Error with credit info [<status>]" for 400 and 403 (exit code 11), "Request failed
// [<status>]" for every other status but 200, and "Error converting data" for a 200 answer
// of the wrong shape; every error's data holds the parsed answer, its status and trace id.
Json refactor(const std::optional<Json>& fn_to_refactor, const RefactorOptions& options);

// The service's capabilities, unvalidated. A status outside 200-299 raises the ordinary
// "Preflight request failed [<status>]" with data {status}.
Json preflight(const std::optional<std::string>& token = std::nullopt);

}  // namespace veltarion::devtools::ide::refactor_rest
