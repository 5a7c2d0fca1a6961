/*
 * Runs one of three refactoring sub-commands and prints its JSON result. cmd picks the function
 * from the commands() table by the first positional argument and passes it the parsed options,
 * from which json_option takes the values that hold JSON. preflight and post run their requests
 * inside translating_io_failures, while fns_to_refactor reads the file content from a stream and
 * is not wrapped.
 */
#include "veltarion/devtools/commands/ide_refactor.hpp"

#include <iostream>
#include <iterator>
#include <map>
#include <string>

#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/http_client.hpp"
#include "veltarion/devtools/ide/preflight.hpp"
#include "veltarion/devtools/ide/refactor_core.hpp"
#include "veltarion/devtools/ide/refactor_fields.hpp"
#include "veltarion/devtools/ide/refactor_rest.hpp"
#include "veltarion/util/json.hpp"

namespace veltarion::devtools::commands::ide_refactor {

namespace {

// Only failures of the network call become user-facing; the service's own refusals already are.
template <class Fn>
Json translating_io_failures(const char* context, Fn&& fn) {
  // Exceptions other than the two types below, such as a JSON parse error, pass through as thrown.
  // Neither handler returns a value, so both rely on re_throw_at_user not coming back.
  try {
    return fn();
  } catch (const http::HttpTransportError& e) {
    re_throw_at_user(e, context);
  } catch (const std::ios_base::failure& e) {
    re_throw_at_user(e, context);
  }
}

using SubCommand = Json (*)(const Json&);

// Binds std::cin so that the two-argument function fits the SubCommand pointer type; direct
// callers can pass another stream.
Json fns_to_refactor_from_stdin(const Json& opts) { return fns_to_refactor(opts, std::cin); }

// The table is built on the first call and shared afterwards. cmd depends on that: it compares
// iterators from separate calls, which is valid just because they belong to the same map.
const std::map<std::string, SubCommand>& commands() {
  static const std::map<std::string, SubCommand> table = {
      {"preflight", preflight}, {"fns-to-refactor", fns_to_refactor_from_stdin}, {"post", post}};
  return table;
}

}  // namespace

// For example, the text "[1]" gives the array [1], and an option that is already an array is
// copied unparsed. The null check comes before parsing, so the four-letter text "null" gives an
// engaged optional holding JSON null. A text of blanks is not empty and goes to the parser.
std::optional<Json> json_option(const Json& opts, const char* name) {
  const auto it = opts.find(name);
  if (it == opts.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) return *it;
  const auto& text = it->get_ref<const std::string&>();
  if (text.empty()) return std::nullopt;
  return util::parse_string(text);
}

Json preflight(const Json& opts) {
  return translating_io_failures("I/O exception doing preflight request",
                                 [&] { return ide::preflight::response(ide::field_set(opts, "force")); });
}

Json fns_to_refactor(const Json& opts, std::istream& standard_input) {
  std::string content(std::istreambuf_iterator<char>(standard_input), {});
  const auto reply = json_option(opts, "preflight");
  const auto smells = json_option(opts, "code-smells");
  const auto delta = json_option(opts, "delta-result");
  Json request = Json::object();
  // A file-name key is passed on with whatever value it has, while the optional fields below are
  // left out of the request when they have none.
  if (const auto it = opts.find("file-name"); it != opts.end()) request["file-name"] = *it;
  if (smells) request["code-smells"] = *smells;
  if (delta) request["delta-result"] = *delta;
  request["file-content"] = std::move(content);
  if (const Json* path = ide::present_field(opts, "cache-path")) request["cache-path"] = *path;
  // The scope needs a name: an unnamed temporary would be destroyed at the semicolon, before the
  // call below runs. reply is declared earlier and so outlives it.
  ide::preflight::RequestCellScope cell(reply);
  // Starting from an array makes a file without candidates print as [] and not as null.
  Json out = Json::array();
  for (auto& candidate : ide::refactor_core::fns_to_refactor(request)) out.push_back(std::move(candidate));
  return out;
}

Json post(const Json& opts) {
  // The JSON form is handed over as a callback, so --fn-to-refactor is parsed only if candidate
  // asks for it. This happens before the wrapper below, so a failure here is not reported as a
  // failed refactoring request.
  const auto fn = ide::refactor_rest::candidate(ide::present_field(opts, "fn-to-refactor-nippy-b64"),
                                               [&] { return json_option(opts, "fn-to-refactor"); });
  return translating_io_failures("I/O exception doing refactoring request", [&] {
    return ide::refactor_rest::refactor(fn, ide::refactor_rest::refactor_options(opts));
  });
}

void cmd(const cli::ParseResult& result) {
  // A missing sub-command and an unknown one both end up at end(), so `refactor` and `refactor
  // foo` raise the same error, with the arguments given as its data. Arguments after the first are
  // not looked at.
  const auto found = result.args.empty() ? commands().end() : commands().find(result.args.front());
  if (found == commands().end()) throw ErrorWithData("Invocation error", {{"cmd", result.args}});
  // The sub-command has to return before anything is written, so one that throws leaves standard
  // output empty.
  std::cout << util::generate_string(found->second(result.opts)) << std::flush;
}

cli::DispatchEntry dispatch_table_entry() {
  cli::DispatchEntry e;
  e.cmds = {"refactor"};
  e.fn = cli::wrap_cmd(cmd, [] {
    std::cout << "Refactoring requests to the refactoring service: preflight [--force], fns-to-refactor, post.\n";
  });
  e.internal_docs = cli::InternalDocs{
      "Contains subcommands for performing refactoring operations using the devtools portal (Orvel service).\n"
      "  preflight [--force]: the service's capabilities, as "
      "'veltarion.devtools.ide.refactor.schema/PreflightResponse'.\n"
      "  fns-to-refactor: reads the file content from stdin; options --file-name, --preflight (json), and\n"
      "    --code-smells (json) or --delta-result (json), optionally --cache-path. Returns a list of\n"
      "    'veltarion.devtools.ide.refactor.schema/FnToRefactor'.\n"
      "  post: options --fn-to-refactor (json) or --fn-to-refactor-nippy-b64, --skip-cache, --token. Returns a\n"
      "    'veltarion.devtools.ide.refactor.schema/RefactorResponse'.",
      std::nullopt,
      std::vector<std::string>{"refactor preflight [--force]",
                               "refactor fns-to-refactor --file-name myfile.js --preflight {...} --code-smells [{...}, {...}] < test.js",
                               "refactor fns-to-refactor --file-name myfile.js --preflight {...} --delta-result {...} < test.js",
                               "refactor post --fn-to-refactor {...}", "refactor post --skip-cache --fn-to-refactor {...}"}};
  return e;
}

}  // namespace veltarion::devtools::commands::ide_refactor
