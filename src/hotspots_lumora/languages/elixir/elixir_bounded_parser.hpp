#pragma once

// The Elixir parser the function scan and the function measures run: the generated parser
// whose prediction never reads with full context, and reads a text whose blocks are passed
// over at the decisions that would otherwise look through whole bodies.
//
// The grammar passes any token over as `anything` at the top level and as a plain token in a
// body, so every text parses; what a do ... end construct becomes depends on whether enough
// "end"s follow it to close everything it opens. When they do not (a "do" typed before its
// "end", an "end" deleted), the fast stage gives up at the end of the text, and full-context
// prediction would then settle each construct of the text by reading on to its end: a
// 175-line file took seconds, on every keystroke. The second stage here predicts as the fast
// one does, with error recovery instead: a construct left open at the end of the text is
// closed there by a missing "end". Texts the fast stage parses keep their trees; for the
// others the reading stays the fast stage's one up to where it gave up.
//
// Whether a definition, a test or a construct can be completed was predicted by reading its
// body to its "end", and every body within it again, building prediction states for every
// token met there in that place for the first time: most of a cold review's time. Every rule
// that reads a "do" or an "fn" reads on to the "end" that pairs with it, whatever stands
// between, and a triple-quoted string as a whole; so at those decisions the token table is read
// as if each "do"'s "end" and each string's closing quotes came right after its opener (the
// passed-over text). The other decisions are the engine's, so the trees are the grammar's. An
// opener after a line's "do:" that closes on a later line may be read as a one-line body's
// plain token, its "end" then closing what holds it: from the definition around it to the next
// one at the level the definitions of the text stand at, the engine reads the text as it
// stands, and no group reaching into that stretch is passed over; a head holding a
// triple-quoted string, or a sigil's parentheses holding an opener, still leaves the whole text
// to the engine.
//
// At a body element that begins a construct, the engine read on until the construct's reading
// and the plain token's met again, with the prediction states of every rule that may follow a
// body element: a few such elements were most of a short file's review. Where the token table
// tells whether the construct can be completed in the passed-over text (a "do" before any
// "do:" after "case", a "->" never right after "when", an "fn" whose "end" pairs with it), the
// construct, the first alternative of those that complete, is the answer without the engine.
// Before any of that, a decision the next token settles is answered from the grammar's
// first-token table, without building the engine's start state for it (a cold review's first
// states).
//
// At a definition's word, a head's comma and a body's "for", the engine read on until every
// other reading met the first one or died: to a definition's end, or from a one-line body to
// the next definition. The fast prediction answers with the lowest alternative it still holds
// when it stops, so where the token table shows that the lowest alternative able to take the
// token reads on to the end of the text, that alternative is the answer; where the table
// cannot tell, the engine's.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "ElixirParser.h"
#include "hotspots_lumora/languages/elixir/elixir_hand_lexer.hpp"
#include "hotspots_lumora/languages/elixir/elixir_text_lexer.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class ElixirPredictions : public TokenTablePredictions {
 public:
  ElixirPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                    antlr4::atn::PredictionContextCache& cache);

  // The "end" that closes the body whose "do" is the token of `input` at `index`, where the
  // grammar reads the body to it with every token between a body element of its own: the
  // predictions read that "do" with the text passed over (the text's openers and "end"s pair,
  // and no stretch around it is read as it stands), and the body holds no triple-quoted string,
  // no sigil whose parentheses the rules read token by token, no template and no head of an if,
  // a case or a comprehension that may take an "end" or an "fn" as a plain token (an "end" that
  // closes no "fn" of the head, or the end of the text, before its "do" or "do:", or an "fn" of
  // the head still open there). Else 0, and 0 before the first prediction over `input`.
  std::size_t whole_body_end(const antlr4::TokenStream* input, std::size_t index) const;

 private:
  bool prepare(const std::vector<std::size_t>& types) override;
  std::size_t own_prediction(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;
  // Pairs every opener with its closer, and marks the stretches where a pair may not be read
  // as one (`raw_`); false where the text is to be read as it stands throughout.
  bool pair_groups(const std::vector<std::size_t>& types);
  // The alternative of a body element at `index` that the token table settles, or 0.
  std::size_t body_element(std::size_t index) const;
  // The first token at or after `index` of the passed-over text that is one of `stops`
  // (the end of input if none is), each "fn" met on the way taken with its "end".
  std::size_t first_of(std::size_t index, std::initializer_list<std::size_t> stops) const;
  // Pairs the brackets a one-line body's group reads to their closers.
  void pair_brackets(const std::vector<std::size_t>& types);
  // The lowest alternative that can take the token at `index`, where the passed-over text
  // holds a parse of the whole text through it; else 0. At a definition's word at the top
  // level and at a head's comma: the engine, reading on to where every other reading meets it
  // or dies, took most of a review's prediction time there.
  std::size_t completing_alternative(std::size_t index, std::size_t decision);
  // Whether the passed-over text from `index` on completes, as the engine may read it: a
  // definition (at its word), a test (at its word, not written as a call), a head from a
  // guard's token on, a one-line body (at its comma).
  bool definition_completes(std::size_t index) const;
  bool test_completes(std::size_t index) const;
  bool head_completes(std::size_t index) const;
  bool one_line_body_completes(std::size_t index) const;
  // A comprehension at its "for", and a body element's reading on after it.
  bool comprehension_completes(std::size_t index) const;
  // The token after `index` in the passed-over text.
  std::size_t step(std::size_t index) const {
    return groups_.anywhere[index] != 0 ? groups_.anywhere[index] : index + 1;
  }
  // The alternative at a bracket of a one-line body, or at its group's closer, or 0.
  std::size_t bracket_prediction(std::size_t index, std::size_t decision,
                                 antlr4::ParserRuleContext* outer_context) const;

  // The decisions the engine is answered at, found once in the grammar's network.
  struct Decisions {
    explicit Decisions(const antlr4::atn::ATN& atn);

    std::size_t body_element;
    std::size_t expression;
    // A body element's alternative of a branching construct.
    std::size_t body_construct = 0;
    // The top level's alternatives of a definition and of a test; a head's guard loop with the
    // alternative that leaves it.
    std::size_t expression_function = 0;
    std::size_t expression_test = 0;
    std::size_t guard_loop = kNoDecision;
    std::size_t guard_loop_exit = 0;
    // The choices between a bracket's group and a plain token in a one-line body (and in a
    // group), with the group's alternative; and the loops of a group's tokens, with the
    // alternative that leaves them.
    struct BracketElement {
      std::size_t decision;
      std::size_t group;
    };
    struct BracketLoop {
      std::size_t decision;
      std::size_t exit;
    };
    std::vector<BracketElement> bracket_elements;
    std::vector<BracketLoop> bracket_loops;
    // The alternative that leaves a triple-quoted string's loop over its text, per decision
    // (0 for the other decisions).
    std::vector<std::size_t> string_loop_exit;
  };
  // Those of `atn`: every parse of a text makes a simulator, and finding them again took a
  // walk over all the network's decisions each time.
  static const Decisions& decisions_of(const antlr4::atn::ATN& atn);

  const Decisions& d_;
  // Per opener, the index of the closer it pairs with (0 where it pairs with none).
  std::vector<std::size_t> bracket_closer_;

  // Whether the decisions before token `index` may read the text passed over: false in a
  // stretch the engine reads as it stands (`raw_`, empty where there is none).
  bool passes_over(std::size_t index) const { return passable_ && (raw_.empty() || raw_[index] == 0); }

  bool passable_ = false;
  std::vector<unsigned char> raw_;
  PassableGroups groups_;
  // Per token, how many tokens before it keep a body around them from being read whole (see
  // whole_body_end); counted at the first question about a text, for the scan alone.
  mutable std::vector<std::uint32_t> held_before_;
};

class ElixirBoundedParser : public PredictingParser<generated::ElixirParser, ElixirPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

// The function scan's parser: in the fast stage it passes over a body whose "do" its
// predictions read with the text passed over (where they leave a stretch to the engine, the
// engine's reading of it is kept whole), and the top level's runs of filler, as the grammar's
// members say. Its listeners read no more of a body than its text, its span and the templates it
// holds, and nothing of a documentation block or a filler.
class ElixirScanParser : public ElixirBoundedParser {
 public:
  using ElixirBoundedParser::ElixirBoundedParser;

  bool passes_fillers() const override { return true; }
  std::size_t passed_body_end(std::size_t index) const override { return predictions().whole_body_end(_input, index); }

 private:
  // The parser's simulator, set when it was made.
  const ElixirPredictions& predictions() const {
    return *static_cast<const ElixirPredictions*>(getInterpreter<antlr4::atn::ParserATNSimulator>());
  }
};

// The assertion view (`assertion_entry`) reads a test's body as plain tokens around its runs
// of assertions, where a triple-quoted string is no group and an assertion looks for the "->"
// of an "fn": the engine predicts it over the text as it stands, never with full context.
using ElixirAssertionParser = PredictingParser<generated::ElixirParser, LocalPredictions>;

// How every Elixir parse is made: the one grammar, its lexer that closes a last line without
// a line break, its parser that never predicts with full context, and the start rule of the
// function scan and the function-level measures. The scan's parser passes bodies over
// (ElixirScanParser); the measures' reads them. The scan lexes the file and keeps that
// lexing for its pieces (elixir_hand_lexer.hpp).

inline auto* elixir_translationunit(generated::ElixirParser& p) { return p.translationunit(); }

template <class Listener, class Lexer = ElixirMeasureLexer, class Parser = ElixirBoundedParser>
auto elixir_grammar() {
  return parser_spec<Lexer, Parser, Listener>(elixir_translationunit);
}

}  // namespace hotspots_lumora::languages
