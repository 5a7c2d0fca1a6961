#include "veltarion/devtools/ide/request_analysis.hpp"

#include <functional>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "rpcwire/framing.hpp"
#include "rpcwire/messages.hpp"
#include "veltarion/cache/core.hpp"
#include "veltarion/devtools/ide/delta.hpp"
#include "veltarion/devtools/ide/review.hpp"
#include "veltarion/devtools/ide/workspace/analysis_workers.hpp"
#include "veltarion/devtools/vcs/git.hpp"

namespace veltarion::devtools::ide::request_analysis {

namespace {

using util::Value;
using util::workers::WorkerFailed;
namespace aw = workspace::analysis_workers;

Value kw(const char* name) { return Value::keyword(name); }

const Value* member(const Value& map, const char* name) { return map.get(kw(name)); }

const std::string& text_member(const Value& map, const char* name) {
  const Value* v = member(map, name);
  if (!v || v->kind() != Value::Kind::string) throw std::invalid_argument(std::string("Analysis request without ") + name);
  return v->as_string();
}

std::optional<std::string> optional_text(const Value& map, const char* name) {
  const Value* v = member(map, name);
  if (!v || v->kind() != Value::Kind::string) return std::nullopt;
  return v->as_string();
}

Value optional_value(const std::optional<std::string>& text) { return text ? Value(*text) : Value(); }

// The written text an answer carries.
std::string written_of(const Value& answer) {
  const Value* written = member(answer, "written");
  if (!written || written->kind() != Value::Kind::string)
    throw WorkerFailed("The analysis process answered what it was not asked");
  return written->as_string();
}

// What an editor review in an analysis process keeps from call to call: each function's group
// of smells written, and the tokens' parts, as the server kept them when it reviewed itself.
const WarmCaches& worker_warm_caches() {
  static const WarmCaches warm = make_warm_caches(
      nullptr, [](const Json& review) { return rpcwire::wire_text(review); },
      [](std::string written) { return rpcwire::responses::written(std::move(written)); });
  return warm;
}

// The parse and measure entries of the editor's reviews this process made, behind the per-file
// caches as the server's own cache stood behind them when it reviewed itself: the pool sends a
// file back to the worker that reviewed it last, so an edit re-measures only what it changed.
// Kept here rather than carried along with each request and back, which cost more than the
// review of an edit itself; bounded like the whole reviews the server keeps.
const cache::CachePtr& editor_entries() {
  static const cache::CachePtr kept = [] {
    cache::CacheConfig conf = cache::bytes_lt(kWarmReviewBytes);
    conf.scan_resistant = true;
    return cache::make_cache(conf);
  }();
  return kept;
}

Value handle_review(const Value& request) {
  const auto context = aw::compiled_context(text_member(request, "context"));
  std::optional<vcs::RulesProblem> problem;
  if (auto description = optional_text(request, "problem-description"))
    problem = vcs::RulesProblem{*description, optional_text(request, "problem-remedy").value_or("")};
  score::ReviewOptions options;
  options.path = optional_text(request, "path");
  options.file_name = optional_text(request, "file-name");
  options.file_content = optional_text(request, "file-content");
  options.repo_path = optional_text(request, "repo-path");
  options.cache_path = optional_text(request, "cache-path");
  options.shared_cache = editor_entries();
  // Relative paths are the server's: its working directory holds for this review.
  vcs::ScopedWorkingDir working_dir(text_member(request, "working-dir"));
  // The server's standard input carries the editor's messages: a review of neither path nor
  // content finds it empty, here as there.
  std::istringstream no_input;
  return Value::map({{kw("written"), Value(made_review(*context, problem, options, no_input, worker_warm_caches())->written)}});
}

Value handle_delta(const Value& request) {
  vcs::ScopedWorkingDir working_dir(text_member(request, "working-dir"));
  const Json params = aw::review_from_bytes(text_member(request, "params"));
  const auto found = decode_and_diff_scores(params);
  return Value::map({{kw("written"), Value(rpcwire::wire_text(found ? *found : Json()))}});
}

Value handle_functions(const Value& request) {
  std::vector<std::int64_t> lines;
  const Value* listed = member(request, "line-numbers");
  if (!listed || listed->kind() != Value::Kind::vector) throw std::invalid_argument("Analysis request without line-numbers");
  for (const Value& line : listed->items()) lines.push_back(line.as_int());
  const Value* max = member(request, "max-functions");
  if (!max || max->kind() != Value::Kind::integer) throw std::invalid_argument("Analysis request without max-functions");
  return to_value(score::extract_functions(text_member(request, "file-name"), text_member(request, "content"), lines,
                                           max->as_int()));
}

// The editor asks these for the file being typed, on every keystroke: they go ahead of a batch
// of reviews waiting for the same workers.
constexpr auto kEditorCall = util::workers::CallPriority::urgent;

Value editor_request(const char* kind, std::vector<std::pair<Value, Value>> members) {
  members.emplace_back(kw("editor-request"), Value(kind));
  members.emplace_back(kw("working-dir"), Value(vcs::working_dir()));
  return Value::map(std::move(members));
}

}  // namespace

std::string review(util::workers::WorkerPool& pool, const vcs::ReviewContext& context,
                   const std::optional<vcs::RulesProblem>& last_problem, const score::ReviewOptions& options) {
  std::vector<std::pair<Value, Value>> members;
  members.emplace_back(kw("context"), Value(vcs::to_json(context).dump()));
  if (last_problem) {
    members.emplace_back(kw("problem-description"), Value(last_problem->description));
    members.emplace_back(kw("problem-remedy"), Value(last_problem->remedy));
  }
  members.emplace_back(kw("path"), optional_value(options.path));
  members.emplace_back(kw("file-name"), optional_value(options.file_name));
  members.emplace_back(kw("file-content"), optional_value(options.file_content));
  members.emplace_back(kw("repo-path"), optional_value(options.repo_path));
  members.emplace_back(kw("cache-path"), optional_value(options.cache_path));
  // A file goes back to the worker that reviewed it last, which holds its entries and whose
  // prediction caches are warm with what its text needs.
  std::string file = "\x01review";
  for (const auto* part : {&options.repo_path, &options.path, &options.file_name}) {
    file += '\0';
    file += part->value_or("");
  }
  return written_of(pool.call(editor_request("review", std::move(members)), std::hash<std::string>{}(file),
                              kEditorCall));
}

std::string delta(util::workers::WorkerPool& pool, const Json& params) {
  return written_of(
      pool.call(editor_request("delta", {{kw("params"), Value(aw::review_bytes(params))}}), std::nullopt, kEditorCall));
}

std::vector<score::EnclosingFunction> enclosing_functions(util::workers::WorkerPool& pool, std::string_view file_name,
                                                          std::string_view content,
                                                          const std::vector<std::int64_t>& line_numbers,
                                                          std::int64_t max_functions) {
  std::vector<Value> lines;
  lines.reserve(line_numbers.size());
  for (const std::int64_t line : line_numbers) lines.emplace_back(static_cast<long long>(line));
  const Value answer = pool.call(editor_request(
      "functions", {{kw("file-name"), Value(file_name)},
                    {kw("content"), Value(content)},
                    {kw("line-numbers"), Value::vector(std::move(lines))},
                    {kw("max-functions"), Value(static_cast<long long>(max_functions))}}),
      std::nullopt, kEditorCall);
  try {
    return functions_from_value(answer);
  } catch (const std::exception& e) {
    throw WorkerFailed(std::string("The analysis process answered what does not decode: ") + e.what());
  }
}

Value handle_in_worker(const Value& request) {
  const std::string& kind = text_member(request, "editor-request");
  if (kind == "review") return handle_review(request);
  if (kind == "delta") return handle_delta(request);
  if (kind == "functions") return handle_functions(request);
  throw std::invalid_argument("Unknown editor request " + kind);
}

// What a refactoring candidate is made of: the function's name, lines, body and type, where its
// text begins and ends, and its size.
Value to_value(const std::vector<score::EnclosingFunction>& functions) {
  std::vector<Value> out;
  out.reserve(functions.size());
  for (const auto& fn : functions) {
    std::vector<std::pair<Value, Value>> m;
    m.emplace_back(kw("name"), Value(fn.function.name));
    m.emplace_back(kw("start-line"), Value(fn.function.start_line));
    m.emplace_back(kw("end-line"), Value(fn.function.end_line));
    m.emplace_back(kw("body"), Value(fn.function.body));
    m.emplace_back(kw("function-type"), optional_value(fn.function.function_type));
    m.emplace_back(kw("start-column"), Value(static_cast<long long>(fn.start_column)));
    m.emplace_back(kw("end-column"), Value(static_cast<long long>(fn.end_column)));
    m.emplace_back(kw("active-code-size"),
                   fn.active_code_size ? Value(static_cast<long long>(*fn.active_code_size)) : Value());
    out.push_back(Value::map(std::move(m)));
  }
  return Value::vector(std::move(out));
}

std::vector<score::EnclosingFunction> functions_from_value(const Value& value) {
  if (value.kind() != Value::Kind::vector) throw std::invalid_argument("functions that are not a list");
  const auto integer = [](const Value& m, const char* name) {
    const Value* v = member(m, name);
    if (!v || v->kind() != Value::Kind::integer) throw std::invalid_argument(std::string("a function without ") + name);
    return v->as_int();
  };
  std::vector<score::EnclosingFunction> out;
  for (const Value& m : value.items()) {
    if (m.kind() != Value::Kind::map) throw std::invalid_argument("a function that is not a map");
    score::EnclosingFunction fn;
    fn.function.name = text_member(m, "name");
    fn.function.start_line = static_cast<int>(integer(m, "start-line"));
    fn.function.end_line = static_cast<int>(integer(m, "end-line"));
    fn.function.body = text_member(m, "body");
    fn.function.function_type = optional_text(m, "function-type");
    fn.start_column = integer(m, "start-column");
    fn.end_column = integer(m, "end-column");
    if (const Value* size = member(m, "active-code-size"); size && size->kind() == Value::Kind::integer)
      fn.active_code_size = size->as_int();
    out.push_back(std::move(fn));
  }
  return out;
}

}  // namespace veltarion::devtools::ide::request_analysis
