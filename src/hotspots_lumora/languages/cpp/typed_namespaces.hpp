#pragma once

// A line of `namespace a {` typed inside a function body, before the code it is meant to wrap.
//
// No code has a namespace inside a body, and a body's rules read the word only as the first of
// an alias (namespace fs = std::filesystem;): the body's fast stage failed at such a line, and
// the whole text went to the full-context pass, whose recovery lost the function it was typed
// in, and often every definition after it. The pairing of unmatched openers closes such a
// brace where it stands where the parse cannot afford it (unmatched_openers.hpp), like any
// other opener typed there: the namespace then wraps nothing. Its word is given the type of a
// plain name before the parse, so that a body reads the head as words and the brace as an
// empty block of its own; outside bodies it is the same empty block, with no definition in it.
//
// Only a head whose brace the pairing closed so is read this way: a namespace that holds code
// keeps its word, and after a body whose closing brace is not written yet it is read as before.

#include <cstddef>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/unmatched_openers.hpp"

namespace hotspots_lumora::languages {

// Gives each `namespace` of the tokens of `input` whose head (a name, or none) ends at a brace
// the pairing closed where it stands the type ID of `Recognizer` (a lexer or parser of the C
// and C++ token set). Marking twice marks the same.
template <class Recognizer>
void unname_emptied_namespaces(antlr4::TokenStream* input) {
  auto* stream = dynamic_cast<antlr4::BufferedTokenStream*>(input);
  if (stream == nullptr) return;
  const std::vector<antlr4::Token*>& tokens = stream->getTokens();
  for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
    if (tokens[i]->getType() != Recognizer::NAMESPACE) continue;
    std::size_t brace = i + 1;
    const std::size_t name = tokens[brace]->getType();
    if (name == Recognizer::ID || name == Recognizer::SCOPED_NAME) ++brace;
    if (brace + 1 >= tokens.size() || tokens[brace]->getType() != Recognizer::LeftBrace ||
        !is_supplied_closer(tokens[brace + 1])) {
      continue;
    }
    if (auto* writable = dynamic_cast<antlr4::WritableToken*>(tokens[i])) writable->setType(Recognizer::ID);
  }
}

}  // namespace hotspots_lumora::languages
