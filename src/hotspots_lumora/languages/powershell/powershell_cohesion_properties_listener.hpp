#pragma once

// The functions and fields of a PowerShell file, for its cohesion. Functions: the declared
// functions, the methods and constructors of classes and the script blocks assigned to
// variables, recorded as the function scan records them (It and set-up blocks are no
// functions here). Fields: the variables assigned where top-level code is read (the top
// level, top-level blocks and Context scopes), named as written with their "$", scope prefix
// and braces: $count, $script:count, ${count}; and the properties of classes, named as their
// methods reach them: $this.Size for `[int] $Size`.

#include <vector>

#include "PowerShellBaseListener.h"
#include "PowerShellParser.h"
#include "hotspots_lumora/languages/cohesion/field.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/powershell/powershell_function_listener.hpp"

namespace hotspots_lumora::languages::cohesion {

class PowerShellCohesionPropertiesListener : public generated::PowerShellBaseListener {
 public:
  using Parser = generated::PowerShellParser;

  // A function or script block declared in another's body is none of the file's functions here.
  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override {
    if (auto* name = ctx->function_name(); name != nullptr && body_depth_ == 0) {
      functions_.addFunction(name, ctx->function_body(), ctx);
    }
    ++body_depth_;
  }
  void exitFunction_declaration(Parser::Function_declarationContext* /*ctx*/) override { --body_depth_; }
  void enterNamed_script_block(Parser::Named_script_blockContext* ctx) override {
    if (auto* name = ctx->function_name(); name != nullptr && body_depth_ == 0) {
      functions_.addFunction(name, ctx->function_body(), ctx);
    }
    ++body_depth_;
  }
  void exitNamed_script_block(Parser::Named_script_blockContext* /*ctx*/) override { --body_depth_; }
  void enterGlobal_variable_name(Parser::Global_variable_nameContext* ctx) override {
    fields_.emplace_back(node_text(ctx), Field::Origin::instanceMember);
    field_lines_.push_back(line_of(ctx));
  }
  void enterClass_declaration(Parser::Class_declarationContext* ctx) override { functions_.enterClass_declaration(ctx); }
  void exitClass_declaration(Parser::Class_declarationContext* ctx) override { functions_.exitClass_declaration(ctx); }
  void enterClass_method(Parser::Class_methodContext* ctx) override { functions_.enterClass_method(ctx); }
  void enterClass_property(Parser::Class_propertyContext* ctx) override {
    if (auto* name = ctx->variable_name(); name != nullptr && declares_property(ctx)) {
      fields_.emplace_back("$this." + node_text(name), Field::Origin::instanceMember);
      field_lines_.push_back(line_of(ctx));
    }
  }

  const std::vector<Field>& getFields() const { return fields_; }
  // The line each field is named on, in the order of the fields.
  const std::vector<int>& getFieldLines() const { return field_lines_; }
  std::vector<FunctionDefinition>& getFunctions() { return functions_.getFunctions(); }

  // The walk by rule index: as the function scan's, plus the targets of assignments. In the
  // bodies of functions and script blocks only classes are read, and only bodies that declare
  // one are entered: a class declared there has its methods and properties as any class, while
  // the functions declared there stay out, as they always were.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleFunction_declaration: {
        auto* declaration = static_cast<Parser::Function_declarationContext*>(ctx);
        enterFunction_declaration(declaration);
        return declaration->declares_class;
      }
      case Parser::RuleNamed_script_block: {
        auto* block = static_cast<Parser::Named_script_blockContext*>(ctx);
        enterNamed_script_block(block);
        return block->declares_class;
      }
      case Parser::RuleFunction_body:
      case Parser::RuleFunction_body_statement:
      case Parser::RuleBlock_statement:
        return body_depth_ > 0;
      case Parser::RuleGlobal_variable_name:
        enterGlobal_variable_name(static_cast<Parser::Global_variable_nameContext*>(ctx));
        return false;
      case Parser::RuleClass_declaration:
        enterClass_declaration(static_cast<Parser::Class_declarationContext*>(ctx));
        return true;
      case Parser::RuleClass_method:
        enterClass_method(static_cast<Parser::Class_methodContext*>(ctx));
        return false;
      case Parser::RuleClass_property:
        enterClass_property(static_cast<Parser::Class_propertyContext*>(ctx));
        return false;
      case Parser::RuleTest_fw_scope:
      case Parser::RuleGlobal_data_declaration:
      case Parser::RuleClass_member:
        return true;
      default:
        return powershell_holds_expressions(ctx->getRuleIndex());
    }
  }
  void exit_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleClass_declaration:
        exitClass_declaration(static_cast<Parser::Class_declarationContext*>(ctx));
        break;
      case Parser::RuleFunction_declaration:
        exitFunction_declaration(static_cast<Parser::Function_declarationContext*>(ctx));
        break;
      case Parser::RuleNamed_script_block:
        exitNamed_script_block(static_cast<Parser::Named_script_blockContext*>(ctx));
        break;
      default:
        break;
    }
  }

 private:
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

  static int line_of(const antlr4::ParserRuleContext* ctx) {
    return ctx->start != nullptr ? static_cast<int>(ctx->start->getLine()) : 0;
  }

  std::vector<Field> fields_;
  std::vector<int> field_lines_;
  PowerShellFunctionListener functions_;
  // How many function and script block bodies the walk stands in.
  int body_depth_ = 0;
};

}  // namespace hotspots_lumora::languages::cohesion
