#include "hotspots_lumora/languages/clojure/clojure_function_measures.hpp"

#include <cstddef>

#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/clojure/clojure_listeners.hpp"
#include "hotspots_lumora/languages/clojure/clojure_lexer.hpp"
#include "hotspots_lumora/languages/clojure/clojure_predictions.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace rc = recommendations::complexity;
namespace fa = recommendations::function_arguments;

// Whether some top-level form of the tree opens as a record method does, "(" then one token
// then "[": there the argument measure's start rule may read a method where the whole-text
// rule reads a plain form. A top-level form is balanced in parentheses, so a method read at
// its opening would span the same tokens; the first three tokens settle it. Any token counts
// as the name, which errs only towards the measure's own parse.
class TopLevelMethodOpenings {
 public:
  bool found() const { return found_; }

  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    if (ctx->getRuleIndex() == ClojureParser::RuleTranslationunit) {
      for (antlr4::tree::ParseTree* form : ctx->children) {
        if (!is_terminal(form) && opens_like_a_method(form)) found_ = true;
      }
    }
    return false;
  }
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  static bool opens_like_a_method(antlr4::tree::ParseTree* form) {
    std::size_t types[3] = {};
    std::size_t count = 0;
    std::vector<antlr4::tree::ParseTree*> pending{form};
    while (!pending.empty() && count < 3) {
      antlr4::tree::ParseTree* node = pending.back();
      pending.pop_back();
      if (is_terminal(node)) {
        types[count++] = static_cast<antlr4::tree::TerminalNode*>(node)->getSymbol()->getType();
        continue;
      }
      for (auto child = node->children.rbegin(); child != node->children.rend(); ++child) pending.push_back(*child);
    }
    return count == 3 && types[0] == ClojureParser::LeftParen && types[2] == ClojureParser::LEFT_SQUARE;
  }

  bool found_ = false;
};

using ArgumentsReading = PairedListener<arguments::ClojureMethodArgumentsExtractor, TopLevelMethodOpenings>;
using MeasuresListener =
    PairedListener<ClojureComplexityCounter, PairedListener<ClojureNestedComplexityCounter, ArgumentsReading>>;

// The arguments of one text from a parse with the argument measure's own start rule.
std::vector<arguments::ArgumentDescription> clojure_arguments_alone(std::string_view path, std::string_view text) {
  static const auto grammar = parser_spec<ClojureScanLexer, ClojureParser, arguments::ClojureMethodArgumentsExtractor>(
      [](ClojureParser& p) { return p.fn_arg_scope(); });
  return run_parse(
      grammar, [](arguments::ClojureMethodArgumentsExtractor& extractor) { return extractor.arguments(); }, path,
      text);
}

FunctionReadings parse_clojure_function(std::string_view path, std::string_view text) {
  static const auto grammar = parser_spec<ClojureScanLexer, ClojureParser, MeasuresListener>(
      [](ClojureParser& p) { return p.translationunit(); });
  bool whole_text_reads_arguments = false;
  ParseTimings timings;
  FunctionReadings readings = run_parse(
      grammar,
      [&whole_text_reads_arguments](MeasuresListener& all) {
        ArgumentsReading& arguments = all.second().second();
        whole_text_reads_arguments = !arguments.second().found();
        return FunctionReadings{recommendations::fetch_cc_value(all.first()),
                                rc::fetch_nesting_value(all.second().first()), arguments.first().arguments()};
      },
      path, text, &timings);
  // Without a method opening, a fast parse of either start rule predicts every form inside
  // the same way and builds the same forms: the tree read here is the one the measure reads.
  // A recovering parse may repair the two start rules differently.
  if (!whole_text_reads_arguments || timings.full_pass) readings.arguments = clojure_arguments_alone(path, text);
  return readings;
}

}  // namespace

const FunctionMeasureParsers& clojure_measure_parsers() {
  // Clojure has no declared types the measure could call primitive.
  static const FunctionMeasureParsers parsers = KeptClojureReadings::parsers(
      "clojure", &parse_clojure_function, *fa::primitive_types("empty-set-for-dynamic-languages"));
  return parsers;
}

}  // namespace hotspots_lumora::languages
