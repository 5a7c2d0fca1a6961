/*
 * Gives a database test an empty store on the engine its parameter names, and takes it away
 * afterwards. SetUp chooses the file or schema, connect_again reaches the same one by path or
 * name, and TearDown drops the schema through the open connection before closing it.
 */
#include "support/sql_engines.hpp"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace vx_test {

namespace sql = veltarion::util::sql;

namespace {
std::string postgres_conninfo() {
  const char* v = std::getenv(kPostgresVariable);
  return v ? v : "";
}
}  // namespace

void SqlEngineTest::SetUp() {
  if (GetParam() == sql::Engine::sqlite) {
    dir_ = std::make_unique<TempDir>("vx-sql");
    db_ = sql::open_sqlite((dir_->path() / "store.db").string());
    return;
  }
  std::string conninfo = postgres_conninfo();
  if (conninfo.empty()) {
    GTEST_SKIP() << "PostgreSQL case skipped: no server given (set " << kPostgresVariable
                 << " to a connection string; scripts/test starts one)";
  }
  static std::atomic<int> counter{0};
  // The process id separates concurrent test processes and the counter separates tests within one,
  // as in vx_test_4242_0, then vx_test_4242_1.
  schema_ = "vx_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  db_ = sql::open_postgres(conninfo);
  db_->run_script("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE; CREATE SCHEMA " + schema_ +
                  "; SET search_path TO " + schema_ + ";");
}

std::unique_ptr<sql::Connection> SqlEngineTest::connect_again() const {
  if (GetParam() == sql::Engine::sqlite) return sql::open_sqlite((dir_->path() / "store.db").string());
  auto c = sql::open_postgres(postgres_conninfo());
  // The search path belongs to a session, so a second connection must set it again to find the
  // same tables.
  c->run_script("SET search_path TO " + schema_ + ";");
  return c;
}

void SqlEngineTest::TearDown() {
  if (db_ && !schema_.empty()) {
    try {
      db_->run_script("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE;");
    } catch (...) {
    }
  }
  db_.reset();
  dir_.reset();
}

std::string engine_name(const ::testing::TestParamInfo<sql::Engine>& info) {
  return info.param == sql::Engine::sqlite ? "SQLite" : "PostgreSQL";
}

}  // namespace vx_test
