/*
 * Judges the cyclomatic complexity of a whole segment and yields at most one finding: praise for
 * low complexity, a warning for high complexity, or a warning for many conditionals. The low and
 * high cases compare mean and total with the fixed limits below, while the third relies on shared
 * rules that take the thresholds. Both warnings are built by describe_high_complexity and differ
 * just in title. Their advice points to a more severe finding of the same segment if there is one,
 * and otherwise ends with a paragraph chosen by the language's style.
 */
#include "hotspots_lumora/recommendations/brivance/descriptions/overall_code_complexity.hpp"

#include "hotspots_lumora/recommendations/brivance/descriptions/complex_methods.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/formatting.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/guards.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "hotspots_lumora/recommendations/brivance/rules.hpp"
#include "hotspots_lumora/recommendations/brivance/function_scores/function_rules.hpp"
#include "hotspots_lumora/recommendations/brivance/supported_languages.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

namespace {

namespace pt = penalty_types;

// Fixed limits of the observation, not thresholds a repository can change.
constexpr double kLowMeanCc = 3.0;
// The low limits are exclusive: a mean of exactly 3.0 or a total of exactly 100 no longer counts
// as low.
constexpr std::int64_t kLowTotalCc = 100;
constexpr double kHighMeanCc = 7.0;
// The high limits are exclusive too. A segment with mean 5 and total 200 lies between the two
// bands and is neither low nor high, so the many-conditionals case alone can still report it.
constexpr std::int64_t kHighTotalCc = 300;

// Used alone as the short description and as the first paragraph of the full one, so it must make
// sense without the explanation that follows.
constexpr std::string_view kShortDescription =
    "Overall Code Complexity is measured by the mean cyclomatic complexity across all functions in the file. "
    "The lower the number, the better.";

constexpr std::string_view kComplexityExplanation =
    "Cyclomatic complexity is a function level metric that measures the number of logical branches (if-else, "
    "loops, etc.). Cyclomatic complexity is a rough complexity measure, but useful as a way of estimating the "
    "minimum number of unit tests you would need. As such, prefer functions with low cyclomatic complexity (2-3 "
    "branches).";

constexpr std::string_view kFixIntroduction =
    "Overall cyclomatic complexity can be addressed by a) modularizing the code, and b) abstracting away the "
    "complexity. Let's look at some examples:";

constexpr std::string_view kModularizing =
    "Modularizing the Code: Run a Lumora analysis and inspect the local hotspots it reveals. Are there any "
    "complex conditional expressions in those hotspots? If yes, then apply the "
    "[DECOMPOSE CONDITIONAL](https://refactoring.com/catalog/decomposeConditional.html) refactoring: extract "
    "the conditional logic of each into a separate function with a good name that clarifies its intent. "
    "Repeat these steps until all complex conditional expressions have been simplified.";

constexpr std::string_view kEncapsulateTheDetails =
    "Encapsulate the Details: Is the code doing more than one thing? If it does, then apply the "
    "[EXTRACT FUNCTION](https://refactoring.com/catalog/extractFunction.html) refactoring to every "
    "responsibility.";

// A sentence fragment: recommend_encapsulation_for supplies the beginning with the language's name
// in it.
constexpr std::string_view kPolymorphicCalls =
    "with polymorphic calls. The design patterns "
    "[STRATEGY and COMMAND](https://en.wikipedia.org/wiki/Strategy_pattern) are often quite helpful.";

constexpr std::string_view kClosing =
    "Finally, check whether the code does more than one thing. If it does, then apply the "
    "[EXTRACT FUNCTION](https://refactoring.com/catalog/extractFunction.html) refactoring to separate the "
    "tasks.";

// Picks the closing advice by programming style. An unknown language, or a style other than the
// three handled here, gives an empty string, so callers must cope with advice that lacks this
// paragraph.
std::string recommend_encapsulation_for(const std::optional<LanguageMetadata>& language) {
  if (!language) return {};
  const std::string name(language->language_name);
  if (language->style == kProcedural) return std::string(kEncapsulateTheDetails);
  if (language->style == kObjectOriented)
    return "In an object-oriented language like " + name + ", conditionals can often be replaced " +
           std::string(kPolymorphicCalls) + "\n\n" + std::string(kClosing);
  if (language->style == kFunctional)
    return "In a functional programming language like " + name +
           ", conditionals can often be replaced by pipes of filter, remove, reduce, etc.\n\n" + std::string(kClosing);
  return {};
}

std::string overall_complexity_description() {
  return std::string(kShortDescription) + "\n\n" + std::string(kComplexityExplanation);
}

// Low complexity is praise, so it is held back when a more specific complexity finding applies,
// even if the numbers are good.
bool low_overall_complexity(const Thresholds& ths, const Segment& s) {
  if (!s.cc_total || !s.cc_mean) return false;  // unknown complexity is no observation
  // A total of zero means there is no complexity to praise. Mean and total must both be low: mean
  // 2.5 with total 40 passes these limits, mean 2.5 with total 120 does not.
  return *s.cc_total > 0 && *s.cc_mean < Number(kLowMeanCc) && *s.cc_total < kLowTotalCc &&
         !function_scores::complex_function_exists(ths, s) && !nested_logic(ths, s) &&
         !many_global_conditionals(ths, s) && !excess_data_declarations(ths, s);
}

// Both values must be known and both above their limits, so a few complex functions in a small
// file are not enough: mean 8 with total 200 is not high, mean 8 with total 320 is.
bool high_overall_complexity(const Segment& s) {
  return s.cc_mean && s.cc_total && *s.cc_mean > Number(kHighMeanCc) && *s.cc_total > kHighTotalCc;
}

// The detailed text needs the list of complex functions. Without it the scope falls back to the
// generic phrase, even when mean and total are known.
std::string provide_specific_fns_when_available(const Segment& s) {
  if (s.complex_functions.empty()) return std::string(kAllFunctionsInAFile);
  // The many-conditionals case does not itself check that the mean is known, so an absent mean is
  // written as the unknown mark instead of being dereferenced.
  const std::string mean = s.cc_mean ? ratio_to_rounded_string(s.cc_mean->to_double()) : std::string(kUnknown);
  return "Mean cyclomatic complexity per function = " + to_code(mean) + ". Total cyclomatic complexity = " +
         to_code(plain(s.cc_total)) + " across " + to_code(plain(s.n_functions)) + " functions." +
         " Most complex functions: " +
         name_complex_offenders([](std::string_view n) { return to_code(n); }, s.complex_functions);
}

// The order sets the priority: a segment with both Bumpy Road and nested logic is told about Bumpy
// Road alone. The general advice appears when neither applies, as fixing either of them also
// lowers the mean.
std::string fix_more_severe_issues(const Thresholds& ths, const Segment& s) {
  if (bumpy_road(ths, s))
    return "Start by addressing the Bumpy Road code smell (see the separate description). That will help you lower "
           "the average cyclomatic complexity too.";
  if (nested_logic(ths, s))
    return "Start by addressing the Deeply Nested Logic (see the separate description). It's a more severe issue, "
           "and by fixing it you will lower the average cyclomatic complexity too.";
  return overall_complexity_fix(ths.language);
}

// The title varies with the calling case, while the next argument to titled stays
// pt::kOverallCodeComplexity, which ties both warnings to the same penalty type.
FindingDescription describe_high_complexity(const Thresholds& ths, const Segment& s, std::string_view title) {
  FindingDescription d;
  d.where = provide_specific_fns_when_available(s);
  d.description = overall_complexity_description();
  d.short_description = std::string(kShortDescription);
  d.fix = fix_more_severe_issues(ths, s);
  return titled(std::move(d), title, pt::kOverallCodeComplexity, kIndicationWarning);
}

}  // namespace

// The language paragraph comes last because it may be empty; the introduction and the modularizing
// advice hold for any language.
std::string overall_complexity_fix(const std::optional<LanguageMetadata>& language) {
  return std::string(kFixIntroduction) + "\n\n" + std::string(kModularizing) + "\n\n" +
         recommend_encapsulation_for(language);
}

// The low and high cases cannot both hold, since one needs a mean below 3 and the other a mean
// above 7. The high and many-conditionals cases can overlap, so their order here matters to anyone
// adding or moving a case.
std::optional<FindingDescription> interpret_complexity(const Thresholds& ths, const Segment& details) {
  return report_matching_condition(
      Case{[&] { return low_overall_complexity(ths, details); },
           [&] {
             FindingDescription d;
             d.where = std::string(kAllFunctionsInAFile);
             d.description = overall_complexity_description();
             d.short_description = std::string(kShortDescription);
             d.fix = "Continue to keep the overall complexity low.";
             // A good result has no penalty behind it, hence std::nullopt where the warnings pass
             // a penalty type.
             return titled(std::move(d), pt::kLowOverallCodeComplexity, std::nullopt, kIndicationGood);
           }},
      Case{[&] { return high_overall_complexity(details); },
           [&] { return describe_high_complexity(ths, details, pt::kOverallCodeComplexity); }},
      Case{[&] { return more_than_one_function(ths, details) && many_conditionals(ths, details); },
           [&] { return describe_high_complexity(ths, details, pt::kManyConditionals); }});
}

// Works from the file name alone, so it gives the general advice without looking for more severe
// findings. A missing file name is looked up as an empty one.
RuleDescription overall_code_complexity_rule_description(const FindingRecord& finding) {
  // The file's own language record gives the advice its style's closing paragraph.
  return {overall_complexity_description(),
          overall_complexity_fix(filename_metadata(finding.file_name.value_or("")))};
}

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
