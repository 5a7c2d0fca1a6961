/*
 * Checks how the thresholds and penalty weights of a source file are resolved, from the language
 * defaults up to the rules file. The first tests read the language layer alone through
 * unbiased_rules_for and extension_to_rules; the later ones go through rules_for, which adds
 * weights configured on the project and rule sets matched by glob. The rules come back as two
 * segments, app_code and test_code, which a rules file can change separately. The last test covers
 * the signature computed from that configuration and its round trip through a file.
 */
#include "hotspots_lumora/recommendations/language_biomarker_rules.hpp"

#include <gtest/gtest.h>

#include "hotspots_lumora/recommendations/brivance/rule_weights.hpp"
#include "support/temp_dir.hpp"

namespace hotspots_lumora::recommendations {
namespace {

using brivance::Th;
using veltarion::util::Json;
using veltarion::util::Number;

// Takes only the numerator, so it suits whole-number thresholds; a fraction would lose its
// denominator. The key must be set, because the looked-up number is dereferenced without a check.
std::int64_t integer(const Thresholds& ths, Th key) { return ths.number(key)->exact().numerator(); }

// Counts the weight table as one field however many rules it holds, plus one for each defined
// threshold the set carries. A set with weights and 45 thresholds gives 46.
std::size_t field_count(const LanguageRuleSet& set) {
  std::size_t n = set.weights ? 1 : 0;
  for (const auto& d : brivance::threshold_definitions()) n += set.thresholds.has(d.key) ? 1 : 0;
  return n;
}

TEST(LanguageRuleSets, ExtensionsPickTheirLanguage) {
  struct Case {
    const char* file;
    Th key;
    std::int64_t value;
    bool has_weights;
  };
  // The last column says whether the language brings weights of its own. MAIN.C resolves like
  // util.c, so the extension's case does not matter, while .mjs and .js differ: 120 against 70 for
  // the same threshold.
  const Case cases[] = {
      {"shop/src/Main.java", Th::god_function_cc, 9, false},
      {"shop/src/Main.java", Th::god_function_loc, 70, false},
      {"shop/src/util.h", Th::many_functions, 75, false},  // a C header gets the defaults
      {"shop/src/util.c", Th::many_functions, 110, true},
      {"shop/src/MAIN.C", Th::many_functions, 110, true},
      {"shop/Makefile", Th::god_function_loc, 70, false},
      {"shop/web/app.mjs", Th::god_function_loc, 120, false},
      {"shop/web/app.js", Th::god_function_loc, 70, false},
      {"shop/lib/core.clj", Th::god_function_cc, 8, true},
      {"shop/x.go", Th::dear_god_function_cc, 150, true},
      {"shop/x.rb", Th::lcom4_low_cohesion, 7, false},
      {"shop/x.kt", Th::large_file_loc, 600, false},
  };
  for (const auto& c : cases) {
    const auto rules = unbiased_rules_for(c.file);
    EXPECT_EQ(integer(rules.app_code, c.key), c.value) << c.file;
    EXPECT_EQ(static_cast<bool>(rules.app_code.penalty_weight_fn), c.has_weights) << c.file;
  }
  // Language and rule set are separate: Java is recognised although extension_to_rules has no
  // entry for it, whereas a file without an extension has no language at all.
  EXPECT_EQ(unbiased_rules_for("shop/src/Main.java").app_code.language->language_name, "Java");
  EXPECT_FALSE(unbiased_rules_for("shop/Makefile").app_code.language.has_value());
}

TEST(LanguageRuleSets, BuildersAndWeightTables) {
  // These totals are pinned, so giving a language another threshold, or its first weight table,
  // means updating the number here.
  EXPECT_EQ(field_count(*extension_to_rules(".ex")), 47u);
  EXPECT_EQ(field_count(*extension_to_rules(".erl")), 45u);
  EXPECT_EQ(field_count(*extension_to_rules(".c")), 46u);
  for (const char* ext : {".ex", ".erl"}) {
    const auto* names = extension_to_rules(ext)->thresholds.names(Th::functions_to_exclude_from_cohesion);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->size(), 20u);
    EXPECT_NE(std::find(names->begin(), names->end(), "handle_call"), names->end());
  }
  // The builder lays Elixir's thresholds over the ones it is given: the 9 for cohesion is replaced
  // by 4, while the 33, which Elixir does not set, passes through.
  Thresholds given = brivance::default_penalty_point_thresholds();
  given.set(Th::lcom4_low_cohesion, Number(9)).set(Th::god_function_cc, Number(33));
  const auto elixir = brivance::language_defaults::to_elixir_specific_thresholds(given);
  EXPECT_EQ(integer(elixir.thresholds, Th::lcom4_low_cohesion), 4);
  EXPECT_EQ(integer(elixir.thresholds, Th::god_function_cc), 33);
  const auto& go = *extension_to_rules(".go")->weights;
  EXPECT_EQ(go.at("Bumpy Road Ahead"), 0.5);
  EXPECT_EQ(go.at("Developer Congestion"), 0.0);
  // Equal sizes show that Go carries a weight for as many rules as the general table, not just the
  // ones it changes.
  EXPECT_EQ(go.size(), brivance::rule_to_penalty_weight_table().size());
  EXPECT_EQ(extension_to_rules(".pl")->weights->at("Bumpy Road Ahead"), 0.4);
  EXPECT_EQ(extension_to_rules(".clj")->weights->at("Number of Functions in a Single Module"), 0.5);
  EXPECT_EQ(extension_to_rules(".java"), nullptr);
}

// For rules that must have a weight: value() throws on an empty optional, which fails the test.
// Where a missing weight is the expected result, the tests ask has_value() instead.
double weight(const Thresholds& ths, std::string_view rule) { return ths.penalty_weight_fn(rule).value(); }

TEST(RuleResolution, DefaultsWhenNothingIsConfigured) {
  const auto rules = rules_for(RulesProject{}, RulesContext{}, "shop/src/Main.java");
  // Unlike unbiased_rules_for, which leaves a Java file without a weight function, rules_for falls
  // back to the default weights.
  EXPECT_EQ(weight(rules.app_code, "Developer Congestion"), 0.0);
  EXPECT_EQ(weight(rules.app_code, "Complex Method"), 1.0);
  EXPECT_EQ(integer(rules.test_code, Th::god_function_cc), 9);
  EXPECT_EQ(rules.app_code.language->extension, ".java");
}

TEST(RuleResolution, ConfiguredWeightsAreFilteredAndScaled) {
  RulesProject p;
  // Java has no weight table of its own, so the configured one stands alone: a known rule keeps
  // its 0.5, and a name that matches no rule is dropped.
  p.configured_brivance_weights = WeightTable{{"Bumpy Road Ahead", 0.5}, {"No Such Rule", 0.2}};
  auto java = rules_for(p, RulesContext{}, "shop/src/Main.java").app_code;
  EXPECT_EQ(weight(java, "Bumpy Road Ahead"), 0.5);
  EXPECT_FALSE(java.penalty_weight_fn("Complex Method").has_value());  // no default table underneath
  EXPECT_FALSE(java.penalty_weight_fn("No Such Rule").has_value());

  // For a language with its own weights the configured value is multiplied by the language's: 0.6
  // * 0.5 = 0.3 for Bumpy Road Ahead. Developer Congestion stays at 0.0 even when configured as
  // 1.0, and Large Method, which is not configured, keeps Go's 1.0.
  p.configured_brivance_weights = WeightTable{{"Bumpy Road Ahead", 0.6}, {"Complex Method", 0.5}, {"Developer Congestion", 1.0}};
  auto go = rules_for(p, RulesContext{}, "shop/src/main.go").app_code;
  EXPECT_DOUBLE_EQ(weight(go, "Bumpy Road Ahead"), 0.3);
  EXPECT_EQ(weight(go, "Complex Method"), 0.5);
  EXPECT_EQ(weight(go, "Developer Congestion"), 0.0);
  EXPECT_EQ(weight(go, "Large Method"), 1.0);

  // Weights outside 0..1 could push a score outside 1..10: dropped like rules-file weights.
  p.configured_brivance_weights = WeightTable{{"Complex Method", 1.5}, {"Large Method", -0.5}, {"Bumpy Road Ahead", 0.0}};
  java = rules_for(p, RulesContext{}, "shop/src/Main.java").app_code;
  EXPECT_FALSE(java.penalty_weight_fn("Complex Method").has_value());
  EXPECT_FALSE(java.penalty_weight_fn("Large Method").has_value());
  // Zero is inside the accepted range, so the rule has a weight of 0.0, which is not the same as
  // having none.
  EXPECT_EQ(weight(java, "Bumpy Road Ahead"), 0.0);
}

// Builds a context holding one repository's rule sets, written as they would be in a rules file.
// Keys are turned to kebab case before the conversion, whose callback is a no-op here. The lookup
// is shared and const, so copies of the context refer to the same rules.
RulesContext context_with(const std::string& repo_path, const Json& rule_sets) {
  std::vector<Json> sets;
  for (const auto& s : veltarion::util::to_kebab(rule_sets)) sets.push_back(s);
  RulesContext ctx;
  ctx.brivance_custom_rules = std::make_shared<const brivance::RulesetLookup>(
      brivance::rule_sets_to_internal_format([](const auto&) {}, {{repo_path, sets}}));
  return ctx;
}

TEST(RuleResolution, RulesFileOverridesLanguageAndProject) {
  const auto ctx = context_with("/r/shop", Json::array({
      {{"matching_content_path", "**/*.go"}, {"rules", Json::array({{{"name", "Bumpy Road Ahead"}, {"weight", 1.0}}})}},
      {{"matching_content_path", "**/*.clj"},
       {"thresholds", Json::array({{{"name", "function_lines_of_code_warning"}, {"value", 60}}})}},
      {{"matching_content_path", "test/**"}, {"content_filter", "test_code"},
       {"thresholds", Json::array({{{"name", "function_cyclomatic_complexity_warning"}, {"value", 20}}})}},
  }));
  RulesProject p;
  p.configured_brivance_weights = WeightTable{{"Bumpy Road Ahead", 0.6}};
  // A weight from the rules file replaces the others instead of scaling them. Multiplying the
  // project's 0.6 by Go's 0.5 would have given 0.3.
  EXPECT_EQ(weight(rules_for(p, ctx, "shop/src/main.go").app_code, "Bumpy Road Ahead"), 1.0);

  const auto clj = rules_for(RulesProject{}, ctx, "shop/lib/core.clj");
  // A rule set without a content_filter reaches both segments. It changes only the threshold it
  // names, so the function length becomes 60 while Clojure's own complexity limit of 8 remains.
  for (const auto* seg : {&clj.app_code, &clj.test_code}) {
    EXPECT_EQ(integer(*seg, Th::god_function_loc), 60);
    EXPECT_EQ(integer(*seg, Th::god_function_cc), 8);
  }
  // With the test_code filter only the test segment moves to 20; application code in the same file
  // keeps the default 9.
  const auto test = rules_for(RulesProject{}, ctx, "shop/test/a_test.java");
  EXPECT_EQ(integer(test.test_code, Th::god_function_cc), 20);
  EXPECT_EQ(integer(test.app_code, Th::god_function_cc), 9);

  const auto overrides = rule_overrides(RulesProject{}, ctx, "shop/test/a_test.java");
  EXPECT_FALSE(overrides.app_code.default_rules_overriden);
  EXPECT_TRUE(overrides.test_code.default_rules_overriden);
  EXPECT_EQ(overrides.test_code.overridden_thresholds,
            (std::vector<std::string>{"function_cyclomatic_complexity_warning"}));
  // A rule set that changes only weights still counts as an override, so an empty threshold list
  // does not mean that the defaults apply.
  const auto weight_only = rule_overrides(RulesProject{}, ctx, "shop/src/main.go");
  EXPECT_TRUE(weight_only.app_code.default_rules_overriden);
  EXPECT_TRUE(weight_only.app_code.overridden_thresholds.empty());
  // The language defaults alone never see the project or the rules file.
  EXPECT_EQ(weight(unbiased_rules_for("shop/src/main.go").app_code, "Bumpy Road Ahead"), 0.5);
}

// Files that nothing configures share their language's thresholds: a review with
// configured weights or a matching rules file in between must leave them untouched, and
// must itself see its own configuration.
TEST(RuleResolution, UnconfiguredFilesKeepTheirLanguageBesideConfiguredOnes) {
  const auto ctx = context_with("/r/shop", Json::array({
      {{"matching_content_path", "lib/**"},
       {"thresholds", Json::array({{{"name", "function_lines_of_code_warning"}, {"value", 60}}})}},
  }));
  RulesProject weighted;
  weighted.configured_brivance_weights = WeightTable{{"Bumpy Road Ahead", 0.6}};
  // The second round repeats the unconfigured lookups after the configured ones have run, so a
  // value written into the shared language thresholds during the first round would show up here.
  for (int round = 0; round < 2; ++round) {
    const auto plain = rules_for(RulesProject{}, RulesContext{}, "shop/src/main.go");
    EXPECT_EQ(weight(plain.app_code, "Bumpy Road Ahead"), 0.5);
    EXPECT_EQ(weight(plain.test_code, "Developer Congestion"), 0.0);
    EXPECT_EQ(integer(plain.app_code, Th::dear_god_function_cc), 150);
    EXPECT_EQ(plain.app_code.language->extension, ".go");
    EXPECT_DOUBLE_EQ(weight(rules_for(weighted, RulesContext{}, "shop/src/main.go").app_code, "Bumpy Road Ahead"), 0.3);

    const auto configured = rules_for(RulesProject{}, ctx, "shop/lib/core.clj");
    EXPECT_EQ(integer(configured.app_code, Th::god_function_loc), 60);
    // One lookup has a rules file whose glob does not match, the other has none. Both must give
    // Clojure's 50, not the 60 that applies under lib.
    const auto outside = rules_for(RulesProject{}, ctx, "shop/src/core.clj");
    const auto alone = rules_for(RulesProject{}, RulesContext{}, "shop/src/core.clj");
    for (const auto* rules : {&outside, &alone}) {
      EXPECT_EQ(integer(rules->app_code, Th::god_function_loc), 50);
      EXPECT_EQ(integer(rules->app_code, Th::god_function_cc), 8);
      EXPECT_EQ(weight(rules->app_code, "Number of Functions in a Single Module"), 0.5);
    }
    // An extension no language claims gets the catalogue's weights and no language.
    const auto other = rules_for(RulesProject{}, RulesContext{}, "shop/Makefile");
    EXPECT_EQ(weight(other.app_code, "Complex Method"), 1.0);
    EXPECT_FALSE(other.app_code.language.has_value());
  }
}

TEST(ConfigurationSignature, ChangesWithGlobsAndWeightsOnly) {
  const RulesProject none;
  EXPECT_EQ(persistable_signature_of(none, nullptr, 6), "c1dfd96eea8cc2b62785275bca38ac261256e278");  // SHA-1 of "6"
  // Each of the next three contexts differs from this one in a single respect: the glob, the
  // weight, or an added threshold.
  const auto base = context_with("/r/shop", Json::array({{{"matching_content_path", "src/**"},
                                                          {"rules", Json::array({{{"name", "Large Method"}, {"weight", 0.5}}})}}}));
  const auto glob = context_with("/r/shop", Json::array({{{"matching_content_path", "lib/**"},
                                                          {"rules", Json::array({{{"name", "Large Method"}, {"weight", 0.5}}})}}}));
  const auto w = context_with("/r/shop", Json::array({{{"matching_content_path", "src/**"},
                                                       {"rules", Json::array({{{"name", "Large Method"}, {"weight", 0.4}}})}}}));
  const auto th = context_with("/r/shop", Json::array({{{"matching_content_path", "src/**"},
                                                        {"rules", Json::array({{{"name", "Large Method"}, {"weight", 0.5}}})},
                                                        {"thresholds", Json::array({{{"name", "function_max_arguments"}, {"value", 9}}})}}}));
  const auto sig = [](const RulesContext& c, int v = 6) { return persistable_signature_of(RulesProject{}, c.brivance_custom_rules.get(), v); };
  EXPECT_NE(sig(base), persistable_signature_of(none, nullptr, 6));
  EXPECT_NE(sig(base), sig(glob));
  EXPECT_NE(sig(base), sig(w));
  // The model version is part of the signature too, so the same configuration under version 7 gets
  // a different one.
  EXPECT_NE(sig(base), sig(base, 7));
  // Thresholds are left out of the signature, so editing them alone does not change it.
  EXPECT_EQ(sig(base), sig(th));
  RulesProject configured;
  // Project weights enter the signature even when there is no rules-file lookup.
  configured.configured_brivance_weights = WeightTable{{"Large Method", 0.5}};
  EXPECT_NE(persistable_signature_of(configured, nullptr, 6), persistable_signature_of(none, nullptr, 6));

  vx_test::TempDir dir;
  RulesContext ctx = base;
  // The lambda holds dir by reference, so the directory has to outlive each call made through ctx.
  ctx.analysis_path_fn = [&](std::string_view name) { return (dir.path() / name).string(); };
  EXPECT_FALSE(brivance_signature_from(ctx.analysis_path_fn).has_value());
  // No version is passed here, yet the result must equal sig(base), which uses 6. If the version
  // applied when persisting changes, the default in sig has to follow.
  const auto written = persist_brivance_config_signature(RulesProject{}, ctx);
  EXPECT_EQ(written, sig(base));
  EXPECT_EQ(brivance_signature_from(ctx.analysis_path_fn), written);
}

}  // namespace
}  // namespace hotspots_lumora::recommendations
