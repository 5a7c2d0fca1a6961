#pragma once

// The decisions of a parse run under the profiling simulator that looked furthest ahead: total
// and longest lookahead, rule name, how often the full-context stage was needed, and the lines
// the longest look spanned (to cut a minimal input from); and the text of a file to profile.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "antlr4-runtime.h"
#include "atn/ProfilingATNSimulator.h"

namespace vx_bench {

inline std::string file_text(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `all` as the parse info gave it before the parser was reset.
inline void print_furthest_decisions(const std::vector<antlr4::atn::DecisionInfo>& all, antlr4::Parser& parser,
                                     antlr4::TokenStream& tokens, std::size_t count = 10) {
  std::vector<const antlr4::atn::DecisionInfo*> decisions;
  for (const auto& d : all) decisions.push_back(&d);
  std::sort(decisions.begin(), decisions.end(), [](const auto* a, const auto* b) {
    return a->SLL_TotalLook + a->LL_TotalLook > b->SLL_TotalLook + b->LL_TotalLook;
  });
  const auto& atn = parser.getATN();
  for (std::size_t i = 0; i < std::min(count, decisions.size()); ++i) {
    const auto& d = *decisions[i];
    if (d.invocations == 0) break;
    const auto* state = atn.getDecisionState(static_cast<size_t>(d.decision));
    std::printf("  decision %3zu %-34s calls %8lld  look total %10lld max %7lld  full-context %lld", d.decision,
                parser.getRuleNames()[state->ruleIndex].c_str(), static_cast<long long>(d.invocations),
                static_cast<long long>(d.SLL_TotalLook + d.LL_TotalLook),
                static_cast<long long>(std::max(d.SLL_MaxLook, d.LL_MaxLook)),
                static_cast<long long>(d.LL_Fallback));
    const auto& longest = d.LL_MaxLook > d.SLL_MaxLook ? d.LL_MaxLook : d.SLL_MaxLook;
    const auto& event = d.LL_MaxLook > d.SLL_MaxLook ? d.LL_MaxLookEvent : d.SLL_MaxLookEvent;
    if (event != nullptr && longest > 1 && event->stopIndex < tokens.size()) {
      std::printf("  longest: lines %zu-%zu", tokens.get(event->startIndex)->getLine(),
                  tokens.get(event->stopIndex)->getLine());
    }
    std::printf("\n");
  }
}

}  // namespace vx_bench
