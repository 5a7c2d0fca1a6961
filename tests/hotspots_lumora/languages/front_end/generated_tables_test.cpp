// A generated lexer's and parser's tables (the deserialised ATN, its decision DFAs, the names of
// rules and tokens and the vocabulary made of them) are made at the first construction of its
// class, not at the program's start, and never taken apart. Workers construct their first
// parsers on several threads at once, so the first constructions race.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "GoLexer.h"
#include "GoParser.h"
#include "antlr4-runtime.h"

namespace gen = hotspots_lumora::languages::generated;

namespace {

struct Seen {
  const antlr4::atn::ATN* lexer_atn = nullptr;
  const antlr4::atn::ATN* parser_atn = nullptr;
  std::string first_rule;
  std::string struct_token;
  std::size_t decisions = 0;
  std::string tree;
};

Seen parse(const std::string& text) {
  antlr4::ANTLRInputStream input(text);
  gen::GoLexer lexer(&input);
  antlr4::CommonTokenStream tokens(&lexer);
  gen::GoParser parser(&tokens);
  parser.removeErrorListeners();
  Seen seen;
  seen.lexer_atn = &lexer.getATN();
  seen.parser_atn = &parser.getATN();
  seen.first_rule = parser.getRuleNames().at(0);
  seen.struct_token = parser.getVocabulary().getLiteralName(gen::GoParser::STRUCT);
  seen.decisions = parser.getATN().getNumberOfDecisions();
  seen.tree = parser.translationunit()->toStringTree(&parser);
  return seen;
}

TEST(GeneratedTables, FirstConstructionsOnManyThreadsShareOneSetOfFilledTables) {
  const std::string text =
      "package p\n\nfunc f(a int) int {\n  if a > 0 {\n    return a\n  }\n  return 0\n}\n\n"
      "type T struct {\n  x int\n}\n";
  std::vector<Seen> seen(8);
  std::vector<std::thread> threads;
  for (auto& s : seen) threads.emplace_back([&s, &text] { s = parse(text); });
  for (auto& t : threads) t.join();

  const Seen later = parse(text);
  EXPECT_EQ(later.first_rule, "translationunit");
  EXPECT_EQ(later.struct_token, "'struct'");
  EXPECT_GT(later.decisions, 0u);
  EXPECT_NE(later.tree.find("function_declaration"), std::string::npos) << later.tree;
  for (const auto& s : seen) {
    EXPECT_EQ(s.lexer_atn, later.lexer_atn);
    EXPECT_EQ(s.parser_atn, later.parser_atn);
    EXPECT_EQ(s.first_rule, later.first_rule);
    EXPECT_EQ(s.struct_token, later.struct_token);
    EXPECT_EQ(s.tree, later.tree);
  }
}

}  // namespace
