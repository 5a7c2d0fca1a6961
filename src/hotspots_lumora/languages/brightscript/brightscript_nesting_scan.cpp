#include "hotspots_lumora/languages/brightscript/brightscript_measure_counters.hpp"

#include <cstddef>
#include <memory>
#include <span>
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
using Tables = BrightScriptBlockViability;
using Kind = Tables::Kind;
namespace rc = recommendations::complexity;
using nesting_scan_detail::Event;
using nesting_scan_detail::EventKind;

constexpr std::size_t kEof = antlr4::Token::EOF;
constexpr std::size_t kDecline = static_cast<std::size_t>(-1);

class Scan {
 public:
  explicit Scan(const std::vector<LexedToken>& tokens)
      : tokens_(tokens), tables_(tokens), types_(tables_.types()), rest_(&tables_.rest()) {}

  // False where the parse would not read the text this way (the caller then parses it).
  bool run() {
    if (!tables_.complete()) return false;
    std::size_t i = 0;
    while (true) {
      check_.step();
      if (frames_.empty()) {
        if (types_[i] == kEof) return true;
      } else if (frames_.back().has_element) {
        // The body loop (`+?`, leaving first): it ends at a closer of its kind wherever the
        // rest completes after it, and takes another element where the rest completes after
        // that one read as a plain token.
        const Frame inner = frames_.back();
        if (rest_->closes_at(i, inner.kind) && rest_->from(rest_->after_closer(i), std::span(open_).subspan(1))) {
          const std::size_t after = rest_->after_closer(i);
          close(after - 1);
          i = after;
          continue;
        }
        if (types_[i] == kEof || !rest_->from(i + 1, open_)) return false;
      }
      // A body's first element is taken whatever it is; the end of the text is none.
      if (types_[i] == kEof) return false;
      if (!frames_.empty()) frames_.back().has_element = true;
      const std::size_t next = expression(i);
      if (next == kDecline) return false;
      i = next;
    }
  }

  // What the walk of the parse's tree tells its counter.
  const std::vector<Event>& events() const { return events_; }

 private:
  struct Frame {
    Kind kind;
    std::size_t enter_event;
    bool has_element = false;
  };

  // One `nested_complexity_expression` at `i`: a construct or a plain token. The token after
  // what it took, or kDecline.
  std::size_t expression(std::size_t i) {
    const std::size_t t = types_[i];
    if (!holds_type(brightscript::kConstructKeywords, t)) return i + 1;
    const Kind kind = t == P::FOR ? Kind::kFor : (t == P::WHILE ? Kind::kWhile : Kind::kIf);
    std::size_t single_end = rest_->size();
    if (t == P::IF) {
      single_end = rest_->single_line_if_end(i);
      if (single_end < rest_->size() && rest_->from(single_end + 1, open_)) {
        enter(i, single_end);
        events_.push_back({EventKind::Exit, 0, 0});
        return single_end + 1;
      }
    }
    if (rest_->opens(kind, i + 1, open_)) {
      // Past this depth the parse's own limit decides.
      if (frames_.size() >= kMaxScanNesting) return kDecline;
      frames_.push_back({kind, enter(i, i), false});
      open_.insert(open_.begin(), kind);
      return i + 1;
    }
    return rest_->from(i + 1, open_) ? i + 1 : kDecline;
  }

  // A construct from the token at `first` to the one at `last` (its closer's last token, known
  // for a one-line if at once and for a block once its closer is read).
  std::size_t enter(std::size_t first, std::size_t last) {
    events_.push_back({EventKind::Enter, tokens_[first].line, tokens_[last].line});
    return events_.size() - 1;
  }

  // The innermost block ends with the token at `last`.
  void close(std::size_t last) {
    events_[frames_.back().enter_event].last_line = tokens_[last].line;
    events_.push_back({EventKind::Exit, 0, 0});
    frames_.pop_back();
    open_.erase(open_.begin());
  }

  const std::vector<LexedToken>& tokens_;
  BrightScriptTokenTables tables_;
  const std::vector<std::size_t>& types_;
  const Tables* rest_;
  std::vector<Frame> frames_;  // innermost last
  std::vector<Kind> open_;     // the kinds of the blocks open, innermost first, as the tables read them
  std::vector<Event> events_;
  InterruptionCheck check_;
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
