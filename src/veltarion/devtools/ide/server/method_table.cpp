#include "veltarion/devtools/ide/server/method_table.hpp"

#include <any>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "veltarion/devtools/commands/check_rules.hpp"
#include "veltarion/devtools/ide/auth/handlers.hpp"
#include "veltarion/devtools/ide/delta.hpp"
#include "veltarion/devtools/ide/preflight.hpp"
#include "veltarion/devtools/ide/refactor_core.hpp"
#include "veltarion/devtools/ide/refactor_rest.hpp"
#include "veltarion/devtools/ide/request_analysis.hpp"
#include "veltarion/devtools/ide/review.hpp"
#include "veltarion/devtools/ide/workspace/review.hpp"
#include "veltarion/devtools/ide/telemetry.hpp"
#include "veltarion/devtools/ide/server/executor.hpp"
#include "rpcwire/framing.hpp"
#include "veltarion/devtools/telemetry.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/path.hpp"

namespace veltarion::devtools::ide::server {

namespace fs = std::filesystem;

const ServerRuntime& runtime_of(const std::any& context) {
  const auto* runtime = std::any_cast<ServerRuntimePtr>(&context);
  if (runtime == nullptr || !*runtime) throw std::logic_error("the editor server has no runtime");
  return **runtime;
}

fs::path canonical_root(const Json& value) {
  if (!value.is_string()) throw std::invalid_argument("Unsupported path value");
  return util::path::canonical_path(value.get<std::string>());
}

namespace {

using RequestFn = Json (*)(const ServerRuntime&, const Json& params);
using NotificationFn = void (*)(const ServerRuntime&, const Json& params);

bool present(const Json& value) { return !value.is_null() && !(value.is_boolean() && !value.get<bool>()); }

const Json& field(const Json& params, const char* name) {
  static const Json absent;
  if (!params.is_object()) return absent;
  auto it = params.find(name);
  return it == params.end() ? absent : *it;
}

std::optional<std::vector<std::string>> relative_paths(const Json& params) {
  const Json& value = field(params, "relative-paths");
  if (!present(value)) return std::nullopt;
  if (!value.is_array()) throw std::invalid_argument("relative-paths must be a list of paths");
  std::vector<std::string> paths;
  for (const auto& p : value) {
    if (!p.is_string()) throw std::invalid_argument("relative-paths must be a list of paths");
    paths.push_back(p.get<std::string>());
  }
  return paths;
}

// A row whose owner is not part of this build yet answers like any failing handler.
[[noreturn]] void unavailable(std::string_view method) {
  throw std::runtime_error(std::string(method) + " is not available yet");
}

// The token choice for the refactoring service: without a sign-in session only a token the
// editor sends explicitly is used.
template <class Fn>
Json with_orvel_token(const ServerRuntime& rt, const Json& params, Fn&& fn) {
  if (!rt.auth) return fn(params);
  return auth::handlers::with_orvel_token(*rt.auth, params, fn);
}

// The pool the requests that analyse the editor's text run in: a text whose analysis grows past
// the memory ceiling then fails its request, not the server.
std::shared_ptr<util::workers::WorkerPool> analysis_pool(const ServerRuntime& rt) {
  return rt.workspace ? rt.workspace->analysis_pool() : nullptr;
}

WorkspaceService& workspace(const ServerRuntime& rt) {
  if (!rt.workspace) throw std::runtime_error("The workspace is not running");
  return *rt.workspace;
}

// ---- requests -----------------------------------------------------------------------------

// The sign-in rows forward to the session's handlers, which answer their own failures.
Json auth_call(const ServerRuntime& rt, const char* method, const Json& params) {
  static const auto handlers = [] {
    std::map<std::string, auth::handlers::Handler, std::less<>> m;
    for (auto& [name, handler] : auth::handlers::auth_handlers()) m.emplace(name, std::move(handler));
    return m;
  }();
  if (!rt.auth) unavailable(method);
  return handlers.at(method)(*rt.auth, params);
}
Json auth_configure(const ServerRuntime& rt, const Json& p) { return auth_call(rt, "vx-ide/auth-configure", p); }
Json auth_status(const ServerRuntime& rt, const Json& p) { return auth_call(rt, "vx-ide/auth-status", p); }
Json auth_login(const ServerRuntime& rt, const Json& p) { return auth_call(rt, "vx-ide/auth-login", p); }
Json auth_cancel_login(const ServerRuntime& rt, const Json& p) { return auth_call(rt, "vx-ide/auth-cancel-login", p); }
Json auth_logout(const ServerRuntime& rt, const Json& p) { return auth_call(rt, "vx-ide/auth-logout", p); }
Json auth_list_accounts(const ServerRuntime& rt, const Json& p) { return auth_call(rt, "vx-ide/auth-list-accounts", p); }
Json auth_select_account(const ServerRuntime& rt, const Json& p) {
  return auth_call(rt, "vx-ide/auth-select-account", p);
}
Json projects_list(const ServerRuntime& rt, const Json& p) { return auth_call(rt, "vx-ide/projects-list", p); }
Json project_link_get(const ServerRuntime& rt, const Json& p) { return auth_call(rt, "vx-ide/project-link-get", p); }
Json project_link_set(const ServerRuntime& rt, const Json& p) { return auth_call(rt, "vx-ide/project-link-set", p); }

Json delta(const ServerRuntime& rt, const Json& params) {
  const Json& tokens = params.is_object() ? params : Json::object();
  // The tokens are the editor's: decoding them runs where the memory ceiling holds.
  if (auto pool = analysis_pool(rt)) return rpcwire::responses::written(request_analysis::delta(*pool, tokens));
  auto found = decode_and_diff_scores(tokens);
  return found ? *found : Json();
}
Json fns_to_refactor(const ServerRuntime& rt, const Json& params) {
  // The editor's preflight reply, or whatever this call fetches, stays with this request: the
  // process-wide reply is neither read nor changed.
  const Json& sent = field(params, "preflight");
  preflight::RequestCellScope cell(sent.is_null() ? std::nullopt : std::optional<Json>(sent));
  const Json& options = params.is_object() ? params : Json::object();
  Json out = Json::array();
  // The reply and the candidates stay here; only the parse of the buffer goes to an analysis
  // process.
  const auto pool = analysis_pool(rt);
  auto candidates =
      pool ? refactor_core::fns_to_refactor(options,
                                            [&pool](std::string_view file_name, std::string_view content,
                                                    const std::vector<std::int64_t>& lines, std::int64_t max) {
                                              return request_analysis::enclosing_functions(*pool, file_name, content,
                                                                                           lines, max);
                                            })
           : refactor_core::fns_to_refactor(options);
  for (auto& candidate : candidates) out.push_back(std::move(candidate));
  return out;
}

Json preflight_request(const ServerRuntime& rt, const Json& params) {
  const bool force = present(field(params, "force"));
  return with_orvel_token(rt, params, [force](const Json& p) {
    return preflight::response(force, refactor_rest::refactor_options(p).token);
  });
}

Json refactor(const ServerRuntime& rt, const Json& params) {
  const Json* token = &field(params, "fn-to-refactor-nippy-b64");
  if (!present(*token)) token = &field(params, "fn-to-refactor-nippy-b-64");
  const auto fn = refactor_rest::candidate(token, [&]() -> std::optional<Json> {
    const Json& record = field(params, "fn-to-refactor");
    return record.is_null() ? std::nullopt : std::optional<Json>(record);
  });
  return with_orvel_token(rt, params, [&fn](const Json& p) {
    return refactor_rest::refactor(fn, refactor_rest::refactor_options(p));
  });
}

Json review(const ServerRuntime& rt, const Json& params) {
  // Standard input carries the editor's messages: a request without path or content must
  // find it empty rather than read frames off the stream.
  std::istringstream no_input;
  // Kept for the server's life: an edit re-measures only what changed, and unchanged content
  // is answered from the last review of it.
  // Kept as the text the answer goes out as: a warm hit is sent as it stands.
  // Each function's group of smells is kept written too: an edit writes only the groups it changed.
  static const ide::WarmCaches warm = ide::make_warm_caches(
      workspace::review::main_server_cache(), [](const Json& review) { return rpcwire::wire_text(review); },
      [](std::string written) { return rpcwire::responses::written(std::move(written)); });
  const score::ReviewOptions options = review_options_from(params.is_object() ? params : Json::object());
  // A review not kept is made in an analysis process, under the memory ceiling.
  ide::ReviewElsewhere elsewhere;
  if (auto pool = analysis_pool(rt)) {
    elsewhere = [pool](const vcs::ReviewContext& context, const std::optional<vcs::RulesProblem>& problem,
                       const score::ReviewOptions& o) { return request_analysis::review(*pool, context, problem, o); };
  }
  return rpcwire::responses::written(ide::warm_review(options, no_input, warm, elsewhere)->written);
}

Json telemetry_event(const ServerRuntime&, const Json& params) {
  const Json& event = field(params, "event");
  auto answer = ide::telemetry::send_event(event.is_null() ? std::nullopt : std::optional<Json>(event));
  return answer ? *answer : Json();
}

Json device_id(const ServerRuntime&, const Json&) {
  return Json::object({{"device-id", devtools::telemetry::device_id()}});
}

Json rules_template(const ServerRuntime&, const Json&) {
  return Json::object({{"template", commands::check_rules::brivance_rules_template()}});
}

Json check_rules(const ServerRuntime&, const Json& params) {
  const Json& repo_root = field(params, "repo-root");
  const Json& path = field(params, "path");
  auto filled = [](const Json& v) { return v.is_string() && !v.get_ref<const std::string&>().empty(); };
  if (!filled(repo_root) || !filled(path)) throw std::invalid_argument("repo-root and path are required");
  return commands::check_rules::brivance_rule_match_as_data(repo_root.get<std::string>(), path.get<std::string>());
}

Json get_watch_inventory(const ServerRuntime& rt, const Json& params) {
  return workspace(rt).watch_inventory(canonical_root(field(params, "repo-root")));
}

// ---- notifications ------------------------------------------------------------------------

void review_files(const ServerRuntime& rt, const Json& params) {
  Json request = params.is_object() ? params : Json::object();
  try {
    request["repo-root"] = canonical_root(field(params, "repo-root")).string();
  } catch (const std::exception&) {
    // A root that is no path goes on as it came: the workspace answers each entry with why.
  }
  workspace(rt).review_files(request);
}

void watch_files(const ServerRuntime& rt, const Json& params) {
  workspace(rt).watch_files(canonical_root(field(params, "repo-root")), field(params, "baseline-revision"),
                            relative_paths(params));
}

void stop_watch_files(const ServerRuntime& rt, const Json& params) {
  workspace(rt).stop_watch(canonical_root(field(params, "repo-root")), relative_paths(params));
}

// ---- the table ------------------------------------------------------------------------------

void request(rpcwire::HandlerTable& table, const char* method, RequestFn fn) {
  // The endpoint runs request handlers on the request executor it is given.
  table.on_request(method, [fn](const rpcwire::RequestContext& rc, const Json& params) {
    // Cancelled while it waited for a thread: it has been answered already, and its work
    // would only hold a thread from the requests behind it.
    if (rc.cancelled()) throw util::Interrupted();
    return guarded([&] { return fn(runtime_of(*rc.context), params); });
  });
}

void notification(rpcwire::HandlerTable& table, const char* method, NotificationFn fn) {
  // Notification handlers run on the endpoint's dispatching thread: move the work off it, in
  // order per repository as the editor spelled it.
  table.on_notification(method, [fn](const rpcwire::NotificationContext& nc, const Json& params) {
    ServerRuntimePtr rt = std::any_cast<ServerRuntimePtr>(*nc.context);
    auto in_flight = rt->notifications;
    const Json& root = field(params, "repo-root");
    submit_notification(root.is_string() ? root.get<std::string>() : std::string(),
                        [fn, rt = std::move(rt), params] { fn(*rt, params); }, std::move(in_flight));
  });
}

std::shared_ptr<const rpcwire::HandlerTable> build_table() {
  auto t = std::make_shared<rpcwire::HandlerTable>();
  request(*t, "vx-ide/auth-configure", auth_configure);
  request(*t, "vx-ide/auth-status", auth_status);
  request(*t, "vx-ide/auth-login", auth_login);
  request(*t, "vx-ide/auth-cancel-login", auth_cancel_login);
  request(*t, "vx-ide/auth-logout", auth_logout);
  request(*t, "vx-ide/auth-list-accounts", auth_list_accounts);
  request(*t, "vx-ide/auth-select-account", auth_select_account);
  request(*t, "vx-ide/projects-list", projects_list);
  request(*t, "vx-ide/project-link-get", project_link_get);
  request(*t, "vx-ide/project-link-set", project_link_set);
  request(*t, "vx-ide/delta", delta);
  request(*t, "vx-ide/fns-to-refactor", fns_to_refactor);
  request(*t, "vx-ide/preflight", preflight_request);
  request(*t, "vx-ide/refactor", refactor);
  request(*t, "vx-ide/review", review);
  request(*t, "vx-ide/telemetry", telemetry_event);
  request(*t, "vx-ide/device-id", device_id);
  request(*t, "vx-ide/brivance-rules-template", rules_template);
  request(*t, "vx-ide/check-rules", check_rules);
  request(*t, "vx-ide/getWatchInventory", get_watch_inventory);
  notification(*t, "vx-ide/reviewFiles", review_files);
  notification(*t, "vx-ide/watchFiles", watch_files);
  notification(*t, "vx-ide/stopWatchFiles", stop_watch_files);
  return t;
}

}  // namespace

const std::shared_ptr<const rpcwire::HandlerTable>& method_table() {
  static const auto table = build_table();
  return table;
}

}  // namespace veltarion::devtools::ide::server
