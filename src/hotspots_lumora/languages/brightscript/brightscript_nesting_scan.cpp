#include "hotspots_lumora/languages/brightscript/brightscript_measure_counters.hpp"

#include <cstddef>
#include <memory>
#include <utility>

#include "BrightScriptParser.h"
#include "hotspots_lumora/languages/brightscript/brightscript_block_parser.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_lexer.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_words.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/recommendations/complexity/nested_complexity_extractors.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::BrightScriptParser;
namespace rc = recommendations::complexity;
using nesting_scan_detail::Event;
using nesting_scan_detail::EventKind;

// The nesting rules' body loops leave at the first closer they can.
class Scan : public BrightScriptBlockWalk<Scan, true> {
 public:
  using BrightScriptBlockWalk::BrightScriptBlockWalk;

  // What the walk of the parse's tree tells its counter.
  const std::vector<Event>& events() const { return events_; }

  // One `nested_complexity_expression` at `i`: a construct or a plain token. The token after
  // what it took, or kBrightScriptUnsure.
  std::size_t element(std::size_t i) {
    const std::size_t t = types_[i];
    if (!holds_type(brightscript::kConstructKeywords, t)) return i + 1;
    const Kind kind = t == P::FOR ? Kind::kFor : (t == P::WHILE ? Kind::kWhile : Kind::kIf);
    std::size_t single_end = rest_.size();
    if (t == P::IF) {
      single_end = rest_.single_line_if_end(i);
      if (single_end < rest_.size() && rest_.from(single_end + 1, open_)) {
        enter(i, single_end);
        events_.push_back({EventKind::Exit, 0, 0});
        return single_end + 1;
      }
    }
    if (rest_.opens(kind, i + 1, open_)) {
      // Past this depth the parse's own limit decides.
      if (open_.size() >= kMaxScanNesting) return kBrightScriptUnsure;
      enter_events_.push_back(enter(i, i));
      open(kind);
      return i + 1;
    }
    return rest_.from(i + 1, open_) ? i + 1 : kBrightScriptUnsure;
  }

  // The innermost block ends with the token at `last`.
  void closed(std::size_t last) {
    events_[enter_events_.back()].last_line = tokens_[last].line;
    events_.push_back({EventKind::Exit, 0, 0});
    enter_events_.pop_back();
  }

 private:
  // A construct from the token at `first` to the one at `last` (its closer's last token, known
  // for a one-line if at once and for a block once its closer is read).
  std::size_t enter(std::size_t first, std::size_t last) {
    events_.push_back({EventKind::Enter, tokens_[first].line, tokens_[last].line});
    return events_.size() - 1;
  }

  std::vector<std::size_t> enter_events_;  // each open block's Enter event, innermost last
  std::vector<Event> events_;
};

}  // namespace

std::optional<rc::NestingResult> scan_brightscript_nesting_text(std::string_view text) {
  const LenientInputStream chars(text);
  const std::vector<LexedToken> tokens = BrightScriptMeasureLexer::lex(chars.text());
  // The parse refuses runaway nesting before it starts, and closes unpaired openers first.
  check_brightscript_nesting(chars.text(), tokens);
  if (!brackets_pair(tokens, chars.text())) return std::nullopt;
  Scan scan(tokens);
  if (!scan.run()) return std::nullopt;
  nestedcomplexity::NestedLogicRecorder recorder;
  nesting_scan_detail::replay_events(scan.events(), recorder);
  return rc::fetch_nesting_value(recorder);
}

rc::NestedComplexityParser brightscript_nesting_grammar_parser(std::string id) {
  return rc::make_nested_parser<BrightScriptMeasureLexer, BrightScriptBlockParser, BrightScriptNestedComplexityCounter>(
      std::move(id), [](BrightScriptBlockParser& p) { return p.nested_complexity(); });
}

rc::NestedComplexityParser brightscript_nesting_parser(const std::string& id) {
  return scanning_nested_parser_with(id, brightscript_nesting_grammar_parser(id), scan_brightscript_nesting_text);
}

}  // namespace hotspots_lumora::languages
