/*
 * Picks, out of one source file, the functions that can be offered for refactoring and turns each
 * into a validated JSON record. The entry point checks the options, then runs the work inside the
 * file cache. Code smells or delta changes are narrowed to those the preflight checks support,
 * reduced to line numbers and targets, and the lines go to the finder, whose functions are then
 * filtered by size. Both sources meet in `candidates`, so the size rule and the record's shape are
 * the same whichever of them supplied the lines.
 */
#include "veltarion/devtools/ide/refactor_core.hpp"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>

#include "tidemark/mining/file_patterns.hpp"
#include "veltarion/cache/core.hpp"
#include "veltarion/cache/per_file_cache.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/preflight.hpp"
#include "veltarion/devtools/ide/refactor_fields.hpp"
#include "veltarion/devtools/ide/refactor_schema.hpp"
#include "veltarion/devtools/ide/schemas.hpp"
#include "veltarion/devtools/score.hpp"

namespace veltarion::devtools::ide::refactor_core {

namespace {

using score::EnclosingFunction;

// Equality over both members is what `add_target` relies on: two smells of one category on one
// line make one target, while two categories on that line make two.
struct Target {
  Json category;
  std::int64_t line = 0;
  bool operator==(const Target&) const = default;
};

// A floating-point number does not count, so a line given as 12.0 yields nothing and its smell or
// change is skipped rather than rounded.
std::optional<std::int64_t> integer_field(const Json& record, const char* key) {
  const Json* v = present_field(record, key);
  if (!v || !v->is_number_integer()) return std::nullopt;
  return v->get<std::int64_t>();
}

// Anything but an array reads as an empty list, so callers can loop over a missing or mistyped
// field without a check of their own.
std::vector<Json> elements(const Json* list) {
  if (!list || !list->is_array()) return {};
  return {list->begin(), list->end()};
}

// Keeps the order of first appearance, which is also the order of the targets inside a candidate.
void add_target(std::vector<Target>& targets, Target t) {
  if (std::find(targets.begin(), targets.end(), t) == targets.end()) targets.push_back(std::move(t));
}

// Without content no function can be found; with it the file is parsed once, for no line too.
std::vector<EnclosingFunction> find_enclosing_functions(const std::vector<std::int64_t>& lines, const Json& options,
                                                        const std::string& file_name, const FunctionFinder& find) {
  const Json* content = present_field(options, "file-content");
  if (!content || !content->is_string()) return {};
  // The limit is the largest the type can hold, so that long functions are turned away by the size
  // check in `candidates` and not by a cut-off here.
  return find(file_name, content->get_ref<const std::string&>(), lines, std::numeric_limits<std::int64_t>::max());
}

Json range_of(const EnclosingFunction& fn) {
  return {{"start-line", fn.function.start_line},
          {"end-line", fn.function.end_line},
          {"start-column", fn.start_column},
          {"end-column", fn.end_column}};
}

Json to_fn_to_refactor(const EnclosingFunction& fn, const std::string& ext, const std::vector<Target>& targets) {
  Json range = range_of(fn);
  Json candidate = {{"name", fn.function.name}, {"body", fn.function.body}};
  // Left out rather than set to null when unknown, since the spec takes a string or no field.
  if (fn.function.function_type) candidate["function-type"] = *fn.function.function_type;
  candidate["file-type"] = ext;
  Json within = Json::array();
  for (const auto& t : targets) {
    if (fn.function.start_line <= t.line && t.line <= fn.function.end_line) {
      within.push_back({{"category", t.category}, {"line", t.line}});
    }
  }
  candidate["range"] = std::move(range);
  candidate["refactoring-targets"] = std::move(within);
  // Encoded after the other fields are in place, so the token carries the whole record except
  // itself. A field added below this line would be missing once the token is decoded.
  candidate["nippy-b64"] = refactor_schema::encode_b64(candidate);
  return validate_or_explain(refactor_schema::kFnToRefactor, candidate);
}

std::vector<Json> candidates(const std::vector<std::int64_t>& lines, const std::vector<Target>& targets,
                             const Json& options, const std::string& file_name, const std::string& ext,
                             const FunctionFinder& find) {
  std::vector<Json> out;
  for (const auto& fn : find_enclosing_functions(lines, options, file_name, find)) {
    Json sized = Json::object();
    if (fn.active_code_size) sized["active-code-size"] = *fn.active_code_size;
    // No verdict from the size check counts as a refusal. Functions keep the finder's order, which
    // gives the result its order.
    if (preflight::valid_active_code_size(ext, sized).value_or(false)) out.push_back(to_fn_to_refactor(fn, ext, targets));
  }
  return out;
}

std::vector<Json> from_review_code_smells(const Json& options, const std::string& file_name,
                                          const FunctionFinder& find) {
  const std::string ext = extension(file_name);
  std::vector<Json> smells;
  // An unsupported file type leaves the lists empty, yet the finder still runs when there is
  // content, so its parse errors surface for such files as well.
  if (preflight::is_supported(ext)) {
    smells = preflight::supported_code_smells(ext, elements(present_field(options, "code-smells")));
  }
  std::vector<std::int64_t> lines;
  std::vector<Target> targets;
  for (const auto& smell : smells) {
    // A smell without a start line has nothing to point at.
    const Json* range = present_field(smell, "highlight-range");
    const auto line = range ? integer_field(*range, "start-line") : std::nullopt;
    if (!line) continue;
    // Lines keep repeats where targets do not: two smells with equal category and line give two
    // lines but one target.
    lines.push_back(*line);
    add_target(targets, {*present_field(smell, "category"), *line});
  }
  return candidates(lines, targets, options, file_name, ext, find);
}

std::vector<Json> eligible_changes(const std::string& ext, const Json& delta) {
  std::vector<Json> changes;
  for (const auto& finding : elements(present_field(delta, "function-level-findings"))) {
    for (const auto& change : elements(present_field(finding, "change-details"))) {
      const Json* type = present_field(change, "change-type");
      const bool counts = type && (*type == "introduced" || *type == "degraded" || *type == "improved");
      if (counts && integer_field(change, "line") && preflight::supported_category(ext, change)) changes.push_back(change);
    }
  }
  return changes;
}

std::vector<Json> from_delta_result(const Json& options, const std::string& file_name, const FunctionFinder& find) {
  const std::string ext = extension(file_name);
  std::vector<Target> targets;
  if (preflight::is_supported(ext)) {
    for (const auto& change : eligible_changes(ext, *present_field(options, "delta-result"))) {
      add_target(targets, {*present_field(change, "category"), *integer_field(change, "line")});
    }
  }
  std::vector<std::int64_t> lines;
  // Taken from the targets after duplicates are gone, though a line with two categories still
  // appears twice.
  for (const auto& t : targets) lines.push_back(t.line);
  return candidates(lines, targets, options, file_name, ext, find);
}

}  // namespace

std::string extension(const std::string& file_name) {
  const std::string dotted = tidemark::mining::extension_of(file_name);
  // Drops the leading dot, ".cpp" becoming "cpp". The empty case is split off because `substr(1)`
  // throws on an empty string.
  return dotted.empty() ? dotted : dotted.substr(1);
}

std::vector<Json> fns_to_refactor(const Json& options) {
  return fns_to_refactor(options, [](std::string_view file_name, std::string_view content,
                                     const std::vector<std::int64_t>& lines, std::int64_t max_functions) {
    return score::extract_functions(file_name, content, lines, max_functions);
  });
}

std::vector<Json> fns_to_refactor(const Json& options, const FunctionFinder& find) {
  const Json* name = present_field(options, "file-name");
  // Checked ahead of the cache call, which needs the name for its file information.
  if (!name || !name->is_string()) throw_at_user("Missing file-name");
  const std::string file_name = name->get<std::string>();
  std::optional<std::filesystem::path> cache_path;
  if (const Json* p = present_field(options, "cache-path"); p && p->is_string()) cache_path = p->get<std::string>();
  return cache::with_file_cache(cache_path, cache::printed_file_info(util::Value(file_name)), cache::kFnStatsTag, [&] {
    if (present_field(options, "code-smells")) return from_review_code_smells(options, file_name, find);
    if (present_field(options, "delta-result")) return from_delta_result(options, file_name, find);
    throw_at_user("Missing code-smells or delta-result");
  });
}

}  // namespace veltarion::devtools::ide::refactor_core
