/*
 * Checks that a directive disabling a rule for a named function takes that function's findings out
 * of a segment, and that dependent maxima, counts and ratios follow where the rule calls for it.
 * Most tests build one segment with findings for f, g and h, attach directives to a copy and
 * inspect what apply_directives_on_segment returns. Others use apply_directives_to, which covers
 * application and test code and obeys a project switch. The last test follows the full path:
 * functions are parsed from Java text, directives are assigned to them, the directives are applied
 * and the penalties are compared.
 */
#include "hotspots_lumora/recommendations/brivance/directives/apply_brivance_directives.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/brivance/directives/parse_brivance_directives.hpp"
#include "hotspots_lumora/recommendations/brivance/scoring.hpp"
#include "hotspots_lumora/recommendations/language_biomarker_rules.hpp"
#include "support/log_capture.hpp"

namespace hotspots_lumora::recommendations::brivance::directives {
namespace {

using veltarion::util::Number;
using veltarion::util::Rational;

// These entries carry just a name, since directives find their function by name. In BumpEntry the
// name comes third, after two optional fields.
FunctionEntry entry(const std::string& name) { return FunctionEntry{name, std::nullopt, std::nullopt, std::nullopt}; }
BumpEntry bump(const std::string& name) { return BumpEntry{std::nullopt, std::nullopt, name, std::nullopt, std::nullopt}; }

// For entries whose name is optional; a missing name shows up as "?" instead of throwing.
// plain_names_of serves the types whose name is a plain string, which has no value_or.
std::vector<std::string> names_of(const auto& list) {
  std::vector<std::string> out;
  for (const auto& e : list) out.push_back(e.name.value_or("?"));
  return out;
}
std::vector<std::string> plain_names_of(const auto& list) {
  std::vector<std::string> out;
  for (const auto& e : list) out.push_back(e.name);
  return out;
}

// Every function-level finding for f, g and h; f and g complex and deeply nested.
Segment segment() {
  Segment s;
  // Four functions but only three names with findings: the clone ratio below is 3 clones out of 4
  // functions, and later expectations keep 4 as the divisor.
  s.n_functions = 4;
  s.complex_functions = {{"f", 1, 10, 30}, {"g", 11, 20, 20}};
  s.cc_max = 30;
  s.cc_max_name = "f";
  s.complex_conditionals = {{"f", std::nullopt, std::nullopt, {}}, {"h", std::nullopt, std::nullopt, {}}};
  s.excess_long_functions = {{"f", 100, 1, 10, {}}, {"g", 90, 11, 20, {}}};
  s.bumps = Bumps{std::vector<BumpEntry>{bump("f"), bump("g")}, std::nullopt, 2, 0, 0};
  s.fn_args = FnArgs{};
  s.fn_args->fns_with_many_args = {entry("f"), entry("h")};
  s.fn_args->max_ctor_args = 9;
  // The constructor maximum belongs to a name that appears in none of the lists, which lets a case
  // below tell the maximum from the list of functions with many arguments.
  s.fn_args->max_ctor_arg_name = "Ctor";
  s.fn_args->max_args = 7;
  // The maximum of 6 is that of f; once f is removed, the next is 5 from g.
  s.nested = Nested{6, "f", {{"f", 1, 10, 6}, {"g", 11, 20, 5}}, std::nullopt, true};
  s.assertions = Assertions{1, std::vector<FunctionEntry>{entry("h")},
                            std::vector<LargeAssertionFunction>{{"f", std::nullopt, std::nullopt, {}}}};
  s.fns_with_duplicated_code = {entry("f"), entry("g"), entry("h")};
  s.n_clones = 3;
  s.clone_ratio = Number(Rational(3, 4));
  return s;
}

// Takes the segment by value, so the shared base stays unchanged and each case starts from the
// full set of findings.
Segment with_directives(Segment s, std::vector<FunctionDirective> d) {
  s.directives = std::move(d);
  return s;
}

TEST(ApplyDirectives, EachRuleRemovesItsFunctionsOnly) {
  const Segment base = segment();
  // Each case applies one rule to one function; its check looks at the list that must shrink and,
  // in several cases, at neighbouring data that must not change.
  struct Case {
    std::string rule;
    std::string fn;
    std::function<void(const Segment&)> check;
  };
  const std::vector<Case> cases = {
      {"Complex Method", "f", [](const Segment& s) {
         EXPECT_EQ(names_of(s.complex_functions), std::vector<std::string>{"g"});
         // The maximum is taken again from the functions that remain: without f and its 30, g
         // leads with 20.
         EXPECT_EQ(s.cc_max, 20);
         EXPECT_EQ(s.cc_max_name, "g");
         EXPECT_EQ(plain_names_of(s.excess_long_functions), (std::vector<std::string>{"f", "g"}));
       }},
      {"Complex Method", "h", [](const Segment& s) {  // not complex: the list stays, the maximum is recomputed
         EXPECT_EQ(names_of(s.complex_functions), (std::vector<std::string>{"f", "g"}));
         EXPECT_EQ(s.cc_max, 30);
       }},
      {"Complex Conditional", "f", [](const Segment& s) { EXPECT_EQ(plain_names_of(s.complex_conditionals), std::vector<std::string>{"h"}); }},
      {"Large Method", "g", [](const Segment& s) { EXPECT_EQ(plain_names_of(s.excess_long_functions), std::vector<std::string>{"f"}); }},
      {"Bumpy Road Ahead", "g", [](const Segment& s) {
         EXPECT_EQ(names_of(*s.bumps->bumps_by_severity), std::vector<std::string>{"f"});
         // Only the list by severity loses g; the count of small bumps is not recomputed.
         EXPECT_EQ(s.bumps->fns_with_small_bumps, 2);
       }},
      {"Excess Number of Function Arguments", "h", [](const Segment& s) {
         EXPECT_EQ(names_of(s.fn_args->fns_with_many_args), std::vector<std::string>{"f"});
         // The maximum stays at 7 although h left the list; unlike complexity and nesting depth,
         // it is not derived again from the remaining entries.
         EXPECT_EQ(s.fn_args->max_args, 7);
       }},
      {"Deep, Nested Complexity", "f", [](const Segment& s) {
         EXPECT_EQ(names_of(s.nested->nested_complexity_of_interest), std::vector<std::string>{"g"});
         EXPECT_EQ(s.nested->max_nested_complexity_depth, 5);
         EXPECT_EQ(s.nested->max_nested_complexity_depth_name, "g");
       }},
      {"Large Assertion Blocks", "f", [](const Segment& s) { EXPECT_TRUE(s.assertions->fns_with_large_assertion_blocks->empty()); }},
      {"Duplicated Assertion Blocks", "h", [](const Segment& s) { EXPECT_TRUE(s.assertions->fns_with_duplicated_assertions->empty()); }},
      {"Constructor Over-Injection", "h", [](const Segment& s) {
         // This rule resets the constructor maximum as a whole: the directive sits on h while the
         // maximum belongs to Ctor. The list of functions with many arguments keeps both f and h.
         EXPECT_EQ(s.fn_args->max_ctor_args, 0);
         EXPECT_EQ(s.fn_args->max_ctor_arg_name, "<unknown>");
         EXPECT_EQ(s.fn_args->fns_with_many_args.size(), 2u);
       }},
      {"Code Duplication", "g", [](const Segment& s) {
         EXPECT_EQ(names_of(s.fns_with_duplicated_code), (std::vector<std::string>{"f", "h"}));
         // One of three clones goes, leaving 2, and 2 of 4 functions gives 1/2. The ratio must
         // remain an exact fraction and not turn into a floating-point number.
         EXPECT_EQ(s.n_clones, 2);
         EXPECT_EQ(s.clone_ratio, Number(Rational(1, 2)));
         EXPECT_TRUE(s.clone_ratio->is_exact());
       }},
      {"Brain Method", "f", [](const Segment& s) {
         // Brain Method removes f from four lists at once: complexity, length, arguments and
         // nesting. The nesting depth is recomputed to 5, while the complex conditionals keep f.
         EXPECT_EQ(names_of(s.complex_functions), std::vector<std::string>{"g"});
         EXPECT_EQ(plain_names_of(s.excess_long_functions), std::vector<std::string>{"g"});
         EXPECT_EQ(names_of(s.fn_args->fns_with_many_args), std::vector<std::string>{"h"});
         EXPECT_EQ(names_of(s.nested->nested_complexity_of_interest), std::vector<std::string>{"g"});
         EXPECT_EQ(s.nested->max_nested_complexity_depth, 5);
         EXPECT_EQ(s.cc_max, 30);  // Brain Method alone leaves the complexity maximum
         EXPECT_EQ(plain_names_of(s.complex_conditionals), (std::vector<std::string>{"f", "h"}));
       }},
  };
  for (const auto& c : cases) {
    // The checks are shared through a loop, so the trace adds the rule and the function to a
    // failure message.
    SCOPED_TRACE(c.rule + " on " + c.fn);
    c.check(apply_directives_on_segment(with_directives(base, {{{c.rule}, 1, c.fn}})));
  }
}

TEST(ApplyDirectives, AbsentContainersAndEmptyLists) {
  // None of the containers is set, yet three rules are applied to f. Bumps and nesting data are
  // created empty, and the maxima fall back to 0 and "<unknown>". The argument data stays absent
  // because none of these rules touches it.
  Segment s;
  s.n_functions = 1;
  s.directives = {{{"Bumpy Road Ahead", "Complex Method", "Deep, Nested Complexity"}, 1, "f"}};
  const Segment out = apply_directives_on_segment(s);
  ASSERT_TRUE(out.bumps.has_value());
  ASSERT_TRUE(out.bumps->bumps_by_severity.has_value());
  EXPECT_TRUE(out.bumps->bumps_by_severity->empty());
  EXPECT_EQ(out.cc_max, 0);
  EXPECT_EQ(out.cc_max_name, "<unknown>");
  EXPECT_EQ(out.nested->max_nested_complexity_depth, 0);
  EXPECT_EQ(out.nested->max_nested_complexity_depth_name, "<unknown>");
  EXPECT_FALSE(out.fn_args.has_value());
}

TEST(ApplyDirectives, OverloadsTestCodeAndSwitches) {
  Segment s = segment();
  // Matching is by name alone, so one directive removes both entries called f and leaves only g.
  s.complex_functions.push_back({"f", 30, 40, 15});  // an overload of f
  // Only the application code carries the directive; the test code must keep f and g.
  CodeProperties props{with_directives(s, {{{"Complex Method"}, 1, "f"}}), segment()};
  const auto applied = apply_directives_to(RulesProject{}, props);
  EXPECT_EQ(names_of(applied.app_code.complex_functions), std::vector<std::string>{"g"});
  EXPECT_EQ(names_of(applied.test_code.complex_functions), (std::vector<std::string>{"f", "g"}));
  RulesProject off;
  off.disable_brivance_custom_rules = true;
  // With the switch on, the same properties come back with all three entries, which also shows
  // that the earlier call did not alter its input.
  EXPECT_EQ(names_of(apply_directives_to(off, props).app_code.complex_functions), (std::vector<std::string>{"f", "g", "f"}));
  // A segment without directives keeps its maxima.
  const Segment untouched = apply_directives_on_segment(segment());
  EXPECT_EQ(untouched.cc_max, 30);
  EXPECT_EQ(untouched.nested->max_nested_complexity_depth, 6);
}

TEST(ApplyDirectives, DuplicationRulesTogetherAndUnknownRules) {
  // Must exist before the call, otherwise the warning is written before anything captures it.
  vx_test::LogCapture log(spdlog::level::warn);
  // Both duplication rules work on the same list: one removes f, the other h. That leaves 1 clone,
  // and 1 of 4 functions gives 1/4.
  const Segment out = apply_directives_on_segment(with_directives(
      segment(), {{{"Code Duplication"}, 1, "f"}, {{"High Degree of Code Duplication", "Low Cohesion"}, 5, "h"}}));
  EXPECT_EQ(names_of(out.fns_with_duplicated_code), std::vector<std::string>{"g"});
  EXPECT_EQ(out.n_clones, 1);
  EXPECT_EQ(out.clone_ratio, Number(Rational(1, 4)));
  // An unsupported rule is logged and skipped, while the other rule in the same directive still
  // takes effect.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "warning|Trying to apply unsupported brivance directive:  Low Cohesion  (ignoring this rule)"}));
  // Turns the directives around, from rules per function to functions per rule: both name "Large
  // Method", so that rule collects f and g, while "Complex Method" gets g alone.
  const auto rule_to_fns = directives_to_rule_to_fn_predicate(
      std::vector<FunctionDirective>{{{"Large Method"}, 1, "f"}, {{"Large Method", "Complex Method"}, 3, "g"}});
  EXPECT_EQ(rule_to_fns, (RuleToFns{{"Large Method", {"f", "g"}}, {"Complex Method", {"g"}}}));
}

std::string fixture(const std::string& name) {
  // A file that cannot be opened raises no error here and yields an empty string, so the caller
  // notices it only through its own checks.
  std::ifstream in(std::string(VX_FIXTURES_DIR) + "/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A Java file with a directive above one of two complex methods: exactly that method's
// "Complex Method" finding goes, and the file's score rises.
TEST(ApplyDirectives, JavaDirectiveAboveAComplexMethod) {
  const std::string path = "shop/src/Directives.java";
  const std::string text = fixture("java/Directives.java");
  const auto functions = languages::parse_function_statistics(path, text);
  // Stops the test early, because functions.front() below needs at least one element.
  ASSERT_GE(functions.size(), 2u);
  CodeProperties props;
  Segment& app = props.app_code;
  app.n_functions = static_cast<std::int64_t>(functions.size());
  app.active_code_size = 12;
  // Every parsed function gets a complexity of 60, whatever its body holds, so the directive is
  // the only reason why one of them can drop out.
  for (const auto& f : functions) app.complex_functions.push_back({f.name, f.start_line, f.end_line, 60});
  app.cc_max = 60;
  app.cc_max_name = functions.front().name;
  // Needs the same functions, path and text as the parsing step, since it ties each directive to
  // one of those functions.
  app.directives = directives_by_function(functions, path, text);
  ASSERT_EQ(app.directives->size(), 1u);
  EXPECT_EQ(app.directives->front(), (FunctionDirective{{"Complex Method"}, 4, "price"}));

  const auto applied = apply_directives_to(RulesProject{}, props);
  EXPECT_EQ(names_of(applied.app_code.complex_functions), std::vector<std::string>{"tax"});
  const auto rules = rules_for(RulesProject{}, RulesContext{}, path);
  // Reads the penalty of the "Complex Method" step from the merged penalties and gives 0.0 when
  // there is no such step.
  const auto complex_penalty = [&](const CodeProperties& p) {
    const auto merged = merged_penalties_for(rules, p);
    for (const auto& e : merged->detailed_penalties)
      if (e.step == "Complex Method") return e.penalties;
    return 0.0;
  };
  // The method tax still costs something, so the penalty must stay above 0. This also rules out
  // that the comparison below passes merely because the step is missing.
  EXPECT_GT(complex_penalty(applied), 0.0);
  EXPECT_LT(complex_penalty(applied), complex_penalty(props));
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance::directives
