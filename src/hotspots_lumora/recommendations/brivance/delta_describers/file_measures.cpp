/*
 * Turns one whole-segment number, read from the old and the new revision, into a single change
 * detail with a sentence. Most of the public functions pass a small reader to measured, which
 * applies it to both revisions; the rest read the numbers themselves because they need a different
 * default or an extra argument. Both ways end in one_detail, which settles the change type, has
 * describe fill the sentence and stores the two numbers. The threshold is used for the text and
 * plays no part in choosing the type here.
 */
#include "hotspots_lumora/recommendations/brivance/delta_describers/file_measures.hpp"

#include "hotspots_lumora/recommendations/brivance/delta_describers/common.hpp"
#include "hotspots_lumora/recommendations/brivance/rules.hpp"

namespace hotspots_lumora::recommendations::brivance::delta_describers {

namespace {

using Opt = std::optional<Number>;

// The sentences of one measure. The current-state text takes the value and the threshold
// (low cohesion also the number of functions); the others as their names say.
struct Texts {
  // Serves introduced and unchanged alike. The tables are filled by position, with degraded ahead
  // of improved.
  std::string_view current;
  std::string_view degraded;  // value before, value, threshold
  std::string_view improved;
  std::string_view fixed;
};

// The threshold is a %s here, and it can be absent: loc_in_single_file_threshold gives none when
// no size band matches.
constexpr Texts kLoc{
    "This module has %d lines of code, improve brivance by reducing it to %s",
    "The lines of code increases from %d to %d, improve brivance by reducing it to %s",
    "The lines of code decreases from %d to %d, improve brivance by reducing it to %s",
    "The lines of code in this module is no longer above the threshold",
};
constexpr Texts kDeclarations{
    "This module has %d lines of data declarations, threshold = %d",
    "The lines of data declarations increases from %d to %d, threshold = %d",
    "The lines of data declarations decreases from %d to %d, threshold = %d",
    "The lines of data declarations in this module is no longer above the threshold",
};
constexpr Texts kFunctions{
    "This module has %d functions, threshold = %d",
    "The number of functions increases from %d to %d, threshold = %d",
    "The number of functions decreases from %d to %d, threshold = %d",
    "The number of functions in this module is no longer above the threshold",
};
constexpr Texts kGlobalConditionals{
    "There's global code outside of functions with a cyclomatic complexity of %d, threshold = %d",
    "The global code outside of functions increases in cyclomatic complexity from %d to %d, threshold = %d",
    "The global code outside of functions decreases in cyclomatic complexity from %d to %d, threshold = %d",
    "The cyclomatic complexity in global code outside of functions is no longer above the threshold",
};
constexpr Texts kGlobalNesting{
    "There's global code outside of functions that has a nested complexity depth of %d, threshold = %d",
    "The global code outside of functions increases in nested complexity depth from %d to %d, threshold = %d",
    "The global code outside of functions decreases in nested complexity depth from %d to %d, threshold = %d",
    "The nested complexity in global code outside of functions is no longer above the threshold",
};
// The placeholders are mixed: the current-state sentence writes the threshold as a whole number,
// while the two change sentences write it through as_text.
constexpr Texts kCohesion{
    "This module has at least %d different responsibilities amongst its %d functions, threshold = %d",
    "The number of different responsibilities increases from %d to %d, threshold = %s",
    "The number of different responsibilities decreases from %d to %d, threshold = %s",
    "The number of different responsibilities in this module is no longer above the threshold",
};

// A "%s" threshold is written as its number; "%d" as a whole number.
std::string threshold_text(std::string_view tmpl, const Opt& threshold) {
  // Looks at the very end of the template, so the threshold must be the last thing in the
  // sentence. Text added after a closing %s would switch the threshold to whole-number form.
  return tmpl.ends_with("%s") ? as_text(threshold) : whole(threshold);
}

// `n_functions` has two levels of absence: a null pointer means the sentence has no place for a
// function count, while a pointer to an empty optional means the place exists but the count is
// unknown.
std::string describe(const Texts& t, Change change, const Opt& before, const Opt& value, const Opt& threshold,
                     const Opt* n_functions) {
  switch (change) {
    case Change::Introduced:
    case Change::Unchanged:
      // Three arguments for the three placeholders of the cohesion sentence. The threshold is
      // written whole directly, as that sentence ends in %d.
      if (n_functions != nullptr) return fill(t.current, {whole(value), whole(*n_functions), whole(threshold)});
      return fill(t.current, {whole(value), threshold_text(t.current, threshold)});
    case Change::Degraded:
      return fill(t.degraded, {whole(before), whole(value), threshold_text(t.degraded, threshold)});
    case Change::Improved:
      return fill(t.improved, {whole(before), whole(value), threshold_text(t.improved, threshold)});
    case Change::Fixed: break;
  }
  // Returned without fill, so a fixed sentence must not contain placeholders.
  return std::string(t.fixed);
}

std::vector<ChangeDetail> one_detail(const Texts& texts, const Opt& before, const Opt& value, const Opt& threshold,
                                     std::string_view reviewer_change, const Opt* n_functions = nullptr) {
  // The reviewer's change type goes in together with both numbers; the sentence and the detail
  // then use the resulting type, so they cannot disagree.
  const std::string_view type = segment_change_type(reviewer_change, before, value);
  std::vector<ChangeDetail> out;
  // detail_of takes the new value before the old one, while describe takes them the other way
  // round.
  out.push_back(detail_of(type, describe(texts, parse_change(type), before, value, threshold, n_functions), value,
                          before));
  return out;
}

// `measure` is called with a reference and needs no null check of its own: a null segment yields
// an absent number before it is reached. Measures that want another result for a missing revision
// have to call one_detail themselves.
template <class Measure>
std::vector<ChangeDetail> measured(const Texts& texts, Measure&& measure, const Segment* old_code,
                                   const Segment* new_code, const Opt& threshold, std::string_view reviewer_change) {
  const auto of = [&](const Segment* s) { return s != nullptr ? measure(*s) : Opt(); };
  return one_detail(texts, of(old_code), of(new_code), threshold, reviewer_change);
}

}  // namespace

// The first band that matches wins, so the order of the tests matters wherever bands overlap. The
// old revision has no say: if a file shrinks from the gigantic band to the large one, the sentence
// names the large threshold. A missing new revision has no threshold.
std::optional<Number> loc_in_single_file_threshold(const Thresholds& ths, const Segment* new_code) {
  if (new_code == nullptr) return std::nullopt;
  if (large_file(ths, *new_code)) return ths.number(Th::large_file_loc);
  if (really_large_file(ths, *new_code)) return ths.number(Th::really_large_file_loc);
  if (gigantic_file(ths, *new_code)) return ths.number(Th::gigantic_file_loc);
  return std::nullopt;
}

std::vector<ChangeDetail> loc_in_single_file_changes(const Thresholds& ths, const Segment* old_code,
                                                     const Segment* new_code, std::string_view reviewer_change) {
  return measured(
      kLoc, [](const Segment& s) { return number_of(s.active_code_size); }, old_code, new_code,
      loc_in_single_file_threshold(ths, new_code), reviewer_change);
}

std::vector<ChangeDetail> declarations_in_single_file_changes(const Thresholds& ths, const Segment* old_code,
                                                              const Segment* new_code,
                                                              std::string_view reviewer_change) {
  // Without the line count of a revision its declarations count as 0 lines, not as unknown.
  const auto of = [](const Segment* s) { return Opt(s != nullptr ? lines_of_data_declarations_in(*s) : 0); };
  // Calls one_detail directly because measured would leave the number of a null segment absent,
  // where 0 is wanted. A revision that is missing altogether is thus compared as having 0 lines of
  // declarations.
  return one_detail(kDeclarations, of(old_code), of(new_code), ths.number(Th::large_data_declarations_delta_loc),
                    reviewer_change);
}

std::vector<ChangeDetail> functions_in_single_module_changes(const Thresholds& ths, const Segment* old_code,
                                                             const Segment* new_code,
                                                             std::string_view reviewer_change) {
  return measured(
      kFunctions, [](const Segment& s) { return number_of(s.n_functions); }, old_code, new_code,
      ths.number(Th::many_functions), reviewer_change);
}

std::vector<ChangeDetail> global_conditionals_changes(const Thresholds& ths, const Segment* old_code,
                                                      const Segment* new_code, std::string_view reviewer_change) {
  // The number covers the code outside functions; a null segment leaves it absent and does not
  // make it 0.
  return measured(
      kGlobalConditionals, [](const Segment& s) { return number_of(s.main_body_cc); }, old_code, new_code,
      ths.number(Th::main_body_cc), reviewer_change);
}

std::vector<ChangeDetail> deep_global_nested_complexity_changes(const Thresholds& ths, const Segment* old_code,
                                                                const Segment* new_code,
                                                                std::string_view reviewer_change) {
  return measured(
      kGlobalNesting,
      [](const Segment& s) { return s.nested ? number_of(s.nested->max_nested_in_global_scope) : Opt(); }, old_code,
      new_code, ths.number(Th::nested_complexity_of_interest), reviewer_change);
}

std::vector<ChangeDetail> low_cohesion_changes(const Thresholds& ths, const Segment* old_code, const Segment* new_code,
                                               std::string_view reviewer_change) {
  // Read here and not through measured, which has no way to pass on the function count.
  const auto of = [](const Segment* s) { return s != nullptr ? number_of(s->cohesion) : Opt(); };
  // Kept in a local because one_detail takes its address, and the local outlives that call. The
  // count describes the new revision: cohesion 5 with 20 functions and a threshold of 4 reads "at
  // least 5 different responsibilities amongst its 20 functions, threshold = 4".
  const Opt n_functions = new_code != nullptr ? number_of(new_code->n_functions) : Opt();
  return one_detail(kCohesion, of(old_code), of(new_code), ths.number(Th::lcom4_low_cohesion), reviewer_change,
                    &n_functions);
}

}  // namespace hotspots_lumora::recommendations::brivance::delta_describers
