#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace vx_test {

struct RunResult {
  int exit_code = -1;  // -1 when the child was killed by a signal
  std::string out;
  std::string err;
};

struct RunOptions {
  std::string stdin_text;
  // Variables set (value) or removed (nullopt) on top of the test's own environment.
  std::map<std::string, std::optional<std::string>> env;
  std::string cwd;
};

// This process's environment with `changes` applied, as NAME=value texts.
std::vector<std::string> merged_environment(const std::map<std::string, std::optional<std::string>>& changes);

// Runs `program` with `args` (argv[0] is added), feeding stdin and capturing both streams.
RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const RunOptions& options = {});

// Runs the built vx-ide with an isolated application folder, HOME and git configuration.
class VxIde {
 public:
  // `binary`: the program to run, the editor tool unless a test names the full tool.
  explicit VxIde(std::string binary = VX_IDE_BINARY);
  RunResult run(const std::vector<std::string>& args, RunOptions options = {}) const;
  // What every run sets on top of the test's own environment.
  std::map<std::string, std::optional<std::string>> environment() const;
  const std::filesystem::path& home() const { return home_.path(); }
  std::filesystem::path app_dir() const { return home_.path() / "app"; }

 private:
  TempDir home_;
  std::string binary_;
};

}  // namespace vx_test
