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

#include "hotspots_lumora/languages/cpp/token_window.hpp"
#include "hotspots_lumora/languages/cpp/unbalanced_conditionals.hpp"
#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"

namespace hotspots_lumora::languages {

// The index of the brace that ends the namespace head after the `namespace` at `i`, or 0. The
// head may hold more than a name: a scoped one (`a::inline b`), attributes (`[[deprecated]]`),
// macros or attributes with their arguments (`fmt FMT_VISIBILITY("default")`, `v1 ABI_TAG(x)`,
// `__attribute__((visibility("default")))`),
// their parentheses paired; no ';', no other parenthesis, brace or directive stands in it.
template <class Recognizer>
std::size_t namespace_head_brace(const std::vector<antlr4::Token*>& tokens, std::size_t i) {
  using R = Recognizer;
  const auto la = [&](ssize_t k) { return tokens[static_cast<std::size_t>(k)]->getType(); };
  const auto last = static_cast<ssize_t>(tokens.size()) - 1;
  for (ssize_t k = static_cast<ssize_t>(i) + 1; k <= last; ++k) {
    const std::size_t t = la(k);
    if (t == R::LeftBrace) return static_cast<std::size_t>(k);
    if ((t == R::ID || t == R::GROUP_SPECIFIER) && k < last && la(k + 1) == R::LeftParen) {
      k = token_window::paired_close(la, k + 1, last, R::LeftParen, R::RightParen, token_window::brace_or_end<R>);
      if (k == 0) return 0;
    } else if (token_window::brace_or_end<R>(t) || t == R::LeftParen || t == R::RightParen || t == R::NAMESPACE ||
               t == R::EXTERN_C || token_window::conditional_directive<R>(t) || t == R::PRE_PROC_IN_PLACE ||
               t == R::PRE_PROC_TEST_HEADS) {
      return 0;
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
  auto* stream = buffered_stream(input);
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
