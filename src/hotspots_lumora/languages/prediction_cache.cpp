#include "hotspots_lumora/languages/prediction_cache.hpp"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace hotspots_lumora::languages {

std::size_t prediction_cache_limit() {
  static const std::size_t limit = [] {
    const char* raw = std::getenv("VX_PREDICTION_CACHE_LIMIT");
    if (raw == nullptr) return kDefaultPredictionCacheLimit;
    const char* end = raw + std::strlen(raw);
    std::size_t v = 0;
    const auto [at, ec] = std::from_chars(raw, end, v);
    return ec == std::errc() && at == end && v > 0 ? v : kDefaultPredictionCacheLimit;
  }();
  return limit;
}

std::size_t prediction_cache_entries(antlr4::atn::ParserATNSimulator& simulator) {
  std::size_t n = simulator.getSharedContextCache().size();
  for (const auto& dfa : simulator.decisionToDFA) n += dfa.states.size();
  return n;
}

bool bound_prediction_cache(antlr4::atn::ParserATNSimulator& simulator, std::size_t limit) {
  if (prediction_cache_entries(simulator) <= limit) return false;
  simulator.clearDFA();
  simulator.getSharedContextCache().clear();
  return true;
}

}  // namespace hotspots_lumora::languages
