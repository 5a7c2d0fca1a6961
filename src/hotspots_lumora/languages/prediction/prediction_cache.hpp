#pragma once

// A grammar's prediction caches (the decision states and the shared prediction contexts that
// every parse with it adds to) live as long as the process, and hostile text can fill them
// with entries no later text reuses. Past the limit they are emptied before the next parse
// with that grammar starts; later parses fill them again as they need.
//
// A long-running analysis process also sheds them for its size: every grammar a parse starts
// with is noted with the moment of its last use, and between files the process can empty the
// caches of the grammar it used longest ago, keeping warm the ones its current files need.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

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

// Notes that a parse with the simulator's grammar starts now (its caches are the most recently
// used), then bounds them as above when `may_bound`. Called where a parse enters its first rule.
void note_prediction_cache_use(antlr4::atn::ParserATNSimulator& simulator, bool may_bound);

// Empties the caches of the grammar used longest ago that still holds entries; false when no
// grammar holds any. Only between parses: takes the parse lock, and does nothing (false) while
// the calling thread is inside a parse.
bool shed_least_recent_prediction_cache();

// True while some parser of the calling thread is inside a rule (a parse is under way).
bool rules_open_on_this_thread();

// The grammars noted so far whose caches hold entries, the entries of them all, and how many
// times some grammar's caches were emptied in this process (past the limit or shed): a warm
// process that keeps emptying them predicts from scratch again and again.
struct PredictionCacheTotals {
  std::size_t grammars = 0;
  std::size_t entries = 0;
  std::size_t emptied = 0;
};
PredictionCacheTotals prediction_cache_totals();

// Prediction state kept between processes (prediction_snapshot.hpp), one file a grammar in a
// folder: with a folder given, a process loads a grammar's file into its caches as it first
// parses with that grammar, and save_grown_prediction_snapshots writes the file of each grammar
// whose caches grew since, merged with what the file holds by then. None: nothing is read or
// written (the default: a one-shot command starts no faster for files it would read).
void keep_prediction_snapshots_in(std::optional<std::filesystem::path> folder);

// A grammar's file in the folder, named by the grammar and its ATN's fingerprint.
std::filesystem::path prediction_snapshot_file(const std::filesystem::path& folder, std::string_view grammar,
                                               std::uint64_t fingerprint);

// Files larger than this are neither read nor written.
inline constexpr std::size_t kMostPredictionSnapshotBytes = std::size_t{64} << 20;

// Counts what every grammar's caches hold now as held by its file: a warm parent's state is
// inherited by every worker it forks, and one of them saving it is enough (each saves all it
// holds once it has grown), rather than each of them merging the same states into the files
// at its first pause. Takes the parse lock.
void count_prediction_states_as_saved();

// Writes the files as above: the file is read and merged with the caches' states outside the
// caches (which stay as they are), written beside it and renamed over it, under a lock on the
// grammar's file, so that processes saving at once never leave a torn file nor lose each
// other's states. A file that does not load is written anew; a folder that cannot be written
// is left alone. Only between parses (takes the parse lock). Returns the files written.
std::size_t save_grown_prediction_snapshots();

}  // namespace hotspots_lumora::languages
