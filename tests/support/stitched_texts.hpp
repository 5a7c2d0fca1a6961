#pragma once

// Texts stitched from fragments with nothing between them, for checking a token scan against
// the grammar it stands for: fragments that run into each other (`if` then `s`, a quote then a
// comment) are what a scan is most likely to read otherwise.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace vx_test {

// `count` texts, the i-th of 1 + i % 40 fragments drawn from a fixed seed.
inline std::vector<std::string> stitched_texts(const std::vector<std::string>& fragments, int count,
                                               std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<std::size_t> pick(0, fragments.size() - 1);
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(count));
  for (int round = 0; round < count; ++round) {
    std::string text;
    const int length = 1 + round % 40;
    for (int i = 0; i < length; ++i) text += fragments[pick(rng)];
    texts.push_back(std::move(text));
  }
  return texts;
}

}  // namespace vx_test
