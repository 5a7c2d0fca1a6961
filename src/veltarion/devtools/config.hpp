#pragma once

// Configuration from outside the program: environment variables read through in-process
// override layers, process properties, and the settings derived from them. Nothing is cached:
// every call reads afresh, so an override written by the editor server applies to the next
// call on any thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace veltarion::devtools::config {

// Variable name to value; a name mapped to nullopt reads as unset.
using OverrideMap = std::map<std::string, std::optional<std::string>>;

inline constexpr const char* kProcessLayer = "process";  // stands in for the process environment
inline constexpr const char* kIdeLayer = "ide";          // written by the editor server's sign-in

// Replaces the whole map of one layer atomically; nullopt makes the layer override nothing.
void set_env_overrides(const std::string& layer, std::optional<OverrideMap> overrides);

// The value of the highest layer (of the calling thread's list) that names the variable:
// nullopt when none does, else the override (itself nullopt for "unset").
std::optional<std::optional<std::string>> override_of(const std::string& name);

// The variable through the override layers, then the process environment.
std::optional<std::string> getenv(const std::string& name);

// Reads `name` with `reader` where no layer overrides it (the seam for another environment).
using EnvReader = std::function<std::optional<std::string>(const std::string&)>;
std::optional<std::string> getenv_with(const EnvReader& reader, const std::string& name);
// The process environment itself, past every layer.
std::optional<std::string> process_env(const std::string& name);

// For its extent, `getenv` on the calling thread consults only `layers` (last one wins).
class EnvLayersScope {
 public:
  explicit EnvLayersScope(std::vector<std::string> layers);
  ~EnvLayersScope();
  EnvLayersScope(const EnvLayersScope&) = delete;
  EnvLayersScope& operator=(const EnvLayersScope&) = delete;

 private:
  std::optional<std::vector<std::string>> previous_;
};

template <typename Fn>
auto with_env_layers(std::vector<std::string> layers, Fn&& fn) {
  EnvLayersScope scope(std::move(layers));
  return fn();
}

// The editor-tool mode flag, per thread for the extent of a scope.
bool internal_mode();
class InternalModeScope {
 public:
  explicit InternalModeScope(bool on);
  ~InternalModeScope();
  InternalModeScope(const InternalModeScope&) = delete;
  InternalModeScope& operator=(const InternalModeScope&) = delete;

 private:
  bool previous_;
};

// Process properties: "user.home", "os.name", "os.arch", "os.version", "tmp.dir", and any set
// with `set_property` (for example "VX_ENV" for one run).
std::optional<std::string> jprop(const std::string& name);
std::string jprop(const std::string& name, const std::string& fallback);
void set_property(const std::string& name, std::optional<std::string> value);

bool is_windows();

// VX_ENV (or the property of that name), when not empty.
std::optional<std::string> app_env();
// VX_CONTEXT (or the property of that name), when not empty.
std::optional<std::string> app_context();
// VELTARION_HOME as given; else %APPDATA%/Veltarion on Windows; else ~/.veltarion.
std::filesystem::path app_dir();
// Any non-empty VX_DISABLE_TRACKING, "false" and "0" included.
bool tracking_disabled();
std::optional<std::string> oauth_client_alias();
// VX_ACCOUNT_ID as a positive integer; throws ErrorWithData "VX_ACCOUNT_ID must be a positive
// integer." (data `value`) for anything else that is set.
std::optional<std::int64_t> oauth_account_id();
// The largest source file a review analyses, in bytes: VX_MAX_REVIEW_FILE_BYTES when it is a
// positive integer, else kDefaultMaxReviewFileBytes. Real source files are far smaller; a file
// past it is refused rather than analysed with memory and time that grow with its size.
inline constexpr std::int64_t kDefaultMaxReviewFileBytes = std::int64_t{4} << 20;
std::int64_t max_review_file_bytes();

// The resident memory an analysis process of the editor server keeps itself under: past it,
// once it has reviewed a file, the process empties the prediction caches of the grammars it used
// longest ago (what its parses leave behind from file to file) until it is back under, and keeps
// those of its current files warm. VX_WORKER_RESIDENT_BYTES when it is a positive integer, else
// the processes' share of kWorkersResidentBudgetBytes, never less than
// kDefaultWorkerResidentBytes. A fresh process takes about 30 MiB, most of it the program's
// pages that all of them share; one warm with the caches of a single language's files 60-100
// MiB, and each process reviews the same files again and again (the pool sends a path back to
// its worker), so eight processes of 80 MiB keep most of their caches.
inline constexpr std::int64_t kDefaultWorkerResidentBytes = std::int64_t{80} << 20;
inline constexpr std::int64_t kWorkersResidentBudgetBytes = std::int64_t{480} << 20;
std::int64_t worker_resident_bytes(std::size_t workers);
// Past this a process is replaced once it has answered: what it holds then is no cache it can
// empty. Twice worker_resident_bytes.
std::int64_t worker_replacement_bytes(std::size_t workers);
// The memory the editor server's cache of parse results and function measures may take, in
// bytes (entries weighed by their size, the least recently used evicted first):
// VX_SERVER_CACHE_BYTES when it is a positive integer, else kDefaultServerCacheBytes. A bound in
// bytes lets the many small entries of a large file sit beside a repository's other entries.
inline constexpr std::int64_t kDefaultServerCacheBytes = std::int64_t{64} << 20;
std::int64_t server_cache_bytes();
// Where the editor server's analysis processes keep the grammars' prediction state between
// runs (one file a grammar, see hotspots_lumora/languages/prediction/prediction_cache.hpp): "ide/prediction-state"
// under app_dir(). None when VX_PREDICTION_SNAPSHOTS is "0": every process then builds it
// from nothing.
std::optional<std::filesystem::path> prediction_snapshot_folder();
// The memory one analysis may take, in bytes: the address space of each analysis process of
// the editor server, and of a one-shot review. VX_ANALYSIS_MEMORY_BYTES when it is a positive
// integer, else kDefaultAnalysisMemoryBytes. Past it the analysis is stopped: its file's review
// fails and the process is replaced (a one-shot review ends with kMemoryCeilingExitCode).
inline constexpr std::int64_t kDefaultAnalysisMemoryBytes = std::int64_t{4} << 30;
std::int64_t analysis_memory_bytes();
// The largest message the editor server reads, in bytes: VX_MAX_MESSAGE_BYTES when it is a
// positive integer, else kDefaultMaxMessageBytes. A larger frame is dropped unread.
inline constexpr std::int64_t kDefaultMaxMessageBytes = std::int64_t{64} << 20;
std::int64_t max_message_bytes();
// The address with every empty or "v2" path segment removed.
std::optional<std::string> base_api_url(const std::optional<std::string>& api_url);

}  // namespace veltarion::devtools::config
