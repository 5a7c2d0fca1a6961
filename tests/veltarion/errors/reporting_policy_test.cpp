/*
 * Tests how reported problems are turned into entries, logged and stored. report_error and
 * report_warning build an entry, mask credentials in its text, log it and append it to a JSON
 * array whose path comes from the function in the Context; reported_errors reads that array back.
 * Reporting must not throw even when storage fails, while reading a malformed file does throw. The
 * last test covers the stack trace text for nested exceptions.
 */
#include "veltarion/errors/reporting_policy.hpp"

#include "veltarion/analysis/paths.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/errors/formatting.hpp"
#include "veltarion/util/json.hpp"

namespace rp = veltarion::errors::reporting_policy;
using Json = rp::Json;

namespace {

// Maps each name into the temporary directory. The root is copied into the lambda, but the
// directory itself exists only as long as dir, so dir must outlive the reports.
rp::Context context_in(const vx_test::TempDir& dir) {
  return rp::Context{[root = dir.path()](const std::string& name) { return root / name; }};
}

// Reads the file directly rather than through reported_errors, so that writing is checked
// independently of the code's own reader.
Json stored(const vx_test::TempDir& dir) { return veltarion::util::read(dir.path() / std::string(veltarion::analysis::paths::analysis_error_log_json)); }

}  // namespace

TEST(ErrorLogEntry, DefaultsAndMemberOrder) {
  // This count of milliseconds is 2025-03-04T05:06:07.890Z. The entry shows whole seconds, so the
  // 890 ms are cut off, not rounded up.
  const auto t = std::chrono::system_clock::time_point(std::chrono::milliseconds(1741064767890));
  struct Case {
    rp::Details details;
    std::string json;
  };
  // An empty description is kept as it is, while a missing one gets the default text. A plain
  // description alone has an empty remedy. The id member appears only when given and may be any
  // JSON value, such as a string or an object.
  const std::vector<Case> cases = {
      {{"Cannot list files", std::nullopt, std::nullopt, std::nullopt},
       R"({"description":"Cannot list files","remedy":"","details":"","timestamp":"2025-03-04T05:06:07Z","category":"ERROR"})"},
      {{std::nullopt, std::nullopt, std::nullopt, std::nullopt},
       R"({"description":"No description provided","remedy":"Report as a bug to Veltarion","details":"","timestamp":"2025-03-04T05:06:07Z","category":"ERROR"})"},
      {{"", std::nullopt, "trace", Json("codeowners")},
       R"({"description":"","remedy":"Report as a bug to Veltarion","details":"trace","timestamp":"2025-03-04T05:06:07Z","category":"ERROR","id":"codeowners"})"},
      {{std::nullopt, "Fix it", std::nullopt, Json{{"k", 1}}},
       R"({"description":"No description provided","remedy":"Fix it","details":"","timestamp":"2025-03-04T05:06:07Z","category":"ERROR","id":{"k":1}})"},
  };
  for (const auto& c : cases) {
    // The generated text is compared rather than the parsed value, because only the text shows the
    // order of the members.
    EXPECT_EQ(veltarion::util::generate_string(rp::to_error_log_entry(rp::kErrorCategory, c.details, t)), c.json);
  }
}

TEST(ReportingPolicy, ReportsAreLoggedMaskedAndAppendedInOrder) {
  vx_test::TempDir dir;
  vx_test::LogCapture log;
  const auto ctx = context_in(dir);
  rp::report_error(ctx, {"Authorization: Bearer s3cr3t failed", "clone https://u:pw@h/r.git", "Trace at https://u:pw@h",
                         std::nullopt});
  rp::report_warning(ctx, {"Bad CODEOWNERS", std::nullopt, std::nullopt, std::nullopt});
  // The same warning is sent twice on purpose: duplicates are stored as separate entries, not
  // merged.
  rp::report_warning(ctx, {"Bad CODEOWNERS", std::nullopt, std::nullopt, std::nullopt});

  const Json entries = stored(dir);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0]["description"], "Authorization: Bearer *** failed");
  EXPECT_EQ(entries[0]["remedy"], "clone https://***h/r.git");
  EXPECT_EQ(entries[0]["details"], "Trace at https://***h");
  EXPECT_EQ(entries[0]["category"], "ERROR");
  EXPECT_EQ(entries[1]["category"], "WARNING");
  EXPECT_EQ(entries[2]["description"], entries[1]["description"]);
  // The clock is real here, so only the shape of the timestamp can be checked.
  EXPECT_TRUE(std::regex_match(entries[1]["timestamp"].get<std::string>(),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));

  const auto lines = log.lines();
  ASSERT_GE(lines.size(), 3u);
  // The log line puts the details before the description, and both are already masked.
  EXPECT_EQ(lines[0], "error|Trace at https://***h Authorization: Bearer *** failed");
  EXPECT_EQ(lines[1], "warning|Bad CODEOWNERS");
  EXPECT_EQ(log.text().find("s3cr3t"), std::string::npos);
  EXPECT_EQ(rp::reported_errors(ctx.analysis_path_fn), entries);
}

TEST(ReportingPolicy, AnExistingEmptyArrayGainsTheEntryAndNoTemporaryFileIsLeft) {
  vx_test::TempDir dir;
  dir.write(std::string(veltarion::analysis::paths::analysis_error_log_json), "[]");
  rp::report_error(context_in(dir), {"x", std::nullopt, std::nullopt, std::nullopt});
  EXPECT_EQ(stored(dir).size(), 1u);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
  // One file means that only the error log remains; a leftover temporary file would make it two.
  EXPECT_EQ(files, 1u);
}

TEST(ReportingPolicy, StorageProblemsAreLoggedNeverRaised) {
  vx_test::TempDir dir;
  {
    vx_test::LogCapture log;
    // The default Context holds no path function, so there is nowhere to store the entry. That
    // must end in a log line, not in an exception.
    rp::report_error(rp::Context{}, {"no destination", std::nullopt, std::nullopt, std::nullopt});
    EXPECT_NE(log.text().find("error|Missing internal destination for detailed error log -- report to Veltarion!"),
              std::string::npos);
  }
  // Appending needs the old array, and this text cannot be parsed, so storing must fail.
  dir.write(std::string(veltarion::analysis::paths::analysis_error_log_json), "{not json");
  {
    vx_test::LogCapture log;
    rp::report_error(context_in(dir), {"token=abc lost", std::nullopt, std::nullopt, std::nullopt});
    // The message about the failed write repeats the reported text, so masking has to apply there
    // as well.
    EXPECT_NE(log.text().find("Failed to persist the reported error:  token=*** lost"), std::string::npos) << log.text();
    EXPECT_EQ(log.text().find("abc"), std::string::npos);
  }
  // The malformed file is left as it was; reading it raises.
  EXPECT_EQ(vx_test::read_file(dir.path() / std::string(veltarion::analysis::paths::analysis_error_log_json)), "{not json");
  EXPECT_ANY_THROW(rp::reported_errors(context_in(dir).analysis_path_fn));

  // The parent directory "gone" does not exist, so the write fails quietly. Reading afterwards
  // gives an empty array, because an absent file counts as no errors.
  rp::Context missing_dir{[&](const std::string& name) { return dir.path() / "gone" / name; }};
  EXPECT_NO_THROW(rp::report_warning(missing_dir, {"x", std::nullopt, std::nullopt, std::nullopt}));
  EXPECT_EQ(rp::reported_errors(missing_dir.analysis_path_fn), Json::array());
}

TEST(ReportingPolicy, ConcurrentReportersLoseNoEntry) {
  vx_test::TempDir dir;
  const auto ctx = context_in(dir);
  std::vector<std::thread> threads;
  // Four threads add 25 entries each, hence the 100 below. An append reads, extends and rewrites
  // the whole array, so two unsynchronised reporters could overwrite each other's entry.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      // Numbers such as 300 to 324 for the last thread keep the descriptions distinct, although
      // only the total is checked.
      for (int i = 0; i < 25; ++i) rp::report_warning(ctx, {std::to_string(t * 100 + i), std::nullopt, std::nullopt, std::nullopt});
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(stored(dir).size(), 100u);
}

TEST(ReadableStackTrace, TypeMessageAndCauses) {
  // A null exception pointer gives an empty text instead of being rethrown.
  EXPECT_EQ(veltarion::errors::formatting::readable_stack_trace_for(std::exception_ptr()), "");
  try {
    try {
      throw std::runtime_error("inner");
    } catch (...) {
      // Throws a new exception that carries the runtime_error being handled, which gives the trace
      // a cause to follow.
      std::throw_with_nested(std::logic_error("outer"));
    }
  } catch (...) {
    const std::string text = veltarion::errors::formatting::readable_stack_trace_for(std::current_exception());
    // The type that throw_with_nested really throws is left to the library, so only its "std::"
    // prefix is checked. The inner type is exactly std::runtime_error and is compared in full.
    EXPECT_EQ(text.rfind("std::", 0), 0u) << text;
    EXPECT_NE(text.find(": outer\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Caused by: std::runtime_error: inner\n"), std::string::npos) << text;
  }
}
