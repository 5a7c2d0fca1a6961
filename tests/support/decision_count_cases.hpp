#pragma once

// The checks every token-counted complexity row passes: its count equals its grammar's parse
// on texts stitched from a language's fragments, and a text holding no decision word, which it
// answers without lexing, still answers as a lexed one would (runaway nesting refused,
// interruption observed and cleared).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/stitched_texts.hpp"
#include "veltarion/util/cancellation.hpp"

namespace vx_test {

// The registered complexity parser of `path`'s extension.
inline int registered_decisions(const std::string& path, const std::string& text) {
  namespace hr = hotspots_lumora::recommendations;
  return (*hr::complexity_parser_for(hotspots_lumora::languages::extension_of(path)))(path, text);
}

inline void expect_decisions_agree_with_grammar(const std::string& path, const std::vector<std::string>& fragments,
                                                int count, std::uint32_t seed,
                                                const std::function<int(const std::string&)>& by_grammar) {
  for (const auto& text : stitched_texts(fragments, count, seed)) {
    EXPECT_EQ(registered_decisions(path, text), by_grammar(text)) << path << ": " << text;
  }
}

// `plain` holds no decision word; `too_deep` are texts nested past the limit; `cancelled` is
// read under a cancelled token.
inline void expect_plain_text_answers_as_lexed(const std::string& path, const std::string& plain,
                                               const std::vector<std::string>& too_deep, const std::string& cancelled) {
  EXPECT_EQ(registered_decisions(path, plain), 0) << path;
  for (const auto& text : too_deep) {
    EXPECT_THROW(registered_decisions(path, text), hotspots_lumora::languages::NestingTooDeep) << path;
  }
  auto token = veltarion::util::CancellationToken::create();
  veltarion::util::CancellationScope scope(token);
  token->cancel();
  EXPECT_THROW(registered_decisions(path, cancelled), veltarion::util::Interrupted) << path;
  EXPECT_FALSE(token->cancelled()) << path;
}

}  // namespace vx_test
