#pragma once

// The BrightScript complexity and nesting measures: the counters walked over the grammar's
// measure trees, the one lexing of a text both readings share (kept_lexing.hpp, with the
// hand-written twin of the generated lexer), and the nesting scan in front of the nesting parse.
//
// The nesting scan reads a text's nesting in one pass over its tokens, as the nesting parse records
// it, without building its tree of a node or more per token: its choices are those the parse's
// predictions make from the same tables of the whole text (brightscript_block_parser.hpp), a
// one-line IF running to the THEN its line's statement follows. It declines where the parse
// would ask its engine, where brackets do not pair (the parse closes such openers first) and
// past the depth where the parse gives up.

#include <optional>
#include <string>
#include <string_view>

#include "BrightScriptBaseListener.h"
#include "BrightScriptLexer.h"
#include "BrightScriptParser.h"
#include "hotspots_lumora/languages/brightscript/brightscript_lexer.hpp"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

struct BrightScriptMeasureLexingTag {};
using BrightScriptMeasureLexer =
    KeptLexingSource<generated::BrightScriptLexer, BrightScriptMeasureLexingTag, &lex_brightscript>;

// The decisions of one BrightScript text: one per `complexity` node of the
// `cyclomatic_complexity` tree (FOR, WHILE, GOTO, CATCH, IF, ELSEIF, AND, OR and the ternary
// '?'). The FOR, WHILE or IF of END FOR, END WHILE and END IF belongs to the closer and counts
// nothing. The 1 every function has of its own is added by the caller.
class BrightScriptComplexityCounter
    : public FlatDecisionCounter<generated::BrightScriptBaseListener, generated::BrightScriptParser,
                                 generated::BrightScriptParser::RuleComplexity,
                                 generated::BrightScriptParser::RuleCyclomatic_complexity,
                                 generated::BrightScriptParser::RuleCyclomatic_complexity_expression> {};

// The nesting of BrightScript code, from the `nested_complexity` tree: every
// `nested_complexity_element` (a FOR or WHILE loop with its closer, a one-line IF up to the
// THEN its line's statement follows, an IF closed by END IF) is a block one level deeper than the
// constructs around it. The grammar marks no operators of conditions, so there are never
// complex conditionals.
class BrightScriptNestedComplexityCounter
    : public NestingTable<BrightScriptNestedComplexityCounter, generated::BrightScriptBaseListener,
                          generated::BrightScriptParser> {
 public:
  // The walk descends through constructs and their bodies; a one-line IF and a plain token
  // hold no construct.
  using Walk = RuleSwitch<Nests<Parser::RuleNested_complexity_element>,
                          EntersOnly<Parser::RuleNested_complexity, Parser::RuleNested_complexity_expression,
                                     Parser::RuleFor_loop, Parser::RuleWhile_loop, Parser::RuleMulti_line_if>>;
};

// The nesting of a text, over the tokens the nesting parse reads (lexed once with the complexity
// count's), or nothing where the scan declines. Throws where the parse's lexing and nesting
// check would; observes cancellation as the parse would.
std::optional<recommendations::complexity::NestingResult> scan_brightscript_nesting_text(std::string_view text);

// The nesting grammar's own parse function.
recommendations::complexity::NestedComplexityParser brightscript_nesting_grammar_parser(std::string id);

// The BrightScript nesting parse function: the scan, and the grammar's parse where it declines.
recommendations::complexity::NestedComplexityParser brightscript_nesting_parser(const std::string& id);

}  // namespace hotspots_lumora::languages
