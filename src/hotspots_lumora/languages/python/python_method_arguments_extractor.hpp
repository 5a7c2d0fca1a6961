#pragma once

// The parameters of one Python function, by name and without the receiver ("self", "cls"):
// Python parameters carry no type the measure reads, so each name stands as its type. Lambda
// parameters and those of functions defined inside the function are not read.

#include <string>

#include "Python3BaseListener.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/python/python3_rules.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

namespace hotspots_lumora::languages::arguments {

class PythonMethodArgumentsExtractor
    : public ArgumentExtractor<PythonMethodArgumentsExtractor, generated::Python3BaseListener,
                               generated::Python3Parser> {
  void read(Parser::TfpdefContext* ctx) {
    if (depth_ >= 2) return;
    if (auto* name = ctx->NAME(); name != nullptr) {
      std::string text = name->getText();
      if (text != "self" && text != "cls") arguments_.emplace_back(std::move(text));
    }
  }

  int depth_ = 0;

  using Self = PythonMethodArgumentsExtractor;

 public:
  // Only function definitions, their parameter lists and the statements that can hold further
  // definitions are entered.
  using Walk = RuleSwitch<Counted<Parser::RuleFuncdef, &Self::depth_>, OnEnter<Parser::RuleTfpdef, &Self::read>,
                          Enters<Parser::RuleParameters>, SkipsWhere<python::holds_no_definition>>;
};

}  // namespace hotspots_lumora::languages::arguments
