/*
 * Holds the fixed catalogue of scoring rules and answers questions about it by rule name.
 * Everything rests on one constexpr array, kCatalogue, whose records are put together by rule and
 * rule_with_why from string literals, so the pointers and text views handed out stay valid for the
 * whole run. Text lookups scan the array through name_to_rule, while weights go through a map
 * built from the array on first use. Derived records can be described but have no entry in that
 * map. Nothing changes once built, so calls may come in any order.
 */
#include "hotspots_lumora/recommendations/brivance/rule_weights.hpp"

#include <algorithm>

#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"

namespace hotspots_lumora::recommendations::brivance {

namespace {

namespace pt = penalty_types;

// The category only travels into the record; no function in this file filters or weighs by it. The
// organizational rules weigh 0.0 because their records say so, and a new one without an explicit
// weight would get 1.0.
constexpr std::string_view CRITICAL = kCategoryCritical;
constexpr std::string_view ADVISORY = kCategoryAdvisory;
constexpr std::string_view ORGANIZATIONAL = kCategoryOrganizational;

// Texts that several rules share verbatim.
constexpr std::string_view kLowCohesionDescription =
    "Cohesion is measured using the LCOM4 metric. Low cohesion means that the module has "
    "several unrelated responsibilities, which breaks the Single Responsibility Principle.";
// Adjacent literals are joined with nothing in between, so each piece but the last has to end in a
// space, or two words run together in the finished text.
constexpr std::string_view kLowCohesionRationale =
    "A module with unrelated responsibilities is harder to understand and riskier to change. "
    "Split it into smaller, cohesive units with one responsibility each.";
// Short rationale of the two derived cohesion rules. Both get their own paragraphs through
// rule_with_why; with rule alone, their long descriptions would end in this bare cross reference.
constexpr std::string_view kSeeLowCohesion = "See Low Cohesion";
// Used as the rationale of Brain Class and as the second long-description paragraph of Brain
// Method. The rationale of Brain Method itself is a different text, so an edit here changes only
// one of that rule's two explanations.
constexpr std::string_view kBrainClassRationale =
    "A Brain Class makes every change more complex and testing harder, and the longer you "
    "wait, the costlier the refactoring becomes.";
// Description of File Size Issue and also the single long-description paragraph of Lines of Code
// in a Single File, whose short description is another text.
constexpr std::string_view kFileSizeIssueDescription =
    "The file has grown to many lines of code. Large files are hard to get an overview of.";
// Fills both the description and the rationale of its rule. The record therefore needs
// rule_with_why, since rule alone would print the same sentence twice in the long description.
constexpr std::string_view kDeclarationsDescription =
    "This file contains many data declarations, leading to a long file.";
constexpr std::string_view kBrainMethodDescription =
    "A Brain Method is a large and complex function that centralises the behaviour of a "
    "module. It is detected by the combination of deep nesting, high cyclomatic complexity, "
    "many lines of code and many arguments.";
// Shared by the nesting rules for functions and for the global scope, so the wording has to fit
// code outside any function too.
constexpr std::string_view kNestingRationale =
    "Nested code raises the cognitive load of the reader beyond the limits of working memory, "
    "and deep nesting correlates with defects.";
// Shared by three rules: Code Duplication, High Degree of Code Duplication and Duplicated Function
// Blocks. They read the same to a user, but the last two are derived and have no weight entry.
constexpr std::string_view kDuplicationDescription =
    "Avoid duplicated, aka copy-pasted, code inside the module. More duplication lowers the Brivance.";
constexpr std::string_view kDuplicationRationale =
    "Duplicated code means that one logical change has to be made in several places. Extract "
    "a shared representation of the duplicated logic.";
// Also the description of Many Conditionals and Low Overall Code Complexity, which are derived, so
// any new wording has to suit all three rules.
constexpr std::string_view kOverallComplexityDescription =
    "This file has many conditional statements (e.g. if, for, while) across its implementation, "
    "leading to lower code health. Avoid adding more conditionals.";
constexpr std::string_view kOverallComplexityRationale =
    "Overall code complexity is measured as the cyclomatic complexity of the whole "
    "implementation. The file would benefit from simplification.";
constexpr std::string_view kMissingArgumentsDescription =
    "The functions in this file have too many arguments, indicating a lack of encapsulation or "
    "too many responsibilities in the same functions. Avoid adding more arguments.";
constexpr std::string_view kMissingArgumentsRationale =
    "This Brivance issue is measured as the average number of function arguments across the "
    "whole file. A function with many arguments can be simplified either by a) splitting the "
    "function if it has too many responsibilities, or b) by introducing an abstraction (class, "
    "record, struct, etc.) which encapsulates the arguments. ";
// Belongs to Excess Number of Function Arguments and to Missing function argument abstraction,
// which combines it with the file-wide description above.
constexpr std::string_view kExcessArgumentsRationale =
    "Split the function if it has too many responsibilities, or introduce an abstraction "
    "(class, record, struct, etc.) which encapsulates the arguments.";
// Serves as description and rationale at once, like the declarations text, and needs rule_with_why
// for the same reason.
constexpr std::string_view kPrimitiveObsessionDescription =
    "The functions in this file have too many primitive types (e.g. int, double, float) in "
    "their argument lists. Avoid adding more primitive arguments.";
constexpr std::string_view kTrendRationale = "Trends are more important than absolute values.";

// A record whose long description is its description followed by its rationale.
constexpr RuleRecord rule(std::string_view name, std::string_view category, std::string_view desc,
                          std::string_view why_rationale, bool configureable = true,
                          bool derived = false, double weight = 1.0) {
  // The values follow the member order of RuleRecord, which differs from the parameter order:
  // derived and weight come before configureable. Swapping the two bools, or two of the texts,
  // would still compile and quietly give wrong records.
  return RuleRecord{name, derived, weight, configureable, category, desc, why_rationale,
                    {desc, why_rationale}, 2};
}

// A record with its own long-description paragraphs.
constexpr RuleRecord rule_with_why(RuleRecord r, std::string_view first,
                                   std::string_view second = {}) {
  // r is a copy, so this changes the record made by the inner rule call before it enters the
  // array. Only the long description is replaced; description and rationale stay as given.
  r.why = {first, second};
  // An empty second paragraph is not counted, which keeps long_description from adding a separator
  // with nothing after it. Good Cohesion passes one text and gets 1, Potentially Low Cohesion
  // passes two and gets 2.
  r.why_count = second.empty() ? 1 : 2;
  return r;
}

// Passed as the configureable argument, hence false. The optional arguments are positional, so a
// derived flag or a weight can only follow this one: Potentially Low Cohesion has to pass true
// here to be derived and still configurable.
constexpr bool kFixed = false;    // not configurable
// Keeps a rule out of all_high_level_rules and the weight table but leaves it in all_rule_names
// and the text lookups. Of the 38 records 11 set it, so 27 have a weight entry.
constexpr bool kDerived = true;

// The size is written by hand and must change with the records: one too many does not compile, but
// one too few leaves a default record at the end that the loops below would still visit. Names
// have to be unique, because name_to_rule stops at the first match and the map keeps the first
// weight. The order here is also the order of the lists returned below; the name set and the
// weight table sort by name instead.
constexpr std::array<RuleRecord, 38> kCatalogue{{
    // cohesion
    rule(pt::kLowCohesion, CRITICAL, kLowCohesionDescription, kLowCohesionRationale),
    rule_with_why(rule(pt::kPotentiallyLowCohesion, CRITICAL,
                       "The module has cohesion issues, but it's still at a manageable level",
                       kSeeLowCohesion, true, kDerived),
                  kLowCohesionDescription, kLowCohesionRationale),
    rule_with_why(rule(pt::kGoodCohesion, CRITICAL,
                       "High cohesion means the module has one logical responsibility. Cohesion "
                       "is calculated using the LCOM4 metric.",
                       kSeeLowCohesion, kFixed, kDerived),
                  "This module has high cohesion, meaning it's likely to do one thing only. "
                  "Keep up the good work."),
    rule(pt::kBrainClass, CRITICAL,
         "A Brain Class is a large module with too many responsibilities: it has many lines of "
         "code, many functions and at least one Brain Method.",
         kBrainClassRationale, kFixed),
    rule(pt::kClassWithModularityIssue, CRITICAL,
         "This file is large and has accumulated many functions. It could degrade into a Brain Class.",
         "This is an early warning. Separate related groups of functions into new, cohesive "
         "modules before the file grows further.",
         kFixed, kDerived),
    // length
    rule_with_why(rule(pt::kLocInSingleFile, ADVISORY,
                       "The number of Lines of Code in a single file. More Lines of Code lowers "
                       "the Brivance.",
                       "A file is a container of behaviour, and larger files are harder to get "
                       "an overview of. Cohesion matters more; the lines of code are a rule of "
                       "thumb."),
                  kFileSizeIssueDescription),
    rule_with_why(rule(pt::kDeclarationsInSingleFile, ADVISORY, kDeclarationsDescription,
                       kDeclarationsDescription),
                  kDeclarationsDescription,
                  "Many data declarations in one module suggest that it has too many "
                  "responsibilities. Consider splitting the declarations into named modules, "
                  "one per category of constants."),
    rule(pt::kFunctionsInSingleModule, ADVISORY,
         "This file contains too many functions. Beyond a certain threshold, more functions "
         "lower the Brivance.",
         "Modules with too many functions are harder to understand. Consider splitting the "
         "module (Extract Class)."),
    rule(pt::kFileSizeIssue, ADVISORY, kFileSizeIssueDescription,
         "Accumulating more lines of code raises the risk of modularity issues. Act now, before "
         "the file grows further.",
         kFixed, kDerived),
    rule(pt::kOverallFunctionSize, ADVISORY,
         "This file contains overly long functions, measured by their lines of code.",
         "Keep functions small. Several long functions in one module suggest that the module "
         "lacks cohesion."),
    rule(pt::kLargeMethod, ADVISORY,
         "Long functions with many lines of code are harder to understand and lower the "
         "Brivance. Avoid adding more lines to this function.",
         "Split the function into smaller, cohesive functions with well-named responsibilities "
         "(Extract Method)."),
    rule(pt::kLargeEmdeddedCodeBlock, ADVISORY,
         "The file contains embedded templates which are overly long, making the code hard to "
         "understand.",
         "Long embedded templates are hard to understand. Encapsulate or modularise them."),
    // complexity
    rule_with_why(rule(pt::kBrainMethod, CRITICAL, kBrainMethodDescription,
                       "A Brain Method lacks modularity. Extract its responsibilities into "
                       "smaller, well-named functions or a new class."),
                  kBrainMethodDescription, kBrainClassRationale),
    rule(pt::kComplexMethod, CRITICAL,
         "This function has many conditional statements (e.g. if, for, while), leading to lower "
         "code health. Avoid adding more conditionals without refactoring.",
         "Complexity is measured as cyclomatic complexity, which also indicates the minimum "
         "number of unit tests the function needs."),
    rule(pt::kComplexConditional, CRITICAL,
         "A complex conditional is an expression inside a branch (e.g. if, while) with several "
         "logical operators such as AND/OR. The more logical operators, the more complex the "
         "expression.",
         "Complex conditionals are hard to read and feed Complex Method. Encapsulate the "
         "condition in a separate function with a good name."),
    rule(pt::kBumpyRoad, CRITICAL,
         "A Bumpy Road is a function with several chunks of nested conditional logic. The deeper "
         "the nesting and the more bumps, the lower the Brivance.",
         "A bumpy road is a lack of encapsulation which becomes an obstacle to comprehension. "
         "Extract each bump into a well-named function."),
    rule(pt::kDeepNestedComplexity, CRITICAL,
         "Deep nested complexity means that there are if-statements and loops inside other "
         "if-statements and loops in a function.",
         kNestingRationale),
    rule(pt::kDeepGlobalNestedComplexity, CRITICAL,
         "Deep global nested complexity means that there are if-statements and loops inside "
         "other if-statements and loops in the global scope, outside of any function.",
         kNestingRationale),
    rule(pt::kCodeDuplication, CRITICAL, kDuplicationDescription, kDuplicationRationale),
    rule(pt::kHighDegreeOfCodeDuplication, CRITICAL, kDuplicationDescription, kDuplicationRationale,
         kFixed, kDerived),
    rule(pt::kDuplicatedFunctionBlocks, CRITICAL, kDuplicationDescription, kDuplicationRationale,
         kFixed, kDerived),
    rule(pt::kOverallCodeComplexity, CRITICAL, kOverallComplexityDescription,
         kOverallComplexityRationale),
    rule(pt::kManyConditionals, CRITICAL, kOverallComplexityDescription, kOverallComplexityRationale,
         kFixed, kDerived),
    rule(pt::kLowOverallCodeComplexity, CRITICAL, kOverallComplexityDescription,
         kOverallComplexityRationale, kFixed, kDerived),
    rule(pt::kGlobalConditionals, CRITICAL,
         "The code has become complex as it contains many conditional statements (e.g. if, for, "
         "while) across its implementation.",
         "Complex code in the global scope lacks abstractions. Encapsulate the conditional "
         "constructs in well-named functions."),
    // arguments and assertions
    rule(pt::kMissingArgumentsAbstractions, ADVISORY, kMissingArgumentsDescription,
         kMissingArgumentsRationale),
    rule_with_why(rule(pt::kPrimitiveObsession, ADVISORY, kPrimitiveObsessionDescription,
                       kPrimitiveObsessionDescription),
                  kPrimitiveObsessionDescription,
                  "Primitive types need separate validation logic and do not constrain the "
                  "range of their values. Types of the domain language make the code simpler "
                  "and more robust."),
    rule(pt::kExcessFunctionArguments, ADVISORY,
         "This function has too many arguments, indicating a lack of encapsulation. Avoid adding "
         "more arguments.",
         kExcessArgumentsRationale),
    rule(pt::kMissingFunctionArgumentAbstraction, ADVISORY, kMissingArgumentsDescription,
         kExcessArgumentsRationale, kFixed, kDerived),
    rule(pt::kCtorOverInjection, ADVISORY,
         "This constructor has too many arguments, a sign of low cohesion or a missing argument "
         "abstraction.",
         "Beyond a certain number of arguments, a constructor shows low cohesion or dependencies "
         "injected at the wrong level. Split the class, or encapsulate the arguments."),
    rule(pt::kStringHeavyFunctionArguments, ADVISORY,
         "The functions in this file have a high ratio of strings as arguments. Avoid adding more.",
         "Heavy use of strings as arguments shows a missing domain language and forces "
         "validation code on every caller. Types of the domain help."),
    rule(pt::kLargeAssertionBlocks, ADVISORY,
         "This test file has several blocks of large, consecutive assert statements. Avoid "
         "adding more.",
         "Large blocks of consecutive assertions show a missing abstraction and lead to "
         "duplicated test criteria. Extract custom assertions with descriptive names."),
    rule(pt::kDuplicatedAssertionBlocks, CRITICAL,
         "This test file has several blocks of duplicated assertion statements. Avoid adding more.",
         "Duplicated test criteria are as hard to maintain as duplicated application logic. A "
         "supporting test function, or a more specific test, is missing."),
    // social
    rule(pt::kDeveloperCongestion, ORGANIZATIONAL,
         "Many developers have committed to this file recently. This does not lower the "
         "Brivance, but it warrants extra care in code review.",
         "Congestion leads to coordination problems and parallel, conflicting changes. Better "
         "cohesion makes parallel work easier.",
         kFixed, false, 0.0),
    rule(pt::kComplexCodeByFormerContributor, ORGANIZATIONAL,
         "This complex module was mostly written by former contributors. This does not lower "
         "the Brivance.",
         "The organisation may lack mastery of this code. Consider on-boarding a developer to it.",
         kFixed, false, 0.0),
    rule(pt::kKnowledgeIslandInComplexCode, ORGANIZATIONAL,
         "This complex module was mostly written by one contributor. This does not lower the "
         "Brivance.",
         "Other developers may find the code hard to understand, and its author becomes a "
         "bottleneck.",
         kFixed, false, 0.0),
    // trend markers
    rule_with_why(rule(pt::kBrivanceImprovements, CRITICAL,
                       "Shows the improvements in overall Brivance during the last month.",
                       kTrendRationale, kFixed, kDerived, 0.0),
                  "Improvements done recently"),
    rule_with_why(rule(pt::kBrivanceDegradations, CRITICAL,
                       "Shows the decline in overall Brivance during the last month.",
                       kTrendRationale, kFixed, kDerived, 0.0),
                  "Recent Brivance decline, leading to a negative trend"),
}};

}  // namespace

// A view of the array itself, derived rules included. The array has static storage, so callers may
// keep the span.
std::span<const RuleRecord> described_rule_weights() { return kCatalogue; }

// The comparison is exact and case-sensitive: "low cohesion" finds nothing. The pointer leads into
// the catalogue, so callers must not free it, and it is null for an unknown name.
const RuleRecord* name_to_rule(std::string_view name) {
  const auto it = std::find_if(kCatalogue.begin(), kCatalogue.end(),
                               [&](const RuleRecord& r) { return r.name == name; });
  return it == kCatalogue.end() ? nullptr : &*it;
}

// Lists derived rules and trend markers too, with the short description rather than the
// long-description paragraphs.
std::vector<UserFacingRule> all_user_facing_described() {
  std::vector<UserFacingRule> out;
  for (const auto& r : kCatalogue) out.push_back({r.name, r.description});
  return out;
}

// Returns copies, in catalogue order. The three organizational rules are among them, since a
// weight of 0.0 does not make a rule derived.
std::vector<RuleRecord> all_high_level_rules() {
  std::vector<RuleRecord> out;
  for (const auto& r : kCatalogue)
    if (!r.derived_rule) out.push_back(r);
  return out;
}

const std::set<std::string, std::less<>>& all_rule_names() {
  // Built on the first call and shared by later ones; the language guarantees that concurrent
  // first calls still build it once. The weight table below works the same way.
  static const auto names = [] {
    std::set<std::string, std::less<>> s;
    for (const auto& r : kCatalogue) s.emplace(r.name);
    return s;
  }();
  return names;
}

// A zero and a missing entry differ: Developer Congestion is present with 0.0, while Brivance
// Improvements, also 0.0 in its record, is left out as derived.
const std::map<std::string, double, std::less<>>& rule_to_penalty_weight_table() {
  static const auto table = [] {
    std::map<std::string, double, std::less<>> m;
    for (const auto& r : kCatalogue)
      if (!r.derived_rule) m.emplace(r.name, r.weight);
    return m;
  }();
  return table;
}

// "Low Cohesion" gives 1.0, "Developer Congestion" gives 0.0 and "Good Cohesion" gives nothing,
// although it is in the catalogue. An empty result therefore does not prove that a name is
// unknown; all_rule_names can tell.
std::optional<double> rule_to_penalty_weight(std::string_view name) {
  const auto& table = rule_to_penalty_weight_table();
  // The std::less<> comparator of the map lets find take the string_view directly, without a
  // temporary string.
  const auto it = table.find(name);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

// Derived rules have a description as well, so a result here says nothing about whether the rule
// has a weight.
std::optional<std::string_view> description(std::string_view rule_name) {
  if (const auto* r = name_to_rule(rule_name)) return r->description;
  return std::nullopt;
}

// Reads the rationale field, which can differ from the long description: for Good Cohesion it
// gives "See Low Cohesion", which the long text does not contain.
std::optional<std::string_view> rationale(std::string_view rule_name) {
  if (const auto* r = name_to_rule(rule_name)) return r->rationale;
  return std::nullopt;
}

std::string long_description(std::string_view rule_name) {
  const auto* r = name_to_rule(rule_name);
  // An unknown name gives an empty string here, where description and rationale give nullopt.
  if (r == nullptr) return {};
  std::string text;
  // Bounded by why_count, not by the size of why, because the second slot may be empty.
  for (std::size_t i = 0; i < r->why_count; ++i) {
    // The separator goes before each paragraph except the first, so two paragraphs get one blank
    // line between them and a single one gets none.
    if (i > 0) text += "\n\n";
    text += r->why[i];
  }
  return text;
}

}  // namespace hotspots_lumora::recommendations::brivance
