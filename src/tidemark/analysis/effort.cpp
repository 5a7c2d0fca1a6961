/*
 * Measures how the work on each entity is divided among its authors and returns the results as
 * tables. Records are grouped by entity and then by author into EntityEffort values, whose triples
 * set an author's contribution beside the entity's total. The revision tables get these from
 * sum_effort_by_author, while as_entity_fragmentation builds its own from added lines. Both
 * fragmentation tables then go through as_fractal_value and share one ordering. Groups keep the
 * order of first appearance, which decides ties for the main developer.
 */
#include "tidemark/analysis/effort.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "tidemark/analysis/internal/churn_algos.hpp"
#include "tidemark/analysis/math.hpp"
#include "veltarion/util/strings.hpp"

namespace tidemark::analysis::effort {

namespace {

using veltarion::util::Value;

Value cell(const Key& k) { return k ? Value(*k) : Value(); }

// Absent first, then texts in UTF-16 order.
bool key_less(const Key& a, const Key& b) {
  if (!a || !b) return !a && b;
  return veltarion::util::utf16_less(*a, *b);
}

template <class Field>
Groups group_by(const CommitRecords& records, Field field) {
  Groups groups;
  // Maps a key to its position in groups; a position stays valid when the vector grows, where a
  // pointer or reference would not.
  std::map<Key, std::size_t> index;
  for (const auto& r : records) {
    const Key& k = field(r);
    const auto [it, fresh] = index.try_emplace(k, groups.size());
    if (fresh) groups.push_back({k, {}});
    groups[it->second].second.push_back(r);
  }
  return groups;
}

std::int64_t distinct_revisions(const CommitRecords& records) { return churn_algos::revisions_in(records); }

// Needs at least one triple. Groups built by group_by hold at least one record, so their efforts
// have at least one author.
EffortTriple main_triple(const EntityEffort& effort) {
  // The first of the largest: a stable descending sort taken at its head.
  const auto best = std::max_element(effort.triples.begin(), effort.triples.end(),
                                     [](const EffortTriple& a, const EffortTriple& b) { return a.contribution < b.contribution; });
  auto first = effort.triples.begin();
  for (; first != effort.triples.end(); ++first)
    if (first->contribution == best->contribution) break;
  return *first;
}

AnalysisResult fragmentation(const std::vector<EntityEffort>& efforts, std::string total_column) {
  std::vector<FractalRecord> records;
  records.reserve(efforts.size());
  for (const auto& e : efforts) records.push_back(as_fractal_value(e));
  // The value compared is already rounded, so 0.499 and 0.501 tie at 0.5 and the number of authors
  // decides.
  std::stable_sort(records.begin(), records.end(), [](const FractalRecord& a, const FractalRecord& b) {
    return std::tie(a.fractal_value, a.n_authors, a.total) < std::tie(b.fractal_value, b.n_authors, b.total);
  });
  // Reversing the ascending order also reverses full ties: rows equal in all three fields come out
  // in the opposite of their input order, unlike with a stable descending sort.
  std::reverse(records.begin(), records.end());
  AnalysisResult result{{"entity", "fractal-value", std::move(total_column), "n-authors"}, {}};
  for (const auto& r : records)
    result.values.push_back({cell(r.name), Value(r.fractal_value), Value(static_cast<long long>(r.total)),
                             Value(static_cast<long long>(r.n_authors))});
  return result;
}

}  // namespace

Groups group_by_entity(const CommitRecords& records) {
  // The explicit return type keeps this a reference; a deduced one would copy the string for each
  // record.
  return group_by(records, [](const CommitRecord& r) -> const Key& { return r.entity; });
}

Groups group_by_author(const CommitRecords& records) {
  return group_by(records, [](const CommitRecord& r) -> const Key& { return r.author; });
}

std::vector<EntityEffort> sum_effort_by_author(const Groups& entity_groups) {
  std::vector<EntityEffort> efforts;
  efforts.reserve(entity_groups.size());
  for (const auto& [entity, records] : entity_groups) {
    // Counted over the entity's records, not added up from the authors: a revision listed under
    // two authors counts once here and once for each of them.
    const std::int64_t total = distinct_revisions(records);
    EntityEffort e{entity, {}};
    for (const auto& [author, mine] : group_by_author(records)) e.triples.push_back({author, distinct_revisions(mine), total});
    efforts.push_back(std::move(e));
  }
  return efforts;
}

std::vector<std::vector<Value>> normalize_effort(const EntityEffort& effort) {
  std::vector<std::vector<Value>> rows;
  for (const auto& t : effort.triples)
    rows.push_back({cell(effort.entity), cell(t.author), Value(static_cast<long long>(t.contribution)),
                    Value(static_cast<long long>(t.total))});
  return rows;
}

AnalysisResult as_revisions_per_author(const CommitRecords& records, const Value& /*options*/) {
  auto efforts = sum_effort_by_author(group_by_entity(records));
  std::stable_sort(efforts.begin(), efforts.end(),
                   [](const EntityEffort& a, const EntityEffort& b) { return key_less(a.entity, b.entity); });
  AnalysisResult result{{"entity", "author", "author-revs", "total-revs"}, {}};
  for (const auto& e : efforts)
    for (auto& row : normalize_effort(e)) result.values.push_back(std::move(row));
  return result;
}

AnalysisResult as_main_developer_by_revisions(const CommitRecords& records, const Value& /*options*/) {
  auto efforts = sum_effort_by_author(group_by_entity(records));
  std::stable_sort(efforts.begin(), efforts.end(),
                   [](const EntityEffort& a, const EntityEffort& b) { return key_less(a.entity, b.entity); });
  AnalysisResult result{{"entity", "main-dev", "added", "total-added", "ownership"}, {}};
  for (const auto& e : efforts) {
    const EffortTriple t = main_triple(e);
    // The division cannot meet a zero total, since a group has at least one record and even an
    // absent rev counts as one revision. Three of four revisions give 0.75.
    const double ownership = math::ratio_to_centi_float_precision(
        math::Number(static_cast<long long>(t.contribution)) / math::Number(static_cast<long long>(t.total)));
    result.values.push_back({cell(e.entity), cell(t.author), Value(static_cast<long long>(t.contribution)),
                             Value(static_cast<long long>(t.total)), Value(ownership)});
  }
  return result;
}

// A record is dropped only when both counts are "0". An absent count differs from "0", so such a
// record is kept.
CommitRecords modifying_commits_in(const CommitRecords& records) {
  CommitRecords kept;
  for (const auto& r : records)
    if (r.loc_added != "0" || r.loc_deleted != "0") kept.push_back(r);
  return kept;
}

// Contributions of 4 and 1 out of 5 give 1 - (16/25 + 1/25) = 0.32. Totals must not be zero, as
// they are the divisor of each share. The total is taken from the first triple because the triples
// of one entity all carry the same one; with no triples the value is 1 and both counts are 0.
FractalRecord as_fractal_value(const EntityEffort& effort) {
  mpq_class squares = 0;
  for (const auto& t : effort.triples) {
    const mpq_class share = math::Number::fraction(t.contribution, t.total).exact();
    squares += share * share;
  }
  const math::Number v{mpq_class(1 - squares)};
  return {effort.entity, math::ratio_to_centi_float_precision(v),
          effort.triples.empty() ? 0 : effort.triples.front().total, static_cast<std::int64_t>(effort.triples.size())};
}

AnalysisResult as_revisions_based_entity_fragmentation(const CommitRecords& records, const Value& /*options*/) {
  return fragmentation(sum_effort_by_author(group_by_entity(modifying_commits_in(records))), "total-revs");
}

AnalysisResult as_entity_fragmentation(const CommitRecords& records, const Value& /*options*/) {
  std::vector<EntityEffort> efforts;
  for (const auto& [entity, mine] : group_by_entity(modifying_commits_in(records))) {
    // Every count is read before any sum, so a malformed one fails the whole analysis.
    std::int64_t total = 0;
    // Holds the authors' sums until the entity total, which each triple needs, is known.
    std::vector<std::pair<Key, std::int64_t>> by_author;
    for (const auto& [author, theirs] : group_by_author(mine)) {
      // The deleted counts are parsed only for their errors and the result is discarded. An absent
      // deleted count passes here, while an absent added count makes total_churn throw.
      for (const auto& r : theirs) (void)churn_algos::as_int(r.loc_deleted);
      const std::int64_t added = churn_algos::total_churn(churn_algos::loc_added, theirs);
      by_author.emplace_back(author, added);
      total = (math::Number(static_cast<long long>(total)) + math::Number(static_cast<long long>(added))).as_integer();
    }
    // Keeps a zero divisor out of as_fractal_value; an entity with only deletions, or only binary
    // changes, ends here.
    if (total <= 0) continue;
    EntityEffort e{entity, {}};
    // An author who added no lines still gets a triple: it adds nothing to the squares but counts
    // in n-authors.
    for (const auto& [author, added] : by_author) e.triples.push_back({author, added, total});
    efforts.push_back(std::move(e));
  }
  return fragmentation(efforts, "total-loc");
}

}  // namespace tidemark::analysis::effort
