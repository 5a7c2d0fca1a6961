#pragma once

// The nesting parse of a grammar whose start rule is `method`, for the languages whose scan
// declines a text that ends inside blocks (a buffer being typed): the grammar's fast stage
// failed at its end and the full-context stage read to the end of the text at many decisions,
// so the blocks being typed (openers of type `Opener`, closed by `Closers`) are read as closed
// after the last token instead, where the recovery closed them.

#include <cstddef>
#include <string>
#include <utility>

#include "hotspots_lumora/languages/prediction/closed_at_end.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::recommendations::complexity {

template <class Lexer, class Parser, class Counter, std::size_t Opener, std::size_t... Closers>
NestedComplexityParser closed_at_end_nested_parser_for(std::string id) {
  return make_nested_parser<Lexer, Parser, Counter>(
      std::move(id), languages::closing_open_at_end<Opener, Closers...>([](Parser& p) { return p.method(); }));
}

}  // namespace hotspots_lumora::recommendations::complexity
