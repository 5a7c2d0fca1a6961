#include "hotspots_lumora/recommendations/brivance_interpretations.hpp"

#include <set>

#include <spdlog/spdlog.h>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/brain_method.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/brivance_directives.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/bumpy_roads.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/class_size_issues.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/code_comment_patterns.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/code_duplication.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/cohesion_report.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/complex_conditional.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/complex_methods.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/ctor_over_injection.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/duplicated_assertions.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/embedded_content.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/function_arguments.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/large_assertion_blocks.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/last_month_brivance_trends.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/long_functions.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/nested_logic.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/overall_code_complexity.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/overridden_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/primitive_obsession.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "hotspots_lumora/recommendations/brivance/rules.hpp"
#include "hotspots_lumora/recommendations/brivance/scoring.hpp"
#include "tidemark/mining/file_patterns.hpp"
#include "veltarion/delta/delta_result.hpp"
#include "veltarion/util/number.hpp"

namespace hotspots_lumora::recommendations::brivance_interpretations {

namespace {

namespace br = brivance;
namespace d = brivance::descriptions;
namespace di = brivance::described_interpretations;
namespace pt = brivance::penalty_types;

using Names = std::set<std::string_view, std::less<>>;

// Rules whose interpretations go when the user sets the rule's weight to 0.
const Names& overridable_brivance_rules() {
  static const Names names{pt::kBrainMethod,
                           pt::kBumpyRoad,
                           pt::kCodeDuplication,
                           pt::kComplexConditional,
                           pt::kComplexMethod,
                           pt::kCtorOverInjection,
                           pt::kDeepGlobalNestedComplexity,
                           pt::kDeepNestedComplexity,
                           pt::kDuplicatedAssertionBlocks,
                           pt::kExcessFunctionArguments,
                           pt::kGlobalConditionals,
                           pt::kLargeAssertionBlocks,
                           pt::kLargeEmdeddedCodeBlock,
                           pt::kLargeMethod,
                           pt::kLocInSingleFile,
                           pt::kDeclarationsInSingleFile,
                           pt::kLowCohesion,
                           pt::kMissingArgumentsAbstractions,
                           pt::kFunctionsInSingleModule,
                           pt::kOverallCodeComplexity,
                           pt::kOverallFunctionSize,
                           pt::kPotentiallyLowCohesion,
                           pt::kPrimitiveObsession,
                           pt::kStringHeavyFunctionArguments};
  return names;
}

const Thresholds& segment_ths(const FileRules& rules, SegmentId id) {
  return id == SegmentId::AppCode ? rules.app_code : rules.test_code;
}

Number total_active_code_size(const CodeProperties& properties) {
  return Number(properties.app_code.active_code_size.value_or(0) + properties.test_code.active_code_size.value_or(0));
}

// Bound in front of (thresholds, segment), as the producer table lists them.
template <class F>
Producer with_context(const DescriptionContext& context, F f) {
  return [&context, f](const Thresholds& ths, const Segment& s) { return f(context, ths, s); };
}

std::vector<Interpretation> plain_interpretations(std::vector<FindingDescription> descriptions) {
  std::vector<Interpretation> out;
  out.reserve(descriptions.size());
  for (auto& d : descriptions) out.push_back(Interpretation{std::move(d), std::nullopt});
  return out;
}

Interpretation fallback(std::string_view title, std::string_view description) {
  Interpretation out;
  out.title = std::string(title);
  out.description = std::string(description);
  out.indication = kIndicationWarning;
  return out;
}

}  // namespace

nlohmann::ordered_json to_json(const Interpretation& interpretation) {
  auto j = d::to_json(static_cast<const FindingDescription&>(interpretation));
  if (interpretation.brivance_impact) j["brivance-impact"] = *interpretation.brivance_impact;
  return j;
}

FileRules default_file_rules(std::string_view) {
  const auto& defaults = br::default_penalty_point_thresholds();
  return FileRules{defaults, defaults};
}

std::vector<Producer> possible_interpretations_for(const DescriptionContext& context, const SegmentArgs& args) {
  const ScoredFile& markers = *args.markers;
  const CodeProperties& properties = *args.code_properties;
  const std::string& file_name = markers.name;
  const Number score = markers.markers.score.value_or(Number(0));
  return {
      [&file_name, &properties](const Thresholds& ths, const Segment& s) -> std::optional<FindingDescription> {
        if (!br::should_calculate_cohesion(ths, total_active_code_size(properties), file_name)) return std::nullopt;
        return d::report_cohesion(ths, s);
      },
      [&file_name](const Thresholds& ths, const Segment& s) { return d::report_class_design_issues(file_name, ths, s); },
      with_context(context, d::report_brain_method),
      with_context(context, d::report_bumpy_roads),
      with_context(context, d::report_nested_logic),
      d::interpret_complexity,
      di::report_global_complexity,
      di::report_excess_data_declarations,
      di::report_global_nested_complexity,
      with_context(context, d::report_complex_method),
      with_context(context, d::report_complex_conditionals),
      with_context(context, d::report_duplication),
      with_context(context, d::find_long_function),
      with_context(context, d::report_large_emdedded_code_block),
      with_context(context, d::report_excess_function_arguments),
      with_context(context, d::report_constructor_over_injection),
      d::report_primitive_obsession,
      d::report_string_heavy_functions,
      d::report_large_functions_in_general,
      di::report_developer_congestion,
      with_context(context, d::report_large_assertion_blocks),
      d::report_duplicated_assertion_blocks,
      [&markers](const Thresholds& ths, const Segment& s) {
        return di::report_increasing_complexity_trend(markers.delta, ths, s);
      },
      [&markers](const Thresholds& ths, const Segment& s) {
        return di::report_decreasing_complexity_trend(markers.delta, ths, s);
      },
      [score](const Thresholds& ths, const Segment& s) {
        return di::report_complex_code_by_former_contributors(score, ths, s);
      },
      [score](const Thresholds& ths, const Segment& s) { return di::report_complex_code_by_one_developer(score, ths, s); },
      [&markers](const Thresholds& ths, const Segment& s) {
        return d::report_overridden_thresholds(markers.markers, ths, s);
      },
      [&markers](const Thresholds& ths, const Segment& s) {
        return d::report_applied_brivance_directives(markers.markers, ths, s);
      },
  };
}

std::function<bool(const FindingDescription&)> make_custom_brivance_aware_filter(const Thresholds& ths) {
  return [weight_fn = ths.penalty_weight_fn](const FindingDescription& interpretation) {
    if (!interpretation.category || !overridable_brivance_rules().count(*interpretation.category)) return false;
    if (!br::weight_indicates_that_the_rule_is_disabled(br::weight_for(*interpretation.category, weight_fn)))
      return false;
    spdlog::debug("Code review: removing the recommendations for the rule {} since it is disabled via user "
                  "configuration.",
                  interpretation.title);
    return true;
  };
}

Interpretation add_brivance_impact(const std::map<std::string, double, std::less<>>& points_by_category,
                                   FindingDescription interpretation) {
  Interpretation out{std::move(interpretation), std::nullopt};
  if (out.category) {
    if (auto it = points_by_category.find(*out.category); it != points_by_category.end())
      out.brivance_impact = veltarion::util::floor_with_precision(2, it->second);
  }
  return out;
}

Interpretation with_title_indicating_test_code(Interpretation interpretation) {
  interpretation.title += kTestCodeTitleSuffix;
  return interpretation;
}

std::optional<std::string> analysis_commit_from(const AnalysisContext& context, std::string_view scoped_file_name) {
  if (!context.analysis_commit) return std::nullopt;
  return context.analysis_commit(scoped_file_name);
}

int penalty_type_to_indication(std::optional<std::string_view> rule_name) {
  if (!rule_name) return kIndicationWarning;
  if (*rule_name == pt::kGoodCohesion || *rule_name == pt::kLowOverallCodeComplexity) return kIndicationGood;
  static const Names problems{pt::kBrainClass, pt::kBrainMethod, pt::kBumpyRoad, pt::kDeepNestedComplexity,
                              pt::kLowCohesion};
  return problems.count(*rule_name) ? kIndicationProblem : kIndicationWarning;
}

std::vector<Interpretation> interpret_code_properties_segment(SegmentId segment, const AnalysisContext& context,
                                                              const UrlFormatter& url_formatter,
                                                              const SegmentArgs& args) {
  const CodeProperties& properties = *args.code_properties;
  const Segment& code = properties.segment(segment);
  const Thresholds& ths = segment_ths(*args.ths, segment);
  if (!code.active_code_size || *code.active_code_size <= 0) return {};

  std::vector<FindingDescription> comments;
  if (br::use_penalizer(segment, properties, pt::kCodeComments)) {
    if (auto found = d::report_code_comment_patterns(ths, code)) comments = std::move(*found);
  }
  std::vector<FindingDescription> trends;
  const d::TrendOptions trend_options{args.ths, args.last_month_properties, args.code_properties};
  if (auto found = d::report_trends(args.markers->markers, segment, trend_options)) trends = std::move(*found);

  const auto switched_off = make_custom_brivance_aware_filter(ths);
  const std::string& name = args.markers->name;
  const DescriptionContext description_context{url_formatter, tidemark::mining::first_segment(name),
                                               tidemark::mining::final_segment(name),
                                               analysis_commit_from(context, name)};
  // Only each finding's category and points are read here, so the findings go without the
  // details of their changes, which would walk the segment's functions again.
  const auto review = br::review_segment(segment, *args.ths, nullptr, properties, br::plain_review_delta);
  const auto points = veltarion::delta::delta_result::penalty_points_by_category(review.findings);

  std::vector<Interpretation> out;
  for (const auto& producer : possible_interpretations_for(description_context, args)) {
    auto found = producer(ths, code);
    if (!found || switched_off(*found)) continue;
    if (!br::use_penalizer(segment, properties, found->category.value_or(""))) continue;
    out.push_back(add_brivance_impact(points, std::move(*found)));
  }
  for (auto& i : plain_interpretations(std::move(comments))) out.push_back(std::move(i));
  for (auto& i : plain_interpretations(std::move(trends))) out.push_back(std::move(i));
  return out;
}

std::vector<Interpretation> new_interpretation_with_descriptions(const AnalysisContext& context,
                                                                 const UrlFormatter& url_formatter,
                                                                 const ScoredFile& markers) {
  const FileRules ths = context.rules_for ? context.rules_for(markers.name) : default_file_rules(markers.name);
  const SegmentArgs args{&markers, &ths, &markers.details,
                         markers.last_month_details ? &*markers.last_month_details : nullptr};
  auto out = interpret_code_properties_segment(SegmentId::AppCode, context, url_formatter, args);
  for (auto& i : interpret_code_properties_segment(SegmentId::TestCode, context, url_formatter, args))
    out.push_back(with_title_indicating_test_code(std::move(i)));
  return out;
}

UrlFormatter dummy_url_formatter() {
  return [](const DescriptionContext&, std::optional<std::int64_t>) -> std::optional<std::string> {
    return std::nullopt;
  };
}

std::vector<Interpretation> code_review_to_ui_presentation(const AnalysisContext& context,
                                                           const UrlFormatter& url_formatter, const ScoredFile& markers) {
  auto out = new_interpretation_with_descriptions(context, url_formatter, markers);
  for (auto& i : out) i.short_description.reset();
  return out;
}

std::vector<Interpretation> interpret_for_a_human(const AnalysisContext& context, const ScoredFile& markers) {
  auto out = new_interpretation_with_descriptions(context, dummy_url_formatter(), markers);
  for (auto& i : out) {
    i.short_description.reset();
    i.brivance_impact.reset();
  }
  return out;
}

std::vector<Interpretation> interpret_for_a_code_review_comment(const AnalysisContext& context,
                                                                const ScoredFile& markers) {
  auto out = new_interpretation_with_descriptions(context, dummy_url_formatter(), markers);
  for (auto& i : out)
    if (!i.short_description) i.short_description = i.description;
  return out;
}

std::vector<Interpretation> report_missing_biomarkers(const ScoredFile& markers) {
  if (languages::supports_file_type(markers.name))
    return {fallback("No functions or methods",
                     "This looks to be mostly data declarations and we don't have any biomarkers for data "
                     "declarations.")};
  return {fallback("Unsupported Content/Programming Language",
                   "Veltarion doesn't know how to calculate biomarkers for this hotspot. Check the documentation "
                   "for supported languages.")};
}

std::vector<nlohmann::ordered_json> code_review_ui_recommendations_for(const AnalysisContext& context,
                                                                       const UrlFormatter& url_formatter,
                                                                       const ScoredFile& markers,
                                                                       const Extensions& extensions,
                                                                       std::string_view hotspot) {
  const bool not_calculated = markers.calculated.has_value() && !*markers.calculated;
  const auto first = not_calculated ? report_missing_biomarkers(markers)
                                    : code_review_to_ui_presentation(context, url_formatter, markers);
  std::vector<nlohmann::ordered_json> out;
  out.reserve(first.size());
  for (const auto& i : first) out.push_back(to_json(i));
  for (const auto& extension : extensions)
    for (auto& r : veltarion::extensions::recommendations(*extension, hotspot)) out.push_back(std::move(r));
  return out;
}

std::vector<nlohmann::ordered_json> recommendations_for(const AnalysisContext& context, const ScoredFile& markers,
                                                        const Extensions& extensions, std::string_view hotspot) {
  return code_review_ui_recommendations_for(context, dummy_url_formatter(), markers, extensions, hotspot);
}

}  // namespace hotspots_lumora::recommendations::brivance_interpretations
