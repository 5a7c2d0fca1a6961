#pragma once

// Hand-written twins of the Java grammars' lexers: of the complexity, nesting and assertion
// grammars, for the measures that read tokens without a parser, and of the token set the function-scan and
// cohesion grammars share, whose tokens a parser of those grammars reads through
// JavaScanLexer. They give exactly the generated lexers' tokens (types, character spans,
// lines, columns), with the same refusal of runaway bracket nesting, at a fraction of the
// cost and without the parse lock: the generated lexers walk the runtime's shared DFA for
// every character and allocate a token object each.
//
// The generated lexers take, at each position, the longest match of any rule, the earlier rule
// on a tie. Two rules need care: a string literal `"` (escape | not a line break)*? `"` may
// end at a quote an escape could also take, and then a longer reading through that escape wins
// (`"a\"b"` is one literal, `"\"` alone at a line end is one too); block comments and text
// blocks end at the first closing delimiter.

#include <cstddef>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/scans/member_rescan.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"

namespace hotspots_lumora::languages {

// The complexity lexer's tokens of `text`, EOF last. Throws NestingTooDeep as a lexing for a
// parse would; observes cancellation.
std::vector<LexedToken> lex_java_complexity(std::string_view text);

// The nesting lexer's tokens of `text`, EOF last; the same refusals.
std::vector<LexedToken> lex_java_nesting(std::string_view text);

// What the complexity count reads of the complexity lexer's tokens: their types, EOF last.
// The same refusals.
std::vector<std::size_t> java_complexity_types(std::string_view text);

// What the nesting scan reads of the nesting lexer's tokens: types and lines, EOF last. The
// same refusals.
std::vector<NestingToken> java_nesting_tokens(std::string_view text);

// The function-scan and cohesion lexers' tokens of decoded text, EOF last; the same refusals.
std::vector<LexedToken> lex_java_scan(std::u32string_view chars);

// The assertion-block lexer's tokens of decoded text, EOF last; the same refusals.
std::vector<LexedToken> lex_java_assertions(std::u32string_view chars);

// The same tokens as the assertion blocks read them: each run of lone characters that abut
// one another as one token of their span. A block is the text of its tokens, and only the
// word and the semicolon shape it, so the runs read alike; a body is mostly such characters.
std::vector<LexedToken> java_assertion_tokens(std::u32string_view chars);

// The scan tokens as a generated parser reads them: in a ParserSpec, in place of the
// generated JavaMicroLexer or JavaCohesionLexer.
class JavaScanLexer final : public LexedTokenSource {
 public:
  // Lexes the text and nothing else: the scan, cohesion and argument parses of a text share one reading.
  static constexpr bool kTokensOfTextAlone = true;
  explicit JavaScanLexer(LenientInputStream* chars) : LexedTokenSource(chars, lex_java_scan, nullptr, true) {}
};

// The scan tokens of `text` as the member rescan compares them (EOF left out): those the
// parser reads through JavaScanLexer, without a token object each.
std::vector<RescanToken> java_scan_rescan_tokens(std::string_view text);

// The same tokens with what the relexing of a next edit takes from them: those of `new_text`
// lexed from `old` (this function's lexing of `old_text`) where given, else from nothing: from
// the old tokens where the lexing cannot have changed, before the edit's line and after the
// point where the lexing of the new text meets the old one's again (the lexer reads forward
// only, so from a token the two texts start alike both lexings go on alike to their ends).
// Besides the tokens it keeps the nesting count every few tokens, so that a relexing counts
// only around the edit, where the whole text's count was read again on each edit.
RescanLexing java_scan_relexing(std::string_view old_text, const RescanLexing* old, std::string_view new_text);

// How the Java scans read one function alone (member_rescan.hpp).
MemberRescan java_member_rescan();

}  // namespace hotspots_lumora::languages
