#pragma once

// A text being typed ends inside blocks. A parser whose recovery there costs a reading of the
// whole text with full context (each of whose predictions reads on to the end) can have them
// closed at the end instead, where the recovery would close them: the parse then takes the
// text in its fast stage.

#include <cstddef>
#include <span>
#include <vector>

#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"

namespace hotspots_lumora::languages {

// Where no closer (a token of a type among `closers`) in the filled `tokens` ever closes more
// than the openers of type `opener` before it, some of those openers are still open at the
// end, and every line after the line of each of them begins further right than that line (a
// block being typed, not one whose closer went missing further up), puts that many closers
// of no characters and of type `closers.front()` after the last token of the default
// channel, on its line (as the recovery's missing closers stand), and answers how many. Any
// other text is left as it is (0): one whose openers all close, one that a closer
// over-closes, or one left open further up.
std::size_t close_open_at_end(ParseTokenStream& tokens, std::size_t opener, std::span<const std::size_t> closers);

// Removes the tokens at `dropped` (ascending, each before `last`) from the filled `tokens` and
// puts `count` closers of no characters and of type `closer` after the token at `last`, on
// its line, as close_open_at_end puts them.
void drop_and_close_at_end(ParseTokenStream& tokens, const std::vector<std::size_t>& dropped, std::size_t last,
                           std::size_t count, std::size_t closer);

// The start rule `start` (called with the parser) with the blocks a text being typed leaves
// open (openers of type `Opener`, closed by `Closers`) closed first, as above, where the tokens
// the parser reads are a ParseTokenStream (filled first); any other stream is read as it is.
template <std::size_t Opener, std::size_t... Closers, class Start>
auto closing_open_at_end(Start start) {
  return [start](auto& parser) {
    constexpr std::size_t kClosers[] = {Closers...};
    if (auto* stream = dynamic_cast<ParseTokenStream*>(parser.getTokenStream())) {
      stream->fill();
      close_open_at_end(*stream, Opener, kClosers);
    }
    return start(parser);
  };
}

}  // namespace hotspots_lumora::languages
