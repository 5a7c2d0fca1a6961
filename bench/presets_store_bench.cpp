// Settings presets on both engines: 10,000 presets written (one transaction each, as the
// preset service does), then the preset that applies to a scope looked up 100,000 times.
// SQLite always (a file under $TMPDIR); PostgreSQL when VX_TEST_POSTGRES names a server
// (scripts/with-postgres build/bench/presets_store_bench starts a throw-away one).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "veltarion/features/config/presets.hpp"

namespace {

namespace ps = veltarion::features::config::presets;
namespace sql = veltarion::util::sql;
using veltarion::util::Value;

// Times preset writes and lookups against a store that both benchmarks of an engine share. store()
// opens it on first use, before the timed loop, and a function-local static keeps it until the
// process ends, when ~Store cleans up. The lookups read whatever the write benchmark left behind,
// so the writes have to run first. With no PostgreSQL server named, that engine's benchmarks
// report an error and return.
constexpr int kPresets = 10000;
constexpr int kGroups = 1000;
constexpr int kLookups = 100000;

struct Store {
  std::unique_ptr<sql::Connection> db;
  std::filesystem::path file;
  std::string schema;
  ~Store() {
    // The schema is dropped through the open connection, so this has to come before db.reset().
    if (!schema.empty()) db->run_script("DROP SCHEMA IF EXISTS " + schema + " CASCADE;");
    db.reset();
    if (!file.empty()) {
      // The connection is closed by now. SQLite may leave -wal and -shm files beside the database,
      // and remove() just returns false for one that is not there.
      for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    }
  }
};

std::unique_ptr<Store> open_store(sql::Engine engine) {
  auto s = std::make_unique<Store>();
  if (engine == sql::Engine::sqlite) {
    s->file = std::filesystem::temp_directory_path() / ("vx-presets-bench-" + std::to_string(::getpid()) + ".db");
    s->db = sql::open_sqlite(s->file.string());
  } else {
    const char* conninfo = std::getenv("VX_TEST_POSTGRES");
    if (!conninfo || !*conninfo) return nullptr;
    s->db = sql::open_postgres(conninfo);
    // Set only once db is open, because ~Store runs its DROP through db whenever schema is
    // non-empty.
    s->schema = "vx_bench_" + std::to_string(::getpid());
    // Clears any schema left under the same process id, then sets the search path so that
    // unqualified table names land in the new one.
    s->db->run_script("DROP SCHEMA IF EXISTS " + s->schema + " CASCADE; CREATE SCHEMA " + s->schema +
                      "; SET search_path TO " + s->schema + ";");
  }
  veltarion::features::config::presets_db::create_presets_tables(*s->db);
  return s;
}

Store* store(sql::Engine engine) {
  static std::unique_ptr<Store> stores[2];
  auto& s = stores[engine == sql::Engine::sqlite ? 0 : 1];
  return s.get() ? s.get() : (s = open_store(engine)).get();
}

void BM_WritePresets(benchmark::State& state, sql::Engine engine) {
  Store* s = store(engine);
  if (!s) {
    state.SkipWithError("no PostgreSQL server: set VX_TEST_POSTGRES");
    return;
  }
  for (auto _ : state) {
    for (int i = 0; i < kPresets; ++i) {
      // kGroups is even, so a group's presets all share its parity: 3, 1003, ... 9003 go to group
      // 3 as cov-config, while group 4 gets ten pr-quality-gates presets.
      const bool gates = i % 2 == 0;
      ps::create_settings({*s->db, ps::Scope::group(i % kGroups), {},
                           gates ? veltarion::features::config::properties::RequestParams{
                                       {"category", Value("pr-quality-gates")},
                                       {"label", Value("p" + std::to_string(i))},
                                       {"qg-preset", Value("custom")},
                                       {"qg-hotspot-decline", Value("on")}}
                                 : veltarion::features::config::properties::RequestParams{
                                       {"category", Value("cov-config")},
                                       {"label", Value("p" + std::to_string(i))},
                                       {"cov-overall-threshold", Value("70")}},
                           true});
    }
  }
  state.counters["presets"] = kPresets;
  // An inverted rate is seconds per preset: 10,000 presets in 2 s give 0.0002. The count covers
  // one pass, which fits the Iterations(1) at registration.
  state.counters["per_preset_us"] =
      benchmark::Counter(kPresets, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LookupApplyingPreset(benchmark::State& state, sql::Engine engine) {
  Store* s = store(engine);
  if (!s) {
    state.SkipWithError("no PostgreSQL server: set VX_TEST_POSTGRES");
    return;
  }
  // The fixed seed gives both engines the same sequence of groups.
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> group(0, kGroups - 1);
  std::size_t found = 0;
  for (auto _ : state) {
    for (int i = 0; i < kLookups; ++i) {
      int g = group(rng);
      // Just one of the two ids is even, and so was given gates presets by the writes: 7 goes with
      // 8, 8 with 9, and 999 wraps round to 0.
      auto kv = ps::get_first_or_new(*s->db, "pr-quality-gates", ps::Scope::group(g, std::vector<std::int64_t>{(g + 1) % kGroups}));
      found += kv.size();
    }
  }
  benchmark::DoNotOptimize(found);
  state.counters["lookups"] = kLookups;
  state.counters["per_lookup_us"] =
      benchmark::Counter(kLookups, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Benchmarks run in the order registered, so the writes precede the lookups; a second iteration
// would write another 10,000 presets.
BENCHMARK_CAPTURE(BM_WritePresets, sqlite, sql::Engine::sqlite)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LookupApplyingPreset, sqlite, sql::Engine::sqlite)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WritePresets, postgres, sql::Engine::postgres)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LookupApplyingPreset, postgres, sql::Engine::postgres)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
