/*
 * Reports at most one design observation about a file, choosing between Brain Class, too many
 * functions and too many lines. The conditions overlap, so their order decides what the reader
 * sees, from the most specific to the broadest. Low cohesion also steers the outcome: it replaces
 * the general refactoring advice and holds back the file size observation. The three cases share
 * one builder for everything but title, category and indication.
 */
#include "hotspots_lumora/recommendations/brivance/descriptions/class_size_issues.hpp"

#include "hotspots_lumora/recommendations/brivance/descriptions/cohesion_report.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/formatting.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/guards.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "hotspots_lumora/recommendations/brivance/rules.hpp"
#include "hotspots_lumora/recommendations/brivance/function_scores/function_rules.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

namespace {

namespace pt = penalty_types;

constexpr std::string_view kShortBrainClassDescription =
    "A Brain Class is a module with too many responsibilities. Brain Classes are detected as large modules "
    "with many lines of code, many functions, and at least one Brain Method, which together make the module "
    "hard to change. This problem is also known as a God Class or as The Blob.";

constexpr std::string_view kGeneralBrainClassRefactoring =
    "Look to modularize the design by identifying groups of functions that represent different "
    "responsibilities or operate on different data. Once you have found these groups, apply refactorings "
    "extracting them into classes of their own. A common refactoring is "
    "[EXTRACT CLASS](https://refactoring.com/catalog/extractClass.html).";

constexpr std::string_view kLowCohesionAdvice =
    "The class has Low Cohesion, which is the more fundamental issue. Act on that finding, reported "
    "separately in this review. Improving the cohesion will also mitigate the Brain Class issue.";

constexpr std::string_view kBrainClassesAreProblematic =
    "Brain Classes are problematic since changes become more complex over time, "
    "harder to test, and challenging to refactor.";

constexpr std::string_view kActNow = "Act now to prevent future maintenance issues.";

// Either a definite or a potential cohesion problem switches the advice to the cohesion finding,
// since splitting up the class is secondary as long as that one stands. The general advice to
// extract classes is the fallback.
std::string brain_class_refactoring(const Thresholds& ths, const Segment& s) {
  if (low_cohesion_finding(ths, s) || potentially_low_cohesion(ths, s)) return std::string(kLowCohesionAdvice);
  return std::string(kGeneralBrainClassRefactoring);
}

bool file_size_issue(const Thresholds& ths, const Segment& s) {
  // A large file with low cohesion is left to the Low Cohesion finding.
  return !low_cohesion(ths, s) && file_growing_too_large(ths, s);
}

// Takes the line count as text, because one caller formats the segment's size and the other the
// value of a finding, which may be unknown. A count of 900 gives "This module has 900 lines of
// code".
std::string file_size_issue_description(std::string_view lines) {
  std::string out = "This module has ";
  out += lines;
  out += " lines of code (comments stripped away). This puts the module at risk of evolving into a Brain Class. ";
  out += kBrainClassesAreProblematic;
  out += " ";
  out += kActNow;
  return out;
}

// Fills in the parts the three observations have in common. Title, category and indication are
// left unset, so the result has to go through `titled` before it is returned to a caller.
FindingDescription observation(const Thresholds& ths, const Segment& s, std::string description) {
  FindingDescription d;
  d.where = std::string(kClassDesign);
  d.description = std::move(description);
  d.fix = brain_class_refactoring(ths, s);
  return d;
}

}  // namespace

// All three signs are required: a brain method, a file that is growing too large and many
// functions in a large module. A large file with many functions but no brain method falls through
// to the modularity case below.
bool brain_class(const Thresholds& ths, const Segment& details) {
  return function_scores::brain_method_exists(ths, details) && file_growing_too_large(ths, details) &&
         many_functions_in_large_module(ths, details);
}

std::optional<FindingDescription> report_class_design_issues(std::string_view /*file_name*/, const Thresholds& ths,
                                                             const Segment& details) {
  // Formatted before the cases because two of the texts quote it; the lambdas refer to this local,
  // so they must run before the function returns.
  const std::string n_functions = plain(details.n_functions);
  return report_matching_condition(
      Case{[&] { return brain_class(ths, details); },
           [&] {
             // This case has to stay ahead of the next one. A Brain Class also meets
             // many_functions_in_large_module, so with the two swapped it would be reported as a
             // mere modularity issue.
             return titled(observation(ths, details,
                                       std::string(kShortBrainClassDescription) + " " +
                                           std::string(kBrainClassesAreProblematic) +
                                           "\n\nThis module seems to have grown into a Brain Class by accumulating an "
                                           "excessive amount of behavior, with both a Brain Method and " +
                                           n_functions + " functions overall."),
                           pt::kBrainClass, pt::kBrainClass, kIndicationProblem);
           }},
      Case{[&] { return many_functions_in_large_module(ths, details); },
           [&] {
             // Reached by a module with many functions that lacks one of the other signs. It is a
             // warning about a risk, where the Brain Class above is indicated as a problem.
             return titled(observation(ths, details,
                                       "This module has a total of " + n_functions +
                                           " functions, which put it at risk of evolving into a Brain Class. " +
                                           std::string(kBrainClassesAreProblematic) + " " + std::string(kActNow)),
                           pt::kClassWithModularityIssue, pt::kFunctionsInSingleModule, kIndicationWarning);
           }},
      Case{[&] { return file_size_issue(ths, details); },
           [&] {
             // Left for files that are large by lines but were not caught for their number of
             // functions. Title and category differ here, as in the case above, so neither can be
             // derived from the other.
             return titled(observation(ths, details, file_size_issue_description(plain(details.active_code_size))),
                           pt::kFileSizeIssue, pt::kLocInSingleFile, kIndicationWarning);
           }});
}

// There is no segment here to test for low cohesion, so the general refactoring advice is given in
// every case, unlike in the finding itself. The finding's value is used as the line count.
RuleDescription lines_of_code_in_single_file_rule_description(const FindingRecord& finding) {
  return {file_size_issue_description(plain_or_unknown(finding.value)), std::string(kGeneralBrainClassRefactoring)};
}

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
