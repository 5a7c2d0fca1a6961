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
//
// In C the word may also be a name after `struct`; the same pass gives it the type of one.

#include <cstddef>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"

namespace hotspots_lumora::languages {

// The index of the brace that ends the namespace head after the `namespace` at `i`, or 0. The
// head may hold more than a name: a scoped one (`a::inline b`), attributes (`[[deprecated]]`),
// macros or attributes with their arguments (`fmt FMT_VISIBILITY("default")`, `v1 ABI_TAG(x)`,
// `__attribute__((visibility("default")))`),
// their parentheses paired; no ';', no other parenthesis, brace or directive stands in it.
template <class Recognizer>
std::size_t namespace_head_brace(const std::vector<antlr4::Token*>& tokens, std::size_t i) {
  for (std::size_t k = i + 1; k < tokens.size(); ++k) {
    switch (tokens[k]->getType()) {
      case Recognizer::LeftBrace:
        return k;
      case Recognizer::ID:
      case Recognizer::GROUP_SPECIFIER:
        if (k + 1 < tokens.size() && tokens[k + 1]->getType() == Recognizer::LeftParen) {
          for (std::size_t depth = 0; ++k < tokens.size();) {
            const std::size_t t = tokens[k]->getType();
            if (t == Recognizer::LeftParen) ++depth;
            if (t == Recognizer::RightParen && --depth == 0) break;
            if (t == Recognizer::LeftBrace || t == Recognizer::RightBrace || t == Recognizer::SEMICOLON) return 0;
          }
        }
        break;
      case Recognizer::LeftParen:
      case Recognizer::RightParen:
      case Recognizer::RightBrace:
      case Recognizer::SEMICOLON:
      case Recognizer::NAMESPACE:
      case Recognizer::EXTERN_C:
      case Recognizer::PRE_PROC_IF:
      case Recognizer::PRE_PROC_IFDEF:
      case Recognizer::PRE_PROC_IFNDEF:
      case Recognizer::PRE_PROC_IN_PLACE:
      case Recognizer::PRE_PROC_TEST_HEADS:
      case Recognizer::PRE_PROC_ELSE:
      case Recognizer::PRE_PROC_ELIF:
      case Recognizer::PRE_PROC_ENDIF:
      case antlr4::Token::EOF:
        return 0;
      default:
        break;
    }
  }
  return 0;
}

// Gives each `namespace` of the tokens of `input` whose head (see namespace_head_brace) ends at
// a brace the pairing closed where it stands the type ID of `Recognizer` (a lexer or parser of
// the C and C++ token set). So too the word right after `struct`: C's `struct namespace
// *find(...)`, where it is a name, and the scan's signatures hold no `namespace`. Marking
// twice marks the same.
template <class Recognizer>
void unname_emptied_namespaces(antlr4::TokenStream* input) {
  auto* stream = dynamic_cast<antlr4::BufferedTokenStream*>(input);
  if (stream == nullptr) return;
  const std::vector<antlr4::Token*>& tokens = stream->getTokens();
  for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
    if (tokens[i]->getType() != Recognizer::NAMESPACE) continue;
    if (i == 0 || tokens[i - 1]->getType() != Recognizer::STRUCT) {
      const std::size_t brace = namespace_head_brace<Recognizer>(tokens, i);
      if (brace == 0 || brace + 1 >= tokens.size() || !is_supplied_closer(tokens[brace + 1])) continue;
    }
    if (auto* writable = dynamic_cast<antlr4::WritableToken*>(tokens[i])) writable->setType(Recognizer::ID);
  }
}

}  // namespace hotspots_lumora::languages
