#include "hotspots_lumora/languages/visualbasic/visualbasic_nesting_scan.hpp"

#include <array>
#include <cstddef>
#include <span>
#include <utility>

#include "VisualBasicNestedComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/interruption_check.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_lexers.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_words.hpp"
#include "hotspots_lumora/recommendations/complexity/nested_complexity_extractors.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::VisualBasicNestedComplexityParser;
using L = generated::VisualBasicNestedComplexityLexer;
namespace rc = recommendations::complexity;

constexpr std::size_t kEof = antlr4::Token::EOF;

// The tables of a Visual Basic text that decide which If, While, Do, For and Select Case open
// a construct of the nesting grammar, which kind, and where each body ends.
//
// Any token may be a plain one, so every text parses; an opener opens a construct when the
// rest of the text can still close it and every construct open around it, and a body ends at
// the first closer after which that still holds. Whether the rest parses depends only on the
// position and on the closers still owed (each closer one token, any token between them a
// plain one), so tables of the next closer of each kind answer it with one look per open
// construct; each choice then takes the first alternative that can complete the parse, in the
// grammar's order, as the grammar's parse chooses. The tables are of one text (its token types,
// end of input last); open constructs are given innermost first.
class Tables {
 public:
  // The constructs with a body, each ended by one closing word (visualbasic_words.hpp).
  using Kind = visualbasic::ConstructKind;
  static constexpr std::size_t kKinds = visualbasic::kConstructKinds;

  // The token that closes a construct of `kind`.
  static constexpr std::size_t closer_of(Kind kind) { return visualbasic::kConstructClosers[kind].type; }
  static constexpr bool opens_construct(std::size_t type) { return holds_type(visualbasic::kConstructOpeners, type); }

  void prepare(const std::vector<std::size_t>& types) {
    types_ = &types;
    size_ = types.size();
    for (std::size_t k = 0; k < kKinds; ++k) {
      const std::size_t closer = closer_of(static_cast<Kind>(k));
      // Kinds that share a closer share its table.
      if (k > 0 && closer_of(static_cast<Kind>(k - 1)) == closer) {
        next_closer_[k] = next_closer_[k - 1];
        continue;
      }
      next_closer_[k] = next_index_where(size_, [&](std::size_t i) { return types[i] == closer; });
    }
    next_then_ = next_index_where(size_, [&](std::size_t i) { return types[i] == P::THEN || types[i] == kEof; });
    next_newline_ = next_index_where(size_, [&](std::size_t i) { return types[i] == P::NEWLINE || types[i] == kEof; });
    next_for_head_end_ = next_index_where(
        size_, [&](std::size_t i) { return types[i] == P::EACH || types[i] == P::TO || types[i] == kEof; });
  }
  std::size_t size() const { return size_; }

  // Whether the rest completes from token `i` with `open` constructs open.
  template <class Open>
  bool completes_from(std::size_t i, const Open& open) const {
    // Every token between the closers owed can be a plain one, so the earliest
    // closer of each construct, innermost first, is as good as any; the end of
    // input takes no closer.
    std::size_t at = i;
    for (const Kind kind : open) {
      if (!owes(kind, at)) return false;
    }
    return at < size_;
  }
  // Whether a construct of `kind` whose body begins at `body` can be closed,
  // and so can every one in `open` around it.
  template <class Open>
  bool opens(Kind kind, std::size_t body, const Open& open) const {
    std::size_t at = body;
    return owes(kind, at) && completes_from(at, open);
  }
  // The THEN ending an If or ElseIf condition that begins after token `i`, or
  // the size.
  std::size_t condition_end(std::size_t i) const {
    // The condition takes every token but THEN, at least one.
    if (i + 2 >= size_) return size_;
    const std::size_t then = next_then_[i + 1];
    return then < size_ && then >= i + 2 && (*types_)[then] == P::THEN ? then : size_;
  }
  // The first line break at or after `i`, or the size.
  std::size_t line_end(std::size_t i) const { return i < size_ ? next_newline_[i] : size_; }
  // The TO that ends the head of the For at `i`, or the size.
  std::size_t for_head_end(std::size_t i) const {
    // A head of at least one token up to its TO.
    const std::size_t to = i + 1 < size_ ? next_for_head_end_[i + 1] : size_;
    return to < size_ && to >= i + 2 && (*types_)[to] == P::TO ? to : size_;
  }
  // What `complexity` reads at the opener at `i` inside `open`, its alternatives tried in the
  // grammar's order: the kind of construct and where its body begins (an If's two tokens after
  // its THEN); for a single-line If, its body is the rest of that line.
  struct Construct {
    bool found = false;
    bool single_line = false;
    Kind kind = visualbasic::kIf;
    std::size_t body = 0;
  };
  template <class Open>
  Construct construct_at(std::size_t i, const Open& open) const {
    const auto& t = *types_;
    const auto opened = [&](Kind kind, std::size_t body) {
      return opens(kind, body, open) ? Construct{true, false, kind, body} : Construct{};
    };
    switch (t[i]) {
      case P::IF: {
        const std::size_t then = condition_end(i);
        if (then >= size_ || then + 1 >= size_) return {};
        const std::size_t after = t[then + 1];
        if (after != P::NEWLINE && after != antlr4::Token::EOF) {
          // At least one token, then the line's end.
          const std::size_t end = line_end(then + 2);
          if (end < size_ && t[end] == P::NEWLINE && completes_from(end + 1, open)) {
            return {true, true, visualbasic::kIf, then + 2};
          }
        }
        return after == P::NEWLINE ? opened(visualbasic::kIf, then + 2) : Construct{};
      }
      case P::DO_WHILE:
        return opened(visualbasic::kDoWhile, i + 1);
      case P::DO_UNTIL:
        return opened(visualbasic::kDoUntil, i + 1);
      case P::DO: {
        const Construct loop_while = opened(visualbasic::kDoLoopWhile, i + 1);
        return loop_while.found ? loop_while : opened(visualbasic::kDoLoopUntil, i + 1);
      }
      case P::WHILE:
        return opened(visualbasic::kWhile, i + 1);
      case P::FOR: {
        if (i + 1 < size_ && t[i + 1] == P::EACH) return opened(visualbasic::kForEach, i + 2);
        const std::size_t to = for_head_end(i);
        return to < size_ ? opened(visualbasic::kForNext, to + 1) : Construct{};
      }
      case P::SELECT_CASE:
        return opened(visualbasic::kSelect, i + 1);
      default:
        return {};
    }
  }

 private:
  // Moves `at` past the first closer of `kind` at or after it; false where there is none.
  bool owes(Kind kind, std::size_t& at) const {
    if (at >= size_) return false;
    const std::size_t end = next_closer_[kind][at];
    if (end >= size_) return false;
    at = end + 1;
    return true;
  }

  const std::vector<std::size_t>* types_ = nullptr;
  std::size_t size_ = 0;
  std::array<std::vector<std::size_t>, kKinds> next_closer_;  // first closer of each kind at or after a token
  std::vector<std::size_t> next_then_;                        // first THEN or end of input at or after a token
  std::vector<std::size_t> next_newline_;                     // first line break or end of input at or after a token
  std::vector<std::size_t> next_for_head_end_;                // first EACH, TO or end of input at or after a token
};

using Kind = Tables::Kind;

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
      const Tables::Construct found = tables_.construct_at(i, outer_kinds());
      if (found.found) return construct(i, found);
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

  std::size_t construct(std::size_t i, const Tables::Construct& found) {
    const std::size_t enter = events_.size();
    events_.push_back({EventKind::Enter, tokens_[i].line, tokens_[i].line});
    if (found.kind == visualbasic::kIf) operators(i + 1, found.body - 2);  // the condition, up to its THEN
    if (!found.single_line) return open(found.kind, enter, found.body);
    const std::size_t end = tables_.line_end(found.body);
    events_[enter].last_line = tokens_[end].line;
    events_.push_back({EventKind::Exit, 0, 0});
    return end + 1;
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
      if (holds_type(visualbasic::kConditionOperators, types_[j]))
        events_.push_back({EventKind::Operator, tokens_[j].line, 0});
    }
  }

  std::span<const NestingToken> tokens_;
  std::vector<std::size_t> types_;
  Tables tables_;
  std::vector<Open> open_;  // innermost last
  std::vector<Event> events_;
};

struct VisualBasicMeasureTokens {};

}  // namespace

std::vector<NestingToken> visualbasic_measure_tokens(std::string_view text) {
  // Both measures ask about every function's text.
  return kept_nesting_tokens_with<VisualBasicMeasureTokens>(
      text, true, [](std::string_view t) { return nesting_tokens_from(lex_visualbasic_nesting(t)); });
}

std::optional<rc::NestingResult> scan_visualbasic_nesting_text(std::string_view text) {
  const std::vector<NestingToken> tokens = visualbasic_measure_tokens(text);
  Scan scan(tokens);
  if (!scan.run()) return std::nullopt;
  return scan.result();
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
