/*
 * Talks to the refactoring service over HTTP: it builds the address, headers and JSON body, sends
 * them, and turns the answer into a record or an error. `refactor` runs the main path in a fixed
 * order: validate the candidate, build the body, send with retries, parse, then choose the outcome
 * by status. Both service calls pass through `request`, which adds the common headers and leaves
 * the judging of statuses to its callers. The one piece of state kept between calls is the portal
 * address override of the current thread.
 */
#include "veltarion/devtools/ide/refactor_rest.hpp"

#include <charconv>
#include <cstdint>

#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/refactor_fields.hpp"
#include "veltarion/devtools/ide/refactor_schema.hpp"
#include "veltarion/devtools/ide/schemas.hpp"
#include "veltarion/devtools/service_config.hpp"
#include "veltarion/devtools/telemetry.hpp"
#include "veltarion/util/json.hpp"

namespace veltarion::devtools::ide::refactor_rest {

namespace {

// One value per thread: an override set on one thread does not reach requests whose address is
// built on another, worker threads started inside the scope included.
thread_local std::optional<std::string> portal_override;

// Takes one optional sign and then digits only: "+5" gives 5, while "", "-", "-+5" and "5 " give
// nothing.
std::optional<std::int32_t> int32_text(const std::string& text) {
  std::string_view digits = text;
  const bool negative = !digits.empty() && digits.front() == '-';
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  std::int64_t magnitude = 0;
  for (const char c : digits) {
    magnitude = magnitude * 10 + (c - '0');
    // Checked after each digit, so a long text stops before the 64-bit value can overflow.
    // 2147483648 itself must pass here for "-2147483648" to be readable; without the minus it
    // fails the range test below.
    if (magnitude > std::int64_t{1} << 31) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

void add_header(http::HttpRequest& req, std::string name, std::string value) {
  req.headers.emplace_back(std::move(name), std::move(value));
}

// The statuses that earn another attempt. Others, 500 among them, are final on the first answer.
bool timeout_status(long status) { return status == 408 || status == 504; }
bool credit_status(long status) { return status == 400 || status == 403; }

}  // namespace

std::string portal_url() { return portal_override ? *portal_override : config::devtools_portal(std::string("prod")); }

// The old override is saved before the new one is set, so scopes nest, each restoring what it
// found. A scope must end on the thread that created it, because the variable belongs to that
// thread.
PortalUrlScope::PortalUrlScope(std::string url) : previous_(std::move(portal_override)) { portal_override = std::move(url); }
PortalUrlScope::~PortalUrlScope() { portal_override = std::move(previous_); }

std::string preflight_url() { return portal_url() + "/api/refactor/preflight"; }

std::string refactor_url(const std::optional<std::string>& token) {
  return portal_url() + (token ? "/api/refactor" : "/api/refactor/anon");
}

bool experimental_mode() {
  const auto value = config::process_env(kExperimentalVariable);
  return value == std::optional<std::string>("TRUE") || value == std::optional<std::string>("1");
}

RefactorOptions refactor_options(const Json& opts) {
  RefactorOptions o;
  o.skip_cache = field_set(opts, "skip-cache");
  if (const Json* token = present_field(opts, "token")) {
    // A number such as 42 becomes "42". A value of another type leaves the token unset, which
    // leads to the anonymous address and a device id in the body.
    if (token->is_string()) o.token = token->get<std::string>();
    else if (token->is_number()) o.token = token->dump();
  }
  return o;
}

std::optional<Json> credits_info(const http::HttpResponse& response) {
  const auto used_text = response.header("x-veltarion-credits-used");
  const auto limit_text = response.header("x-veltarion-limit");
  if (!used_text || !limit_text) return std::nullopt;
  const auto used = int32_text(*used_text);
  const auto limit = int32_text(*limit_text);
  // The pair is kept whole or not at all: used "5" with limit "ten" gives nothing. The reset text
  // is passed on unparsed.
  if (!used || !limit) return std::nullopt;
  Json info = {{"used", *used}, {"limit", *limit}};
  if (const auto reset = response.header("x-veltarion-credits-reset")) info["reset"] = *reset;
  return info;
}

Json reviews(const Json& fn) {
  const std::int64_t first_line = fn.at("range").at("start-line").get<std::int64_t>();
  Json out = Json::array();
  for (const auto& target : fn.at("refactoring-targets")) {
    out.push_back({{"category", target.at("category")},
                   {"start-line", target.at("line").get<std::int64_t>() - first_line + 1}});
  }
  return out;
}

Json refactor_request(const Json& fn, const RefactorOptions& options) {
  Json snippet = Json::object();
  // Fields are copied by name, which keeps the function's name, its range and its token out of the
  // request. A missing function type simply leaves its key out.
  for (const char* key : {"file-type", "function-type", "body"}) {
    if (const auto it = fn.find(key); it != fn.end()) snippet[key] = *it;
  }
  Json body = {{"review", reviews(fn)}, {"source-snippet", std::move(snippet)}};
  if (!options.token) body["device-id"] = devtools::telemetry::device_id();
  return body;
}

Json parse_response(const http::HttpResponse& response) {
  Json parsed;
  const auto content_type = response.header("content-type");
  // A substring search, so that "application/json; charset=utf-8" is accepted too.
  if (content_type && content_type->find("application/json") != std::string::npos) {
    parsed = util::parse_string(response.body);
    // A JSON answer that is no object has no fields to keep: it is reported as its text.
    if (!parsed.is_object()) parsed = {{"body", response.body}};
  } else {
    parsed = {{"body", response.body}};
  }
  if (const auto it = parsed.find("error"); it != parsed.end()) {
    // Moved out before the erase, which destroys the entry and invalidates the iterator. A
    // `message` already in the answer is overwritten.
    Json error = std::move(*it);
    parsed.erase("error");
    parsed["message"] = std::move(error);
  }
  // Written after the body's own fields: a `status` inside the answer gives way to the HTTP
  // status, and a `credits-info` does so when the headers yield one.
  if (auto credits = credits_info(response)) parsed["credits-info"] = std::move(*credits);
  parsed["status"] = response.status;
  return parsed;
}

http::HttpResponse request(http::HttpRequest req, const std::optional<std::string>& trace_id) {
  add_header(req, "content-type", "application/json");
  if (trace_id) add_header(req, "x-veltarion-trace-id", *trace_id);
  if (experimental_mode()) add_header(req, "x-veltarion-experimental", "true");
  // The retry loop and the status branches need a 408 or a 403 to come back as a response, not as
  // an exception.
  req.throw_on_status = false;
  return http::request(std::move(req));
}

// The count includes the first try: 3 allows three sends, and 1 or less still sends once. Each
// send gets a copy of the request, so the original remains for the next, and repeats follow
// without a pause.
http::HttpResponse retrying_request(int attempts, http::HttpRequest req, const std::optional<std::string>& trace_id) {
  for (;; --attempts) {
    auto response = request(req, trace_id);
    if (attempts <= 1 || !timeout_status(response.status)) return response;
    // A repeated attempt may be answered from the service's cache.
    std::erase_if(req.headers, [](const auto& h) { return h.first == "cache-control"; });
  }
}

std::optional<Json> candidate(const Json* nippy_b64, const std::function<std::optional<Json>()>& fallback) {
  if (nippy_b64 && nippy_b64->is_string()) {
    auto decoded = refactor_schema::decode_b64(nippy_b64->get_ref<const std::string&>());
    if (!decoded.is_null()) return decoded;
  }
  return fallback();
}

Json refactor(const std::optional<Json>& fn_to_refactor, const RefactorOptions& options) {
  if (!fn_to_refactor || fn_to_refactor->is_null()) throw_at_user("Missing fn-to-refactor");
  // The request is built from the candidate's range and targets: a candidate without them
  // would send a review that points nowhere.
  const Json& fn = validate_or_explain(refactor_schema::kFnToRefactor, *fn_to_refactor);
  const Json body = refactor_request(fn, options);

  http::HttpRequest req;
  req.method = "POST";
  req.uri = refactor_url(options.token);
  if (options.token) add_header(req, "authorization", "Bearer " + *options.token);
  if (options.skip_cache) add_header(req, "cache-control", "no-store");
  req.body = util::generate_string(body);
  req.timeout_ms = kRefactorTimeoutMs;
  // Generated once, outside the retry loop, so repeated attempts share the id that is reported to
  // the user.
  const std::string trace_id = devtools::telemetry::gen_trace_id();

  const auto response = retrying_request(kRefactorAttempts, std::move(req), trace_id);
  Json parsed = parse_response(response);
  // Set after parsing, so it replaces any id in the answer and meets the response spec, which
  // requires this field.
  parsed["trace-id"] = trace_id;
  const std::string status = std::to_string(response.status);
  if (response.status == 200) return validate_or_explain(refactor_schema::kRefactorResponse, parsed);
  // The status alone decides; the credits record is present in the error's data when the headers
  // gave one.
  if (credit_status(response.status)) {
    parsed["exit-code"] = kCreditInfoExitCode;
    throw_at_user("Error with credit info [" + status + "]", std::move(parsed));
  }
  throw_at_user("Request failed [" + status + "]", std::move(parsed));
}

Json preflight(const std::optional<std::string>& token) {
  http::HttpRequest req;
  req.method = "GET";
  req.uri = preflight_url();
  req.timeout_ms = kPreflightTimeoutMs;
  if (token) add_header(req, "authorization", "Bearer " + *token);
  // Sent once, with no retry and no trace id.
  const auto response = refactor_rest::request(std::move(req), std::nullopt);
  if (response.status < 200 || response.status > 299) {
    throw ErrorWithData("Preflight request failed [" + std::to_string(response.status) + "]",
                        {{"status", response.status}});
  }
  return util::parse_string(response.body);
}

}  // namespace veltarion::devtools::ide::refactor_rest
