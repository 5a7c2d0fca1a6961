#include "hotspots_lumora/languages/kotlin/kotlin_translationunit.hpp"

#include <cstddef>

namespace hotspots_lumora::languages {

using P = generated::KotlinParser;

namespace {

bool is_closing_brace(std::size_t type) { return type == P::RightBrace || type == P::BLOCK_END; }
bool is_opening_brace(std::size_t type) { return type == P::LeftBrace || type == P::BLOCK_START; }

// A '(' that may open a parameter list or the arguments of a call or annotation: those
// follow a name, or the keyword of a secondary constructor.
bool opens_a_list(const std::vector<antlr4::Token*>& tokens, std::size_t i) {
  if (i == 0) return false;
  const std::size_t before = tokens[i - 1]->getType();
  return before == P::ID || before == P::BACKTICKED || before == P::CONSTRUCTOR;
}

// Gives every '{' and '}' its marked type, or the lexer's where `marks` leave it unmarked.
void mark_braces(const std::vector<antlr4::Token*>& tokens, BraceMarks marks) {
  for (auto* token : tokens) {
    const std::size_t type = token->getType();
    std::size_t marked = type;
    if (is_closing_brace(type)) marked = marks.closing ? P::BLOCK_END : P::RightBrace;
    if (is_opening_brace(type)) marked = marks.opening ? P::BLOCK_START : P::LeftBrace;
    if (marked == type) continue;
    if (auto* writable = dynamic_cast<antlr4::WritableToken*>(token)) writable->setType(marked);
  }
}

}  // namespace

// Why these conditions suffice: a return type never takes a '{', and the block rules take
// braces in pairs, so a return type holding a '}' leaves, in a file whose braces balance, a
// '{' that something takes alone. Only three rules can: an expression body's one token
// (after its '='), a default value's one token (after its '='), and the flat token run of a
// call's or annotation's parentheses. With proper nesting every parenthesised run holds as
// many '{' as '}'; the two '='s are the ones ruled out (a default value's one token must be
// followed by the list's ',' or ')'). A default value's one token could also be a
// parenthesis, which would shift where its parameter list ends: such a '(' inside a list, or
// a ')' after any '=', also rules the file out. The same count the other way round: a '{'
// taken alone by a one-token body or default needs a '}' taken alone, by a return type (one
// that reaches a '}' before its '=' or '{') or by a one-token body or default (a '}' after a
// '=').
BraceMarks brace_marks(const std::vector<antlr4::Token*>& tokens) {
  BraceMarks marks{true, true};
  std::vector<std::size_t> open;  // the types of the brackets still open
  std::size_t lists_open = 0;     // of them, parentheses that may hold parameters or arguments
  std::vector<bool> list_paren;   // per open '(': whether it counts in lists_open
  // Since the last ':' that follows a ')', no '=' or '{' yet: a '=' now may end a return type.
  bool in_return_type = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::size_t type = tokens[i]->getType();
    if (type == P::T__7) {  // '='
      const std::size_t next = i + 1 < tokens.size() ? tokens[i + 1]->getType() : antlr4::Token::EOF;
      if (next == P::RightParen) marks.closing = false;
      if (is_closing_brace(next)) marks.opening = false;
      const bool after_signature = in_return_type || (i > 0 && tokens[i - 1]->getType() == P::RightParen);
      // A default value of one token is followed by the list's ',' or ')'.
      const std::size_t then = i + 2 < tokens.size() ? tokens[i + 2]->getType() : antlr4::Token::EOF;
      const bool may_be_a_default = lists_open > 0 && (then == P::T__15 || then == P::RightParen);
      if (is_opening_brace(next) && (after_signature || may_be_a_default)) marks.closing = false;
      if (next == P::LeftParen && may_be_a_default) marks.closing = false;
      in_return_type = false;
      continue;
    }
    switch (type) {
      case P::COLON:
        if (i > 0 && tokens[i - 1]->getType() == P::RightParen) in_return_type = true;
        break;
      case P::LeftParen: {
        const bool list = opens_a_list(tokens, i);
        open.push_back(type);
        list_paren.push_back(list);
        if (list) ++lists_open;
        break;
      }
      case P::RightParen:
        if (open.empty() || open.back() != P::LeftParen) return {};
        open.pop_back();
        if (list_paren.back()) --lists_open;
        list_paren.pop_back();
        break;
      case P::LeftBrace:
      case P::BLOCK_START:
        in_return_type = false;
        open.push_back(P::LeftBrace);
        break;
      case P::RightBrace:
      case P::BLOCK_END:
        if (in_return_type) marks.opening = false;
        if (open.empty() || open.back() != P::LeftBrace) return {};
        open.pop_back();
        break;
      default:
        break;
    }
  }
  if (!open.empty()) return {};
  return marks;
}

namespace {

// Gives up at the first syntax error, like the fast stage, and tells no listener: the parse
// that follows it reports.
class SilentBailErrorStrategy : public antlr4::BailErrorStrategy {
 public:
  void reportError(antlr4::Parser* /*recognizer*/, const antlr4::RecognitionException& /*e*/) override {}
};

}  // namespace

P::TranslationunitContext* kotlin_translationunit(P& parser) {
  auto* stream = dynamic_cast<antlr4::BufferedTokenStream*>(parser.getTokenStream());
  if (stream == nullptr) return parser.translationunit();
  stream->fill();
  const std::vector<antlr4::Token*> tokens = stream->getTokens();
  const BraceMarks marks = brace_marks(tokens);
  const bool marked = marks.closing || marks.opening;
  mark_braces(tokens, marks);
  // The fast stage gives up at its first syntax error itself, and the full stage follows.
  const auto handler = parser.getErrorHandler();
  if (!marked || dynamic_cast<antlr4::BailErrorStrategy*>(handler.get()) != nullptr) return parser.translationunit();
  // The full stage: marked first, and at a syntax error again as written, which reports.
  parser.setErrorHandler(std::make_shared<SilentBailErrorStrategy>());
  try {
    auto* tree = parser.translationunit();
    parser.setErrorHandler(handler);
    return tree;
  } catch (const antlr4::ParseCancellationException&) {
  }
  mark_braces(tokens, BraceMarks{});
  parser.setErrorHandler(handler);
  parser.reset();
  return parser.translationunit();
}

}  // namespace hotspots_lumora::languages
