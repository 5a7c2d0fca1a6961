/*
 * Answers one named editor request per run. cmd takes the name from the arguments and the
 * parameters from standard input, handle_request finds the handler in the requests() table and
 * calls it, and cmd checks the shape of the answer before printing it. The handlers share one
 * signature, JSON in and optional JSON out, and mostly unpack fields for the ide layer. Their
 * exceptions are not caught here and reach the caller of cmd.
 */
#include "veltarion/devtools/commands/ide_run_command.hpp"

#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>

#include "veltarion/devtools/commands/check_rules.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/delta.hpp"
#include "veltarion/devtools/ide/preflight.hpp"
#include "veltarion/devtools/ide/refactor_core.hpp"
#include "veltarion/devtools/ide/refactor_fields.hpp"
#include "veltarion/devtools/ide/refactor_rest.hpp"
#include "veltarion/devtools/ide/review.hpp"
#include "veltarion/devtools/ide/telemetry.hpp"
#include "veltarion/devtools/telemetry.hpp"
#include "veltarion/util/json.hpp"
#include "veltarion/util/strings.hpp"

namespace veltarion::devtools::commands::ide_run_command {

namespace {

using Request = std::function<std::optional<Json>(const Json&)>;

// Copies the value, so the result does not depend on the request staying alive.
std::optional<Json> present(const Json* v) { return v ? std::optional<Json>(*v) : std::nullopt; }

std::optional<Json> fns_to_refactor(const Json& request) {
  // Kept as a named local so that the caller's preflight reply is in place while the loop below
  // computes the candidates.
  ide::preflight::RequestCellScope cell(present(ide::present_field(request, "preflight")));
  Json out = Json::array();
  for (auto& candidate : ide::refactor_core::fns_to_refactor(request)) out.push_back(std::move(candidate));
  return out;
}

std::optional<Json> preflight(const Json& request) {
  return ide::preflight::response(ide::field_set(request, "force"));
}

std::optional<Json> refactor(const Json& request) {
  // The plain JSON candidate is looked up by callback, so it is copied only if candidate asks for
  // it.
  const auto fn = ide::refactor_rest::candidate(ide::present_field(request, "fn-to-refactor-nippy-b64"),
                                                 [&] { return present(ide::present_field(request, "fn-to-refactor")); });
  return ide::refactor_rest::refactor(fn, ide::refactor_rest::refactor_options(request));
}

std::optional<Json> telemetry(const Json& request) {
  // The id is wrapped in an object because cmd rejects a bare string. When device-id is set, an
  // event in the same request is not sent.
  if (ide::field_set(request, "device-id")) return Json{{"device-id", devtools::telemetry::device_id()}};
  return ide::telemetry::send_event(present(ide::present_field(request, "event")));
}

// Parameters that are missing (null) or of another type, such as [1], become {}, which delta then
// treats as a request without scores.
Json object_or_empty(const Json& request) { return request.is_object() ? request : Json::object(); }

std::optional<Json> delta(const Json& request) { return ide::decode_and_diff_scores(object_or_empty(request)); }

// Standard input is spent on the request itself: a review that falls back to it finds nothing.
std::optional<Json> review(const Json& request) {
  std::istringstream spent;
  return ide::review(ide::review_options_from(request), spent);
}

std::optional<Json> check_rules(const Json& request) {
  const Json* path = ide::present_field(request, "path");
  // A path of another type, such as 12, is reported as missing too. The next line dereferences the
  // pointer, so throw_at_user must not return.
  if (!path || !path->is_string()) throw_at_user("Missing path");
  // Name lookup before :: ignores functions, so check_rules here is the sibling namespace and not
  // the function being defined.
  return check_rules::brivance_rule_match_as_data(path->get<std::string>());
}

std::optional<Json> brivance_rules_template(const Json&) {
  return Json{{"template", check_rules::brivance_rules_template()}};
}

// The keys are the names accepted on the command line. A new request needs a handler of the
// Request shape and a row here.
const std::map<std::string, Request>& requests() {
  static const std::map<std::string, Request> table = {
      {"delta", delta},
      {"fns-to-refactor", fns_to_refactor},
      {"preflight", preflight},
      {"refactor", refactor},
      {"review", review},
      {"telemetry", telemetry},
      {"check-rules", check_rules},
      {"brivance-rules-template", brivance_rules_template},
  };
  return table;
}

}  // namespace

std::optional<Json> handle_request(const std::optional<std::string>& name, const std::optional<Json>& request,
                                   std::ostream& out) {
  // No name is handled like an unknown one and shows as "nil" in the message. Both lookups use the
  // same static map, which makes the comparison with end() valid.
  const auto found = name ? requests().find(*name) : requests().end();
  if (found == requests().end()) {
    out << "Unsupported command:  " << (name ? *name : std::string("nil")) << "\n";
    return std::nullopt;
  }
  // Absent parameters reach the handler as JSON null, so a handler cannot assume it gets an
  // object.
  return found->second(request ? *request : Json(nullptr));
}

void cmd(const cli::ParseResult& result) {
  const std::optional<std::string> name =
      result.args.empty() ? std::nullopt : std::optional<std::string>(result.args.front());
  const std::string input(std::istreambuf_iterator<char>(std::cin), {});
  std::optional<Json> request;
  // Blank input skips the parser, which would reject it, so requests without parameters need no {}
  // on standard input.
  if (!util::is_blank(input)) request = util::parse_string(input);
  const auto answer = handle_request(name, request, std::cout);
  // An object, an array, null or no answer passes; a handler that returned 5 or "ok" would end
  // here with nothing printed.
  if (answer && !answer->is_null() && !answer->is_object() && !answer->is_array()) {
    throw std::logic_error("Assert failed: Expected " + answer->dump() + " to be a map or vector");
  }
  // No answer is printed as null. For the unknown name foo, standard output therefore holds the
  // "Unsupported command" line followed by null.
  std::cout << util::generate_string(answer ? *answer : Json(nullptr)) << std::flush;
}

cli::DispatchEntry dispatch_table_entry() {
  cli::DispatchEntry e;
  e.cmds = {"run-command"};
  e.fn = cli::wrap_cmd(cmd, [] { std::cout << "Run a command: run-command [command], its JSON parameters on stdin.\n"; });
  e.internal_docs = cli::InternalDocs{"Run a command", cli::OptionSpec{{"command", "Command to run", cli::Coerce::None, {}, {}, "command"}},
                                      std::vector<std::string>{"run-command [command]"}};
  return e;
}

}  // namespace veltarion::devtools::commands::ide_run_command
