// Rule catalogue, default thresholds and supported languages: the tables later issues read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "hotspots_lumora/recommendations/brivance/rule_weights.hpp"
#include "hotspots_lumora/recommendations/brivance/supported_languages.hpp"

namespace hotspots_lumora::recommendations::brivance {
namespace {

namespace pt = penalty_types;

// Rules are checked by position as well as by name, so inserting or moving one shifts the indexes
// here even if the total of 38 is kept.
TEST(RuleCatalogue, OrderCategoriesAndFlags) {
  const auto rules = described_rule_weights();
  ASSERT_EQ(rules.size(), 38u);
  EXPECT_EQ(rules[0].name, pt::kLowCohesion);
  EXPECT_EQ(rules[5].name, pt::kLocInSingleFile);
  EXPECT_EQ(rules[12].name, pt::kBrainMethod);
  EXPECT_EQ(rules[25].name, pt::kMissingArgumentsAbstractions);
  EXPECT_EQ(rules[28].name, pt::kMissingFunctionArgumentAbstraction);
  EXPECT_EQ(rules[37].name, pt::kBrivanceDegradations);

  struct Case {
    std::string_view name;
    std::string_view category;
    bool configureable;
    bool derived;
  };
  const Case cases[] = {
      {pt::kPotentiallyLowCohesion, kCategoryCritical, true, true},
      {pt::kBrainClass, kCategoryCritical, false, false},
      {pt::kLargeAssertionBlocks, kCategoryAdvisory, true, false},
      {pt::kDuplicatedAssertionBlocks, kCategoryCritical, true, false},
      {pt::kDeveloperCongestion, kCategoryOrganizational, false, false},
      {pt::kBrivanceImprovements, kCategoryCritical, false, true},
  };
  for (const auto& c : cases) {
    const auto* r = name_to_rule(c.name);
    ASSERT_NE(r, nullptr) << c.name;
    EXPECT_EQ(r->category, c.category) << c.name;
    EXPECT_EQ(r->configureable, c.configureable) << c.name;
    EXPECT_EQ(r->derived_rule, c.derived) << c.name;
  }
  // 27 is also the size of the default weight table below; the full list of names keeps all 38
  // rules.
  EXPECT_EQ(all_high_level_rules().size(), 27u);
  EXPECT_EQ(all_rule_names().size(), 38u);
  EXPECT_EQ(all_user_facing_described().size(), 38u);
}

// A weight of 0.0 and a missing weight are different answers: the first belongs to a rule in the
// table that costs nothing, the second to a name without an entry, such as the derived rules asked
// for here.
TEST(RuleCatalogue, DefaultPenaltyWeights) {
  EXPECT_EQ(rule_to_penalty_weight_table().size(), 27u);
  EXPECT_EQ(rule_to_penalty_weight(pt::kDeveloperCongestion), 0.0);
  EXPECT_EQ(rule_to_penalty_weight(pt::kComplexCodeByFormerContributor), 0.0);
  EXPECT_EQ(rule_to_penalty_weight(pt::kKnowledgeIslandInComplexCode), 0.0);
  EXPECT_EQ(rule_to_penalty_weight(pt::kBrainClass), 1.0);
  EXPECT_EQ(rule_to_penalty_weight(pt::kComplexMethod), 1.0);
  EXPECT_EQ(rule_to_penalty_weight(pt::kPotentiallyLowCohesion), std::nullopt);
  EXPECT_EQ(rule_to_penalty_weight(pt::kBrivanceImprovements), std::nullopt);
  int ones = 0;
  // 24 ones out of 27 entries leave three others, which matches the three zero weights asserted
  // above.
  for (const auto& [name, weight] : rule_to_penalty_weight_table()) ones += weight == 1.0 ? 1 : 0;
  EXPECT_EQ(ones, 24);
}

// A long description is normally the description, a blank line and the rationale. The other checks
// cover rules that borrow text from another rule or leave a part out, so editing one text can
// change what several rules show.
TEST(RuleCatalogue, Texts) {
  EXPECT_EQ(long_description(pt::kGoodCohesion),
            "This module has high cohesion, meaning it's likely to do one thing only. Keep up the good work.");
  EXPECT_EQ(long_description(pt::kLowCohesion),
            std::string(*description(pt::kLowCohesion)) + "\n\n" + std::string(*rationale(pt::kLowCohesion)));
  // The rule's own rationale is just a pointer to Low Cohesion, so the long text is taken from
  // that rule instead.
  EXPECT_EQ(long_description(pt::kPotentiallyLowCohesion), long_description(pt::kLowCohesion));
  const auto brain = long_description(pt::kBrainMethod);
  const auto brain_class_rationale = std::string(*rationale(pt::kBrainClass));
  // Compares only the tail: Brain Method ends with the rationale of Brain Class, whatever comes
  // before it.
  EXPECT_EQ(brain.substr(brain.size() - brain_class_rationale.size()), brain_class_rationale);
  // This text is another rule's description alone, with no rationale added.
  EXPECT_EQ(long_description(pt::kLocInSingleFile), *description(pt::kFileSizeIssue));
  EXPECT_EQ(*rationale(pt::kDeclarationsInSingleFile), *description(pt::kDeclarationsInSingleFile));
  EXPECT_EQ(*rationale(pt::kDeepGlobalNestedComplexity), *rationale(pt::kDeepNestedComplexity));
  // The description is shared with one rule and the rationale with a different one.
  EXPECT_EQ(*description(pt::kMissingFunctionArgumentAbstraction), *description(pt::kMissingArgumentsAbstractions));
  EXPECT_EQ(*rationale(pt::kMissingFunctionArgumentAbstraction), *rationale(pt::kExcessFunctionArguments));
  EXPECT_EQ(*description(pt::kHighDegreeOfCodeDuplication),
            "Avoid duplicated, aka copy-pasted, code inside the module. More duplication lowers the Brivance.");
  EXPECT_EQ(*rationale(pt::kPotentiallyLowCohesion), "See Low Cohesion");
  EXPECT_EQ(long_description(pt::kBrivanceDegradations), "Recent Brivance decline, leading to a negative trend");
  const auto missing = std::string(*rationale(pt::kMissingArgumentsAbstractions));
  EXPECT_EQ(missing.substr(0, 40), "This Brivance issue is measured as the a");
  // The trailing space is part of the stored text, so trimming it would fail here.
  EXPECT_EQ(missing.back(), ' ');
  // Names match exactly; notice categories are not rules.
  EXPECT_EQ(long_description("low cohesion"), "");
  // An unknown name gives nullopt from description but an empty string from long_description, so
  // callers must test for each in its own way.
  EXPECT_EQ(description("low cohesion"), std::nullopt);
  EXPECT_EQ(description(pt::kCodeComments), std::nullopt);
}

// Thresholds come in three kinds, read through number, flag and names. Some defined keys have no
// default, so has must be asked before a value is relied on.
TEST(DefaultThresholds, FortyFiveDefaultsOfTheirKinds) {
  const auto& defaults = default_penalty_point_thresholds();
  int present = 0;
  for (const auto& d : threshold_definitions()) present += defaults.has(d.key) ? 1 : 0;
  EXPECT_EQ(present, 45);
  EXPECT_FALSE(defaults.has(Th::large_emdedded_code_block_warning_loc));
  EXPECT_FALSE(defaults.has(Th::large_emdedded_code_block_alert_loc));
  // A number keeps its kind, integer or double. Comparing values alone might not reveal a change
  // of kind, so the kind is asserted separately.
  EXPECT_TRUE(defaults.number(Th::median_fn_loc)->is_double());
  EXPECT_EQ(*defaults.number(Th::median_fn_loc), 50.0);
  EXPECT_TRUE(defaults.number(Th::god_function_loc)->is_integer());
  EXPECT_EQ(*defaults.number(Th::god_function_cc), 9);
  // The two limits are equal by default, so no value falls between "suspected" and "low" until one
  // of them is configured.
  EXPECT_EQ(*defaults.number(Th::lcom4_low_cohesion), *defaults.number(Th::lcom4_suspected_low_cohesion));
  EXPECT_EQ(defaults.flag(Th::enable_large_data_declarations), true);
  // The list has a default that happens to be empty, which is not the same as having none. The
  // pointer is asserted first because the next line dereferences it.
  ASSERT_NE(defaults.names(Th::functions_to_exclude_from_cohesion), nullptr);
  EXPECT_TRUE(defaults.names(Th::functions_to_exclude_from_cohesion)->empty());
  // Keys are matched letter for letter in the spelling used here. Respelling a key would stop
  // settings that use it from being found.
  EXPECT_EQ(threshold_key("primive-fn-args-ratio"), Th::primive_fn_args_ratio);
  EXPECT_EQ(threshold_key("primitive-fn-args-ratio"), std::nullopt);
  EXPECT_EQ(threshold_name(Th::large_emdedded_code_block_alert_loc), "large-emdedded-code-block-alert-loc");
}

TEST(SupportedLanguages, FileNamesToLanguages) {
  struct Case {
    const char* file;
    std::optional<std::string_view> language;
  };
  // Only the text after the last dot counts: archive.tar.gz is looked up as .gz and app.min.js as
  // .js. Case is folded, so Foo.C is C and not C++. A bare ".py" still counts as Python, while a
  // dot in a directory name does not.
  const Case cases[] = {
      {"core.clj", "Clojure"},      {"component.jsx", "React"}, {"types.pyi", "Python"},
      {"x.mjs", "JavaScript"},      {"util.h", "C"},            {"util.hpp", "C++"},
      {"Main.JAVA", "Java"},        {"Foo.C", "C"},             {"archive.tar.gz", std::nullopt},
      {"app.min.js", "JavaScript"}, {"file.", std::nullopt},    {".py", "Python"},
      {"lib.d/Makefile", std::nullopt}, {"Makefile", std::nullopt}, {"model.emx", "RSA/RTE Model"},
      {"part.efx", "RSA/RTE Fragment"}, {"main.tf", std::nullopt}, {"x.trigger", "Apex"},
  };
  for (const auto& c : cases) EXPECT_EQ(filename_language(c.file), c.language) << c.file;
}

TEST(SupportedLanguages, LookupsAndIndexes) {
  // 51 rows and 51 distinct extensions mean that no extension is listed twice. They share 32
  // names, since one language can own several extensions, such as the seven of C++.
  EXPECT_EQ(languages().size(), 51u);
  const auto exts = supported_extensions();
  EXPECT_EQ(exts.size(), 51u);
  EXPECT_EQ(exts.count(".emx") + exts.count(".efx"), 2u);
  EXPECT_EQ(exts.count(".tf"), 0u);
  EXPECT_EQ(language_names().size(), 32u);
  EXPECT_EQ(language_name_meta_data("C++").size(), 7u);
  const auto apex = language_name_meta_data("Apex");
  ASSERT_EQ(apex.size(), 3u);
  // The rows of a language keep a fixed order, which is checked here by index.
  EXPECT_EQ(apex[1].extension, ".tgr");
  const auto cls = metadata_for(".cls");
  ASSERT_TRUE(cls);
  EXPECT_EQ(cls->language_name, "Apex");
  EXPECT_EQ(cls->style, kObjectOriented);
  // Unlike the lookup by file name, this one does not fold case and needs the leading dot, so
  // callers must pass a lower-case extension such as ".cls".
  EXPECT_EQ(metadata_for(".CLS"), std::nullopt);
  EXPECT_EQ(metadata_for("py"), std::nullopt);
  EXPECT_EQ(metadata_for(".kt")->style, kFunctional);
  EXPECT_EQ(metadata_for(".rs")->style, kProcedural);
  // Takes the language's name exactly as written in the table; neither another case nor an
  // extension is accepted.
  EXPECT_TRUE(language_supported("Python"));
  EXPECT_TRUE(language_supported("RSA/RTE Model"));
  EXPECT_FALSE(language_supported("python"));
  EXPECT_FALSE(language_supported(".py"));
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance
