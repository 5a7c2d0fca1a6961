#include "hotspots_lumora/languages/python/python3_measure_parser.hpp"

#include "hotspots_lumora/languages/python/python3_rules.hpp"

namespace hotspots_lumora::languages::python {

namespace {

using P = generated::Python3Parser;

// Reads the types of the default-channel tokens from LT(1) on, one at a time, until `read`
// says stop or the input ends (EOF is handed on too). From a filled stream's buffer when it
// has one: LA(i) walks i tokens each time, so an operand as long as a line of hundreds of
// unclosed openers made each decision quadratic in it.
template <class Read>
void read_ahead(antlr4::TokenStream* input, Read&& read) {
  if (auto* buffered = dynamic_cast<antlr4::BufferedTokenStream*>(input); buffered != nullptr) {
    (void)input->LA(1);  // puts the stream's index on LT(1)
    const std::size_t size = buffered->size();
    if (size > 0 && buffered->get(size - 1)->getType() == antlr4::Token::EOF) {
      std::size_t count = 0;
      for (std::size_t j = buffered->index(); j < size; ++j) {
        const antlr4::Token* token = buffered->get(j);
        if (token->getChannel() != antlr4::Token::DEFAULT_CHANNEL) continue;
        if (!read(token->getType(), ++count) || token->getType() == antlr4::Token::EOF) return;
      }
      return;
    }
  }
  for (ssize_t i = 1;; ++i) {
    const std::size_t type = input->LA(i);
    if (!read(type, static_cast<std::size_t>(i)) || type == antlr4::Token::EOF) return;
  }
}

}  // namespace

bool Python3PredictionShortcuts::conditional_element(antlr4::TokenStream* input) {
  int depth = 0;
  bool conditional = false;
  read_ahead(input, [&](std::size_t type, std::size_t i) {
    if (type == antlr4::Token::EOF) return false;
    if (depth > 0) {
      if (opens_bracket(type)) ++depth;
      if (closes_bracket(type)) --depth;
      return true;
    }
    if (opens_bracket(type)) {
      ++depth;
      return true;
    }
    if (continues_expr(type)) return true;
    conditional = type == P::IF && i > 1;
    return false;
  });
  return conditional;
}

std::size_t Python3PredictionShortcuts::adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                                                        antlr4::ParserRuleContext* outer_context) {
  switch (decision) {
    case kTestlistStarExprFirst:
    case kTestlistStarExprNext:
      // An element that fits `test` is never a bare `star_expr`, which `test` covers.
      return conditional_element(input) ? 1 : 2;
    case kStarExpr:
      return input->LA(1) == P::POWER ? 2 : 1;
    case kExprlistFirst:
    case kExprlistNext:
      return input->LA(1) == P::STAR ? 2 : 1;
    default:
      return TypedClosureSimulator::adaptivePredict(input, decision, outer_context);
  }
}

}  // namespace hotspots_lumora::languages::python
