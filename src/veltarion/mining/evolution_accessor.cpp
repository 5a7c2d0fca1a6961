/*
 * Reads single fields out of a mined commit record. Both counts go through one conversion, while
 * the binary test looks at the raw value, because "-" and a real 0 come out of that conversion as
 * the same 0.
 */
#include "veltarion/mining/evolution_accessor.hpp"

#include "tidemark/analysis/internal/churn_algos.hpp"


namespace veltarion::mining {

namespace {

// A line count: text parsed as a 32-bit decimal integer, "-" as 0, a number unchanged.
std::optional<std::int64_t> as_count(const nlohmann::ordered_json& v) {
  if (v.is_string()) return tidemark::analysis::churn_algos::as_int(std::string_view(v.get_ref<const std::string&>()));
  if (v.is_number()) return v.get<std::int64_t>();
  // An unset count is JSON null and ends here, so it stays distinct from a count of 0.
  return std::nullopt;
}

bool is_binary_marker(const nlohmann::ordered_json& v) { return v.is_string() && v.get_ref<const std::string&>() == "-"; }

}  // namespace

// The reference points into the record, so the record must outlive its use.
const std::optional<std::string>& revision(const VcsCommit& commit) { return commit.rev; }
const std::optional<std::string>& revision_date(const VcsCommit& commit) { return commit.date; }
const std::optional<std::string>& file_name(const VcsCommit& commit) { return commit.entity; }
std::optional<std::int64_t> added_churn(const VcsCommit& commit) { return as_count(commit.loc_added); }
std::optional<std::int64_t> deleted_churn(const VcsCommit& commit) { return as_count(commit.loc_deleted); }
bool binary_content(const VcsCommit& commit) {
  return is_binary_marker(commit.loc_added) || is_binary_marker(commit.loc_deleted);
}

}  // namespace veltarion::mining
