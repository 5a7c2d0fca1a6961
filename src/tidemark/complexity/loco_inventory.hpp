#pragma once

// The line-count inventory of a git repository: one row per tracked file with its language,
// its scoped name and its blank, comment and code lines, largest files first. Files without a
// language rule become "Ignored" rows; files that must not or cannot be counted (unreadable,
// folders, links, hidden files, git's own files, binary extensions) produce no row at all.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tidemark/complexity/loco.hpp"

namespace tidemark::complexity {

struct LocoOptions {
  std::string git_cmd = "git";
  // Decode names that git prints quoted (non-ASCII or unusual characters).
  bool handle_nonascii_paths = false;
  // Locates the analysis whose error log receives a failed listing.
  std::function<std::string()> analysis_path_fn;
  // The repository's scope; every file name then starts with "<scope>/".
  std::optional<std::string> parsed_entity_namespace;
  // Count files without a rule as plain text when their media type is text/*.
  bool auto_detect_text_files = false;
  // Rows whose file name this accepts are dropped by filtered_stats_for.
  std::function<bool(const std::string&)> excluded_file;
  std::optional<std::string> patterns_to_exclude;  // ";"-separated globs over scoped names
  std::optional<std::string> patterns_to_include;
  // Receives the names of the Ignored files when the detailed report is written.
  std::function<void(const std::vector<std::string>&)> ignored_files_fn;
};

inline constexpr const char* kIgnoredLanguage = "Ignored";

struct FileRow {
  std::string language;
  std::string file_name;  // scoped relative name; the file's own name for Ignored rows
  std::int64_t blank = 0;
  std::int64_t comment = 0;
  std::int64_t code = 0;
  bool operator==(const FileRow&) const = default;
};

struct Inventory {
  std::vector<FileRow> known;
  std::vector<FileRow> ignored;
};

using RelativeNameFn = std::function<std::string(const std::filesystem::path&)>;

// known and ignored rows of the repository at `path`, after `excluded_file`.
Inventory filtered_stats_for(const std::filesystem::path& path, const LocoOptions& options);
// Every row, Ignored ones included: code lines descending, then lower-cased name ascending.
std::vector<FileRow> stats_for(const std::filesystem::path& path, const LocoOptions& options,
                               const RelativeNameFn& to_relative_file);
RelativeNameFn file_name_extractor_from(const std::filesystem::path& path, const LocoOptions& options);
// The tracked files to count, in git's order.
std::vector<std::filesystem::path> files_in(const std::filesystem::path& path,
                                            const LocoOptions& options,
                                            const RelativeNameFn& to_relative_file);
// Every file git tracks, below `repo_path`. Throws when git cannot list the repository.
std::vector<std::filesystem::path> all_files_in_given_repository(
    const LocoOptions& options, const std::filesystem::path& repo_path);
std::function<bool(const std::filesystem::path&)> as_pattern_based_exclusion_filter(
    const LocoOptions& options, const RelativeNameFn& to_relative_file);
bool ignore_file(const std::filesystem::path& f);
// True or false by the file's media type (text/*); nullopt when no type can be found.
std::optional<bool> text_file(const std::filesystem::path& f);
FileRow content_stats(const std::filesystem::path& f, const RelativeNameFn& to_relative_file,
                      const LocoOptions& options);

// Counts the lines of a file as it streams from disk; nullopt when it cannot be opened.
std::optional<LineCounts> code_stats_in_file(const std::filesystem::path& f,
                                             const LanguageRule& rule);

}  // namespace tidemark::complexity
