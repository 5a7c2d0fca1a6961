/*
 * Reports duplicated code in a file as one of three findings that differ in title but share
 * category, text and indication. The description copes with three levels of detail in the code
 * properties: functions with positions, bare names, or just the number of clones. Clusters of
 * similar functions are added as groups when the segment has them, independently of which level
 * applies.
 */
#include "hotspots_lumora/recommendations/brivance/descriptions/code_duplication.hpp"

#include "hotspots_lumora/recommendations/brivance/descriptions/formatting.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/guards.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "hotspots_lumora/recommendations/brivance/rules.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

namespace {

namespace pt = penalty_types;

constexpr std::string_view kDuplicationDescription =
    "Duplicated code often leads to code that's harder to change since the same logical change has to be done "
    "in multiple functions. More duplication gives lower Brivance.";

constexpr std::string_view kDuplicationFix =
    "A certain degree of duplicated code might be acceptable. The problems start when it is the same behavior "
    "that is duplicated across the functions in the module, ie. a violation of the Don't Repeat Yourself (DRY) "
    "principle. DRY violations lead to code that is changed together in predictable patterns, which is both "
    "expensive and risky. DRY violations can be identified using a Veltarion Lumora analysis, which detects "
    "clusters of change-coupled functions with high code similarity. "
    "[Read More](https://veltarion.com/blog/dry-principle-code-duplication)\n\n"
    "Once you have identified the similarities across functions, look to extract and encapsulate the concept "
    "that varies into its own function(s). These shared abstractions can then be re-used, which minimizes the "
    "amount of duplication and simplifies change.";

// Links the functions with an empty detail text, as there is no measure per function to show for
// clones. Used for the flat list and for each cluster, so both look alike.
std::vector<LinkedFunction> without_details(const DescriptionContext& context, const std::vector<FunctionEntry>& fns) {
  return linked_functions(context, fns, [](const FunctionEntry&) { return std::optional<std::string>(); });
}

// Current code properties list the functions with clones; older ones only their names.
std::optional<std::string> legacy_fns_with_duplicated_code(const Segment& s) {
  if (!s.named_clones) return std::nullopt;
  return named_offenders_as_code_markup(*s.named_clones);
}

FindingDescription describe_duplication(const DescriptionContext& context, const Segment& s) {
  // Decides between the full function entries and the older forms, for the linked functions and
  // again for the short description. An empty list counts as not available.
  const bool current = !s.fns_with_duplicated_code.empty();
  FindingDescription d;
  d.where = "The module contains " + plain(s.n_clones) + " functions with similar structure.";
  d.description = std::string(kDuplicationDescription);
  if (current) {
    d.functions = without_details(context, s.fns_with_duplicated_code);
  } else if (auto legacy = legacy_fns_with_duplicated_code(s)) {
    d.functions = *legacy;
  } else {
    // With neither entries nor names, the field holds a sentence with the number of clones, so the
    // reader still learns the extent.
    d.functions = "Veltarion performs a copy-paste detection, and the following " + plain(s.n_clones) +
                  " functions have similar code to other functions inside the file.";
  }
  // Follows the same preference as above, but with only a clone count known the list of names
  // stays empty.
  d.short_description = "Duplication in the functions: " +
                        (current ? named_offenders_as_code_markup(fn_names(s.fns_with_duplicated_code))
                                 : legacy_fns_with_duplicated_code(s).value_or(""));
  d.fix = std::string(kDuplicationFix);
  // Groups are set whenever clusters are given, even if there are none in the list, so an absent
  // value means that no clusters were supplied. The order of the clusters is kept.
  if (s.duplicated_code_clusters) {
    d.function_groups.emplace();
    for (const auto& cluster : *s.duplicated_code_clusters) d.function_groups->push_back(without_details(context, cluster));
  }
  return d;
}

// Both comparisons are strict: with thresholds of 100 lines and 4 clones, a file of 101 lines with
// 5 clones qualifies, while 100 lines or 4 clones do not. If any of the two measurements or two
// thresholds is missing the answer is no, and the checks stand before the dereferences for that
// reason.
bool many_clones_in_sizeable_module(const Thresholds& ths, const Segment& s) {
  const auto small = ths.number(Th::small_file_loc);
  const auto many = ths.number(Th::many_code_clones);
  return s.active_code_size && s.n_clones && small && many && Number(*s.active_code_size) > *small &&
         Number(*s.n_clones) > *many;
}

}  // namespace

std::optional<FindingDescription> report_duplication(const DescriptionContext& context, const Thresholds& ths,
                                                     const Segment& details) {
  // Makes the action for one case, which differs from the others by its title alone. The inner
  // lambda copies `title`, since that parameter is gone once `as` returns, whereas context and
  // details belong to the caller and can be held by reference.
  const auto as = [&](std::string_view title) {
    return [&context, &details, title] {
      return titled(describe_duplication(context, details), title, pt::kCodeDuplication, kIndicationWarning);
    };
  };
  // The cases stand in order of preference, from a high degree of duplication through many clones
  // in a sizeable file down to some clones. A file that meets several of them is therefore
  // reported under the strongest title.
  return report_matching_condition(Case{[&] { return high_degree_of_duplication(ths, details); },
                                        as(pt::kHighDegreeOfCodeDuplication)},
                                   Case{[&] { return many_clones_in_sizeable_module(ths, details); },
                                        as(pt::kCodeDuplication)},
                                   Case{[&] { return some_code_clones(ths, details); },
                                        as(pt::kDuplicatedFunctionBlocks)});
}

// The finding is not read, because the description and the advice are fixed texts that hold for
// all three titles.
RuleDescription code_duplication_rule_description(const FindingRecord& /*finding*/) {
  return {std::string(kDuplicationDescription), std::string(kDuplicationFix)};
}

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
