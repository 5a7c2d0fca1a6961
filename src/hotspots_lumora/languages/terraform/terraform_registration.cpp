// The table rows of Terraform, one registration object per table.

#include "TerraformLexer.h"
#include "TerraformParser.h"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/terraform/terraform_complexity_counter.hpp"
#include "hotspots_lumora/languages/terraform/terraform_function_listener.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

// The Terraform row of the parse table: every top-level block is a function. A review refuses
// ".tf" files (the language is not among the supported ones); the row serves the callers that
// parse such files directly.
using generated::TerraformLexer;
using generated::TerraformParser;

const ParserRegistration terraform_rows({".tf"}, [] {
  return ParserRegistration::Rows{
    {".tf", "Terraform", 35,
     make_function_scan("terraform-functions", parser_spec<TerraformLexer, TerraformParser, TerraformFunctionListener>(
                                                   [](TerraformParser& p) { return p.translationunit(); }))},
}; });

// The Terraform row of the complexity table: decisions counted over the flat scan of a block's
// text.
using generated::TerraformLexer;
using generated::TerraformParser;

const recommendations::ComplexityParserRegistration terraform_complexity_rows({".tf"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".tf", recommendations::make_cc_parser<TerraformLexer, TerraformParser, TerraformComplexityCounter>(
                "terraform-parser", [](TerraformParser& p) { return p.cyclomatic_complexity(); })},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
