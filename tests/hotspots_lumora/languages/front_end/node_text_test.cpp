// The text of a tree node is the texts its tokens give, back to back, whatever kind of token
// or input each has: spans of the decoded input (all ASCII or not), texts set over a span, an
// input of another kind, empty spans, tokens made up by error recovery, a hand-written
// lexer's tokens.

// The Elixir grammar's token TEST would be taken for the test macro: its headers come first.
#include "hotspots_lumora/languages/elixir/elixir_hand_lexer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <antlr4-runtime.h>
#include <tree/ErrorNodeImpl.h>
#include <tree/TerminalNodeImpl.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

struct Tree {
  std::vector<std::unique_ptr<antlr4::CommonToken>> tokens;
  std::vector<std::unique_ptr<antlr4::tree::ParseTree>> nodes;
  antlr4::ParserRuleContext root;
  antlr4::ParserRuleContext inner;

  antlr4::CommonToken* token(antlr4::CharStream* input, std::size_t start, std::size_t stop) {
    tokens.push_back(std::make_unique<antlr4::CommonToken>(std::pair<antlr4::TokenSource*, antlr4::CharStream*>{nullptr, input},
                                                           1, 0, start, stop));
    tokens.back()->setTokenIndex(tokens.size() - 1);
    return tokens.back().get();
  }
  void leaf(antlr4::ParserRuleContext& parent, antlr4::Token* t, bool error = false) {
    if (error) {
      nodes.push_back(std::make_unique<antlr4::tree::ErrorNodeImpl>(t));
    } else {
      nodes.push_back(std::make_unique<antlr4::tree::TerminalNodeImpl>(t));
    }
    parent.children.push_back(nodes.back().get());
  }
  // What the runtime's own texts give, in order.
  std::string expected() const {
    std::string out;
    for (auto* child : root.children) out += child->getText();
    return out;
  }
};

TEST(NodeText, EveryTokenGivesTheTextItsRuntimeTokenGives) {
  hl::LenientInputStream chars("sub f { my $caf\xC3\xA9 = \"\xE6\x97\xA5\xF0\x9F\x98\x80\"; }\xFF tail");
  antlr4::ANTLRInputStream other("abc { def }");
  Tree tree;
  tree.leaf(tree.root, tree.token(&chars, 0, 2));    // "sub", ASCII
  tree.leaf(tree.root, tree.token(&chars, 4, 4));    // one character
  tree.leaf(tree.root, tree.token(&chars, 8, 15));   // ends in a character beyond ASCII
  tree.leaf(tree.root, tree.token(&chars, 19, 22));  // a string of three- and four-byte characters
  auto* renamed = tree.token(&chars, 0, 2);
  renamed->setText("SUB");  // a text set over its span
  tree.leaf(tree.root, renamed);
  tree.leaf(tree.root, tree.token(&chars, 24, 26));   // past an undecodable byte
  tree.leaf(tree.root, tree.token(&chars, 5, 4));     // an empty span
  tree.leaf(tree.root, tree.token(&chars, 26, 400));  // a span past the input
  tree.leaf(tree.root, tree.token(&other, 4, 4));     // another kind of input
  tree.leaf(tree.root, tree.token(nullptr, 0, 2));    // no input at all
  antlr4::CommonToken conjured(2, "<missing '}'>");
  tree.leaf(tree.root, &conjured, true);
  tree.root.children.push_back(&tree.inner);  // a rule node between them
  tree.leaf(tree.inner, tree.token(&chars, 6, 6));
  tree.leaf(tree.root, tree.token(&other, 0, 2));
  tree.leaf(tree.root, tree.token(&chars, 24, 24));
  const std::string expected = tree.expected();
  EXPECT_NE(expected.find("\xE6\x97\xA5"), std::string::npos);
  EXPECT_EQ(hl::node_text(&tree.root), expected);
  std::string appended = "before:";
  hl::append_node_text(&tree.root, appended);
  EXPECT_EQ(appended, "before:" + expected);
  tree.root.children.clear();
  tree.inner.children.clear();
}

// A hand-written lexer's tokens append their spans themselves: the same texts as getText()
// gives, for characters beyond ASCII, a text set over a span, the empty line break added at
// a text's end and the end of the text.
TEST(NodeText, HandLexedTokensGiveTheTextsTheirTokensGive) {
  hl::LenientInputStream chars("def \xC3\xA9t\xC3\xA9 do \"\xE6\x97\xA5\xF0\x9F\x98\x80\" end\xFF x");
  hl::ElixirMeasureLexer source(&chars);
  std::vector<std::unique_ptr<antlr4::Token>> tokens;
  std::vector<std::unique_ptr<antlr4::tree::ParseTree>> nodes;
  antlr4::ParserRuleContext root;
  do {
    tokens.push_back(source.nextToken());
    nodes.push_back(std::make_unique<antlr4::tree::TerminalNodeImpl>(tokens.back().get()));
    root.children.push_back(nodes.back().get());
  } while (tokens.back()->getType() != antlr4::Token::EOF);
  dynamic_cast<antlr4::WritableToken&>(*tokens[0]).setText("DEF");
  std::string expected;
  for (auto* child : root.children) expected += child->getText();
  EXPECT_NE(expected.find("\xE6\x97\xA5"), std::string::npos);
  EXPECT_EQ(expected.substr(0, 3), "DEF");
  EXPECT_EQ(hl::node_text(&root), expected);
  root.children.clear();
}

// A body's text made with the texts of bodies inside it already known is the text a walk of
// the whole body gives: each known text stands for its node's subtree, line feeds and all
// removed as the walk removes them, and a known node the walk never meets leaves the text
// as it is.
TEST(NodeText, KnownInnerBodiesStandForTheirSubtrees) {
  hl::LenientInputStream chars("a {\nb\n} c {d}\n e");
  Tree tree;
  antlr4::ParserRuleContext second;
  antlr4::ParserRuleContext elsewhere;
  tree.leaf(tree.root, tree.token(&chars, 0, 0));  // "a"
  tree.root.children.push_back(&tree.inner);
  tree.leaf(tree.inner, tree.token(&chars, 2, 3));  // "{\n"
  tree.leaf(tree.inner, tree.token(&chars, 4, 6));  // "b\n}"
  tree.leaf(tree.root, tree.token(&chars, 8, 8));   // "c"
  tree.root.children.push_back(&second);
  tree.leaf(second, tree.token(&chars, 10, 12));    // "{d}"
  tree.leaf(tree.root, tree.token(&chars, 13, 15));  // "\n e"
  const std::string whole = hl::function_body_text(&tree.root);
  ASSERT_EQ(whole, "a{b}c{d} e");
  const std::string inner = hl::function_body_text(&tree.inner);
  const std::string second_text = hl::function_body_text(&second);
  const std::vector<hl::KnownBodyText> both{{&tree.inner, inner}, {&second, second_text}};
  EXPECT_EQ(hl::function_body_text(&tree.root, both), whole);
  // The known text is taken as it is, not read again from the tree.
  const std::vector<hl::KnownBodyText> marked{{&tree.inner, "<inner>"}, {&second, "<second>"}};
  EXPECT_EQ(hl::function_body_text(&tree.root, marked), "a<inner>c<second> e");
  // A node outside the body is never met: it and those after it are not used.
  const std::vector<hl::KnownBodyText> unmet{{&elsewhere, "<elsewhere>"}, {&second, "<second>"}};
  EXPECT_EQ(hl::function_body_text(&tree.root, unmet), whole);
  EXPECT_EQ(hl::function_body_text(&tree.root, {}), whole);
  tree.root.children.clear();
  tree.inner.children.clear();
  second.children.clear();
}

// A paired walk's listeners take the same bodies: within a walk's scope a body's text is read
// once, and only nodes of the walked tree are kept, for as long as the scope stands.
TEST(NodeText, BodiesOfAWalkAreReadOnceAndOnlyWhileItStands) {
  hl::LenientInputStream chars("a {\nb} c {d} e");
  Tree walked;
  walked.leaf(walked.root, walked.token(&chars, 0, 0));  // "a"
  walked.root.children.push_back(&walked.inner);
  walked.inner.parent = &walked.root;
  walked.leaf(walked.inner, walked.token(&chars, 2, 4));  // "{\nb"
  walked.leaf(walked.inner, walked.token(&chars, 5, 5));  // "}"
  Tree other;  // a tree of its own, say a part's own parse
  other.root.children.push_back(&other.inner);
  other.inner.parent = &other.root;
  other.leaf(other.inner, other.token(&chars, 9, 11));  // "{d}"
  other.leaf(other.inner, other.token(&chars, 13, 13));  // "e"
  // What a body reads as when one of its tokens is gone: a kept text does not change with it.
  const auto drop_last = [](antlr4::ParserRuleContext& node) {
    antlr4::tree::ParseTree* last = node.children.back();
    node.children.pop_back();
    return last;
  };
  ASSERT_EQ(hl::function_body_text(&walked.inner), "{b}");
  {
    const hl::BodyTextsOfWalk walk(&walked.root);
    EXPECT_EQ(hl::function_body_text(&walked.inner), "{b}");
    antlr4::tree::ParseTree* closer = drop_last(walked.inner);
    EXPECT_EQ(hl::function_body_text(&walked.inner), "{b}") << "a body below the root is read once";
    EXPECT_EQ(hl::function_body_text(&walked.inner, {}), "{b}");
    EXPECT_EQ(hl::node_text(&walked.inner), "{\nb") << "only bodies are kept";
    walked.inner.children.push_back(closer);
    // Another tree's nodes are read every time.
    EXPECT_EQ(hl::function_body_text(&other.inner), "{d}e");
    antlr4::tree::ParseTree* e = drop_last(other.inner);
    EXPECT_EQ(hl::function_body_text(&other.inner), "{d}");
    other.inner.children.push_back(e);
    {
      // A walk inside keeps its own tree's bodies; the outer walk's come back after it.
      const hl::BodyTextsOfWalk inner_walk(&other.root);
      EXPECT_EQ(hl::function_body_text(&other.inner), "{d}e");
      e = drop_last(other.inner);
      EXPECT_EQ(hl::function_body_text(&other.inner), "{d}e");
      other.inner.children.push_back(e);
    }
    closer = drop_last(walked.inner);
    EXPECT_EQ(hl::function_body_text(&walked.inner), "{b}");
    e = drop_last(other.inner);
    EXPECT_EQ(hl::function_body_text(&other.inner), "{d}") << "the inner walk's texts went with it";
    other.inner.children.push_back(e);
    walked.inner.children.push_back(closer);
  }
  drop_last(walked.inner);
  EXPECT_EQ(hl::function_body_text(&walked.inner), "{b") << "nothing is kept once the walk is over";
  walked.root.children.clear();
  walked.inner.children.clear();
  other.root.children.clear();
  other.inner.children.clear();
}

}  // namespace
