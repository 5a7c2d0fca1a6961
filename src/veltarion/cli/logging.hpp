#pragma once

// One logging configuration for the process: bare messages on standard error at level warn
// and above; `--verbose` lowers the level to debug and adds time, host, level and origin.

#include <spdlog/spdlog.h>

#include <memory>
#include <string>

namespace veltarion::cli {

// Modules whose messages are never written, whatever their level.
inline constexpr const char* kRulesFileModule = "hotspots-lumora.recommendations.brivance.user-configureable-rules";

void setup_logging();
void set_verbose_logging();

// The logger of a named module; a denied module's logger writes nothing.
std::shared_ptr<spdlog::logger> module_logger(const std::string& module);

}  // namespace veltarion::cli
