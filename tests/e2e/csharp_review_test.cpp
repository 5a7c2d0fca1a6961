// vx-ide on a C# file, as the editor runs it: the review scores it and the function lookup
// finds its methods, constructors and local functions with their names and lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include <nlohmann/json.hpp>

#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace {

using Json = nlohmann::ordered_json;

const std::string kAccounts =
    vx_test::read_file(std::filesystem::path(VX_FIXTURES_DIR) / "csharp" / "Accounts.cs");

vx_test::RunResult run(const std::vector<std::string>& args) {
  vx_test::VxIde vx;
  vx_test::RunOptions o;
  o.stdin_text = kAccounts;
  return vx.run(args, o);
}

TEST(CSharpReview, ARealisticFileIsReviewedAndItsFunctionsFound) {
  const auto review = run({"review", "--file-name", "src/Bank/Accounts.cs"});
  ASSERT_EQ(review.exit_code, 0) << review.out << review.err;
  const Json result = Json::parse(review.out);
  EXPECT_DOUBLE_EQ(result.at("score").get<double>(), 10.0);
  EXPECT_TRUE(result.at("function-level-code-smells").empty()) << review.out;

  const auto found = run({"enclosing-functions", "--file-name", "src/Bank/Accounts.cs", "--line-no", "12,18,40,41,53,62,66"});
  ASSERT_EQ(found.exit_code, 0) << found.out << found.err;
  std::vector<std::tuple<std::string, int, int>> functions;
  for (const auto& f : Json::parse(found.out)) {
    functions.emplace_back(f.at("name").get<std::string>(), f.at("start-line").get<int>(), f.at("end-line").get<int>());
  }
  std::sort(functions.begin(), functions.end());
  const std::vector<std::tuple<std::string, int, int>> expected{
      {"Account", 11, 14}, {"Account", 53, 53}, {"Pixel", 66, 66}, {"Run.Twice", 38, 42},
      {"Run.Twice.Inner", 40, 40}, {"Sum", 62, 62}, {"~Account", 18, 18}};
  EXPECT_EQ(functions, expected) << found.out;
}

}  // namespace
