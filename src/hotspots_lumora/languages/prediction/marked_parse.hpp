#pragma once

// The parse of a text whose tokens were retyped before it so that prediction can drop readings
// no complete parse takes (marked braces), with the grammar as written as the fallback: the
// trees are the same, and where the marked parse meets a syntax error the text is parsed
// again as written, which reports.

#include <memory>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

// Gives up at the first syntax error, like the fast stage, and tells no listener: the parse
// that follows it reports.
class SilentBailErrorStrategy : public antlr4::BailErrorStrategy {
 public:
  void reportError(antlr4::Parser* /*recognizer*/, const antlr4::RecognitionException& /*e*/) override {}
};

// Runs `start` on `parser` whose tokens `marked` says were retyped; `unmark` gives them back
// the lexer's types. The fast stage (a bailing strategy) gives up at its first syntax error
// itself and the full stage follows; the full stage tries the marks first.
template <class Parser, class Start, class Unmark>
auto parse_marked_first(Parser& parser, bool marked, Start start, Unmark unmark) {
  const auto handler = parser.getErrorHandler();
  if (!marked || dynamic_cast<antlr4::BailErrorStrategy*>(handler.get()) != nullptr) return start(parser);
  parser.setErrorHandler(std::make_shared<SilentBailErrorStrategy>());
  try {
    auto* tree = start(parser);
    parser.setErrorHandler(handler);
    return tree;
  } catch (const antlr4::ParseCancellationException&) {
  }
  unmark();
  parser.setErrorHandler(handler);
  parser.reset();
  return start(parser);
}

}  // namespace hotspots_lumora::languages
