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

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "support/fast_path_register.hpp"
#include "support/stitched_texts.hpp"
#include "support/token_outcomes.hpp"
#include "support/temp_dir.hpp"

namespace vx_test {

// Random texts of `pieces` (up to 40 of them), 6,000 from `seed`, each handed to `check`
// until one fails.
template <class Check>
void for_random_texts(const std::vector<std::string>& pieces, unsigned seed, Check&& check) {
  namespace fp = fast_paths;
  for (const auto& text : fp::texts_of({.form = fp::Form::random_words, .words = pieces, .count = 6000, .seed = seed})) {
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

// `check` on the text of each file fixtures_and_corpus gives (there must be one), until one fails.
template <class Check>
void for_fixtures_and_corpus(bool (*wanted)(const std::filesystem::path&), const char* corpus, Check&& check) {
  const auto files = fixtures_and_corpus(wanted, corpus);
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    check(read_file(file));
    if (::testing::Test::HasFailure()) return;
  }
}

// A hand-written lexer (`Twin`, a token source) and the generated one it stands in for both
// refuse a run of one opener past the nesting bound, for each of the four bracket kinds.
template <class Twin, class Generated>
void expect_both_refuse_runaway_nesting() {
  for (const std::string opener : {"{", "(", "[", "<"}) {
    std::string deep;
    for (std::size_t i = 0; i <= hotspots_lumora::languages::kMaxBracketNesting; ++i) deep += opener;
    EXPECT_THROW(source_tokens<Twin>(deep), hotspots_lumora::languages::NestingTooDeep) << opener;
    EXPECT_THROW(hotspots_lumora::languages::lex_tokens<Generated>(deep, lexed),
                 hotspots_lumora::languages::NestingTooDeep)
        << opener;
  }
}

// A hand-written lexer (`Twin`, a token source) against the generated one: the same tokens
// (type, span, line, column) and token texts of `text`.
template <class Twin, class Generated>
void expect_same_tokens(const std::string& text) {
  EXPECT_EQ(show(source_tokens<Twin>(text), true), show(source_tokens<Generated>(text), true)) << "on: " << text;
  EXPECT_EQ(token_texts<Twin>(text), token_texts<Generated>(text)) << "on: " << text;
}

}  // namespace vx_test
