#pragma once

// The listeners of the PHP scan grammar: the function scan's, the argument measure's and the
// cohesion measure's, with the parse entry they share and the cohesion measure's field matcher;
// and the counters walked over the PHP measure grammars' trees.

#include <string>
#include <string_view>
#include <vector>

#include "PHPBaseListener.h"
#include "PHPComplexityBaseListener.h"
#include "PHPComplexityParser.h"
#include "PHPNestedComplexityBaseListener.h"
#include "PHPNestedComplexityParser.h"
#include "PHPParser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"
#include "hotspots_lumora/languages/php/php_lexers.hpp"
#include "hotspots_lumora/languages/prediction/closed_at_end.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

// The start rule all three read over the whole file. A text that ends inside blocks (a buffer
// being typed) failed the fast stage at its end; the full-context stage read on to the end of
// the text at many of its decisions, and its recovery lost the function left open. Where no
// '}' closes more than was opened and the blocks left open are being typed, the text is read
// with them closed after its last token, and the fast stage takes it whole, the open function
// running to the last line.
inline const auto php_translationunit =
    closing_open_at_end<generated::PHPParser::LeftBrace, generated::PHPParser::RightBrace>(
        [](generated::PHPParser& parser) { return parser.translationunit(); });

// The parser predicts over the shared simulator: the engine's answers, read from the decisions'
// caches where they hold them.
using PhpScanParser = PredictingParser<generated::PHPParser, TypedClosureSimulator>;

template <class Listener>
auto php_translation_unit_spec() {
  return parser_spec<PhpScanLexer, PhpScanParser, Listener>([](PhpScanParser& p) { return php_translationunit(p); });
}

// The rules below which a walk by rule index can meet a class or a function: the file, its
// items, the blocks at the top level and class bodies hold them; names, headers, single tokens
// and function scopes do not.
using PhpDeclarationsBelow =
    EntersOnly<generated::PHPParser::RuleTranslationunit, generated::PHPParser::RuleGlobal_expression,
               generated::PHPParser::RuleExpression, generated::PHPParser::RuleTop_level_block_statement,
               generated::PHPParser::RuleClass_body>;

// The function scan of PHP files: methods of named classes, qualified by the enclosing class
// names joined with "." ("Shape.area"), and function declarations outside classes (standalone
// functions, trait and enum methods, closures assigned to a name), named exactly as written
// ("main", "$handler"). Bodies are the function scope's tokens: parameters, return type and
// braced body.
class PhpFunctionListener
    : public FunctionListener<PhpFunctionListener, generated::PHPBaseListener, generated::PHPParser> {
  void read_member(Parser::Member_functionContext* ctx);
  void read_function(Parser::Function_declarationContext* ctx);
  void add(antlr4::ParserRuleContext* ctx, std::string name, antlr4::tree::ParseTree* scope);

  ScopeContexter class_scope_{"."};

  using Self = PhpFunctionListener;

 public:
  // With no syntax error behind the tree, each function standing on lines of its own (its
  // modifiers aside) carries its formal arguments: the argument measure's grammar is this one.
  using Walk =
      RuleSwitch<NamedScope<Parser::RuleClass_block, &Parser::Class_blockContext::class_name, &Self::class_scope_>,
                 OnEnter<Parser::RuleMember_function, &Self::read_member>,
                 OnEnter<Parser::RuleFunction_declaration, &Self::read_function>, PhpDeclarationsBelow>;
};

namespace arguments {

// The formal arguments of PHP functions, by their declared types as written ("int",
// "?string", "int|string", "\App\Model"), "dynamic" for a parameter without a type.
// Attributes, modifiers, by-reference marks and default values are not read.
class PHPMethodArgumentsExtractor
    : public ArgumentExtractor<PHPMethodArgumentsExtractor, generated::PHPBaseListener, generated::PHPParser> {
  void read(Parser::Function_paramContext* ctx);

 public:
  // Parameters stand in the declarations of the top level, of classes and of function scopes;
  // bodies, blocks, names and single tokens hold none.
  using Walk =
      RuleSwitch<OnEnter<Parser::RuleFunction_param, &PHPMethodArgumentsExtractor::read>,
                 EntersOnly<Parser::RuleTranslationunit, Parser::RuleGlobal_expression, Parser::RuleExpression,
                            Parser::RuleTop_level_block_statement, Parser::RuleClass_block, Parser::RuleClass_body,
                            Parser::RuleMember_function, Parser::RuleFunction_declaration, Parser::RuleFunction_scope,
                            Parser::RuleFunction_definition_params_list>>;
};

}  // namespace arguments

namespace cohesion {

// The functions and fields of a PHP file, for its cohesion. Methods of named classes
// ("Repo.save") and function declarations (named as written) are functions, and so is all
// code outside functions and classes, as one more function "<global>" at the end of the list.
// Untyped properties with an access modifier and variables assigned at the top level are
// fields, their "$" signs escaped ("\$items") so that a field is a pattern for its own name.
class PHPCohesionPropertiesListener
    : public CohesionListener<PHPCohesionPropertiesListener, generated::PHPBaseListener, generated::PHPParser> {
  void read_function(Parser::Function_declarationContext* ctx);
  void read_member(Parser::Member_functionContext* ctx);
  void read_field(Parser::Variable_fieldContext* ctx);
  void read_global_code(Parser::Global_anythingContext* ctx) { global_code_.push_back(node_text(ctx)); }

  ScopeContexter class_scope_{"."};
  std::vector<std::string> global_code_;

  using Self = PHPCohesionPropertiesListener;

 public:
  // A new list on every call: the functions found, then the global function, whose body is
  // the texts of the code outside functions and classes joined with single blanks.
  std::vector<FunctionDefinition> getFunctions();

  // The walk descends only where functions, classes, fields and top-level tokens can stand;
  // function scopes, class headers and blocks in class bodies hold none of them.
  using Walk =
      RuleSwitch<NamedScope<Parser::RuleClass_block, &Parser::Class_blockContext::class_name, &Self::class_scope_>,
                 OnEnter<Parser::RuleFunction_declaration, &Self::read_function>,
                 OnEnter<Parser::RuleMember_function, &Self::read_member>,
                 OnEnter<Parser::RuleVariable_field, &Self::read_field>,
                 OnEnter<Parser::RuleGlobal_anything, &Self::read_global_code>,
                 EntersOnly<Parser::RuleTranslationunit, Parser::RuleGlobal_expression, Parser::RuleExpression,
                            Parser::RuleTop_level_block_statement, Parser::RuleClass_body,
                            Parser::RuleInstance_or_class_variable, Parser::RuleGlobal_variable>>;
};

}  // namespace cohesion

// Whether a PHP function body uses a field. The cohesion listener names fields with their
// "$" escaped ("\$total"), so the field is itself a pattern: the body matches when the field
// stands after the start, a character that ends names or "return" and before a character that
// ends names ("return$total;"), or when "$this->" and the field's bare name stand there
// ("$this->total;"). Blanks around the arrow are not allowed. PHP's names take every character
// beyond ASCII: only ASCII characters but word characters end one.

// Both patterns of a field are compiled once and reused while the same field is matched
// against one function after the other (per thread). A field that is no valid pattern
// throws veltarion::util::PatternSyntaxError; a match over its limit is no match.
bool php_reference_to(std::string_view field, std::string_view body);

// The decisions of one PHP text: one per `complexity` node of the PHPComplexity tree (for,
// foreach, while, catch, throw, goto, if, elseif, case, '&&', '||'). The 1 every function
// has of its own is added by the caller.
class PHPComplexityCounter
    : public DecisionCounter<generated::PHPComplexityBaseListener, generated::PHPComplexityParser> {};

// The nesting of PHP code, from the PHPNestedComplexity tree: if, elseif, else, switch and
// the loops, in the brace and in the colon form, are constructs; the '&&' and '||' of their
// conditions the counted operators. Single tokens, one-statement bodies and for and foreach
// header parts hold neither and are not entered.
class PHPNestedComplexityCounter
    : public NestingCounter<generated::PHPNestedComplexityBaseListener, generated::PHPNestedComplexityParser,
                            generated::PHPNestedComplexityParser::RuleAnything,
                            generated::PHPNestedComplexityParser::RulePlain_line,
                            generated::PHPNestedComplexityParser::RuleFor_loop_part,
                            generated::PHPNestedComplexityParser::RuleFor_each_loop_part> {};

}  // namespace hotspots_lumora::languages
