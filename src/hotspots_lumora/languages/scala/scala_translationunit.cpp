#include "hotspots_lumora/languages/scala/scala_translationunit.hpp"

#include <cstddef>
#include <vector>

#include "hotspots_lumora/languages/prediction/closed_at_end.hpp"
#include "hotspots_lumora/languages/prediction/marked_parse.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/scala/scala_indentation.hpp"

namespace hotspots_lumora::languages {

using P = generated::ScalaParser;

namespace {

thread_local bool t_braced_indentation = false;

bool is_closing_brace(std::size_t type) { return type == P::RightBrace || type == P::BLOCK_END; }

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
// parentheses: a function's parameter list (no parenthesis inside), a parenthesised body after
// '=' (a whole parenthesis group) and a class's parameter list (from its '(' to the next ')':
// `class A(f: T = { x => g() })` ends at the ')' of `g()`, leaving a '{' open). And those that
// take a '}' but never a '{': return types, class headers, generic signatures, imports, test
// objects. Every other rule takes braces in pairs. So the '}' the second kind takes in a parse
// are as many as the '{' in excess in the parenthesised runs it reads, less the '{' in excess
// in the file. Where no parameter list or parenthesised body could hold more '{' than '}' but
// a class's parameter list whose header (from the list's end to the next '{') holds as many
// '}' as the list leaves open, and the file holds no more '}' than '{', only such headers can
// take a '}' alone, and all of theirs: those '}' are left as written, every other is marked.
std::vector<std::size_t> block_end_marks(const std::vector<antlr4::Token*>& tokens) {
  const std::size_t n = tokens.size();
  const auto type_at = [&](std::size_t i) { return tokens[i]->getType(); };
  const auto is_name = [&](std::size_t i) { return type_at(i) == P::ID_WORD || type_at(i) == P::ID_SPECIAL; };
  std::vector<long> excess_before(n + 1, 0);  // '{' less '}' before each index
  std::vector<std::size_t> partner(n, n);     // per '(', the ')' that closes it counting parentheses only
  std::vector<bool> ends_def_generics(n, false);  // per ']', whether it may end `def f[...]`
  std::vector<std::size_t> parens;
  std::size_t generics_open = n;  // the '[' after `def f` with no ']' or '{' after it yet
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t type = type_at(i);
    excess_before[i + 1] = excess_before[i] + (type == P::LeftBrace ? 1 : 0) - (is_closing_brace(type) ? 1 : 0);
    if (type == P::LeftParen) parens.push_back(i);
    if (type == P::RightParen && !parens.empty()) {
      partner[parens.back()] = i;
      parens.pop_back();
    }
    if (type == P::LeftSquare && i >= 2 && is_name(i - 1) && type_at(i - 2) == P::DEF) generics_open = i;
    if (type == P::RightSquare && generics_open != n) ends_def_generics[i] = true;
    if (type == P::RightSquare || type == P::LeftBrace) generics_open = n;
  }
  if (excess_before[n] < 0) return {};
  const auto excess = [&](std::size_t from, std::size_t to) { return excess_before[to] - excess_before[from]; };
  std::vector<bool> as_written(n, false);
  std::size_t next_right = n;  // the first ')' after the index
  std::size_t next_paren = n;  // the first '(' or ')' after the index
  std::size_t header_end = n;  // the ')' the header read last follows
  std::vector<std::size_t> header_closing;
  bool header_read = false;
  for (std::size_t i = n; i-- > 0;) {
    const std::size_t type = type_at(i);
    const std::size_t after = next_paren;
    if (type == P::RightParen) next_right = i;
    if (type == P::LeftParen || type == P::RightParen) next_paren = i;
    if (type != P::LeftParen || i == 0) continue;
    const bool after_def_name = i >= 2 && is_name(i - 1) && type_at(i - 2) == P::DEF;
    if ((after_def_name || ends_def_generics[i - 1]) && after != n && type_at(after) == P::RightParen &&
        excess(i + 1, after) > 0) {
      return {};
    }
    if (tokens[i - 1]->getText() == "=" && partner[i] != n && excess(i + 1, partner[i]) > 0) return {};
    const bool after_class_name = i >= 2 && is_name(i - 1) &&
                                  (type_at(i - 2) == P::CLASS || type_at(i - 2) == P::OBJECT || type_at(i - 2) == P::TRAIT);
    if (!after_class_name) continue;
    if (next_right == n) continue;
    const long left_open = excess(i + 1, next_right);
    if (left_open <= 0) continue;
    // The header up to the class body; a `def`, another class, object or trait, a `val`, `var`
    // or `import` in it, or no body, and no class reads this list.
    // Lists that end at one ')' share their header: it is read once.
    if (header_end != next_right) {
      header_end = next_right;
      header_closing.clear();
      std::size_t j = next_right + 1;
      const auto ends_header = [&](std::size_t k) {
        const std::size_t t = type_at(k);
        return t == P::LeftBrace || t == P::DEF || t == P::CLASS || t == P::OBJECT || t == P::TRAIT || t == P::VAL ||
               t == P::VAR || t == P::IMPORT;
      };
      for (; j < n && !ends_header(j); ++j) {
        if (is_closing_brace(type_at(j))) header_closing.push_back(j);
      }
      header_read = j < n && type_at(j) == P::LeftBrace;
    }
    if (!header_read) continue;
    if (static_cast<long>(header_closing.size()) < left_open) return {};
    if (static_cast<long>(header_closing.size()) > left_open) continue;  // no complete parse reads it
    for (const std::size_t k : header_closing) as_written[k] = true;
  }
  std::vector<std::size_t> closing;
  for (std::size_t i = 0; i < n; ++i) {
    if (is_closing_brace(type_at(i)) && !as_written[i]) closing.push_back(i);
  }
  return closing;
}

bool scala_parse_braced_indentation() { return t_braced_indentation; }

P::TranslationunitContext* scala_translationunit(P& parser) {
  auto* stream = dynamic_cast<antlr4::BufferedTokenStream*>(parser.getTokenStream());
  if (stream == nullptr) return parser.translationunit();
  stream->fill();
  t_braced_indentation = false;
  // A text that ends inside blocks is read with them closed at its end (scala_translationunit.hpp).
  std::vector<antlr4::Token*> tokens;
  if (auto* mendable = dynamic_cast<ParseTokenStream*>(stream)) {
    constexpr std::size_t kClosers[] = {P::RightBrace, P::BLOCK_END};
    close_open_at_end(*mendable, P::LeftBrace, kClosers);
    tokens = stream->getTokens();
    // Bodies written by indentation are read as the same text with braces.
    if (brace_indentation_regions(*mendable, tokens, parser.getVocabulary())) {
      tokens = stream->getTokens();
      t_braced_indentation = true;
    }
  } else {
    tokens = stream->getTokens();
  }
  const std::vector<std::size_t> marks = block_end_marks(tokens);
  // Predictions that read a table of the token types read it again once they are changed.
  auto* table = dynamic_cast<TokenTablePredictions*>(parser.getInterpreter<antlr4::atn::ParserATNSimulator>());
  const auto retyped = [table] {
    if (table != nullptr) table->forget_text();
  };
  mark_braces(tokens, marks);
  retyped();
  return parse_marked_first(
      parser, !marks.empty(), [](P& p) { return p.translationunit(); },
      [&] {
        mark_braces(tokens, {});
        retyped();
      });
}

}  // namespace hotspots_lumora::languages
