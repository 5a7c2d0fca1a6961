// The Terraform row of the complexity table: decisions counted over the flat scan of a block's
// text.

#include "TerraformLexer.h"
#include "TerraformParser.h"
#include "hotspots_lumora/languages/terraform/terraform_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

using generated::TerraformLexer;
using generated::TerraformParser;

const recommendations::ComplexityParserRegistration terraform_complexity_rows({".tf"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".tf", recommendations::make_cc_parser<TerraformLexer, TerraformParser, TerraformComplexityCounter>(
                "terraform-parser", [](TerraformParser& p) { return p.cyclomatic_complexity(); })},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
