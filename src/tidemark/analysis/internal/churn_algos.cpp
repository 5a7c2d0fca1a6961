/*
 * Sums line counts and counts distinct revisions over commit records, combining them into one
 * churn row per group. Callers pick the field through a selector such as loc_added or rev. Counts
 * remain text until as_int reads them, where the "-" of a binary file becomes 0.
 */
#include "tidemark/analysis/internal/churn_algos.hpp"

#include <set>
#include <stdexcept>

#include "tidemark/analysis/math.hpp"
#include "veltarion/util/number.hpp"

namespace tidemark::analysis::churn_algos {

std::int32_t as_int(std::string_view text) { return text == "-" ? 0 : veltarion::util::as_int(text); }

std::optional<std::int32_t> as_int(const std::optional<std::string>& text) {
  // Absent stays absent instead of becoming 0, which lets total_churn tell a missing count from a
  // binary file's "-" and throw.
  if (!text) return std::nullopt;
  return as_int(std::string_view(*text));
}

std::optional<std::string> loc_added(const CommitRecord& r) { return r.loc_added; }
std::optional<std::string> loc_deleted(const CommitRecord& r) { return r.loc_deleted; }
std::optional<std::string> rev(const CommitRecord& r) { return r.rev; }

std::int64_t total_churn(const CountSelector& selector, const CommitRecords& records) {
  math::Number sum = 0;
  for (const auto& r : records) {
    const auto n = as_int(selector(r));
    if (!n) throw std::invalid_argument("Cannot add an absent line count");
    sum = sum + math::Number(*n);
  }
  return sum.as_integer();
}

// Absent values together count as one: revs "a", "a" and absent give 2.
std::int32_t count_distinct_in(const FieldSelector& field, const CommitRecords& records) {
  std::set<std::optional<std::string>> seen;
  for (const auto& r : records) seen.insert(field(r));
  return static_cast<std::int32_t>(seen.size());
}

std::int32_t revisions_in(const CommitRecords& records) { return count_distinct_in(rev, records); }

ChurnRow statistics_for_group_entry(const std::optional<std::string>& group, const CommitRecords& records) {
  const std::int64_t added = total_churn(loc_added, records);
  const std::int64_t deleted = total_churn(loc_deleted, records);
  // Negative when more was deleted than added: 3 added and 10 deleted give -7.
  const std::int64_t net = (math::Number(static_cast<long long>(added)) - math::Number(static_cast<long long>(deleted))).as_integer();
  return {group, added, deleted, net, revisions_in(records)};
}

std::vector<ChurnRow> sum_by_group(const Grouping& grouping) {
  std::vector<ChurnRow> rows;
  rows.reserve(grouping.size());
  for (const auto& [key, records] : grouping) rows.push_back(statistics_for_group_entry(key, records));
  return rows;
}

}  // namespace tidemark::analysis::churn_algos
