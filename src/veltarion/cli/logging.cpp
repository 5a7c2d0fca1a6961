/*
 * Configures spdlog around one shared standard-error sink, so a change of format reaches the
 * loggers built on it. setup_logging installs the default logger with the bare format;
 * set_verbose_logging is meant to follow it, as a later setup_logging would put format and level
 * back. A logger from module_logger takes the default logger's level when it is created, and later
 * level changes reach it through spdlog's registry.
 */
#include "veltarion/cli/logging.hpp"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <unistd.h>

#include <cctype>
#include <mutex>

namespace veltarion::cli {
namespace {

std::shared_ptr<spdlog::sinks::stderr_sink_mt> stderr_sink() {
  static auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
  return sink;
}

bool denied(const std::string& module) { return module == kRulesFileModule; }

class UpperLevel : public spdlog::custom_flag_formatter {
 public:
  void format(const spdlog::details::log_msg& msg, const std::tm&, spdlog::memory_buf_t& dest) override {
    for (char c : spdlog::level::to_string_view(msg.level)) dest.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  std::unique_ptr<spdlog::custom_flag_formatter> clone() const override { return std::make_unique<UpperLevel>(); }
};

std::string host_name() {
  char buf[256] = {0};
  // The last byte is kept out of the length passed and stays zero, so a name cut to 255 bytes is
  // still terminated.
  if (::gethostname(buf, sizeof buf - 1) != 0) return "localhost";
  return buf;
}

}  // namespace

void setup_logging() {
  auto sink = stderr_sink();
  sink->set_pattern("%v");
  auto logger = spdlog::default_logger();
  if (logger->name() != "vx" ) {
    logger = std::make_shared<spdlog::logger>("vx", sink);
    spdlog::set_default_logger(logger);
  }
  logger->set_level(spdlog::level::warn);
  spdlog::set_level(spdlog::level::warn);
  if (auto rules = spdlog::get(kRulesFileModule)) rules->set_level(spdlog::level::off);
}

void set_verbose_logging() {
  auto formatter = std::make_unique<spdlog::pattern_formatter>();
  formatter->add_flag<UpperLevel>('*').set_pattern("%Y-%m-%d %H:%M:%S.%e " + host_name() + " %* [%n:%#] - %v");
  stderr_sink()->set_formatter(std::move(formatter));
  spdlog::set_level(spdlog::level::debug);
  spdlog::default_logger()->set_level(spdlog::level::debug);
  // spdlog::set_level has just changed all registered loggers, the denied one included, so that
  // one must be switched off after it.
  if (auto rules = spdlog::get(kRulesFileModule)) rules->set_level(spdlog::level::off);
}

std::shared_ptr<spdlog::logger> module_logger(const std::string& module) {
  static std::mutex m;
  // Lookup and registration share one lock: register_logger throws for a name already taken, which
  // could happen if two threads both found no logger.
  std::lock_guard lock(m);
  if (auto existing = spdlog::get(module)) return existing;
  auto logger = std::make_shared<spdlog::logger>(module, stderr_sink());
  logger->set_level(denied(module) ? spdlog::level::off : spdlog::default_logger()->level());
  spdlog::register_logger(logger);
  return logger;
}

}  // namespace veltarion::cli
