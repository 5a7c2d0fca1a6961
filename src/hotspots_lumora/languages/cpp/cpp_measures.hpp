#pragma once

// The C-family measures of one function's text: the decisions (C, C++ and Objective-C), the
// nesting of each variant of a body under conditional compilation, the formal arguments and the
// assertion runs (C and C++).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CStyleComplexityBaseListener.h"
#include "CStyleComplexityParser.h"
#include "CStyleNestedComplexityBaseListener.h"
#include "CStyleNestedComplexityParser.h"
#include "CppConsecutiveAssertionsBaseListener.h"
#include "CppConsecutiveAssertionsParser.h"
#include "CppMethodArgumentsBaseListener.h"
#include "CppMethodArgumentsParser.h"
#include "hotspots_lumora/languages/arguments/c_family_fun_arg.hpp"
#include "hotspots_lumora/languages/cpp/typed_namespaces.hpp"
#include "hotspots_lumora/languages/cpp/unbalanced_conditionals.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

// The decisions of one C, C++ or Objective-C text counted in one pass over the tokens of the
// CStyleComplexity lexer (lex_cstyle_complexity, cpp_lexers.hpp), as the grammar's parse counts
// its `complexity` nodes: a for, foreach, while or if after a blank or a line break and before
// an optional blank and '(', or an `if consteval` (`if !consteval`) after one; a case after one
// and before a blank; a default after one and before an optional blank and ':'; a catch before
// an optional blank and '('; a throw or goto before a blank; a continue before an optional
// blank and ';'; and each '&&', '||' and '?', but an '&&' that declares a reference
// (declared_references.hpp). The complexity parse function of the C family.
recommendations::ComplexityParser cstyle_complexity_parser(std::string id);

// The grammar's reading of the same: one decision per `complexity` node of the CStyleComplexity
// tree. The 1 every function has of its own is added by the caller.
class CStyleComplexityCounter
    : public DecisionCounter<generated::CStyleComplexityBaseListener, generated::CStyleComplexityParser> {};

// The nesting of C and C++ function bodies, one variant of the code at a time: conditional
// compilation puts alternative versions of a body into one text, and each is measured by
// itself. The first sweep reads the #if side; only when it skipped an #else or #elif branch
// does a second sweep read the #else side, and the two results are joined. Each sweep is one
// pass over the nesting lexer's tokens; a sweep the pass declines (a text without a parse, or
// one whose directives do not pair) is the nesting grammar's parse.

// What one sweep found. The shape entries keep their start lines.
struct NestingSweep {
  int nested_complexity = 0;
  std::vector<recommendations::complexity::ShapeEntry> nesting_shape;
  std::vector<recommendations::complexity::ConditionalEntry> complex_conditionals;
  bool has_pre_proc_else_block = false;  // the first sweep's answer only
};

// One reading of `text` by the one-pass scan; nothing where the scan declines.
std::optional<NestingSweep> scanned_nesting_sweep(std::string_view text, NestingReading reading);

// The same reading by the nesting grammar's parse.
NestingSweep parsed_nesting_sweep(std::string_view path, std::string_view text, NestingReading reading);

// The deeper nesting of the two, the distinct shape entries of both sorted by start line,
// and the first sweep's conditionals (those of the #else side are not reported).
NestingSweep join_sweeps(const NestingSweep& first, const NestingSweep& second);

// The nesting parse function of the C-family extensions.
recommendations::complexity::NestedComplexityParser cstyle_nested_parser(std::string id);

// The nesting of one reading of a C or C++ function body (CStyleNestedComplexity): the
// constructs of the #if-side reading (`pre_proc_if_complexity`) or of the #else-side one
// (`pre_proc_else_complexity`) are the blocks, `conditional_operator` the logical operators of
// their conditions. It also notes whether the reading skipped an #else or #elif branch, which
// tells the caller that the other reading has code of its own.
class CStyleNestedComplexityCounter
    : public NestingTable<CStyleNestedComplexityCounter, generated::CStyleNestedComplexityBaseListener,
                          generated::CStyleNestedComplexityParser> {
  void note_else_block(Parser::Skip_pre_proc_else_blockContext* /*ctx*/) { pre_proc_else_block_seen_ = true; }
  // A do loop's condition comes after its body, whose constructs' exits leave no construct
  // line behind: its operators are a conditional from the do's line all the same.
  void enter_condition(Parser::Some_conditionContext* ctx) {
    auto* loop = dynamic_cast<antlr4::ParserRuleContext*>(ctx->parent);
    if (loop != nullptr && (loop->getRuleIndex() == Parser::RulePre_proc_if_do_while_loop ||
                            loop->getRuleIndex() == Parser::RulePre_proc_else_do_while_loop)) {
      recorder_.startFurtherCondition(loop->getStart());
    }
  }

  bool pre_proc_else_block_seen_ = false;

  using Self = CStyleNestedComplexityCounter;

 public:
  bool hasPreProcElseBlock() const { return pre_proc_else_block_seen_; }

  // Skipped branches, single tokens, plain statements and the token runs of for heads hold no
  // construct and no counted operator, so they are not entered.
  using Walk = RuleSwitch<Nests<Parser::RulePre_proc_if_complexity, Parser::RulePre_proc_else_complexity>,
                          CountsOperators<Parser::RuleConditional_operator>,
                          OnEnter<Parser::RuleSkip_pre_proc_else_block, &Self::note_else_block>,
                          OnEnter<Parser::RuleSome_condition, &Self::enter_condition, true>,
                          Skips<Parser::RuleSkip_pre_proc_if_block, Parser::RulePre_proc_if_block_anything,
                                Parser::RulePre_proc_else_block_anything, Parser::RulePlain_line_content,
                                Parser::RuleFor_range_part, Parser::RuleFor_range_with_initializer_data_part,
                                Parser::RuleFor_range_with_initializer_variable, Parser::RuleFor_loop_part>>;
};

// The C and C++ argument grammar's parser as the measure runs it: the generated parser over
// the shared simulator, with the decisions the next token settles answered from the grammar's
// next-token sets; in the fast stage the grammar passes over a body without a directive or
// `namespace` inside whole.
using CppArgumentsParser = PredictingParser<generated::CppMethodArgumentsParser, FirstTokenPredictions>;

// The measure's start: the tokens given the types the body's rules read them by (a namespace
// typed with its brace closed where it stands, the later heads and the conditionals of
// unbalanced_conditionals.hpp), then the function's text.
inline generated::CppMethodArgumentsParser::SinglefunctionscopeContext* arguments_scope(
    generated::CppMethodArgumentsParser& p) {
  unname_emptied_namespaces<generated::CppMethodArgumentsParser>(p.getTokenStream());
  unopen_later_branch_heads<generated::CppMethodArgumentsParser>(p.getTokenStream());
  mark_conditionals_read_in_place<generated::CppMethodArgumentsParser>(p.getTokenStream());
  return p.singlefunctionscope();
}

// The assertion groups of one C or C++ test function: each run of consecutive assertion
// statements becomes one group, its text without whitespace cut at every ";".
using CppRepeatedAssertions =
    AssertionRuns<generated::CppConsecutiveAssertionsBaseListener, generated::CppConsecutiveAssertionsParser>;

namespace arguments {

// The formal arguments of one C or C++ function, by type only: a named parameter gives its
// type name (the pointer and reference marks, "const" and the name left out), a parameter
// read as function-pointer parts "function pointer", a macro-like one "dynamic", a template
// type "generic".
class CppMethodArgumentsExtractor
    : public ArgumentExtractor<CppMethodArgumentsExtractor, generated::CppMethodArgumentsBaseListener,
                               generated::CppMethodArgumentsParser> {
  void read(Parser::Fun_argContext* ctx) { add_c_family_fun_arg<Parser>(ctx, arguments_); }
  // int a, *b; declares two parameters of the first one's type.
  void read_old_style(Parser::Old_style_declaratorContext* ctx) {
    auto* declaration = static_cast<Parser::Old_style_declarationContext*>(ctx->parent);
    auto* first = declaration == nullptr ? nullptr : declaration->fun_arg();
    arguments_.emplace_back(first == nullptr ? std::string("unknown") : c_family_fun_arg_type(first));
  }
  void enter_declaration(Parser::Function_declarationContext* /*ctx*/) { declared_before_ = arguments_.size(); }
  // Every name of an old-style head's list is a parameter: one its declarations leave out has
  // the type int.
  void exit_declaration(Parser::Function_declarationContext* ctx) {
    auto* names = ctx->old_style_parameter_names();
    if (names == nullptr) return;
    const std::size_t listed = names->ID().size();
    for (std::size_t declared = arguments_.size() - declared_before_; declared < listed; ++declared) {
      arguments_.emplace_back(std::string("int"));
    }
  }

  // The arguments read before the definition being walked.
  std::size_t declared_before_ = 0;

  using Self = CppMethodArgumentsExtractor;

 public:
  // Parameters hold no further parameter, and bodies and top-level blocks hold none at all.
  using Walk = RuleSwitch<Around<Parser::RuleFunction_declaration, &Self::enter_declaration, &Self::exit_declaration>,
                          OnEnter<Parser::RuleFun_arg, &Self::read>,
                          OnEnter<Parser::RuleOld_style_declarator, &Self::read_old_style>,
                          Skips<Parser::RuleFunction_body, Parser::RuleConstructor_initialisers,
                                Parser::RuleFunction_annotation, Parser::RuleBlock_statement, Parser::RuleAnything>>;
};

}  // namespace arguments

}  // namespace hotspots_lumora::languages
