#pragma once

// The Ruby function-scan parser as the measures run it: the generated parser, whose
// recovering stage hands the rest of the text back to the first stage as soon as that can
// parse it to the end (after a stray `end` before a large class, full-context prediction
// would otherwise read on to the end of that class).

#include <cstddef>
#include <memory>

#include "RubyMicroParser.h"
#include "RubyNestedComplexityParser.h"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/ruby/ruby_line_predictions.hpp"

namespace hotspots_lumora::languages::ruby {

// The words of the choices at a statement of each grammar, for LineChoicePredictions.
struct ScanLineWords {
  static LineChoiceWords get(antlr4::Parser* parser);
};
struct NestingLineWords {
  static LineChoiceWords get(antlr4::Parser* parser);
};

class RubyScanParser : public PredictingParser<generated::RubyMicroParser, LineChoicePredictions<ScanLineWords, false>> {
 public:
  using PredictingParser::PredictingParser;
  std::shared_ptr<antlr4::ANTLRErrorStrategy> full_context_strategy();
  // The start rule as the measures run it, its fast stage guessing a few choices, each one the
  // engine's own whenever the text parses to its end (guessing_fast_stage in ruby_parsers.cpp).
  ProgContext* scanned_prog();
  void stop_guessing() { predictions().stop_guessing(); }

 protected:
  LineChoicePredictions<ScanLineWords, false>& predictions() const {
    return *static_cast<LineChoicePredictions<ScanLineWords, false>*>(this->_interpreter);
  }
};

// The function scan's parser: in its fast stage it passes over a method's body whose every
// token each reading takes as a plain one, to the `end` that closes it
// (LineChoicePredictions::plain_body_end), and in any other body of statements (a block's, a
// class's, the file's) the lines of plain tokens before the line of the next word that may
// begin a construct (LineChoicePredictions::plain_lines_end), as the grammar's members say.
// The scan's listeners read no more of what it passes than its text (it holds no definition,
// parameter list, class, test or variable assigned at the top), and the cohesion reading beside
// them no more than that either. The argument and cohesion measures parse with RubyScanParser,
// which reads every body as written.
class RubyPassingScanParser : public RubyScanParser {
 public:
  using RubyScanParser::RubyScanParser;

  std::size_t passed_body_end(std::size_t index) const override { return predictions().plain_body_end(_input, index); }
  std::size_t passed_lines_end(std::size_t index, bool top) const override {
    return predictions().plain_lines_end(_input, index, top);
  }
};

// The Ruby nesting parser the nesting measure runs: the generated parser whose prediction
// never reads with full context. Every definition, class and block takes its own `end`, so a
// text with one construct the grammar does not know (an assigned `case`, an `until`
// modifier) gives up only at its end, and full-context prediction would then settle each
// definition and class by reading on to the end of the text: a 1,200-line test file took half
// a minute. The second stage predicts as the first one does and recovers from the error
// instead; texts the first stage parses keep their trees.
class RubyNestingParser
    : public PredictingParser<generated::RubyNestedComplexityParser, LineChoicePredictions<NestingLineWords, true>> {
 public:
  using PredictingParser::PredictingParser;
  // The start rule as the measures run it. Only the first stage guesses: where a guess was
  // wrong it fails, and then runs again with every choice the engine's.
  MethodContext* nested_method();

 private:
  LineChoicePredictions<NestingLineWords, true>& predictions() {
    return *static_cast<LineChoicePredictions<NestingLineWords, true>*>(this->_interpreter);
  }
};

}  // namespace hotspots_lumora::languages::ruby
