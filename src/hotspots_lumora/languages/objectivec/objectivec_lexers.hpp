#pragma once

// Hand-written twins of the Objective-C lexers: the shared token set (ObjectiveCSharedRulesLexer)
// as the function scan's lexer (ObjectiveCMicroLexer) and the argument grammar's
// (ObjectiveCMethodArgumentsLexer) give it, and the nesting lexer (ObjectiveCNestedComplexity).
// The same tokens (types, spans, lines, columns) in one loop over the decoded text, without the
// runtime's lexer DFA walk over every character or a token object each: the scan lexes every
// file whole, the argument and nesting measures every function's text again, and through the
// generated lexers those walks were half of an Objective-C folder's instructions.

#include <string_view>
#include <vector>

#include "ObjectiveCMethodArgumentsLexer.h"
#include "ObjectiveCMicroLexer.h"
#include "ObjectiveCNestedComplexityLexer.h"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

// The function scan's tokens of decoded text, EOF last; the same refusal of runaway bracket
// nesting (NestingTooDeep) and the same observing of cancellation.
std::vector<LexedToken> lex_objectivec_micro(std::u32string_view chars);
// The argument grammar's tokens, alike.
std::vector<LexedToken> lex_objectivec_arguments(std::u32string_view chars);
// The nesting grammar's tokens, alike.
std::vector<LexedToken> lex_objectivec_nesting(std::u32string_view chars);

// The scan's tokens as its parser reads them, in place of the generated ObjectiveCMicroLexer.
using ObjectiveCScanLexer = TwinLexingSource<generated::ObjectiveCMicroLexer, lex_objectivec_micro>;

// The argument grammar's tokens, in place of the generated ObjectiveCMethodArgumentsLexer.
using ObjectiveCArgumentsLexer = TwinLexingSource<generated::ObjectiveCMethodArgumentsLexer, lex_objectivec_arguments>;

// The nesting tokens, in place of the generated ObjectiveCNestedComplexityLexer.
using ObjectiveCNestingLexer = TwinLexingSource<generated::ObjectiveCNestedComplexityLexer, lex_objectivec_nesting>;

}  // namespace hotspots_lumora::languages
