/*
 * Turns an average or a share, measured on the old and the new revision of a segment, into a
 * single change detail with a sentence. Each public function reads its measure from both segments,
 * converts copies of the numbers for printing, and hands both sets to one_detail with its table of
 * sentences. There the change type is settled from the unconverted measures, and describe picks
 * and fills the matching sentence. The detail keeps the unconverted measures, so percentages and
 * rounding affect the text alone.
 */
#include "hotspots_lumora/recommendations/brivance/delta_describers/file_averages.hpp"

#include <cfloat>
#include <cmath>
#include <stdexcept>

#include "hotspots_lumora/recommendations/brivance/delta_describers/common.hpp"
#include "hotspots_lumora/recommendations/brivance/rules.hpp"
#include "veltarion/util/rational.hpp"

namespace hotspots_lumora::recommendations::brivance::delta_describers {

namespace {

using Opt = std::optional<Number>;

// Numbers as the sentences print them.
double single_precision(double d) { return static_cast<double>(static_cast<float>(d)); }
// The trip through float can move a value across a rounding point: the double 1.115 lies just
// below 1.115, its float is about 1.11500001, and at two decimals these round differently. An
// absent value stays absent.
Opt as_single(const Opt& n) { return n ? Opt(single_precision(n->to_double())) : Opt(); }
Opt as_double(const Opt& n) { return n ? Opt(n->to_double()) : Opt(); }
// Throws when ratio_to_percentage does; an absent ratio is passed on without calling it.
Opt as_percentage(const Opt& n) { return n ? Opt(ratio_to_percentage(*n)) : Opt(); }

// The sentences of one measure. The change sentences take the value before, the value and
// the threshold; the current-state ones the value, the number of functions (when
// `with_n_functions`) and the threshold, as far as their placeholders go.
struct Texts {
  // The tables below are filled by position, so their sentences must keep this order, with
  // improved ahead of degraded.
  std::string_view improved;
  std::string_view degraded;
  std::string_view introduced;
  std::string_view unchanged;
  std::string_view fixed;
  // Values reach fill as finished text, so these counts set the digits and have to agree with the
  // placeholders: %.2f goes with 2, %.1f with 1.
  int change_decimals;     // of the values in the change sentences
  int current_decimals;    // of the value in the current-state sentences
  int threshold_decimals;  // -1: a whole number
  bool with_n_functions;
};

constexpr Texts kMissingArgumentsAbstractions{
    "The average number of function arguments decreases from %.2f to %.2f, threshold = %.2f",
    "The average number of function arguments increases from %.2f to %.2f, threshold = %.2f",
    "The average number of function arguments in this module is %.2f across %d functions. The average arguments "
    "threshold is %.2f",
    "The average number of function arguments in this module is %.2f across %d functions. The average arguments "
    "threshold is %.2f",
    "The average number of function arguments is no longer above the threshold",
    2, 2, 2, true};
// Both kinds of sentence end in %d for the threshold, hence the -1.
constexpr Texts kOverallCodeComplexity{
    "The mean cyclomatic complexity decreases from %.2f to %.2f, threshold = %d",
    "The mean cyclomatic complexity increases from %.2f to %.2f, threshold = %d",
    "This module has a mean cyclomatic complexity of %.2f across %d functions. The mean complexity threshold is %d",
    "This module has a mean cyclomatic complexity of %.2f across %d functions. The mean complexity threshold is %d",
    "The mean cyclomatic complexity in this module is no longer above the threshold",
    2, 2, -1, true};
constexpr Texts kOverallFunctionSize{
    "The median function size decrease from %.1f to %.1f LOC, threshold = %.1f",
    "The median function size increase from %.1f to %.1f LOC, threshold = %.1f",
    "The median function size in this module is %.1f LOC, threshold = %.1f",
    "The median function size in this module is %.1f LOC, threshold = %.1f",
    "The median function size in this module is no longer above the threshold",
    1, 1, 1, false};
// Change sentences show two decimals and current-state ones a single decimal. The unchanged
// sentence has no placeholder for the threshold, though describe passes it to fill all the same.
constexpr Texts kPrimitiveObsession{
    "The ratio of primitive types in function arguments decreases from %.2f%% to %.2f%%, threshold = %.1f%%",
    "The ratio of primitive types in function arguments increases from %.2f%% to %.2f%%, threshold = %.1f%%",
    "In this module, %.1f%% of all function arguments are primitive types, threshold = %.1f%%",
    "In this module, %.1f%% of all functions arguments are primitive types",
    "The ratio of primivite types in function arguments is no longer above the threshold",
    2, 1, 1, false};
constexpr Texts kStringHeavyFunctionArguments{
    "The ratio of strings in function arguments decreases from %.2f%% to %.2f%%, threshold = %.1f%%",
    "The ratio of strings in function arguments increases from %.2f%% to %.2f%%, threshold = %.1f%%",
    "In this module, %.1f%% of all arguments to its %d functions are strings. The threshold for string arguments "
    "is %.1f%%",
    "In this module, %.1f%% of all arguments to its %d functions are strings. The threshold for string arguments "
    "is %.1f%%",
    "The ratio of strings in function arguments is no longer above the threshold",
    2, 1, 1, true};

// The numbers as the sentences print them (after each measure's conversion).
struct Printed {
  // Read for the improved and degraded sentences alone.
  Opt before;
  Opt value;
  Opt n_functions;  // of the new revision
  Opt threshold;
};

// The change type selects the sentence, and the table says how many decimals each number gets.
// Improved and degraded take before, value and threshold; introduced and unchanged share the
// lambda `current`, which leaves out the value before.
std::string describe(const Texts& t, Change change, const Printed& p) {
  const std::string threshold =
      t.threshold_decimals < 0 ? whole(p.threshold) : fixed_point(p.threshold, t.threshold_decimals);
  const auto current = [&](std::string_view tmpl) {
    const std::string value = fixed_point(p.value, t.current_decimals);
    // The function count sits between value and threshold, so with_n_functions must match the
    // placeholders of both current-state sentences.
    if (t.with_n_functions) return fill(tmpl, {value, whole(p.n_functions), threshold});
    return fill(tmpl, {value, threshold});
  };
  switch (change) {
    case Change::Improved:
      return fill(t.improved,
                  {fixed_point(p.before, t.change_decimals), fixed_point(p.value, t.change_decimals), threshold});
    case Change::Degraded:
      return fill(t.degraded,
                  {fixed_point(p.before, t.change_decimals), fixed_point(p.value, t.change_decimals), threshold});
    case Change::Introduced: return current(t.introduced);
    case Change::Unchanged: return current(t.unchanged);
    case Change::Fixed: break;
  }
  // Returned as it stands, without fill: a placeholder or a doubled percent sign in a fixed
  // sentence would show up literally.
  return std::string(t.fixed);
}

// One detail: `before` and `value` as measured, `printed` as the sentence shows them.
std::vector<ChangeDetail> one_detail(const Texts& texts, const Opt& before, const Opt& value,
                                     std::string_view reviewer_change, const Printed& printed) {
  // Judged on the measures, not on the printed numbers: a mean going from 2.001 to 2.004 is
  // compared with those values even though both print as 2.00.
  const std::string_view type = segment_change_type(reviewer_change, before, value);
  std::vector<ChangeDetail> out;
  out.push_back(detail_of(type, describe(texts, parse_change(type), printed), value, before));
  return out;
}

Opt n_functions_of(const Segment* s) { return s != nullptr ? number_of(s->n_functions) : Opt(); }

// A segment without argument statistics has no primitive arguments.
Number primitive_share(const Segment* s) {
  // The result is a number even for a null segment, so both revisions of a share have a value,
  // whereas the means and the median can be absent.
  return s != nullptr && s->fn_args ? primitive_args_ratio_from(*s->fn_args) : Number(0);
}
Number string_share(const Segment* s) { return s != nullptr ? string_arguments_ratio_in(*s) : Number(0.0); }

}  // namespace

// A ratio of 0.375 gives 37.5. The range is checked before the cast because converting a finite
// double beyond float's range is undefined behaviour. Infinity and NaN skip the check and pass
// through the cast unchanged in kind.
double ratio_to_percentage(const Number& ratio) {
  const double percentage = (ratio * Number(100)).to_double();
  if (std::isfinite(percentage) && std::fabs(percentage) > FLT_MAX)
    throw std::out_of_range("Value out of range for float: " + veltarion::util::double_to_string(percentage));
  return single_precision(percentage);
}

std::vector<ChangeDetail> missing_arguments_abstractions_changes(const Thresholds& ths, const Segment* old_code,
                                                                 const Segment* new_code,
                                                                 std::string_view reviewer_change) {
  // Without argument statistics the mean is absent, not 0 as for the shares.
  const auto mean_args = [](const Segment* s) { return s != nullptr && s->fn_args ? s->fn_args->mean_args : Opt(); };
  const Opt before = mean_args(old_code);
  const Opt value = mean_args(new_code);
  // The first pair of numbers is what the detail stores; the braces hold the printed copies in the
  // order of Printed: before, value, function count, threshold.
  return one_detail(kMissingArgumentsAbstractions, before, value, reviewer_change,
                    {as_single(before), as_single(value), n_functions_of(new_code),
                     as_single(ths.number(Th::mean_fn_args))});
}

std::vector<ChangeDetail> overall_code_complexity_changes(const Thresholds& ths, const Segment* old_code,
                                                          const Segment* new_code, std::string_view reviewer_change) {
  const auto cc_mean = [](const Segment* s) { return s != nullptr ? s->cc_mean : Opt(); };
  const Opt before = cc_mean(old_code);
  const Opt value = cc_mean(new_code);
  // The threshold needs no conversion here, since the table has it written as a whole number.
  return one_detail(kOverallCodeComplexity, before, value, reviewer_change,
                    {as_double(before), as_double(value), n_functions_of(new_code), ths.number(Th::cc_mean)});
}

std::vector<ChangeDetail> overall_function_size_changes(const Thresholds& ths, const Segment* old_code,
                                                        const Segment* new_code, std::string_view reviewer_change) {
  const auto median = [](const Segment* s) { return s != nullptr ? s->median_fn_loc : Opt(); };
  const Opt before = median(old_code);
  const Opt value = median(new_code);
  // The median goes into the sentence as measured. The empty function count is not read, because
  // this table has with_n_functions off.
  return one_detail(kOverallFunctionSize, before, value, reviewer_change,
                    {before, value, Opt(), ths.number(Th::median_fn_loc)});
}

std::vector<ChangeDetail> primitive_obsession_changes(const Thresholds& ths, const Segment* old_code,
                                                      const Segment* new_code, std::string_view reviewer_change) {
  const Opt before = primitive_share(old_code);
  const Opt value = primitive_share(new_code);
  // The threshold is a ratio like the measure, so both are scaled. A share of 0.4567 prints as
  // 45.67% in a change sentence and 45.7% in an introduced one, while the detail keeps 0.4567.
  return one_detail(kPrimitiveObsession, before, value, reviewer_change,
                    {as_percentage(before), as_percentage(value), Opt(),
                     as_percentage(ths.number(Th::primive_fn_args_ratio))});
}

std::vector<ChangeDetail> string_heavy_function_arguments_changes(const Thresholds& ths, const Segment* old_code,
                                                                  const Segment* new_code,
                                                                  std::string_view reviewer_change) {
  const Opt before = string_share(old_code);
  const Opt value = string_share(new_code);
  // Unlike the primitive share, this sentence also names the function count, which is taken from
  // the new revision even when the value before is printed too.
  return one_detail(kStringHeavyFunctionArguments, before, value, reviewer_change,
                    {as_percentage(before), as_percentage(value), n_functions_of(new_code),
                     as_percentage(ths.number(Th::string_fn_args_ratio))});
}

}  // namespace hotspots_lumora::recommendations::brivance::delta_describers
