#pragma once

// The editor requests whose work reads text the editor sent (a review of a buffer, a delta of
// two tokens, the functions of a buffer for refactoring candidates), run in an analysis process
// of the server's pool instead of the server itself: that process runs under the analysis
// memory ceiling, so a text whose analysis goes past it fails its own request, with the reason,
// while the process is replaced and the server keeps serving. Each answer is the text the same
// work writes in the server. The server still keeps the whole reviews of given content (an
// unchanged buffer is answered without an analysis process); the parse and measure entries of
// the editor's reviews stay in the process that reviewed the file, to which the pool sends the
// file's next review.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltarion/devtools/score.hpp"
#include "veltarion/devtools/vcs/review_context.hpp"
#include "veltarion/util/value.hpp"
#include "veltarion/util/workers.hpp"

namespace veltarion::devtools::ide::request_analysis {

using Json = nlohmann::ordered_json;

// The review of `options` (path, file name, content, repository, cache folder) under `context`,
// written as the editor server writes a review. Throws WorkerFailed (with the failure's own
// message when the analysis failed inside).
std::string review(util::workers::WorkerPool& pool, const vcs::ReviewContext& context,
                   const std::optional<vcs::RulesProblem>& last_problem, const score::ReviewOptions& options);

// decode_and_diff_scores of the request's params, written: "null" when there is nothing to
// report.
std::string delta(util::workers::WorkerPool& pool, const Json& params);

// score::extract_functions in an analysis process.
std::vector<score::EnclosingFunction> enclosing_functions(util::workers::WorkerPool& pool, std::string_view file_name,
                                                          std::string_view content,
                                                          const std::vector<std::int64_t>& line_numbers,
                                                          std::int64_t max_functions);

// The analysis process's side: a request with :editor-request.
util::Value handle_in_worker(const util::Value& request);

// The functions as they cross between the processes, and back.
util::Value to_value(const std::vector<score::EnclosingFunction>& functions);
std::vector<score::EnclosingFunction> functions_from_value(const util::Value& value);

}  // namespace veltarion::devtools::ide::request_analysis
