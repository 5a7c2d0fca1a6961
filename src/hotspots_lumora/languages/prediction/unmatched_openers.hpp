#pragma once

// Openers that no closer matches: a line of "fn() {" typed before the code it is meant to
// wrap, a "(" left open. Every opener left open makes the parser read the rest of the text
// one level deeper at each of its decisions, and the prediction contexts of a decision grow
// with every such level: a few dozen of them made a review of a short file take minutes.
// Before a parse, the openers that can never be matched are found by pairing every closer
// with the nearest open opener of its kind; those beyond what the parse can afford are closed
// where they stand, so the parser reads them as empty blocks and the code after them as it is.
//
// Text whose openers are all matched reaches the parser token for token; so does text with
// a few unmatched openers over a short reach (a block being typed near the end: the parser's
// recovery closes it at the end of the text as before). The others are closed, the outermost
// first, the ones that would each wrap the most.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/lexing/indexing_token_stream.hpp"

namespace hotspots_lumora::languages {

class KeywordBlocks;

// The indexes, in `tokens` (EOF last, or not at all), of the unmatched openers to close,
// ascending; empty when every opener is matched or the unmatched ones are affordable.
// Brackets are tokens of one character ("{", "(", "[" and their closers); a short token of
// signs that ends in an opener ("${", "#{", "@(") opens too, but is never closed; with
// `blocks`, the grammar's keyword blocks pair as well (an opening word with a closing one).
// With `braces_pair_alone` (a parser that reads parentheses and square brackets as plain
// tokens), a brace given up at a closer of another kind is taken to reach the end of the text.
// With `balanced`, also says whether every opener was matched and every closer closed one.
std::vector<std::size_t> unaffordable_openers(const std::vector<antlr4::Token*>& tokens, std::u32string_view chars,
                                              const KeywordBlocks* blocks, bool braces_pair_alone = false,
                                              bool* balanced = nullptr);

// How many braces of a text a parser that pairs braces alone finds open at its end, where the
// parse of the text reads them so (`tokens` as unaffordable_openers takes them): those that
// no closer ends, and those that a closer of another kind gives up ("g(x, {" ... "fn() {" ...
// "})") while the parse keeps them open, which is while it keeps every unmatched opener open.
// Past that it closes the latter where they stand, and a closer added for one at the end
// would close nothing.
std::size_t braces_left_open(const std::vector<antlr4::Token*>& tokens, std::u32string_view chars);

// A token stream whose filled tokens can be mended before the parse.
class ParseTokenStream : public IndexingTokenStream {
 public:
  using IndexingTokenStream::IndexingTokenStream;

  // Puts `closers[k]` right after the token at `after[k]` (ascending, a repeat puts several
  // after one, EOF never), or removes it where its closer is null; renumbers and rewinds.
  void close_or_remove(const std::vector<std::size_t>& after, std::vector<std::unique_ptr<antlr4::Token>> closers);
};

// A closer of no characters put right after an opener that nothing closes: it stands just
// past the opener (start index one past the opener's stop, stop index the opener's stop).
class SuppliedCloser : public antlr4::CommonToken {
 public:
  using antlr4::CommonToken::CommonToken;
};

bool is_supplied_closer(const antlr4::Token* token);

// A copy of `token` for a stream of copied tokens (a part of a parse read again on its own):
// a supplied closer stays one, so that what its readers find (where a function ends, that its
// arguments are not the scan's to hand on) is what a reading of the whole text finds. Copied as
// a plain token, each of many functions that share a line of "fn() {" would take the rest of
// that line as its text, and every measure would read the line again for each of them.
std::unique_ptr<antlr4::Token> copy_of_token(antlr4::Token* token);

// Closes at once, in the filled `tokens`, each unmatched opener that the parse cannot afford:
// a closer of its kind right after it ("{" "}", "begin" "end"), so that it wraps nothing. An
// opener whose closer the lexer never makes is left out instead.
// True when the text's openers and closers all pair (nothing to close, no closer left over).
// With `mended`, also says whether any opener was closed or left out.
bool close_unaffordable_openers(ParseTokenStream& tokens, std::u32string_view chars, bool* mended = nullptr);

}  // namespace hotspots_lumora::languages
