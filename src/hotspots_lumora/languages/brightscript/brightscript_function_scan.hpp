#pragma once

// The BrightScript function scan in one pass over the hand lexer's tokens, as the scan's parse
// records it (brightscript_listeners.hpp, BrightScriptScanAndCohesionListener below), without a
// tree of a node or more per token: the same functions (names, lines, columns, bodies, the
// arguments handed on) and the same cohesion reading. The choices are the parse's: a class or
// namespace opens where the block tables say its closer can still come, a named method and a
// method assigned to a name where the method tables read its end for sure, and every other
// token is a plain one. Wherever the parse would ask its prediction engine (a method's form
// those tables do not follow), where brackets do not pair (the parse closes such openers
// first) and past the depth the parse gives up at, the scan declines and the grammar's parse
// answers.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "BrightScriptParser.h"
#include "hotspots_lumora/languages/brightscript/brightscript_listeners.hpp"
#include "hotspots_lumora/languages/cohesion/field.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/parsed_function.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"

namespace hotspots_lumora::languages {

// The function scan and the cohesion reading of one BrightScript tree in one walk, as the scan's
// parse runs them (brightscript_shared_parse.hpp). Both read the same declarations in the same
// order (bodies hold none), so the cohesion reading's functions are the scan's records, taken
// when the reading is asked for, without the arguments the scan hands on: each body's text is
// composed once, not once per reading.
class BrightScriptScanAndCohesionListener {
 public:
  // The cohesion reading: the member accesses in bodies and the scan's functions. A member
  // access without its name (left only by error recovery) fails it, and it reads no more; the
  // cohesion measure then parses the file itself and fails as it would have.
  class Cohesion {
   public:
    explicit Cohesion(BrightScriptFunctionListener& scan) : scan_(scan) {}
    bool failed() const { return failed_; }
    std::vector<cohesion::Field>& getFields() { return fields_; }
    std::vector<FunctionDefinition>& getFunctions();

   private:
    friend class BrightScriptScanAndCohesionListener;
    void read_member(generated::BrightScriptParser::Member_dataContext* ctx);

    BrightScriptFunctionListener& scan_;
    std::vector<cohesion::Field> fields_;
    std::vector<FunctionDefinition> functions_;
    bool failed_ = false;
  };

  BrightScriptScanAndCohesionListener() = default;
  BrightScriptScanAndCohesionListener(const BrightScriptScanAndCohesionListener&) = delete;
  BrightScriptScanAndCohesionListener& operator=(const BrightScriptScanAndCohesionListener&) = delete;

  BrightScriptFunctionListener& first() { return scan_; }
  Cohesion& second() { return cohesion_; }

  void note_syntax_errors(std::size_t count) { scan_.note_syntax_errors(count); }

  // The scan's rules, and the bodies' for the member accesses.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  BrightScriptFunctionListener scan_;
  Cohesion cohesion_{scan_};
};

// What the scan reads of one text.
struct BrightScriptScanReading {
  ParsedFunctions functions;
  // The cohesion reading the scan's parse keeps for the cohesion measure.
  recommendations::cohesion::CohesionProperties cohesion;
};

// The reading of `text`, or nothing where the scan declines. Throws where the parse's lexing
// and nesting check would; observes cancellation.
std::optional<BrightScriptScanReading> scan_brightscript_functions(std::string_view text,
                                                                   ParseTimings* timings = nullptr);

// The scan's parse alone, every time.
ParseFunctionPtr brightscript_grammar_scan();

// The function scan: this pass, keeping its cohesion reading as the parse does, and `grammar`
// (the parse) where it declines.
ParseFunctionPtr brightscript_scanning_parser(ParseFunctionPtr grammar);

}  // namespace hotspots_lumora::languages
