/*
 * Stores a result folder's version as text and decides from it whether the folder is outdated.
 * Both write overloads end in write_int32, which checks the range and replaces the file; reads go
 * through parse_int32. A folder with no version entry counts as original_version, while an entry
 * that cannot be opened or parsed raises VersionReadError, which outdated_analysis lets through to
 * its caller.
 */
#include "veltarion/analysis/versioning.hpp"

#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "tidemark/analysis/math.hpp"
#include "veltarion/analysis/paths.hpp"
#include "veltarion/util/files.hpp"

namespace veltarion::analysis::versioning {

namespace fs = std::filesystem;

namespace {

// Trimming drops every control character and blank at either end.
bool is_space(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::int32_t parse_int32(const std::string& raw) {
  std::size_t b = 0, e = raw.size();
  while (b < e && is_space(raw[b])) ++b;
  while (e > b && is_space(raw[e - 1])) --e;
  const std::string text = raw.substr(b, e - b);
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Catches blank text as well as a lone sign.
  if (i == text.size()) throw std::invalid_argument("For input string: \"" + text + "\"");
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) throw std::invalid_argument("For input string: \"" + text + "\"");
    value = value * 10 + (text[i] - '0');
    // Checked at each digit so that a long text cannot overflow the 64-bit value. The limit is one
    // above the maximum because the sign is not yet applied: "-2147483648" must pass, and the same
    // digits without the minus are refused below.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
      throw std::out_of_range("For input string: \"" + text + "\"");
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    throw std::out_of_range("For input string: \"" + text + "\"");
  return static_cast<std::int32_t>(value);
}

fs::path version_path(const fs::path& dir) { return dir / std::string(paths::version_file); }

void write_int32(const fs::path& dir, std::int64_t version) {
  const fs::path file = version_path(dir);
  // Runs before the range check, so a refused version still leaves the folder created.
  fs::create_directories(dir);
  if (version < std::numeric_limits<std::int32_t>::min() || version > std::numeric_limits<std::int32_t>::max())
    throw tidemark::analysis::math::ArithmeticError("integer overflow");
  util::replace_file(file, std::to_string(version));
}

}  // namespace

VersionReadError::VersionReadError(const std::string& directory, std::string cause)
    : std::runtime_error("Failed to read VERSION file from analysis results directory: " + directory),
      cause_(std::move(cause)) {}

std::int32_t get_analysis_version(const fs::path& analysis_directory) {
  const fs::path file = version_path(analysis_directory);
  std::error_code ec;
  // symlink_status looks at the link itself, so a dangling link counts as present and fails on
  // opening instead of passing for original_version.
  if (!fs::exists(fs::symlink_status(file, ec)) && !fs::exists(file, ec)) return static_cast<std::int32_t>(original_version);
  try {
    // Tested explicitly because some platforms let a stream open a directory. Thrown inside the
    // try, it reaches the caller as VersionReadError.
    if (fs::is_directory(file)) throw fs::filesystem_error("Is a directory", file, std::make_error_code(std::errc::is_a_directory));
    std::ifstream in(file, std::ios::binary);
    if (!in) throw fs::filesystem_error("Cannot open", file, std::make_error_code(std::errc::io_error));
    std::ostringstream text;
    text << in.rdbuf();
    return parse_int32(text.str());
  } catch (const std::exception& e) {
    throw VersionReadError(analysis_directory.string(), e.what());
  }
}

bool outdated_analysis(const fs::path& analysis_results_dir) {
  return current_version != get_analysis_version(analysis_results_dir);
}

std::int64_t write_analysis_version(const fs::path& analysis_directory, std::int64_t analysis_version) {
  write_int32(analysis_directory, analysis_version);
  return analysis_version;
}

// Returns the argument untruncated: 11.7 writes "11" and returns 11.7.
double write_analysis_version(const fs::path& analysis_directory, double analysis_version) {
  fs::create_directories(analysis_directory);
  // Two ranges apply, with different exceptions: 1e19 fails here with std::out_of_range, while 3e9
  // fits 64 bits and is refused by write_int32 with ArithmeticError.
  const double truncated = std::trunc(analysis_version);
  // Beyond the 64-bit range (or NaN) the conversion itself fails.
  if (!(truncated >= -9223372036854775808.0 && truncated < 9223372036854775808.0))
    throw std::out_of_range("Value out of range for long: " + std::to_string(analysis_version));
  write_int32(analysis_directory, static_cast<std::int64_t>(truncated));
  return analysis_version;
}

}  // namespace veltarion::analysis::versioning
