#include "hotspots_lumora/languages/elixir/elixir_measure_tokens.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "ElixirLexer.h"
#include "hotspots_lumora/languages/elixir/elixir_hand_lexer.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::ElixirLexer;

// The lexing of the file the scan read last on this thread.
struct FileLexing {
  std::u32string text;
  std::vector<LexedToken> tokens;   // EOF last
  std::vector<ElixirLexStep> steps;  // one a token
  std::size_t hint = 0;              // where the last text found there ends
  std::uint64_t generation = 0;      // which lexing of this thread it is
};

std::optional<FileLexing>& kept_file() {
  thread_local std::optional<FileLexing> file;
  return file;
}

bool line_start(std::u32string_view text, std::size_t at) { return at == 0 || text[at - 1] == U'\n'; }

// Where `chars` stands in `text` from a line's start to a line's end, looked for from `hint`
// on first; npos where it does not.
std::size_t whole_lines_at(std::u32string_view text, std::u32string_view chars, std::size_t hint) {
  const auto from = [&](std::size_t start, std::size_t limit) {
    for (std::size_t at = text.find(chars, start); at != std::u32string_view::npos && at < limit;
         at = text.find(chars, at + 1)) {
      const std::size_t end = at + chars.size();
      if (line_start(text, at) && (end == text.size() || text[end] == U'\n')) return at;
    }
    return std::u32string_view::npos;
  };
  hint = std::min(hint, text.size());
  const std::size_t found = from(hint, text.size());
  return found != std::u32string_view::npos ? found : from(0, hint);
}

// The file's tokens of [start, start + chars.size()) moved to the text's own start, where they
// are the text's lexing alone.
std::optional<std::vector<LexedToken>> tokens_of_lines(const FileLexing& file, std::size_t start,
                                                       std::size_t size) {
  const std::u32string_view text = file.text;
  const std::size_t end = start + size;
  const auto first = std::lower_bound(file.steps.begin(), file.steps.end(), start,
                                      [](const ElixirLexStep& step, std::size_t at) { return step.from < at; });
  if (first == file.steps.end() || first->from != start || first->carried) return std::nullopt;
  const std::size_t a = static_cast<std::size_t>(first - file.steps.begin());
  // A text that runs to the file's end ends as the file does; any other ends where the file's
  // line break after it is.
  const bool to_the_end = end == text.size();
  std::size_t b = a;
  while (b < file.tokens.size() && file.tokens[b].type != antlr4::Token::EOF && file.tokens[b].start < end) ++b;
  if (!to_the_end && (b == file.tokens.size() || file.tokens[b].type != L::NEWLINE || file.tokens[b].start != end)) {
    return std::nullopt;
  }
  // Before the text only its first line's break may be looked at (a token's look behind sees a
  // line break there, and nothing at a text's start).
  for (std::size_t i = a; i < b; ++i) {
    const ElixirLexStep& step = file.steps[i];
    if (step.low + 2 < start) return std::nullopt;
    if (!to_the_end && step.high > end) return std::nullopt;
  }
  const std::size_t last = to_the_end ? file.tokens.size() : b;
  // Lines counted from the text's first: the first token's line less the line breaks before it.
  const int first_line = file.tokens[a].line - static_cast<int>(std::count(
                                                   text.begin() + static_cast<std::ptrdiff_t>(start),
                                                   text.begin() + static_cast<std::ptrdiff_t>(file.tokens[a].start), U'\n'));
  const int shift = first_line - 1;
  std::vector<LexedToken> out;
  out.reserve(last - a + 2);
  for (std::size_t i = a; i < last; ++i) {
    LexedToken t = file.tokens[i];
    t.start -= start;
    t.stop -= start;
    t.line -= shift;
    out.push_back(t);
  }
  if (!to_the_end) {
    // The file's line break after the text stands where the text's lexing alone ends: a text
    // ending without a line break gets one there, of empty span, and EOF follows.
    const LexedToken& after = file.tokens[b];
    const int line = after.line - shift;
    if (size > 0 && text[end - 1] == U'\n') {
      out.push_back({antlr4::Token::EOF, size, size - 1, line, 0});
    } else {
      out.push_back({L::NEWLINE, size, size - 1, line, after.column});
      out.push_back({antlr4::Token::EOF, size, size - 1, line, after.column});
    }
  }
  return out;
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
  kept->hint = 0;
  return {kept->text, kept->tokens, kept->steps, kept->generation};
}

std::vector<LexedToken> elixir_file_tokens(std::u32string_view chars) { return elixir_lex_file(chars).tokens; }

std::optional<ElixirFileLexing> elixir_kept_file_lexing() {
  const std::optional<FileLexing>& kept = kept_file();
  if (!kept) return std::nullopt;
  return ElixirFileLexing{kept->text, kept->tokens, kept->steps, kept->generation};
}

std::optional<std::vector<LexedToken>> elixir_tokens_from_file(std::u32string_view chars) {
  std::optional<FileLexing>& kept = kept_file();
  if (!kept || chars.empty()) return std::nullopt;
  const std::size_t start = whole_lines_at(kept->text, chars, kept->hint);
  if (start == std::u32string_view::npos) return std::nullopt;
  std::optional<std::vector<LexedToken>> tokens = tokens_of_lines(*kept, start, chars.size());
  if (tokens) kept->hint = start + chars.size();
  return tokens;
}

std::vector<LexedToken> elixir_measure_tokens(std::u32string_view chars) {
  if (std::optional<std::vector<LexedToken>> tokens = elixir_tokens_from_file(chars)) return std::move(*tokens);
  return elixir_tokens_alone(chars);
}

}  // namespace hotspots_lumora::languages
