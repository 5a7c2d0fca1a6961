#pragma once

// The complexity, nesting and argument measures of Erlang read the same text of a clause with
// the same grammar, lexer and start rule. The first of them asked about a text parses it once,
// walks all three listeners over that tree and keeps the other two readings on its thread;
// each of those, asked next about the same text, takes its reading instead of parsing again.
// Asked about a text nothing was kept for, a measure parses as before (and keeps in turn).
//
// The function scan reads the same clauses in its tree of the whole file. Where a clause
// stands on its own lines and that parse needed no repair, the clause's subtree is the tree
// its lines give on their own (the same tokens, its ';' read as the '.' that ends a form), so
// the scan keeps the three readings of those lines and no measure parses them again.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/arguments/argument_description.hpp"
#include "hotspots_lumora/languages/erlang/erlang_function_listener.hpp"
#include "hotspots_lumora/languages/kept_function_readings.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

recommendations::ComplexityParser erlang_complexity_parser();
recommendations::complexity::NestedComplexityParser erlang_nesting_parser();
recommendations::function_arguments::ArgumentParserPtr erlang_argument_parser();

// What one parse of a clause's lines gives each measure.
using ErlangClauseReadings = FunctionReadings;

// The three readings of a clause's lines parsed on their own, as the measures parse them.
ErlangClauseReadings parse_erlang_clause(std::string_view path, std::string_view text);

// The readings the scan kept for `text`, taken from all three measures' stores (else none).
std::optional<ErlangClauseReadings> take_kept_clause_readings(std::string_view text);

// The scan's function listener: each clause as ErlangFunctionListener records it, and the
// measures' readings of each clause that stands on its own lines in a tree parsed without
// repair, kept for the text of those lines.
class ErlangMeasuringFunctionListener : public ErlangFunctionListener {
 public:
  // A scan of a file starts with nothing kept: readings an earlier file kept and its
  // measures never asked for would otherwise fill the stores.
  ErlangMeasuringFunctionListener();
  void note_syntax_errors(std::size_t count) { clean_parse_ = count == 0; }
  // In a tree parsed without repair, the clauses' texts are read from the tokens of the lexer
  // (where it is the Erlang scan's, which keeps them) rather than from a walk of the nodes.
  void enterFunction(Parser::FunctionContext* ctx) override;

 private:
  bool clean_parse_ = true;
  bool tokens_looked_up_ = false;
  const ErlangScanLexer* tokens_ = nullptr;
};

}  // namespace hotspots_lumora::languages
