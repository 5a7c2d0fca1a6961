#include "hotspots_lumora/languages/visualbasic/visualbasic_nesting_tables.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::VisualBasicNestedComplexityParser;

constexpr std::size_t kEof = antlr4::Token::EOF;

}  // namespace

void VisualBasicNestingTables::prepare(const std::vector<std::size_t> &types) {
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

std::size_t VisualBasicNestingTables::condition_end(std::size_t i) const {
  // The condition takes every token but THEN, at least one.
  if (i + 2 >= size_) return size_;
  const std::size_t then = next_then_[i + 1];
  return then < size_ && then >= i + 2 && (*types_)[then] == P::THEN ? then : size_;
}

std::size_t VisualBasicNestingTables::for_head_end(std::size_t i) const {
  // A head of at least one token up to its TO.
  const std::size_t to = i + 1 < size_ ? next_for_head_end_[i + 1] : size_;
  return to < size_ && to >= i + 2 && (*types_)[to] == P::TO ? to : size_;
}

}  // namespace hotspots_lumora::languages
