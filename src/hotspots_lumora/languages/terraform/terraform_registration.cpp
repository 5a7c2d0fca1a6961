// Terraform: the block scan and the decision count, and the registration of their table rows.

#include <string>
#include <utility>

#include "TerraformBaseListener.h"
#include "TerraformLexer.h"
#include "TerraformParser.h"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

using generated::TerraformLexer;
using generated::TerraformParser;

// The function scan of Terraform files: every top-level block is one function, named by its
// type and its string labels ("resource - \"a\":\"b\"", "locals"), with the body text of its
// braces. Nested braces belong to the enclosing block.
class TerraformFunctionListener
    : public FunctionListener<TerraformFunctionListener, generated::TerraformBaseListener, TerraformParser> {
  // " - " and the labels joined by ":", each with its quotes; nothing for a block without labels.
  static std::string labels_suffix(Parser::LabelsContext* labels) {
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

  void read(Parser::BlockContext* ctx) {
    if (ctx->type() == nullptr || ctx->block_body() == nullptr) return;
    std::string name = node_text(ctx->type()) + labels_suffix(ctx->labels());
    // No line break reaches a token, so the body is the tokens' texts as they stand.
    add_function(ctx, std::move(name), node_text(ctx->block_body()));
  }

 public:
  // Blocks stand only at the top level of the file.
  using Walk = RuleSwitch<OnEnter<Parser::RuleBlock, &TerraformFunctionListener::read>,
                          EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression>>;
};

// The decisions of one Terraform text: one per `complexity` node of the flat
// `cyclomatic_complexity` scan ('for', 'for_each', a splat '[*].', 'if', '?', '&&', '||').
// The 1 every block has of its own is added by the caller.
class TerraformComplexityCounter
    : public FlatDecisionCounter<generated::TerraformBaseListener, TerraformParser, TerraformParser::RuleComplexity,
                                 TerraformParser::RuleCyclomatic_complexity,
                                 TerraformParser::RuleCyclomatic_complexity_expressions> {};

// The Terraform row of the parse table: every top-level block is a function. A review refuses
// ".tf" files (the language is not among the supported ones); the row serves the callers that
// parse such files directly.
const ParserRegistration terraform_rows({".tf"}, [] {
  return ParserRegistration::Rows{
    {".tf", "Terraform", 35,
     make_function_scan("terraform-functions", parser_spec<TerraformLexer, TerraformParser, TerraformFunctionListener>(
                                                   [](TerraformParser& p) { return p.translationunit(); }))},
}; });

// The Terraform row of the complexity table: decisions counted over the flat scan of a block's
// text.
const recommendations::ComplexityParserRegistration terraform_complexity_rows({".tf"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".tf", recommendations::make_cc_parser<TerraformLexer, TerraformParser, TerraformComplexityCounter>(
                "terraform-parser", [](TerraformParser& p) { return p.cyclomatic_complexity(); })},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
