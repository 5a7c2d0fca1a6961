#pragma once

// What grammar and listener tests compare: a parse tree written as rule[children], the type
// names an argument extractor reports, and the fields and functions a cohesion listener
// reports, each read from one parse of a text.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"

namespace vx_test {

// The tree below `node` as rule[children], terminals by their text; the rules named in
// `transparent` stand for their children alone.
inline std::string rule_tree(antlr4::tree::ParseTree* node, const std::vector<std::string>& rules,
                             std::initializer_list<std::string_view> transparent) {
  auto* rule = dynamic_cast<antlr4::ParserRuleContext*>(node);
  if (rule == nullptr) return node->getText();
  std::string inner;
  for (auto* child : rule->children) {
    if (!inner.empty()) inner += ' ';
    inner += rule_tree(child, rules, transparent);
  }
  const std::string& name = rules[rule->getRuleIndex()];
  for (const auto t : transparent) {
    if (name == t) return inner;
  }
  return name + "[" + inner + "]";
}

// The type names of every argument the extractor reports for `text`.
template <class Lexer, class Parser, class Extractor, class Start>
std::vector<std::string> argument_types(Start start, std::string_view path, std::string_view text) {
  const auto grammar = hotspots_lumora::languages::parser_spec<Lexer, Parser, Extractor>(start);
  return hotspots_lumora::languages::run_parse(
      grammar,
      [](auto& extractor) {
        std::vector<std::string> out;
        for (const auto& d : extractor.arguments()) out.push_back(d.typeName());
        return out;
      },
      path, text);
}

struct CohesionResult {
  std::vector<std::string> fields;
  std::vector<std::string> functions;  // "name start-end body"
};

// The fields and functions the cohesion listener reports for `text`.
template <class Lexer, class Parser, class Listener, class Start>
CohesionResult cohesion_result(Start start, std::string_view path, std::string_view text) {
  const auto grammar = hotspots_lumora::languages::parser_spec<Lexer, Parser, Listener>(start);
  return hotspots_lumora::languages::run_parse(
      grammar,
      [](auto& listener) {
        CohesionResult out;
        for (const auto& f : listener.getFields()) out.fields.push_back(f.name);
        for (const auto& f : listener.getFunctions()) {
          out.functions.push_back(f.name + " " + std::to_string(f.startLine) + "-" + std::to_string(f.endLine) + " " +
                                  f.body);
        }
        return out;
      },
      path, text);
}

}  // namespace vx_test
