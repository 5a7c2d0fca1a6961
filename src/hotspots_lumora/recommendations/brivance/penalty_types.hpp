/*
 * Defines each name as an inline constexpr view of a string literal, so every file that includes
 * it shares one object and can use it in constant expressions, as the rule catalogue in
 * rule_weights.cpp does. The 38 constants from kLocInSingleFile to kBrivanceDegradations each have
 * one record there. Lookups compare the text exactly, with case and punctuation, so changing a
 * text changes the key. An identifier need not mirror its text, so check the literal when matching
 * a name from outside.
 */
#pragma once

// Rule names: the keys that tie scoring, configuration, directives, descriptions and delta
// reviews together. Refer to rules through these constants, never by retyping the text.

#include <string_view>

namespace hotspots_lumora::recommendations::brivance::penalty_types {

inline constexpr std::string_view kLocInSingleFile = "Lines of Code in a Single File";
inline constexpr std::string_view kDeclarationsInSingleFile = "Lines of Declarations in a Single File";
inline constexpr std::string_view kFunctionsInSingleModule = "Number of Functions in a Single Module";
inline constexpr std::string_view kLowCohesion = "Low Cohesion";
// Marked as derived in the catalogue: it can be described but has no entry in the penalty weight
// table, unlike Low Cohesion.
inline constexpr std::string_view kPotentiallyLowCohesion = "Potentially Low Cohesion";
inline constexpr std::string_view kBrainClass = "Brain Class";
// The text has no "Class" in it, so a lookup by words taken from the identifier finds nothing.
inline constexpr std::string_view kClassWithModularityIssue = "Modularity Issue";
inline constexpr std::string_view kFileSizeIssue = "File Size Issue";
inline constexpr std::string_view kOverallCodeComplexity = "Overall Code Complexity";
inline constexpr std::string_view kManyConditionals = "Many Conditionals";
inline constexpr std::string_view kLowOverallCodeComplexity = "Low Overall Code Complexity";
inline constexpr std::string_view kCodeDuplication = "Code Duplication";
inline constexpr std::string_view kGlobalConditionals = "Global Conditionals";
inline constexpr std::string_view kDeepGlobalNestedComplexity = "Deep, Global Nested Complexity";
inline constexpr std::string_view kPrimitiveObsession = "Primitive Obsession";
// Easily confused with the next constant. This one is derived and has no weight entry, while
// kMissingArgumentsAbstractions has one. Its lower-case words are part of the key.
inline constexpr std::string_view kMissingFunctionArgumentAbstraction = "Missing function argument abstraction";
inline constexpr std::string_view kMissingArgumentsAbstractions = "Missing Arguments Abstractions";
inline constexpr std::string_view kStringHeavyFunctionArguments = "String Heavy Function Arguments";
inline constexpr std::string_view kGoodCohesion = "Good Cohesion";
inline constexpr std::string_view kOverallFunctionSize = "Overall Function Size";
inline constexpr std::string_view kHighDegreeOfCodeDuplication = "High Degree of Code Duplication";
inline constexpr std::string_view kDuplicatedFunctionBlocks = "Duplicated Function Blocks";
inline constexpr std::string_view kBrainMethod = "Brain Method";
inline constexpr std::string_view kComplexMethod = "Complex Method";
inline constexpr std::string_view kComplexConditional = "Complex Conditional";
inline constexpr std::string_view kLargeMethod = "Large Method";
inline constexpr std::string_view kLargeEmdeddedCodeBlock = "Large Embedded Code Block";
inline constexpr std::string_view kExcessFunctionArguments = "Excess Number of Function Arguments";
inline constexpr std::string_view kCtorOverInjection = "Constructor Over-Injection";
inline constexpr std::string_view kDuplicatedAssertionBlocks = "Duplicated Assertion Blocks";
inline constexpr std::string_view kBumpyRoad = "Bumpy Road Ahead";
// The comma belongs to the key here, as it does in kDeepGlobalNestedComplexity.
inline constexpr std::string_view kDeepNestedComplexity = "Deep, Nested Complexity";
inline constexpr std::string_view kLargeAssertionBlocks = "Large Assertion Blocks";
// This rule and the two after it are in the weight table with weight 0.0.
inline constexpr std::string_view kDeveloperCongestion = "Developer Congestion";
inline constexpr std::string_view kComplexCodeByFormerContributor = "Complex Code By Former Contributors";
inline constexpr std::string_view kKnowledgeIslandInComplexCode = "Knowledge Island In Complex Hotspots";
// The two trend markers are derived, so asking for their weight gives no value rather than zero.
inline constexpr std::string_view kBrivanceImprovements = "Brivance Improvements";
inline constexpr std::string_view kBrivanceDegradations = "Brivance Degradations";
// Notice categories, not rules: they appear in no lookup of the catalogue.
inline constexpr std::string_view kCustomBrivanceThresholds = "Customized Brivance Thresholds";
inline constexpr std::string_view kBrivanceDirectives = "Brivance Directives";
inline constexpr std::string_view kCodeComments = "Code Comments";

}  // namespace hotspots_lumora::recommendations::brivance::penalty_types
