/*
 * Reports test suites in which assertion blocks are repeated across several tests. Two generations
 * of stored results are supported: a list of the affected tests, or one test together with its
 * clones. The presence check and the collection of names both prefer the list when it exists, and
 * they must keep the same preference so that the names shown belong to the data that triggered the
 * finding.
 */
#include "hotspots_lumora/recommendations/brivance/descriptions/duplicated_assertions.hpp"

#include "hotspots_lumora/recommendations/brivance/descriptions/formatting.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/guards.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

namespace {

// Exclusive limit for the list of tests: two affected tests are tolerated and three are reported.
constexpr std::size_t kThresholdForManyAssertionClones = 2;

constexpr std::string_view kShortDescription =
    "Just like duplicated logic in application code, duplicated test criteria make the tests hard to "
    "maintain, and harder to change. Duplicated assertion blocks usually indicate a missing abstraction, or "
    "a test suite that tries to test too many things within the same module.";

constexpr std::string_view kRefactoringDescription =
    "Consider encapsulating the duplicated assertions (i.e. the test criteria) in a custom assertion that can be "
    "re-used across the tests. Also reconsider the granularity of the tests: a single test that tests too many "
    "things can often be split into several smaller tests, which usually removes the duplication.";

constexpr std::string_view kDescriptionLead =
    "This brivance biomarker measures the number of duplicated assertion blocks inside a unit test suite. "
    "More duplication leads to lower brivance. An assertion block is a chain of multiple assert statements "
    "located directly after each other.";

// Results stored before the duplicated tests were listed are judged by their older fields.
bool duplicated_assertion_blocks_present(const Segment& s) {
  if (!s.assertions) return false;
  const Assertions& a = *s.assertions;
  // A list that is present decides alone, even when it is empty; the older fields are then not
  // consulted.
  if (a.fns_with_duplicated_assertions) return a.fns_with_duplicated_assertions->size() > kThresholdForManyAssertionClones;
  // Older results need at least two clones of the test and more than two tests with many clones. A
  // missing count is taken as 0 and so fails.
  return a.test_with_many_duplicated_asserts && a.test_with_many_duplicated_asserts->clones &&
         a.test_with_many_duplicated_asserts->clones->size() >= 2 && a.n_tests_with_many_clones.value_or(0) > 2;
}

// For older results the test itself comes first, followed by its clones: test a with clones b and
// c gives a, b, c. An unnamed test still takes a place, as an empty text.
std::vector<std::string> offender_names(const Assertions& a) {
  if (a.fns_with_duplicated_assertions) return fn_names(*a.fns_with_duplicated_assertions);
  std::vector<std::string> names;
  if (const auto& t = a.test_with_many_duplicated_asserts) {
    names.push_back(t->name.value_or(""));
    if (t->clones) names.insert(names.end(), t->clones->begin(), t->clones->end());
  }
  return names;
}

}  // namespace

// The thresholds are unused, so the limit is the same for all languages and configurations.
std::optional<FindingDescription> report_duplicated_assertion_blocks(const Thresholds& /*ths*/, const Segment& details) {
  return report_matching_condition(Case{[&] { return duplicated_assertion_blocks_present(details); }, [&] {
    // The condition has already established that the assertions are present, which makes this
    // dereference valid.
    const auto names = offender_names(*details.assertions);
    FindingDescription d;
    d.where = named_offenders_as_code_markup(names);
    d.description = std::string(kDescriptionLead) + "\n\n" + std::string(kShortDescription);
    // The names are plain text here, whereas the location above shows them as code markup.
    d.short_description =
        "The test cases: " + named_offenders_for_max_functions_to_report(names) + ". " + std::string(kShortDescription);
    d.fix = std::string(kRefactoringDescription);
    return titled(std::move(d), penalty_types::kDuplicatedAssertionBlocks, penalty_types::kDuplicatedAssertionBlocks,
                  kIndicationWarning);
  }});
}

// Gives the short text without the lead on how the measure works, which appears just in the full
// finding.
RuleDescription duplicated_assertion_blocks_rule_description(const FindingRecord& /*finding*/) {
  return {std::string(kShortDescription), std::string(kRefactoringDescription)};
}

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
