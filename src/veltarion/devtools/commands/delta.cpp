/*
 * Scores changed files before and after a change and reports the differences. delta_cmd picks git
 * or Perforce; either path collects the changes, filters them by the file options, has
 * review_changes score them, logs telemetry and then prints. Scoring happens in this process or in
 * worker processes that answer through handle_score_request; both hide behind a ScoreFile
 * function, so file_changes_to_findings serves either. Output goes through standard_output inside
 * with_output. Printing can end the process through end_process, so anything that must happen in
 * such a run has to come before it.
 */
#include "veltarion/devtools/commands/delta.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <spdlog/spdlog.h>

#include "veltarion/cli/entry.hpp"
#include "veltarion/devtools/analysis_ceiling.hpp"
#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/delta_formatting.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/file_selection.hpp"
#include "veltarion/devtools/formatting.hpp"
#include "veltarion/devtools/result_writer.hpp"
#include "veltarion/devtools/score.hpp"
#include "veltarion/devtools/telemetry.hpp"
#include "veltarion/devtools/vcs/git.hpp"
#include "veltarion/devtools/vcs/review_context.hpp"

namespace veltarion::devtools::commands::delta {
namespace {

namespace fmt_ = formatting;
using vcs::ChangedFile;
using veltarion::delta::FileSide;
using util::Value;

using result_writer::carrying_output;
using result_writer::standard_output;
using result_writer::with_output;

// An option counts as set unless it is absent, null or false. The value itself is not judged: a
// string or a number, even 0, counts as set.
bool set(const Json& opts, const char* name) {
  auto it = opts.find(name);
  return it != opts.end() && !it->is_null() && !(it->is_boolean() && !it->get<bool>());
}

// Uses the same test for absence as set, then gives strings as they are and other values as JSON
// text, so a bare true reads as "true".
std::optional<std::string> text(const Json& opts, const char* name) {
  auto it = opts.find(name);
  if (it == opts.end() || it->is_null() || (it->is_boolean() && !it->get<bool>())) return std::nullopt;
  return it->is_string() ? it->get<std::string>() : it->dump();
}

// A side without a name means the file does not exist on that side, as with an added or deleted
// file. A name without content is scored as an empty file.
std::optional<veltarion::delta::FileSide> side_of(const vcs::AnalysisInput& in) {
  if (!in.name) return std::nullopt;
  return veltarion::delta::FileSide{*in.name, in.content.value_or("")};
}

// The wire form of a side is nil or a vector of exactly two strings, name then content.
// side_of_value reads it back, so both have to change together.
Value side_value(const std::optional<FileSide>& side) {
  if (!side) return Value();
  return Value::vector({Value(side->name), Value(side->content)});
}

// Nil is a valid answer and means no file; any other shape throws instead of being scored as a
// missing side.
std::optional<FileSide> side_of_value(const Value& v) {
  if (v.is_nil()) return std::nullopt;
  if (v.kind() != Value::Kind::vector || v.items().size() != 2 || v.items()[0].kind() != Value::Kind::string ||
      v.items()[1].kind() != Value::Kind::string)
    throw std::invalid_argument("Scoring request with a malformed file");
  return FileSide{v.items()[0].as_string(), v.items()[1].as_string()};
}

Json deltas_json(const std::vector<FileDelta>& deltas) {
  Json out = Json::array();
  for (const auto& d : deltas) out.push_back(veltarion::delta::to_json(d));
  return out;
}

// The process may end right after printing (exit code on findings, the answer to the
// question); the output file is not closed then, so flush it first.
void end_process(int code) {
  standard_output() << std::flush;
  cli::exit(code);
}

// Only json and edn produce output; for another format nothing but the flush happens. The line
// break is added here for EDN alone.
void print_machine(const Json& value, const Json& opts) {
  const auto format = text(opts, "output-format");
  const bool pretty = set(opts, "pretty");
  std::ostream& out = standard_output();
  if (format == std::optional<std::string>("json")) {
    out << fmt_::generate_json(value, pretty);
  } else if (format == std::optional<std::string>("edn")) {
    out << fmt_::generate_edn(value, pretty) << "\n";
  }
  out << std::flush;
}

void present_machine_readable(const std::vector<FileDelta>& deltas, const Json& metadata, const Json& opts) {
  fmt_::disable_colors();
  Json results = deltas_json(deltas);
  if (set(opts, "include-metadata")) {
    print_machine(Json{{"metadata", metadata}, {"results", std::move(results)}}, opts);
  } else {
    print_machine(results, opts);
  }
}

// Called after the findings are printed, and only where show_findings has seen a new issue, so
// improvements alone do not lead to exit code 1.
void exit_on_findings(const Json& opts) {
  if (set(opts, "git-hook") || set(opts, "error-on-warnings")) end_process(1);
}

void present_findings(const std::vector<FileDelta>& deltas, const Json& metadata) {
  std::ostream& out = standard_output();
  if (deltas.empty()) {
    out << empty_findings_message(metadata) << "\n";
    return;
  }
  delta_formatting::pprint_findings(out, deltas);
  delta_formatting::explain_issues_in(out, deltas);
}

// Serves hooks, prompts and machine-readable runs, which stay silent when there is no new issue.
// The exception is output-format with include-metadata: the object is then printed anyway, so that
// a consumer can read the status, and the exit code is left alone.
void show_findings(const std::vector<FileDelta>& deltas, const Json& metadata, const Json& opts) {
  const bool news = some_new_issues(deltas);
  if (set(opts, "output-format")) {
    if (news) {
      present_machine_readable(deltas, metadata, opts);
      exit_on_findings(opts);
    } else if (set(opts, "include-metadata")) {
      present_machine_readable(deltas, metadata, opts);
    }
    return;
  }
  if (!news) return;
  fmt_::disable_colors();
  delta_formatting::pprint_findings(standard_output(), deltas);
  // Either answer ends the process from within the question, y with code 0 and n with code 1, so
  // the exit below decides for runs without interactive.
  if (set(opts, "interactive")) get_user_input("vx check failed, do you still want to commit? [y/n]", std::cin);
  exit_on_findings(opts);
}

void print_verbose(const std::vector<FileDelta>& deltas, const Json& metadata, const Json& opts) {
  std::ostream& out = standard_output();
  out << explain_delta_targets(opts) << "\n" << explain_included_files(opts) << "\n\n";
  present_findings(deltas, metadata);
}

void log_telemetry(const std::vector<FileDelta>& deltas, const Json& opts, const char* vcs_kind) {
  telemetry::log_event("veltarion.devtools.commands.delta/analysis-success",
                       {{"review", anonymize(deltas)}, {"opts", opts}, {"vcs", vcs_kind}});
}

std::optional<std::filesystem::path> output_path(const Json& opts) {
  if (auto o = text(opts, "output")) return std::filesystem::path(*o);
  return std::nullopt;
}

// The matcher is built once, before the loop over the files, because building it may read the path
// list from standard input, which can be consumed only once.
std::vector<ChangedFile> filtered(std::vector<ChangedFile> files, const Json& opts) {
  const auto matcher = file_selection::change_set_matcher(file_selection::file_filter_inputs(opts, std::cin));
  std::erase_if(files, [&](const ChangedFile& f) { return !matcher(f); });
  return files;
}

void git_review(const Json& opts) {
  const ParallelFor pool = thread_pool(workers());
  vcs::ChangeOptions change;
  change.staged = set(opts, "staged");
  change.branch_a = text(opts, "branch-a");
  change.branch_b = text(opts, "branch-b");
  // Reading the contents is one git process per side: spread it over the pool too.
  const vcs::git_changes::ReadAll read_all = [&](const std::vector<vcs::ChangeEntry>& entries,
                                                 const std::function<ChangedFile(const vcs::ChangeEntry&)>& read) {
    // The vector gets its full size first, so each index writes to its own slot without a lock and
    // the files keep the order of the entries.
    std::vector<ChangedFile> files(entries.size());
    pool(entries.size(), [&](std::size_t i) { files[i] = read(entries[i]); });
    return files;
  };
  // Filtering comes before scoring and before metadata_for, so files left out by the file options
  // are neither scored nor counted.
  const auto changed = filtered(vcs::git_changes::changed_files(change, read_all), opts);
  const auto deltas = review_changes(changed, workers());
  const Json metadata = metadata_for(changed, deltas);
  // Logged before printing, because a run with findings can end the process inside with_output and
  // would not reach a call placed after it.
  log_telemetry(deltas, opts, "git");
  with_output(output_path(opts), [&] {
    if (set(opts, "git-hook") || set(opts, "output-format") || set(opts, "interactive") ||
        set(opts, "error-on-warnings")) {
      show_findings(deltas, metadata, opts);
    } else {
      print_verbose(deltas, metadata, opts);
    }
    standard_output() << std::flush;
  });
}

// Follows the same steps as git_review, but its changes come from Perforce and it passes
// scoped_names as false, so the findings keep the full local path that clean-up would otherwise
// shorten.
void p4_review(const Json& opts) {
  const auto changed = filtered(vcs::perforce::changed_files(), opts);
  const auto deltas = review_changes(changed, workers(), /*scoped_names=*/false);
  const Json metadata = metadata_for(changed, deltas);
  log_telemetry(deltas, opts, "perforce");
  with_output(output_path(opts), [&] {
    if (set(opts, "output-format")) {
      if (set(opts, "include-metadata") || some_new_issues(deltas)) present_machine_readable(deltas, metadata, opts);
    } else {
      std::ostream& out = standard_output();
      out << "Performing delta analysis on files found by the " << fmt_::bold("p4 opened") << " command\n\n";
      present_findings(deltas, metadata);
      out << "\n";
    }
    standard_output() << std::flush;
  });
}

// Shared by print_help and dispatch_table_entry, so an option added here appears in the help and
// is accepted by the parser together. The handlers look options up by these exact names through
// set and text.
cli::OptionSpec option_table() {
  using cli::Coerce;
  return {
      {"staged", "Examine only staged content.", Coerce::Boolean, {}, {}},
      {"interactive",
       "Run command with interactive mode, forcing user input for findings.  For more info try " +
           fmt_::command("vx docs interactive") + ".",
       Coerce::None, {}, {}},
      {"file", "Limit analysis to files (repeatable; globs supported)", Coerce::String, 'f', {}, "file"},
      {"file-list", "Newline-separated paths from a file, or - for stdin", Coerce::String, {}, {}, "file"},
      {"null", "File-list entries are NUL-separated", Coerce::Boolean, {}, {}},
      {"output", "Write results to a file instead of stdout", Coerce::String, 'o', {}, "file"},
      {"include-metadata", "Wrap machine-readable output in an object with brief scope metadata.", Coerce::Boolean,
       {}, {}},
      {"error-on-warnings",
       "Quit with non-zero exit code if there was any Brivance finding. (Note that the default behavior is exiting "
       "with code 0 unconditionally)",
       Coerce::Boolean, {}, {}},
      {"git-hook", "Run as a git hook. For more info try " + fmt_::command("vx docs git-hooks") + ".", Coerce::Boolean,
       {}, {}},
      {"output-format",
       "Output in " + fmt_::bold("json") + " or " + fmt_::bold("edn") + " format. Default is human-readable.",
       Coerce::Keyword, {}, {}, "format"},
      {"pretty", "Use in conjunction with --format to pretty-print the output.", Coerce::Boolean, {}, {}},
      {"verbose", "Verbose output", Coerce::Boolean, {}, {}},
      {"help", "Show this help", Coerce::None, 'h', {}},
  };
}

// MurmurHash3 x86 32-bit, seed 0, of one 32-bit block.
std::int32_t murmur3_int(std::uint32_t k) {
  auto rotl = [](std::uint32_t x, int r) { return (x << r) | (x >> (32 - r)); };
  std::uint32_t h = 0;
  k *= 0xcc9e2d51u;
  k = rotl(k, 15);
  k *= 0x1b873593u;
  h ^= k;
  h = rotl(h, 13);
  h = h * 5 + 0xe6546b64u;
  // The input length in bytes is mixed in at this point, and it is 4 because the input is a single
  // 32-bit block. The shifts and multiplications after it spread each input bit over the whole
  // result.
  h ^= 4;
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  h ^= h >> 16;
  return static_cast<std::int32_t>(h);
}

// UTF-16 code units of UTF-8 text, for the polynomial string hash.
std::vector<std::uint16_t> utf16_units(std::string_view s) {
  std::vector<std::uint16_t> units;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::uint32_t cp = c;
    std::size_t n = 1;
    // The bounds tests keep the continuation bytes inside the string. A lead byte at the very end
    // matches no branch and becomes one unit with the byte's own value, so malformed text still
    // advances by at least one byte and the loop ends.
    if (c >= 0xF0 && i + 3 < s.size() + 0) {
      cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
      n = 4;
    } else if (c >= 0xE0 && i + 2 < s.size()) {
      cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
      n = 3;
    } else if (c >= 0xC0 && i + 1 < s.size()) {
      cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
      n = 2;
    }
    // Code points past 0xFFFF need a surrogate pair. For U+1F600 the rest is 0xF600; its upper
    // bits, 0x3D, give 0xD83D and its lower ten bits, 0x200, give 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      units.push_back(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(static_cast<std::uint16_t>(cp));
    }
    i += n;
  }
  return units;
}

}  // namespace

// Only a positive number from the environment is taken; 0, a negative number or text that does not
// parse leads to the processor count. stoi stops at the first character that is no digit, so "4x"
// means 4.
unsigned workers() {
  if (auto v = config::getenv("VX_DELTA_WORKERS")) {
    try {
      const int n = std::stoi(*v);
      if (n > 0) return static_cast<unsigned>(n);
    } catch (const std::exception&) {
      // Not a number: the default.
    }
  }
  // hardware_concurrency may return 0 when the count is unknown, and the lower bound of 1 keeps
  // the work running then.
  return std::max(1u, std::thread::hardware_concurrency());
}

// Returns a function that runs work(0) to work(count - 1) and comes back only when all threads are
// done. Threads are started per call and never outnumber the items: 8 threads and 3 items start 3.
// With one thread or one item the work runs in order on the calling thread, and an exception
// leaves at once.
ParallelFor thread_pool(unsigned threads) {
  return [threads](std::size_t count, const std::function<void(std::size_t)>& work) {
    const unsigned n = static_cast<unsigned>(std::min<std::size_t>(threads, count));
    if (n <= 1) {
      for (std::size_t i = 0; i < count; ++i) work(i);
      return;
    }
    std::atomic<std::size_t> next{0};
    std::mutex failure_mutex;
    std::exception_ptr failure;
    auto run = carrying_output([&] {
      // Each thread draws the next index from the shared counter, so no index is handed out twice
      // and a slow item does not hold up the others.
      for (std::size_t i = next++; i < count; i = next++) {
        try {
          work(i);
        } catch (...) {
          // An exception that left a thread would terminate the program, so the first one is kept
          // for the caller and later ones are dropped. Moving the counter to count stops further
          // items from starting; those already running still finish.
          std::lock_guard lock(failure_mutex);
          if (!failure) failure = std::current_exception();
          next = count;
        }
      }
    });
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < n; ++t) pool.emplace_back(run);
    // The threads refer to the counter, the mutex and the caller's work by reference, so all of
    // them are joined before the failure is thrown on and these locals go away.
    for (auto& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
  };
}

// Both sides have to pass, so a rename from an unsupported to a supported type is left out. A
// missing name is passed on as nullopt, and can_compute_delta decides about it.
bool eligible_changed_file(const ChangedFile& changed) {
  auto ok = [](const vcs::AnalysisInput& side) {
    return veltarion::delta::can_compute_delta(side.name ? std::optional<std::string_view>(*side.name) : std::nullopt);
  };
  return ok(changed.old_side) && ok(changed.new_side);
}

// Sorts largest first, so that long work starts early and small files fill the remaining time.
// Size is counted in UTF-16 units, not bytes, and is computed once per file because it walks the
// whole content. A file without new content has size 0.
std::vector<ChangedFile> sort_by_decreasing_new_content_size(std::vector<ChangedFile> files) {
  auto size = [](const ChangedFile& f) { return f.new_side.content ? utf16_units(*f.new_side.content).size() : 0; };
  std::vector<std::pair<std::size_t, ChangedFile>> keyed;
  keyed.reserve(files.size());
  for (auto& f : files) keyed.emplace_back(size(f), std::move(f));
  // An ascending stable sort followed by a reversal turns ties around: sizes a=5, b=9, c=5 come
  // out as b, c, a. A plain descending stable sort would give b, a, c and so change the order of
  // the output.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::reverse(keyed.begin(), keyed.end());
  files.clear();
  for (auto& [_, f] : keyed) files.push_back(std::move(f));
  return files;
}

// The rules are built once, when the function is made, and shared by all its calls.
ScoreFile score_here(const vcs::ReviewContext& context) {
  return [rules = score::rules_context_of(context)](const std::optional<FileSide>& old_side,
                                                    const std::optional<FileSide>& new_side) {
    return veltarion::delta::score_and_diff_files(rules, old_side, new_side);
  };
}

// The context is turned into text once and sent with each request, since a worker has no other
// source for the rules. The returned function holds the pool by reference and must not outlive it.
ScoreFile score_in_workers(util::workers::WorkerPool& pool, const vcs::ReviewContext& context) {
  return [&pool, context = vcs::to_json(context).dump()](const std::optional<FileSide>& old_side,
                                                         const std::optional<FileSide>& new_side) {
    const Value answer = pool.call(Value::map({{Value::keyword("context"), Value(context)},
                                               {Value::keyword("old"), side_value(old_side)},
                                               {Value::keyword("new"), side_value(new_side)}}));
    try {
      return veltarion::delta::file_delta_from_value(answer);
    } catch (const std::invalid_argument& e) {
      // An answer that cannot be decoded is reported as a worker failure, so review_changes
      // handles it in the same place as other worker failures.
      throw util::workers::WorkerFailed(std::string("The analysis process answered what does not decode: ") +
                                        e.what());
    }
  };
}

Value handle_score_request(const Value& request) {
  // The rules come along with every file of a run but are compiled once per worker.
  static std::string last_text;
  static std::optional<ScoreFile> last_score;
  const Value* context = request.get(Value::keyword("context"));
  if (!context || context->kind() != Value::Kind::string) throw std::invalid_argument("Scoring request without rules");
  // The text is compared whole, so a worker builds the rules again only when the context differs.
  // last_text is set after the build succeeds; if parsing throws, the old text and the old scorer
  // still belong together.
  if (!last_score || context->as_string() != last_text) {
    last_score = score_here(vcs::context_from_json(Json::parse(context->as_string())));
    last_text = context->as_string();
  }
  auto side = [&](const char* name) {
    // A missing key and a nil value both mean that the file has no such side.
    const Value* v = request.get(Value::keyword(name));
    return v ? side_of_value(*v) : std::nullopt;
  };
  return veltarion::delta::to_value((*last_score)(side("old"), side("new")));
}

void run_worker(const util::workers::WorkerArguments& arguments) {
  // A worker reports through its answers only: nothing is logged, nothing is sent anywhere.
  spdlog::set_level(spdlog::level::off);
  util::workers::serve(handle_score_request, arguments.memory_limit_bytes);
}

std::vector<FileDelta> review_changes(const std::vector<ChangedFile>& changed, unsigned workers, bool scoped_names) {
  const vcs::ReviewContext context = vcs::build_context();
  // Only eligible files are scored, so they alone set the number of processes: 8 workers and 3
  // eligible files give 3 processes. With none or one, scoring stays in this process and no worker
  // is started.
  const auto eligible = static_cast<std::size_t>(std::count_if(changed.begin(), changed.end(), eligible_changed_file));
  const auto processes = static_cast<std::size_t>(std::min<std::size_t>(workers, eligible));
  if (processes <= 1) return file_changes_to_findings(changed, thread_pool(1), score_here(context), scoped_names);
  // Parsing does not scale across threads of one process (one parse lock); it does across
  // processes. Each thread of the mapper waits on its own worker.
  util::workers::PoolOptions options;
  options.size = processes;
  // Each scoring worker's address space: the one-shot review's ceiling.
  options.memory_limit_bytes = static_cast<std::size_t>(config::analysis_memory_bytes());
  util::workers::WorkerPool pool(options);
  try {
    auto deltas = file_changes_to_findings(changed, thread_pool(static_cast<unsigned>(processes)),
                                           score_in_workers(pool, context), scoped_names);
    pool.stop();
    return deltas;
  } catch (const util::workers::WorkerFailed& e) {
    if (!e.out_of_memory()) throw;
    pool.stop();
    analysis_ceiling::exit_past_ceiling(e.what());
  }
}

// Returns the files that still have a delta after clean-up, in the order of the size sort and not
// in the order in which the threads finish.
std::vector<FileDelta> file_changes_to_findings(const std::vector<ChangedFile>& changed, const ParallelFor& pool,
                                               const ScoreFile& score, bool scoped_names) {
  std::vector<ChangedFile> eligible;
  for (const auto& f : changed) {
    if (eligible_changed_file(f)) eligible.push_back(f);
  }
  eligible = sort_by_decreasing_new_content_size(std::move(eligible));
  // There is one slot per file, sized up front, so threads write without a lock. A slot stays
  // empty when cleanup_diff leaves nothing to report, and the loop at the end skips it.
  std::vector<std::optional<FileDelta>> results(eligible.size());
  pool(eligible.size(), [&](std::size_t i) {
    FileDelta raw = score(side_of(eligible[i].old_side), side_of(eligible[i].new_side));
    // The name is copied here because raw is moved from on the next line.
    const std::optional<std::string> name = raw.name;
    results[i] = veltarion::delta::cleanup_diff(std::move(raw));
    // Clean-up drops a repository scope; a name with none (a local path) keeps every segment.
    if (results[i] && !scoped_names) results[i]->name = name;
  });
  std::vector<FileDelta> deltas;
  for (auto& r : results) {
    if (r) deltas.push_back(std::move(*r));
  }
  return deltas;
}

// The tests run from the widest cause to the narrowest, since an empty change set also has no
// eligible files and no deltas. Three changed files, one of them eligible and without findings,
// give no-issues-found with counts 3, 1 and 1.
Json metadata_for(const std::vector<ChangedFile>& changed, const std::vector<FileDelta>& deltas) {
  const auto eligible = static_cast<std::size_t>(std::count_if(changed.begin(), changed.end(), eligible_changed_file));
  std::string status = "issues-found";
  if (changed.empty()) {
    status = "no-files-modified";
  } else if (eligible == 0) {
    status = "no-applicable-changes";
  } else if (deltas.empty()) {
    status = "no-issues-found";
  }
  return Json{{"status", status},
              {"total-modified-file-count", changed.size()},
              {"brivance-eligible-file-count", eligible},
              {"checked-file-count", eligible}};
}

// Only introduced and degraded changes count as new. A delta can hold findings and still give
// false here, so this is not the same as testing for an empty list.
bool some_new_issues(const std::vector<FileDelta>& deltas) {
  for (const auto& d : deltas) {
    for (const auto& f : d.findings) {
      for (const auto& c : f.change_details) {
        if (c.change_type == "introduced" || c.change_type == "degraded") return true;
      }
    }
  }
  return false;
}

// The polynomial part is h * 31 + unit over the UTF-16 units, wrapping at 32 bits: "ab" gives 97 *
// 31 + 98 = 3105, which is then mixed by murmur3_int. A polynomial of 0 is returned unmixed.
std::int32_t hashed_file_name(std::string_view name) {
  std::uint32_t h = 0;
  for (auto unit : utf16_units(name)) h = h * 31u + unit;
  if (h == 0) return 0;
  return murmur3_int(h);
}

// Replaces the file name by its hash for telemetry; the other keys of the delta are copied as they
// are.
Json anonymize(const std::vector<FileDelta>& deltas) {
  Json out = Json::array();
  for (const auto& d : deltas) {
    Json j = veltarion::delta::to_json(d);
    Json anonymised = Json::object();
    for (auto& [key, value] : j.items()) {
      if (key == "name") {
        anonymised["hashed-file-name"] = hashed_file_name(d.name.value_or(""));
      } else {
        anonymised[key] = value;
      }
    }
    out.push_back(std::move(anonymised));
  }
  return out;
}

// The second branch matters only together with the first. With one branch, the current one is
// named as the other end.
std::string explain_delta_targets(const Json& opts) {
  const auto a = text(opts, "branch-a");
  const auto b = text(opts, "branch-b");
  std::string s = "Performing delta analysis ";
  if (a && b) return s + "between " + fmt_::bold(*a) + " and " + fmt_::bold(*b) + ".";
  if (a) return s + "between " + fmt_::bold(*a) + " and " + fmt_::bold(vcs::git_changes::current_branch()) + ".";
  return s + "on " + fmt_::bold("uncommitted changes.");
}

// The tests run from the most specific case down. With two branches the staged switch no longer
// changes the sentence, because two fixed states are compared.
std::string explain_included_files(const Json& opts) {
  const bool a = set(opts, "branch-a");
  const bool b = set(opts, "branch-b");
  const bool staged = set(opts, "staged");
  if (a && b) return "No uncommitted changed are included.";
  if (a && staged) return "Any staged changes are also included.";
  if (a) return "Any uncommitted changes are also included.";
  if (staged) return "Only staged changes are included.";
  return "Both staged and non-staged changed are included.";
}

// The status values are those written by metadata_for, and a new one there would fall through to
// the last sentence.
std::string empty_findings_message(const Json& metadata) {
  const std::string status = metadata.value("status", "");
  if (status == "no-applicable-changes") return "No applicable code changes found.";
  if (status == "no-files-modified") return "No modified files to check.";
  return "No issues found in checked changes.";
}

// Asks until a line is exactly y or n; "Y" or "yes" brings the question again. The end of input
// counts as a refusal with code 1, which also keeps a run without a terminal from looping forever.
void get_user_input(const std::string& message, std::istream& in) {
  std::ostream& out = standard_output();
  for (;;) {
    out << message << "\n" << std::flush;
    std::string line;
    if (!std::getline(in, line)) {
      out << "Exiting.\n";
      end_process(1);
      return;
    }
    if (line == "y") {
      out << "Continuing...\n";
      end_process(0);
      return;
    }
    if (line == "n") {
      out << "Exiting.\n";
      end_process(1);
      return;
    }
    out << "Invalid input.\n";
  }
}

void delta_cmd(const cli::ParseResult& result) {
  const Json& opts = result.opts;
  // A pre-commit hook runs it on whatever a commit holds: the files it scores itself are held to
  // the ceiling a one-shot review is, and its workers each to the same.
  analysis_ceiling::bound_analysis_memory();
  try {
    // Git is tried first, so Perforce is used only when git is missing or the directory is outside
    // a working tree.
    if (vcs::available() && vcs::inside_git_working_tree()) {
      git_review(opts);
    } else if (vcs::perforce::available()) {
      p4_review(opts);
    } else {
      throw_at_user("Not inside a supported VCS root, or no valid VCS available.");
    }
  } catch (const std::exception& e) {
    // Only a failure from lack of resources becomes the ceiling exit; others, such as the message
    // for the user thrown above, pass on unchanged.
    if (!analysis_ceiling::out_of_resources(e)) throw;
    analysis_ceiling::exit_past_ceiling(e.what());
  }
  // Reached only when the review returns normally, not when an exception leaves this function.
  telemetry::flush_event_log();
}

void print_help() {
  std::ostream& out = std::cout;
  out << fmt_::bold("DESCRIPTION") << "\n"
      << "  Run a delta analysis. A delta analysis compares your current work against a\n"
      << "  previous state of your code. See also " << fmt_::command("vx docs git-hooks") << " and "
      << fmt_::command("vx docs interactive") << ".\n\n"
      << fmt_::bold("USAGE") << "\n"
      << "  $ vx delta [<options>] [<branch> [<branch>]]\n\n"
      << fmt_::bold("OPTIONS") << "\n"
      << cli::format_option_table(option_table()) << "\n\n"
      << fmt_::bold("EXAMPLES") << "\n"
      << "  $ vx delta                       Analyse all non-committed changes\n"
      << "  $ vx delta --file src/Server.js  Analyse one file \n"
      << "  $ vx delta -f 'src/**/*.ts'       Limit to files matching a glob\n"
      << "  $ vx delta --file-list files.txt  Filter using a path list file\n"
      << "  $ vx delta --output-format json  As above, but output in json format. Note that\n"
      << "                                   specifying any output-format will report new issues\n"
      << "                                   only - i.e. no improvents or explanations\n"
      << "  $ vx delta --output-format json --include-metadata\n"
      << "                                   As above, but wrap the result in an object with\n"
      << "                                   status and file counts for machine-readable consumers\n"
      << "  $ vx delta main                  Analyse changes against the main branch\n"
      << "  $ vx delta main feat             Analyse changes between two branches\n"
      << "  $ vx delta main~30 main          Analyse the latest 30 commits on main\n\n"
      << "  $ vx delta main --error-on-warnings  Quit with non-zero exit code if there was any Brivance finding."
      << std::flush;
}

// Up to two plain arguments are stored as branch-a and branch-b, in this order, so "main feat"
// compares main with feat.
cli::DispatchEntry dispatch_table_entry() {
  cli::DispatchEntry e;
  e.cmds = {"delta"};
  e.desc = "Perform a delta analysis in the current git repository";
  e.fn = cli::wrap_cmd(delta_cmd, print_help);
  e.option_table = option_table();
  e.args_to_opts = {"branch-a", "branch-b"};
  // The branches are not in the option table and have to be added to the accepted names by hand,
  // while the declared options are taken over from the table.
  std::vector<std::string> accepted{"branch-a", "branch-b"};
  for (const auto& name : cli::options_for(*e.option_table)) accepted.push_back(name);
  e.restrict_to = accepted;
  e.error_fn = cli::cmd_error_fn;
  // Gathers repeated file options, so that several -f arguments all take part in the filter.
  e.collect = {"file"};
  return e;
}

}  // namespace veltarion::devtools::commands::delta
