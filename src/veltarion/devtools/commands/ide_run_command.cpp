#include "veltarion/devtools/commands/ide_run_command.hpp"

#include <functional>
#include <iostream>
#include <iterator>
#include <map>

#include "veltarion/devtools/commands/ide_refactor.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/preflight.hpp"
#include "veltarion/devtools/ide/refactor_core.hpp"
#include "veltarion/devtools/ide/refactor_rest.hpp"
#include "veltarion/devtools/ide/telemetry.hpp"
#include "veltarion/devtools/telemetry.hpp"
#include "veltarion/util/json.hpp"

namespace veltarion::devtools::commands::ide_run_command {

namespace {

using Request = std::function<std::optional<Json>(const Json&)>;

const Json* field(const Json& request, const char* key) {
  if (!request.is_object()) return nullptr;
  const auto it = request.find(key);
  return it == request.end() || it->is_null() ? nullptr : &*it;
}

bool truthy(const Json* v) { return v && !(v->is_boolean() && !v->get<bool>()); }

std::optional<Json> present(const Json* v) { return v ? std::optional<Json>(*v) : std::nullopt; }

std::optional<Json> fns_to_refactor(const Json& request) {
  ide::preflight::RequestCellScope cell(present(field(request, "preflight")));
  Json out = Json::array();
  for (auto& candidate : ide::refactor_core::fns_to_refactor(request)) out.push_back(std::move(candidate));
  return out;
}

std::optional<Json> preflight(const Json& request) {
  return ide::preflight::response(truthy(field(request, "force")));
}

std::optional<Json> refactor(const Json& request) {
  const auto fn = ide_refactor::candidate(field(request, "fn-to-refactor-nippy-b64"),
                                          [&] { return present(field(request, "fn-to-refactor")); });
  return ide::refactor_rest::refactor(fn, ide::refactor_rest::refactor_options(request));
}

std::optional<Json> telemetry(const Json& request) {
  if (truthy(field(request, "device-id"))) return Json{{"device-id", devtools::telemetry::device_id()}};
  return ide::telemetry::send_event(present(field(request, "event")));
}

Request not_yet(const std::string& name) {
  return [name](const Json&) -> std::optional<Json> {
    throw_at_user("The request \"" + name + "\" is not available yet in this version of vx-ide.");
  };
}

const std::map<std::string, Request>& requests() {
  static const std::map<std::string, Request> table = {
      {"delta", not_yet("delta")},
      {"fns-to-refactor", fns_to_refactor},
      {"preflight", preflight},
      {"refactor", refactor},
      {"review", not_yet("review")},
      {"telemetry", telemetry},
      {"check-rules", not_yet("check-rules")},
      {"brivance-rules-template", not_yet("brivance-rules-template")},
  };
  return table;
}

}  // namespace

std::optional<Json> handle_request(const std::optional<std::string>& name, const std::optional<Json>& request,
                                   std::ostream& out) {
  const auto found = name ? requests().find(*name) : requests().end();
  if (found == requests().end()) {
    out << "Unsupported command:  " << (name ? *name : std::string("nil")) << "\n";
    return std::nullopt;
  }
  return found->second(request ? *request : Json(nullptr));
}

void cmd(const cli::ParseResult& result) {
  const std::optional<std::string> name =
      result.args.empty() ? std::nullopt : std::optional<std::string>(result.args.front());
  const std::string input(std::istreambuf_iterator<char>(std::cin), {});
  std::optional<Json> request;
  if (input.find_first_not_of(" \t\r\n") != std::string::npos) request = util::parse_string(input);
  const auto answer = handle_request(name, request, std::cout);
  if (answer && !answer->is_null() && !answer->is_object() && !answer->is_array()) {
    throw std::logic_error("Assert failed: Expected " + answer->dump() + " to be a map or vector");
  }
  std::cout << util::generate_string(answer ? *answer : Json(nullptr)) << std::flush;
}

cli::DispatchEntry dispatch_table_entry() {
  cli::DispatchEntry e;
  e.cmds = {"run-command"};
  e.fn = cli::wrap_cmd(cmd, [] { std::cout << "Run a command: run-command [command], its JSON parameters on stdin.\n"; });
  e.internal_docs = cli::InternalDocs{"Run a command", cli::OptionSpec{{"command", "Command to run", cli::Coerce::None, {}, {}}},
                                      std::vector<std::string>{"run-command [command]"}};
  return e;
}

}  // namespace veltarion::devtools::commands::ide_run_command
