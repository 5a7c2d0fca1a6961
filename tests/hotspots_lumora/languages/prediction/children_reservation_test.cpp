// The room made for a context's children as its alternative is chosen: tokens and rule calls
// count alike (a rule call that may match nothing is still a child); as many as the
// alternative may have, a loop's as a few, at least the fewest it must have; none where it
// may have none or its rule is left-recursive.
#include <antlr4-runtime.h>

#include <cstddef>
#include <vector>

#include "ErlangLexer.h"
#include "ErlangParser.h"
#include "hotspots_lumora/languages/prediction/children_reservation.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

#include <gtest/gtest.h>

namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

namespace {

using P = gen::ErlangParser;

TEST(ChildrenByAlternative, MakesRoomForTheChildrenEachAlternativeMayHave) {
  antlr4::ANTLRInputStream chars("");
  gen::ErlangLexer lexer(&chars);
  antlr4::CommonTokenStream tokens(&lexer);
  P parser(&tokens);
  const hl::ChildrenByAlternative& rooms = hl::children_by_alternative(parser.getATN());
  struct Case {
    std::size_t rule;
    std::size_t alt;
    std::size_t room;
    const char* shape;
  };
  const Case cases[] = {
      // as many as the alternative may have, at least the fewest it has
      {P::RuleClauseBody, 1, 2, "'->' exprs"},
      {P::RuleArgumentList, 1, 3, "'(' exprs? ')'"},
      {P::RuleBinElement, 1, 7, "prefixOp? exprMax argumentList? (':' bitSizeExpr)? ('/' bitTypeList)?"},
      {P::RuleFunctionClause, 1, 4, "tokAtom clauseArgs clauseGuard clauseBody, the guard a child though it may be empty"},
      {P::RuleFunctionClause, 2, 2, "tokMacro argumentList?"},
      {P::RuleReceiveExpr, 3, 6, "'receive' crClauses 'after' expr clauseBody 'end'"},
      // a loop's many taken as a few
      {P::RuleForms, 1, 4, "form+ EOF"},
      {P::RuleTail, 1, 4, "(',' expr)* ('|' expr)? ']'"},
      {P::RuleExprs, 1, 4, "expr (',' expr)*"},
      // none where the context may have no child, or its rule unrolls left recursion
      {P::RuleClauseGuard, 1, 0, "('when' guard)?"},
      {P::RuleMapFields, 1, 0, "left-recursive"},
      // none asked of what is not there
      {P::RuleMapFields, 2, 0, "no such alternative"},
      {P::RuleForms, 0, 0, "no alternative 0"},
      {P::RuleRecordPart + 1000, 1, 0, "no such rule"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rooms.room(c.rule, c.alt), c.room) << "rule " << c.rule << " alternative " << c.alt << ": " << c.shape;
  }
  EXPECT_EQ(&rooms, &hl::children_by_alternative(parser.getATN())) << "worked out once a grammar";
}

// Every parser that predicts through a simulator of its own makes that room as it parses: a
// binary element of three children is given room for the seven its alternative may have, where
// a context grown a child at a time holds four.
TEST(ChildrenByAlternative, APredictingParsersContextsGetTheirRoom) {
  antlr4::ANTLRInputStream chars("f(X) -> <<X:8>>.\n");
  gen::ErlangLexer lexer(&chars);
  antlr4::CommonTokenStream tokens(&lexer);
  hl::PredictingParser<P, hl::TypedClosureSimulator> parser(&tokens);
  antlr4::tree::ParseTree* tree = parser.forms();
  ASSERT_EQ(parser.getNumberOfSyntaxErrors(), 0u);
  std::vector<P::BinElementContext*> elements;
  std::vector<antlr4::tree::ParseTree*> todo{tree};
  while (!todo.empty()) {
    antlr4::tree::ParseTree* node = todo.back();
    todo.pop_back();
    if (auto* element = dynamic_cast<P::BinElementContext*>(node)) elements.push_back(element);
    for (antlr4::tree::ParseTree* child : node->children) todo.push_back(child);
  }
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_EQ(elements[0]->children.size(), 3u) << "X:8: the value, ':' and the size";
  EXPECT_GE(elements[0]->children.capacity(), 7u);
}

}  // namespace
