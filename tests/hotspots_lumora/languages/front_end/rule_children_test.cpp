// A generated context's accessors find its children by their rule: they must answer what the
// runtime's lookup by type answers, on trees that hold tokens, error nodes and the terminals of
// passed blocks beside rule contexts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GoLexer.h"
#include "GoParser.h"
#include "antlr4-runtime.h"
#include "hotspots_lumora/languages/front_end/rule_children.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;
using P = gen::GoParser;

namespace {

void each_context(antlr4::tree::ParseTree* tree, const std::function<void(antlr4::ParserRuleContext*)>& visit) {
  if (auto* context = dynamic_cast<antlr4::ParserRuleContext*>(tree)) {
    visit(context);
    for (auto* child : context->children) each_context(child, visit);
  }
}

// The runtime's own lookup, which the generated accessors called before.
template <class Context>
Context* by_type(antlr4::ParserRuleContext* parent, std::size_t i) {
  return parent->antlr4::ParserRuleContext::getRuleContext<Context>(i);
}

template <class Context>
std::vector<Context*> all_by_type(antlr4::ParserRuleContext* parent) {
  return parent->antlr4::ParserRuleContext::getRuleContexts<Context>();
}

// Checks every context of the text's tree; returns how many accessor answers it compared.
int check_text(const std::string& text) {
  antlr4::ANTLRInputStream input(text);
  gen::GoLexer lexer(&input);
  lexer.removeErrorListeners();
  antlr4::CommonTokenStream tokens(&lexer);
  P parser(&tokens);
  parser.removeErrorListeners();
  int compared = 0;
  each_context(parser.translationunit(), [&](antlr4::ParserRuleContext* context) {
    for (auto* child : context->children) {
      EXPECT_EQ(hl::is_terminal(child), dynamic_cast<antlr4::tree::TerminalNode*>(child) != nullptr);
    }
    if (auto* f = dynamic_cast<P::Function_declarationContext*>(context)) {
      EXPECT_EQ(f->function_name(), by_type<P::Function_nameContext>(f, 0));
      EXPECT_EQ(f->function_scope(), by_type<P::Function_scopeContext>(f, 0));
      EXPECT_EQ(f->receiver(), by_type<P::ReceiverContext>(f, 0));
      EXPECT_EQ(f->type_parameters(), by_type<P::Type_parametersContext>(f, 0));
      compared += 4;
    }
    if (auto* body = dynamic_cast<P::Function_bodyContext*>(context)) {
      const auto statements = all_by_type<P::Function_body_statementContext>(body);
      EXPECT_EQ(body->function_body_statement(), statements);
      for (std::size_t i = 0; i <= statements.size(); ++i) {
        EXPECT_EQ(body->function_body_statement(i), by_type<P::Function_body_statementContext>(body, i));
      }
      compared += 1 + static_cast<int>(statements.size());
    }
  });
  return compared;
}

TEST(RuleChildren, AccessorsAnswerAsTheLookupByTypeOnWholeAndBrokenTexts) {
  const std::vector<std::string> texts = {
      // Receivers, type parameters, nested blocks and closures.
      "package p\n\nfunc (s *S) m(a int) int {\n  if a > 0 {\n    return a\n  }\n  f := func() {}\n  f()\n"
      "  return 0\n}\n\nfunc g[T any](x T) T { return x }\n",
      // Broken: an unclosed body and stray closers leave error nodes in the tree.
      "package p\n\nfunc f(a int {\n  x := (1 +\n}\n}\n) func g() {\n",
      // No functions at all.
      "package p\n\nvar x = 1\n",
  };
  int compared = 0;
  for (const auto& text : texts) compared += check_text(text);
  EXPECT_GT(compared, 0);
}

}  // namespace
