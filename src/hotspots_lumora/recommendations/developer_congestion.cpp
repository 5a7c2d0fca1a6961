/*
 * Computes how many authors changed a file and how fragmented their work was. The monthly entry
 * point picks the changes dated within the last calendar month and resolves their authors, then
 * congestion_stats puts them under one entity name and hands them to the revisions-based
 * fragmentation analysis.
 */
#include "hotspots_lumora/recommendations/developer_congestion.hpp"

#include "tidemark/analysis/effort.hpp"
#include "tidemark/trends/dates.hpp"

namespace hotspots_lumora::recommendations::developer_congestion {

namespace {

using namespace std::chrono;

// The revisions-based fragmentation of all changes as one entity: its author count and
// fractal value, or 0 authors and 0.0 when no change modified lines.
Congestion revisions_based_fragmentation(const std::vector<CommitChange>& changes) {
  tidemark::analysis::CommitRecords records;
  records.reserve(changes.size());
  for (const auto& c : changes) records.push_back({c.entity, c.author, c.rev, c.loc_added, c.loc_deleted});
  const auto result = tidemark::analysis::effort::as_revisions_based_entity_fragmentation(records);
  if (result.values.empty()) return Congestion{0, 0.0};
  // Reading the first row is enough because congestion_stats gives every change the same entity.
  // Columns are read by position: 1 is the fractal value, 3 the author count.
  const auto& row = result.values.front();
  return Congestion{row[3].as_int(), row[1].as_double()};
}

}  // namespace

Congestion no_congestion_score() { return Congestion{1, 0.0}; }

TimePoint date_from(TimePoint t) { return TimePoint(floor<days>(t)); }

TimePoint string_to_date(const std::string& text) {
  return TimePoint{seconds{tidemark::trends::dates::string_to_date(text).instant_ms / 1000}};
}

// Negating the opposite comparison keeps a change dated on the cut-off day itself.
bool change_after(TimePoint cut_off, const CommitChange& change) { return !(string_to_date(change.date) < cut_off); }
bool change_before(TimePoint cut_off, const CommitChange& change) { return !(string_to_date(change.date) > cut_off); }

Congestion congestion_stats(std::vector<CommitChange> changes) {
  // The list is taken by value, so the caller's entity names stay as they were.
  for (auto& c : changes) c.entity = "The one";
  return revisions_based_fragmentation(changes);
}

Congestion monthly_contributing_devs(TimePoint now, const AuthorResolver& resolver,
                                     const std::vector<CommitChange>& changes) {
  year_month_day today{floor<days>(now)};
  year_month_day month_before = today - months{1};
  if (!month_before.ok()) month_before = month_before.year() / month_before.month() / last;  // 31 March -> end of February
  const TimePoint start{sys_days(month_before)};
  // For a now of 15 May 14:30 the range runs from 15 April 00:00 to 15 May 00:00. Changes carry a
  // day without a time, so those of 15 May still match.
  const TimePoint end = date_from(now);
  // Dates are tested before the resolver runs, so it is called just for changes in range; an empty
  // resolver leaves authors as given.
  std::vector<CommitChange> kept;
  for (const auto& c : changes)
    if (change_after(start, c) && change_before(end, c)) kept.push_back(resolver ? resolver(c) : c);
  return congestion_stats(std::move(kept));
}

}  // namespace hotspots_lumora::recommendations::developer_congestion
