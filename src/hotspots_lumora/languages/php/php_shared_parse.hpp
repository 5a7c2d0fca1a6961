#pragma once

// The PHP function scan, the argument measure and the cohesion measure read the same grammar
// from the same start rule over the whole file.
//
// A text that ends inside blocks (a buffer being typed) failed the fast stage at its end; the
// full-context stage read on to the end of the text at many of its decisions, and its
// recovery lost the function left open. Where no '}' closes more than was opened and the
// blocks left open are being typed, the text is read with them closed after its last token,
// and the fast stage takes it whole, the open function running to the last line.

#include <cstddef>

#include "PHPParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/closed_at_end.hpp"
#include "hotspots_lumora/languages/php/php_lexers.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

inline generated::PHPParser::TranslationunitContext* php_translationunit(generated::PHPParser& parser) {
  constexpr std::size_t kClosers[] = {generated::PHPParser::RightBrace};
  close_open_at_end(parser, generated::PHPParser::LeftBrace, kClosers);
  return parser.translationunit();
}

// The parser predicts over the shared simulator: the engine's answers, read from the decisions'
// caches where they hold them.
using PhpScanParser = PredictingParser<generated::PHPParser, TypedClosureSimulator>;

template <class Listener>
auto php_translation_unit_spec() {
  return parser_spec<PhpScanLexer, PhpScanParser, Listener>([](PhpScanParser& p) { return php_translationunit(p); });
}

}  // namespace hotspots_lumora::languages
