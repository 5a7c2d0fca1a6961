/*
 * Binds the Java decision tokens to the shared decision count, either over token types already
 * read or as a complexity parser over text.
 */
#include "hotspots_lumora/languages/java/java_complexity_scan.hpp"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "JavaComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/java/java_measure_lexers.hpp"
#include "hotspots_lumora/languages/java/java_words.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::JavaComplexityLexer;

using JavaDecisionTokens = java::DecisionTokens<L>;

}  // namespace

int count_java_decisions(std::span<const std::size_t> types) { return count_decisions<JavaDecisionTokens>(types); }

recommendations::ComplexityParser java_complexity_parser(std::string id) {
  return decision_scan_parser<JavaDecisionTokens>(std::move(id), java_decision_words(), java_decision_types);
}

// Counts the decisions in what measured makes of the text. The parser keeps a copy of the pointer,
// which must not be null.
recommendations::ComplexityParser java_complexity_parser(std::string id, std::string (*measured)(std::string_view)) {
  return decision_scan_parser<JavaDecisionTokens>(std::move(id), java_decision_words(), [measured](std::string_view text) {
    // The string measured returns lives until this call ends, and the result holds only token
    // types, so nothing refers to it afterwards.
    return java_complexity_types(measured(text));
  });
}

}  // namespace hotspots_lumora::languages
