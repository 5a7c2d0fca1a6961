#pragma once

// Helpers for tests that hold a hand-written lexer to a generated one, token for token: the
// tokens of a lexing as LexedTokens, their printed form, and the tokens and token texts a
// token source hands a parser through a stream; random texts built of the pieces the rules turn on.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/lexed_token_source.hpp"
#include "support/stitched_texts.hpp"
#include "support/token_outcomes.hpp"
#include "support/temp_dir.hpp"

namespace vx_test {

// Random texts of `pieces` (up to 40 of them), each handed to `check` until one fails.
template <class Check>
void for_random_texts(const std::vector<std::string>& pieces, unsigned seed, Check&& check) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 40);
  for (int round = 0; round < 6000; ++round) {
    std::string text;
    for (int n = length(random); n > 0; --n) text += pieces[piece(random)];
    check(text);
    if (::testing::Test::HasFailure()) break;
  }
}

// The fixtures `wanted` takes, then every such file below the folder the environment variable
// `corpus` names where it is set: the files a hand-written lexer is held to its twin on.
inline std::vector<std::filesystem::path> fixtures_and_corpus(bool (*wanted)(const std::filesystem::path&),
                                                              const char* corpus) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(VX_FIXTURES_DIR)))
    if (entry.is_regular_file() && wanted(entry.path())) files.push_back(entry.path());
  if (const char* folder = std::getenv(corpus); folder != nullptr && *folder != '\0') {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (entry.is_regular_file() && wanted(entry.path())) files.push_back(entry.path());
  }
  return files;
}

// A hand-written lexer (`Twin`, a token source) against the generated one: the same tokens
// (type, span, line, column) and token texts of `text`.
template <class Twin, class Generated>
void expect_same_tokens(const std::string& text) {
  EXPECT_EQ(show(source_tokens<Twin>(text), true), show(source_tokens<Generated>(text), true)) << "on: " << text;
  EXPECT_EQ(token_texts<Twin>(text), token_texts<Generated>(text)) << "on: " << text;
}

// The same over every file of `files` and every text stitched from `pieces`, up to the first
// that differs.
template <class Twin, class Generated>
void expect_same_tokens_on(const std::vector<std::filesystem::path>& files, const std::vector<std::string>& pieces,
                           std::uint32_t seed) {
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    expect_same_tokens<Twin, Generated>(read_file(file));
    if (::testing::Test::HasFailure()) return;
  }
  for (const auto& text : stitched_texts(pieces, 20000, seed)) {
    expect_same_tokens<Twin, Generated>(text);
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace vx_test
