#include "hotspots_lumora/languages/visualbasic/visualbasic_nesting_scan.hpp"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "VisualBasicNestedComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/interruption_check.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_lexers.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_nesting_tables.hpp"
#include "hotspots_lumora/recommendations/complexity/nested_complexity_extractors.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::VisualBasicNestedComplexityParser;
using L = generated::VisualBasicNestedComplexityLexer;
using Tables = VisualBasicNestingTables;
using Kind = Tables::Kind;
namespace rc = recommendations::complexity;

constexpr std::size_t kEof = antlr4::Token::EOF;

bool is_conditional_operator(std::size_t type) { return holds_type(visualbasic::kConditionOperators, type); }

// The tree walk's events (nesting_scan.hpp): a construct's last line is known only at its
// closer, so the events are replayed once the text is read.
using nesting_scan_detail::Event;
using nesting_scan_detail::EventKind;

struct Open {
  Kind kind;
  std::size_t enter_event;
};

class Scan {
  std::vector<Kind> kinds_;  // the kinds of the constructs open, innermost last

  // The constructs open, innermost first, as the tables read them; `skip` leaves out that many
  // innermost ones. Plain reverse iterators rather than a view: clang 14 rejects a reversed
  // view of a vector with the libstdc++ 12 ranges, and the sanitizer builds use clang.
  struct OuterKinds {
    std::vector<Kind>::const_reverse_iterator first, last;
    auto begin() const { return first; }
    auto end() const { return last; }
  };
  OuterKinds outer_kinds(std::size_t skip = 0) const {
    const std::size_t skipped = skip < kinds_.size() ? skip : kinds_.size();
    return {kinds_.rbegin() + static_cast<std::ptrdiff_t>(skipped), kinds_.rend()};
  }

 public:
  explicit Scan(std::span<const NestingToken> tokens) : tokens_(tokens) {
    types_.reserve(tokens.size());
    for (const NestingToken& token : tokens) types_.push_back(token.type);
    tables_.prepare(types_);
    events_.reserve(64);
  }

  bool run() {
    if (types_.empty() || types_.back() != kEof) return false;
    InterruptionCheck interruption;
    std::size_t i = 0;
    while (true) {
      interruption.step();
      if (open_.empty()) {
        if (types_[i] == kEof) return true;
      } else {
        // A body is `expression*?`: it ends at its closer wherever the rest still completes
        // after it, and takes another element only where the rest completes after that one.
        const Open inner = open_.back();
        if (types_[i] == Tables::closer_of(inner.kind) &&
            tables_.completes_from(i + 1, outer_kinds(1))) {
          open_.pop_back();
          kinds_.pop_back();
          events_[inner.enter_event].last_line = tokens_[i].line;
          events_.push_back({EventKind::Exit, 0, 0});
          ++i;
          continue;
        }
        if (types_[i] == kEof || !tables_.completes_from(i + 1, outer_kinds())) return false;
      }
      i = expression(i);
      if (i == kDecline) return false;
    }
  }

  rc::NestingResult result() const {
    nestedcomplexity::NestedLogicRecorder recorder;
    nesting_scan_detail::replay_events(events_, recorder);
    return rc::fetch_nesting_value(recorder);
  }

 private:
  static constexpr std::size_t kDecline = static_cast<std::size_t>(-1);

  // One `expression` at `i`: a construct, an ElseIf line's condition or a plain token. The
  // token after what it took, or kDecline.
  std::size_t expression(std::size_t i) {
    const std::size_t type = types_[i];
    if (Tables::opens_construct(type)) {
      const Tables::Alternative alternative = tables_.construct_at(i, outer_kinds());
      if (alternative != Tables::kNoConstruct) return construct(i, alternative);
    }
    if (type == P::ELSEIF) {
      const std::size_t then = tables_.condition_end(i);
      if (then < tables_.size() && tables_.completes_from(then + 1, outer_kinds())) {
        events_.push_back({EventKind::FurtherCondition, tokens_[i].line, 0});
        operators(i + 1, then);
        return then + 1;
      }
    }
    return tables_.completes_from(i + 1, outer_kinds()) ? i + 1 : kDecline;
  }

  std::size_t construct(std::size_t i, Tables::Alternative alternative) {
    const std::size_t enter = events_.size();
    events_.push_back({EventKind::Enter, tokens_[i].line, tokens_[i].line});
    switch (alternative) {
      case Tables::kSingleLineIf: {
        const std::size_t then = tables_.condition_end(i);
        operators(i + 1, then);
        const std::size_t end = tables_.line_end(then + 2);
        events_[enter].last_line = tokens_[end].line;
        events_.push_back({EventKind::Exit, 0, 0});
        return end + 1;
      }
      case Tables::kIfClause: {
        const std::size_t then = tables_.condition_end(i);
        operators(i + 1, then);
        return open(visualbasic::kIf, enter, then + 2);
      }
      case Tables::kDoWhileLoop:
        return open(visualbasic::kDoWhile, enter, i + 1);
      case Tables::kDoUntilLoop:
        return open(visualbasic::kDoUntil, enter, i + 1);
      case Tables::kDoLoopWhileLoop:
        return open(visualbasic::kDoLoopWhile, enter, i + 1);
      case Tables::kDoLoopUntilLoop:
        return open(visualbasic::kDoLoopUntil, enter, i + 1);
      case Tables::kWhileLoop:
        return open(visualbasic::kWhile, enter, i + 1);
      case Tables::kForEachLoop:
        return open(visualbasic::kForEach, enter, i + 2);
      case Tables::kForNextLoop:
        return open(visualbasic::kForNext, enter, tables_.for_head_end(i) + 1);
      case Tables::kSelectCase:
        return open(visualbasic::kSelect, enter, i + 1);
      case Tables::kNoConstruct:
        break;
    }
    return kDecline;
  }

  std::size_t open(Kind kind, std::size_t enter, std::size_t body) {
    // Past this depth the parse's own limit decides.
    if (open_.size() >= kMaxScanNesting) return kDecline;
    open_.push_back({kind, enter});
    kinds_.push_back(kind);
    return body;
  }

  // The counted operators of a condition's tokens [from, to).
  void operators(std::size_t from, std::size_t to) {
    for (std::size_t j = from; j < to; ++j) {
      if (is_conditional_operator(types_[j])) events_.push_back({EventKind::Operator, tokens_[j].line, 0});
    }
  }

  std::span<const NestingToken> tokens_;
  std::vector<std::size_t> types_;
  Tables tables_;
  std::vector<Open> open_;  // innermost last
  std::vector<Event> events_;
};

}  // namespace

std::optional<rc::NestingResult> scan_visualbasic_nesting(std::span<const NestingToken> tokens) {
  Scan scan(tokens);
  if (!scan.run()) return std::nullopt;
  return scan.result();
}

namespace {
struct VisualBasicMeasureTokens {};
}  // namespace

std::vector<NestingToken> visualbasic_measure_tokens(std::string_view text) {
  // Both measures ask about every function's text.
  return kept_nesting_tokens_with<VisualBasicMeasureTokens>(
      text, true, [](std::string_view t) { return nesting_tokens_from(lex_visualbasic_nesting(t)); });
}

std::optional<rc::NestingResult> scan_visualbasic_nesting_text(std::string_view text) {
  return scan_visualbasic_nesting(visualbasic_measure_tokens(text));
}

rc::NestedComplexityParser visualbasic_nesting_grammar_parser(std::string id) {
  return rc::make_nested_parser<L, PredictingParser<P, TypedClosureSimulator>, VisualBasicNestedComplexityCounter>(
      std::move(id), [](P& p) { return p.method(); });
}

rc::NestedComplexityParser visualbasic_nesting_parser(std::string id) {
  auto grammar = visualbasic_nesting_grammar_parser(id);
  return scanning_nested_parser_with(std::move(id), std::move(grammar), scan_visualbasic_nesting_text);
}

}  // namespace hotspots_lumora::languages
