/*
 * Counts, bounds and empties the ANTLR prediction caches that parses of a grammar share. Noting a
 * use records the grammar's caches in a process-wide registry with a rising use number, and may
 * then empty them if they exceed the limit. Shedding walks that registry and empties the non-empty
 * caches with the lowest use number, whatever their size. Shedding and the totals take the parse
 * lock first and the registry mutex second; keep that order in new code.
 */
#include "hotspots_lumora/languages/prediction_cache.hpp"

#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "hotspots_lumora/languages/antlr.hpp"

namespace hotspots_lumora::languages {

namespace {

// One grammar's process-wide caches: its decisions' states and its shared contexts. Both
// outlive every parser (they are the generated parser's statics), so they may be held here.
struct GrammarCaches {
  std::vector<antlr4::dfa::DFA>* decisions = nullptr;
  antlr4::atn::PredictionContextCache* contexts = nullptr;
  std::uint64_t last_use = 0;
};

struct Registry {
  std::mutex mutex;
  std::uint64_t clock = 0;
  std::unordered_map<const void*, GrammarCaches> by_grammar;  // keyed by the decisions' vector
};

// Atomic because bound_prediction_cache adds to it without holding the registry mutex.
std::atomic<std::size_t> g_emptied{0};

Registry& registry() {
  static Registry* r = new Registry();  // never destroyed: parses may run during exit
  return *r;
}

std::size_t entries_of(const GrammarCaches& g) {
  std::size_t n = g.contexts->size();
  for (const auto& dfa : *g.decisions) n += dfa.states.size();
  return n;
}

// What ParserATNSimulator::clearDFA does, without a simulator: each decision starts again
// from its start state alone.
void empty(GrammarCaches& g) {
  // The replacements are built in full before the swap, and the vector object itself stays in
  // place: its address is the registry key, and simulators refer to it.
  std::vector<antlr4::dfa::DFA> fresh;
  fresh.reserve(g.decisions->size());
  for (const auto& dfa : *g.decisions) fresh.emplace_back(dfa.atnStartState, dfa.decision);
  g.decisions->swap(fresh);
  g.contexts->clear();
  g_emptied.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

std::size_t prediction_cache_limit() {
  // The environment is read on the first call only; a later change to the variable has no effect.
  static const std::size_t limit = [] {
    const char* raw = std::getenv("VX_PREDICTION_CACHE_LIMIT");
    if (raw == nullptr) return kDefaultPredictionCacheLimit;
    const char* end = raw + std::strlen(raw);
    std::size_t v = 0;
    const auto [at, ec] = std::from_chars(raw, end, v);
    // The whole string must be one number: "5000" is taken, while "5000x", "-1", "0", an empty
    // string or a value too large for size_t gives the default.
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
  // Exactly `limit` entries are still kept; one more empties both caches.
  if (prediction_cache_entries(simulator) <= limit) return false;
  simulator.clearDFA();
  simulator.getSharedContextCache().clear();
  g_emptied.fetch_add(1, std::memory_order_relaxed);
  return true;
}

void note_prediction_cache_use(antlr4::atn::ParserATNSimulator& simulator, bool may_bound) {
  {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto& g = r.by_grammar[&simulator.decisionToDFA];
    g.decisions = &simulator.decisionToDFA;
    g.contexts = &simulator.getSharedContextCache();
    g.last_use = ++r.clock;
  }
  // Runs after the block above has released the registry mutex, which bounding does not need.
  if (may_bound) bound_prediction_cache(simulator);
}

bool shed_least_recent_prediction_cache() {
  if (rules_open_on_this_thread()) return false;
  ParseLock parsing;
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  GrammarCaches* oldest = nullptr;
  for (auto& [key, g] : r.by_grammar) {
    // Skipping empty caches lets repeated calls move on to the next grammar: with last uses 3, 5
    // and 7 and the first already empty, 5 is chosen.
    if (entries_of(g) == 0) continue;
    if (oldest == nullptr || g.last_use < oldest->last_use) oldest = &g;
  }
  if (oldest == nullptr) return false;
  empty(*oldest);
  return true;
}

PredictionCacheTotals prediction_cache_totals() {
  ParseLock parsing;
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  PredictionCacheTotals out;
  out.emptied = g_emptied.load(std::memory_order_relaxed);
  for (const auto& [key, g] : r.by_grammar) {
    const std::size_t n = entries_of(g);
    // A grammar that was used but holds nothing now is not counted.
    if (n == 0) continue;
    ++out.grammars;
    out.entries += n;
  }
  return out;
}

}  // namespace hotspots_lumora::languages
