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
#include "hotspots_lumora/languages/scans/kept_function_readings.hpp"
#include "hotspots_lumora/languages/scans/kept_readings.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

// The complexity, nesting and argument measures' parse functions, over one parse of a clause.
const FunctionMeasureParsers& erlang_measure_parsers();

// What one parse of a clause's lines gives each measure.
using ErlangClauseReadings = FunctionReadings;

// The three readings of a clause's lines parsed on their own, as the measures parse them.
ErlangClauseReadings parse_erlang_clause(std::string_view path, std::string_view text);

// The readings the scan kept for `text`, taken from all three measures' stores (else none).
std::optional<ErlangClauseReadings> take_kept_clause_readings(std::string_view text);

// Nothing kept for the measures any more (as a scan of a file starts), and a reading kept for
// the clause lines whose key is `key`, as the scan keeps it.
void clear_kept_clause_readings();
void keep_clause_readings(const TextKey& key, ErlangClauseReadings readings);

class ErlangScanLexer;

// What the scan kept for one clause: the first line of the clause, the key of its lines' text
// and the readings.
struct ErlangKeptClause {
  int first_line = 0;
  TextKey key;
  ErlangClauseReadings readings;
};

// The lines of one form of a tree parsed without repair, its first and its last.
struct ErlangFormLines {
  int first = 0;
  int last = 0;
};

// The scan's function listener: each clause as ErlangFunctionListener records it, and the
// measures' readings of each clause that stands on its own lines in a tree parsed without
// repair, kept for the text of those lines. It also tells what it kept and where the forms
// of such a tree lie, so that the scan can keep its reading of each stretch of forms.
class ErlangMeasuringFunctionListener : public ErlangFunctionListener {
 public:
  // A scan of a file starts with nothing kept: readings an earlier file kept and its
  // measures never asked for would otherwise fill the stores.
  ErlangMeasuringFunctionListener();
  void note_syntax_errors(std::size_t count) { clean_parse_ = count == 0; }
  // Each clause as ErlangFunctionListener records it, and the readings of the clauses a tree
  // parsed without repair holds on lines of their own.
  void enterFunction(Parser::FunctionContext* ctx) override;
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    if (clean_parse_ && ctx->getRuleIndex() == Parser::RuleForm && ctx->start != nullptr && ctx->stop != nullptr)
      forms_.push_back({static_cast<int>(ctx->start->getLine()), static_cast<int>(ctx->stop->getLine())});
    return ErlangFunctionListener::enter_rule(ctx);
  }

  // Whether the parse needed no repair.
  bool clean_parse() const { return clean_parse_; }
  // The readings kept for the measures, in the order kept.
  std::vector<ErlangKeptClause>& kept_clauses() { return kept_; }
  // The forms of a tree parsed without repair, in order (none of a repaired tree).
  const std::vector<ErlangFormLines>& forms() const { return forms_; }

 protected:
  // A listener of one stretch of a file, read as part of a scan of the file: it keeps nothing
  // for the measures itself, but tells what it would keep, which the scan keeps in the file's order.
  struct PartOfAScan {};
  explicit ErlangMeasuringFunctionListener(PartOfAScan) : keeps_(false) {}

 private:
  bool keeps_ = true;
  bool clean_parse_ = true;
  bool tokens_looked_up_ = false;
  const ErlangScanLexer* tokens_ = nullptr;
  std::vector<ErlangKeptClause> kept_;
  std::vector<ErlangFormLines> forms_;
};

}  // namespace hotspots_lumora::languages
