// The Terraform row of the parse table: every top-level block is a function. A review refuses
// ".tf" files (the language is not among the supported ones); the row serves the callers that
// parse such files directly.

#include "TerraformLexer.h"
#include "TerraformParser.h"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/terraform/terraform_function_listener.hpp"

namespace hotspots_lumora::languages {

namespace {

using generated::TerraformLexer;
using generated::TerraformParser;

const ParserRegistration terraform_rows({".tf"}, [] {
  return ParserRegistration::Rows{
    {".tf", "Terraform", 35,
     make_function_scan("terraform-functions", parser_spec<TerraformLexer, TerraformParser, TerraformFunctionListener>(
                                                   [](TerraformParser& p) { return p.translationunit(); }))},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
