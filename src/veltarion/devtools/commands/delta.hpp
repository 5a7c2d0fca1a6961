#pragma once

// `vx delta`: reviews the files a change touched (the working tree, the staged content, two
// revisions, or the files opened in Perforce), compares each file's Brivance score before and
// after, and reports new, degraded, improved and fixed issues for people or tools, with an
// exit code a git hook or a build can fail on.

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltarion/cli/command_table.hpp"
#include "veltarion/delta/score_diff.hpp"
#include "veltarion/devtools/vcs/changed_files.hpp"
#include "veltarion/devtools/vcs/review_context.hpp"
#include "veltarion/util/workers.hpp"

namespace veltarion::devtools::commands::delta {

using veltarion::delta::FileDelta;
using Json = nlohmann::ordered_json;

// Runs `work(i)` for every i below `count`; where it runs is the mapper's choice, but each
// result must land at its own index. The default runs on `workers()` threads.
using ParallelFor = std::function<void(std::size_t count, const std::function<void(std::size_t)>& work)>;
// VX_DELTA_WORKERS when set to a positive number, else the machine's processor count.
unsigned workers();
ParallelFor thread_pool(unsigned threads);

// Scores one changed file's sides and diffs the two scores (the delta before clean-up).
using ScoreFile = std::function<FileDelta(const std::optional<veltarion::delta::FileSide>& old_side,
                                          const std::optional<veltarion::delta::FileSide>& new_side)>;
// In this process, under the context's rules.
ScoreFile score_here(const vcs::ReviewContext& context);
// In the pool's worker processes, under the context's rules: the same deltas as score_here.
// A worker that crashes, hangs or runs out of memory fails the call (WorkerFailed).
ScoreFile score_in_workers(util::workers::WorkerPool& pool, const vcs::ReviewContext& context);
// The worker's side: one request of score_in_workers.
util::Value handle_score_request(const util::Value& request);
// Ends the process (the internal worker mode of `vx`).
[[noreturn]] void run_worker(const util::workers::WorkerArguments& arguments);

bool eligible_changed_file(const vcs::ChangedFile& changed);
std::vector<vcs::ChangedFile> sort_by_decreasing_new_content_size(std::vector<vcs::ChangedFile> files);
// `scoped_names`: the changed files are named "<repository>/<path>" (the git reader), so the
// findings name them without the scope; Perforce names are local paths and stay whole.
std::vector<FileDelta> file_changes_to_findings(const std::vector<vcs::ChangedFile>& changed, const ParallelFor& pool,
                                               const ScoreFile& score, bool scoped_names = true);
// The findings of the change under the working directory's rules, scored on `workers` worker
// processes (this process alone when one would do: one worker, or at most one eligible file).
std::vector<FileDelta> review_changes(const std::vector<vcs::ChangedFile>& changed, unsigned workers,
                                      bool scoped_names = true);
Json metadata_for(const std::vector<vcs::ChangedFile>& changed, const std::vector<FileDelta>& deltas);

bool some_new_issues(const std::vector<FileDelta>& deltas);
std::int32_t hashed_file_name(std::string_view name);
Json anonymize(const std::vector<FileDelta>& deltas);

std::string explain_delta_targets(const Json& opts);
std::string explain_included_files(const Json& opts);
std::string empty_findings_message(const Json& metadata);
// Asks until an answer ends the process: "y" exits 0, "n" exits 1. Input that ends first
// counts as "n", so a hook without a terminal never lets a failing commit through.
void get_user_input(const std::string& message, std::istream& in);

void delta_cmd(const cli::ParseResult& result);
void print_help();
cli::DispatchEntry dispatch_table_entry();

}  // namespace veltarion::devtools::commands::delta
