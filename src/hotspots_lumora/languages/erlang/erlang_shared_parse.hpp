#pragma once

// The Erlang function scan and the cohesion measure read the whole file with the same grammar,
// lexer (the generated one's hand-written twin) and start rule; the scan's one tree also gives
// the cohesion reading of the file and the clause measures' readings of the clauses that stand
// on their own lines.

#include <cstddef>
#include <vector>

#include "ErlangParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/erlang/erlang_clause_measures.hpp"
#include "hotspots_lumora/languages/erlang/erlang_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/erlang/erlang_lexer.hpp"
#include "hotspots_lumora/languages/erlang/erlang_predictions.hpp"
#include "hotspots_lumora/languages/scan_kept_cohesion.hpp"

namespace hotspots_lumora::languages {

// The scan's listener, whose records of the clauses are also the file's cohesion reading: the
// cohesion listener records each clause as the scan does, so the walk builds each clause's text
// once and the reading is a copy of the scan's records (Erlang modules have no fields).
class ErlangScanAndCohesionListener {
 public:
  class CohesionReading {
   public:
    explicit CohesionReading(ErlangMeasuringFunctionListener& scan) : scan_(&scan) {}
    const std::vector<cohesion::Field>& getFields() const { return fields_; }
    // A copy: the scan's records go on to the scan's own result.
    std::vector<FunctionDefinition>& getFunctions() {
      functions_ = scan_->getFunctions();
      return functions_;
    }

   private:
    ErlangMeasuringFunctionListener* scan_;
    std::vector<cohesion::Field> fields_;
    std::vector<FunctionDefinition> functions_;
  };

  ErlangScanAndCohesionListener() = default;
  ErlangScanAndCohesionListener(const ErlangScanAndCohesionListener&) = delete;
  ErlangScanAndCohesionListener& operator=(const ErlangScanAndCohesionListener&) = delete;

  ErlangMeasuringFunctionListener& first() { return scan_; }
  CohesionReading& second() { return cohesion_; }

  void note_syntax_errors(std::size_t count) { scan_.note_syntax_errors(count); }
  bool enter_rule(antlr4::ParserRuleContext* ctx) { return scan_.enter_rule(ctx); }
  void exit_rule(antlr4::ParserRuleContext* ctx) { scan_.exit_rule(ctx); }

 private:
  ErlangMeasuringFunctionListener scan_;
  CohesionReading cohesion_{scan_};
};

template <class Listener>
auto erlang_forms_spec() {
  return parser_spec<ErlangScanLexer, ErlangFormsParser, Listener>(
      [](ErlangFormsParser& p) { return p.forms(); });
}

}  // namespace hotspots_lumora::languages
