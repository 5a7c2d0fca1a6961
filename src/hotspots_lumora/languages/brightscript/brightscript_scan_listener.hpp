#pragma once

// The function scan and the cohesion reading of one BrightScript tree in one walk. Both read
// the same declarations in the same order (bodies hold none), so the cohesion reading's
// functions are the scan's records, taken when the reading is asked for, without the
// arguments the scan hands on: each body's text is composed once, not once per reading.

#include <cstddef>
#include <vector>

#include "BrightScriptParser.h"
#include "hotspots_lumora/languages/brightscript/brightscript_listeners.hpp"
#include "hotspots_lumora/languages/cohesion/field.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"

namespace hotspots_lumora::languages {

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

}  // namespace hotspots_lumora::languages
