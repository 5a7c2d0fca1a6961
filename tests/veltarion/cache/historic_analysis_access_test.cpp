#include "veltarion/cache/historic_analysis_access.hpp"

#include <gtest/gtest.h>

TEST(HistoricAnalysisAccess, TheDefaultAnswersEveryQuestionWithNothing) {
  auto access = veltarion::cache::make_default_analysis_cache();
  EXPECT_FALSE(access->all_brivance_scores());
  EXPECT_FALSE(access->brivance_statistics());
  EXPECT_FALSE(access->json_content("results/a.json"));
  EXPECT_FALSE(access->result_file_for("scores.csv"));
}
