/*
 * Finds the general text of a rule from the title of a finding. A JSON finding is first converted
 * into a record, whose title is then compared with a fixed table that pairs titles with functions.
 * The matching function receives the whole record, because some texts also depend on the file name
 * or threshold.
 */
#include "hotspots_lumora/recommendations/brivance/descriptions/delta_description_multi_protocol.hpp"

#include <array>
#include <utility>

#include "hotspots_lumora/recommendations/brivance/descriptions/brain_method.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/bumpy_roads.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/class_size_issues.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/code_duplication.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/cohesion_report.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/complex_conditional.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/complex_methods.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/ctor_over_injection.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/duplicated_assertions.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/embedded_content.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/function_arguments.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/large_assertion_blocks.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/long_functions.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/nested_logic.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/overall_code_complexity.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/primitive_obsession.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

namespace {

namespace pt = penalty_types;

using Row = RuleDescription (*)(const FindingRecord&);

// The array size must follow the number of rows. Too many rows do not compile, but too few leave a
// trailing entry with an empty title and a null function, which a finding with an empty title
// would then match and call. All row functions share the signature of Row, even those that ignore
// the finding.
const std::array<std::pair<std::string_view, Row>, 18> kRows{{
    {pt::kBrainMethod, brain_method_rule_description},
    {pt::kBumpyRoad, bumpy_road_rule_description},
    {pt::kCodeDuplication, code_duplication_rule_description},
    {pt::kComplexConditional, complex_conditional_rule_description},
    {pt::kComplexMethod, complex_method_rule_description},
    {pt::kCtorOverInjection, constructor_over_injection_rule_description},
    {pt::kDeepNestedComplexity, nested_logic_rule_description},
    {pt::kDuplicatedAssertionBlocks, duplicated_assertion_blocks_rule_description},
    {pt::kExcessFunctionArguments, excess_function_arguments_rule_description},
    {pt::kLargeAssertionBlocks, large_assertion_blocks_rule_description},
    {pt::kLargeEmdeddedCodeBlock, large_embedded_code_block_rule_description},
    {pt::kLargeMethod, large_method_rule_description},
    {pt::kLocInSingleFile, lines_of_code_in_single_file_rule_description},
    {pt::kLowCohesion, low_cohesion_rule_description},
    {pt::kMissingArgumentsAbstractions, missing_arguments_abstractions_rule_description},
    {pt::kOverallCodeComplexity, overall_code_complexity_rule_description},
    {pt::kPrimitiveObsession, primitive_obsession_rule_description},
    {pt::kStringHeavyFunctionArguments, string_heavy_functions_rule_description},
}};

// Keeps whole numbers as integers where they fit, so that a threshold of 9 is not turned into a
// floating-point value. A missing key and kinds such as null, booleans, arrays and objects all
// give nothing.
std::optional<TextOrNumber> text_or_number(const nlohmann::ordered_json& finding, const char* key) {
  const auto it = finding.find(key);
  if (it == finding.end()) return std::nullopt;
  // The library's integer test is also true for unsigned values, so these are excluded here and
  // get a range check next.
  if (it->is_number_integer() && !it->is_number_unsigned()) return Number(it->get<std::int64_t>());
  if (it->is_number_unsigned() && it->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX))
    return Number(it->get<std::int64_t>());
  // Reached by fractions and by unsigned values above the signed range: 9223372036854775808 is one
  // too large for int64_t and becomes a double, where a direct conversion would wrap to a negative
  // number.
  if (it->is_number()) return Number(it->get<double>());
  if (it->is_string()) return it->get<std::string>();
  return std::nullopt;
}

}  // namespace

FindingRecord finding_record_from_json(const nlohmann::ordered_json& finding) {
  FindingRecord r;
  // The title is the one required field, as the lookup cannot work without it; the fields below
  // are left empty when absent or of an unusable kind.
  r.title = finding.at("title").get<std::string>();
  if (const auto it = finding.find("file-name"); it != finding.end() && it->is_string()) r.file_name = it->get<std::string>();
  r.threshold = text_or_number(finding, "threshold");
  r.value = text_or_number(finding, "value");
  return r;
}

std::optional<RuleDescription> describe(const FindingRecord& finding) {
  // A linear search with exact, case-sensitive comparison; the first matching row wins.
  for (const auto& [title, row] : kRows)
    if (title == finding.title) return row(finding);
  return std::nullopt;
}

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
