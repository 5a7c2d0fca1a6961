#pragma once

// The format version of an analysis result folder, kept in its "VERSION" file: a folder whose
// version differs from the current one (older or newer) is outdated and must not be read as
// current results.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace veltarion::analysis::versioning {

inline constexpr std::int64_t current_version = 11;
// Assumed for a result folder without a "VERSION" file.
inline constexpr std::int64_t original_version = 1;

// "Failed to read VERSION file from analysis results directory: <folder>"; `cause` is the
// underlying failure's message (carried as data, not as a chained error).
class VersionReadError : public std::runtime_error {
 public:
  VersionReadError(const std::string& directory, std::string cause);
  const std::string& cause() const { return cause_; }

 private:
  std::string cause_;
};

// The version in the folder's "VERSION" file (trimmed, optional sign, decimal digits within 32
// bits), or original_version when nothing exists at that path.
std::int32_t get_analysis_version(const std::filesystem::path& analysis_directory);
bool outdated_analysis(const std::filesystem::path& analysis_results_dir);

// Writes the version's decimal text (no line break) as the folder's "VERSION" file, creating
// the folder first, and returns the version as passed. A fraction is truncated toward zero;
// a value beyond 32 bits throws "integer overflow" and leaves the file as it was. The file is
// replaced through a temporary file and a rename, so a reader never sees a torn version.
std::int64_t write_analysis_version(const std::filesystem::path& analysis_directory,
                                    std::int64_t analysis_version = current_version);
double write_analysis_version(const std::filesystem::path& analysis_directory, double analysis_version);

}  // namespace veltarion::analysis::versioning
