#include "hotspots_lumora/recommendations/brivance/described_interpretations.hpp"

#include <cmath>
#include <string>

#include "hotspots_lumora/recommendations/brivance/descriptions/formatting.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/guards.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "hotspots_lumora/recommendations/brivance/rules.hpp"
#include "hotspots_lumora/recommendations/brivance/social/knowledge_islands.hpp"

namespace hotspots_lumora::recommendations::brivance::described_interpretations {

namespace {

namespace d = descriptions;
namespace pt = penalty_types;

FindingDescription interpretation(std::string_view title, std::optional<std::string_view> category, int indication,
                                  std::string description) {
  FindingDescription out;
  out.title = std::string(title);
  if (category) out.category = std::string(*category);
  out.indication = indication;
  out.description = std::move(description);
  return out;
}

std::optional<Number> cc_total_delta(const std::optional<ComplexityDelta>& delta) {
  return delta ? delta->cc_total_delta : std::nullopt;
}

}  // namespace

std::optional<FindingDescription> report_global_complexity(const Thresholds& ths, const Segment& segment) {
  return d::report_matching_condition(d::Case{
      [&] { return many_global_conditionals(ths, segment); },
      [] {
        return interpretation("Global Complexity", pt::kGlobalConditionals, d::kIndicationWarning,
                              "There's global code outside of functions that contain complex constructs. "
                              "Consider to encapsulate those business rules in named functions.");
      }});
}

std::optional<FindingDescription> report_global_nested_complexity(const Thresholds& ths, const Segment& segment) {
  return d::report_matching_condition(d::Case{
      [&] { return deep_global_nested_logic(ths, segment); },
      [&] {
        const auto depth = segment.nested ? segment.nested->max_nested_in_global_scope : std::nullopt;
        return interpretation("Global Nested Complexity", pt::kDeepGlobalNestedComplexity, d::kIndicationWarning,
                              "There's global code outside of functions that contain deep, nested complexity (" +
                                  d::plain(depth) + " levels).");
      }});
}

std::optional<FindingDescription> report_excess_data_declarations(const Thresholds& ths, const Segment& segment) {
  return d::report_matching_condition(d::Case{
      [&] { return excess_data_declarations(ths, segment); },
      [&] {
        return interpretation("Excess Data Declarations", pt::kDeclarationsInSingleFile, d::kIndicationWarning,
                              "We found " + d::plain(lines_of_data_declarations_in(segment)) +
                                  " lines of code that look like data declarations. "
                                  "Perhaps that part of the module needs a higher-level structure?");
      }});
}

std::optional<FindingDescription> report_large_functions(const Thresholds& ths, const Segment& segment) {
  return d::report_matching_condition(d::Case{
      [&] { return large_functions_in_general(ths, segment); },
      [&] {
        return interpretation("Large Functions", pt::kOverallFunctionSize, d::kIndicationWarning,
                              "The median length of the functions in this module is " +
                                  d::plain(segment.median_fn_loc) + ", which indicates a lack of low-level modularity.");
      }});
}

bool complex_code_in_current_snapshot(const Thresholds& ths, const Segment& segment) {
  const auto threshold = ths.number(Th::cc_mean);
  return threshold && segment.cc_mean && *segment.cc_mean > *threshold;
}

bool grows_in_complexity(const Thresholds& ths, const std::optional<ComplexityDelta>& delta, const Segment& segment) {
  if (!delta || !complex_code_in_current_snapshot(ths, segment)) return false;
  const auto change = cc_total_delta(delta);
  const auto threshold = ths.number(Th::complexity_delta_in_cc_for_trend_warning);
  return change && threshold && *change >= *threshold;
}

bool decreases_in_complexity(const Thresholds& ths, const std::optional<ComplexityDelta>& delta) {
  const auto change = cc_total_delta(delta);
  if (!delta || !change || !(*change < Number(0))) return false;
  const auto threshold = ths.number(Th::complexity_delta_in_cc_for_trend_warning);
  return threshold && -*change >= *threshold;
}

std::optional<FindingDescription> report_increasing_complexity_trend(const std::optional<ComplexityDelta>& delta,
                                                                     const Thresholds& ths, const Segment& segment) {
  return d::report_matching_condition(d::Case{
      [&] { return grows_in_complexity(ths, delta, segment); },
      [&] {
        return interpretation("Complexity Trend Growth", std::nullopt, d::kIndicationWarning,
                              "The code complexity has increased with " + d::plain(cc_total_delta(delta)) +
                                  " conditionals over the past month. Ensure that the module isn't a growing problem.");
      }});
}

std::optional<FindingDescription> report_decreasing_complexity_trend(const std::optional<ComplexityDelta>& delta,
                                                                     const Thresholds& ths, const Segment&) {
  return d::report_matching_condition(d::Case{
      [&] { return decreases_in_complexity(ths, delta); },
      [&] {
        const auto change = cc_total_delta(delta);
        return interpretation("Complexity Trend Decrease", std::nullopt, d::kIndicationGood,
                              "The code complexity has decreased with " +
                                  d::plain(change ? std::optional<Number>(-*change) : std::nullopt) +
                                  " conditionals over the past month. Well done!");
      }});
}

std::int64_t share_to_percentage(const Number& share) {
  return static_cast<std::int64_t>(std::floor(share.to_double() * 100.0 + 0.5));
}

std::optional<FindingDescription> report_complex_code_by_former_contributors(const Number& score,
                                                                            const Thresholds& ths,
                                                                            const Segment& segment) {
  return d::report_matching_condition(d::Case{
      [&] { return social::complex_code_by_former_contributors(score, ths, segment.social); },
      [&] {
        return interpretation(pt::kComplexCodeByFormerContributor, std::nullopt, d::kIndicationWarning,
                              "The developers responsible for " +
                                  std::to_string(share_to_percentage(segment.social->knowledge_loss)) +
                                  "% of the code are no longer part of the project. This increases the maintenance "
                                  "risk. Prioritize a refactoring?");
      }});
}

std::optional<FindingDescription> report_complex_code_by_one_developer(const Number& score, const Thresholds& ths,
                                                                      const Segment& segment) {
  return d::report_matching_condition(d::Case{
      [&] { return social::complex_code_by_one_developer(score, ths, segment.social); },
      [&] {
        const auto& owner = segment.social->owner;
        return interpretation(pt::kKnowledgeIslandInComplexCode, std::nullopt, d::kIndicationWarning,
                              "A single developer (" + (owner.empty() ? std::string("[unknown]") : owner) +
                                  ") has written " + std::to_string(share_to_percentage(segment.social->ownership)) +
                                  "% of the code. This increases the maintenance risk as others might find it hard "
                                  "to work on this code. Prioritize a refactoring?");
      }});
}

bool developer_congestion(const Thresholds& ths, const std::optional<Congestion>& congestion) {
  if (!congestion) return false;
  const auto many = ths.number(Th::many_authors);
  const auto fractal = ths.number(Th::fractal_value_for_congestion);
  return many && Number(congestion->authors) > *many && fractal && Number(congestion->fractal_value) > *fractal;
}

std::optional<FindingDescription> report_developer_congestion(const Thresholds& ths, const Segment& segment) {
  return d::report_matching_condition(d::Case{
      [&] { return developer_congestion(ths, segment.congestion); },
      [&] {
        return interpretation(pt::kDeveloperCongestion, std::nullopt, d::kIndicationWarning,
                              "There are many developers (" + std::to_string(segment.congestion->authors) +
                                  ") working on the module. This might put you at risk for high coordination costs "
                                  "and defects.");
      }});
}

}  // namespace hotspots_lumora::recommendations::brivance::described_interpretations
