// One reading of a text (decoded characters, tokens, the bracket pre-pass) for every parse of
// it with a lexer whose tokens depend on the text alone: a parse from a kept reading builds
// the tree a parse from a fresh reading builds, token for token; an edited text, another
// lexer, a lexer that does not say its tokens depend on the text alone, read afresh.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <antlr4-runtime.h>

#include "JavaCohesionParser.h"
#include "JavaMicroParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/java/java_measure_lexers.hpp"
#include "hotspots_lumora/languages/java/java_scan_parser.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
// After the project headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;
namespace coh = hotspots_lumora::recommendations::cohesion;

namespace {

// The Java scan tokens, lexings counted per lexer.
template <int kLexer>
struct Counted {
  static inline std::size_t lexings = 0;
  static std::vector<hl::LexedToken> lex(std::u32string_view chars) {
    ++lexings;
    return hl::lex_java_scan(chars);
  }
};

template <int kLexer>
struct KeptLexer : hl::LexedTokenSource {
  static constexpr bool kTokensOfTextAlone = true;
  explicit KeptLexer(hl::LenientInputStream* chars) : LexedTokenSource(chars, &Counted<kLexer>::lex) {}
};

// The same lexing, not said to depend on the text alone.
struct FreshLexer : hl::LexedTokenSource {
  explicit FreshLexer(hl::LenientInputStream* chars) : LexedTokenSource(chars, &Counted<0>::lex) {}
};

// Everything a walk sees of a tree: each rule entered and left, and each token under a rule
// (those of passed runs one by one) with its type, index, span, place, channel, text and
// whether the pre-pass supplied it.
struct TreeText {
  std::string text;
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    text += '(' + std::to_string(ctx->getRuleIndex());
    for (antlr4::tree::ParseTree* child : ctx->children) {
      auto* terminal = dynamic_cast<antlr4::tree::TerminalNode*>(child);
      if (terminal == nullptr) continue;
      hl::visit_read_tokens(terminal->getSymbol(), [&](const antlr4::Token* t) {
        text += ' ' + std::to_string(static_cast<long long>(t->getType())) + '#' +
                std::to_string(static_cast<long long>(t->getTokenIndex())) + '@' +
                std::to_string(static_cast<long long>(t->getStartIndex())) + '-' +
                std::to_string(static_cast<long long>(t->getStopIndex())) + ':' + std::to_string(t->getLine()) + '.' +
                std::to_string(t->getCharPositionInLine()) + '/' + std::to_string(t->getChannel()) +
                (hl::is_supplied_closer(t) ? "+" : "") + '"' + t->getText() + '"';
      });
    }
    return true;
  }
  void exit_rule(antlr4::ParserRuleContext*) { text += ')'; }
};

template <class Lexer>
std::string scan_tree(std::string_view text) {
  const auto grammar = hl::parser_spec<Lexer, hl::JavaScanParser, TreeText>(
      [](gen::JavaMicroParser& p) { return p.translationunit(); });
  return hl::run_parse(grammar, [](TreeText& t) { return t.text; }, "T.java", text);
}

template <class Lexer>
std::string cohesion_tree(std::string_view text) {
  const auto grammar = hl::parser_spec<Lexer, hl::JavaCohesionScanParser, TreeText>(
      [](gen::JavaCohesionParser& p) { return p.translationunit(); });
  return hl::run_parse(grammar, [](TreeText& t) { return t.text; }, "T.java", text);
}

std::string openers_nothing_closes() {
  std::string text = "class E {\n";
  for (int i = 0; i < 40; ++i) text += "  void f" + std::to_string(i) + "() { if (a) {\n";
  return text + "  int g() { return 1; }\n}\n";
}

// Whole texts and broken ones: left open, closed too often, openers the parse cannot afford
// (closers supplied), a string and a comment never closed, a syntax error (the full-context
// stage), invalid UTF-8 and other non-ASCII characters, nothing at all.
const std::vector<std::string>& texts() {
  static const std::vector<std::string> all = {
      "class A { int x; int get() { return x; } void set(int v) { x = v; } }",
      "class B { void f() { Runnable r = () -> { g(); }; new Thread() { public void run() {} }; }\n"
      "  <T extends Comparable<T>> T max(java.util.List<? extends T> xs) { return null; } }",
      "class C { void f() { if (a) {",
      "class D { void f() { } } } void g() {}",
      openers_nothing_closes(),
      "class F { String s = \"abc; /* never closed\n void f() {} }",
      "class I { void f() { int = ; } void g() { } }",
      "class G { void f\xff() { String s = \"\xc3\"; } }",
      "class H { void gr\xc3\xbc\xc3\x9f" "e() { int \xc3\xbc = 1; } }",
      "",
      "// nothing",
  };
  return all;
}

TEST(KeptTokenReadings, AKeptReadingParsesAsAFreshOne) {
  bool closers_supplied = false;
  for (const std::string& text : texts()) {
    SCOPED_TRACE(text);
    hl::KeptTokenReadings<KeptLexer<1>>::clear();
    Counted<0>::lexings = 0;
    Counted<1>::lexings = 0;
    const std::string scan = scan_tree<FreshLexer>(text);
    const std::string cohesion = cohesion_tree<FreshLexer>(text);
    EXPECT_EQ(Counted<0>::lexings, 2u);  // never kept: each parse lexes
    closers_supplied = closers_supplied || scan.find("+\"") != std::string::npos;

    EXPECT_EQ(scan_tree<KeptLexer<1>>(text), scan);
    EXPECT_EQ(cohesion_tree<KeptLexer<1>>(text), cohesion);
    EXPECT_EQ(scan_tree<KeptLexer<1>>(text), scan);
    EXPECT_EQ(Counted<1>::lexings, 1u);
  }
  EXPECT_TRUE(closers_supplied);  // the pre-pass's own tokens are among those compared
}

TEST(KeptTokenReadings, AnEditedTextOrAnotherLexerReadsAfresh) {
  hl::KeptTokenReadings<KeptLexer<1>>::clear();
  hl::KeptTokenReadings<KeptLexer<2>>::clear();
  Counted<1>::lexings = 0;
  Counted<2>::lexings = 0;
  const std::string text = texts().front();
  const std::string edited = text + "\nclass Z { void z() {} }";
  const std::string before = scan_tree<KeptLexer<1>>(text);
  const std::string after = scan_tree<KeptLexer<1>>(edited);
  EXPECT_EQ(Counted<1>::lexings, 2u);
  EXPECT_NE(after, before);
  EXPECT_EQ(after, scan_tree<FreshLexer>(edited));
  EXPECT_EQ(scan_tree<KeptLexer<1>>(text), before);  // the older reading is still kept
  EXPECT_EQ(Counted<1>::lexings, 2u);

  EXPECT_EQ(scan_tree<KeptLexer<2>>(text), before);  // the same tokens, lexed by its own lexer
  EXPECT_EQ(Counted<2>::lexings, 1u);
  EXPECT_EQ(Counted<1>::lexings, 2u);
}

TEST(KeptTokenReadings, RunawayNestingIsRefusedAtEveryParse) {
  hl::KeptTokenReadings<KeptLexer<1>>::clear();
  Counted<1>::lexings = 0;
  const std::string text = "class A { int x = " + std::string(hl::kMaxBracketNesting + 1, '(') + "; }";
  EXPECT_THROW(scan_tree<KeptLexer<1>>(text), hl::NestingTooDeep);
  EXPECT_THROW(cohesion_tree<KeptLexer<1>>(text), hl::NestingTooDeep);
  EXPECT_EQ(Counted<1>::lexings, 2u);
}

struct Measured {
  hl::ParsedFunctions functions;
  std::vector<std::vector<std::string>> scanned_arguments;
  coh::CohesionProperties cohesion;
};

Measured measured(const std::string& text, bool fresh) {
  const auto forget = [&] {
    if (fresh) hl::KeptTokenReadings<hl::JavaScanLexer>::clear();
  };
  Measured m;
  forget();
  m.functions = hl::parse_function_statistics("T.java", text);
  for (const auto& fn : m.functions) {
    std::vector<std::string> arguments;
    if (fn.scanned_arguments != nullptr)
      for (const auto& a : *fn.scanned_arguments) arguments.push_back(a.typeName() + ' ' + a.getArgumentName());
    m.scanned_arguments.push_back(std::move(arguments));
  }
  forget();
  m.cohesion = coh::extract_cohesion_properties("T.java", text);
  return m;
}

TEST(KeptTokenReadings, JavaFunctionsAndCohesionReadAsFromFreshReadings) {
  for (const std::string& text : texts()) {
    SCOPED_TRACE(text);
    const Measured fresh = measured(text, true);
    const Measured kept = measured(text, false);
    EXPECT_EQ(kept.functions, fresh.functions);
    EXPECT_EQ(kept.scanned_arguments, fresh.scanned_arguments);
    EXPECT_EQ(kept.cohesion.functions, fresh.cohesion.functions);
    EXPECT_EQ(kept.cohesion.fields, fresh.cohesion.fields);
    EXPECT_EQ(kept.cohesion.blocks, fresh.cohesion.blocks);
  }
}

}  // namespace
