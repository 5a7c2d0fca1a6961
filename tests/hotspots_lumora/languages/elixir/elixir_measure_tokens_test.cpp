// The parses after the scan read most function bodies of the fixtures (and of a corpus named
// by VX_ELIXIR_CORPUS) off the scan's lexing of the file, not lexed again: the sharing is not
// a dead path. That the tokens read off the file are those of the text lexed alone, and which
// texts are lexed alone, the fast-path register holds (elixir-measure-tokens).

// The grammar's token TEST would be taken for the test macro: its headers come first.
#include "hotspots_lumora/languages/elixir/elixir_measure_tokens.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "support/lexed_tokens.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

namespace {

bool elixir_file(const std::filesystem::path& path) {
  return path.extension() == ".ex" || path.extension() == ".exs";
}

TEST(ElixirMeasureTokens, MostFunctionBodiesOfFixturesAndCorpusAreReadOffTheFile) {
  const auto files = vx_test::fixtures_and_corpus(&elixir_file, "VX_ELIXIR_CORPUS");
  ASSERT_FALSE(files.empty());
  std::size_t bodies = 0;
  std::size_t shared = 0;
  for (const auto& path : files) {
    const std::string file = vx_test::read_file(path);
    const auto functions = hl::parse_function_statistics(path.string(), file);
    // The lexing the review's scan keeps, had a memo answered that one.
    vx_test::source_tokens<hl::ElixirScanLexer>(file);
    for (const auto& f : hr::parsed_fn_to_newline_preserving(file, functions)) {
      ++bodies;
      const hl::LenientInputStream chars(f.body);
      shared += hl::elixir_tokens_from_file(chars.text()).has_value() ? 1 : 0;
    }
  }
  EXPECT_GT(bodies, 0u);
  EXPECT_GT(shared * 10, bodies * 9) << shared << " of " << bodies << " bodies read off the file";
}

}  // namespace
