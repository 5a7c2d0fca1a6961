#pragma once

// Calls to the service API for the signed-in user: who the user is (`me`) and every project
// the user can see (`projects`, all pages). Every failure leaves with a sign-in error code in
// its data, so the status computation can classify it: a rejected token (401, 403) as
// "auth/invalid-token", anything else (other statuses, no answer, a malformed answer) as
// "auth/network". Nothing is kept, retried or logged here.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "veltarion/util/json.hpp"

namespace veltarion::devtools::ide::auth {

inline constexpr long kApiRequestTimeoutMs = 15000;

struct SignedInUser {
  std::string user_id;  // the user id as text, the user name when the service sends no id
  std::optional<std::string> user_name;
  std::optional<std::string> account_id;
  friend bool operator==(const SignedInUser&, const SignedInUser&) = default;
};

struct ProjectSummary {
  std::string id;   // the service's id as text
  util::Json name;  // as the service sends it, normally text
  friend bool operator==(const ProjectSummary&, const ProjectSummary&) = default;
};

util::Json to_json(const ProjectSummary& project);
ProjectSummary project_summary(const util::Json& element);

// "auth/invalid-token" for 401 and 403, "auth/network" for anything else.
std::string http_status_code(const std::optional<long>& status);

// The API root of the configuration (read afresh), one "/", and the encoded segment.
std::string api_url(const std::string& segment);

// Runs `fn` and gives every failure a sign-in code: transport and JSON failures become "Could
// not reach Veltarion." with "auth/network"; a failure with an integer `status` in its data
// gets the code of that status; one that already has a code, or has no integer status,
// passes unchanged. The original failure stays attached as the nested cause.
[[noreturn]] void rethrow_with_api_code();  // inside a catch block only
template <typename Fn>
auto with_api_errors(Fn&& fn) -> decltype(fn()) {
  try {
    return fn();
  } catch (...) {
    rethrow_with_api_code();
  }
}

SignedInUser me(const std::string& auth_header);
std::vector<ProjectSummary> projects(const std::string& auth_header);

}  // namespace veltarion::devtools::ide::auth
