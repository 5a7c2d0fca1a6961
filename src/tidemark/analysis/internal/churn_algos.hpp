#pragma once

// Line counts of commit records as integers, and sums of added lines, deleted lines and
// distinct revisions per group of records.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tidemark/analysis/commit_record.hpp"

namespace tidemark::analysis::churn_algos {

// A count as text: "-" (a binary file) is 0, anything else a decimal 32-bit integer with an
// optional sign; otherwise std::invalid_argument (the number-format error).
std::int32_t as_int(std::string_view text);
inline std::int32_t as_int(const char* text) { return as_int(std::string_view(text)); }
// Counts that are integers already pass unchanged, absent ones stay absent.
inline std::int64_t as_int(std::int64_t n) { return n; }
std::optional<std::int32_t> as_int(const std::optional<std::string>& text);

// The count a selector takes from a record.
using CountSelector = std::function<std::optional<std::string>(const CommitRecord&)>;
using FieldSelector = std::function<std::optional<std::string>(const CommitRecord&)>;

std::optional<std::string> loc_added(const CommitRecord& r);
std::optional<std::string> loc_deleted(const CommitRecord& r);
std::optional<std::string> rev(const CommitRecord& r);

// The sum of the selected counts ("long overflow" beyond 64 bits); an absent count is a type
// error (std::invalid_argument).
std::int64_t total_churn(const CountSelector& selector, const CommitRecords& records);
// Distinct values of a field; records without it share the one absent value.
std::int32_t count_distinct_in(const FieldSelector& field, const CommitRecords& records);
std::int32_t revisions_in(const CommitRecords& records);

struct ChurnRow {
  std::optional<std::string> group;
  std::int64_t added = 0;
  std::int64_t deleted = 0;
  std::int64_t net = 0;
  std::int32_t revisions = 0;
  bool operator==(const ChurnRow&) const = default;
};

using Grouping = std::vector<std::pair<std::optional<std::string>, CommitRecords>>;

ChurnRow statistics_for_group_entry(const std::optional<std::string>& group, const CommitRecords& records);
// One row per group entry, in the grouping's order.
std::vector<ChurnRow> sum_by_group(const Grouping& grouping);

}  // namespace tidemark::analysis::churn_algos
