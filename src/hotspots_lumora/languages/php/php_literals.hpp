#pragma once

// PHP's here-documents for LiteralReadingLexer: `<<<X`, `<<<"X"` (heredoc) and `<<<'X'`
// (nowdoc), the body up to the closing identifier, which may be indented and may be followed
// by code on its line (`X;`, `X, $y);`).

#include "PHPComplexityLexer.h"
#include "PHPLexer.h"
#include "PHPNestedComplexityLexer.h"
#include "hotspots_lumora/languages/literal_reading_lexer.hpp"
#include "hotspots_lumora/languages/quoted_literals.hpp"

namespace hotspots_lumora::languages {

struct PhpLiterals {
  quoting::Reading read(const quoting::Position& at) const;
};

using PhpTextLexer = LiteralReadingLexer<generated::PHPLexer, PhpLiterals>;
using PhpComplexityTextLexer = LiteralReadingLexer<generated::PHPComplexityLexer, PhpLiterals>;
using PhpNestedComplexityTextLexer = LiteralReadingLexer<generated::PHPNestedComplexityLexer, PhpLiterals>;

}  // namespace hotspots_lumora::languages
