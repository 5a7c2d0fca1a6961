#pragma once

// Named SQL statements over two engines (SQLite, embedded; PostgreSQL, shared by several nodes).
//
// A statement text names its inputs: ":x" is one value, ":v*:x" a list that expands to one
// placeholder per element, ":sql:x" a fragment of statement text. Values never become statement
// text: they are always bound. Fragments can only be made from literals of this program (see
// Fragment), so what a caller sends can choose between fixed clauses but never add one.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace veltarion::util::sql {

// One value as it is bound or read: NULL, boolean, integer, real or text.
using Scalar = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

inline bool is_null(const Scalar& v) { return std::holds_alternative<std::monostate>(v); }

class SqlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A statement names a parameter that the parameter record does not hold; raised before
// anything reaches the database.
class MissingParameter : public SqlError {
 public:
  explicit MissingParameter(const std::string& statement, const std::string& name)
      : SqlError("Statement " + statement + " needs the parameter :" + name), name_(name) {}
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// A piece of statement text picked by a clause builder. The constructor only takes string
// literals, evaluated at compile time, so a fragment can never carry text that arrived at run
// time.
class Fragment {
 public:
  constexpr Fragment() = default;
  template <std::size_t N>
  consteval Fragment(const char (&text)[N]) : text_(text, N - 1) {}
  constexpr std::string_view text() const { return text_; }

 private:
  std::string_view text_;
};

// The inputs of one statement call, by name.
class Params {
 public:
  Params& set(const std::string& name, Scalar value);
  template <class T>
  Params& set(const std::string& name, const std::optional<T>& value) {
    return value ? set(name, Scalar(*value)) : set(name, Scalar{});
  }
  Params& set_list(const std::string& name, std::vector<Scalar> items);
  Params& set_sql(const std::string& name, Fragment fragment);
  // Statement text from the server's own configuration (an administrator's extra columns, say),
  // never from a request. It is copied as it stands, so its ":" marks name no parameters. A
  // text holding ";" could end the statement and start another: it is refused
  // (std::invalid_argument), before anything reaches the database.
  Params& set_configured_sql(const std::string& name, std::string text);

  const Scalar* value(const std::string& name) const;
  const std::vector<Scalar>* list(const std::string& name) const;
  const Fragment* fragment(const std::string& name) const;
  const std::string* configured_sql(const std::string& name) const;

 private:
  std::map<std::string, Scalar> values_;
  std::map<std::string, std::vector<Scalar>> lists_;
  std::map<std::string, Fragment> fragments_;
  std::map<std::string, std::string> configured_;
};

// Refuses (std::invalid_argument) configured statement text that holds ";".
void check_configured_sql(std::string_view what, std::string_view text);

struct Statement {
  std::string name;
  std::string text;
};

// One result row: columns in the order the database gives them, labels in lower case.
class Row {
 public:
  std::vector<std::pair<std::string, Scalar>> columns;

  const Scalar* find(std::string_view label) const;
  // Throws SqlError when the row has no such column.
  const Scalar& at(std::string_view label) const;
  std::optional<std::int64_t> integer(std::string_view label) const;
  std::optional<std::string> text(std::string_view label) const;
  std::optional<bool> boolean(std::string_view label) const;
};
using Rows = std::vector<Row>;

enum class Engine { sqlite, postgres };

// A statement text with its inputs bound: the engine's positional placeholders and the values
// in placeholder order.
struct Bound {
  std::string sql;
  std::vector<Scalar> values;
};

// Expands fragments and lists and replaces names by placeholders ("?" on SQLite, "$n" on
// PostgreSQL). An empty list becomes a single NULL, so "x IN ()" stays valid SQL on both
// engines and matches nothing. Quoted texts and identifiers and PostgreSQL's "::" casts are
// left alone. Throws MissingParameter for a name the record lacks.
Bound bind(Engine engine, const Statement& statement, const Params& params);

// "YYYY-MM-DD HH:MM:SS" in UTC, the one way timestamps are stored.
std::string timestamp_text(std::chrono::system_clock::time_point t);

// An open connection. Not safe to share between threads: give each thread its own.
class Connection {
 public:
  virtual ~Connection() = default;
  virtual Engine engine() const = 0;

  Rows query(const Statement& statement, const Params& params = {});
  std::optional<Row> query_first(const Statement& statement, const Params& params = {});
  // Count of rows changed.
  std::int64_t execute(const Statement& statement, const Params& params = {});
  // The generated keys of the inserted row (the row as stored).
  Row insert(const Statement& statement, const Params& params = {});
  // Runs a script of plain statements without parameters (our own DDL).
  virtual void run_script(std::string_view sql) = 0;

  // Asks the database to stop the statement running on this connection; the only member that
  // another thread may call. Statements run through query, execute and insert also stop when
  // the calling thread's cancellation token is cancelled: they then throw util::Interrupted.
  virtual void interrupt() = 0;

  bool in_transaction() const { return depth_ > 0; }

  // Runs f inside a transaction. Started inside an open transaction it joins that one: only the
  // outermost commits or rolls back. When a joined part fails, the whole transaction is rolled
  // back even if a caller caught the error, and the outermost commit reports it.
  template <class F>
  auto transaction(F&& f) -> std::invoke_result_t<F&> {
    return in_transaction_of(Mode::deferred, std::forward<F>(f));
  }

  // As transaction, for work that reads and then writes. SQLite takes its write lock at the
  // start (BEGIN IMMEDIATE), so that a concurrent writer waits for the busy timeout instead of
  // failing "database is locked" when a read lock cannot be upgraded. On PostgreSQL it is a
  // plain transaction: rows that must not change between the read and the write are locked by
  // the statements (FOR UPDATE). Joining an open transaction keeps that one's mode.
  template <class F>
  auto write_transaction(F&& f) -> std::invoke_result_t<F&> {
    return in_transaction_of(Mode::writing, std::forward<F>(f));
  }

 protected:
  struct Result {
    Rows rows;
    std::int64_t changed = 0;
  };
  virtual Result run(const Statement& statement, const Bound& bound) = 0;
  virtual void run_plain(const char* sql) = 0;

 private:
  enum class Mode { deferred, writing };

  template <class F>
  auto in_transaction_of(Mode mode, F&& f) -> std::invoke_result_t<F&> {
    Transaction tx(*this, mode);
    if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
      f();
      tx.commit();
    } else {
      auto result = f();
      tx.commit();
      return result;
    }
  }

  Result run_cancellable(const Statement& statement, const Bound& bound);

  class Transaction {
   public:
    Transaction(Connection& c, Mode mode);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

   private:
    Connection& c_;
    bool done_ = false;
  };
  int depth_ = 0;
  bool rollback_only_ = false;
};

struct SqliteOptions {
  int busy_timeout_ms = 5000;
};

// Opens (creating when missing) an SQLite database file; ":memory:" for a private one. The
// connection runs with write-ahead logging, a busy timeout and foreign keys enforced.
std::unique_ptr<Connection> open_sqlite(const std::string& path, const SqliteOptions& options = {});

// Opens a PostgreSQL connection from a libpq connection string. Error messages never repeat
// the connection string (it may hold a password).
std::unique_ptr<Connection> open_postgres(const std::string& conninfo);

}  // namespace veltarion::util::sql
