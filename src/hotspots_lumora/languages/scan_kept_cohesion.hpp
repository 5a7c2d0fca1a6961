#pragma once

// A function scan that also reads a file's cohesion from its one tree, for a language whose
// scan and cohesion measure parse the same text with the same grammar and start rule: the
// scan walks both listeners, keeps the cohesion reading on its thread, and the cohesion parser
// takes it for the same text instead of a parse of its own (any other text it parses itself).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/interruptible_parser.hpp"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/shared_tree.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

// A cohesion listener that reads the scan's tree only when the parse needed no repair: one
// that refuses a repaired tree (it throws) then never fails the scan, and the cohesion measure
// parses such a file itself, as it would without the scan.
template <RuleSwitchListener Listener>
class CleanTreeCohesion {
 public:
  void note_syntax_errors(std::size_t count) {
    clean_ = count == 0;
    if constexpr (requires { listener_.note_syntax_errors(count); }) listener_.note_syntax_errors(count);
  }
  bool enter_rule(antlr4::ParserRuleContext* ctx) { return clean_ && listener_.enter_rule(ctx); }
  void exit_rule(antlr4::ParserRuleContext* ctx) {
    if (clean_) listener_.exit_rule(ctx);
  }
  // Whether the walk read the tree (and so the reading may be kept).
  bool read() const { return clean_; }
  auto& getFields() { return listener_.getFields(); }
  auto& getFunctions() { return listener_.getFunctions(); }

 private:
  Listener listener_;
  bool clean_ = true;
};

template <class CohesionListener>
using KeptCohesion = KeptReading<CohesionListener, recommendations::cohesion::CohesionProperties>;

// The scan over `grammar`, whose listener is PairedListener<scan listener, cohesion
// listener>; `CohesionListener` names the kept reading (the cohesion listener, or a tag where
// the cohesion parser's own listener is another grammar's).
template <class CohesionListener, class PairedSpec>
ParseFunctionPtr scan_keeping_cohesion(std::string id, PairedSpec grammar) {
  return std::make_shared<const ParseFunction>(ParseFunction{
      std::move(id), [grammar = std::move(grammar)](std::string_view path, std::string_view text, ParseTimings* timings) {
        return run_parse(
            grammar,
            [text](auto& both) {
              bool read = true;
              if constexpr (requires { both.second().read(); }) read = both.second().read();
              if (read) {
                KeptCohesion<CohesionListener>::keep(
                    text, recommendations::cohesion::parse_results_to_cohesion_properties(both.second()));
              }
              return to_parsed_functions(both.first());
            },
            path, text, timings);
      },
      std::nullopt});
}

// The cohesion parser taking what that scan kept, else parsing as `own` does.
template <class CohesionListener>
recommendations::cohesion::CohesionParserPtr cohesion_from_scan(recommendations::cohesion::CohesionParserPtr own) {
  return std::make_shared<const recommendations::cohesion::CohesionParser>(recommendations::cohesion::CohesionParser{
      own->id, [own](std::string_view path, std::string_view text) {
        return KeptCohesion<CohesionListener>::take_or(text, [&] { return own->parse(path, text); });
      }});
}

}  // namespace hotspots_lumora::languages
