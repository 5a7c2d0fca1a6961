#pragma once

// What keeps an Elixir body from being passed over as the tokens between its "do" and the
// "end" that pairs with it: the head of an "if", a "case" or a comprehension whose reading
// could take an "end" or an "fn" as a plain token. Such a head reads every token up to its
// "do" or "do:" as its own (a plain "fn" and "end" too): where an "end" that closes no "fn" of
// the head, or the end of the text, comes first, or an "fn" of the head is still open at its
// "do", the grammar may pair the "end"s after it otherwise than their count does, and the
// blocks open there are read as written.

#include <cstddef>
#include <span>

#include "hotspots_lumora/languages/balanced_blocks.hpp"

namespace hotspots_lumora::languages {

class ElixirConstructHeads final : public HeldConstructs {
 public:
  // The token types of the words: the heads' (if, case, for), then "fn", "do", "do:", "end".
  struct Words {
    std::size_t if_word;
    std::size_t case_word;
    std::size_t for_word;
    std::size_t fn;
    std::size_t do_word;
    std::size_t do_colon;
    std::size_t end;
  };

  explicit ElixirConstructHeads(const Words& words) : w_(words) {}

  bool holds(std::span<const std::size_t> types, std::size_t at) const override {
    const std::size_t word = types[at];
    if (word != w_.if_word && word != w_.case_word && word != w_.for_word) return false;
    std::size_t fns = 0;  // the head's "fn"s whose "end" has not come yet
    for (std::size_t i = at + 1; i < types.size(); ++i) {
      const std::size_t t = types[i];
      if (t == w_.do_word || t == w_.do_colon) return fns != 0;
      if (t == w_.fn) {
        ++fns;
      } else if (t == w_.end) {
        if (fns == 0) return true;
        --fns;
      }
    }
    return true;
  }

 private:
  Words w_;
};

}  // namespace hotspots_lumora::languages
