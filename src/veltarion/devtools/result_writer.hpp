#pragma once

// Output of commands that process many files: each file's presentation or a one-line error, a
// closing summary, JSON Lines that never interleave between threads, standard output sent to a
// file for the extent of a call, and exit code 2 when any file failed.

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltarion/devtools/formatting.hpp"

namespace veltarion::devtools::result_writer {

// A per-file result: `path`, and `error` (text) for a file that failed; the rest belongs to
// the command.
using Result = nlohmann::ordered_json;
using WriterOptions = formatting::OutputOptions;  // output_format "jsonl", "json", "edn" or text

inline constexpr int kFailedFilesExitCode = 2;

// The innermost error of a chain built with std::throw_with_nested; the error itself without one.
std::exception_ptr root_cause(std::exception_ptr error);
// {path, error}: "File not found" when the chain ends in a file that could not be opened, else
// the first line of the error's own message ("Unknown error" when it has none).
Result error_entry(const std::string& path, std::exception_ptr error);

bool failed(const Result& result);
// "error: <path>: <error>" on one line of `err`.
void report_error(const Result& result, std::ostream& err);
std::optional<int> exit_code(const std::vector<Result>& results);

// Standard output of the calling thread: the file of an enclosing `with_output`, else std::cout.
std::ostream& standard_output();

// One JSON line, line break and flush under one process-wide lock.
void write_jsonl_line(const nlohmann::ordered_json& value, const WriterOptions& options);
void write_jsonl_line(const nlohmann::ordered_json& value, const WriterOptions& options, std::ostream& out);

using PresentFn = std::function<void(const Result& result, const WriterOptions& options)>;
void write_review_multi(const std::vector<Result>& results, const WriterOptions& options, const PresentFn& present,
                        std::ostream& err);
using CheckPrinterFn = std::function<void(const std::string& path, const Result& result)>;
void write_check_results(const std::vector<Result>& results, const CheckPrinterFn& print, std::ostream& err);

// Runs `body` with the calling thread's standard output in the file at `path` (created or
// emptied), closed whether `body` returns or throws; without a path `body` just runs.
template <class Body>
auto with_output(const std::optional<std::filesystem::path>& path, Body&& body) -> decltype(body());

// `fn` wrapped to run with the calling thread's standard output, for work handed to other
// threads inside `with_output`.
template <class Fn>
auto carrying_output(Fn fn);

// The hint for setting an environment variable in the user's shell.
std::string env_string(const std::string& name, const std::string& placeholder);
std::string env_string(const std::string& name, const std::string& placeholder, bool windows);

// ---- implementation of the template

// Makes `out` the calling thread's standard output while alive (null: std::cout).
class OutputBinding {
 public:
  explicit OutputBinding(std::ostream* out);
  ~OutputBinding();
  OutputBinding(const OutputBinding&) = delete;
  OutputBinding& operator=(const OutputBinding&) = delete;

 private:
  std::ostream* previous_;
};

std::ostream* current_redirect();

class OutputRedirect {
 public:
  explicit OutputRedirect(const std::filesystem::path& path);
  ~OutputRedirect();
  OutputRedirect(const OutputRedirect&) = delete;
  OutputRedirect& operator=(const OutputRedirect&) = delete;

 private:
  std::ofstream file_;
  std::ostream* previous_;
};

template <class Body>
auto with_output(const std::optional<std::filesystem::path>& path, Body&& body) -> decltype(body()) {
  if (!path) return body();
  OutputRedirect redirect(*path);
  return body();
}

template <class Fn>
auto carrying_output(Fn fn) {
  return [fn = std::move(fn), out = current_redirect()](auto&&... args) mutable {
    OutputBinding binding(out);
    return fn(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace veltarion::devtools::result_writer
