#pragma once

// The listeners of the Perl scan grammar: the function scan, the argument measure and the
// cohesion measure, which read the same grammar from the same start rule; and the counters
// walked over the Perl measure grammars' trees.

#include <algorithm>
#include <string>
#include <vector>

#include "PerlBaseListener.h"
#include "PerlComplexityBaseListener.h"
#include "PerlComplexityParser.h"
#include "PerlNestedComplexityBaseListener.h"
#include "PerlNestedComplexityParser.h"
#include "PerlParser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"
#include "hotspots_lumora/languages/perl/perl_lexer.hpp"
#include "hotspots_lumora/languages/perl/perl_predictions.hpp"

namespace hotspots_lumora::languages {

template <class Listener, class Lexer = PerlTwinLexer>
auto perl_translation_unit_spec() {
  return parser_spec<Lexer, PerlScanParser, Listener>(
      [](generated::PerlParser& p) { return p.translationunit(); });
}

// The record of one declaration, or nothing where error recovery left it without its name,
// braces or body.
void add_perl_function(std::vector<FunctionDefinition>& functions,
                       generated::PerlParser::Function_declarationContext* ctx);

// The function scan of Perl files: every named subroutine at the top level, by its name as
// written (packages do not qualify it), with the statements between its braces as body. A
// prototype or signature belongs to neither.
class PerlFunctionListener
    : public FunctionListener<PerlFunctionListener, generated::PerlBaseListener, generated::PerlParser> {
  // With no syntax error behind the tree, each function standing on lines of its own carries
  // its arguments (the argument measure reads such a function's lines with this grammar).
  void read(Parser::Function_declarationContext* ctx);

 public:
  // Declarations stand only at the top level of the file.
  using Walk = RuleSwitch<OnEnter<Parser::RuleFunction_declaration, &PerlFunctionListener::read>,
                          EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression,
                                     Parser::RuleTop_level_block_statement>>;
};

namespace arguments {

// The arguments of Perl functions, by their texts with the sigil: each parameter of a
// signature or prototype, each variable a list assignment from @_ unpacks, and each variable
// assigned from one element $_[N]. Each distinct text counts once, in the order first met;
// `shift` is not read. Perl declares no types, so the text stands as the type name; it is
// never primitive.
class PerlMethodArgumentsExtractor
    : public ArgumentExtractor<PerlMethodArgumentsExtractor, generated::PerlBaseListener, generated::PerlParser> {
  void record(antlr4::ParserRuleContext* ctx) {
    std::string text = node_text(ctx);
    const auto same = [&text](const ArgumentDescription& a) { return a.typeName() == text; };
    if (std::none_of(arguments_.begin(), arguments_.end(), same)) arguments_.emplace_back(std::move(text));
  }

 public:
  // Through declarations, their parameter lists and bodies; single tokens hold nothing.
  using Walk = RuleSwitch<
      OnEnter<Parser::RuleFunction_param, &PerlMethodArgumentsExtractor::record>,
      OnEnter<Parser::RuleOne_arg, &PerlMethodArgumentsExtractor::record>,
      Skips<Parser::RuleAnything, Parser::RuleGlobal_variable, Parser::RuleScoped_variable, Parser::RuleFunction_name>>;
};

}  // namespace arguments

namespace cohesion {

// The functions and fields of a Perl file for its cohesion: the function scan's records, and
// every package variable declared with `our` at the top level, by its name without the sigil.
class PerlCohesionPropertiesListener
    : public CohesionListener<PerlCohesionPropertiesListener, generated::PerlBaseListener, generated::PerlParser> {
  void read_function(Parser::Function_declarationContext* ctx) { add_perl_function(functions_.getFunctions(), ctx); }
  void read_field(Parser::Global_variable_nameContext* ctx) { add_field(node_text(ctx)); }

  using Self = PerlCohesionPropertiesListener;

 public:
  // Declarations stand at the top level or in its blocks, package variables at the top level.
  using Walk = RuleSwitch<OnEnter<Parser::RuleFunction_declaration, &Self::read_function>,
                          OnEnter<Parser::RuleGlobal_variable_name, &Self::read_field>,
                          EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression,
                                     Parser::RuleTop_level_block_statement, Parser::RuleGlobal_variable>>;
};

}  // namespace cohesion

// The decisions of one Perl text: one per `complexity` node of the PerlComplexity tree (for,
// foreach, while, until, goto, if, else, elsif, unless, case and the logical operators). The 1
// every function has of its own is added by the caller.
class PerlComplexityCounter
    : public DecisionCounter<generated::PerlComplexityBaseListener, generated::PerlComplexityParser> {};

// The nesting of Perl code, from the PerlNestedComplexity tree: every `complexity` node (if,
// elsif, unless, while, until, switch and for with a condition; for my, foreach, else and
// do ... while) is a construct entered and left, every `conditional_operator` of a condition a
// counted operator. Single tokens and braced names hold neither and are not entered.
class PerlNestedComplexityCounter
    : public NestingCounter<generated::PerlNestedComplexityBaseListener, generated::PerlNestedComplexityParser,
                            generated::PerlNestedComplexityParser::RuleAnything,
                            generated::PerlNestedComplexityParser::RuleVariable_block_style> {};

}  // namespace hotspots_lumora::languages
