#pragma once

// Measure parse functions: one grammar's lexer, parser, start rule and listener with the
// reader of the listener's result, as one function of a file path and a text. Every measure
// that parses code with a purpose-built grammar (complexity, nesting) gets its parse
// functions here, and finds them by file extension in a table that each language fills
// from its own folder.

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/recommendations/registered_rows.hpp"

namespace hotspots_lumora::recommendations::complexity {


// A measure parse function: (file path, text) to the measure's result. The path only names
// the file in the trace of syntax errors. Shared by every thread; each call builds its own
// lexer, parser and listener.
template <class Result>
struct MeasureParser {
  // Names the grammar and listener; keeps memo entries of different measures apart.
  std::string id;
  std::function<Result(std::string_view file_path, std::string_view text)> parse;

  Result operator()(std::string_view file_path, std::string_view text) const { return parse(file_path, text); }
};

template <class Result>
using MeasureParserPtr = std::shared_ptr<const MeasureParser<Result>>;

// The parse function of a grammar and a result reader. Syntax errors are tolerated
// (the recovering parse is walked and the errors traced); any other failure, an
// interruption included, passes to the caller unchanged.
template <class Spec, class Fetcher>
auto make_antlr_parser(std::string id, Spec grammar, Fetcher fetch) {
  using Listener = typename Spec::Listener;
  using Result = std::decay_t<std::invoke_result_t<Fetcher&, Listener&>>;
  return std::make_shared<const MeasureParser<Result>>(MeasureParser<Result>{
      std::move(id), [grammar = std::move(grammar), fetch = std::move(fetch)](std::string_view path, std::string_view text) {
        return languages::run_parse(grammar, fetch, path, text);
      }});
}

template <class Result>
struct MeasureRow {
  std::string extension;  // lower case, with its leading "."
  MeasureParserPtr<Result> parser;
};

// The table from extension to parse function of one measure (`Purpose` tells the tables of
// measures with equal result types apart). Languages add rows from static initialisers; the
// table is frozen at its first lookup, and adding after that is a programming error.
template <class Result, class Purpose>
class MeasureTable {
 public:
  using Rows = std::vector<MeasureRow<Result>>;

  static void add(Rows rows) { table().add(std::move(rows)); }
  static void add(std::vector<std::string> extensions, std::function<Rows()> build) {
    table().add(std::move(extensions), std::move(build));
  }

  // The exact key only: callers lower-case the extension first.
  static MeasureParserPtr<Result> find(std::string_view extension) {
    const MeasureRow<Result>* row = table().find(extension);
    return row == nullptr ? nullptr : row->parser;
  }

  // Every row, built, in the order of registration.
  static const Rows& rows() {
    static const Rows all = [] {
      Rows out;
      for (const auto* row : table().all()) out.push_back(*row);
      return out;
    }();
    return all;
  }

  // Every extension registered, sorted, without building any row.
  static std::vector<std::string> extensions() { return table().extensions(); }

 private:
  static LazyRows<MeasureRow<Result>>& table() {
    static auto* t = new LazyRows<MeasureRow<Result>>("Measure");  // never destroyed (registered_rows.hpp)
    return *t;
  }
};

// A language's rows of one measure table, from a static initialiser of its own library: whole,
// or by their extensions and a function that builds them at the first lookup of one.
template <class Table, class Result>
struct MeasureRegistration {
  using Rows = std::vector<MeasureRow<Result>>;
  explicit MeasureRegistration(Rows rows) { Table::add(std::move(rows)); }
  MeasureRegistration(std::vector<std::string> extensions, std::function<Rows()> build) {
    Table::add(std::move(extensions), std::move(build));
  }
};

}  // namespace hotspots_lumora::recommendations::complexity
