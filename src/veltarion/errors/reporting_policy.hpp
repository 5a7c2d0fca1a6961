#pragma once

// Survivable analysis problems: a report is masked for secrets, logged at once, and appended as
// one entry to the analysis's error log file ("analysis-error-log.json" among its results), so
// the problems of a run can be inspected afterwards. Reporting never fails the reporter on a
// storage problem: that is logged and the entry dropped.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace veltarion::errors::reporting_policy {

using Json = nlohmann::ordered_json;

inline constexpr const char* kErrorCategory = "ERROR";
inline constexpr const char* kWarningCategory = "WARNING";

enum class Level { error, warn };
const char* category_for(Level level);

struct Details {
  std::optional<std::string> description;
  std::optional<std::string> remedy;
  std::optional<std::string> stack_trace;
  std::optional<Json> id;  // written as given
};

// Maps a file name to its path among the current analysis's results.
using AnalysisPathFn = std::function<std::filesystem::path(const std::string&)>;

struct Context {
  AnalysisPathFn analysis_path_fn;  // empty: reports are logged but cannot be stored
};

Details mask_secrets_in_details(const Details& details);
// The stored object: description, remedy, details, timestamp, category and, when given, id.
Json to_error_log_entry(const std::string& category, const Details& details,
                        std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

void report(const Context& context, const Details& details, Level level);
void report_error(const Context& context, const Details& details);
void report_warning(const Context& context, const Details& details);

// The stored entries (an empty array when there is no file); a malformed file raises.
Json reported_errors(const AnalysisPathFn& analysis_path_fn);

}  // namespace veltarion::errors::reporting_policy
