/*
 * Runs bound statements on a PostgreSQL server through libpq and turns its replies into rows of
 * Scalar values. A connection is opened in the constructor or not at all: a failure there throws
 * SqlError. Queries arrive in run with "$n" placeholders already in the text, go out with their
 * values as text, and come back as text that is parsed by column type. Each PGresult is held by a
 * Guard and passes through check before it is read, so a refused statement becomes an exception
 * and its result is still freed.
 */
#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>

#include "veltarion/util/sql/statements.hpp"

namespace veltarion::util::sql {
namespace {

// Type ids of the built-in types read as something other than text.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701;

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char holding a UTF-8 byte can be.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Precondition: v is not NULL. A NULL would reach the last line, where std::get throws
// std::bad_variant_access; run sends NULLs as null pointers before it comes here.
std::string text_of(const Scalar& v) {
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (const auto* n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
  if (const auto* d = std::get_if<double>(&v)) {
    // std::to_chars ignores the locale and writes the shortest text that reads back as the same
    // double, so 0.1 goes out as "0.1". Such a text is at most 24 characters long, well within the
    // buffer.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *d);
    return std::string(buf, end);
  }
  return std::get<std::string>(v);
}

// libpq ends its messages with a newline, which would otherwise land in the middle of log lines
// and exception texts. A null message becomes "unknown error".
std::string trimmed_error(const char* msg) {
  std::string s = msg ? msg : "unknown error";
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  return s;
}

class PgConnection final : public Connection {
 public:
  explicit PgConnection(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
      // The message belongs to the connection object, so it is copied before PQfinish frees it.
      // The destructor does not run when a constructor throws, hence the explicit PQfinish here;
      // it accepts null.
      std::string msg = conn_ ? trimmed_error(PQerrorMessage(conn_)) : "out of memory";
      PQfinish(conn_);
      conn_ = nullptr;
      throw SqlError("Cannot connect to PostgreSQL: " + msg);
    }
    // Without a processor of its own, libpq prints the server's notices and warnings to stderr.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    // Made once: PQcancel on it is safe from another thread, PQgetCancel is not.
    cancel_ = PQgetCancel(conn_);
  }
  ~PgConnection() override {
    PQfreeCancel(cancel_);
    PQfinish(conn_);
  }

  Engine engine() const override { return Engine::postgres; }

  // Touches only cancel_, never conn_, because another thread may be inside a libpq call on conn_
  // at that moment. The running statement then fails on the server, and its own thread sees that
  // as an SqlError from check.
  void interrupt() override {
    if (!cancel_) return;
    char err[256];
    PQcancel(cancel_, err, sizeof err);  // a failed request leaves the statement to finish
  }

  void run_script(std::string_view sql) override {
    // PQexec needs a terminated string, which a string_view does not promise. PQexec also accepts
    // several statements separated by ";", unlike PQexecParams in run.
    std::string text(sql);
    Guard res(PQexec(conn_, text.c_str()));
    check(res.get(), "script");
  }

 protected:
  void run_plain(const char* sql) override {
    Guard res(PQexec(conn_, sql));
    check(res.get(), sql);
  }

  Result run(const Statement& statement, const Bound& bound) override {
    // Every value goes as text; the server infers each parameter's type from its place.
    std::vector<std::string> texts;
    std::vector<const char*> values;
    texts.reserve(bound.values.size());
    for (const Scalar& v : bound.values) {
      if (is_null(v)) {
        // The empty text keeps texts and values at the same index for every parameter; the null
        // pointer is what libpq sends as SQL NULL, so an empty string stays distinct from NULL.
        texts.emplace_back();
        values.push_back(nullptr);
      } else {
        texts.push_back(text_of(v));
        values.push_back(texts.back().c_str());
      }
    }
    // texts may have moved while growing: take the pointers again.
    for (std::size_t i = 0; i < bound.values.size(); ++i) {
      if (values[i]) values[i] = texts[i].c_str();
    }
    // The null arguments leave the parameter types to the server and mark every parameter as text;
    // the final 0 asks for results as text too, which the parsing below depends on.
    Guard res(PQexecParams(conn_, bound.sql.c_str(), static_cast<int>(values.size()), nullptr,
                           values.data(), nullptr, nullptr, 0));
    check(res.get(), statement.name);
    PGresult* r = res.get();
    Result result;
    int ncols = PQnfields(r);
    std::vector<std::string> labels;
    std::vector<Oid> types;
    for (int c = 0; c < ncols; ++c) {
      // Row::find compares labels exactly, so a quoted alias such as "Total" has to be lowered to
      // be found as "total".
      labels.push_back(lower(PQfname(r, c)));
      types.push_back(PQftype(r, c));
    }
    int nrows = PQntuples(r);
    result.rows.reserve(nrows);
    for (int i = 0; i < nrows; ++i) {
      Row row;
      row.columns.reserve(ncols);
      for (int c = 0; c < ncols; ++c) {
        Scalar v;
        if (!PQgetisnull(r, i, c)) {
          const char* s = PQgetvalue(r, i, c);
          // Text form by type: a boolean is "t" or "f", integers of all three widths widen to 64
          // bits, and both float types become double. Everything else, such as numeric or
          // timestamp, stays the server's text, so a numeric 12.50 is read as "12.50" with no
          // digits lost. A NULL skips the switch and leaves v empty.
          switch (types[c]) {
            case kBool: v = s[0] == 't'; break;
            case kInt2:
            case kInt4:
            case kInt8: v = static_cast<std::int64_t>(std::strtoll(s, nullptr, 10)); break;
            case kFloat4:
            case kFloat8: v = std::strtod(s, nullptr); break;
            default: v = std::string(s, static_cast<std::size_t>(PQgetlength(r, i, c)));
          }
        }
        row.columns.emplace_back(labels[c], std::move(v));
      }
      result.rows.push_back(std::move(row));
    }
    const char* changed = PQcmdTuples(r);
    // PQcmdTuples gives the count as text, and an empty text for commands without one, such as
    // CREATE TABLE; changed then keeps its 0.
    if (changed && *changed) result.changed = std::strtoll(changed, nullptr, 10);
    return result;
  }

 private:
  // Owns one PGresult and frees it on every way out, including the throw in check. Copying is
  // deleted because two owners would clear the same result twice. PQclear accepts null.
  struct Guard {
    explicit Guard(PGresult* r) : r_(r) {}
    ~Guard() { PQclear(r_); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    PGresult* get() const { return r_; }
    PGresult* r_;
  };

  // Passes only a finished command or a complete set of rows; every other status throws, including
  // that of an empty query. A null result means libpq could not build one, so the reason is taken
  // from the connection instead.
  void check(PGresult* r, const std::string& what) {
    auto status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    std::string msg = r ? trimmed_error(PQresultErrorMessage(r)) : trimmed_error(PQerrorMessage(conn_));
    throw SqlError("Statement " + what + ": " + msg);
  }

  PGconn* conn_ = nullptr;
  PGcancel* cancel_ = nullptr;
};

}  // namespace

std::unique_ptr<Connection> open_postgres(const std::string& conninfo) {
  return std::make_unique<PgConnection>(conninfo);
}

}  // namespace veltarion::util::sql
