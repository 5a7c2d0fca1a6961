#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "veltarion/util/sql/statements.hpp"

namespace veltarion::util::sql {
namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// SQLite has no boolean storage class and keeps such values as integers, so the declared type is
// the one sign that 1 means true. The declaration is null for an expression: "SELECT active" can
// give a boolean, while "SELECT active = 1" gives an integer, which Row::boolean accepts as well.
bool declared_boolean(const char* decl) {
  if (!decl) return false;
  std::string d = lower(decl);
  return d == "boolean" || d == "bool";
}

class SqliteConnection final : public Connection {
 public:
  SqliteConnection(const std::string& path, const SqliteOptions& options) {
    // SQLITE_OPEN_NOMUTEX drops the lock around the connection, so one thread at a time may run
    // statements on it.
    int rc = sqlite3_open_v2(path.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      // SQLite usually hands back a handle even when opening fails, and it must be closed. The
      // handle also owns the message, which is therefore copied first. With no handle at all, the
      // text comes from the result code.
      std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      sqlite3_close(db_);
      db_ = nullptr;
      throw SqlError("Cannot open the SQLite database: " + msg);
    }
    sqlite3_busy_timeout(db_, options.busy_timeout_ms);
    // SQLite keeps this setting per connection, and by default it is off, so it has to be repeated
    // at each opening.
    run_script("PRAGMA foreign_keys = ON;");
    // Write-ahead logging needs a real database file. ":memory:" and the empty path, which SQLite
    // takes as a temporary database, are left with their own journal mode.
    if (path != ":memory:" && !path.empty()) run_script("PRAGMA journal_mode = WAL;");
  }
  ~SqliteConnection() override { sqlite3_close_v2(db_); }

  Engine engine() const override { return Engine::sqlite; }

  // SQLite allows this call from another thread while the connection is open. The sqlite3_step in
  // progress then returns an error code, which run turns into an SqlError.
  void interrupt() override { sqlite3_interrupt(db_); }

  void run_script(std::string_view sql) override {
    std::string text(sql);
    char* err = nullptr;
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      // sqlite3_exec allocates err, so it is copied into msg and released before the throw.
      std::string msg = err ? err : sqlite3_errmsg(db_);
      sqlite3_free(err);
      throw SqlError(msg);
    }
  }

 protected:
  void run_plain(const char* sql) override { run_script(sql); }

  Result run(const Statement& statement, const Bound& bound) override {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    // Prepares just the first statement in the text and points tail at whatever follows it.
    if (sqlite3_prepare_v2(db_, bound.sql.c_str(), static_cast<int>(bound.sql.size()), &raw, &tail) != SQLITE_OK) {
      throw SqlError("Statement " + statement.name + ": " + sqlite3_errmsg(db_));
    }
    // Takes ownership at once, so that each throw below still finalizes the statement; raw stays
    // usable as a plain alias while stmt lives.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    // One statement per call: anything after it other than blanks and ";" is refused.
    for (const char* p = tail; p && *p; ++p) {
      if (!std::isspace(static_cast<unsigned char>(*p)) && *p != ';') {
        throw SqlError("Statement " + statement.name + " holds more than one statement");
      }
    }
    for (std::size_t i = 0; i < bound.values.size(); ++i) {
      // SQLite numbers parameters from 1, so bound.values[0] goes to the first "?".
      int idx = static_cast<int>(i + 1);
      const Scalar& v = bound.values[i];
      int rc = SQLITE_OK;
      if (std::holds_alternative<std::monostate>(v)) rc = sqlite3_bind_null(raw, idx);
      else if (const auto* b = std::get_if<bool>(&v)) rc = sqlite3_bind_int(raw, idx, *b ? 1 : 0);
      else if (const auto* n = std::get_if<std::int64_t>(&v)) rc = sqlite3_bind_int64(raw, idx, *n);
      else if (const auto* d = std::get_if<double>(&v)) rc = sqlite3_bind_double(raw, idx, *d);
      else {
        const auto& s = std::get<std::string>(v);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text. The explicit length lets a
        // text hold zero bytes.
        rc = sqlite3_bind_text64(raw, idx, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      }
      if (rc != SQLITE_OK) throw SqlError("Statement " + statement.name + ": " + sqlite3_errmsg(db_));
    }
    Result result;
    int ncols = sqlite3_column_count(raw);
    std::vector<std::string> labels;
    std::vector<bool> booleans;
    for (int c = 0; c < ncols; ++c) {
      // SQLite may report a label in the case in which the statement or table spells it; lowering
      // it makes Row::find work the same on both engines.
      labels.push_back(lower(sqlite3_column_name(raw, c)));
      booleans.push_back(declared_boolean(sqlite3_column_decltype(raw, c)));
    }
    for (;;) {
      int rc = sqlite3_step(raw);
      if (rc == SQLITE_DONE) break;
      // An error can come after some rows were read; the rows collected so far are dropped with
      // the exception.
      if (rc != SQLITE_ROW) throw SqlError("Statement " + statement.name + ": " + sqlite3_errmsg(db_));
      Row row;
      row.columns.reserve(ncols);
      for (int c = 0; c < ncols; ++c) {
        Scalar v;
        // The type must be read before any column accessor is called, since an accessor may
        // convert the value in place. One column can hold different types in different rows, so
        // this is asked per cell.
        switch (sqlite3_column_type(raw, c)) {
          case SQLITE_INTEGER: {
            auto n = sqlite3_column_int64(raw, c);
            if (booleans[c]) v = n != 0;
            else v = static_cast<std::int64_t>(n);
            break;
          }
          case SQLITE_FLOAT: v = sqlite3_column_double(raw, c); break;
          case SQLITE_NULL: break;
          default: {
            // Takes texts and blobs alike. sqlite3_column_text comes before sqlite3_column_bytes
            // because the first may convert the value and so change its length. A null pointer, as
            // for an empty blob, becomes an empty string.
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(raw, c));
            v = std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(raw, c)));
          }
        }
        row.columns.emplace_back(labels[c], std::move(v));
      }
      result.rows.push_back(std::move(row));
    }
    // sqlite3_changes64 reports the latest INSERT, UPDATE or DELETE on the connection, so after a
    // SELECT it would give the count of some earlier write. Read-only statements therefore keep 0.
    if (!sqlite3_stmt_readonly(raw)) result.changed = sqlite3_changes64(db_);
    return result;
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace

std::unique_ptr<Connection> open_sqlite(const std::string& path, const SqliteOptions& options) {
  return std::make_unique<SqliteConnection>(path, options);
}

}  // namespace veltarion::util::sql
