/*
 * Builds per-file results from exceptions and writes them out: failures go to the error stream the
 * caller passes, other output to the calling thread's current output. That output is a
 * thread-local pointer, with std::cout standing in for null. The two scope classes at the end set
 * the pointer on construction and put the old value back on destruction, so they must end in
 * reverse order on the thread that made them. Reporting, summaries and the exit code share one
 * test of whether a result failed.
 */
#include "veltarion/devtools/result_writer.hpp"

#include <fstream>
#include <iostream>
#include <mutex>
#include <system_error>

#include "veltarion/util/os.hpp"

namespace veltarion::devtools::result_writer {

namespace {

// Borrowed, not owned: the stream must outlive its binding. A new thread starts with null here,
// even when its creator is redirected.
thread_local std::ostream* redirected = nullptr;

std::mutex& jsonl_lock() {
  static std::mutex lock;
  return lock;
}

// A denied permission or a directory in place of a file counts as not found too.
bool file_not_found(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::system_error& e) {  // filesystem errors among them
    const auto code = e.code();
    return code == std::errc::no_such_file_or_directory || code == std::errc::permission_denied ||
           code == std::errc::is_a_directory;
  } catch (...) {
    return false;
  }
}

std::string first_line_of_message(std::exception_ptr error) {
  std::string message;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
  }
  message = message.substr(0, message.find_first_of("\r\n"));
  return message.empty() ? "Unknown error" : message;
}

}  // namespace

// Null comes back as null. A nested exception that captured nothing ends the walk and is itself
// the cause.
std::exception_ptr root_cause(std::exception_ptr error) {
  while (error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::nested_exception& nested) {
      if (!nested.nested_ptr()) return error;
      error = nested.nested_ptr();
    } catch (...) {
      return error;
    }
  }
  return error;
}

Result error_entry(const std::string& path, std::exception_ptr error) {
  // The innermost cause decides the case, but the text comes from the outermost error: "Cannot
  // load a.c" wrapped around a parse error keeps "Cannot load a.c".
  const std::string text = file_not_found(root_cause(error)) ? "File not found" : first_line_of_message(error);
  return Result{{"path", path}, {"error", text}};
}

bool failed(const Result& result) {
  if (!result.is_object() || !result.contains("error")) return false;
  const auto& e = result.at("error");
  // An `error` of null or false means success; an empty string still means failure.
  return !e.is_null() && e != false;
}

// Call only for a failed result: `at` throws when `error` is missing.
void report_error(const Result& result, std::ostream& err) {
  const auto text = [](const nlohmann::ordered_json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); };
  err << "error: " << text(result.value("path", nlohmann::ordered_json(""))) << ": " << text(result.at("error"))
      << "\n";
}

std::optional<int> exit_code(const std::vector<Result>& results) {
  for (const auto& r : results)
    if (failed(r)) return kFailedFilesExitCode;
  return std::nullopt;
}

std::ostream& standard_output() { return redirected ? *redirected : std::cout; }

void write_jsonl_line(const nlohmann::ordered_json& value, const WriterOptions& options) {
  write_jsonl_line(value, options, standard_output());
}

void write_jsonl_line(const nlohmann::ordered_json& value, const WriterOptions& options, std::ostream& out) {
  // Formatted before the lock is taken, so a large value does not hold up other threads.
  const std::string text = formatting::generate_json(value, options.pretty);
  std::lock_guard lock(jsonl_lock());
  out << text << "\n";
  out.flush();
}

void write_review_multi(const std::vector<Result>& results, const WriterOptions& options, const PresentFn& present,
                        std::ostream& err) {
  std::vector<const Result*> reviewed;
  for (const auto& r : results) {
    if (failed(r)) {
      report_error(r, err);
    } else {
      reviewed.push_back(&r);
    }
  }
  const std::string format = options.output_format.value_or("");
  if (format == "jsonl") return;
  auto& out = standard_output();
  // These formats print every result, including the failed ones already reported to `err`.
  if (format == "json" || format == "edn") {
    // Printed here rather than through formatting::print so that a redirection applies.
    const nlohmann::ordered_json all(results);
    if (format == "json") {
      out << formatting::generate_json(all, options.pretty) << std::flush;
    } else {
      out << formatting::generate_edn(all, options.pretty) << "\n" << std::flush;
    }
    return;
  }
  for (const auto* r : reviewed) {
    const auto& path = r->value("path", nlohmann::ordered_json(""));
    out << (path.is_string() ? path.get<std::string>() : path.dump()) << "\n";
    // `present` receives no stream, so it must write through standard_output() to follow a
    // redirection.
    present(*r, options);
  }
  out << "\n"
      << results.size() << " files: " << reviewed.size() << " reviewed, " << results.size() - reviewed.size()
      << " failed\n";
}

// Two passes put all the errors after the printed results, each group in input order.
void write_check_results(const std::vector<Result>& results, const CheckPrinterFn& print, std::ostream& err) {
  for (const auto& r : results)
    if (!failed(r)) print(r.value("path", std::string()), r);
  for (const auto& r : results)
    if (failed(r)) report_error(r, err);
}

std::string env_string(const std::string& name, const std::string& placeholder) {
  return env_string(name, placeholder, util::os::is_windows());
}

std::string env_string(const std::string& name, const std::string& placeholder, bool windows) {
  if (windows) return "$env:" + name + " = '<" + placeholder + ">'";
  return "export " + name + "=<" + placeholder + ">";
}

std::ostream* current_redirect() { return redirected; }

OutputBinding::OutputBinding(std::ostream* out) : previous_(redirected) { redirected = out; }
OutputBinding::~OutputBinding() { redirected = previous_; }

OutputRedirect::OutputRedirect(const std::filesystem::path& path)
    : file_(path, std::ios::binary | std::ios::trunc), previous_(redirected) {
  // Throwing before the pointer is set leaves the thread's output as it was, since no destructor
  // runs for a half-built object.
  if (!file_) throw std::system_error(std::make_error_code(std::errc::io_error), "Cannot write " + path.string());
  redirected = &file_;
}

OutputRedirect::~OutputRedirect() {
  // Restored first, so the pointer no longer refers to the file when it closes.
  redirected = previous_;
  file_.flush();
}

}  // namespace veltarion::devtools::result_writer
