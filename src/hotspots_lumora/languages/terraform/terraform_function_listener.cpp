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

void TerraformFunctionListener::read(P::BlockContext* ctx) {
  if (ctx->type() == nullptr || ctx->block_body() == nullptr) return;
  std::string name = node_text(ctx->type()) + labels_suffix(ctx->labels());
  // No line break reaches a token, so the body is the tokens' texts as they stand.
  add_function(ctx, std::move(name), node_text(ctx->block_body()));
}

}  // namespace hotspots_lumora::languages
