#include "hotspots_lumora/languages/scala/scala_translationunit.hpp"

#include <cstddef>
#include <vector>

#include "hotspots_lumora/languages/marked_parse.hpp"

namespace hotspots_lumora::languages {

using P = generated::ScalaParser;

namespace {

bool is_closing_brace(std::size_t type) { return type == P::RightBrace || type == P::BLOCK_END; }

// Whether the '(' at `i` may open a class's parameter list: it follows a class name.
bool opens_class_parameters(const std::vector<antlr4::Token*>& tokens, std::size_t i) {
  if (i < 2) return false;
  const std::size_t name = tokens[i - 1]->getType();
  const std::size_t keyword = tokens[i - 2]->getType();
  return (name == P::ID_WORD || name == P::ID_SPECIAL) &&
         (keyword == P::CLASS || keyword == P::OBJECT || keyword == P::TRAIT);
}

// Gives every '}' the marked type where `marked` is set, the lexer's elsewhere.
void mark_braces(const std::vector<antlr4::Token*>& tokens, const std::vector<std::size_t>& marks) {
  std::vector<bool> marked(tokens.size(), false);
  for (const std::size_t i : marks) marked[i] = true;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::size_t type = tokens[i]->getType();
    if (!is_closing_brace(type)) continue;
    const std::size_t as = marked[i] ? P::BLOCK_END : P::RightBrace;
    if (as == type) continue;
    if (auto* writable = dynamic_cast<antlr4::WritableToken*>(tokens[i])) writable->setType(as);
  }
}

}  // namespace

// Why this suffices. The rules that take braces one by one are of two kinds. Those inside
// parentheses: a function's parameter list (no parenthesis inside, so with brackets that nest
// it holds as many '{' as '}'), a parenthesised body (a whole parenthesis group, likewise
// balanced) and a class's parameter list (from its '(' to the next ')', which may leave some
// '{' open: `class A(f: T = { x => g() })` ends at the ')' of `g()`). And those that take a
// '}' but never a '{': return types, class headers, generic signatures, imports, test objects.
// Every other rule takes braces in pairs. With as many '{' as '}' in the file, the '}' the
// second kind takes in a parse are as many as the '{' left open by the class parameter lists it
// reads. The header of such a class runs from the list's end to the next '{' and takes every
// '}' on the way; where every list leaves open no more '{' than its header holds '}', those
// headers take all there is to take, and they are the only '}' left as written.
std::vector<std::size_t> block_end_marks(const std::vector<antlr4::Token*>& tokens) {
  const std::size_t n = tokens.size();
  std::vector<std::size_t> open;  // types of the brackets still open
  std::vector<long> excess_before(n + 1, 0);  // '{' less '}' before each index
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t type = tokens[i]->getType();
    excess_before[i + 1] = excess_before[i];
    if (type == P::LeftParen || type == P::LeftBrace) {
      open.push_back(type);
      if (type == P::LeftBrace) ++excess_before[i + 1];
    } else if (type == P::RightParen || is_closing_brace(type)) {
      const std::size_t partner = type == P::RightParen ? P::LeftParen : P::LeftBrace;
      if (open.empty() || open.back() != partner) return {};
      open.pop_back();
      if (type != P::RightParen) --excess_before[i + 1];
    }
  }
  if (!open.empty()) return {};
  std::vector<bool> as_written(n, false);
  std::size_t next_paren = n;  // the first ')' after the index
  std::size_t header_end = n;  // the ')' the header read last follows
  std::vector<std::size_t> header_closing;
  bool header_read = false;
  for (std::size_t i = n; i-- > 0;) {
    const std::size_t type = tokens[i]->getType();
    if (type == P::RightParen) next_paren = i;
    if (type != P::LeftParen || !opens_class_parameters(tokens, i)) continue;
    const long left_open = excess_before[next_paren] - excess_before[i + 1];
    if (left_open <= 0) continue;
    // The header up to the class body; a `def` in it, or no body, and no class reads this list.
    // Lists that end at one ')' share their header: it is read once.
    if (header_end != next_paren) {
      header_end = next_paren;
      header_closing.clear();
      std::size_t j = next_paren + 1;
      for (; j < n && tokens[j]->getType() != P::LeftBrace && tokens[j]->getType() != P::DEF; ++j) {
        if (is_closing_brace(tokens[j]->getType())) header_closing.push_back(j);
      }
      header_read = j < n && tokens[j]->getType() == P::LeftBrace;
    }
    if (!header_read) continue;
    if (static_cast<long>(header_closing.size()) < left_open) return {};
    if (static_cast<long>(header_closing.size()) > left_open) continue;  // no complete parse reads it
    for (const std::size_t k : header_closing) as_written[k] = true;
  }
  std::vector<std::size_t> closing;
  for (std::size_t i = 0; i < n; ++i) {
    if (is_closing_brace(tokens[i]->getType()) && !as_written[i]) closing.push_back(i);
  }
  return closing;
}

P::TranslationunitContext* scala_translationunit(P& parser) {
  auto* stream = dynamic_cast<antlr4::BufferedTokenStream*>(parser.getTokenStream());
  if (stream == nullptr) return parser.translationunit();
  stream->fill();
  const std::vector<antlr4::Token*> tokens = stream->getTokens();
  const std::vector<std::size_t> marks = block_end_marks(tokens);
  mark_braces(tokens, marks);
  return parse_marked_first(
      parser, !marks.empty(), [](P& p) { return p.translationunit(); },
      [&] { mark_braces(tokens, {}); });
}

}  // namespace hotspots_lumora::languages
