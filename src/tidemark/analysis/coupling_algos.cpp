/*
 * Splits commit records into one change set per revision, expands each set within the size limit
 * into its distinct file pairs, and counts revisions from those pairs. The lists made by
 * co_changing_by_revision suit both module_by_revs and coupling_frequencies, so a revision skipped
 * for its size counts in neither. A file that changed alone shows up only as a self pair:
 * module_by_revs needs it to count that revision, while coupling_frequencies leaves it out.
 */
#include "tidemark/analysis/coupling_algos.hpp"

#include <algorithm>
#include <set>

#include "veltarion/util/strings.hpp"

namespace tidemark::analysis::coupling_algos {

namespace {

using veltarion::util::Value;

bool entity_less(const Entity& a, const Entity& b) {
  // An absent entity sorts before a present one and two absent ones are equivalent, which keeps
  // this a strict weak ordering, as std::set and std::map require.
  if (!a || !b) return !a && b;
  return veltarion::util::utf16_less(*a, *b);
}

struct EntityLess {
  bool operator()(const Entity& a, const Entity& b) const { return entity_less(a, b); }
};
struct PairLess {
  bool operator()(const Pair& a, const Pair& b) const {
    if (entity_less(a.first, b.first)) return true;
    if (entity_less(b.first, a.first)) return false;
    return entity_less(a.second, b.second);
  }
};

// The option's value when it is a natural integer; otherwise the assertion failure that names
// the check and the local it was read into.
std::int64_t natural_option(const Value& options, const char* option, const char* check, const char* local) {
  const Value* v = options.get(Value::keyword(option));
  if (!v || v->kind() != Value::Kind::integer || v->as_int() < 0)
    throw AssertionError(std::string("Assert failed: (s/valid? :tidemark.analysis.coupling-algos/") + check + " " + local + ")");
  return v->as_int();
}

std::vector<Pair> as_co_changing_modules(const std::vector<Entity>& entities) {
  std::vector<Pair> pairs;
  std::set<Pair, PairLess> seen;
  for (const auto& a : entities)
    for (const auto& b : entities) {
      // The double loop meets both (a, b) and (b, a); sorting the two gives them one key, so files
      // A and B yield (A,A), (A,B) and (B,B).
      Pair p = entity_less(b, a) ? Pair{b, a} : Pair{a, b};
      if (seen.insert(p).second) pairs.push_back(std::move(p));
    }
  return pairs;
}

}  // namespace

std::vector<CommitRecords> as_entities_by_revision(const CommitRecords& records) {
  std::vector<CommitRecords> sets;
  std::map<Entity, std::size_t> index;
  for (const auto& r : records) {
    // The size before insertion is the position the new set will take. Records of one revision
    // need not be adjacent, and those without a rev share one set.
    const auto [it, fresh] = index.try_emplace(r.rev, sets.size());
    if (fresh) sets.emplace_back();
    CommitRecord reduced;
    reduced.rev = r.rev;
    reduced.entity = r.entity;
    sets[it->second].push_back(std::move(reduced));
  }
  return sets;
}

std::vector<Entity> entities_in_rev(const CommitRecords& change_set) {
  std::vector<Entity> entities;
  entities.reserve(change_set.size());
  for (const auto& r : change_set) entities.push_back(r.entity);
  return entities;
}

bool exceeds_max_changeset_size(const Value& max_size, const std::vector<Entity>& entities) {
  if (max_size.kind() != Value::Kind::integer || max_size.as_int() < 0)
    throw AssertionError("Assert failed: (s/valid? :tidemark.analysis.coupling-algos/maxchangesetsize max-size)");
  // Repeated entities count each time, and the limit itself is allowed: with a maximum of 30, a
  // set of 30 stays and one of 31 is skipped.
  return static_cast<std::int64_t>(entities.size()) > max_size.as_int();
}

std::vector<std::vector<Pair>> co_changing_by_revision(const CommitRecords& records, const Value& options) {
  const Value* max = options.get(Value::keyword("max-changeset-size"));
  const Value max_size = max ? *max : Value();
  std::vector<std::vector<Pair>> result;
  for (const auto& change_set : as_entities_by_revision(records)) {
    const auto entities = entities_in_rev(change_set);
    if (exceeds_max_changeset_size(max_size, entities)) continue;
    result.push_back(as_co_changing_modules(entities));
  }
  return result;
}

std::vector<Entity> modules_in_one_rev(const std::vector<Pair>& pairs) {
  std::vector<Entity> modules;
  std::set<Entity, EntityLess> seen;
  for (const auto& [a, b] : pairs)
    for (const Entity* e : {&a, &b})
      if (seen.insert(*e).second) modules.push_back(*e);
  return modules;
}

// Each file is counted once per revision however many of its pairs it appears in, because
// modules_in_one_rev removes repeats first.
std::map<Entity, std::int64_t> module_by_revs(const std::vector<std::vector<Pair>>& co_changing) {
  std::map<Entity, std::int64_t> revs;
  for (const auto& pairs : co_changing)
    for (const auto& m : modules_in_one_rev(pairs)) ++revs[m];
  return revs;
}

std::vector<std::pair<Pair, std::int64_t>> coupling_frequencies(const std::vector<std::vector<Pair>>& co_changing) {
  std::map<Pair, std::int64_t, PairLess> counts;
  for (const auto& pairs : co_changing)
    for (const auto& p : pairs)
      if (p.first != p.second) ++counts[p];
  return {counts.begin(), counts.end()};
}

bool within_threshold(const Value& options, const math::Number& revs, const math::Number& shared_revs,
                      const math::Number& coupling) {
  // All four options are read before the first comparison, so a bad one throws even when the
  // revisions alone would fail the test.
  const auto min_revs = natural_option(options, "min-revs", "minrevs", "min-revs");
  const auto min_shared = natural_option(options, "min-shared-revs", "minsharedrevs", "min-shared-revs");
  const auto min_coupling = natural_option(options, "min-coupling", "mincoupling", "min-coupling");
  const auto max_coupling = natural_option(options, "max-coupling", "maxcoupling", "max-coupling");
  const auto n = [](std::int64_t v) { return math::Number(static_cast<long long>(v)); };
  if (!(revs >= n(min_revs))) return false;
  if (!(shared_revs >= n(min_shared))) return false;
  // The lower bound takes the unrounded degree: 50.5 fails a minimum of 51 yet passes a maximum of
  // 50.
  if (!(coupling >= n(min_coupling))) return false;
  // The degree is compared rounded down with the upper bound only.
  return math::floor(coupling) <= n(max_coupling);
}

}  // namespace tidemark::analysis::coupling_algos
