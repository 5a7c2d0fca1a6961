// C++ files through the built binary: the review of a realistic file lists its functions
// with their names and first lines, and scores it from the size-only findings.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/devtools/ide/tokens.hpp"
#include "veltarion/util/value.hpp"

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

TEST(CppReview, TheLedgerFixtureListsItsFunctions) {
  vx_test::TempDir tmp{"vx-ide-cpp"};
  vx_test::VxIde vx;
  vx_test::RunOptions o;
  o.cwd = tmp.path().string();
  o.stdin_text = vx_test::read_file(fs::path(VX_FIXTURES_DIR) / "cpp" / "Ledger.cpp");
  const auto r = vx.run({"review", "--file-name", "src/ledger.cpp"}, o);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const Json review = Json::parse(r.out);
  EXPECT_EQ(review.at("score"), 10.0) << r.out;
  const std::string raw = veltarion::util::to_edn(
      veltarion::devtools::ide::decode_serialized_b64(review.at("raw-score").get<std::string>()));
  // Namespaces open no scope: members keep the name they are written with.
  for (const char* name : {"\"Account\"", "\"~Account\"", "\"balance\"", "\"Account::deposit\"", "\"Account::withdraw\"", "\"clamp_to\"", "\"ledger_version\"",
                           "\"print_line\"", "\"total\"", "\"TEST:LedgerTest:DepositsAdd\""}) {
    SCOPED_TRACE(name);
    EXPECT_NE(raw.find(name), std::string::npos) << raw;
  }
}

}  // namespace
