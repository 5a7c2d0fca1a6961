#include "veltarion/errors/reporting_policy.hpp"

#include "veltarion/analysis/paths.hpp"

#include "tidemark/trends/dates.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <mutex>
#include <system_error>

#include "veltarion/util/concurrent.hpp"
#include "veltarion/util/files.hpp"
#include "veltarion/util/json.hpp"
#include "veltarion/util/log.hpp"

namespace veltarion::errors::reporting_policy {

namespace {

namespace fs = std::filesystem;

// ISO 8601 in UTC without fraction: 2025-03-04T05:06:07Z.
std::string date_time_to_string(std::chrono::system_clock::time_point t) {
  const auto ms = std::chrono::floor<std::chrono::milliseconds>(t).time_since_epoch().count();
  return tidemark::trends::dates::date_time_to_string({ms, 0});
}

spdlog::level::level_enum spd_level(Level level) {
  return level == Level::error ? spdlog::level::err : spdlog::level::warn;
}

// Holds only while the lock is held.
Json known_errors_from(const fs::path& destination) {
  std::error_code ec;
  if (destination.empty() || !fs::is_regular_file(destination, ec)) return Json::array();
  return util::read(destination);
}

std::shared_ptr<std::mutex> lock_for(const fs::path& destination) {
  util::Value key = util::Value::vector(
      {util::Value::keyword("veltarion.errors.reporting-policy/with-lock-persist-to-file"), destination.string()});
  return util::singleton<std::mutex>(key, [] { return std::make_shared<std::mutex>(); });
}

void with_lock_persist_to_file(const AnalysisPathFn& analysis_path_fn, const Json& entry) {
  const fs::path destination = analysis_path_fn(std::string(veltarion::analysis::paths::analysis_error_log_json));
  auto lock = lock_for(destination);
  std::lock_guard<std::mutex> hold(*lock);
  Json known = known_errors_from(destination);
  if (!known.is_array()) throw std::runtime_error("The error log " + destination.string() + " is not a JSON array");
  known.push_back(entry);
  util::replace_file(destination, util::generate_string(known));
}

void persist_to_file(const Context& context, const std::string& category, const Details& details) {
  if (!context.analysis_path_fn) {
    spdlog::error("Missing internal destination for detailed error log -- report to Veltarion!");
    return;
  }
  try {
    with_lock_persist_to_file(context.analysis_path_fn, to_error_log_entry(category, mask_secrets_in_details(details)));
  } catch (const std::exception& e) {
    spdlog::error("Failed to persist the reported error:  {}\n{}", details.description.value_or(""),
                  util::log::mask_secrets_in_log(std::string_view(e.what())));
  }
}

}  // namespace

const char* category_for(Level level) { return level == Level::error ? kErrorCategory : kWarningCategory; }

Details mask_secrets_in_details(const Details& details) {
  Details out = details;
  out.description = util::log::mask_secrets_in_log(details.description);
  out.remedy = util::log::mask_secrets_in_log(details.remedy);
  out.stack_trace = util::log::mask_secrets_in_log(details.stack_trace);
  return out;
}

Json to_error_log_entry(const std::string& category, const Details& details, std::chrono::system_clock::time_point now) {
  const bool no_description = !details.description || details.description->empty();
  Json entry = Json::object();
  entry["description"] = details.description.value_or("No description provided");
  entry["remedy"] = details.remedy.value_or(no_description ? "Report as a bug to Veltarion" : "");
  entry["details"] = details.stack_trace.value_or("");
  entry["timestamp"] = date_time_to_string(now);
  entry["category"] = category;
  if (details.id) entry["id"] = *details.id;
  return entry;
}

void report(const Context& context, const Details& details, Level level) {
  const Details masked = mask_secrets_in_details(details);
  const std::string description = masked.description.value_or("");
  if (masked.stack_trace) {
    spdlog::log(spd_level(level), "{} {}", *masked.stack_trace, description);
  } else {
    spdlog::log(spd_level(level), "{}", description);
  }
  persist_to_file(context, category_for(level), masked);
}

void report_error(const Context& context, const Details& details) { report(context, details, Level::error); }
void report_warning(const Context& context, const Details& details) { report(context, details, Level::warn); }

Json reported_errors(const AnalysisPathFn& analysis_path_fn) {
  const fs::path destination = analysis_path_fn(std::string(veltarion::analysis::paths::analysis_error_log_json));
  auto lock = lock_for(destination);
  std::lock_guard<std::mutex> hold(*lock);
  return known_errors_from(destination);
}

}  // namespace veltarion::errors::reporting_policy
