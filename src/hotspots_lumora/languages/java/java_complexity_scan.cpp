#include "hotspots_lumora/languages/java/java_complexity_scan.hpp"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "JavaComplexityLexer.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/decision_scan.hpp"
#include "hotspots_lumora/languages/java/java_measure_lexers.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::JavaComplexityLexer;

struct JavaDecisionTokens {
  static constexpr std::size_t Whitespace = L::Whitespace, NEWLINE = L::NEWLINE, FOR = L::FOR, WHILE = L::WHILE,
                               IF = L::IF, CATCH = L::CATCH, LEFT_PAREN = L::LEFT_PAREN, OPERATORS = L::OPERATORS;
  static bool spaced_keyword(std::size_t type) { return type == L::THROW || type == L::CASE; }
};

}  // namespace

int count_java_decisions(std::span<const std::size_t> types) { return count_decisions<JavaDecisionTokens>(types); }

recommendations::ComplexityParser java_complexity_parser(std::string id) {
  return java_complexity_parser(std::move(id), [](std::string_view text) { return text; });
}

recommendations::ComplexityParser java_complexity_parser(std::string id,
                                                         std::string_view (*measured)(std::string_view)) {
  return decision_scan_parser<JavaDecisionTokens>(
      std::move(id), {"if", "for", "while", "case", "catch", "throw", "&&", "||", "?"},
      [measured](std::string_view text) {
        const std::vector<LexedToken> tokens = lex_java_complexity(measured(text));
        std::vector<std::size_t> types;
        types.reserve(tokens.size());
        for (const LexedToken& token : tokens) types.push_back(token.type);
        return types;
      });
}

}  // namespace hotspots_lumora::languages
