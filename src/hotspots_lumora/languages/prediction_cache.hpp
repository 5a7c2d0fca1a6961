#pragma once

// A grammar's prediction caches (the decision states and the shared prediction contexts that
// every parse with it adds to) live as long as the process, and hostile text can fill them
// with entries no later text reuses. Past the limit they are emptied before the next parse
// with that grammar starts; later parses fill them again as they need.

#include <cstddef>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

inline constexpr std::size_t kDefaultPredictionCacheLimit = 250000;

// VX_PREDICTION_CACHE_LIMIT when it is a positive integer, else kDefaultPredictionCacheLimit.
std::size_t prediction_cache_limit();

// The entries of the caches the simulator works on.
std::size_t prediction_cache_entries(antlr4::atn::ParserATNSimulator& simulator);

// Empties them when they hold more than `limit` entries; true when it did. Only while no
// parse of that grammar is under way (the parse lock held, no rule of any parser entered).
bool bound_prediction_cache(antlr4::atn::ParserATNSimulator& simulator, std::size_t limit = prediction_cache_limit());

}  // namespace hotspots_lumora::languages
