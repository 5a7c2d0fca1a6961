// The C and C++ rows of the argument and assertion parser tables. The languages have no
// cohesion measure.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CppConsecutiveAssertionsParser.h"
#include "CppMethodArgumentsParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/cpp/cpp_arguments_parser.hpp"
#include "hotspots_lumora/languages/cpp/cpp_assertion_lexer.hpp"
#include "hotspots_lumora/languages/cpp/cpp_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/cpp/cpp_shared_lexer.hpp"
#include "hotspots_lumora/languages/cpp/cpp_repeated_assertions.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;

// Extension and language of the files that the C and C++ grammars read.
constexpr std::pair<const char*, const char*> kCppFiles[] = {
    {".c", "C"},     {".h", "C"},     {".cc", "C++"},  {".cpp", "C++"}, {".cxx", "C++"},
    {".hh", "C++"}, {".hpp", "C++"}, {".hxx", "C++"}, {".ipp", "C++"},
};

// Builds one parser and gives it to the row of each extension in kCppFiles, so C and C++ files are
// read by the same argument grammar. The language half of each pair goes unused here.
std::vector<fa::ArgumentParserRow> argument_rows() {
  // The start function is arguments_scope rather than the bare grammar rule, because the token
  // types must be rewritten before the parser reads its first token.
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
  // The wrapper keeps the grammar parser's id and holds `parsed` by value, so the grammar parser
  // lives as long as the wrapper that falls back on it.
  const auto parser = std::make_shared<const AssertionParser>(
      AssertionParser{parsed->id, [parsed](std::string_view path, std::string_view body) {
                        // The runs read in one pass over the tokens; the grammar only where that
                        // pass cannot answer.
                        if (auto groups = cpp_assertion_groups(body)) return std::move(*groups);
                        // Reached only on nullopt, as when brackets do not pair. An optional that
                        // holds an empty result still counts as an answer and has returned above.
                        return parsed->parse(path, body);
                      }});
  std::vector<AssertionParserRow> rows;
  // The language comes from the extension alone: a ".h" row says "C" even if the header holds C++.
  for (const auto& [extension, language] : kCppFiles) rows.push_back({extension, language, parser});
  return rows;
}

std::vector<std::string> cpp_extensions() {
  std::vector<std::string> out;
  for (const auto& [extension, language] : kCppFiles) out.emplace_back(extension);
  return out;
}

// Both registrations run during static initialization. kCppFiles is constexpr, so it is ready by
// then, and keys and rows drawn from it stay in step when an extension is added.
const fa::ArgumentParserRegistration cpp_argument_rows(cpp_extensions(), argument_rows);
const AssertionParserRegistration cpp_assertion_rows(cpp_extensions(), assertion_rows);

}  // namespace

}  // namespace hotspots_lumora::languages
