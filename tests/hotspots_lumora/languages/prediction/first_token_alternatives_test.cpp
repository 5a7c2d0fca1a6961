// The alternatives read from a grammar's next-token sets are the engine's own answers: at every
// decision of a parse, in both stages, on written texts and token soups, wherever the table
// names one alternative the engine predicts that one (and never fails there). The same for the
// table of the next two tokens, in the fast stage, the only one that reads it.
#include <antlr4-runtime.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ECMAScriptLexer.h"
#include "ECMAScriptParser.h"
#include "KotlinLexer.h"
#include "KotlinParser.h"
#include "ScalaLexer.h"
#include "ScalaParser.h"
#include "RubyMicroLexer.h"
#include "RubyMicroParser.h"
#include "RubyNestedComplexityParser.h"
#include "hotspots_lumora/languages/prediction/first_token_alternatives.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/ruby/ruby_literals.hpp"
#include "support/predicted_trees.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

namespace {

struct Tally {
  int answered = 0;
  int answered_by_two = 0;  // by the second token, where the first leaves several
  std::vector<std::string> disagreements;
};

Tally tally;

// The engine's prediction, checked against the table at each call.
class CheckedPredictions : public antlr4::atn::ParserATNSimulator {
 public:
  using ParserATNSimulator::ParserATNSimulator;

  std::size_t adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                              antlr4::ParserRuleContext* outer_context) override {
    const std::size_t type = input->LA(1);
    const std::size_t second = input->LA(2);
    auto& tables = hl::FirstTokenAlternatives::of(atn);
    const std::size_t table = tables.only_alternative(decision, type);
    const std::size_t two = getPredictionMode() == antlr4::atn::PredictionMode::SLL
                                ? tables.only_alternative(decision, type, second)
                                : 0;
    if (table != 0) ++tally.answered;
    if (table == 0 && two != 0) ++tally.answered_by_two;
    std::size_t engine = 0;
    try {
      engine = ParserATNSimulator::adaptivePredict(input, decision, outer_context);
    } catch (const antlr4::NoViableAltException&) {
      note(table, 0, decision, type, "");
      note(two, 0, decision, type, " then " + std::to_string(second));
      throw;
    }
    note(table, engine, decision, type, "");
    note(two, engine, decision, type, " then " + std::to_string(second));
    return engine;
  }

 private:
  static void note(std::size_t table, std::size_t engine, std::size_t decision, std::size_t type,
                   const std::string& then) {
    if (table != 0 && table != engine) {
      tally.disagreements.push_back("decision " + std::to_string(decision) + " token " + std::to_string(type) + then +
                                    ": table " + std::to_string(table) + ", engine " + std::to_string(engine));
    }
  }
};

using CheckedScala = hl::PredictingParser<gen::ScalaParser, CheckedPredictions>;
using CheckedKotlin = hl::PredictingParser<gen::KotlinParser, CheckedPredictions>;
using CheckedEcmaScript = hl::PredictingParser<gen::ECMAScriptParser, CheckedPredictions>;
using CheckedRubyScan = hl::PredictingParser<gen::RubyMicroParser, CheckedPredictions>;
using CheckedRubyNesting = hl::PredictingParser<gen::RubyNestedComplexityParser, CheckedPredictions>;

template <class Lexer, class Parser, class Start>
void check_texts(const std::vector<std::string>& texts, Start start) {
  tally = {};
  for (const auto& text : texts) {
    vx_test::two_stage_tree<Lexer, Parser>(text, start, {});
    ASSERT_TRUE(tally.disagreements.empty()) << text << "\n" << tally.disagreements.front();
  }
  EXPECT_GT(tally.answered, 0);
}

std::vector<std::string> fixtures(const std::string& language) {
  std::vector<std::string> texts;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VX_FIXTURES_DIR) + "/" + language)) {
    texts.push_back(vx_test::read_file(entry.path().string()));
  }
  return texts;
}

// Grammars of several shapes, to show the reading is the engine's in general.
TEST(FirstTokenAlternatives, ScalaAnswersAreTheEnginesOnFixturesAndSoups) {
  auto texts = fixtures("scala");
  const std::vector<std::string> words = {"class", "object", "trait", "def", "val", "var", "A", "x",  "(",
                                          ")",     "{",      "}",     "[",   "]",   "=",   ":", "Int", "match",
                                          "case",  "=>",     "if",    "else", ";",  ",",   ".", "new", "\n"};
  for (const auto& soup : vx_test::token_soups(words, 1500)) texts.push_back(soup);
  check_texts<gen::ScalaLexer, CheckedScala>(texts, [](auto& p) -> antlr4::ParserRuleContext* { return p.translationunit(); });
}

TEST(FirstTokenAlternatives, KotlinAnswersAreTheEnginesOnFixturesAndSoups) {
  auto texts = fixtures("kotlin");
  const std::vector<std::string> words = {"class", "object", "interface", "fun", "val", "var", "A", "x", "(", ")",
                                          "{",     "}",      "<",         ">",   "=",   ":",   "Int", "when", "->",
                                          "if",    "else",   "@",         ",",   ".",   "?",   "abstract", "\n"};
  for (const auto& soup : vx_test::token_soups(words, 1500)) texts.push_back(soup);
  check_texts<gen::KotlinLexer, CheckedKotlin>(texts, [](auto& p) -> antlr4::ParserRuleContext* { return p.translationunit(); });
}

// A grammar with semantic predicates: a token reached through one is answered by the engine,
// which evaluates it; the rest as in any grammar.
TEST(FirstTokenAlternatives, EcmaScriptAnswersAreTheEnginesOnFixturesAndSoups) {
  auto texts = fixtures("ecmascript");
  const std::vector<std::string> words = {"function", "f", "(", ")", "{", "}", "class", "A", "extends", "=>", "=",
                                          "return", "\n", ";", ",", "x", ":", "<T>", "async", "get", "[", "]",
                                          "export", "default", "new", "if", "else", "'s'", "."};
  for (const auto& soup : vx_test::token_soups(words, 1500)) texts.push_back(soup);
  check_texts<gen::ECMAScriptLexer, CheckedEcmaScript>(
      texts, [](auto& p) -> antlr4::ParserRuleContext* { return p.translationunit(); });
}

// Ruby's grammars leave many decisions to the second token: a parameter's name followed by
// ":" or not, a `def` followed by a receiver or a name. Both are held to the engine on the
// fixtures, on parameter lists and headers of every form, and on soups of the words around them.
TEST(FirstTokenAlternatives, RubyAnswersByTwoTokensAreTheEnginesOnFixturesAndSoups) {
  auto texts = fixtures("ruby");
  texts.push_back(
      "class A < B\n  def f(a, b = 1, *c, d:, e: 2, **f, &g)\n    a\n  end\n  def g a, b = x, c: 1\n    a\n  end\n"
      "  def h a:\n  :sym\n  end\n  def self.k(x) = x\n  def A.m = 1\n  def n=(v)\n    @n = v\n  end\n"
      "  def ==(o)\n    o\n  end\n  def fw(...) = g(...)\n  def e a\n  end\nend\n");
  const std::vector<std::string> words = {"def", "a", "b", "(", ")", ",", "=", ":", "*", "**", "&", "...", "self",
                                          ".x", "end", "class", "A", "if", "do", "begin", "\n", ";", "1", "<<",
                                          "@", "while", "unless", "case", "module", "|", "{", "}"};
  for (const auto& soup : vx_test::token_soups(words, 400)) texts.push_back(soup);
  tally = {};
  for (const auto& text : texts) {
    vx_test::two_stage_tree<hl::RubyMicroTextLexer, CheckedRubyScan>(
        text, [](auto& p) -> antlr4::ParserRuleContext* { return p.prog(); }, {});
    ASSERT_TRUE(tally.disagreements.empty()) << text << "\n" << tally.disagreements.front();
    vx_test::two_stage_tree<hl::RubyNestedComplexityTextLexer, CheckedRubyNesting>(
        text, [](auto& p) -> antlr4::ParserRuleContext* { return p.method(); }, {});
    ASSERT_TRUE(tally.disagreements.empty()) << text << "\n" << tally.disagreements.front();
  }
  EXPECT_GT(tally.answered_by_two, 0);
}

// The tables are built on first use from whichever worker thread asks and read without a lock
// once built. Threads asking a fresh set for the same decisions at once, one-token answers (read
// lock-free once published) mixed with the two-token and lowest-alternative ones (built under
// the lock), get what one thread alone gets; under the thread sanitizer, without a report.
TEST(FirstTokenAlternatives, ThreadsAskingAtOnceGetTheAnswersOfOne) {
  antlr4::ANTLRInputStream input("");
  gen::KotlinLexer lexer(&input);
  antlr4::CommonTokenStream tokens(&lexer);
  gen::KotlinParser parser(&tokens);
  const antlr4::atn::ATN& atn = parser.getATN();
  const std::size_t decisions = atn.decisionToState.size();
  const std::size_t types = atn.maxTokenType + 1;
  // One thread's answers, in its own order from `first`; the two-token questions on a sample,
  // as their tables cost far more to build.
  const auto answers = [&](hl::FirstTokenAlternatives& tables, std::size_t first) {
    std::vector<std::size_t> out;
    out.reserve(decisions * types + decisions);
    for (std::size_t i = 0; i < decisions; ++i) {
      const std::size_t d = (first + i) % decisions;
      for (std::size_t t = 1; t < types; ++t) out.push_back(tables.only_alternative(d, t));
      if (d % 5 == 0) {
        const std::size_t t = 1 + d % (types - 1);
        out.push_back(tables.only_alternative(d, t, 1 + (d + 7) % (types - 1)) * 1000 +
                      tables.lowest_first_alternative(d, t));
      }
    }
    return out;
  };
  constexpr std::size_t kThreads = 6;
  // Threads start in pairs at the same decision, so that two build the same tables at once.
  const auto start = [&](std::size_t k) { return (k / 2) * 2 * decisions / kThreads; };
  hl::FirstTokenAlternatives shared(atn);
  std::vector<std::vector<std::size_t>> got(kThreads);
  std::vector<std::thread> threads;
  for (std::size_t k = 0; k < kThreads; ++k) threads.emplace_back([&, k] { got[k] = answers(shared, start(k)); });
  for (auto& thread : threads) thread.join();
  hl::FirstTokenAlternatives alone(atn);
  for (std::size_t k = 0; k < kThreads; ++k) EXPECT_EQ(got[k], answers(alone, start(k))) << "thread " << k;
}

}  // namespace

// A token rule's "any token but these" set, read from the grammar: the rule's own exclusions are
// out, every other token type is in (whether the set stands first, as in Kotlin's subject
// content, or after a token, as in Scala's `case` body); type 0 and a rule with no such set
// take nothing.
TEST(NotSetOfRule, TakesEveryTokenButTheRulesExclusions) {
  antlr4::ANTLRInputStream input("");
  gen::ScalaLexer scala_lexer(&input);
  antlr4::CommonTokenStream scala_tokens(&scala_lexer);
  gen::ScalaParser scala(&scala_tokens);
  using S = gen::ScalaParser;
  const std::vector<bool> after_case = hl::not_set_of_rule(scala.getATN(), S::RuleBody_case);
  ASSERT_EQ(after_case.size(), scala.getATN().maxTokenType + 1);
  EXPECT_FALSE(after_case[0]);
  for (const std::size_t out : {S::CLASS, S::OBJECT, S::LeftBrace, S::RightBrace, S::BLOCK_END, S::LeftParen,
                                S::RightParen}) {
    EXPECT_FALSE(after_case[out]) << out;
  }
  for (const std::size_t in : {S::TRAIT, S::DEF, S::VAL, S::ID_WORD, S::INT}) EXPECT_TRUE(after_case[in]) << in;

  gen::KotlinLexer kotlin_lexer(&input);
  antlr4::CommonTokenStream kotlin_tokens(&kotlin_lexer);
  gen::KotlinParser kotlin(&kotlin_tokens);
  using K = gen::KotlinParser;
  const std::vector<bool> subject = hl::not_set_of_rule(kotlin.getATN(), K::RuleGuarded_expression_content);
  for (const std::size_t out : {K::FUNCTION, K::CLASS, K::OBJECT, K::LeftParen, K::RightBrace, K::BLOCK_END}) {
    EXPECT_FALSE(subject[out]) << out;
  }
  for (const std::size_t in : {K::ID, K::DATA, K::INIT}) EXPECT_TRUE(subject[in]) << in;
  const std::vector<bool> names = hl::not_set_of_rule(kotlin.getATN(), K::RuleParameter_name);
  EXPECT_EQ(std::count(names.begin(), names.end(), true), 0);
}
