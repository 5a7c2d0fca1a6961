#pragma once

// The editor's review of one file: the review entry's presented findings reshaped into the
// `Review` record (file-level code smells, smells grouped by the largest function that holds
// them, highlight ranges), the score data wrapped into the `raw-score` token a later delta
// hands back, and the last problem of the repository's rules file. Keeps no state.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "veltarion/devtools/score.hpp"
#include "veltarion/devtools/vcs/review_context.hpp"
#include "veltarion/util/lru_map.hpp"

namespace veltarion::devtools::ide {

// The review options of an editor request or a command line: `path`, `file-name`,
// `file-content`, `repo-path` and `cache-path`; other fields are ignored.
score::ReviewOptions review_options_from(const nlohmann::ordered_json& options);

// Builds the context of `repo_path` (else the working directory's repository), reviews the
// file (standard input when neither path nor content is given) and returns the validated
// `Review`. Failures of the review entry and "Error converting data" reach the caller.
nlohmann::ordered_json review(const score::ReviewOptions& options);
nlohmann::ordered_json review(const score::ReviewOptions& options, std::istream& standard_input);

// What a long-running server keeps between single-file reviews: the parse and measure cache
// it shares with its workspace reviews (behind the per-file caches), and whole reviews of
// given content under everything they depend on (rules, options, content, model version).
// A server that sends its reviews as text gives `write` (the text of a review as it goes out):
// then only that text is kept, and a warm hit hands it back as it stands, with no copy of the
// record and no writing again.
struct WarmReview {
  nlohmann::ordered_json review;  // null when the review is kept written
  std::string written;
};
//
// A server that also gives `splice` (text `write` gave of a part of a review, wrapped so that
// `write` puts it in place as it stands) keeps each function's group of smells written, by
// everything the group is made of (the function's name, range and lines, its smells): after an
// edit only the groups that changed are made, checked and written again.
struct KeptFunctionGroup;
class WrittenTokens;
struct WarmCaches {
  cache::CachePtr shared_cache;
  std::shared_ptr<util::LruMap<std::string, std::shared_ptr<const WarmReview>>> reviews;
  std::function<std::string(const nlohmann::ordered_json&)> write;
  std::function<nlohmann::ordered_json(std::string)> splice{};
  std::shared_ptr<util::LruMap<std::string, std::shared_ptr<const KeptFunctionGroup>>> groups{};
  std::shared_ptr<WrittenTokens> tokens{};  // with `groups`
};
// The memory the whole reviews may take (util::approximate_bytes of a record, the length of a
// written one), and the written function groups.
inline constexpr std::size_t kWarmReviewBytes = std::size_t{16} << 20;
inline constexpr std::size_t kWarmGroupBytes = std::size_t{8} << 20;
WarmCaches make_warm_caches(cache::CachePtr shared_cache,
                            std::function<std::string(const nlohmann::ordered_json&)> write = {},
                            std::function<nlohmann::ordered_json(std::string)> splice = {});

// The record; `warm` must not write its reviews.
nlohmann::ordered_json review(const score::ReviewOptions& options, std::istream& standard_input,
                              const WarmCaches& warm);
// The review as kept: its written text when `warm` writes, else its record. With `elsewhere`
// (for caches that write), a review not kept is made by it instead, as the text made_review
// would write (in an analysis process, say, so that no text can take this one's memory).
using ReviewElsewhere = std::function<std::string(
    const vcs::ReviewContext& context, const std::optional<vcs::RulesProblem>& last_problem,
    const score::ReviewOptions& options)>;
std::shared_ptr<const WarmReview> warm_review(const score::ReviewOptions& options, std::istream& standard_input,
                                              const WarmCaches& warm, const ReviewElsewhere& elsewhere = {});
// The review made now under `context` (no whole review kept or looked up), with the parse and
// measure cache `options` name: what warm_review keeps.
std::shared_ptr<const WarmReview> made_review(const vcs::ReviewContext& context,
                                              const std::optional<vcs::RulesProblem>& last_problem,
                                              const score::ReviewOptions& options, std::istream& standard_input,
                                              const WarmCaches& warm);

// The reshaping alone, not validated. `result` needs the score record and the content
// (include_extra_internals). A smell that no function holds is shown at file level.
nlohmann::ordered_json to_review(const score::ReviewResult& result, const std::optional<vcs::RulesProblem>& problem);

// The token's value: {:raw-score <score record or nil>, :function-level-code-smells [...]}.
util::Value raw_score_token_value(const score::ReviewResult& result,
                                  const nlohmann::ordered_json& function_level_code_smells);
// The same, with the smells already in their value form (util::from_json of the JSON form).
util::Value raw_score_token_value(const score::ReviewResult& result, util::Value function_level_code_smells);

}  // namespace veltarion::devtools::ide
