// Schemas of the mining records and general values, and their sample generators.
#include "tidemark/core/schemas.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"
#include "tidemark/mining/schemas.hpp"

namespace tidemark::core {
namespace {

using veltarion::schemas::Json;

TEST(MiningSpecs, Validity) {
  vx_test::TempDir tmp;
  struct Case {
    const char* schema;
    Json value;
    bool valid;
  };
  const Case cases[] = {
      {"tidemark.mining.specs/rev", "HEAD", true},
      {"tidemark.mining.specs/rev", "HEAD~12", true},
      {"tidemark.mining.specs/rev", "HEAD^", false},
      {"tidemark.mining.specs/rev", "HEAD~", false},
      {"tidemark.mining.specs/rev", "head", false},
      {"tidemark.mining.specs/rev", "abc1234", true},
      {"tidemark.mining.specs/rev", "ABC1234", false},
      {"tidemark.mining.specs/rev", "abc123", false},
      {"tidemark.mining.specs/rev", std::string(41, 'a'), false},
      {"tidemark.mining.specs/file-in-revision", {{"rev", "HEAD"}, {"name", "a/b.c"}, {"date", "x"}}, true},
      {"tidemark.mining.specs/file-in-revision", {{"rev", "HEAD"}}, false},
      {"tidemark.mining.specs/file-in-revision", {{"rev", "main"}, {"name", "a"}}, false},
      {"tidemark.mining.specs/repository-path", tmp.path().string(), true},
      {"tidemark.mining.specs/repository-path", (tmp.path() / "none").string(), false},
      {"tidemark.mining.specs/git-revisions", Json::array({"HEAD", "abcdef0"}), true},
      {"tidemark.core/rev", "main", true},
      {"tidemark.core/rev", "a1", true},
      {"tidemark.core/rev", "feature/x", false},
      {"tidemark.core/rev", "1.2", false},
      {"tidemark.core/rev", "", false},
      {"tidemark.core/date-string", "2024-13-45", true},
      {"tidemark.core/date-string", "2024-1-05", false},
      {"tidemark.core/basic-date-time-string", "2024-01-05T10:11:12Z", true},
      {"tidemark.core/basic-date-time-string", "2024-01-05T10:11:12+01:00", true},
      {"tidemark.core/basic-date-time-string", "2024-01-05T10:11:12.123Z", false},
      {"tidemark.core/basic-date-time-string", "2024-01-05T10:11:12+0100", false},
      {"tidemark.core/version-control", "git", true},
      {"tidemark.core/version-control", "id", true},
      {"tidemark.core/version-control", "svn", false},
      {"tidemark.core/options", {{"version-control", "git"}, {"temporal-by-ticket-id", 3}}, true},
      {"tidemark.core/options", {{"temporal-by-ticket-id", 3}}, false},
      {"tidemark.core/analysis-result",
       {{"analysis-result-header", Json::array({":entity", "n-revs"})}, {"analysis-result-values", Json::array({1, "x"})}},
       true},
      {"tidemark.core/analysis-result", {{"analysis-result-header", Json::array()}}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(veltarion::schemas::valid(c.schema, c.value), c.valid) << c.schema << " " << c.value.dump();
  }
  EXPECT_EQ(veltarion::schemas::conform_tag("tidemark.mining.specs/rev", "HEAD~1"), "latest-revision");
  EXPECT_EQ(veltarion::schemas::conform_tag("tidemark.mining.specs/rev", "abcdef0"), "specific-revision");
}

TEST(CoreSpecs, SamplesStayInTheirDomains) {
  std::mt19937_64 random(42);
  for (int i = 0; i < 500; ++i) {
    const std::string rev = gen_rev(random);
    EXPECT_TRUE(veltarion::schemas::valid("tidemark.core/rev", rev));
    EXPECT_TRUE(tidemark::mining::schemas::git_commit_hash(rev));
    EXPECT_EQ(rev.find_first_of("f9"), std::string::npos);
    const auto ymd = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(gen_datetime(random)));
    EXPECT_LE(static_cast<unsigned>(ymd.day()), 28u);
    EXPECT_GE(static_cast<int>(ymd.year()), 1990);
    EXPECT_LE(static_cast<int>(ymd.year()), 2050);
    EXPECT_TRUE(veltarion::schemas::valid("tidemark.core/date-string", gen_date_string(random)));
    const std::string dt = gen_basic_date_time_string(random);
    EXPECT_TRUE(veltarion::schemas::valid("tidemark.core/basic-date-time-string", dt)) << dt;
    EXPECT_EQ(dt.back(), 'Z');
  }
}

}  // namespace
}  // namespace tidemark::core
