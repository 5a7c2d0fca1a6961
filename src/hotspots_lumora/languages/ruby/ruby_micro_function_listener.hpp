#pragma once

// The function scan of Ruby files. Two families of entries:
// - definitions (methods, methods on self, endless methods and fibers assigned to a name),
//   each named by its bare name qualified with the enclosing classes ("Shape::area"), and
//   reported only when no reported definition and no `context` block is open around it;
// - test blocks: every `it "..." do` block, named by its description qualified with the
//   descriptions of the enclosing `context` blocks ("\"a\"::\"b\"::\"x\""), and a `context`
//   block outside any other one that holds no named test, named by its own description.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "RubyMicroBaseListener.h"
#include "RubyMicroParser.h"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/scope_contexter.hpp"

namespace hotspots_lumora::languages {

class RubyMicroFunctionListener : public generated::RubyMicroBaseListener {
 public:
  using Parser = generated::RubyMicroParser;

  void enterClass_declaration(Parser::Class_declarationContext* ctx) override;
  void exitClass_declaration(Parser::Class_declarationContext* ctx) override;
  void enterFunction_definition(Parser::Function_definitionContext* ctx) override;
  void exitFunction_definition(Parser::Function_definitionContext* ctx) override;
  void enterSingleton_definition(Parser::Singleton_definitionContext* ctx) override;
  void exitSingleton_definition(Parser::Singleton_definitionContext* ctx) override;
  void enterEndless_method(Parser::Endless_methodContext* ctx) override;
  void exitEndless_method(Parser::Endless_methodContext* ctx) override;
  void enterFiber_creation(Parser::Fiber_creationContext* ctx) override;
  void exitFiber_creation(Parser::Fiber_creationContext* ctx) override;
  void enterBdd_context(Parser::Bdd_contextContext* ctx) override;
  void exitBdd_context(Parser::Bdd_contextContext* ctx) override;
  void enterBdd_named_test(Parser::Bdd_named_testContext* ctx) override;

  // The entries found; named tests still held back (their `context` block lay inside a
  // reported definition that never closed) are appended first, so none is lost.
  std::vector<FunctionDefinition>& getFunctions();

  // Whether the parser had to recover: only a clean parse hands its arguments on.
  void note_syntax_errors(std::size_t count) { clean_parse_ = count == 0; }

  // For a reading whose records' arguments nobody reads (the cohesion measure's): none are
  // handed on.
  void hand_over_no_arguments() { hands_over_arguments_ = false; }

  // Where `scan` walks the same tree just before this listener at every node: a definition it
  // has just reported takes its body text from there instead of reading the tree again.
  void take_bodies_from(const RubyMicroFunctionListener* scan) { bodies_from_ = scan; }

  // The walk by rule index: descends only into rules that can hold definitions or tests.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  // Reports the definition at `ctx` with the text of `body` (its line breaks left out), where
  // it has a name and a body and no reported definition is open around it.
  void addFunction(antlr4::ParserRuleContext* ctx, const std::optional<std::string>& name,
                   antlr4::tree::ParseTree* body, int last_line);
  void addFunction(antlr4::ParserRuleContext* ctx, const std::optional<std::string>& name, std::string body,
                   int last_line);
  // The arguments of the method just added at `ctx`, where its lines alone parse as they did here.
  void handOverArguments(antlr4::ParserRuleContext* ctx, std::size_t added_before);
  void closeFunction(const std::optional<std::string>& name);
  // After a definition closes: tests of `context` blocks that lay inside it are reported
  // once nothing is open any more.
  void flushPendingTests();
  void appendPendingTests();

  std::vector<std::string> open_functions_;
  std::vector<FunctionDefinition> functions_;
  ScopeContexter class_scope_{"::"};
  std::vector<bool> named_classes_;  // per open class: whether it entered a scope
  std::vector<FunctionDefinition> pending_tests_;
  ScopeContexter test_scope_{"::"};
  bool clean_parse_ = false;
  bool hands_over_arguments_ = true;
  const RubyMicroFunctionListener* bodies_from_ = nullptr;
  // The definition reported last, and its place in functions_.
  const antlr4::ParserRuleContext* last_added_ = nullptr;
  std::size_t last_added_at_ = 0;
};

// Rules that never hold a definition, a class or a test block: single tokens, headers, names
// and one-line statements.
bool ruby_holds_no_definition(std::size_t rule);

// The name of a method header: the setter's name with its "=", else the method name.
std::optional<std::string> ruby_header_name(generated::RubyMicroParser::Function_definition_headerContext* header);

// The name of a method on an object: without its receiver, a setter with its "=".
std::optional<std::string> ruby_singleton_header_name(
    generated::RubyMicroParser::Singleton_definition_headerContext* header);

}  // namespace hotspots_lumora::languages
