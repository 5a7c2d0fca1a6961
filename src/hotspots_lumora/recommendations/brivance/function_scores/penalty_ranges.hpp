/*
 * Fixes, at compile time, the point limits for function length, complexity, complex conditionals
 * and embedded code blocks. Within a group the steps rise, 3, 9 and 13 for length, 9, 19 and 29
 * for complexity, so keep that order.
 */
#pragma once

// Bounds of the function-level penalties. Not configurable: rules read them directly.

namespace hotspots_lumora::recommendations::brivance::function_scores {

inline constexpr int kLowerLocPenalty = 3;
inline constexpr int kHighLocPenalty = 9;
inline constexpr int kMaxLocPenalty = 13;
inline constexpr int kHighCcPenalty = 9;
inline constexpr int kMaxCcPenalty = 19;
inline constexpr int kMaxCcPenaltyForMultipleFunctions = 29;
inline constexpr int kMinPenaltyForLongAndComplexFunctions = 1;
inline constexpr int kMinPenaltyForComplexConditional = 1;
inline constexpr int kMaxPenaltyForComplexConditional = 5;
inline constexpr int kMinPenaltyForEmbeddedCodeBlock = 1;
inline constexpr int kMaxPenaltyForEmbeddedCodeBlock = 10;

}  // namespace hotspots_lumora::recommendations::brivance::function_scores
