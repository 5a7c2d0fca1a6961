#pragma once

// Room made in a rule context's children as the parser chooses the rule's alternative: a
// context grown a child at a time reallocated its children once or twice over, most of what
// building a tree of short rules cost beside the contexts themselves. The room comes from the
// grammar's ATN, worked out once a grammar.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

// Per rule and alternative (from 1), the children to make room for. An alternative that may
// have no children gets none: its context never allocates for a child it does not have. One
// that has at least one is allocated for anyway, so the room is as many as it may have (a
// loop's many taken as a few), and at least the fewest it has. None for a rule rewritten for
// left recursion, whose contexts are taken apart and put together again as it unrolls.
class ChildrenByAlternative {
 public:
  explicit ChildrenByAlternative(const antlr4::atn::ATN& atn);

  std::size_t room(std::size_t rule, std::size_t alt) const {
    return rule < rules_ && alt < stride_ ? rooms_[rule * stride_ + alt] : 0;
  }

 private:
  std::size_t rules_ = 0;
  std::size_t stride_ = 1;          // the most alternatives of a rule, plus one
  std::vector<std::uint8_t> rooms_;  // by rule * stride_ + alternative
};

// The table of the grammar whose ATN this is, made by the first parser that asks.
const ChildrenByAlternative& children_by_alternative(const antlr4::atn::ATN& atn);

// Makes that room in `context` as its alternative `alt` is entered (trees being built only).
inline void make_room_for_children(const ChildrenByAlternative& rooms, antlr4::ParserRuleContext* context,
                                   std::size_t alt) {
  const std::size_t room = rooms.room(context->getRuleIndex(), alt);
  if (room > context->children.capacity()) context->children.reserve(room);
}

}  // namespace hotspots_lumora::languages
