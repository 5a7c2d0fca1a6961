#pragma once

// The Objective-C words the nesting scan agrees with the nesting grammar on
// (ObjectiveCNestedComplexity.g4), as its lexer types them; the decisions are the C family's
// (cpp/cstyle_words.hpp).

#include "ObjectiveCNestedComplexityLexer.h"
#include "hotspots_lumora/languages/lexing/word_table.hpp"

namespace hotspots_lumora::languages::objectivec {

using NL = generated::ObjectiveCNestedComplexityLexer;

// The operators a condition counts (`conditional_operator`).
inline constexpr TableWord kConditionOperators[] = {{"&&", NL::AND}, {"||", NL::OR}};

}  // namespace hotspots_lumora::languages::objectivec
