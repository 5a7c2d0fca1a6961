#pragma once

// What every language's argument extractor is: a listener over its argument grammar (or the
// function scan's tree) that reads a function's parameters, in order, from the nodes its table
// acts on (front_end/rule_switch.hpp). A language gives the table and the readings of its own
// parameter rules; the list and the walk are these.

#include <memory>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/arguments/argument_description.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/front_end/rule_switch.hpp"

namespace hotspots_lumora::languages::arguments {

template <class Self, class BaseListener, class ParserT>
class ArgumentExtractor : public SwitchedListener<Self, BaseListener> {
 public:
  using Parser = ParserT;

  const std::vector<ArgumentDescription>& arguments() const { return arguments_; }

 protected:
  std::vector<ArgumentDescription> arguments_;
};

// What `Extractor` reads of the subtree of `ctx` (a function of a scan's tree), as the
// function keeps it (FunctionDefinition::scannedArguments).
template <class Extractor>
std::shared_ptr<const std::vector<ArgumentDescription>> arguments_below(antlr4::ParserRuleContext* ctx) {
  Extractor extractor;
  walk_tree(extractor, ctx);
  return std::make_shared<const std::vector<ArgumentDescription>>(extractor.arguments());
}

// A type's text with its non-word characters removed ("String[]" is "String"), or `absent`
// where the parse left no type.
inline std::string word_type_name(antlr4::tree::ParseTree* type, const char* absent) {
  return type != nullptr ? remove_non_word_characters(node_text(type)) : std::string(absent);
}

}  // namespace hotspots_lumora::languages::arguments
