#pragma once

// The Kotlin function scan as the scan runs it: the generated parser with its choice at each
// declaration predicted by the engine over a text whose brace groups are passed over.
//
// At a declaration the engine weighs a class or function against reading its first token
// alone; both readings take the body to its closing brace, so the engine looked through
// every class and function body, and every body within them again, building prediction
// states for each token it had not seen in that place before (most of a cold review's time).
// Every rule that opens a brace takes any inside whose braces pair, but two: a one-token
// expression body ('fun f() = {'), which takes a '{' or '}' alone straight after the '=',
// and the tokens of a call's or constructor's parentheses, which take braces one by one but
// parentheses only in pairs (a '(' left open inside a body may take the body's '}'). So the
// engine reads the text from a '{' on as if its '}' came next where no brace of the group
// stands alone after an '=', in a text whose parentheses and braces all nest (in any other,
// where no parse reads the whole text, the answer rests on where each reading fails, which
// passing over would move). Such an inside
// changes no prediction made at a declaration, nor one made inside an expression body, whose
// loops end where the body does: the engine read on through every group after the body to
// tell a longer body from the next declaration. The other decisions, and both passes, are the
// engine's as they were, so the trees are the grammar's. A decision whose first token leaves
// one alternative is answered from the grammar's tables (FirstTokenAlternatives).
//
// A declaration opening with `fun` reads as a function with a `when` body, an expression body
// or a block body, or as that one word alone; the function readings share the signature, so the
// engine read every signature token by token, building prediction states for each new shape
// of parameters, types and defaults. The signature's '(' is the first after the name (a name,
// its type parameters and its receiver hold none but a receiver's own group), and its ')' is the
// one pairing with it. Where the tokens up to that ')' are a signature by the grammar's rules
// (each parameter's name and type read as the rules read them), a '{' after it
// or after a return type or type constraints leaves the block body alone of the function
// readings, and an '=' before a token that is neither `when` nor a brace leaves the expression
// body alone; either reading then stands to the end of the text (its body read as written,
// whose brackets nest), as the one-word reading may, and wins as the lower alternative. Where
// what follows the ')' can go on no function reading (neither '=', '{' nor a return type or
// type constraints before one), or the name can reach no '(' at all, the one-word reading is
// the one left. Anything else (a brace or `when` after '=', a receiver in parentheses or with
// type arguments, a signature the checks do not read: default values, annotated parameters,
// function types) is the engine's.

#include <cstddef>
#include <vector>

#include "KotlinParser.h"
#include "hotspots_lumora/languages/prediction/first_token_alternatives.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

// What the Kotlin scan's predictions read of the grammar, the same for every parse: found once
// a process (a tiny file's parse spent a third of its time on them).
struct KotlinScanGrammar {
  KotlinScanGrammar(const antlr4::atn::ATN& atn, const antlr4::dfa::Vocabulary& vocabulary);

  std::vector<bool> passing_over_;  // by decision
  // The declaration's choice, with its alternative that reads one token alone and those that
  // read a function.
  std::size_t declaration_choice_;
  std::size_t anything_alt_;
  std::size_t guarded_alt_;
  std::size_t expression_function_alt_;
  std::size_t block_function_alt_;
  // Token types of literals the signature checks read, the soft keywords, and the words that
  // name a function or a parameter alone (by type).
  std::size_t vararg_;
  std::size_t in_;
  std::size_t out_;
  std::vector<bool> function_names_;   // the one-token function names, soft keywords among them
  std::vector<bool> parameter_names_;  // the one-token parameter names, soft keywords among them
};

class KotlinScanPredictions : public TokenTablePredictions, private KotlinScanGrammar {
 public:
  KotlinScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                        antlr4::atn::PredictionContextCache& cache);

 private:
  bool prepare(const std::vector<std::size_t>& types) override;
  std::size_t own_prediction(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;

  // The reading of the `fun` declaration at `index`, where its tokens settle it as above, or 0.
  std::size_t function_reading(std::size_t index);
  // The index of the token after the signature whose '(' is at `open` and its return type or
  // type constraints, if any (their first token where nothing follows it), or 0 for a return
  // type longer than the look.
  std::size_t signature_end(std::size_t open);
  // Whether the grammar's rule reads exactly the tokens [begin, end): a function's name, a
  // parameter type, a type's arguments, a parameter list. The last three read
  // only the common forms: false for the others as for a text the rule does not read.
  bool function_name_spans(std::size_t begin, std::size_t end);
  bool parameter_type_spans(std::size_t begin, std::size_t end, int depth);
  bool type_parameters_span(std::size_t begin, std::size_t end, int depth);
  bool parameters_span(std::size_t begin, std::size_t end);
  // Whether `part` holds for every run of [begin, end) between commas outside brackets (none
  // empty, no brace among them).
  template <class Part>
  bool comma_parts(std::size_t begin, std::size_t end, Part part);
  std::size_t type_at(std::size_t index) const {
    return index < types().size() ? types()[index] : antlr4::Token::EOF;
  }
  bool parameter_name(std::size_t type) const;
  // The index after the type parameters in angle brackets opened at `index` (no brace inside),
  // or 0.
  std::size_t angle_group_end(std::size_t index);

  std::vector<std::size_t> bracket_match_;  // per '(', ')', '{' and '}', its partner
  PassableGroups groups_;
  FirstTokenAlternatives& first_tokens_;
};

class KotlinScanParser : public PredictingParser<generated::KotlinParser, KotlinScanPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages
