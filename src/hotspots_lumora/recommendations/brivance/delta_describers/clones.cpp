/*
 * Describes how the set of functions with repeated code, or with repeated assertion blocks,
 * changed between two revisions of a segment. Both rules read their function lists through
 * accessors that turn a missing segment into an empty list, so added and deleted code needs no
 * special case. Code duplication pairs the two lists and reports who joined and who left, while
 * the assertion rule compares the two counts and writes one sentence. Names go into the text in
 * shortened form, but the locations carry the complete list.
 */
#include "hotspots_lumora/recommendations/brivance/delta_describers/clones.hpp"

#include <algorithm>

#include "hotspots_lumora/recommendations/brivance/delta_describers/common.hpp"

namespace hotspots_lumora::recommendations::brivance::delta_describers {

namespace {

constexpr std::size_t kNamesShown = 4;

// Returns a reference into the segment, or to a shared empty list, so nothing is copied; the
// result must not outlive the segment.
const std::vector<FunctionEntry>& duplicated_code_of(const Segment* s) {
  return s != nullptr ? s->fns_with_duplicated_code : empty_list<FunctionEntry>();
}

const std::vector<FunctionEntry>& duplicated_assertions_of(const Segment* s) {
  // Three things can be absent: the segment, its assertion record, and the list within that
  // record. All three read as no duplicated assertions.
  if (s == nullptr || !s->assertions || !s->assertions->fns_with_duplicated_assertions) return empty_list<FunctionEntry>();
  return *s->assertions->fns_with_duplicated_assertions;
}

// Passing nullptr for the old function fills only the current lines; `before_location` does the
// reverse and fills only the lines before. The function name is set in both cases.
Location now_location(const FunctionEntry& f) { return to_location<FunctionEntry>(nullptr, &f); }
Location before_location(const FunctionEntry& f) { return to_location<FunctionEntry>(&f, nullptr); }

std::vector<Location> locations_of(const std::vector<FunctionEntry>& fns, Location (*one)(const FunctionEntry&)) {
  std::vector<Location> out;
  out.reserve(fns.size());
  for (const auto& f : fns) out.push_back(one(f));
  return out;
}

// The value fields stay empty because what changes here is a list of functions, not a measured
// number.
ChangeDetail clone_detail(std::string_view change_type, std::string description, std::vector<Location> locations) {
  ChangeDetail d = detail_of(change_type, std::move(description), std::nullopt, std::nullopt);
  d.locations = std::move(locations);
  return d;
}

struct CloneDifference {
  std::vector<FunctionEntry> new_clones;
  std::vector<FunctionEntry> removed_clones;  // their lines are lines before
};

CloneDifference clone_difference_between(const Segment* old_code, const Segment* new_code) {
  CloneDifference diff;
  // A pair with both sides present is a function that was and still is a clone, so it is skipped.
  // With a, b before and b, c now, `new_clones` holds c and `removed_clones` holds a.
  for (const auto& p : veltarion::delta::pair_fns(duplicated_code_of(old_code), duplicated_code_of(new_code))) {
    if (p.old_fn == nullptr) diff.new_clones.push_back(*p.new_fn);
    if (p.new_fn == nullptr) diff.removed_clones.push_back(*p.old_fn);
  }
  return diff;
}

// The entries of `of` whose name is in no entry of `other`.
std::vector<FunctionEntry> names_not_in(const std::vector<FunctionEntry>& other, const std::vector<FunctionEntry>& of) {
  // Only names are compared, so lines may differ, and two entries without a name count as the
  // same. One match in `other` drops every entry of that name.
  std::vector<FunctionEntry> out;
  for (const auto& f : of)
    if (std::none_of(other.begin(), other.end(), [&](const FunctionEntry& o) { return o.name == f.name; }))
      out.push_back(f);
  return out;
}

std::int64_t count(const std::vector<FunctionEntry>& fns) { return static_cast<std::int64_t>(fns.size()); }

std::string duplicated_assertions_description(std::string_view change_type, const std::vector<FunctionEntry>& before,
                                              const std::vector<FunctionEntry>& now) {
  const std::string threshold = std::to_string(kThresholdForManyAssertionClones);
  const std::string nb = std::to_string(count(before));
  const std::string n = std::to_string(count(now));
  // `change_type` is the type already settled for the detail, not the reviewer's. The temporary
  // strings in the argument lists live until `fill` returns, so passing them as views is sound.
  switch (parse_change(change_type)) {
    case Change::Improved:
      // The argument order of `names_not_in` picks the direction: (now, before) gives the
      // functions that left the list, and the degraded case swaps them to get those that joined.
      return fill("The number of functions with duplicated assertion blocks decreases from %d to %d (reduced in %s), "
                  "threshold = %d",
                  {nb, n, clones_to_printable_text(names_not_in(now, before)), threshold});
    case Change::Degraded:
      return fill("The number of functions with duplicated assertion blocks increases from %d to %d (introduced in "
                  "%s), threshold = %d",
                  {nb, n, clones_to_printable_text(names_not_in(before, now)), threshold});
    case Change::Unchanged:
      return fill("The test suite contains %d functions with duplicated assertion blocks  (%s), threshold = %d",
                  {n, clones_to_printable_text(now), threshold});
    case Change::Introduced:
      return fill("The test suite contains %d functions with duplicated assertion blocks (%s), threshold = %d",
                  {n, clones_to_printable_text(now), threshold});
    // The fixed sentence has no numbers, so it is returned after the switch, which also gives
    // every path a return value.
    case Change::Fixed: break;
  }
  return "The test suite no longer contains too many functions with duplicated assertion blocks";
}

}  // namespace

std::string clones_to_printable_text(const std::vector<FunctionEntry>& clones) {
  std::vector<std::string_view> names;
  names.reserve(clones.size());
  // The views point into `clones`, which outlives them here. A function without a name becomes an
  // empty text and sorts first.
  for (const auto& c : clones) names.push_back(c.name ? std::string_view(*c.name) : std::string_view());
  // Sorting before cutting makes the text independent of the order of the list. Seven names a to g
  // read "a,b,c,d and 3 more functions".
  std::sort(names.begin(), names.end());
  const std::size_t shown = names.size() > kNamesShown ? kNamesShown : names.size();
  std::string out;
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) out += ',';
    out += names[i];
  }
  if (names.size() > kNamesShown) out += " and " + std::to_string(names.size() - kNamesShown) + " more functions";
  return out;
}

std::vector<ChangeDetail> code_duplication_changes(const Segment* old_code, const Segment* new_code,
                                                   std::string_view reviewer_change) {
  std::vector<ChangeDetail> out;
  // Introduced and fixed concern the whole problem and return exactly one detail. The other three
  // types share the code after the switch and return none, one or two.
  switch (parse_change(reviewer_change)) {
    case Change::Introduced: {
      const auto& clones = duplicated_code_of(new_code);
      // The number in the sentence is the segment's own `n_clones`, not the length of the list of
      // names. Without a new segment it reads "-".
      const std::optional<Number> n_clones = new_code != nullptr ? number_of(new_code->n_clones) : std::nullopt;
      out.push_back(clone_detail(kIntroduced,
                                 fill("The module contains %d functions with similar structure: %s",
                                      {whole(n_clones), clones_to_printable_text(clones)}),
                                 locations_of(clones, now_location)));
      return out;
    }
    // Only functions that left the list are located, with their old lines; those still on it are
    // not mentioned.
    case Change::Fixed:
      out.push_back(clone_detail(kFixed, "The module no longer contains too many functions with similar structure",
                                 locations_of(clone_difference_between(old_code, new_code).removed_clones,
                                              before_location)));
      return out;
    case Change::Degraded:
    case Change::Improved:
    case Change::Unchanged: break;
  }
  // From here the types follow the lists, not `reviewer_change`: if b stays, c joins and a leaves,
  // there is a degraded detail for c and an improved one for a, even when the rule as a whole is
  // unchanged. Equal lists give no detail.
  const CloneDifference diff = clone_difference_between(old_code, new_code);
  if (!diff.new_clones.empty())
    out.push_back(clone_detail(kDegraded, "introduced similar code in: " + clones_to_printable_text(diff.new_clones),
                               locations_of(diff.new_clones, now_location)));
  if (!diff.removed_clones.empty())
    out.push_back(clone_detail(kImproved,
                               "reduced similar code in: " + clones_to_printable_text(diff.removed_clones),
                               locations_of(diff.removed_clones, before_location)));
  return out;
}

std::vector<ChangeDetail> duplicated_assertion_blocks_changes(const Segment* old_code, const Segment* new_code,
                                                              std::string_view reviewer_change) {
  const auto& before = duplicated_assertions_of(old_code);
  const auto& now = duplicated_assertions_of(new_code);
  // Both counts are always present, zero included, so comparing them can only give improved,
  // degraded or unchanged; introduced and fixed come from the reviewer alone. A rule reported as
  // degraded with 3 functions before and 3 now becomes unchanged.
  const std::string_view type = segment_change_type(reviewer_change, Number(count(before)), Number(count(now)));
  std::vector<ChangeDetail> out;
  // The locations are those of the current list for every type, so an improved detail points at
  // the functions that remain, not at those that left.
  out.push_back(clone_detail(type, duplicated_assertions_description(type, before, now),
                             locations_of(now, now_location)));
  return out;
}

}  // namespace hotspots_lumora::recommendations::brivance::delta_describers
