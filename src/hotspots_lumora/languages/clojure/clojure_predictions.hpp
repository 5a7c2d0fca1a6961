#pragma once

// The Clojure parser every Clojure measure runs: the generated parser whose choices at a form,
// a top-level element and a definition's head are predicted by the engine over a text whose
// nested lists are passed over.
//
// Most lists can be read two ways: "(if a b)" is a complexity form and a plain list, "(defn f
// [x] ...)" a definition with an argument vector and one whose vector is its first form. Both
// readings end at the list's closing parenthesis, so the engine read every list to its end to
// choose, and every list within it again, building prediction states for each token met
// there: most of a cold review's time. Every rule reads a list inside the one being chosen as
// a whole, as a form or as a vector's or map's element, and the latter takes any list whose
// square and curly brackets pair and which holds no set; so at those decisions the engine
// reads the text as if the ")" of each such inner list came right after its "(". Two readings
// look inside an inner list and are left to the engine: a record's method implementations
// ("(defrecord R [a] P (m [x] ...))") and a name chosen by a reader conditional ("#?(:clj a
// :cljs b)"). Only the first stage's predictions are made so; the trees are the grammar's.

#include <cstddef>
#include <vector>

#include <antlr4-runtime.h>

#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/clojure/clojure_heads.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class ClojurePredictions : public TokenTablePredictions {
 public:
  ClojurePredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                     antlr4::atn::PredictionContextCache& cache);

 private:
  bool prepare(const std::vector<std::size_t>& types) override;
  std::size_t own_prediction(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;

  // The alternative of a form's choice, or of a vector's or map's element's, at the list
  // opened at `index`, told by its first two tokens, or 0.
  std::size_t list_choice(const std::vector<std::size_t>& t, std::size_t index, std::size_t decision) const;
  // The alternative of a definition's choice of a head, or of its kind, before the token at
  // `index` after the definition's name, as the function scan reads the definition, or 0.
  std::size_t head_choice(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* outer_context);

  // The decisions predicted over the passed-over text, and which of them stand at a top-level
  // element (where a record's methods are read inside its list).
  std::vector<bool> passing_over_;
  std::vector<bool> top_level_;
  PassableGroups groups_;
  // By opening bracket: the closing one of a vector or map whose brackets pair, holding no
  // set and no list that is not plain, else 0.
  std::vector<std::size_t> pairs_;
  std::size_t form_choice_;
  std::size_t element_form_choice_;
  std::size_t element_choice_;
  std::size_t spliced_choice_;
  // Whether a definition has a head (and the alternatives that enter one and pass it by), and
  // which one: a plain function's or a method's of a dispatch value.
  std::size_t head_choice_;
  std::size_t head_enter_;
  std::size_t head_kind_choice_;
  std::size_t plain_head_;
  std::size_t dispatch_head_;
  // By set opener ("#{"): its closer where it holds no list and no other set and its brackets
  // pair, else 0.
  void read_sets(const std::vector<std::size_t>& types);
  std::vector<std::size_t> sets_;
  // A simple form's choice, and its alternative of a set.
  std::size_t simple_choice_;
  std::size_t set_alt_;
  // The text's definitions read from its brackets, where they all pair.
  ClojureHeads heads_;
  bool heads_paired_ = false;
};

class ClojureParser : public PredictingParser<generated::ClojureNamedElementsParser, ClojurePredictions> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages
