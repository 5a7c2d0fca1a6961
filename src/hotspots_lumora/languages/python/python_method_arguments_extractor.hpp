#pragma once

// The parameters of one Python function, by name and without the receiver: Python parameters
// carry no type the measure reads, so each name stands as its type. The receiver is the first
// parameter of a method, named "self" or "cls"; the measure reads a function's own lines, where
// a method's header stands indented, so that is what tells one (a parameter of that name
// anywhere else, or of a function at the module's top level, is a parameter like any other).
// Lambda parameters and those of functions defined inside the function are not read.

#include <string>

#include "Python3BaseListener.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/python/python3_rules.hpp"
#include "hotspots_lumora/languages/python/python_token_scan.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

namespace hotspots_lumora::languages::arguments {

class PythonMethodArgumentsExtractor
    : public ArgumentExtractor<PythonMethodArgumentsExtractor, generated::Python3BaseListener,
                               generated::Python3Parser> {
  void read(Parser::TfpdefContext* ctx) {
    if (depth_ >= 2) return;
    if (auto* name = ctx->NAME(); name != nullptr) {
      std::string text = name->getText();
      if (!is_receiver(ctx, text)) arguments_.emplace_back(std::move(text));
    }
  }

  // Whether `ctx` opens the parameter list of an indented definition, with no star before it,
  // and bears a receiver's name.
  static bool is_receiver(Parser::TfpdefContext* ctx, const std::string& name) {
    if (!python::is_receiver_name(name)) return false;
    auto* list = ctx->parent;
    if (list == nullptr || list->children.empty() || list->children.front() != ctx) return false;
    auto* parameters = list->parent;
    auto* definition = parameters == nullptr ? nullptr : dynamic_cast<Parser::FuncdefContext*>(parameters->parent);
    return definition != nullptr && definition->getStart()->getCharPositionInLine() > 0;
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
