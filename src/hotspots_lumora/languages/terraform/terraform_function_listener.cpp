#include "hotspots_lumora/languages/terraform/terraform_function_listener.hpp"

#include <string>

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::TerraformParser;

namespace {

// " - " and the labels joined by ":", each with its quotes; nothing for a block without labels.
std::string labels_suffix(P::LabelsContext* labels) {
  if (labels == nullptr || labels->label().empty()) return {};
  std::string suffix = " - ";
  bool first = true;
  for (auto* label : labels->label()) {
    if (!first) suffix += ':';
    first = false;
    append_node_text(label, suffix);
  }
  return suffix;
}

}  // namespace

void TerraformFunctionListener::enterBlock(P::BlockContext* ctx) {
  if (ctx->type() == nullptr || ctx->block_body() == nullptr) return;
  std::string name = node_text(ctx->type()) + labels_suffix(ctx->labels());
  // No line break reaches a token, so the body is the tokens' texts as they stand.
  const auto [start, end] = function_lines(ctx);
  functions_.emplace_back(std::move(name), start, end, node_text(ctx->block_body()));
  set_columns(functions_.back(), ctx);
}

bool TerraformFunctionListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleBlock:
      enterBlock(static_cast<P::BlockContext*>(ctx));
      return false;
    case P::RuleTranslationunit:
    case P::RuleExpression:
      return true;
    default:
      return false;
  }
}

}  // namespace hotspots_lumora::languages
