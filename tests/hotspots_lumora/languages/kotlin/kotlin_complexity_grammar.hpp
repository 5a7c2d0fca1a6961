#pragma once

// The decisions of a Kotlin text as the complexity grammar's parse takes them (one per
// `complexity` node of its `method` tree): the reference the complexity row's one-pass count
// over the nesting lexer's tokens is held to.

#include <string>

#include "KotlinComplexityBaseListener.h"
#include "KotlinComplexityLexer.h"
#include "KotlinComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace vx_test {

class KotlinComplexityCounter
    : public hotspots_lumora::languages::DecisionCounter<hotspots_lumora::languages::generated::KotlinComplexityBaseListener,
                                                         hotspots_lumora::languages::generated::KotlinComplexityParser> {};

inline int kotlin_decisions_by_grammar(const std::string& text) {
  namespace gen = hotspots_lumora::languages::generated;
  static const auto grammar =
      hotspots_lumora::recommendations::cc_parser_for<gen::KotlinComplexityLexer, gen::KotlinComplexityParser,
                                                      KotlinComplexityCounter>("kotlin-complexity-grammar");
  return (*grammar)("a.kt", text);
}

}  // namespace vx_test
