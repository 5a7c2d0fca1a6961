#pragma once

// Decoded text as a hand-written lexer reads it where block comments nest: with the depth
// counter that reads them (it keeps what a read to the end of the text met, so a file of
// unclosed openers stays linear).

#include <cstddef>
#include <string_view>

#include "hotspots_lumora/languages/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/nested_comments.hpp"

namespace hotspots_lumora::languages {

class NestedCommentText : public HandText {
 public:
  explicit NestedCommentText(std::u32string_view s) : HandText(s) {}

  // The length of the block comment at `p`, or 0 where none begins there.
  std::size_t block_comment(std::size_t p) const {
    const std::u32string_view s = text();
    return comments_.length([s](std::size_t i) { return s[i]; }, s.size(), p);
  }

 private:
  mutable NestedComments comments_;
};

}  // namespace hotspots_lumora::languages
