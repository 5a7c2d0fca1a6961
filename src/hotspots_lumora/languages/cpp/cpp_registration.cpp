// The table rows of C and C++: one function scan for both.

#include "CppMicroParser.h"
#include "hotspots_lumora/languages/cpp/cpp_micro_function_listener.hpp"
#include "hotspots_lumora/languages/cpp/cpp_micro_parser.hpp"
#include "hotspots_lumora/languages/cpp/cpp_shared_lexer.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/prediction/tokens_left_out.hpp"

namespace hotspots_lumora::languages {

namespace {

// The scan's tokens from the hand-written twin of its lexer, in the compact form: the scan of a
// large file holds them all, with its tree, at the review's peak.
using CppMicroScanLexer = CppScanLexer;

// A token of a brace block at file level (an initialiser's table: generated tables of numbers
// are a token every few characters) joins no tree: the listener reads no block outside a
// function, and no text of one.
bool in_file_level_block(const antlr4::ParserRuleContext* ctx) {
  using P = generated::CppMicroParser;
  if (ctx->getRuleIndex() != P::RuleFunction_body_statement) return false;
  for (auto* up = ctx->parent; up != nullptr; up = up->parent) {
    switch (static_cast<const antlr4::RuleContext*>(up)->getRuleIndex()) {
      case P::RuleFunction_body_statement:
      case P::RuleBlock_statement:
        continue;
      case P::RuleExpression:
        return true;
      default:
        return false;
    }
  }
  return false;
}

class CppMicroFileScanParser : public TokensLeftOut<CppMicroScanParser> {
 public:
  explicit CppMicroFileScanParser(antlr4::TokenStream* input) : TokensLeftOut(input, &in_file_level_block) {}
};

ParseFunctionPtr cpp_micro_parser() {
  static const ParseFunctionPtr parser = make_function_scan(
      "cpp-micro", parser_spec<CppMicroScanLexer, CppMicroFileScanParser, CppMicroFunctionListener>(
                       [](CppMicroScanParser& p) { return p.scan(); }));
  return parser;
}

const ParserRegistration cpp_rows({".c", ".h", ".cc", ".cpp", ".cxx", ".hh", ".hpp", ".hxx", ".ipp"}, [] {
  return ParserRegistration::Rows{
    {".c", "C", 1, cpp_micro_parser()},
    {".h", "C", 2, cpp_micro_parser()},
    {".cc", "C++", 3, cpp_micro_parser()},
    {".cpp", "C++", 4, cpp_micro_parser()},
    {".cxx", "C++", 5, cpp_micro_parser()},
    {".hh", "C++", 6, cpp_micro_parser()},
    {".hpp", "C++", 7, cpp_micro_parser()},
    {".hxx", "C++", 8, cpp_micro_parser()},
    {".ipp", "C++", 9, cpp_micro_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
