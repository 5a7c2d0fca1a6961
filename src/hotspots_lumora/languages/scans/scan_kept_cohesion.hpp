#pragma once

// A function scan whose one tree also gives the file's cohesion (the one parse of shared_tree.hpp): the cohesion
// parser takes the reading kept for the same text instead of a parse of its own.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/scans/shared_tree.hpp"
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
  decltype(auto) getFieldLines() const { return listener_.getFieldLines(); }

 private:
  Listener listener_;
  bool clean_ = true;
};

// The last cohesion reading a scan with `CohesionListener` kept on this thread.
template <class CohesionListener>
using KeptCohesion = KeptReadings<CohesionListener, recommendations::cohesion::CohesionProperties, 1>;

// A cohesion listener that throws std::runtime_error where a repaired tree lacks a part it
// reads (which fails the file's cohesion), read beside the scan: after a throw it reads no
// more, so the scan's walk completes, and its reading is not kept; the cohesion parser then
// parses the text itself and fails as it would have.
template <RuleSwitchListener Listener>
class FailingCohesion {
 public:
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    if (failed_) return false;
    try {
      return listener_.enter_rule(ctx);
    } catch (const std::runtime_error&) {
      failed_ = true;
      return false;
    }
  }

  void exit_rule(antlr4::ParserRuleContext* ctx) {
    if (!failed_) listener_.exit_rule(ctx);
  }

  bool failed() const { return failed_; }
  Listener& listener() { return listener_; }
  auto& getFields() { return listener_.getFields(); }
  auto& getFunctions() { return listener_.getFunctions(); }

 private:
  Listener listener_;
  bool failed_ = false;
};

// The scan over `grammar`, whose listener is PairedListener<scan listener, cohesion
// listener>; `CohesionListener` names the kept reading (the cohesion listener, or a tag where
// the cohesion parser's own listener is another grammar's). A cohesion listener that answers
// failed() keeps nothing when it failed, nor one whose read() says it did not read the tree.
template <class CohesionListener, class PairedSpec>
ParseFunctionPtr scan_keeping_cohesion(std::string id, PairedSpec grammar) {
  return std::make_shared<const ParseFunction>(ParseFunction{
      std::move(id), [grammar = std::move(grammar)](std::string_view path, std::string_view text, ParseTimings* timings) {
        return run_parse(
            grammar,
            [text](auto& both) {
              bool keep = true;
              if constexpr (requires { both.second().failed(); }) keep = !both.second().failed();
              if constexpr (requires { both.second().read(); }) keep = keep && both.second().read();
              if (keep) {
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
