/*
 * Turns code-owners files into a stored document of globs and answers from it who owns a file. On
 * the mining side, mine_from_text_files finds, parses and rewrites one file per repository root
 * and writes the merged rows. On the lookup side, read_parsed_owners compiles that document once
 * and ownership_of walks the compiled rows, stopping at the first match. The two sides share only
 * the document, so the row order fixed while parsing is what decides ownership later.
 */
#include "veltarion/code_ownership/ownership.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <spdlog/spdlog.h>

#include "hotspots_lumora/languages/code_owners/code_owner_patterns.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "veltarion/delta/records.hpp"
#include "veltarion/errors/formatting.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/json.hpp"
#include "veltarion/util/regex.hpp"
#include "veltarion/validations/files_inside_repos.hpp"

namespace veltarion::code_ownership::ownership {

namespace {

namespace fs = std::filesystem;
using util::Json;

// Scans left to right and does not look again at text it has inserted. `from` must not be empty:
// an empty one is found at the same place forever and the loop would not end.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t at = 0;
  while (true) {
    const auto next = text.find(from, at);
    if (next == std::string_view::npos) break;
    out.append(text.substr(at, next - at)).append(to);
    at = next + from.size();
  }
  return out.append(text.substr(at));
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot read " + path.string());
  std::ostringstream out;
  out << in.rdbuf();
  // Only a read error counts as a failure. An empty file sets the fail bit of `out`, not of `in`,
  // and gives an empty string.
  if (in.bad()) throw std::runtime_error("Cannot read " + path.string());
  return out.str();
}

// The candidates as data prints them: ["CODEOWNERS" "docs/CODEOWNERS"].
std::string printed(const std::vector<std::string>& names) {
  std::vector<util::Value> items(names.begin(), names.end());
  return util::to_edn(util::Value::vector(std::move(items)));
}

// Items that are not strings are skipped without a message.
std::vector<std::string> texts_of(const util::Value& record, std::string_view key) {
  std::vector<std::string> out;
  for (const auto& v : delta::records::items_of(record, key))
    if (v.kind() == util::Value::Kind::string) out.push_back(v.as_string());
  return out;
}

}  // namespace

std::string replace_trailing_wildcard(std::string_view pattern) {
  std::string out(pattern);
  if (!out.empty() && out.back() == '/') out += "**";
  return out;
}

std::string expand_relative_glob(std::string_view pattern) {
  if (pattern.starts_with("**") || pattern.starts_with("/")) return std::string(pattern);
  if (pattern == "*") return "**";
  return "**/" + std::string(pattern);
}

std::string replace_escaped_hash(std::string_view pattern) { return replace_all(pattern, "\\#", "#"); }

std::string replace_escaped_spaces(std::string_view pattern) { return replace_all(pattern, "\\ ", " "); }

std::string codeowners_to_valid_glob(std::string_view pattern) {
  return replace_escaped_spaces(replace_escaped_hash(expand_relative_glob(replace_trailing_wildcard(pattern))));
}

// Compares the ending only, so both a bare name and the full path that
// parse_repository_ownership_from passes are recognised.
bool git_attributes_file(std::string_view ownership_file) { return ownership_file.ends_with("gitattributes"); }

std::vector<PatternEntry> parse_ownership_from(const Context& context, const std::string& ownership_file,
                                               std::string_view content) {
  const auto started = std::chrono::steady_clock::now();
  std::vector<PatternEntry> entries;
  try {
    for (auto& row : hotspots_lumora::languages::codeowners::code_owner_patterns(ownership_file, content))
      entries.push_back({codeowners_to_valid_glob(row.pattern), std::move(row.owners)});
  } catch (const util::Interrupted&) {
    throw;  // a cancelled analysis stops; it is no broken file
  } catch (const std::exception& e) {
    // The warning goes to the analysis report; the exception thrown after it makes
    // mine_from_text_files give up on the whole document.
    errors::reporting_policy::report_warning(
        context, {.description = "Code Ownership: failed to parse the file " + ownership_file,
                  .remedy = "Report this to Veltarion. Include a slice of the " + ownership_file +
                            " content to help us diagnose the error.",
                  .stack_trace = errors::formatting::readable_stack_trace_for(e),
                  .id = std::nullopt});
    throw hotspots_lumora::languages::ParseException("Code Ownership: failed to parse " + ownership_file +
                                                     "; cause: " + e.what());
  }
  if (!git_attributes_file(ownership_file)) std::reverse(entries.begin(), entries.end());
  const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started);
  spdlog::trace("Elapsed time: {} msecs", elapsed.count());
  return entries;
}

std::optional<std::string> find_existing_code_ownership_file_in(const std::vector<std::string>& candidates,
                                                                const std::string& repo_root) {
  for (const auto& name : candidates) {
    std::error_code error;
    const fs::path path = fs::path(repo_root) / name;
    // The overload with an error code does not throw: a candidate that cannot be examined counts
    // as absent and the next one is tried.
    if (fs::exists(path, error)) return path.string();
  }
  return std::nullopt;
}

std::map<std::string, std::vector<PatternEntry>> parse_repository_ownership_from(
    const Context& context, const std::vector<std::string>& candidates, const std::string& repo_root) {
  // This name is the key in the document and must equal the repository part that de_scope yields
  // in ownership_of, or the rows are never found.
  const std::string repo = tidemark::mining::final_segment(repo_root);
  const auto file = find_existing_code_ownership_file_in(candidates, repo_root);
  if (!file) {
    spdlog::info("{} {} {} {}", "No Code Ownership info found in repo = ", repo, ", expecting a file from: ",
                 printed(candidates));
    return {};
  }
  // Links resolved on both sides, so that neither "../" steps nor a link lead out unseen.
  validations::throw_on_non_child_path(fs::weakly_canonical(repo_root).string(), fs::weakly_canonical(*file).string());
  spdlog::info("{} {} {} {}", "Reading code ownership for ", repo, " from ", *file);
  return {{repo, parse_ownership_from(context, *file, read_text(*file))}};
}

void mine_from_text_files(const util::Value& project, const Context& context, const std::string& document_name) {
  const auto candidates = texts_of(project, "code-ownership-source-file-names");
  if (candidates.empty()) return;
  try {
    const auto roots = texts_of(project, "repo-paths");
    // Keyed by repository name: when two roots yield the same name, the rows of the later root
    // replace those of the earlier one.
    std::map<std::string, std::vector<PatternEntry>> merged;
    for (const auto& root : roots)
      for (auto& [repo, entries] : parse_repository_ownership_from(context, candidates, root))
        merged.insert_or_assign(repo, std::move(entries));
    // Without roots an existing document stays untouched. With roots but no ownership file in
    // them, an empty object is written, which replaces earlier rows.
    if (roots.empty()) return;
    Json document = Json::object();
    for (const auto& [repo, entries] : merged) {
      Json rows = Json::array();
      for (const auto& e : entries) rows.push_back({{"pattern", e.pattern}, {"owners", e.owners}});
      document[repo] = std::move(rows);
    }
    // Written only after all roots have been parsed, so a failure in one repository also keeps the
    // rows of the others out of the document.
    util::write(document, context.analysis_path_fn(document_name));
  } catch (const util::Interrupted&) {
    throw;
  } catch (const std::exception& e) {
    spdlog::error("{} {}",
                  "Code Ownership: failed to read and parse the code ownership. Consequence: ownership info will be "
                  "disabled.",
                  e.what());
  }
}

CompiledOwners read_parsed_owners(const Context& context, const std::string& document_name) {
  const auto document = util::read_when_exists(context.analysis_path_fn(document_name));
  CompiledOwners owners;
  // A missing document and one that is not an object both mean that no file has an owner.
  if (!document || !document->is_object()) return owners;
  for (const auto& [repo, rows] : document->items()) {
    auto& compiled = owners[repo];
    for (const auto& row : rows) {
      // A row without "pattern" throws out of this function, whereas a row without "owners" is
      // kept with an empty list and can still match.
      CompiledEntry entry;
      entry.matcher = std::make_shared<const tidemark::mining::GlobMatcher>(
          std::vector<std::string>{row.at("pattern").get<std::string>()}, false, util::RegexOptions::untrusted());
      entry.owners = row.value("owners", std::vector<std::string>{});
      compiled.push_back(std::move(entry));
    }
  }
  return owners;
}

std::vector<std::string> ownership_of(const CompiledOwners& owners, std::string_view scoped_file_name) {
  const auto [repo, path] = tidemark::mining::de_scope(scoped_file_name);
  const auto it = owners.find(repo);
  if (it == owners.end()) return {};
  const std::string rooted = "/" + path;
  // The first match ends the search even when its owner list is empty, so a row without owners
  // takes a file away from the more general rows stored after it.
  for (const auto& entry : it->second)
    if ((*entry.matcher)(rooted)) return entry.owners;
  return {};
}

}  // namespace veltarion::code_ownership::ownership
