#include "hotspots_lumora/languages/prediction/prediction_cache.hpp"

#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/prediction_snapshot.hpp"

namespace hotspots_lumora::languages {

namespace {

// One grammar's process-wide caches: its decisions' states and its shared contexts. Both
// outlive every parser (they are the generated parser's statics), so they may be held here.
struct GrammarCaches {
  std::vector<antlr4::dfa::DFA>* decisions = nullptr;
  antlr4::atn::PredictionContextCache* contexts = nullptr;
  const antlr4::atn::ATN* atn = nullptr;
  std::string grammar;
  std::uint64_t last_use = 0;
  // The states its decisions held when its snapshot file was last read or written.
  std::size_t states_in_file = 0;
};

struct Registry {
  std::mutex mutex;
  std::uint64_t clock = 0;
  std::unordered_map<const void*, GrammarCaches> by_grammar;  // keyed by the decisions' vector
  std::optional<std::filesystem::path> snapshots;
};

// The parser a simulator predicts for (a protected member of the engine's).
struct ParserOf : antlr4::atn::ParserATNSimulator {
  static antlr4::Parser* of(const antlr4::atn::ParserATNSimulator& simulator) {
    return simulator.*(&ParserOf::parser);
  }
};

std::atomic<std::size_t> g_emptied{0};

Registry& registry() {
  static Registry* r = new Registry();  // never destroyed: parses may run during exit
  return *r;
}

std::size_t states_of(const GrammarCaches& g) { return prediction_states(*g.decisions); }

std::size_t entries_of(const GrammarCaches& g) { return g.contexts->size() + states_of(g); }

// What ParserATNSimulator::clearDFA does, without a simulator.
void empty(GrammarCaches& g) {
  *g.decisions = unfilled_decisions(*g.decisions);
  g.contexts->clear();
  g_emptied.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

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
  return simulator.getSharedContextCache().size() + prediction_states(simulator.decisionToDFA);
}

bool bound_prediction_cache(antlr4::atn::ParserATNSimulator& simulator, std::size_t limit) {
  if (prediction_cache_entries(simulator) <= limit) return false;
  simulator.clearDFA();
  simulator.getSharedContextCache().clear();
  g_emptied.fetch_add(1, std::memory_order_relaxed);
  return true;
}

namespace {

std::optional<std::string> read_bounded(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > kMostPredictionSnapshotBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::filesystem::path file_of(const std::filesystem::path& folder, const GrammarCaches& g) {
  return prediction_snapshot_file(folder, g.grammar, atn_fingerprint(*g.atn));
}

// What the grammar's file holds, into its caches; a file that does not load adds nothing.
void read_snapshot(GrammarCaches& g, const std::filesystem::path& folder) {
  if (const auto bytes = read_bounded(file_of(folder, g))) {
    load_prediction_snapshot(*g.atn, *g.decisions, *g.contexts, *bytes);
  }
  g.states_in_file = states_of(g);
}

std::string lock_of(const std::filesystem::path& file) { return file.string() + ".lock"; }

// An exclusive hold of a lock file beside the grammar's file, for one process's read, merge
// and write of it.
class FileHold {
 public:
  // `how` LOCK_EX | LOCK_NB: not held when another process holds it.
  explicit FileHold(const std::filesystem::path& file, int how = LOCK_EX)
      : fd_(::open(lock_of(file).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
    if (fd_ >= 0 && ::flock(fd_, how) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~FileHold() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileHold(const FileHold&) = delete;
  FileHold& operator=(const FileHold&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_;
};

// The whole of `bytes` in a new file only its owner may read, as the rest of the application
// folder; false when any of it could not be written.
bool write_owner_only(const std::filesystem::path& file, const std::string& bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return ::close(fd) == 0 && done == bytes.size();
}

// The name of a grammar's file without its fingerprint ("JavaMicro" of "JavaMicro-<16 hex>.bin"),
// or nothing for a name of another form.
std::optional<std::string> grammar_of_file(const std::string& name) {
  constexpr std::size_t kTail = 1 + 16 + 4;  // "-", the fingerprint, ".bin"
  if (name.size() <= kTail || name.compare(name.size() - 4, 4, ".bin") != 0 || name[name.size() - kTail] != '-')
    return std::nullopt;
  for (std::size_t i = name.size() - kTail + 1; i < name.size() - 4; ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
  }
  return name.substr(0, name.size() - kTail);
}

// The files of the grammar under other fingerprints (older or other builds, whose state no
// process of this build loads) go once this build has written its own, each with the files
// beside it, under its own hold: a file another process is writing now stays, for a later save.
void remove_other_fingerprints(const std::filesystem::path& folder, const std::filesystem::path& own) {
  const std::optional<std::string> grammar = grammar_of_file(own.filename().string());
  if (!grammar) return;
  std::error_code ec;
  std::vector<std::filesystem::path> others;
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (it->path() != own && grammar_of_file(name) == grammar) others.push_back(it->path());
  }
  for (const auto& other : others) {
    const FileHold hold(other, LOCK_EX | LOCK_NB);
    if (!hold.held()) continue;
    std::filesystem::path temporary = other;
    temporary += ".tmp";
    std::filesystem::remove(other, ec);
    std::filesystem::remove(temporary, ec);
    std::filesystem::remove(lock_of(other), ec);
  }
}

// The folder and those above it that it makes, owner-only; false when it is no folder.
bool make_owner_only_folder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return true;
  if (folder.has_parent_path() && folder.parent_path() != folder && !make_owner_only_folder(folder.parent_path()))
    return false;
  return ::mkdir(folder.c_str(), 0700) == 0 || (errno == EEXIST && std::filesystem::is_directory(folder, ec));
}

bool write_snapshot(GrammarCaches& g, const std::filesystem::path& folder) {
  const std::filesystem::path file = file_of(folder, g);
  const FileHold hold(file);
  if (!hold.held()) return false;
  const std::string own = save_prediction_snapshot(*g.atn, *g.decisions);
  // The merge is built apart, so that this process's caches keep only what it used.
  std::vector<antlr4::dfa::DFA> merged = unfilled_decisions(*g.decisions);
  antlr4::atn::PredictionContextCache contexts;
  if (const auto held = read_bounded(file)) load_prediction_snapshot(*g.atn, merged, contexts, *held);
  const bool joined = load_prediction_snapshot(*g.atn, merged, contexts, own).loaded;
  const std::string bytes = joined ? save_prediction_snapshot(*g.atn, merged) : own;
  if (bytes.size() > kMostPredictionSnapshotBytes) return false;
  // One name under the hold: a writer killed on its way leaves one such file, which the next
  // writer of the grammar writes over.
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  std::error_code ec;
  if (!write_owner_only(temporary, bytes)) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  g.states_in_file = states_of(g);
  remove_other_fingerprints(folder, file);
  return true;
}

}  // namespace

void note_prediction_cache_use(antlr4::atn::ParserATNSimulator& simulator, bool may_bound) {
  {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    const auto [at, first] = r.by_grammar.try_emplace(&simulator.decisionToDFA);
    auto& g = at->second;
    g.decisions = &simulator.decisionToDFA;
    g.contexts = &simulator.getSharedContextCache();
    g.last_use = ++r.clock;
    if (first) {
      g.atn = &simulator.atn;
      const antlr4::Parser* parser = ParserOf::of(simulator);
      g.grammar = parser != nullptr ? parser->getGrammarFileName() : "grammar";
      // This process's first parse with the grammar: none has filled its caches yet.
      if (r.snapshots) read_snapshot(g, *r.snapshots);
    }
  }
  if (may_bound) bound_prediction_cache(simulator);
}

void keep_prediction_snapshots_in(std::optional<std::filesystem::path> folder) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.snapshots = std::move(folder);
}

std::filesystem::path prediction_snapshot_file(const std::filesystem::path& folder, std::string_view grammar,
                                               std::uint64_t fingerprint) {
  std::string name;
  for (const char c : grammar.substr(0, grammar.rfind(".g4"))) {
    name += std::isalnum(static_cast<unsigned char>(c)) || c == '_' ? c : '_';
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fingerprint));
  return folder / (name + "-" + hex + ".bin");
}

std::size_t save_grown_prediction_snapshots() {
  if (rules_open_on_this_thread()) return 0;
  ParseLock parsing(ParseLock::every_grammar);
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  if (!r.snapshots) return 0;
  std::size_t written = 0;
  bool folder_made = false;
  for (auto& [key, g] : r.by_grammar) {
    const std::size_t states = states_of(g);
    if (states < g.states_in_file) g.states_in_file = states;  // emptied since
    if (states == g.states_in_file) continue;
    if (!folder_made) {
      if (!make_owner_only_folder(*r.snapshots)) return written;
      folder_made = true;
    }
    if (write_snapshot(g, *r.snapshots)) ++written;
  }
  return written;
}

void count_prediction_states_as_saved() {
  ParseLock parsing(ParseLock::every_grammar);
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  for (auto& [key, g] : r.by_grammar) g.states_in_file = states_of(g);
}

bool shed_least_recent_prediction_cache() {
  if (rules_open_on_this_thread()) return false;
  ParseLock parsing(ParseLock::every_grammar);
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  GrammarCaches* oldest = nullptr;
  for (auto& [key, g] : r.by_grammar) {
    if (entries_of(g) == 0) continue;
    if (oldest == nullptr || g.last_use < oldest->last_use) oldest = &g;
  }
  if (oldest == nullptr) return false;
  empty(*oldest);
  return true;
}

PredictionCacheTotals prediction_cache_totals() {
  ParseLock parsing(ParseLock::every_grammar);
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  PredictionCacheTotals out;
  out.emptied = g_emptied.load(std::memory_order_relaxed);
  for (const auto& [key, g] : r.by_grammar) {
    const std::size_t n = entries_of(g);
    if (n == 0) continue;
    ++out.grammars;
    out.entries += n;
  }
  return out;
}

}  // namespace hotspots_lumora::languages
