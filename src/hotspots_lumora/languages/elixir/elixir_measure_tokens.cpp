#include "hotspots_lumora/languages/elixir/elixir_measure_tokens.hpp"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "hotspots_lumora/languages/elixir/elixir_hand_lexer.hpp"

namespace hotspots_lumora::languages {

namespace {

// The lexing of the file the scan read last on this thread.
struct FileLexing {
  std::u32string text;
  std::vector<LexedToken> tokens;   // EOF last
  std::vector<ElixirLexStep> steps;  // one a token
  std::uint64_t generation = 0;      // which lexing of this thread it is
};

std::optional<FileLexing>& kept_file() {
  thread_local std::optional<FileLexing> file;
  return file;
}

}  // namespace

std::vector<LexedToken> elixir_tokens_alone(std::u32string_view chars) { return lex_elixir(chars); }

ElixirFileLexing elixir_lex_file(std::u32string_view chars) {
  std::optional<FileLexing>& kept = kept_file();
  // The scan's first look at a text lexes it; its parse then reads the same lexing.
  const auto same_text = [&] {
    return kept->text.size() == chars.size() &&
           std::memcmp(kept->text.data(), chars.data(), chars.size() * sizeof(char32_t)) == 0;
  };
  if (!kept || !same_text()) {
    kept.reset();
    FileLexing file;
    file.text.assign(chars);
    file.tokens = lex_elixir_noting(chars, file.steps);
    static thread_local std::uint64_t lexings = 0;
    file.generation = ++lexings;
    kept = std::move(file);
  }
  return {kept->text, kept->tokens, kept->steps, kept->generation};
}

std::vector<LexedToken> elixir_file_tokens(std::u32string_view chars) { return elixir_lex_file(chars).tokens; }

std::optional<ElixirFileLexing> elixir_kept_file_lexing() {
  const std::optional<FileLexing>& kept = kept_file();
  if (!kept) return std::nullopt;
  return ElixirFileLexing{kept->text, kept->tokens, kept->steps, kept->generation};
}

}  // namespace hotspots_lumora::languages
