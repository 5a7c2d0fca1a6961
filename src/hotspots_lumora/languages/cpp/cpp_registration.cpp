// The table rows of C and C++: one function scan for both, the argument and assertion parsers
// (the languages have no cohesion measure), and the complexity and nesting measures of the C
// family. The complexity count also serves Objective-C and the C++ bodies of UML model files;
// the nesting sweeps serve C, C++ and the model files.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CppConsecutiveAssertionsParser.h"
#include "CppMethodArgumentsParser.h"
#include "CppMicroParser.h"
#include "hotspots_lumora/languages/cpp/cpp_lexers.hpp"
#include "hotspots_lumora/languages/cpp/cpp_measures.hpp"
#include "hotspots_lumora/languages/cpp/cpp_micro_function_listener.hpp"
#include "hotspots_lumora/languages/cpp/cpp_micro_parser.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/prediction/tokens_left_out.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;
namespace fa = recommendations::function_arguments;
using cx::NestedComplexityParserRegistration;
using recommendations::ComplexityParserRegistration;

// Extension and language of the files that the C and C++ grammars read.
constexpr std::pair<const char*, const char*> kCppFiles[] = {
    {".c", "C"},     {".h", "C"},     {".cc", "C++"},  {".cpp", "C++"}, {".cxx", "C++"},
    {".hh", "C++"}, {".hpp", "C++"}, {".hxx", "C++"}, {".ipp", "C++"},
};

std::vector<std::string> cpp_extensions() {
  std::vector<std::string> out;
  for (const auto& [extension, language] : kCppFiles) out.emplace_back(extension);
  return out;
}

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

const ParserRegistration cpp_rows(cpp_extensions(), [] {
  // The scan's tokens from the hand-written twin of its lexer, in the compact form: the scan of a
  // large file holds them all, with its tree, at the review's peak.
  static const ParseFunctionPtr parser =
      make_function_scan("cpp-micro", parser_spec<CppScanLexer, CppMicroFileScanParser, CppMicroFunctionListener>(
                                          [](CppMicroScanParser& p) { return p.scan(); }));
  ParserRegistration::Rows rows;
  int order = 0;
  for (const auto& [extension, language] : kCppFiles) {
    rows.push_back({extension, language, ++order, parser});
  }
  return rows;
});

std::vector<fa::ArgumentParserRow> argument_rows() {
  const auto parser = fa::make_antlr_parser(
      "cpp-method-arguments",
      parser_spec<CppArgumentsLexer, CppArgumentsParser, arguments::CppMethodArgumentsExtractor>(
          [](generated::CppMethodArgumentsParser& p) { return arguments_scope(p); }),
      *fa::primitive_types("Cpp-primitive-types"));
  std::vector<fa::ArgumentParserRow> rows;
  for (const auto& [extension, language] : kCppFiles) rows.push_back({extension, parser});
  return rows;
}

std::vector<AssertionParserRow> assertion_rows() {
  const auto parsed = make_assertion_parser(
      "cpp-consecutive-assertions",
      parser_spec<CppAssertionLexer, generated::CppConsecutiveAssertionsParser, CppRepeatedAssertions>(
          [](generated::CppConsecutiveAssertionsParser& p) { return p.singlefunctionscope(); }));
  const auto parser = std::make_shared<const AssertionParser>(
      AssertionParser{parsed->id, [parsed](std::string_view path, std::string_view body) {
                        // The runs read in one pass over the tokens; the grammar only where that
                        // pass cannot answer.
                        if (auto groups = cpp_assertion_groups(body)) return std::move(*groups);
                        return parsed->parse(path, body);
                      }});
  std::vector<AssertionParserRow> rows;
  for (const auto& [extension, language] : kCppFiles) rows.push_back({extension, language, parser});
  return rows;
}

const fa::ArgumentParserRegistration cpp_argument_rows(cpp_extensions(), argument_rows);
const AssertionParserRegistration cpp_assertion_rows(cpp_extensions(), assertion_rows);

std::vector<std::string> complexity_extensions() {
  return {".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx", ".ipp", ".m", ".mm", ".emx", ".efx"};
}

std::vector<std::string> nesting_extensions() {
  return {".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx", ".ipp", ".emx", ".efx"};
}

// One measure's rows: its parser for each of `extensions`.
template <class Result, class Parser>
std::vector<cx::MeasureRow<Result>> measure_rows(std::vector<std::string> extensions, const Parser& parser) {
  std::vector<cx::MeasureRow<Result>> rows;
  for (auto& e : extensions) rows.push_back({std::move(e), parser});
  return rows;
}

const ComplexityParserRegistration cstyle_complexity_rows(complexity_extensions(), [] {
  return measure_rows<int>(complexity_extensions(), cstyle_complexity_parser("cstyle-complexity"));
});
const NestedComplexityParserRegistration cstyle_nesting_rows(nesting_extensions(), [] {
  return measure_rows<cx::NestingResult>(nesting_extensions(), cstyle_nested_parser("cstyle-nested-complexity"));
});

}  // namespace

}  // namespace hotspots_lumora::languages
