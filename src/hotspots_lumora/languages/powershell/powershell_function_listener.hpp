#pragma once

// The function scan of PowerShell scripts and modules. Five kinds of record: functions
// (`function Get-Answer { }`, named as written, scope prefix kept), the methods and
// constructors of classes (named by class and method, `Shape.Area`, a constructor by its
// class twice, `Shape.Shape`, as PowerShell names it), script blocks assigned
// to a variable (`$handler = { }`, named by the variable without its "$"), It blocks (named
// by their quoted description) and set-up and tear-down blocks (named by their keyword as
// written), the last two qualified by the descriptions of the enclosing Context blocks,
// joined with ".". Bodies are the body's tokens written back to back, braces included.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "PowerShellBaseListener.h"
#include "PowerShellParser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

// The rules where top-level expressions are read (the top level, top-level blocks and Context
// scopes).
using PowerShellExpressionsBelow =
    EntersOnly<generated::PowerShellParser::RuleTranslationunit, generated::PowerShellParser::RuleExpression,
               generated::PowerShellParser::RuleTest_code, generated::PowerShellParser::RuleGlobal_block_statement>;

class PowerShellFunctionListener
    : public FunctionListener<PowerShellFunctionListener, generated::PowerShellBaseListener,
                              generated::PowerShellParser> {
  template <class Declaration>
  void add_named(Declaration* ctx) {
    addFunction(ctx->function_name(), ctx->function_body(), ctx);
  }
  void read_test(Parser::Unit_testContext* ctx);
  void read_fw_method(Parser::Unit_test_fw_methodContext* ctx);

  ScopeContexter test_scope_{"."};
  // The names of the classes being read, innermost last ("" where recovery left one out).
  std::vector<std::string> classes_;

  using Self = PowerShellFunctionListener;

 public:
  // Records a function named by the text of `name` over the node `declaration` (its first
  // and last tokens give the lines); nothing when error recovery left out the name or the
  // body. Only a clean parse hands its arguments on.
  void addFunction(Parser::Function_nameContext* name, Parser::Function_bodyContext* body,
                   antlr4::ParserRuleContext* declaration);
  void addFunction(std::string name, Parser::Function_bodyContext* body, antlr4::ParserRuleContext* declaration,
                   FunctionDefinition::FunctionTypes kind = FunctionDefinition::FunctionTypes::Unknown);

  void enter_class(Parser::Class_declarationContext* ctx);
  void exit_class(Parser::Class_declarationContext* /*ctx*/) {
    if (!classes_.empty()) classes_.pop_back();
  }
  void read_method(Parser::Class_methodContext* ctx);

  // Records stand where top-level expressions are read, and are declared in a function's body
  // and its nested blocks as at the top level, in what a script block's body declares, and in
  // a method's body and the blocks of a class body; tests' bodies are not entered.
  using Walk =
      RuleSwitch<OnEnter<Parser::RuleFunction_declaration, &Self::add_named<Parser::Function_declarationContext>, true>,
                 OnEnter<Parser::RuleNamed_script_block, &Self::add_named<Parser::Named_script_blockContext>, true>,
                 OnEnter<Parser::RuleUnit_test, &Self::read_test>,
                 OnEnter<Parser::RuleUnit_test_fw_method, &Self::read_fw_method>,
                 NamedScope<Parser::RuleTest_fw_scope, &Parser::Test_fw_scopeContext::context_name, &Self::test_scope_>,
                 Around<Parser::RuleClass_declaration, &Self::enter_class, &Self::exit_class>,
                 OnEnter<Parser::RuleClass_method, &Self::read_method, true>,
                 Enters<Parser::RuleFunction_body, Parser::RuleFunction_body_statement, Parser::RuleBlock_statement,
                        Parser::RuleClass_member>,
                 PowerShellExpressionsBelow>;
};

// Whether a PowerShell function body uses a field. Fields keep their "$" (and the braces
// and scope prefix as written), so they are matched as plain text, never as patterns: the
// field must stand after the start of the body, a non-word character or "return", and
// before a non-word character ("{$count=$count+1}" uses $count, "$counter" does not).
bool powershell_reference_to(std::string_view field, std::string_view body);

// Whether the body of the method `function_name` (Class.Method) reaches the property of
// `field` ($this.Count) through its own class's name, as static properties are reached:
// `[Class]::Count`, written as the class is named, before a non-word character. A function that
// is no class's method, a field that is no property, and another class's name reach nothing.
bool powershell_static_reference_to(std::string_view field, std::string_view function_name, std::string_view body);

}  // namespace hotspots_lumora::languages

namespace hotspots_lumora::languages::cohesion {

// The functions and fields of a PowerShell file, for its cohesion. Functions: the declared
// functions, the methods and constructors of classes and the script blocks assigned to
// variables, recorded as the function scan records them (It and set-up blocks are no
// functions here). Fields: the variables assigned where top-level code is read (the top
// level, top-level blocks and Context scopes), named as written with their "$", scope prefix
// and braces: $count, $script:count, ${count}; and the properties of classes, named as their
// methods reach them: $this.Size for `[int] $Size`.
class PowerShellCohesionPropertiesListener
    : public CohesionListener<PowerShellCohesionPropertiesListener, generated::PowerShellBaseListener,
                              generated::PowerShellParser, PowerShellFunctionListener> {
  // A function or script block declared in another's body is none of the file's functions
  // here; in such bodies only classes are read, and only bodies that declare one are entered:
  // a class declared there has its methods and properties as any class, while the functions
  // declared there stay out, as they always were.
  template <class Declaration>
  void enter_body(Declaration* ctx) {
    if (auto* name = ctx->function_name(); name != nullptr && body_depth_ == 0) {
      functions_.addFunction(name, ctx->function_body(), ctx);
    }
    ++body_depth_;
    declares_class_ = ctx->declares_class;
  }
  void exit_body(antlr4::ParserRuleContext* /*ctx*/) { --body_depth_; }
  bool in_body() const { return body_depth_ > 0; }
  void read_global(Parser::Global_variable_nameContext* ctx) { add_field_at(ctx, node_text(ctx)); }
  void enter_class(Parser::Class_declarationContext* ctx) { functions_.enter_class(ctx); }
  void exit_class(Parser::Class_declarationContext* ctx) { functions_.exit_class(ctx); }
  void read_method(Parser::Class_methodContext* ctx) { functions_.read_method(ctx); }
  void read_property(Parser::Class_propertyContext* ctx) {
    if (auto* name = ctx->variable_name(); name != nullptr && declares_property(ctx)) {
      add_field_at(ctx, "$this." + node_text(name));
    }
  }
  void add_field_at(const antlr4::ParserRuleContext* ctx, std::string name) {
    add_field(std::move(name));
    field_lines_.push_back(ctx->start != nullptr ? static_cast<int>(ctx->start->getLine()) : 0);
  }
  // A `$name` in a class body names a property where it begins its member: first on its line,
  // or after the property's type or modifier, a method, or a ';'. After '=' or inside an
  // expression it is a default value ($null, $true).
  static bool declares_property(Parser::Class_propertyContext* ctx) {
    auto* member = ctx->parent;
    auto* body = member == nullptr ? nullptr : member->parent;
    if (body == nullptr) return false;
    antlr4::tree::ParseTree* before = nullptr;
    for (auto* child : body->children) {
      if (child == member) break;
      before = child;
    }
    auto* previous = dynamic_cast<antlr4::ParserRuleContext*>(before);
    if (previous == nullptr || previous->getStop() == nullptr) return true;
    const antlr4::Token* last = previous->getStop();
    if (last->getLine() < ctx->getStart()->getLine()) return true;
    const std::string text = last->getText();
    return text == "]" || text == ";" || text == "}" || last->getType() == Parser::ID;
  }

  std::vector<int> field_lines_;
  // How many function and script block bodies the walk stands in.
  int body_depth_ = 0;
  bool declares_class_ = false;

  using Self = PowerShellCohesionPropertiesListener;
  template <std::size_t Rule, class Declaration>
  using Body = Around<Rule, &Self::enter_body<Declaration>, &Self::exit_body, &Self::declares_class_>;

 public:
  // The line each field is named on, in the order of the fields.
  const std::vector<int>& getFieldLines() const { return field_lines_; }

  // The walk is the function scan's, plus the targets of assignments.
  using Walk = RuleSwitch<Body<Parser::RuleFunction_declaration, Parser::Function_declarationContext>,
                          Body<Parser::RuleNamed_script_block, Parser::Named_script_blockContext>,
                          RulePart<RuleSet<Parser::RuleFunction_body, Parser::RuleFunction_body_statement,
                                           Parser::RuleBlock_statement>,
                                   &Self::in_body>,
                          OnEnter<Parser::RuleGlobal_variable_name, &Self::read_global>,
                          Around<Parser::RuleClass_declaration, &Self::enter_class, &Self::exit_class>,
                          OnEnter<Parser::RuleClass_method, &Self::read_method>,
                          OnEnter<Parser::RuleClass_property, &Self::read_property>,
                          Enters<Parser::RuleTest_fw_scope, Parser::RuleGlobal_data_declaration,
                                 Parser::RuleClass_member>,
                          PowerShellExpressionsBelow>;
};

}  // namespace hotspots_lumora::languages::cohesion
