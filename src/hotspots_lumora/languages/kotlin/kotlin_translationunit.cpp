#include "hotspots_lumora/languages/kotlin/kotlin_translationunit.hpp"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

#include "hotspots_lumora/languages/prediction/closed_at_end.hpp"
#include "hotspots_lumora/languages/prediction/marked_parse.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/lexing/span_token.hpp"

namespace hotspots_lumora::languages {

using P = generated::KotlinParser;

namespace {

constexpr std::size_t kDot = kKotlinDot;
constexpr std::size_t kEquals = kKotlinEquals;
constexpr std::size_t kComma = kKotlinComma;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool is_closing_brace(std::size_t type) { return type == P::RightBrace || type == P::BLOCK_END; }
bool is_opening_brace(std::size_t type) { return type == P::LeftBrace || type == P::BLOCK_START; }

enum class Signature { none, function, constructor };

// What the '(' at `open` may open: a function's parameter list (after `fun`, an optional
// generic signature and a name that may hold dots, '?', generic signatures, `init`, `catch` and a
// receiver type in parentheses), a secondary constructor's, or neither. Only those signatures may be
// followed by a return type, and only a function's by an expression body.
Signature signature_opened_at(const std::vector<antlr4::Token*>& tokens, std::size_t open) {
  if (open == 0) return Signature::none;
  if (tokens[open - 1]->getType() == P::CONSTRUCTOR) return Signature::constructor;
  std::size_t generic_depth = 0;
  std::size_t paren_depth = 0;
  for (std::size_t i = open; i-- > 0;) {
    const std::size_t type = tokens[i]->getType();
    if (is_opening_brace(type) || is_closing_brace(type)) return Signature::none;
    const bool ends_receiver = type == P::RightParen && generic_depth == 0 && i + 1 < open &&
                               (tokens[i + 1]->getType() == kDot || tokens[i + 1]->getType() == P::QUESTION_MARK);
    if (paren_depth > 0 || ends_receiver) {
      if (type == P::RightParen) ++paren_depth;
      if (type == P::LeftParen) --paren_depth;
      continue;
    }
    if (generic_depth > 0) {
      if (type == P::GENERIC_END) ++generic_depth;
      if (type == P::GENERIC_START) --generic_depth;
      continue;
    }
    if (type == P::FUNCTION && i + 1 < open) return Signature::function;
    if (type == P::GENERIC_END) {
      ++generic_depth;
    } else if (type != P::ID && type != P::BACKTICKED && type != P::INIT && type != P::CATCH && type != kDot && type != P::QUESTION_MARK) {
      return Signature::none;
    }
  }
  return Signature::none;
}

// The braces some parse could take alone, found in one pass over the tokens.
struct LoneCandidates {
  bool proven = false;                 // the brackets nest and no one-token default is a parenthesis
  std::vector<std::size_t> closing;    // '}' a return type or a one-token body or default may take
  std::vector<std::size_t> in_return;  // of them, those a return type may take
  std::vector<std::size_t> opening;    // '{' a one-token body or default may take
  std::vector<std::size_t> match;      // per brace, its lexical partner
  std::vector<std::size_t> group;      // per brace, the top-level brace group it stands in
};

LoneCandidates lone_candidates(const std::vector<antlr4::Token*>& tokens) {
  LoneCandidates c;
  const std::size_t n = tokens.size();
  c.match.assign(n, kNone);
  c.group.assign(n, kNone);
  std::vector<std::size_t> open;  // indices of the brackets still open
  std::size_t parens_open = 0;
  std::size_t braces_open = 0;
  std::size_t groups = 0;
  std::vector<std::size_t> opened_at(n, kNone);  // per ')', its '('
  // The signature the token before `i` ends, if it is a ')'.
  const auto signature_before = [&](std::size_t i) {
    return i > 0 && opened_at[i - 1] != kNone ? signature_opened_at(tokens, opened_at[i - 1]) : Signature::none;
  };
  // Since the ':' after a signature, no '=' or '{' yet; `of_function`: some such signature is a function's.
  bool in_return_type = false;
  bool of_function = false;
  const auto type_at = [&](std::size_t i) { return i < n ? tokens[i]->getType() : antlr4::Token::EOF; };
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t type = tokens[i]->getType();
    if (type == kEquals) {
      const std::size_t next = type_at(i + 1);
      const std::size_t then = type_at(i + 2);
      const bool after_signature = (in_return_type && of_function) || signature_before(i) == Signature::function;
      // A default value of one token is followed by the list's ',' or ')'.
      const bool may_be_a_default = parens_open > 0 && (then == kComma || then == P::RightParen);
      // A parenthesis taken alone would move where a parameter list ends.
      if (next == P::RightParen || (next == P::LeftParen && may_be_a_default)) return {};
      if (after_signature || may_be_a_default) {
        if (is_opening_brace(next)) c.opening.push_back(i + 1);
        if (is_closing_brace(next)) c.closing.push_back(i + 1);
      }
      in_return_type = false;
      continue;
    }
    switch (type) {
      case P::COLON: {
        const Signature ended = signature_before(i);
        if (ended != Signature::none) {
          of_function = (in_return_type && of_function) || ended == Signature::function;
          in_return_type = true;
        }
        break;
      }
      case P::LeftParen:
        open.push_back(i);
        ++parens_open;
        break;
      case P::RightParen:
        if (open.empty() || type_at(open.back()) != P::LeftParen) return {};
        opened_at[i] = open.back();
        open.pop_back();
        --parens_open;
        break;
      case P::LeftBrace:
      case P::BLOCK_START:
        in_return_type = false;
        if (braces_open == 0) ++groups;
        c.group[i] = groups - 1;
        open.push_back(i);
        ++braces_open;
        break;
      case P::RightBrace:
      case P::BLOCK_END:
        if (open.empty() || !is_opening_brace(type_at(open.back()))) return {};
        if (in_return_type) {
          c.closing.push_back(i);
          c.in_return.push_back(i);
        }
        c.group[i] = groups - 1;
        c.match[i] = open.back();
        c.match[open.back()] = i;
        open.pop_back();
        --braces_open;
        break;
      default:
        break;
    }
  }
  if (!open.empty()) return {};
  std::sort(c.closing.begin(), c.closing.end());
  c.proven = true;
  return c;
}

// Gives every '{' and '}' its marked type where `marks` name it, the lexer's elsewhere.
void mark_braces(const std::vector<antlr4::Token*>& tokens, const BraceMarks& marks) {
  std::vector<bool> marked(tokens.size(), false);
  for (const std::size_t i : marks.closing) marked[i] = true;
  for (const std::size_t i : marks.opening) marked[i] = true;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::size_t type = fields_of(*tokens[i]).type;
    std::size_t as = type;
    if (is_closing_brace(type)) as = marked[i] ? P::BLOCK_END : P::RightBrace;
    if (is_opening_brace(type)) as = marked[i] ? P::BLOCK_START : P::LeftBrace;
    if (as == type) continue;
    if (auto* writable = writable_of(tokens[i])) writable->setType(as);
  }
}

// Whether every '(' of the default channel is closed, and no ')' closes more than was opened.
bool parentheses_close(const std::vector<antlr4::Token*>& tokens) {
  std::size_t depth = 0;
  for (const antlr4::Token* token : tokens) {
    if (token->getChannel() != antlr4::Token::DEFAULT_CHANNEL) continue;
    if (token->getType() == P::LeftParen) ++depth;
    if (token->getType() == P::RightParen) {
      if (depth == 0) return false;
      --depth;
    }
  }
  return depth == 0;
}

}  // namespace

// Why this suffices. A return type never takes a '{', and the block rules take braces in pairs;
// a call's or annotation's parenthesised token run takes braces one by one, but with brackets
// that nest it holds as many '{' as '}'. So in a file whose brackets nest, the braces a parse
// takes alone (a '}' in a return type or as a one-token body or default, a '{' as a one-token
// body or default) are such that, left out, the rest still balances. Follow the count of lone
// '}' less lone '{' through the file: it ends at 0 and never lets the depth of the rest drop
// below 0. A lone '}' raises it, so a lone '{' comes later, or one came earlier with the depth
// never back at 0 in between, which means in the same top-level brace group. Likewise a lone
// '{' has a lone '}' before it, or one after it in its group. A return type that takes a '}'
// runs on to the next '=' or '{'; at a '{' a function body follows, in which braces pair as
// written, so the lone '{' it needs comes after that body. A candidate with no partner left is
// taken alone by no parse, and so marked; this is repeated while it marks more (a few rounds).
// A return type now stops before every brace, so its '}' are taken alone by no parse; counting
// them anyway only leaves more candidates with a partner, so the marks stay sound.
BraceMarks brace_marks(const std::vector<antlr4::Token*>& tokens) {
  const LoneCandidates c = lone_candidates(tokens);
  if (!c.proven) return {};
  const std::size_t n = tokens.size();
  // Every brace but those left as candidates (a '}' only where a return type may take it).
  const auto marks_but = [&](const std::vector<bool>& unmarked) {
    BraceMarks marks;
    for (std::size_t i = 0; i < n; ++i) {
      if (!unmarked.empty() && unmarked[i]) continue;
      const std::size_t type = tokens[i]->getType();
      if (is_closing_brace(type)) marks.closing.push_back(i);
      if (is_opening_brace(type)) marks.opening.push_back(i);
    }
    return marks;
  };
  // Most files have no brace any parse might take alone: every brace is marked.
  if (c.closing.empty() && c.opening.empty()) return marks_but({});
  // Where the lone '{' a lone '}' needs may come at the earliest (after this index).
  std::vector<std::size_t> partner_after(n, kNone);
  {
    std::vector<bool> in_return(n, false);
    for (const std::size_t p : c.in_return) in_return[p] = true;
    std::size_t next_stop = kNone;  // the first '=' or '{' after the index
    for (std::size_t i = n; i-- > 0;) {
      const std::size_t type = tokens[i]->getType();
      if (in_return[i]) {
        if (next_stop == kNone) {
          partner_after[i] = n;  // nothing follows the return type: no parse takes it so
        } else {
          partner_after[i] = is_opening_brace(tokens[next_stop]->getType()) ? c.match[next_stop] : i;
        }
      }
      if (type == kEquals || is_opening_brace(type)) next_stop = i;
    }
    for (const std::size_t i : c.closing) {
      if (partner_after[i] == kNone) partner_after[i] = i;
    }
  }
  std::vector<std::size_t> closing = c.closing;
  std::vector<std::size_t> opening = c.opening;
  // Stopping after a bound of rounds leaves some braces as written that could be marked, never
  // the other way round: the marks stay sound and the pass stays linear.
  constexpr int kMaxRounds = 16;
  bool changed = true;
  for (int round = 0; changed && round < kMaxRounds; ++round) {
    changed = false;
    // The latest lone '{' and, per group, the first; the earliest place a lone '}' lets a '{'
    // follow and, per group, the last lone '}'.
    std::size_t last_opening = kNone;
    std::unordered_map<std::size_t, std::size_t> first_opening_in, last_closing_in;
    for (const std::size_t q : opening) {
      last_opening = q;
      first_opening_in.try_emplace(c.group[q], q);
    }
    std::size_t earliest_after = kNone;
    for (const std::size_t p : closing) {
      earliest_after = std::min(earliest_after, partner_after[p]);
      last_closing_in[c.group[p]] = p;
    }
    const auto closing_kept = [&](std::size_t p) {
      if (partner_after[p] == n) return false;
      if (last_opening != kNone && last_opening > partner_after[p]) return true;
      const auto it = first_opening_in.find(c.group[p]);
      return it != first_opening_in.end() && it->second < p;
    };
    const auto opening_kept = [&](std::size_t q) {
      if (earliest_after < q) return true;
      const auto it = last_closing_in.find(c.group[q]);
      return it != last_closing_in.end() && it->second > q;
    };
    const auto keep = [&](std::vector<std::size_t>& v, const auto& kept) {
      const std::size_t before = v.size();
      v.erase(std::remove_if(v.begin(), v.end(), [&](std::size_t i) { return !kept(i); }), v.end());
      if (v.size() != before) changed = true;
    };
    std::vector<std::size_t> next_closing = closing;
    keep(next_closing, closing_kept);
    keep(opening, opening_kept);
    closing = std::move(next_closing);
  }
  // No rule refuses a marked '}' (BLOCK_END stands wherever '}' does), so marking a '}' changes no
  // reading; a '}' after '=' stays a candidate only for the count.
  std::vector<bool> unmarked(n, false);
  for (const std::size_t p : closing) {
    if (std::binary_search(c.in_return.begin(), c.in_return.end(), p)) unmarked[p] = true;
  }
  for (const std::size_t q : opening) unmarked[q] = true;
  return marks_but(unmarked);
}

P::TranslationunitContext* kotlin_translationunit(P& parser) {
  auto* stream = dynamic_cast<antlr4::BufferedTokenStream*>(parser.getTokenStream());
  if (stream == nullptr) return parser.translationunit();
  stream->fill();
  // A text that ends inside blocks (a buffer being typed) is read with them closed at its end,
  // as the recovery would close them: the fast stage then takes it whole, instead of the full
  // context stage reading to the end of the text at every declaration. One with a parenthesis
  // left open as well is broken further than a block being typed (`fun g( {`): the recovery
  // reads it, and its tree stays a repaired one.
  std::vector<antlr4::Token*> tokens = stream->getTokens();
  if (auto* mendable = dynamic_cast<ParseTokenStream*>(stream); mendable != nullptr && parentheses_close(tokens)) {
    constexpr std::size_t kClosers[] = {P::RightBrace, P::BLOCK_END};
    // The stream changes only where closers were put in.
    if (close_open_at_end(*mendable, P::LeftBrace, kClosers) > 0) tokens = stream->getTokens();
  }
  // Predictions that read a table of the token types read it again once they are changed.
  auto* table = dynamic_cast<TokenTablePredictions*>(parser.getInterpreter<antlr4::atn::ParserATNSimulator>());
  const auto retyped = [table] {
    if (table != nullptr) table->forget_text();
  };
  const BraceMarks marks = brace_marks(tokens);
  mark_braces(tokens, marks);
  retyped();
  return parse_marked_first(
      parser, marks.any(), [](P& p) { return p.translationunit(); },
      [&] {
        mark_braces(tokens, BraceMarks{});
        retyped();
      });
}

}  // namespace hotspots_lumora::languages
