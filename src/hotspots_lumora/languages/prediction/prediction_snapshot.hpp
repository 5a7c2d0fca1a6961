#pragma once

// A grammar's prediction state as bytes: the states of every decision's cache (their
// configurations with the prediction contexts and predicates they carry, their edges and
// answers, and a precedence decision's start state per precedence), so that a process can
// start from what another process of the same build has already worked out instead of from
// nothing. Loading adds to what the caches hold: a state of the bytes equal (by its
// configurations) to one the decision has already is that state, as the engine itself would
// take it, so the engine predicts exactly as before and only meets fewer states to build.
//
// The bytes carry a format version and a fingerprint of the grammar's ATN; bytes of another
// format, another grammar or another build of it, bytes cut short or altered are refused
// whole, and the caches are then left as they were.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/prediction/prediction_cache.hpp"

namespace hotspots_lumora::languages {

inline constexpr std::uint32_t kPredictionSnapshotVersion = 1;

// A digest of the grammar's ATN: its states, their rules and transitions, its decisions and
// its token range. Two builds whose grammars differ in any of these differ in it.
std::uint64_t atn_fingerprint(const antlr4::atn::ATN& atn);

struct SnapshotLoad {
  bool loaded = false;
  std::size_t states_added = 0;  // states the caches did not hold before
  std::string refusal;           // why the bytes were refused, when they were
};

// A grammar's decision caches as bytes. Only while no parse of that grammar is under way.
std::string save_prediction_snapshot(const antlr4::atn::ATN& atn, const std::vector<antlr4::dfa::DFA>& decisions);

// Adds the states of `bytes` to the grammar's caches (its decisions and shared contexts), or
// refuses them whole. Refused as well when the caches would then hold more than `limit`
// entries (prediction_cache.hpp). Only while no parse of that grammar is under way (the parse
// lock held, no rule of any parser entered).
SnapshotLoad load_prediction_snapshot(const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& decisions,
                                      antlr4::atn::PredictionContextCache& contexts, std::string_view bytes,
                                      std::size_t limit = prediction_cache_limit());

// The states of all the decisions.
std::size_t prediction_states(const std::vector<antlr4::dfa::DFA>& decisions);

// Decisions as the engine starts them, each from its start state alone.
std::vector<antlr4::dfa::DFA> unfilled_decisions(const std::vector<antlr4::dfa::DFA>& decisions);

}  // namespace hotspots_lumora::languages
