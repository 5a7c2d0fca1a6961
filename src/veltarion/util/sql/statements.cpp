/*
 * Turns a named statement and its parameters into engine-specific SQL with positional values, and
 * runs it with cancellation and nested transactions on top of either engine. query, execute and
 * insert first call bind, where a missing parameter throws before the database is touched, and
 * then go through run_cancellable to the engine's run. Transactions share a depth counter and a
 * rollback mark in the Connection: the outermost Transaction sends BEGIN and COMMIT or ROLLBACK,
 * and inner ones just adjust the two fields.
 */
#include "veltarion/util/sql/statements.hpp"

#include <cctype>
#include <ctime>

#include "veltarion/util/cancellation.hpp"

namespace veltarion::util::sql {

// Setting a name again replaces its value. Values, lists, fragments and configured texts live in
// separate maps, so ":x" and ":v*:x" can use the same name without touching each other.
Params& Params::set(const std::string& name, Scalar value) {
  values_[name] = std::move(value);
  return *this;
}

Params& Params::set_list(const std::string& name, std::vector<Scalar> items) {
  lists_[name] = std::move(items);
  return *this;
}

Params& Params::set_sql(const std::string& name, Fragment fragment) {
  fragments_[name] = fragment;
  return *this;
}

void check_configured_sql(std::string_view what, std::string_view text) {
  if (text.find(';') != std::string_view::npos) {
    throw std::invalid_argument("The configured SQL text " + std::string(what) + " must not hold \";\"");
  }
}

Params& Params::set_configured_sql(const std::string& name, std::string text) {
  // Checked before the map is changed, so a refused text leaves an earlier one under this name in
  // place.
  check_configured_sql(name, text);
  configured_[name] = std::move(text);
  return *this;
}

const std::string* Params::configured_sql(const std::string& name) const {
  auto it = configured_.find(name);
  return it == configured_.end() ? nullptr : &it->second;
}

// A null pointer means the name was never set; a parameter set to SQL NULL gives a pointer to an
// empty Scalar. Binder relies on the difference to throw MissingParameter for the first case
// alone. The pointer refers into this object and must not outlive it.
const Scalar* Params::value(const std::string& name) const {
  auto it = values_.find(name);
  return it == values_.end() ? nullptr : &it->second;
}

const std::vector<Scalar>* Params::list(const std::string& name) const {
  auto it = lists_.find(name);
  return it == lists_.end() ? nullptr : &it->second;
}

const Fragment* Params::fragment(const std::string& name) const {
  auto it = fragments_.find(name);
  return it == fragments_.end() ? nullptr : &it->second;
}

// The comparison is exact and labels are stored in lower case, so the argument must be lower case
// too. When a join yields two columns with one label, the first wins.
const Scalar* Row::find(std::string_view label) const {
  for (const auto& [name, value] : columns) {
    if (name == label) return &value;
  }
  return nullptr;
}

const Scalar& Row::at(std::string_view label) const {
  const Scalar* v = find(label);
  if (!v) throw SqlError("The row has no column " + std::string(label));
  return *v;
}

// Covers the ways the engines deliver a whole number: an integer, a boolean as 1 or 0, or text, as
// PostgreSQL's numeric arrives ("42" gives 42). NULL and a double give nullopt, while a missing
// column throws from at.
std::optional<std::int64_t> Row::integer(std::string_view label) const {
  const Scalar& v = at(label);
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (const auto* s = std::get_if<std::string>(&v)) return std::stoll(*s);
  return std::nullopt;
}

// Gives text as it is and integers in decimal; NULL, booleans and doubles give nullopt.
std::optional<std::string> Row::text(std::string_view label) const {
  const Scalar& v = at(label);
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  return std::nullopt;
}

std::optional<bool> Row::boolean(std::string_view label) const {
  const Scalar& v = at(label);
  if (const auto* b = std::get_if<bool>(&v)) return *b;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i != 0;
  return std::nullopt;
}

namespace {

bool name_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
// "-" and "?" belong to names, so ":from-date" is one parameter. It follows that ":n-1" asks for a
// parameter "n-1"; a subtraction needs a space, ":n - 1".
bool name_char(char c) {
  return name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '?';
}

// Makes one pass over a statement, appending to out_ as it goes. It holds references to the
// statement and the parameters, so it must not outlive the bind call that creates it, and run
// moves its result out, so it serves once.
class Binder {
 public:
  Binder(Engine engine, const Statement& statement, const Params& params)
      : engine_(engine), statement_(statement), params_(params) {}

  Bound run() {
    expand(statement_.text, 0);
    return std::move(out_);
  }

 private:
  void placeholder(const Scalar& v) {
    // The value is pushed first, so the new size is its number counted from 1: the first gives
    // "$1". A name used twice is bound twice, as "$1" and "$2", which keeps values in placeholder
    // order on both engines.
    out_.values.push_back(v);
    if (engine_ == Engine::postgres) {
      out_.sql += '$';
      out_.sql += std::to_string(out_.values.size());
    } else {
      out_.sql += '?';
    }
  }

  void expand(std::string_view text, int depth) {
    // The statement itself is depth 0, so up to eight fragments may nest. The limit also ends a
    // fragment that names itself, which would otherwise recurse without end.
    if (depth > 8) throw SqlError("Statement " + statement_.name + ": fragments nest too deeply");
    std::size_t i = 0;
    while (i < text.size()) {
      char c = text[i];
      if (c == '\'' || c == '"') {
        // A quoted text or identifier is copied as it stands (a doubled quote stays inside).
        std::size_t end = i + 1;
        // Finds the closing quote. In 'it''s :x' the doubled quote is skipped as a pair, so the
        // scan goes on and ":x" stays plain text. Without a closing quote, everything to the end
        // of the text is copied.
        while (end < text.size()) {
          if (text[end] == c) {
            if (end + 1 < text.size() && text[end + 1] == c) {
              end += 2;
              continue;
            }
            break;
          }
          ++end;
        }
        std::size_t stop = end < text.size() ? end + 1 : end;
        out_.sql.append(text.substr(i, stop - i));
        i = stop;
        continue;
      }
      if (c != ':') {
        out_.sql += c;
        ++i;
        continue;
      }
      if (i + 1 < text.size() && text[i + 1] == ':') {  // a cast, "x::int"
        out_.sql += "::";
        i += 2;
        continue;
      }
      std::string_view rest = text.substr(i + 1);
      // The marks are matched on the text after the first ":". skip counts the characters before
      // the name: 1 for ":x", 4 for ":v*:x" and 5 for ":sql:x".
      enum class Kind { value, list, fragment } kind = Kind::value;
      std::size_t skip = 1;
      if (rest.substr(0, 3) == "v*:") {
        kind = Kind::list;
        skip += 3;
      } else if (rest.substr(0, 4) == "sql:") {
        kind = Kind::fragment;
        skip += 4;
      }
      std::size_t start = i + skip;
      // A ":" with no name after it, as in an array slice "a[1:2]", is ordinary text. Just this
      // one character is copied, and the scan goes on behind it.
      if (start >= text.size() || !name_start(text[start])) {
        out_.sql += c;
        ++i;
        continue;
      }
      std::size_t end = start;
      while (end < text.size() && name_char(text[end])) ++end;
      std::string name(text.substr(start, end - start));
      i = end;
      switch (kind) {
        case Kind::value: {
          const Scalar* v = params_.value(name);
          if (!v) throw MissingParameter(statement_.name, name);
          placeholder(*v);
          break;
        }
        case Kind::list: {
          const auto* items = params_.list(name);
          if (!items) throw MissingParameter(statement_.name, "v*:" + name);
          // Adds no value, so the numbering of later placeholders is unaffected. Three elements
          // would give "$1, $2, $3" on PostgreSQL.
          if (items->empty()) {
            out_.sql += "NULL";
          }
          for (std::size_t k = 0; k < items->size(); ++k) {
            if (k) out_.sql += ", ";
            placeholder((*items)[k]);
          }
          break;
        }
        case Kind::fragment: {
          // A program fragment wins over a configured text of the same name. Fragments are
          // expanded again, so they may name parameters of their own; configured text is appended
          // without being scanned.
          if (const Fragment* f = params_.fragment(name)) {
            expand(f->text(), depth + 1);
          } else if (const std::string* configured = params_.configured_sql(name)) {
            out_.sql += *configured;
          } else {
            throw MissingParameter(statement_.name, "sql:" + name);
          }
          break;
        }
      }
    }
  }

  Engine engine_;
  const Statement& statement_;
  const Params& params_;
  Bound out_;
};

}  // namespace

Bound bind(Engine engine, const Statement& statement, const Params& params) {
  return Binder(engine, statement, params).run();
}

// Fractions of a second are dropped. The fields run from year to second with fixed widths, so for
// four-digit years the order of the texts is the order of the times. gmtime_r writes into the
// local tm, where gmtime would share one buffer between threads.
std::string timestamp_text(std::chrono::system_clock::time_point t) {
  std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

Connection::Result Connection::run_cancellable(const Statement& statement, const Bound& bound) {
  // A task that is already cancelled ends here, before its statement reaches the database.
  util::check_interrupted();
  Result result;
  try {
    // Lives inside the try block, so it is gone before the handler runs and can no longer
    // interrupt a later statement on this connection.
    util::WakeOnCancel wake([this] { interrupt(); });
    result = run(statement, bound);
  } catch (const SqlError&) {
    // The database's report of an interruption says nothing the caller needs: the cancelled
    // task ends as every cancelled task does.
    util::check_interrupted();
    // Reached when the task was not cancelled: the error is a real one and goes on unchanged.
    throw;
  }
  return result;
}

// bind runs as an argument, outside the try block of run_cancellable, so a MissingParameter
// reaches the caller directly.
Rows Connection::query(const Statement& statement, const Params& params) {
  return run_cancellable(statement, bind(engine(), statement, params)).rows;
}

// All rows are still fetched, and the rest are thrown away; a LIMIT in the statement avoids that
// cost.
std::optional<Row> Connection::query_first(const Statement& statement, const Params& params) {
  Rows rows = query(statement, params);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

std::int64_t Connection::execute(const Statement& statement, const Params& params) {
  return run_cancellable(statement, bind(engine(), statement, params)).changed;
}

Row Connection::insert(const Statement& statement, const Params& params) {
  Bound bound = bind(engine(), statement, params);
  // Both engines report the stored row of an insert through RETURNING.
  while (!bound.sql.empty() && (bound.sql.back() == ';' || std::isspace(static_cast<unsigned char>(bound.sql.back())))) {
    // "INSERT INTO t ... ; " loses its blank and its ";" so that the clause appended next still
    // belongs to the same statement.
    bound.sql.pop_back();
  }
  bound.sql += " RETURNING *";
  Result r = run_cancellable(statement, bound);
  // An insert can succeed and store nothing, for example with ON CONFLICT DO NOTHING; that counts
  // as an error here. When several rows are inserted, the first is returned.
  if (r.rows.empty()) throw SqlError("Statement " + statement.name + " inserted no row");
  return std::move(r.rows.front());
}

Connection::Transaction::Transaction(Connection& c, Mode mode) : c_(c) {
  if (c_.depth_ == 0) {
    // Runs before the depth is raised: if BEGIN throws, the depth is still 0, and no destructor
    // follows to lower it.
    c_.run_plain(mode == Mode::writing && c_.engine() == Engine::sqlite ? "BEGIN IMMEDIATE" : "BEGIN");
    c_.rollback_only_ = false;
  }
  ++c_.depth_;
}

void Connection::Transaction::commit() {
  // Set first because this call settles the transaction even when it throws below; the destructor
  // must then neither lower the depth again nor send a second ROLLBACK.
  done_ = true;
  --c_.depth_;
  if (c_.depth_ > 0) return;
  // An inner transaction failed and its exception was caught on the way. Its earlier writes may be
  // half done, so the outermost commit undoes everything and reports it by throwing.
  if (c_.rollback_only_) {
    c_.rollback_only_ = false;
    c_.run_plain("ROLLBACK");
    throw SqlError("The transaction was rolled back: an operation inside it failed");
  }
  try {
    c_.run_plain("COMMIT");
  } catch (...) {
    try {
      // A failed COMMIT can leave the transaction open, as on SQLite when the database is busy,
      // and the next BEGIN would then fail. An error from this ROLLBACK is swallowed so that the
      // caller gets the one from COMMIT.
      c_.run_plain("ROLLBACK");
    } catch (...) {
    }
    throw;
  }
}

// Reached without commit when the work threw. An inner transaction cannot undo just its own part,
// so it marks the whole for rollback; the outermost one rolls back at once. Errors are swallowed
// because an exception leaving a destructor ends the program.
Connection::Transaction::~Transaction() {
  if (done_) return;
  --c_.depth_;
  if (c_.depth_ > 0) {
    c_.rollback_only_ = true;
    return;
  }
  c_.rollback_only_ = false;
  try {
    c_.run_plain("ROLLBACK");
  } catch (...) {
  }
}

}  // namespace veltarion::util::sql
