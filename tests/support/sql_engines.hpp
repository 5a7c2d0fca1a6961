#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/temp_dir.hpp"
#include "veltarion/util/sql/statements.hpp"

namespace vx_test {

// The variable that gives the database tests a PostgreSQL server (a libpq connection string).
inline constexpr const char* kPostgresVariable = "VX_TEST_POSTGRES";

// A fresh, empty database on the engine of the test parameter: an SQLite file in a temporary
// folder, or a schema of its own on the PostgreSQL server named by VX_TEST_POSTGRES, dropped
// after the test. Without that variable the PostgreSQL cases skip and say why.
class SqlEngineTest : public ::testing::TestWithParam<veltarion::util::sql::Engine> {
 protected:
  void SetUp() override;
  void TearDown() override;

  veltarion::util::sql::Connection& db() { return *db_; }
  // A second connection to the same database.
  std::unique_ptr<veltarion::util::sql::Connection> connect_again() const;

 private:
  std::unique_ptr<TempDir> dir_;
  std::unique_ptr<veltarion::util::sql::Connection> db_;
  std::string schema_;
};

std::string engine_name(const ::testing::TestParamInfo<veltarion::util::sql::Engine>& info);

}  // namespace vx_test

#define VX_INSTANTIATE_ON_BOTH_ENGINES(suite)                                                       \
  INSTANTIATE_TEST_SUITE_P(Engines, suite,                                                         \
                           ::testing::Values(veltarion::util::sql::Engine::sqlite,                 \
                                             veltarion::util::sql::Engine::postgres),              \
                           ::vx_test::engine_name)
