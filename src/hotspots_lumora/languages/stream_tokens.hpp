#pragma once

// The tokens a filled stream holds, for readings that go through every token of a text:
// get() checks the index and is a virtual call for each.

#include <memory>
#include <vector>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

namespace stream_tokens_detail {
// Reachable through a member pointer named from a derived class.
struct TokensOf : antlr4::BufferedTokenStream {
  static const std::vector<std::unique_ptr<antlr4::Token>>& of(const antlr4::BufferedTokenStream& stream) {
    return stream.*(&TokensOf::_tokens);
  }
};
}  // namespace stream_tokens_detail

inline const std::vector<std::unique_ptr<antlr4::Token>>& tokens_of(const antlr4::BufferedTokenStream& stream) {
  return stream_tokens_detail::TokensOf::of(stream);
}

}  // namespace hotspots_lumora::languages
