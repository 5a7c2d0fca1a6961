#pragma once

// Cache files: the entries of one tag's memoised functions kept in a file between runs. For
// the extent of one call the tag gets a two-tier cache: an upstream tier loaded from the input
// file, consulted but never added to, and a local tier that starts empty and receives what the
// call finds upstream or computes. When the body returns, the local tier is written to the
// output file, so the file keeps exactly what the last run used.
//
// On this system a cache file is its own lock: loading holds it shared, saving holds it
// exclusively and writes it in place (never a temporary file renamed over it, which would
// leave other processes locking the old file). A file that does not decode is logged and
// ignored: the call computes afresh and its save rewrites the file whole.

#include <filesystem>
#include <optional>
#include <string>

#include "veltarion/cache/core.hpp"

namespace veltarion::cache {

inline constexpr std::int16_t kMarkedEntryType = -28806;

// <folder>/caches/<tag>.bin
std::filesystem::path cache_file(const std::filesystem::path& folder, const CacheTag& tag);
// The file that is locked for `file`: the file itself here (a ".lck" beside it on Windows).
std::filesystem::path lock_file(const std::filesystem::path& file);

// How thaw_entries gives the values: as themselves, or frozen (see Stored) wherever their
// bytes stand alone (a marked entry's value is always itself).
enum class Values { thawed, frozen };
// The entries stored in a cache file; throws on content that does not decode.
std::vector<std::pair<EntryKey, Stored>> thaw_entries(const std::string& bytes, Values values = Values::thawed);
std::string freeze_entries(const std::vector<std::pair<EntryKey, Stored>>& entries);

// Fills `cache` from `file` under a shared hold; a missing file adds nothing, content that
// does not decode is a warning and adds nothing.
void load_cache(Cache& cache, const std::optional<std::filesystem::path>& file);
// Writes the entries of `cache` to `file` under the exclusive hold (parents created first).
// Input/output errors are warnings.
void save_cache(const Cache& cache, const CacheTag& tag, const std::optional<std::filesystem::path>& file);

// A cache whose peek consults `first`, then `second`; what is added goes to `first`. As the
// upstream tier of a file cache it lets a long-lived cache stand behind the file's entries.
CachePtr peek_through(CachePtr first, CachePtr second);

// Attaches a fresh file cache loaded from `in` to the tag's functions on this thread for the
// session's extent; `save` writes its local tier to `out` while still attached. With a
// `shared` cache, entries the file lacks are looked up there too, and `share` hands it what
// the session used, once: its tier is left empty. A session that reads and writes no file
// (`saved` false, no `in`) keeps only what it computed: what it finds in the shared cache
// counts as used there when found.
class FileCacheSession {
 public:
  FileCacheSession(const std::optional<std::filesystem::path>& in, const CacheTag& tag, CachePtr shared = nullptr,
                   bool saved = true);
  void save(const std::optional<std::filesystem::path>& out) const;
  void share() const;
  const CachePtr& cache() const { return cache_; }

 private:
  CacheTag tag_;
  CachePtr shared_;
  CachePtr cache_;
  ViewScope scope_;
};

// Runs `body` with the tag's file cache; saves to `out` when the body returns (nothing is
// saved when it throws) and returns the body's result. A `shared` cache stands behind the
// file's entries and receives what the body used.
template <class Body>
auto with_cache_files(const std::optional<std::filesystem::path>& in, const std::optional<std::filesystem::path>& out,
                      const CacheTag& tag, Body&& body, CachePtr shared = nullptr) -> decltype(body()) {
  FileCacheSession session(in, tag, std::move(shared), out.has_value());
  if constexpr (std::is_void_v<decltype(body())>) {
    body();
    session.save(out);
    session.share();
  } else {
    auto result = body();
    session.save(out);
    session.share();
    return result;
  }
}

// The folder form: each folder's cache_file for the tag.
template <class Body>
auto with_cache(const std::optional<std::filesystem::path>& in_folder,
                const std::optional<std::filesystem::path>& out_folder, const CacheTag& tag, Body&& body)
    -> decltype(body()) {
  std::optional<std::filesystem::path> in, out;
  if (in_folder) in = cache_file(*in_folder, tag);
  if (out_folder) out = cache_file(*out_folder, tag);
  return with_cache_files(in, out, tag, std::forward<Body>(body));
}

}  // namespace veltarion::cache
