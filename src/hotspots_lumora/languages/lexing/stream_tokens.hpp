#pragma once

// What a stream holds that its interface does not give: the tokens of a filled stream, for
// readings that go through every token of a text (get() checks the index and is a virtual
// call for each), and the channel a stream hands to its parser.

#include <cstddef>
#include <memory>
#include <vector>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

namespace stream_tokens_detail {
// Reachable through member pointers named from derived classes.
struct TokensOf : antlr4::BufferedTokenStream {
  static const std::vector<std::unique_ptr<antlr4::Token>>& of(const antlr4::BufferedTokenStream& stream) {
    return stream.*(&TokensOf::_tokens);
  }
};
struct ChannelOf : antlr4::CommonTokenStream {
  static std::size_t of(const antlr4::CommonTokenStream& stream) { return stream.*(&ChannelOf::channel); }
};
}  // namespace stream_tokens_detail

inline const std::vector<std::unique_ptr<antlr4::Token>>& tokens_of(const antlr4::BufferedTokenStream& stream) {
  return stream_tokens_detail::TokensOf::of(stream);
}

inline std::size_t channel_of(const antlr4::CommonTokenStream& stream) {
  return stream_tokens_detail::ChannelOf::of(stream);
}

}  // namespace hotspots_lumora::languages
