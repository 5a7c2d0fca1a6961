#pragma once

// The arguments of a Clojure function: the text of each argument of the first argument
// vector the walk meets (type hint, "&" and destructuring forms included, tokens run
// together), which is the function's own vector when it has one. Later vectors (of fn forms
// in the body, of further arities) add nothing. Clojure has no declared types the measure
// could call primitive.

#include "ClojureNamedElementsBaseListener.h"
#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/clojure/clojure_rules.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

namespace hotspots_lumora::languages::arguments {

class ClojureMethodArgumentsExtractor
    : public ArgumentExtractor<ClojureMethodArgumentsExtractor, generated::ClojureNamedElementsBaseListener,
                               generated::ClojureNamedElementsParser> {
  void count_vector(Parser::ArgumentsContext* /*ctx*/) { ++vectors_; }
  // The fields of a record are arguments too but no vector of their own: they are recorded
  // only after the first argument vector.
  void read(Parser::ArgumentContext* ctx) {
    if (vectors_ == 1) arguments_.emplace_back(node_text(ctx));
  }

  int vectors_ = 0;

 public:
  using Walk = RuleSwitch<OnEnter<Parser::RuleArguments, &ClojureMethodArgumentsExtractor::count_vector, true>,
                          OnEnter<Parser::RuleArgument, &ClojureMethodArgumentsExtractor::read, true>,
                          SkipsWhere<is_clojure_leaf_rule>>;
};

}  // namespace hotspots_lumora::languages::arguments
