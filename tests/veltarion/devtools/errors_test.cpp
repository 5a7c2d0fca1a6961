/*
 * Checks how errors become output and exit codes. Errors are made with caught() or thrown on the
 * spot, then run_handler() passes them to one of two handlers and collects the code, stdout and
 * stderr. The JSON handler prints user-facing errors as JSON on stdout and reports others on
 * stderr with code 1, while the plain handler logs text. LogCapture replaces the global spdlog
 * logger where log messages matter or should stay out of the way.
 */
#include "veltarion/devtools/errors.hpp"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>

#include "veltarion/devtools/config.hpp"
#include "support/temp_dir.hpp"

namespace vd = veltarion::devtools;
using Json = nlohmann::ordered_json;

// Raises one of the program's own errors from a frame of its own; exported (the test program
// exports its symbols) so that a call stack can name it.
[[gnu::noinline, gnu::visibility("default")]] void vx_test_raise_program_error() {
  // A test below looks for this function's name in the printed stack, so it must keep a frame of
  // its own; inlining would remove that frame.
  throw vd::ErrorWithData("Invariant broken", Json{{"cmd", "review"}});
}

namespace {

// Turns a throw into a value by returning a copy of the exception. The logic_error is reached only
// if throw_at_user returns instead of throwing.
vd::UserFacingError caught(const std::string& message, Json data = Json::object()) {
  try {
    vd::throw_at_user(message, std::move(data));
  } catch (const vd::UserFacingError& e) {
    return e;
  }
  throw std::logic_error("unreachable");
}

struct Handled {
  int code;
  std::string out;
  std::string err;
};

Handled run_handler(int (*handler)(const std::exception&), const std::exception& e) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The handler has to run before the captures are read, because GetCapturedStdout and
  // GetCapturedStderr also end the capturing.
  const int code = handler(e);
  return {code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
}

// Routes log messages into a string for the extent of a test.
class LogCapture {
 public:
  LogCapture() : previous_(spdlog::default_logger()) {
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(stream_);
    // Leaves out time, level and logger name, so tests can compare the log with the bare messages,
    // one per line.
    sink->set_pattern("%v");
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
  }
  // The sink refers to stream_. The destructor body runs before members are destroyed, so the
  // default logger stops using the stream while it still exists.
  ~LogCapture() { spdlog::set_default_logger(previous_); }
  std::string text() const { return stream_.str(); }

 private:
  std::ostringstream stream_;
  std::shared_ptr<spdlog::logger> previous_;
};

}  // namespace

TEST(JsonErrorHandler, UserFacingErrorsBecomeDevtoolsErrorJson) {
  struct Case {
    Json data;
    const char* json;
    int code;
  };
  // "exit-code" is taken out of the data and becomes the return value; false counts as not given
  // and yields 10. If other data remains, it replaces the default object altogether, so the hint
  // case has no "cause". If none remains, cause and message are printed.
  const std::vector<Case> cases{
      {Json::object(), R"({"cause":"UserFacingError","message":"Boom"})", 10},
      {Json{{"exit-code", 3}}, R"({"cause":"UserFacingError","message":"Boom"})", 3},
      {Json{{"exit-code", false}}, R"({"cause":"UserFacingError","message":"Boom"})", 10},
      {Json{{"message", "for the editor"}, {"hint", "h"}}, R"({"message":"for the editor","hint":"h"})", 10},
      {Json{{"credits-info", 1}, {"exit-code", vd::kCreditInfoExitCode}}, R"({"credits-info":1})", 11},
  };
  for (const auto& c : cases) {
    const auto r = run_handler(vd::json_error_handler, caught("Boom", c.data));
    EXPECT_EQ(r.out, c.json) << c.data;
    EXPECT_EQ(r.code, c.code) << c.data;
    EXPECT_EQ(r.err, "");
  }
}

TEST(JsonErrorHandler, EverythingElseIsUnexpected) {
  LogCapture log;
  // Setting suppress-stack-trace to false makes even a user-facing error count as unexpected: code
  // 1, nothing on stdout and a report on stderr.
  const auto cleared = run_handler(vd::json_error_handler, caught("Boom", Json{{"suppress-stack-trace", false}}));
  EXPECT_EQ(cleared.code, 1);
  EXPECT_EQ(cleared.out, "");
  EXPECT_NE(cleared.err.find("UserFacingError: Boom"), std::string::npos) << cleared.err;

  const auto plain = run_handler(vd::json_error_handler, std::runtime_error("disk on fire"));
  EXPECT_EQ(plain.code, 1);
  EXPECT_EQ(plain.out, "");
  EXPECT_NE(plain.err.find("std::runtime_error: disk on fire"), std::string::npos) << plain.err;
  EXPECT_NE(log.text().find("An unexpected error occured. Please report this"), std::string::npos);

  // Carrying data does not make an error user-facing, so no JSON is printed for it.
  const auto with_data = run_handler(vd::json_error_handler, vd::ErrorWithData("Invocation error", Json{{"cmd", 1}}));
  EXPECT_EQ(with_data.code, 1);
  EXPECT_EQ(with_data.out, "");
}

TEST(JsonErrorHandler, NestedCausesArePrinted) {
  try {
    try {
      throw std::runtime_error("inner");
    } catch (...) {
      // std::throw_with_nested keeps the exception being handled inside the new one; the handler
      // has to unwrap it to print the cause.
      std::throw_with_nested(std::runtime_error("outer"));
    }
  } catch (const std::exception& e) {
    LogCapture log;
    const auto r = run_handler(vd::json_error_handler, e);
    EXPECT_NE(r.err.find("outer"), std::string::npos);
    EXPECT_NE(r.err.find("Caused by: std::runtime_error: inner"), std::string::npos) << r.err;
  }
}

TEST(JsonErrorHandler, ReportNamesTheFunctionsOnTheCallStackOfTheProgramsErrors) {
  LogCapture log;
  try {
    try {
      vx_test_raise_program_error();
    } catch (...) {
      // The thrown object has an unspecified type derived from runtime_error, so the check below
      // starts at the colon and leaves the type name open.
      std::throw_with_nested(std::runtime_error("while reviewing"));
    }
  } catch (const std::exception& e) {
    const auto r = run_handler(vd::json_error_handler, e);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    // The outer error is of another origin and carries no stack: its cause follows its line.
    const auto cause = r.err.find(": while reviewing\nCaused by: veltarion::devtools::ErrorWithData: Invariant broken\n");
    ASSERT_NE(cause, std::string::npos) << r.err;
    // The first line break in the report is the one just before "Caused by", which proves that no
    // frames were printed for the outer error.
    EXPECT_EQ(r.err.find('\n'), r.err.find("\nCaused by: ")) << r.err;
    // Searching from the cause onwards ties the frames to the inner error. main is then looked for
    // after this frame, as the innermost function comes first.
    const auto frame = r.err.find("\n  at vx_test_raise_program_error() + 0x", cause);
    EXPECT_NE(frame, std::string::npos) << r.err;
    EXPECT_NE(r.err.find("  at main + 0x", frame), std::string::npos) << r.err;
  }
  const auto plain = run_handler(vd::json_error_handler, std::runtime_error("disk on fire"));
  // Comparing the whole of stderr shows that an error from the standard library gets no "at"
  // lines.
  EXPECT_EQ(plain.err, "std::runtime_error: disk on fire\n");
}

TEST(PlainHandler, LogsUserFacingErrorsAsText) {
  LogCapture log;
  // The plain handler returns 1 even though the data asks for 10. The data is logged as EDN after
  // the message; without data the message stands alone.
  EXPECT_EQ(run_handler(vd::handle_user_facing_exceptions, caught("Nope", Json{{"exit-code", 10}})).code, 1);
  EXPECT_EQ(run_handler(vd::handle_user_facing_exceptions, caught("Bare")).code, 1);
  EXPECT_EQ(log.text(), "Nope, {:exit-code 10}\nBare\n");
}

TEST(PlainHandler, RecordsUnexpectedErrorsInTheEventLog) {
  vx_test::TempDir home;
  // Points the home and temporary folders at a directory of this test, so the event log is written
  // there and can be read back.
  vd::config::set_env_overrides(vd::config::kProcessLayer, vd::config::OverrideMap{{"VELTARION_HOME", home.path().string()}});
  vd::config::set_property("tmp.dir", home.path().string());
  LogCapture log;
  const auto r = run_handler(vd::handle_user_facing_exceptions, std::runtime_error("kaput"));
  // Both settings are process-wide and are cleared before the checks, so later tests don't write
  // into the deleted directory.
  vd::config::set_property("tmp.dir", std::nullopt);
  vd::config::set_env_overrides(vd::config::kProcessLayer, std::nullopt);
  EXPECT_EQ(r.code, 1);
  const std::string line = vx_test::read_file(home.path() / "veltarion-cli.log.jsonl");
  EXPECT_NE(line.find(R"("event-name":"veltarion.devtools.error-handling/unexpected-error")"), std::string::npos);
  EXPECT_NE(line.find(R"("message":"kaput")"), std::string::npos);
  // The log has one JSON object per line, so a record must end in a newline and contain no
  // carriage return.
  EXPECT_EQ(line.back(), '\n');
  EXPECT_EQ(line.find('\r'), std::string::npos);
}

TEST(ReThrowAtUser, WrapsTheLowerError) {
  try {
    vd::re_throw_at_user(std::runtime_error("socket closed"), "Refactoring failed");
  } catch (const vd::UserFacingError& e) {
    EXPECT_STREQ(e.what(), "Refactoring failed");
    // The context becomes what(), while the lower error is stored as "message" in the data. As
    // data replaces the default JSON object, the context does not appear there.
    EXPECT_EQ(vd::json_and_exit_code(e).json, R"({"message":"std::runtime_error: 'socket closed'"})");
  }
  try {
    vd::re_throw_at_user(std::runtime_error(""), "ctx");
  } catch (const vd::UserFacingError& e) {
    // An empty lower message leaves the bare type name, without colon and quotes.
    EXPECT_EQ(vd::json_and_exit_code(e).json, R"({"message":"std::runtime_error"})");
  }
}

TEST(ErrorDocs, ListsTheThreeExitCodes) {
  testing::internal::CaptureStdout();
  vd::print_error_docs();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("\n--------------\nIf there's an error, the API will return a non-zero exit code.\n\n"), std::string::npos);
  for (const char* s : {"* exit(1) ", "* exit(10)", "* exit(11)", "DevtoolsError", "CreditsInfoError"}) {
    EXPECT_NE(out.find(s), std::string::npos) << s;
  }
}
