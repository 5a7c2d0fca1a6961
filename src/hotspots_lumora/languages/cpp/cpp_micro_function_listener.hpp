#pragma once

// The function scan of C and C++ files: every function definition with a body, named as
// written (a member defined outside its class keeps its qualifier), and the tests of three
// unit-test macro families. Only test suites open a scope: they qualify their test methods.

#include <cstddef>
#include <vector>

#include "CppMicroBaseListener.h"
#include "CppMicroParser.h"
#include "hotspots_lumora/languages/front_end/directive_lines.hpp"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"

namespace hotspots_lumora::languages {

class CppMicroFunctionListener
    : public FunctionListener<CppMicroFunctionListener, generated::CppMicroBaseListener, generated::CppMicroParser> {
  void read_filler(Parser::AnythingContext* ctx);
  void read_condition(antlr4::ParserRuleContext* ctx) { directives_.condition(ctx); }
  void read_expression(Parser::ExpressionContext* ctx);
  void exit_class(Parser::Class_declarationContext* ctx);
  // After a parse with no syntax error, the parameters of a plain definition standing on lines
  // of its own are read from the tree and handed to the argument measure (see keep_arguments).
  void read_function(Parser::Function_declarationContext* ctx);
  void read_google_test(Parser::Google_unit_testContext* ctx);
  void read_ms_test(Parser::Ms_unit_testContext* ctx) {
    read_suite_test(ctx, ctx->ms_type_of_test_method(), ctx->ms_unit_test_suite_name(), ctx->function_body());
  }
  void read_mc_test(Parser::Mc_unit_testContext* ctx) {
    read_suite_test(ctx, ctx->mc_type_of_test_method(), ctx->mc_unit_test_suite_name(), ctx->function_body());
  }
  void read_suite_test(antlr4::ParserRuleContext* ctx, antlr4::tree::ParseTree* macro, antlr4::tree::ParseTree* name,
                       antlr4::tree::ParseTree* body);
  // `head`, when given, is the part of the head that may run back onto directive lines, and
  // `name_token` the first token of the name after it.
  void record(std::string name, const antlr4::ParserRuleContext* declaration, antlr4::tree::ParseTree* body,
              antlr4::ParserRuleContext* head = nullptr, const antlr4::Token* name_token = nullptr);
  void record_bodies(std::string name, Parser::Function_declarationContext* declaration);
  void keep_arguments(Parser::Function_declarationContext* declaration);
  // Follows the constructs read one after another where definitions stand, for a head that
  // begins with a tagged type's body (see read_function).
  void follow_construct(antlr4::ParserRuleContext* construct);
  // Follows the constructs after a function-try-block's body: each handler (`catch`, its
  // parenthesised declaration, its block) read as words and a block moves the function's end
  // to the handler's.
  void follow_handler(Parser::ExpressionContext* construct);

  // How far the constructs just read go into such a head: words (static), the tag (enum,
  // struct, union), its name, its body.
  enum class TaggedHead { kNone, kWords, kTag, kTagName, kBody };
  TaggedHead tagged_ = TaggedHead::kNone;
  const antlr4::Token* tagged_first_ = nullptr;
  std::size_t tagged_body_end_ = 0;
  // For each class or struct being read, where a head after its brace would begin: the struct
  // or the words before it, nullptr for a class.
  std::vector<const antlr4::Token*> struct_heads_;
  // Where a handler of the function-try-block just read may begin (the token after its body or
  // its last handler), or kNoHandler; how deep the handler's parentheses are open, -1 before
  // its `catch`, and whether they were opened.
  static constexpr std::size_t kNoHandler = static_cast<std::size_t>(-1);
  std::size_t handler_from_ = kNoHandler;
  long handler_parens_ = -1;
  bool handler_opened_ = false;

  ScopeContexter scopes_{"."};
  DirectiveLines directives_;

  using Self = CppMicroFunctionListener;
  template <std::size_t Rule, auto Name>
  using Suite = NamedScope<Rule, Name, &Self::scopes_>;

 public:
  // Definitions and tests stand at the top level, in namespaces, extern blocks, classes and
  // test suites; bodies, brace blocks, conditions and skipped tokens hold none.
  using Walk =
      RuleSwitch<OnEnter<Parser::RuleAnything, &Self::read_filler>,
                 OnEnter<Parser::RulePre_proc_top_level_start, &Self::read_condition>,
                 OnEnter<Parser::RuleExpression, &Self::read_expression, true>,
                 RulePart<RuleSet<Parser::RuleClass_declaration>, true, NoAction, Call<&Self::exit_class>>,
                 Suite<Parser::RuleMs_unit_test_suite, &Parser::Ms_unit_test_suiteContext::ms_unit_test_suite_name>,
                 Suite<Parser::RuleMc_unit_test_suite, &Parser::Mc_unit_test_suiteContext::mc_unit_test_suite_name>,
                 OnEnter<Parser::RuleFunction_declaration, &Self::read_function>,
                 OnEnter<Parser::RuleGoogle_unit_test, &Self::read_google_test>,
                 OnEnter<Parser::RuleMs_unit_test, &Self::read_ms_test>,
                 OnEnter<Parser::RuleMc_unit_test, &Self::read_mc_test>,
                 EntersOnly<Parser::RuleTranslationunit, Parser::RuleNamespace_block, Parser::RuleExtern_c_block>>;
};

}  // namespace hotspots_lumora::languages
