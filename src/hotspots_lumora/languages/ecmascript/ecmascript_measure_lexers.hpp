#pragma once

// Hand-written twins of the JavaScript/TypeScript complexity and nesting grammars' lexers, for
// the measures that count their tokens without a parser, and of the function-scan grammar's
// lexer, whose tokens the scan and argument parses read through EcmaScriptScanLexer. They give exactly the generated
// lexers' tokens (types, character spans, lines), with the same refusal of runaway bracket
// nesting, at a fraction of the cost and without the parse lock: a generated lexer walks the
// runtime's shared DFA for every character, and in a fresh process builds that DFA first
// (most of a one-shot review of a small file went to building the DFAs of the measures'
// lexers and parsers).
//
// The generated lexers take, at each position, the longest match of any rule, the earlier rule
// on a tie. The rules that need care: the quoted texts, whose non-greedy bodies may end at a
// quote an escape could also take ("a\"b" is one literal); a regular expression, which ends
// at its first '/' outside a character class and not escaped, and whose first character may
// be a '*' or a line break, so that a comment on one line is one as long and, written first,
// wins the tie; and a quoted character, which as a skipped token outruns a shorter quoted
// text (''' is skipped whole).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"

namespace hotspots_lumora::languages {

// The complexity lexer's tokens of decoded text, EOF last. Throws NestingTooDeep as a lexing
// for a parse would; observes cancellation.
std::vector<LexedToken> lex_ecmascript_complexity(std::u32string_view chars);

// The nesting lexer's tokens of decoded text, EOF last; the same refusals.
std::vector<LexedToken> lex_ecmascript_nesting(std::u32string_view chars);

// The function-scan lexer's tokens of decoded text, EOF last; the same refusals.
std::vector<LexedToken> lex_ecmascript_scan(std::u32string_view chars);

// The characters the reading of markup reads in the function-scan lexer's lexing of decoded
// text: markup left open is read a bounded number of times, not once for every '<' that might
// open an element.
std::size_t ecmascript_markup_steps(std::u32string_view chars);

// What names the function-scan lexer's grammar and vocabulary (as the generated lexer would).
const antlr4::Recognizer* ecmascript_scan_lexer_twin();

// The assertion lexer's tokens of decoded text, EOF last; the same refusals. Test files hold
// an assertion word in most function bodies, so most of their bodies are lexed by it.
std::vector<LexedToken> lex_ecmascript_assertions(std::u32string_view chars);

// The generated assertion lexer these tokens are the twin of.
const antlr4::Recognizer* ecmascript_assertion_lexer_twin();

// The generated nesting lexer lex_ecmascript_nesting's tokens are the twin of: it names the
// grammar whose openers the parse pairs and closes, as the generated lexer would.
const antlr4::Recognizer* ecmascript_nesting_lexer_twin();

// The function-scan lexer's tokens with the keywords that name an object's members made
// names (plain_in_context.hpp): of a whole file, and of a function's own lines, where a
// keyword first in the text may be the function's name.
std::vector<LexedToken> lex_ecmascript_scan_of_file(std::u32string_view chars);
std::vector<LexedToken> lex_ecmascript_scan_of_own_lines(std::u32string_view chars);

// The tokens as a generated parser reads them, in place of the generated lexers: the scan's
// (ECMAScriptLexer's), as the function scan reads a file and as the argument measure reads a
// function's own lines; the nesting lexer's, which the nesting grammar reads where the nesting
// scan declines (text being typed, mostly), whose generated lexer would cost each token a walk
// of its start state, never cached; and the assertion lexer's.
using EcmaScriptScanLexer = LexedBy<lex_ecmascript_scan, ecmascript_scan_lexer_twin>;
using EcmaScriptFileScanLexer = LexedBy<lex_ecmascript_scan_of_file, ecmascript_scan_lexer_twin>;
using EcmaScriptOwnLinesScanLexer = LexedBy<lex_ecmascript_scan_of_own_lines, ecmascript_scan_lexer_twin>;
using EcmaScriptNestingLexer = LexedBy<lex_ecmascript_nesting, ecmascript_nesting_lexer_twin>;
using EcmaScriptAssertionLexer = LexedBy<lex_ecmascript_assertions, ecmascript_assertion_lexer_twin>;

// A function's lines can stop inside its body: the head of a factory, its lines up to its
// first inner function, is measured on its own. Read as it stands, such a text ends in an
// unclosed block, which no grammar of the language accepts: every measure would take the
// full-context pass and read it through error recovery. Measured with its blocks closed at
// its end, it parses at once.
//
// `text` with a '}' added at its end for every '{' it leaves open, as `Lexer` reads braces
// (those in literals and comments do not count) and as the parse of the closed text reads
// them (braces alone; a brace typed inside a call is closed where it stands once there are
// more of them than the parse keeps open); a text whose braces balance comes back unchanged.
template <class Lexer>
std::string with_open_braces_closed_as(std::string_view text) {
  const std::size_t unclosed = lex_tokens<Lexer>(text, [](const std::vector<antlr4::Token*>& tokens) {
    const auto* chars = dynamic_cast<const LenientInputStream*>(tokens.back()->getInputStream());
    return chars != nullptr ? braces_left_open(tokens, chars->text()) : 0;
  });
  if (unclosed == 0) return std::string(text);
  // After a line break, so that a line comment at the end cannot take the braces.
  std::string closed;
  closed.reserve(text.size() + 1 + unclosed);
  closed.append(text).append(1, '\n').append(unclosed, '}');
  return closed;
}

}  // namespace hotspots_lumora::languages
