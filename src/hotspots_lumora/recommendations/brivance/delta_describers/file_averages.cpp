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
Opt as_single(const Opt& n) { return n ? Opt(single_precision(n->to_double())) : Opt(); }
Opt as_double(const Opt& n) { return n ? Opt(n->to_double()) : Opt(); }
Opt as_percentage(const Opt& n) { return n ? Opt(ratio_to_percentage(*n)) : Opt(); }

// What one sentence needs; `n_functions` of the new revision.
struct Inputs {
  Change change;
  Opt before;
  Opt value;
  Opt n_functions;
  Opt threshold;
};

using Describe = std::string (*)(const Inputs&);

std::vector<ChangeDetail> one_detail(const Opt& before, const Opt& value, std::string_view reviewer_change,
                                     Inputs printed, Describe describe) {
  const std::string_view type =
      keeps_reviewer_change(reviewer_change) ? reviewer_change : change_type_from(before, value);
  printed.change = parse_change(type);
  std::vector<ChangeDetail> out;
  out.push_back(detail_of(type, describe(printed), value, before));
  return out;
}

Opt n_functions_of(const Segment* s) { return s != nullptr ? number_of(s->n_functions) : Opt(); }

std::string missing_arguments_abstractions_text(const Inputs& in) {
  const auto f = [](const Opt& n) { return fixed_point(n, 2); };
  switch (in.change) {
    case Change::Improved:
      return fill("The average number of function arguments decreases from %.2f to %.2f, threshold = %.2f",
                  {f(in.before), f(in.value), f(in.threshold)});
    case Change::Degraded:
      return fill("The average number of function arguments increases from %.2f to %.2f, threshold = %.2f",
                  {f(in.before), f(in.value), f(in.threshold)});
    case Change::Introduced:
    case Change::Unchanged:
      return fill("The average number of function arguments in this module is %.2f across %d functions. The "
                  "average arguments threshold is %.2f",
                  {f(in.value), whole(in.n_functions), f(in.threshold)});
    case Change::Fixed: break;
  }
  return "The average number of function arguments is no longer above the threshold";
}

std::string overall_code_complexity_text(const Inputs& in) {
  const auto f = [](const Opt& n) { return fixed_point(n, 2); };
  switch (in.change) {
    case Change::Improved:
      return fill("The mean cyclomatic complexity decreases from %.2f to %.2f, threshold = %d",
                  {f(in.before), f(in.value), whole(in.threshold)});
    case Change::Degraded:
      return fill("The mean cyclomatic complexity increases from %.2f to %.2f, threshold = %d",
                  {f(in.before), f(in.value), whole(in.threshold)});
    case Change::Introduced:
    case Change::Unchanged:
      return fill("This module has a mean cyclomatic complexity of %.2f across %d functions. The mean complexity "
                  "threshold is %d",
                  {f(in.value), whole(in.n_functions), whole(in.threshold)});
    case Change::Fixed: break;
  }
  return "The mean cyclomatic complexity in this module is no longer above the threshold";
}

std::string overall_function_size_text(const Inputs& in) {
  const auto f = [](const Opt& n) { return fixed_point(n, 1); };
  switch (in.change) {
    case Change::Improved:
      return fill("The median function size decrease from %.1f to %.1f LOC, threshold = %.1f",
                  {f(in.before), f(in.value), f(in.threshold)});
    case Change::Degraded:
      return fill("The median function size increase from %.1f to %.1f LOC, threshold = %.1f",
                  {f(in.before), f(in.value), f(in.threshold)});
    case Change::Introduced:
    case Change::Unchanged:
      return fill("The median function size in this module is %.1f LOC, threshold = %.1f",
                  {f(in.value), f(in.threshold)});
    case Change::Fixed: break;
  }
  return "The median function size in this module is no longer above the threshold";
}

std::string primitive_obsession_text(const Inputs& in) {
  const auto f2 = [](const Opt& n) { return fixed_point(n, 2); };
  const auto f1 = [](const Opt& n) { return fixed_point(n, 1); };
  switch (in.change) {
    case Change::Improved:
      return fill("The ratio of primitive types in function arguments decreases from %.2f%% to %.2f%%, threshold = "
                  "%.1f%%",
                  {f2(in.before), f2(in.value), f1(in.threshold)});
    case Change::Degraded:
      return fill("The ratio of primitive types in function arguments increases from %.2f%% to %.2f%%, threshold = "
                  "%.1f%%",
                  {f2(in.before), f2(in.value), f1(in.threshold)});
    case Change::Introduced:
      return fill("In this module, %.1f%% of all function arguments are primitive types, threshold = %.1f%%",
                  {f1(in.value), f1(in.threshold)});
    case Change::Unchanged:
      return fill("In this module, %.1f%% of all functions arguments are primitive types", {f1(in.value)});
    case Change::Fixed: break;
  }
  return "The ratio of primivite types in function arguments is no longer above the threshold";
}

std::string string_heavy_function_arguments_text(const Inputs& in) {
  const auto f2 = [](const Opt& n) { return fixed_point(n, 2); };
  const auto f1 = [](const Opt& n) { return fixed_point(n, 1); };
  switch (in.change) {
    case Change::Improved:
      return fill("The ratio of strings in function arguments decreases from %.2f%% to %.2f%%, threshold = %.1f%%",
                  {f2(in.before), f2(in.value), f1(in.threshold)});
    case Change::Degraded:
      return fill("The ratio of strings in function arguments increases from %.2f%% to %.2f%%, threshold = %.1f%%",
                  {f2(in.before), f2(in.value), f1(in.threshold)});
    case Change::Introduced:
    case Change::Unchanged:
      return fill("In this module, %.1f%% of all arguments to its %d functions are strings. The threshold for "
                  "string arguments is %.1f%%",
                  {f1(in.value), whole(in.n_functions), f1(in.threshold)});
    case Change::Fixed: break;
  }
  return "The ratio of strings in function arguments is no longer above the threshold";
}

// A segment without argument statistics has no primitive arguments.
Number primitive_share(const Segment* s) {
  return s != nullptr && s->fn_args ? primitive_args_ratio_from(*s->fn_args) : Number(0);
}
Number string_share(const Segment* s) { return s != nullptr ? string_arguments_ratio_in(*s) : Number(0.0); }

}  // namespace

double ratio_to_percentage(const Number& ratio) {
  const double percentage = (ratio * Number(100)).to_double();
  if (std::isfinite(percentage) && std::fabs(percentage) > FLT_MAX)
    throw std::out_of_range("Value out of range for float: " + veltarion::util::double_to_string(percentage));
  return single_precision(percentage);
}

std::vector<ChangeDetail> missing_arguments_abstractions_changes(const Thresholds& ths, const Segment* old_code,
                                                                 const Segment* new_code,
                                                                 std::string_view reviewer_change) {
  const auto mean_args = [](const Segment* s) { return s != nullptr && s->fn_args ? s->fn_args->mean_args : Opt(); };
  const Opt before = mean_args(old_code);
  const Opt value = mean_args(new_code);
  return one_detail(before, value, reviewer_change,
                    {Change::Unchanged, as_single(before), as_single(value), n_functions_of(new_code),
                     as_single(ths.number(Th::mean_fn_args))},
                    missing_arguments_abstractions_text);
}

std::vector<ChangeDetail> overall_code_complexity_changes(const Thresholds& ths, const Segment* old_code,
                                                          const Segment* new_code, std::string_view reviewer_change) {
  const auto cc_mean = [](const Segment* s) { return s != nullptr ? s->cc_mean : Opt(); };
  const Opt before = cc_mean(old_code);
  const Opt value = cc_mean(new_code);
  return one_detail(before, value, reviewer_change,
                    {Change::Unchanged, as_double(before), as_double(value), n_functions_of(new_code),
                     ths.number(Th::cc_mean)},
                    overall_code_complexity_text);
}

std::vector<ChangeDetail> overall_function_size_changes(const Thresholds& ths, const Segment* old_code,
                                                        const Segment* new_code, std::string_view reviewer_change) {
  const auto median = [](const Segment* s) { return s != nullptr ? s->median_fn_loc : Opt(); };
  const Opt before = median(old_code);
  const Opt value = median(new_code);
  return one_detail(before, value, reviewer_change,
                    {Change::Unchanged, before, value, Opt(), ths.number(Th::median_fn_loc)},
                    overall_function_size_text);
}

std::vector<ChangeDetail> primitive_obsession_changes(const Thresholds& ths, const Segment* old_code,
                                                      const Segment* new_code, std::string_view reviewer_change) {
  const Opt before = primitive_share(old_code);
  const Opt value = primitive_share(new_code);
  return one_detail(before, value, reviewer_change,
                    {Change::Unchanged, as_percentage(before), as_percentage(value), Opt(),
                     as_percentage(ths.number(Th::primive_fn_args_ratio))},
                    primitive_obsession_text);
}

std::vector<ChangeDetail> string_heavy_function_arguments_changes(const Thresholds& ths, const Segment* old_code,
                                                                  const Segment* new_code,
                                                                  std::string_view reviewer_change) {
  const Opt before = string_share(old_code);
  const Opt value = string_share(new_code);
  return one_detail(before, value, reviewer_change,
                    {Change::Unchanged, as_percentage(before), as_percentage(value), n_functions_of(new_code),
                     as_percentage(ths.number(Th::string_fn_args_ratio))},
                    string_heavy_function_arguments_text);
}

}  // namespace hotspots_lumora::recommendations::brivance::delta_describers
