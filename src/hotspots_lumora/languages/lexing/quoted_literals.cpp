#include "hotspots_lumora/languages/lexing/quoted_literals.hpp"

#include <cstdint>
#include <unordered_map>

namespace hotspots_lumora::languages::quoting {

std::size_t word_end(Text text, std::size_t i) {
  if (i >= text.size() || !is_word_start(text[i])) return i;
  while (i < text.size() && is_word(text[i])) ++i;
  return i;
}

std::size_t line_end(Text text, std::size_t i, bool lone_cr) {
  const std::size_t nl = lone_cr ? text.find_first_of(U"\r\n", i) : text.find(U'\n', i);
  if (nl == npos) return text.size();
  return text[nl] == '\r' && nl + 1 < text.size() && text[nl + 1] == '\n' ? nl + 1 : nl;
}

std::size_t skip_spaces(Text text, std::size_t i) {
  while (i < text.size() && is_space(text[i])) ++i;
  return i;
}

char32_t closing_delimiter(char32_t open) {
  const std::size_t bracket = Text(U"([{<").find(open);
  return bracket == npos ? open : U")]}>"[bracket];
}

std::size_t delimited_end(Text text, std::size_t open) {
  const char32_t opener = text[open];
  const char32_t closer = closing_delimiter(opener);
  const bool nests = closer != opener;
  std::size_t depth = 1;
  for (std::size_t i = open + 1; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == '\\') {
      ++i;
    } else if (c == closer) {
      if (--depth == 0) return i + 1;
    } else if (nests && c == opener) {
      ++depth;
    }
  }
  return npos;
}

namespace {

// Past this many strings embedded in one another, an embedding is read as plain text (the end
// found is then that of a shallower string, and the stack stays small on any input).
constexpr int kDeepestEmbedding = 16;

// The ends of the embeddings read so far in one search, by where their code begins and how deep
// they stand (npos for those the line ends first). An embedding that does not close is read
// again from every string around it that goes on past it, and each of those from every one
// around it: without keeping what was read, a line of unclosed `"#{` took time growing with
// its length to the power of the deepest embedding.
using EmbeddingEnds = std::unordered_map<std::uint64_t, std::size_t>;

// One search: the ends kept, and the steps its embeddings may still take (none given: no bound).
// Each embedding is kept once, but one that runs to the line's end is read again from every
// string inside it at another place, so a line of unclosed `"${"${` takes time growing with the
// square of its length in each search; once the steps are spent, an embedding not read yet is
// plain text, as one the line ends first is.
struct Search {
  EmbeddingEnds ends;
  std::size_t* steps = nullptr;

  bool spent() const { return steps != nullptr && *steps == 0; }
  void take(std::size_t n) {
    if (steps != nullptr) *steps = n >= *steps ? 0 : *steps - n;
  }
};

std::size_t string_end_at(Text text, std::size_t open, std::size_t stop, Embedded embedded, int depth,
                          Search& search);

// Just past the brace that closes code embedded in a string, read from `i` (after the opening
// brace) on: braces nest, and a double quote opens a string of the code's own. npos when the
// line ends first: such an embedding is read as plain text. A single quote is no string here,
// as it is often none in code (a pattern `/'/`, a `%q{'}`), and whatever it quotes on one line
// rarely holds a brace or a double quote.
std::size_t read_embedded_code(Text text, std::size_t i, Embedded embedded, int depth, Search& search) {
  const std::size_t stop = line_end(text, i);
  std::size_t braces = 1;
  std::size_t steps = 0;  // the characters read here, not those of the strings inside
  const auto done = [&](std::size_t at) {
    search.take(steps);
    return at;
  };
  while (i < stop) {
    ++steps;
    const char32_t c = text[i];
    if (c == '"') {
      i = string_end_at(text, i, stop, embedded, depth + 1, search);
      if (i == npos) return done(npos);
      continue;
    }
    if (c == '\\') {
      ++i;
    } else if (c == '{') {
      ++braces;
    } else if (c == '}' && --braces == 0) {
      return done(i + 1);
    }
    ++i;
  }
  return done(npos);
}

// The same, each embedding read once in a search.
std::size_t embedded_code_end(Text text, std::size_t i, Embedded embedded, int depth, Search& search) {
  const std::uint64_t key = (static_cast<std::uint64_t>(i) << 5) | static_cast<std::uint64_t>(depth);
  if (const auto kept = search.ends.find(key); kept != search.ends.end()) return kept->second;
  if (search.spent()) return npos;
  const std::size_t end = read_embedded_code(text, i, embedded, depth, search);
  search.ends.emplace(key, end);
  return end;
}

// Where code embedded in a string begins when an embedding opens at `i` (just past its
// opening brace), npos when none opens there.
std::size_t embedding_at(Text text, std::size_t i, Embedded embedded) {
  const char32_t c = text[i];
  const char32_t next = at(text, i + 1);
  switch (embedded) {
    case Embedded::HashBrace:
      return c == '#' && next == '{' ? i + 2 : npos;
    case Embedded::DollarBrace:
      return (c == '{' && next == '$') || (c == '$' && next == '{') ? i + 2 : npos;
    case Embedded::Nothing:
      break;
  }
  return npos;
}

// The string's end before `stop`, or npos.
std::size_t string_end_at(Text text, std::size_t open, std::size_t stop, Embedded embedded, int depth,
                          Search& search) {
  const char32_t quote = text[open];
  const bool embeds = quote != '\'' && embedded != Embedded::Nothing && depth < kDeepestEmbedding;
  // A string inside embedded code is read again with its embedding; the outermost one is
  // read once a search, and its own characters are not counted.
  std::size_t steps = 0;
  const auto done = [&](std::size_t at) {
    if (depth > 0) search.take(steps);
    return at;
  };
  for (std::size_t i = open + 1; i < stop; ++i) {
    ++steps;
    const char32_t c = text[i];
    if (c == '\\') {
      ++i;
    } else if (c == quote) {
      return done(i + 1);
    } else if (embeds) {
      if (const std::size_t code = embedding_at(text, i, embedded); code != npos) {
        if (const std::size_t end = embedded_code_end(text, code, embedded, depth, search); end != npos) i = end - 1;
      }
    }
  }
  return done(npos);
}

}  // namespace

std::size_t string_end(Text text, std::size_t open, Embedded embedded, std::size_t* steps) {
  Search search{{}, steps};
  return string_end_at(text, open, text.size(), embedded, 0, search);
}

std::size_t on_line_end(Text text, std::size_t i, char32_t closer) {
  for (; i < text.size() && text[i] != '\n'; ++i) {
    if (text[i] == closer) return i + 1;
  }
  return npos;
}

std::size_t read_terminator(Text text, std::size_t i, Heredoc& heredoc, std::size_t (*name_end)(Text, std::size_t)) {
  const char32_t c = at(text, i);
  if (c == '"' || c == '\'' || c == '`') {
    const std::size_t end = on_line_end(text, i + 1, c);
    if (end != npos) heredoc.terminator = text.substr(i + 1, end - 1 - (i + 1));
    return end;
  }
  const std::size_t end = name_end(text, i);
  if (end == i) return npos;
  heredoc.terminator = text.substr(i, end - i);
  return end;
}

std::size_t heredoc_end(Text text, std::size_t body, const Heredoc& heredoc, bool lone_cr) {
  const Text term = heredoc.terminator;
  for (std::size_t start = body; start <= text.size();) {
    const std::size_t end = line_end(text, start, lone_cr);
    std::size_t content_end = end;
    if (content_end > start && text[content_end - 1] == '\r') --content_end;
    std::size_t word = start;
    if (heredoc.line != TerminatorLine::Alone) {
      while (word < content_end && is_blank(text[word])) ++word;
    }
    if (text.substr(word, content_end - word).starts_with(term)) {
      const std::size_t after = word + term.size();
      if (after == content_end) return after;
      // The line goes on after the terminator: only where code may follow it, and never
      // with more of an identifier (an empty terminator needs an empty line).
      if (heredoc.line == TerminatorLine::IndentedWord && !term.empty() && !is_word(text[after])) return after;
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return npos;
}

}  // namespace hotspots_lumora::languages::quoting
