#pragma once

// Building blocks of change coupling: the files (entities, also called modules) each revision
// changed, the pairs of files changing together, how many revisions each pair shares and each
// file has, and the option-checked threshold test for a coupling result. The degree of
// coupling itself is the caller's.

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tidemark/analysis/commit_record.hpp"
#include "tidemark/analysis/math.hpp"
#include "veltarion/util/value.hpp"

namespace tidemark::analysis::coupling_algos {

using Entity = std::optional<std::string>;
// Two entities in ascending order; equal ones form a self pair.
using Pair = std::pair<Entity, Entity>;

// "Assert failed: (s/valid? ...)" for an option that is not a natural integer.
struct AssertionError : std::logic_error {
  using std::logic_error::logic_error;
};

// The change set of a revision: its records reduced to rev and entity, in input order.
std::vector<CommitRecords> as_entities_by_revision(const CommitRecords& records);
std::vector<Entity> entities_in_rev(const CommitRecords& change_set);
bool exceeds_max_changeset_size(const veltarion::util::Value& max_size, const std::vector<Entity>& entities);

// Options are a map with keyword keys: max-changeset-size, min-revs, min-shared-revs,
// min-coupling, max-coupling, each a natural integer with no default.
std::vector<std::vector<Pair>> co_changing_by_revision(const CommitRecords& records, const veltarion::util::Value& options);
// The distinct entities of one revision's pairs, in order of first occurrence.
std::vector<Entity> modules_in_one_rev(const std::vector<Pair>& pairs);
std::map<Entity, std::int64_t> module_by_revs(const std::vector<std::vector<Pair>>& co_changing);
// (pair, shared revisions) for every pair of two different entities.
std::vector<std::pair<Pair, std::int64_t>> coupling_frequencies(const std::vector<std::vector<Pair>>& co_changing);

bool within_threshold(const veltarion::util::Value& options, const math::Number& revs, const math::Number& shared_revs,
                      const math::Number& coupling);

}  // namespace tidemark::analysis::coupling_algos
