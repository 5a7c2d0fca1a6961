/*
 * Asks the service who the user is and which projects are visible, and turns failures into sign-in
 * error codes. Both calls build their address from the current configuration, fetch JSON through
 * one helper and run inside `with_api_errors`, whose catch block hands over to
 * `rethrow_with_api_code`. That function tells failures apart by exception type and then by the
 * `status` the helper put in the error's data.
 */
#include "veltarion/devtools/ide/auth/api.hpp"

#include <exception>

#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/http_client.hpp"
#include "veltarion/devtools/ide/auth/status.hpp"
#include "veltarion/devtools/service_config.hpp"
#include "veltarion/util/url.hpp"

namespace veltarion::devtools::ide::auth {

namespace {

util::Json get_json(const std::string& url, const std::string& auth_header) {
  http::HttpRequest req;
  req.headers = {{"authorization", auth_header}, {"accept", "application/json"}};
  req.timeout_ms = kApiRequestTimeoutMs;
  // The client would let some statuses other than 200 through, such as 204 or 304. With its own
  // check off, the test below treats everything but 200 alike and puts the number under `status`,
  // where `rethrow_with_api_code` looks for it.
  req.throw_on_status = false;
  const http::HttpResponse resp = http::get(url, std::move(req));
  if (resp.status != 200) {
    throw ErrorWithData("Veltarion API request failed (HTTP " + std::to_string(resp.status) + ").",
                        {{"status", resp.status}});
  }
  return util::Json::parse(resp.body);
}

// A null or false value counts as missing, but 0 and "" count as present.
bool present(const util::Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && !it->is_null() && !(it->is_boolean() && !it->get<bool>());
}

std::string text_of(const util::Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

}  // namespace

std::string http_status_code(const std::optional<long>& status) {
  return status && (*status == 401 || *status == 403) ? kInvalidToken : kNetwork;
}

std::string api_url(const std::string& segment) {
  // Trailing slashes are dropped so that exactly one joins the parts: root "a//" with segment "me"
  // gives "a/me". Without a configured root the encoded segment stands alone.
  std::string root = config::config().api_url.value_or("");
  while (!root.empty() && root.back() == '/') root.pop_back();
  const std::string encoded = util::path_encode(std::optional<std::string>(segment));
  return root.empty() ? encoded : root + "/" + encoded;
}

// The bare `throw` raises the exception being handled again so that the clauses can sort it by
// type; called with no exception in flight it would terminate the program. Types that no clause
// names leave unchanged.
[[noreturn]] void rethrow_with_api_code() {
  try {
    throw;
  } catch (const http::HttpTransportError&) {
    std::throw_with_nested(ErrorWithData("Could not reach Veltarion.", {{kAuthErrorKey, kNetwork}}));
  } catch (const nlohmann::json::exception&) {
    std::throw_with_nested(ErrorWithData("Could not reach Veltarion.", {{kAuthErrorKey, kNetwork}}));
  } catch (const ErrorWithData& failure) {
    const util::Json& data = failure.data();
    if (!data.is_object() || present(data, kAuthErrorKey)) throw;
    auto status = data.find("status");
    if (status == data.end() || !status->is_number_integer()) throw;
    const long code = status->get<long>();
    // The new data holds just the code and the status; anything else the failure carried is
    // reached through the nested original. A 403 becomes "auth/invalid-token", a 500
    // "auth/network".
    std::throw_with_nested(ErrorWithData(failure.what(), {{kAuthErrorKey, http_status_code(code)}, {"status", code}}));
  }
}

SignedInUser me(const std::string& auth_header) {
  return with_api_errors([&] {
    const util::Json body = get_json(api_url("me"), auth_header);
    SignedInUser user;
    if (!body.is_object()) return user;
    // `body` is const, so indexing a missing key would be undefined; `present` guards both reads.
    // A numeric id 42 becomes "42", and a null or false id falls back to the user name.
    if (present(body, "user_id")) {
      user.user_id = text_of(body["user_id"]);
    } else if (present(body, "username")) {
      user.user_id = text_of(body["username"]);
    }
    if (auto it = body.find("username"); it != body.end() && it->is_string()) user.user_name = it->get<std::string>();
    if (auto it = body.find("account_id"); it != body.end() && !it->is_null()) user.account_id = text_of(*it);
    return user;
  });
}

ProjectSummary project_summary(const util::Json& element) {
  ProjectSummary p;
  if (!element.is_object()) return p;
  if (auto it = element.find("id"); it != element.end() && !it->is_null()) p.id = text_of(*it);
  if (auto it = element.find("name"); it != element.end()) p.name = *it;
  return p;
}

util::Json to_json(const ProjectSummary& project) { return util::Json{{"id", project.id}, {"name", project.name}}; }

std::vector<ProjectSummary> projects(const std::string& auth_header) {
  return with_api_errors([&] {
    std::vector<ProjectSummary> out;
    for (long page = 1;; ++page) {
      const util::Json body =
          get_json(api_url("projects") + "?page=" + std::to_string(page) + "&fields=id,name", auth_header);
      if (!body.is_object()) break;
      if (auto it = body.find("projects"); it != body.end() && it->is_array()) {
        for (const auto& element : *it) out.push_back(project_summary(element));
      }
      // The page count is read from each answer and defaults to 1, so a service that sends none is
      // asked once. With `max_pages` 3, pages 1, 2 and 3 are fetched. A failure on a later page
      // discards the projects already collected.
      long pages = 1;
      if (auto it = body.find("max_pages"); it != body.end() && it->is_number()) pages = it->get<long>();
      if (page >= pages) break;
    }
    return out;
  });
}

}  // namespace veltarion::devtools::ide::auth
