#include "hotspots_lumora/recommendations/developer_congestion.hpp"

#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>

#include "veltarion/util/number.hpp"

namespace hotspots_lumora::recommendations::developer_congestion {

namespace {

using namespace std::chrono;

bool modifying(const CommitChange& c) { return c.loc_added != "0" || c.loc_deleted != "0"; }

// The revisions-based fractal value of one entity: 1 minus the sum of each author's squared
// share of the entity's distinct revisions, to two decimals.
Congestion revisions_based_fragmentation(const std::vector<CommitChange>& changes) {
  std::map<std::optional<std::string>, std::set<std::string>> revs_by_author;
  std::set<std::string> all_revs;
  for (const auto& c : changes) {
    if (!modifying(c)) continue;
    revs_by_author[c.author].insert(c.rev);
    all_revs.insert(c.rev);
  }
  if (revs_by_author.empty()) return Congestion{0, 0.0};
  const double total = static_cast<double>(all_revs.size());
  double squares = 0.0;
  for (const auto& [author, revs] : revs_by_author) {
    const double share = static_cast<double>(revs.size()) / total;
    squares += share * share;
  }
  return Congestion{static_cast<std::int64_t>(revs_by_author.size()),
                    veltarion::util::round_with_precision(2, 1.0 - squares)};
}

}  // namespace

Congestion no_congestion_score() { return Congestion{1, 0.0}; }

TimePoint date_from(TimePoint t) { return TimePoint(floor<days>(t)); }

TimePoint string_to_date(const std::string& text) {
  int y = 0;
  unsigned m = 0, d = 0;
  char dash1 = 0, dash2 = 0;
  const bool shaped = text.size() == 10 && std::sscanf(text.c_str(), "%4d%c%2u%c%2u", &y, &dash1, &m, &dash2, &d) == 5 &&
                      dash1 == '-' && dash2 == '-';
  const year_month_day ymd{year{y}, month{m}, day{d}};
  if (!shaped || !ymd.ok()) throw std::invalid_argument("Not a date (yyyy-MM-dd): " + text);
  return TimePoint{sys_days(ymd)};
}

bool change_after(TimePoint cut_off, const CommitChange& change) { return !(string_to_date(change.date) < cut_off); }
bool change_before(TimePoint cut_off, const CommitChange& change) { return !(string_to_date(change.date) > cut_off); }

Congestion congestion_stats(std::vector<CommitChange> changes) {
  for (auto& c : changes) c.entity = "The one";
  return revisions_based_fragmentation(changes);
}

Congestion monthly_contributing_devs(TimePoint now, const AuthorResolver& resolver,
                                     const std::vector<CommitChange>& changes) {
  year_month_day today{floor<days>(now)};
  year_month_day month_before = today - months{1};
  if (!month_before.ok()) month_before = month_before.year() / month_before.month() / last;  // 31 March -> end of February
  const TimePoint start{sys_days(month_before)};
  const TimePoint end = date_from(now);
  std::vector<CommitChange> kept;
  for (const auto& c : changes)
    if (change_after(start, c) && change_before(end, c)) kept.push_back(resolver ? resolver(c) : c);
  return congestion_stats(std::move(kept));
}

}  // namespace hotspots_lumora::recommendations::developer_congestion
