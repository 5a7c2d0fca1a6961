/*
 * Runs the enclosing-functions command through the real dispatcher on a small Java file and
 * examines what it prints. Two dispatch rows are compared: the editor's row has no option table
 * and tells ":json" from "json", while the full row converts values by its table and refuses what
 * it does not know. The conversion from parsed JSON to options is tested directly, without
 * dispatching.
 */
#include "veltarion/devtools/commands/enclosing_functions.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"
#include "veltarion/devtools/errors.hpp"

namespace {

namespace ef = veltarion::devtools::commands::enclosing_functions;
namespace cli = veltarion::cli;
using Json = nlohmann::ordered_json;

std::string run_row(const cli::DispatchEntry& row, const std::vector<std::string>& words) {
  testing::internal::CaptureStdout();
  try {
    cli::parse_args_and_dispatch({row}, words);
  } catch (...) {
    // GoogleTest allows one stdout capture at a time, so the capture has to end here before the
    // exception travels on. Otherwise the next run_row could not start its own.
    testing::internal::GetCapturedStdout();
    throw;
  }
  return testing::internal::GetCapturedStdout();
}

class EnclosingFunctionsRows : public ::testing::Test {
 protected:
  std::string file() const { return dir_.write("A.java", "class A {\n  int f() {\n    return 1;\n  }\n}\n").string(); }
  vx_test::TempDir dir_;
};

TEST_F(EnclosingFunctionsRows, TheEditorRowTellsKeywordsFromWords) {
  const auto row = ef::dispatch_table_entry_ide();
  const std::string path = file();
  const std::string json = run_row(row, {"enclosing-functions", path, "--line-no", "3", "--output-format", ":json"});
  EXPECT_EQ(Json::parse(json)[0].at("name"), "f");
  // Without the colon the value is an ordinary word to this row, and the readable listing is
  // printed instead of JSON.
  const std::string listing = run_row(row, {"enclosing-functions", path, "--line-no", "3", "--output-format", "json"});
  EXPECT_NE(listing.find("Function name:"), std::string::npos) << listing;
  // No option table: anything passes.
  EXPECT_NO_THROW(run_row(row, {"enclosing-functions", path, "--line-no", "3", "--bogus"}));
}

TEST_F(EnclosingFunctionsRows, TheFullRowConvertsByItsTableAndRefusesUnknownOptions) {
  const auto row = ef::dispatch_table_entry();
  const std::string path = file();
  const std::string json = run_row(row, {"enclosing-functions", path, "--line-no", "3", "--output-format", "json"});
  EXPECT_EQ(Json::parse(json)[0].at("start-line"), 2);
  const std::string edn = run_row(row, {"enclosing-functions", path, "--line-no", "3", "--output-format", "edn"});
  // rfind with position 0 can match at the very start alone, which makes this a prefix test.
  EXPECT_EQ(edn.rfind("[{:name \"f\"", 0), 0u) << edn;
  EXPECT_THROW(run_row(row, {"enclosing-functions", path, "--line-no", "3", "--bogus"}),
               veltarion::devtools::UserFacingError);
  EXPECT_THROW(run_row(row, {"enclosing-functions", path, "--line-no", "3", "--max-functions", "many"}),
               veltarion::devtools::UserFacingError);
}

TEST(EnclosingFunctionsOptions, LineNumbersArriveAsNumberOrText) {
  const auto number = ef::enclosing_options_from({{"line-no", 5}, {"max-functions", 2}, {"file-name", "index.js"}});
  EXPECT_EQ(std::get<std::int64_t>(number.line_no), 5);
  EXPECT_EQ(number.max_functions, 2);
  EXPECT_EQ(number.file_name, "index.js");
  const auto text = ef::enclosing_options_from({{"line-no", "5,38"}});
  EXPECT_EQ(std::get<std::string>(text.line_no), "5,38");
  // A value that is neither number nor text leaves the variant in its empty state and does not
  // throw.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(ef::enclosing_options_from({{"line-no", true}}).line_no));
}

}  // namespace
