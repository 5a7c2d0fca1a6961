#pragma once

// The tables of a Visual Basic text that decide which If, While, Do, For and Select Case open
// a construct of the nesting grammar, which kind, and where each body ends, for the one-pass
// nesting scan (visualbasic_nesting_scan.hpp).
//
// Any token may be a plain one, so every text parses; an opener opens a construct when the
// rest of the text can still close it and every construct open around it, and a body ends at
// the first closer after which that still holds. Whether the rest parses depends only on the
// position and on the closers still owed (each closer one token, any token between them a
// plain one), so tables of the next closer of each kind answer it with one look per open
// construct; each choice then takes the first alternative that can complete the parse, in the
// grammar's order, as the grammar's parse chooses.

#include <array>
#include <cstddef>
#include <vector>

#include "VisualBasicNestedComplexityParser.h"
#include "hotspots_lumora/languages/visualbasic/visualbasic_words.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

// The tables of one text (its token types, end of input last). Open constructs are given
// innermost first.
class VisualBasicNestingTables {
 public:
  // The constructs with a body, each ended by one closing word (visualbasic_words.hpp).
  using Kind = visualbasic::ConstructKind;
  static constexpr std::size_t kKinds = visualbasic::kConstructKinds;

  // The alternatives of `complexity`, in the grammar's order.
  enum Alternative : std::size_t {
    kNoConstruct,
    kSingleLineIf,
    kDoWhileLoop,
    kDoUntilLoop,
    kDoLoopWhileLoop,
    kDoLoopUntilLoop,
    kWhileLoop,
    kForEachLoop,
    kForNextLoop,
    kIfClause,
    kSelectCase
  };

  // The token that closes a construct of `kind`.
  static constexpr std::size_t closer_of(Kind kind) { return visualbasic::kConstructClosers[kind].type; }
  static constexpr bool opens_construct(std::size_t type) { return holds_type(visualbasic::kConstructOpeners, type); }

  void prepare(const std::vector<std::size_t> &types);
  std::size_t size() const { return size_; }

  // Whether the rest completes from token `i` with `open` constructs open.
  template <class Open>
  bool completes_from(std::size_t i, const Open &open) const {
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
  bool opens(Kind kind, std::size_t body, const Open &open) const {
    std::size_t at = body;
    return owes(kind, at) && completes_from(at, open);
  }
  // The THEN ending an If or ElseIf condition that begins after token `i`, or
  // the size.
  std::size_t condition_end(std::size_t i) const;
  // The first line break at or after `i`, or the size.
  std::size_t line_end(std::size_t i) const { return i < size_ ? next_newline_[i] : size_; }
  // The TO that ends the head of the For at `i`, or the size.
  std::size_t for_head_end(std::size_t i) const;
  // The alternative of `complexity` for the opener at `i` inside `open`.
  template <class Open>
  Alternative construct_at(std::size_t i, const Open &open) const;

 private:
  // Moves `at` past the first closer of `kind` at or after it; false where there is none.
  bool owes(Kind kind, std::size_t &at) const {
    if (at >= size_) return false;
    const std::size_t end = next_closer_[kind][at];
    if (end >= size_) return false;
    at = end + 1;
    return true;
  }

  const std::vector<std::size_t> *types_ = nullptr;
  std::size_t size_ = 0;
  std::array<std::vector<std::size_t>, kKinds> next_closer_;  // first closer of each kind at or after a token
  std::vector<std::size_t> next_then_;                        // first THEN or end of input at or after a token
  std::vector<std::size_t> next_newline_;                     // first line break or end of input at or after a token
  std::vector<std::size_t> next_for_head_end_;                // first EACH, TO or end of input at or after a token
};

template <class Open>
VisualBasicNestingTables::Alternative VisualBasicNestingTables::construct_at(std::size_t i, const Open &open) const {
  using P = generated::VisualBasicNestedComplexityParser;
  const auto &t = *types_;
  switch (t[i]) {
    case P::IF: {
      const std::size_t then = condition_end(i);
      if (then >= size_ || then + 1 >= size_) return kNoConstruct;
      const std::size_t after = t[then + 1];
      if (after != P::NEWLINE && after != antlr4::Token::EOF) {
        // At least one token, then the line's end.
        const std::size_t end = line_end(then + 2);
        if (end < size_ && t[end] == P::NEWLINE && completes_from(end + 1, open)) return kSingleLineIf;
      }
      return after == P::NEWLINE && opens(visualbasic::kIf, then + 2, open) ? kIfClause : kNoConstruct;
    }
    case P::DO_WHILE:
      return opens(visualbasic::kDoWhile, i + 1, open) ? kDoWhileLoop : kNoConstruct;
    case P::DO_UNTIL:
      return opens(visualbasic::kDoUntil, i + 1, open) ? kDoUntilLoop : kNoConstruct;
    case P::DO:
      if (opens(visualbasic::kDoLoopWhile, i + 1, open)) return kDoLoopWhileLoop;
      return opens(visualbasic::kDoLoopUntil, i + 1, open) ? kDoLoopUntilLoop : kNoConstruct;
    case P::WHILE:
      return opens(visualbasic::kWhile, i + 1, open) ? kWhileLoop : kNoConstruct;
    case P::FOR: {
      if (i + 1 < size_ && t[i + 1] == P::EACH)
        return opens(visualbasic::kForEach, i + 2, open) ? kForEachLoop : kNoConstruct;
      const std::size_t to = for_head_end(i);
      return to < size_ && opens(visualbasic::kForNext, to + 1, open) ? kForNextLoop : kNoConstruct;
    }
    case P::SELECT_CASE:
      return opens(visualbasic::kSelect, i + 1, open) ? kSelectCase : kNoConstruct;
    default:
      return kNoConstruct;
  }
}

}  // namespace hotspots_lumora::languages
