#pragma once

// Developer congestion: how many developers changed a file in the month before a moment, and
// how fragmented their work was (the fractal value, 0 for a single developer). A live review
// mines no history and carries the neutral record.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::developer_congestion {

// One changed file of one mined commit, as far as congestion reads it.
struct CommitChange {
  std::string date;  // "yyyy-MM-dd"
  std::optional<std::string> author;
  std::string entity;
  std::string rev;
  std::string loc_added;  // digits, or "-" for a binary file
  std::string loc_deleted;
};

// Maps an author's aliases to one identity.
using AuthorResolver = std::function<CommitChange(CommitChange)>;

using TimePoint = std::chrono::sys_seconds;

// One author, fractal value 0.0.
Congestion no_congestion_score();

// 00:00 UTC of the same calendar day.
TimePoint date_from(TimePoint t);
// A year-month-day text at 00:00 UTC; std::invalid_argument for any other text.
TimePoint string_to_date(const std::string& text);
// The change's day is on or after / on or before the cut-off.
bool change_after(TimePoint cut_off, const CommitChange& change);
bool change_before(TimePoint cut_off, const CommitChange& change);

// All changes taken as one file: the number of authors with line changes and the fractal value
// of their distinct revisions; 0 authors and 0.0 without such changes.
Congestion congestion_stats(std::vector<CommitChange> changes);

// The congestion of the calendar month up to `now` (both end days included), authors resolved.
Congestion monthly_contributing_devs(TimePoint now, const AuthorResolver& resolver,
                                     const std::vector<CommitChange>& changes);

}  // namespace hotspots_lumora::recommendations::developer_congestion
