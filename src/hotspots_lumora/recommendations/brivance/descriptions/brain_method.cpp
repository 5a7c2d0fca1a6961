/*
 * Builds the finding for a segment that holds brain methods, and the general rule text that goes
 * with such a finding. Which functions qualify is decided in function_scores; the code here takes
 * their names, looks up where each function stands and puts the result into prose. One vector of
 * names feeds the count, the linked functions and the short description, so the three speak of the
 * same functions.
 */
#include "hotspots_lumora/recommendations/brivance/descriptions/brain_method.hpp"

#include "hotspots_lumora/recommendations/brivance/descriptions/formatting.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/guards.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "hotspots_lumora/recommendations/brivance/function_scores/function_rules.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

namespace {

constexpr std::string_view kShortDescription =
    "A Brain Method is a large and complex function that centralizes the behavior of the module. The more "
    "complex the Brain Method is, the lower the Brivance. Brain Methods are detected using a combination of "
    "deeply nested logic, high cyclomatic complexity, many lines of code and access to many arguments, as "
    "described in Object-Oriented Metrics in Practice by Lanza and Marinescu.";

constexpr std::string_view kBrainMethodDescriptionRest =
    "\n\n"
    "The complexity of Brain Methods and their accumulated behavior make them hard to understand and extend. "
    "Research shows that developers perceive Brain Methods as a very severe maintenance issue (Palomba et "
    "al., Do They Really Smell Bad? A Study on Developers' Perception of Bad Code Smells, 2014).\n\n";

constexpr std::string_view kBrainMethodRefactoring =
    "A Brain Method lacks modularity and violates the Single Responsibility Principle. Refactor it by first "
    "identifying its different responsibilities and then extracting them into separate, well-named and "
    "cohesive functions. Often a Brain Method can and should be extracted into a new class that encapsulates "
    "those responsibilities and that can be tested in isolation.";

// Shared by the finding and the rule description, so both explain the smell in the same words. The
// parts are string views, hence the conversion to std::string before they are joined.
std::string brain_method_desription() {
  return std::string(kShortDescription) + std::string(kBrainMethodDescriptionRest) +
         std::string(kMethodSmellsHierarchyDescription);
}

// Expects at least one name, which the caller ensures by testing the set first. Three names give
// "3 brain methods."
std::string summarize_in_where(const std::vector<std::string>& names) {
  if (names.size() == 1) return "One brain method";
  return std::to_string(names.size()) + " brain methods.";
}

// Returns one entry per name, in the order given, so the list is as long as the count stated in
// `where`.
std::vector<LinkedFunction> linked_brain_methods(const DescriptionContext& context, const Thresholds& ths,
                                                 const Segment& s, const std::vector<std::string>& names) {
  // Maps a name to an index into complex_functions, so the records must be made from the same
  // segment that is indexed below.
  const auto records = function_scores::brain_method_records(ths, s);
  std::vector<LinkedFunction> out;
  out.reserve(names.size());
  for (const auto& name : names) {
    const auto it = records.find(name);
    // A name without a record keeps its place in the list, with its name alone and no line range,
    // instead of being dropped.
    if (it == records.end()) {
      out.push_back(LinkedFunction{name, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
      continue;
    }
    const ComplexFunction& f = s.complex_functions[it->second];
    out.push_back(linked_function(context, name, f.start_line, f.end_line, std::nullopt));
  }
  return out;
}

}  // namespace

std::optional<FindingDescription> report_brain_method(const DescriptionContext& context, const Thresholds& ths,
                                                      const Segment& details) {
  const auto set = function_scores::names_of_brain_methods(ths, details);
  // The lambdas hold the set and the parameters by reference, so they have to run before this
  // function returns.
  return report_matching_condition(Case{[&] { return !set.empty(); }, [&] {
    const std::vector<std::string> names(set.begin(), set.end());
    FindingDescription d;
    d.where = summarize_in_where(names);
    d.functions = linked_brain_methods(context, ths, details, names);
    d.description = brain_method_desription();
    d.short_description = std::string(kShortDescription) + " Detected Brain Methods: " +
                          named_offenders_for_max_functions_to_report(names);
    d.fix = std::string(kBrainMethodRefactoring);
    return titled(std::move(d), penalty_types::kBrainMethod, penalty_types::kBrainMethod, kIndicationProblem);
  }});
}

// The finding is not read: the text quotes no value or threshold, so it is the same for each
// finding of this rule.
RuleDescription brain_method_rule_description(const FindingRecord& /*finding*/) {
  return {brain_method_desription(), std::string(kBrainMethodRefactoring)};
}

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
