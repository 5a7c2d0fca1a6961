#pragma once

// The mailmaps of a set of repositories combined into one, so that an alias declared in one
// repository applies in all of them, and a hash of each repository's mailmap for the keys of
// the memoised git queries (author data read under one mapping is never served after it
// changed). Mailmap lines are collected, never parsed: blank lines dropped, exact repeats
// dropped, comments kept.
//
// Sources, in union order: every repository's ".mailmap", then every repository's
// "mailmap.blob" values, then every repository's "mailmap.file" values.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tidemark::mining::mailmap {

namespace fs = std::filesystem;

inline constexpr const char* kMailmapFile = ".mailmap";

// The values of a configuration key, in git's order; none when unset.
std::vector<std::string> get_config_all(const std::string& git_cmd, const std::string& config_key,
                                        const fs::path& repo_dir);
// A blob's content without surrounding whitespace; nothing when git cannot show it.
std::optional<std::string> get_blob(const std::string& git_cmd, const std::string& blob, const fs::path& repo_dir);
std::vector<std::string> read_dot_mailmaps(const std::vector<fs::path>& repo_dirs);
std::vector<std::string> read_mailmap_blobs(const std::string& git_cmd, const std::vector<fs::path>& repo_dirs);
std::vector<std::string> read_mailmap_files(const std::string& git_cmd, const std::vector<fs::path>& repo_dirs);

// The distinct non-blank lines of all sources, in union order.
std::vector<std::string> mailmap_union(const std::string& git_cmd, const std::vector<fs::path>& repo_dirs);
// URL-safe unpadded Base64 SHA-256 of the repository's union (43 characters). Kept only inside
// a scoped-cache context.
std::string mailmap_hash(const std::string& git_cmd, const fs::path& repo_dir);
// The union written to a new file "veltarion<random>mailmap" in the temporary directory (lines
// joined by "\n", none after the last); nothing for an empty union. The caller owns the file.
std::optional<fs::path> combined_mailmap_file(const std::string& git_cmd, const std::vector<fs::path>& repo_dirs);
// Forgets the memoised hashes, writes the combined file and adds it as a "mailmap.file" value
// of every repository, in order; nothing (and no change) for an empty union. Throws GitFailure
// at the first repository whose configuration cannot be changed.
std::optional<fs::path> set_mailmaps_to_union(const std::string& git_cmd, const std::vector<fs::path>& repo_dirs);
// Forgets the memoised hashes and points the repository at the ".mailmap" stored in an
// analysis result; nothing (and no git run) when the result holds none.
std::optional<std::string> use_mailmap_from_result(const std::string& git_cmd, const fs::path& from_result,
                                                   const fs::path& repo_dir);

}  // namespace tidemark::mining::mailmap

namespace tidemark::mining::vcs {

// Adds a "mailmap.file" value to the repository's own configuration. Throws GitFailure.
std::string set_mailmap_file(const std::string& git_cmd, const std::filesystem::path& repo,
                             const std::filesystem::path& absolute_path);
// git's mapping of "Name <address>" (or an address), without the line end. Kept only inside a
// scoped-cache context. Throws GitFailure.
std::string check_mailmap(const std::string& git_cmd, const std::filesystem::path& repo, const std::string& contact);

}  // namespace tidemark::mining::vcs
