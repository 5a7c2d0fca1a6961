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

#include "hotspots_lumora/languages/antlr.hpp"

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
  static void add(std::vector<MeasureRow<Result>> rows) {
    auto& reg = registry();
    std::lock_guard<std::mutex> guard(reg.mutex);
    if (reg.frozen) throw std::logic_error("Measure rows registered after the table was built");
    for (auto& row : rows) {
      const bool duplicate = std::any_of(reg.rows.begin(), reg.rows.end(),
                                         [&](const MeasureRow<Result>& r) { return r.extension == row.extension; });
      if (duplicate) throw std::logic_error("Measure row registered twice: " + row.extension);
      reg.rows.push_back(std::move(row));
    }
  }

  // The exact key only: callers lower-case the extension first.
  static MeasureParserPtr<Result> find(std::string_view extension) {
    for (const auto& row : rows()) {
      if (row.extension == extension) return row.parser;
    }
    return nullptr;
  }

  static const std::vector<MeasureRow<Result>>& rows() {
    static const std::vector<MeasureRow<Result>> frozen = [] {
      auto& reg = registry();
      std::lock_guard<std::mutex> guard(reg.mutex);
      reg.frozen = true;
      return reg.rows;
    }();
    return frozen;
  }

 private:
  struct Registry {
    std::mutex mutex;
    std::vector<MeasureRow<Result>> rows;
    bool frozen = false;
  };
  static Registry& registry() {
    static Registry r;
    return r;
  }
};

// A language's rows of one measure table, from a static initialiser of its own library.
template <class Table, class Result>
struct MeasureRegistration {
  explicit MeasureRegistration(std::vector<MeasureRow<Result>> rows) { Table::add(std::move(rows)); }
};

}  // namespace hotspots_lumora::recommendations::complexity
