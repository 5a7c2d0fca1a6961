// Function findings of reviewed Java source, from the measures to the texts: the argument
// counts the details and the delta show, and which overload a Brain Method or a Complex
// Method finding points at.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/brain_method.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/complex_methods.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/ctor_over_injection.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/function_arguments.hpp"
#include "hotspots_lumora/recommendations/brivance/function_scores/function_rules.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/description_fixtures.hpp"
#include "hotspots_lumora/recommendations/module_code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {
namespace {

using namespace testing;
namespace pt = penalty_types;

// Both sets of thresholds are the defaults, so a test gets the same limits whichever of the two
// applies to its source.
FileRules default_rules() { return {default_penalty_point_thresholds(), default_penalty_point_thresholds()}; }

// Measures real Java text, so these tests cover the path from source to finding instead of
// starting from a Segment filled by hand.
CodeProperties reviewed(const std::string& text) {
  return module_code_properties::of(nullptr, "Shop.java", text, default_rules());
}

// title (start-end): details
std::vector<std::string> linked_of(const std::optional<FindingDescription>& d) {
  std::vector<std::string> out;
  // A missing finding becomes an empty list, so a comparison fails with readable output and the
  // empty optional is never dereferenced.
  if (!d) return out;
  for (const auto& f : linked(*d))
    out.push_back(f.title + " (" + std::to_string(f.start_line.value_or(-1)) + "-" +
                  std::to_string(f.end_line.value_or(-1)) + "): " + f.details.value_or("-"));
  return out;
}

// Names the parameters p0, p1 and so on, because the bodies built below refer to them. For n = 2
// the result is "int p0, int p1"; for 0 it is empty.
std::string params(int n, const char* type = "int") {
  std::string out;
  for (int i = 0; i < n; ++i) out += std::string(i ? ", " : "") + type + " p" + std::to_string(i);
  return out;
}

// A constructor and a static method, each with the given number of arguments.
std::string shop(int ctor_args, int method_args) {
  // The parameters stay on the header line, so changing their number moves no line. The tests rely
  // on this when they expect the constructor at 2-4 and the method at 5-7.
  return "class Shop {\n"                                         // 1
         "  Shop(" + params(ctor_args) + ") {\n"                  // 2
         "    x = p0;\n"                                          // 3
         "  }\n"                                                  // 4
         "  static int total(" + params(method_args) + ") {\n"    // 5
         "    return p0 + p1;\n"                                  // 6
         "  }\n"                                                  // 7
         "}\n";
}

TEST(JavaArgumentFindings, DetailsGiveTheArgumentCount) {
  const auto props = reviewed(shop(6, 6));
  const auto ths = ths_for(".java");
  // Six arguments exceed both limits, 4 for methods and 5 for constructors. Each finding must
  // still list only its own kind.
  EXPECT_EQ(linked_of(report_excess_function_arguments(context(), ths, props.app_code)),
            (std::vector<std::string>{"total (5-7): Arguments = 6"}));
  EXPECT_EQ(linked_of(report_constructor_over_injection(context(), ths, props.app_code)),
            (std::vector<std::string>{"Shop (2-4): Arguments = 6"}));
}

TEST(JavaArgumentFindings, DeltaDescribesTheGrowthOfTheCount) {
  struct Case {
    const char* what;
    std::string before, after;
    std::string_view category;
    std::string detail;
  };
  // Each case raises one of the two counts and leaves the other at 6, so the change can come only
  // from the function named in the detail.
  const std::vector<Case> cases = {
      {"method", shop(6, 6), shop(6, 8), pt::kExcessFunctionArguments,
       "total increases from 6 to 8 arguments, max arguments = 4"},
      {"constructor", shop(6, 6), shop(8, 6), pt::kCtorOverInjection,
       "Shop increases from 6 to 8 arguments, max arguments = 5"},
  };
  for (const auto& c : cases) {
    const auto before = reviewed(c.before);
    const auto after = reviewed(c.after);
    const auto review = brivance_review(default_rules(), &before, after);
    // Points into the findings of the review, which lives until the end of the round. It stays
    // null when the category is missing, so it is checked before use.
    const DeltaFinding* found = nullptr;
    for (const auto& f : review.findings)
      if (f.category == c.category) found = &f;
    ASSERT_NE(found, nullptr) << c.what;
    // The rule's points do not depend on the count, so the finding itself is unchanged.
    EXPECT_EQ(found->change_type, kUnchanged) << c.what;
    ASSERT_EQ(found->change_details.size(), 1u) << c.what;
    EXPECT_EQ(found->change_details[0].change_type, kDegraded) << c.what;
    EXPECT_EQ(found->change_details[0].description, c.detail) << c.what;
  }
}

// One method per string: a header line, the body lines, a closing line.
std::string method(const std::string& header, const std::vector<std::string>& body) {
  // The result has two more lines than the body, the header and the closing brace. The positions
  // worked out by span depend on that.
  std::string out = "  " + header + " {\n";
  for (const auto& line : body) out += "    " + line + "\n";
  return out + "  }\n";
}

// Four ifs inside each other reach the nesting threshold of 4 and add 4 to the complexity. They
// use p0 to p3, so the method needs at least four parameters.
std::vector<std::string> deep_ifs() {
  return {"if (p0 > 0) {", "  if (p1 > 0) {", "    if (p2 > 0) {", "      if (p3 > 0) {", "        r++;",
          "      }", "    }", "  }", "}"};
}

// Each if takes one line and adds one to the complexity without adding depth, so complexity can be
// raised apart from nesting.
std::vector<std::string> flat_ifs(int n, const char* var) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(std::string("if (") + var + " == " + std::to_string(i) + ") r++;");
  return out;
}

// Plain statements make a method long without changing its complexity or nesting.
std::vector<std::string> filler(int n) { return std::vector<std::string>(n, "r += p0;"); }

template <class... Parts>
std::vector<std::string> lines(Parts&&... parts) {
  // Every body gets a first and a last line around its parts, so its size is that of the parts
  // plus 2.
  std::vector<std::string> out{"int r = 0;"};
  (out.insert(out.end(), parts.begin(), parts.end()), ...);
  out.push_back("return r;");
  return out;
}

std::string in_class(const std::vector<std::string>& methods) {
  std::string out = "class Sorter {\n";
  for (const auto& m : methods) out += m;
  return out + "}\n";
}

// The lines a method given by `method` spans, from `first`.
std::pair<int, int> span(int first, const std::vector<std::string>& body) {
  // A body of 3 lines starting from 2 gives 2-6: the header on 2, the body on 3 to 5 and the brace
  // on 6.
  return {first, first + static_cast<int>(body.size()) + 1};
}

std::string at(const std::string& name, std::pair<int, int> s, const std::string& details) {
  return name + " (" + std::to_string(s.first) + "-" + std::to_string(s.second) + "): " + details;
}

TEST(JavaOverloads, BrainMethodOnTheOverloadWithAllFourTraitsAndTheOtherIsAComplexMethod) {
  // cc 35, nesting 4, 5 arguments, 110 lines; beside it cc 10 and one argument.
  const auto brain = lines(deep_ifs(), flat_ifs(30, "p4"), filler(70));
  const auto small = lines(flat_ifs(9, "p0"));
  // Both orders are tried, so the choice of overload cannot depend on which one comes first in the
  // file.
  for (const bool brain_first : {true, false}) {
    const std::string brain_m = method("int f(" + params(5) + ")", brain);
    const std::string small_m = method("int f(int p0)", small);
    const auto props = reviewed(in_class(brain_first ? std::vector{brain_m, small_m} : std::vector{small_m, brain_m}));
    // The small body has 2 + 9 = 11 lines, 13 with header and brace. When it comes first it fills
    // 2-14, and the long method starts at 2 + 11 + 2 = 15.
    const auto brain_at = span(brain_first ? 2 : 2 + static_cast<int>(small.size()) + 2, brain);
    const auto small_at = span(brain_first ? 2 + static_cast<int>(brain.size()) + 2 : 2, small);
    const auto ths = ths_for(".java");
    const Segment& s = props.app_code;
    ASSERT_EQ(function_scores::names_of_brain_methods(ths, s), std::set<std::string>{"f"});
    EXPECT_EQ(linked_of(report_brain_method(context(), ths, s)), (std::vector<std::string>{at("f", brain_at, "-")}))
        << brain_first;
    const auto complex = report_complex_method(context(), ths, s);
    EXPECT_EQ(linked_of(complex), (std::vector<std::string>{at("f", small_at, "cc = 10")})) << brain_first;
    ASSERT_TRUE(complex);
    EXPECT_TRUE(starts_with(*complex->short_description, "Complex implementations in: f (cc = 10). "));
    // The points stay those of one Brain Method.
    EXPECT_EQ(function_scores::penalties_for_brain_methods(ths, s), Number(4));
  }
}

TEST(JavaOverloads, TraitsSpreadOverOverloadsLinkTheMostComplexOne) {
  // Complex, long and with many arguments, but flat; and a deeply nested overload of cc 10.
  const auto wide = lines(flat_ifs(34, "p4"), filler(70));
  const auto deep = lines(deep_ifs(), flat_ifs(5, "p0"));
  // The deep overload takes four parameters, as many as the limit allows, so it does not have too
  // many arguments.
  const auto props = reviewed(in_class({method("int f(int p0, int p1, int p2, int p3)", deep),
                                        method("int f(" + params(5) + ")", wide)}));
  const auto deep_at = span(2, deep);
  const auto wide_at = span(deep_at.second + 1, wide);
  const auto ths = ths_for(".java");
  const Segment& s = props.app_code;
  // No single overload has all four traits, but together under the name f they do. The points are
  // still given, and the link falls back on the overload with the highest complexity, 35 against
  // 10.
  ASSERT_TRUE(function_scores::brain_method_functions(ths, s).empty());
  EXPECT_EQ(function_scores::penalties_for_brain_methods(ths, s), Number(4));
  EXPECT_EQ(linked_of(report_brain_method(context(), ths, s)), (std::vector<std::string>{at("f", wide_at, "-")}));
  EXPECT_EQ(linked_of(report_complex_method(context(), ths, s)),
            (std::vector<std::string>{at("f", deep_at, "cc = 10")}));
}

TEST(JavaOverloads, DistinctNamesKeepTheirFindings) {
  const auto brain = lines(deep_ifs(), flat_ifs(30, "p4"), filler(70));
  const auto small = lines(flat_ifs(9, "p0"));
  // The bodies are those of the first overload test under two names. The result must be the same
  // split: f as the Brain Method and g, with its complexity of 10, as the Complex Method.
  const auto props = reviewed(in_class({method("int f(" + params(5) + ")", brain), method("int g(int p0)", small)}));
  const auto ths = ths_for(".java");
  const auto brain_at = span(2, brain);
  const auto small_at = span(brain_at.second + 1, small);
  EXPECT_EQ(linked_of(report_brain_method(context(), ths, props.app_code)),
            (std::vector<std::string>{at("f", brain_at, "-")}));
  EXPECT_EQ(linked_of(report_complex_method(context(), ths, props.app_code)),
            (std::vector<std::string>{at("g", small_at, "cc = 10")}));
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance::descriptions
