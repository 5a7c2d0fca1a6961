/*
 * Reports test code that has too many large blocks of consecutive assertions. A presence check
 * compares the number of such blocks with a threshold, and only then are the texts built from the
 * segment's assertion data. Two thresholds are involved: one for how many blocks make a finding,
 * which decides, and one for how long a block may be, which is only quoted in the text. The rule
 * description repeats the general text and the advice for a stored finding.
 */
#include "hotspots_lumora/recommendations/brivance/descriptions/large_assertion_blocks.hpp"

#include <algorithm>

#include "hotspots_lumora/recommendations/brivance/descriptions/formatting.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/guards.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "hotspots_lumora/recommendations/brivance/size_detectors.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

namespace {

constexpr std::string_view kLargeAssertionBlocksDescription =
    "Measures the number of lines with consecutive assert statements in a unit test. The more consecutive assert "
    "statements, the lower the brivance.";

constexpr std::string_view kRefactoringDescription =
    "Consider encapsulating the test criteria in a custom assertion, so that the test expresses its criteria "
    "in the language of the domain. Also, reconsider the granularity of the tests: a test that tests too "
    "many things at once can often be split into several smaller tests with simpler criteria, each of them "
    "easier to understand and to keep up to date over time. Finally, large assertion blocks may point to "
    "behaviour that is missing in the code under test: when a test fetches the properties of an object and "
    "compares them one by one, the class should probably define what equality means in an Equals() method.";

// Whether the segment's tests hold many large assertion blocks (a segment with few
// functions is not judged).
bool large_assertion_blocks_present(const Thresholds& ths, const Segment& s) {
  // The assertion data must be checked here, because the report dereferences it without a further
  // test once this function has returned true.
  if (!s.assertions || few_functions(ths, s)) return false;
  const auto many = ths.number(Th::many_large_assertion_blocks);
  // Without a configured threshold there is no finding, and a missing block count is taken as 0.
  // The limit itself counts as too many: with a threshold of 4, four blocks are reported and three
  // are not.
  return many && Number(s.assertions->n_large_assertion_blocks.value_or(0)) >= *many;
}

std::string general_description(std::string_view language, std::string_view threshold) {
  std::string out = std::string(kLargeAssertionBlocksDescription) + " The threshold for the ";
  out += language;
  out += " language is ";
  out += threshold;
  out += " consecutive lines of assert statements.";
  return out;
}

// The earliest function with the largest block; empty for none.
std::string fn_with_largest_block(const std::vector<LargeAssertionFunction>& fns) {
  std::int64_t size = 0;
  std::string name;
  for (const auto& f : fns) {
    // For an empty range max_element returns the end iterator, which must not be dereferenced, so
    // functions without blocks are skipped.
    if (f.large_assertion_blocks.empty()) continue;
    const auto largest = *std::max_element(f.large_assertion_blocks.begin(), f.large_assertion_blocks.end());
    // The strict comparison keeps the earliest function on a tie: sizes {4, 9} followed by {9}
    // leave the first one in place. A winner without a name gives the empty text and still raises
    // the size to beat.
    if (largest > size) {
      size = largest;
      name = f.name.value_or("");
    }
  }
  return name;
}

}  // namespace

std::optional<FindingDescription> report_large_assertion_blocks(const DescriptionContext& context,
                                                                const Thresholds& ths, const Segment& details) {
  return report_matching_condition(Case{[&] { return large_assertion_blocks_present(ths, details); }, [&] {
    const Assertions& a = *details.assertions;
    // The empty list is static so that the reference below has something lasting to bind to when
    // the segment lists no functions. Both branches are const lvalues of the same type, so neither
    // list is copied.
    static const std::vector<LargeAssertionFunction> kNone;
    const auto& fns = a.fns_with_large_assertion_blocks ? *a.fns_with_large_assertion_blocks : kNone;
    FindingDescription d;
    d.where = fns.empty() ? std::string(kGeneralTestCasesInAFile)
                          : "This test suite has " + std::to_string(fns.size()) +
                                " test cases with large assertion blocks.";
    d.functions = linked_functions(context, fns, [](const LargeAssertionFunction& f) {
      // This is the number of blocks in the function, not their length: block sizes of 12 and 8
      // give "Large assertions = 2 block(s)".
      return "Large assertions = " + std::to_string(f.large_assertion_blocks.size()) + " block(s)";
    });
    d.description = general_description(language_name_of(ths),
                                        plain(ths.number(Th::max_consecutive_assertion_statements)));
    // A recorded largest block takes precedence over searching the list. If that record exists but
    // has no name, the result stays empty; the search runs only when the record is absent.
    const std::string largest = a.max_assertion_block_sizes ? a.max_assertion_block_sizes->name.value_or("")
                                                            : fn_with_largest_block(fns);
    // The count here is of blocks, while the location text above counts functions, so the two can
    // differ: one function with three blocks gives 3 here and 1 there.
    d.short_description = "The test suite contains " + plain(a.n_large_assertion_blocks) +
                          " assertion blocks that exceed the threshold. "
                          "The function with the largest assertion block is " +
                          largest + ".";
    d.fix = std::string(kRefactoringDescription);
    return titled(std::move(d), penalty_types::kLargeAssertionBlocks, penalty_types::kLargeAssertionBlocks,
                  kIndicationWarning);
  }});
}

RuleDescription large_assertion_blocks_rule_description(const FindingRecord& finding) {
  return {general_description(filename_to_language(finding.file_name.value_or("")), plain_or_unknown(finding.threshold)),
          std::string(kRefactoringDescription)};
}

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
