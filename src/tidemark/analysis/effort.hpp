#pragma once

// How the history of each file (entity) is spread over the people who changed it: the
// revisions each author took part in, the main developer of each file, and the fractal value
// of its fragmentation (0 for a single author, towards 1 as work spreads over many authors of
// similar weight), by revisions or by added lines.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tidemark/analysis/commit_record.hpp"
#include "veltarion/util/value.hpp"

namespace tidemark::analysis {

// A table: column names in order and rows with one value per column.
struct AnalysisResult {
  std::vector<std::string> header;
  std::vector<std::vector<veltarion::util::Value>> values;
  bool operator==(const AnalysisResult&) const = default;
};

}  // namespace tidemark::analysis

namespace tidemark::analysis::effort {

using Key = std::optional<std::string>;

// [author, contribution, entity total]: distinct revisions, or added lines.
struct EffortTriple {
  Key author;
  std::int64_t contribution = 0;
  std::int64_t total = 0;
  bool operator==(const EffortTriple&) const = default;
};

struct EntityEffort {
  Key entity;
  std::vector<EffortTriple> triples;
  bool operator==(const EntityEffort&) const = default;
};

// Records grouped by a field, each group in input order, groups in order of first record.
using Groups = std::vector<std::pair<Key, CommitRecords>>;
Groups group_by_entity(const CommitRecords& records);
Groups group_by_author(const CommitRecords& records);

// One entity effort per entity group, in group order; authors in order of their first record.
std::vector<EntityEffort> sum_effort_by_author(const Groups& entity_groups);
// (entity, author, author revisions, entity revisions) per triple.
std::vector<std::vector<veltarion::util::Value>> normalize_effort(const EntityEffort& effort);

// Header entity, author, author-revs, total-revs; rows by entity. The options are not read.
AnalysisResult as_revisions_per_author(const CommitRecords& records, const veltarion::util::Value& options = {});
// Header entity, main-dev, added, total-added, ownership (added and total count revisions); the
// author with most revisions wins, the first author group on a tie.
AnalysisResult as_main_developer_by_revisions(const CommitRecords& records, const veltarion::util::Value& options = {});

// Records whose added or deleted count text differs from "0" (binary files' "-" included).
CommitRecords modifying_commits_in(const CommitRecords& records);

struct FractalRecord {
  Key name;
  double fractal_value = 0;
  std::int64_t total = 0;
  std::int64_t n_authors = 0;
};
// 1 - sum of squared shares, exact until rounded to hundredths.
FractalRecord as_fractal_value(const EntityEffort& effort);

// Header entity, fractal-value, total-revs, n-authors: most fragmented first, ties by more
// authors, then by larger total.
AnalysisResult as_revisions_based_entity_fragmentation(const CommitRecords& records,
                                                        const veltarion::util::Value& options = {});
// The same weighed by added lines, header ending total-loc; entities without added lines have no row.
AnalysisResult as_entity_fragmentation(const CommitRecords& records, const veltarion::util::Value& options = {});

}  // namespace tidemark::analysis::effort
