#pragma once

// The single-file review: refuse a file type no reviewer handles, resolve where the content
// comes from, score it under the file's rules and directives, and present the score with the
// interpretations of the rules that actually cost points. Also the functions that enclose
// given lines of a file, shortest first.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "hotspots_lumora/languages/front_end/parsed_function.hpp"
#include "veltarion/cache/core.hpp"
#include "hotspots_lumora/recommendations/brivance/refactoring/function_extractor.hpp"
#include "hotspots_lumora/recommendations/brivance_analysis.hpp"
#include "hotspots_lumora/recommendations/brivance_interpretations.hpp"
#include "hotspots_lumora/recommendations/language_biomarker_rules.hpp"
#include "veltarion/devtools/vcs/review_context.hpp"
#include "veltarion/devtools/vcs/review_input.hpp"

namespace hotspots_lumora::recommendations::module_code_properties {
struct CohesionRead;
}  // namespace hotspots_lumora::recommendations::module_code_properties

namespace veltarion::devtools::score {

using hotspots_lumora::recommendations::brivance::refactoring::EnclosingFunction;
using hotspots_lumora::recommendations::brivance_analysis::ScoreResult;
using hotspots_lumora::recommendations::brivance_interpretations::Interpretation;

struct ReviewOptions : vcs::ReviewOptions {
  std::optional<std::string> cache_path{};  // folder of the per-file caches; none: no cache file
  bool include_extra_internals = false;     // also return the score record and the content
  // The kept interpretations themselves in `findings`, for a reader that reshapes them at once
  // (the editor's review): `review`, their JSON form, is then left empty.
  bool findings_as_records = false;
  // A long-lived parse and measure cache behind the per-file caches (a server's): consulted
  // when they lack an entry, and given what the review used.
  cache::CachePtr shared_cache{};
};

// One parsed function with its trimmed range (1-based lines and columns).
struct ScoreFunction {
  std::optional<std::string> name;
  std::int64_t start_line = 0;
  std::int64_t end_line = 0;
  std::int64_t start_column = 1;
  std::int64_t end_column = 1;
  friend bool operator==(const ScoreFunction&, const ScoreFunction&) = default;
};

// The pipeline's result with the analysis name, the scored (directive-applied) properties and
// the parsed functions.
struct ScoreRecord {
  ScoreResult result;
  std::vector<ScoreFunction> fns;
};

struct ReviewResult {
  std::optional<double> score;                // null for a file without a positive score
  std::vector<nlohmann::ordered_json> review;  // pruned, narrowed interpretations
  std::optional<ScoreRecord> raw_score;       // only with include_extra_internals
  std::optional<std::string> content;         // only with include_extra_internals
  std::optional<std::vector<Interpretation>> findings;  // only with findings_as_records: `review`'s records
};

// `score` and `review`; `content` too when it is present.
nlohmann::ordered_json to_json(const ReviewResult& result);

// What the rule resolution reads of a review context: its custom rule sets.
hotspots_lumora::recommendations::RulesContext rules_context_of(const vcs::ReviewContext& context);

// The supported extensions in their fixed order, each with its dot.
const std::vector<std::string>& supported_extensions();

// Above 1.1 floored to two decimals; lower scores keep every digit; nothing for a score that
// is not positive.
std::optional<double> presentable_score(std::optional<double> high_resolution_score);

// Raises the user-facing unsupported file-type error unless `path` (else `file_name`) names a
// supported file type.
void scorable(const vcs::ReviewOptions& options);

std::vector<ScoreFunction> to_score_functions(std::string_view content,
                                              const hotspots_lumora::languages::ParsedFunctions& fns);

// Nothing when the pipeline produced no code properties.
std::optional<ScoreRecord> with_content(const vcs::ReviewContext& context, const vcs::AnalysisInput& input);
// The same for a text whose functions are already parsed: the file's rule set, its directives,
// the measures and the score, exactly as the review resolves and applies them; with what a
// cohesion reading beside the scan gave, where one ran (module_code_properties.hpp).
std::optional<ScoreRecord> score_parsed(
    const vcs::ReviewContext& context, const std::string& name, const std::string& content,
    const hotspots_lumora::languages::ParsedFunctions& fns,
    hotspots_lumora::recommendations::module_code_properties::CohesionRead* cohesion_read = nullptr);

// ---- texts with no code

// Nothing but white space, after a UTF-8 byte-order mark if there is one.
bool blank_text(std::string_view text);

// What a blank text's review gave: the scan's functions and the score record.
struct BlankReview {
  hotspots_lumora::languages::ParsedFunctions functions;
  std::optional<ScoreRecord> record;
};

// The review this thread last kept for the same blank text in a file of the same extension and
// the same kind (test code or not); nothing for a text that is not blank, a long one, or a
// context whose custom rules could tell file names apart. Its record carries the name it was
// kept under: named_blank_record gives it the name asked for.
const BlankReview* kept_blank_review(const vcs::ReviewContext& context, std::string_view name,
                                     std::string_view content);
// Keeps a full review's result for kept_blank_review; does nothing where that would give nothing.
void keep_blank_review(const vcs::ReviewContext& context, std::string_view name, std::string_view content,
                       const hotspots_lumora::languages::ParsedFunctions& fns, const std::optional<ScoreRecord>& record);
std::optional<ScoreRecord> named_blank_record(const BlankReview& kept, const std::string& name);

bool visible_large_method(const Interpretation& interpretation);
std::vector<nlohmann::ordered_json> prune_review(const hotspots_lumora::recommendations::brivance::PenaltyList& penalties,
                                                 const std::vector<Interpretation>& interpretations);
// The interpretations prune_review keeps, as records.
std::vector<Interpretation> kept_interpretations(const hotspots_lumora::recommendations::brivance::PenaltyList& penalties,
                                                 std::vector<Interpretation> interpretations);
ReviewResult to_review_return_object(std::optional<ScoreRecord> record, const vcs::ReviewContext& context,
                                     const std::string& content, const ReviewOptions& options);

// The printed cache key of a file: its information without the content, named by its cache
// file name when it has one.
std::string cache_key(const vcs::FileInfo& info);

ReviewResult review(const vcs::ReviewContext& context, const ReviewOptions& options);
ReviewResult review(const vcs::ReviewContext& context, const ReviewOptions& options, std::istream& standard_input);
// The same review without any cache of its own.
ReviewResult server_review(const vcs::ReviewContext& context, const ReviewOptions& options);
ReviewResult server_review(const vcs::ReviewContext& context, const ReviewOptions& options,
                           std::istream& standard_input);

// Every extension a parser handles, without dots, blank-separated (for shell completion).
std::string generate_vx_completion_output();

// ---- enclosing functions

inline constexpr std::int64_t kDefaultMaxFunctions = 10;

// One number, a comma-separated text of numbers, or anything else (absent, a flag).
using LineNo = std::variant<std::monostate, std::int64_t, std::string, bool>;

struct EnclosingOptions {
  std::optional<std::string> path{};
  std::optional<std::string> file_name{};
  LineNo line_no{};
  std::optional<std::int64_t> max_functions{};
};

// The file at `path`, else all of standard input; "Error reading file ..." when unreadable.
std::string content_of(const std::optional<std::string>& path, std::istream& standard_input);

// A part that is not a decimal 32-bit integer raises std::invalid_argument (not user-facing).
std::vector<std::int64_t> line_numbers_of(const LineNo& line_no);

std::vector<EnclosingFunction> extract_functions(std::string_view file_name, std::string_view content,
                                                 const std::vector<std::int64_t>& line_numbers,
                                                 std::optional<std::int64_t> max_functions = std::nullopt);
std::vector<EnclosingFunction> enclosing_functions(const EnclosingOptions& options);
std::vector<EnclosingFunction> enclosing_functions(const EnclosingOptions& options, std::istream& standard_input);

}  // namespace veltarion::devtools::score
