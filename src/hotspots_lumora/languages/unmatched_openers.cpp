#include "hotspots_lumora/languages/unmatched_openers.hpp"

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <utility>

#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/keyword_blocks.hpp"

namespace hotspots_lumora::languages {

namespace {

constexpr int kKeywordKind = 3;

// At most this many unmatched openers are left open.
constexpr std::size_t kMaxKeptUnmatchedOpeners = 8;

// The kind of an opening (0 "{", 1 "(", 2 "[") or closing bracket character, or -1.
int opening_kind(char32_t c) { return c == U'{' ? 0 : c == U'(' ? 1 : c == U'[' ? 2 : -1; }
int closing_kind(char32_t c) { return c == U'}' ? 0 : c == U')' ? 1 : c == U']' ? 2 : -1; }

bool is_sign(char32_t c) {
  if (c >= 128) return false;
  if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) return false;
  return c > U' ' && c != U'_' && c != U'"' && c != U'\'' && c != U'`' && opening_kind(c) < 0 && closing_kind(c) < 0;
}

struct Effect {
  int kind = -1;    // -1: no bracket
  bool opens = false;
  bool closable = false;
};

Effect effect_of(std::u32string_view chars, std::size_t start, std::size_t stop, const KeywordBlocks* blocks) {
  if (stop < start || stop >= chars.size()) return {};
  if (blocks != nullptr && blocks->is_plain_bracket(chars[stop])) return {};
  if (start == stop) {
    if (const int k = opening_kind(chars[start]); k >= 0) return {k, true, true};
    if (const int k = closing_kind(chars[start]); k >= 0) return {k, false, false};
    return {};
  }
  // "${", "#{", "@(", "\(": interpolations and literals that a lone closer ends; not a
  // character literal of the grammar ("$(").
  if (stop - start <= 2 && opening_kind(chars[stop]) >= 0 &&
      (blocks == nullptr || !blocks->is_literal_sign(chars[start])) &&
      std::all_of(chars.begin() + static_cast<std::ptrdiff_t>(start), chars.begin() + static_cast<std::ptrdiff_t>(stop),
                  is_sign)) {
    return {opening_kind(chars[stop]), true, false};
  }
  if (blocks != nullptr) {
    const int e = blocks->effect(chars, start, stop);
    if (e > 0) return {kKeywordKind, true, true};
    if (e < 0) return {kKeywordKind, false, false};
  }
  return {};
}

// The grammars that pair braces and read every other bracket as a plain token: the function
// scan of JavaScript and TypeScript.
bool pairs_braces_alone(std::string_view grammar_file_name) { return grammar_file_name == "ECMAScript.g4"; }

// The line of the last token before the end of input.
std::size_t last_line_of(const std::vector<antlr4::Token*>& tokens) {
  for (std::size_t i = tokens.size(); i-- > 0;) {
    if (tokens[i]->getType() != antlr4::Token::EOF) return tokens[i]->getLine();
  }
  return 0;
}

struct Open {
  std::size_t index;
  int kind;
  bool closable;
};

struct Unmatched {
  std::size_t index;
  std::size_t reach;  // the lines from the opener's to the one where it was given up
  bool closable;
};

}  // namespace

std::vector<std::size_t> unaffordable_openers(const std::vector<antlr4::Token*>& tokens, std::u32string_view chars,
                                              const KeywordBlocks* blocks, bool braces_pair_alone, bool* balanced) {
  bool stray_closer = false;
  std::vector<Open> open;
  std::vector<Unmatched> unmatched;
  std::size_t first_line = 0;
  std::size_t last_line = 0;
  const auto lines_from = [&](std::size_t opener, std::size_t line) { return line + 1 - tokens[opener]->getLine(); };
  const std::size_t end_line = last_line_of(tokens);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const antlr4::Token* token = tokens[i];
    if (token->getType() == antlr4::Token::EOF) break;
    if (i == 0) first_line = token->getLine();
    last_line = std::max(last_line, token->getLine());
    if (token->getChannel() != antlr4::Token::DEFAULT_CHANNEL) continue;
    const Effect e = effect_of(chars, token->getStartIndex(), token->getStopIndex(), blocks);
    if (e.kind < 0) continue;
    if (e.opens) {
      open.push_back({i, e.kind, e.closable});
      continue;
    }
    // A closer ends the nearest open opener of its kind, and every opener opened after that
    // one is never matched. A closing word closes only a word block open innermost: the
    // words are known less surely than brackets, and one miscounted must not unpair them.
    std::size_t at = open.size();
    if (e.kind == kKeywordKind) {
      if (!open.empty() && open.back().kind == kKeywordKind) at = open.size() - 1;
    } else {
      for (std::size_t j = open.size(); j-- > 0;) {
        if (open[j].kind == e.kind) {
          at = j;
          break;
        }
      }
    }
    if (at == open.size()) {  // closes nothing: the parse passes over it as before
      stray_closer = true;
      continue;
    }
    // A parser that pairs braces alone (reading parentheses as any other token) keeps such a
    // brace open past this closer, up to the next brace that nothing else takes, or the end:
    // its reach is counted to the end of the text.
    for (std::size_t j = at + 1; j < open.size(); ++j) {
      const bool held_on = braces_pair_alone && open[j].kind == 0;
      unmatched.push_back({open[j].index, lines_from(open[j].index, held_on ? end_line : token->getLine()),
                           open[j].closable});
    }
    open.resize(at);
  }
  for (const Open& o : open) unmatched.push_back({o.index, lines_from(o.index, last_line), o.closable});
  if (balanced != nullptr) *balanced = unmatched.empty() && !stray_closer;
  // A few are what a text being typed has (a block begun, a brace deleted), and they cost
  // the parse a few readings at most: such text is read as it always was, the parser's
  // recovery closing its blocks. Past that the cost grows with every level.
  const auto closable = std::count_if(unmatched.begin(), unmatched.end(), [](const Unmatched& u) { return u.closable; });
  if (static_cast<std::size_t>(closable) <= kMaxKeptUnmatchedOpeners) return {};
  const std::size_t lines = last_line + 1 - first_line;

  // The parse can afford a few unmatched openers of short reach (a block being typed, closed
  // by the parser's recovery where the text ends); the shortest are left open while they wrap
  // no more than half the text's lines together, none more than a quarter, and the others are
  // closed where they stand. One opener left open around the whole text already costs a
  // reading of all of it with full context. Reaches are counted in lines, so that a long line
  // of openers weighs no more than the code it would wrap.
  std::stable_sort(unmatched.begin(), unmatched.end(),
                   [](const Unmatched& a, const Unmatched& b) { return a.reach < b.reach; });
  std::vector<std::size_t> closed;
  std::size_t kept = 0;
  std::size_t reach = 0;
  for (const Unmatched& u : unmatched) {
    if (!u.closable) continue;
    if (kept < kMaxKeptUnmatchedOpeners && 4 * u.reach <= lines && 2 * (reach + u.reach) <= lines) {
      ++kept;
      reach += u.reach;
      continue;
    }
    closed.push_back(u.index);
  }
  std::sort(closed.begin(), closed.end());
  return closed;
}

void ParseTokenStream::close_or_remove(const std::vector<std::size_t>& after,
                                       std::vector<std::unique_ptr<antlr4::Token>> closers) {
  if (after.empty()) return;
  std::vector<std::unique_ptr<antlr4::Token>> mended;
  mended.reserve(_tokens.size() + after.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < _tokens.size(); ++i) {
    const bool here = k < after.size() && after[k] == i;
    if (!here || closers[k] != nullptr) mended.push_back(std::move(_tokens[i]));
    if (here && closers[k] != nullptr) mended.push_back(std::move(closers[k]));
    if (here) ++k;
  }
  for (std::size_t i = 0; i < mended.size(); ++i) {
    if (auto* writable = dynamic_cast<antlr4::WritableToken*>(mended[i].get())) writable->setTokenIndex(i);
  }
  _tokens = std::move(mended);
  seek(0);
}

namespace {

// The token type the lexer gives `text`: that of a token of the stream with that text, else
// the one its vocabulary spells so; 0 when it makes no such token.
std::size_t type_of(const std::vector<antlr4::Token*>& tokens, std::u32string_view chars, std::string_view text,
                    const antlr4::Recognizer* lexer) {
  for (const antlr4::Token* t : tokens) {
    const std::size_t start = t->getStartIndex(), stop = t->getStopIndex();
    if (t->getType() == antlr4::Token::EOF || stop < start || stop >= chars.size() || stop - start + 1 != text.size()) {
      continue;
    }
    if (std::equal(text.begin(), text.end(), chars.begin() + static_cast<std::ptrdiff_t>(start),
                   [](char a, char32_t b) { return static_cast<char32_t>(static_cast<unsigned char>(a)) == b; })) {
      return t->getType();
    }
  }
  if (lexer == nullptr) return 0;
  return literal_token_type(lexer->getVocabulary(), "'" + std::string(text) + "'");
}

}  // namespace

bool is_supplied_closer(const antlr4::Token* token) {
  return token != nullptr && typeid(*token) == typeid(SuppliedCloser);
}

bool close_unaffordable_openers(ParseTokenStream& tokens, std::u32string_view chars) {
  const auto* lexer = dynamic_cast<const antlr4::Recognizer*>(tokens.getTokenSource());
  const KeywordBlocks* blocks = lexer != nullptr ? keyword_blocks_for(lexer->getGrammarFileName()) : nullptr;
  const std::vector<antlr4::Token*> all = tokens.getTokens();
  bool balanced = false;
  const auto openers = unaffordable_openers(
      all, chars, blocks, lexer != nullptr && pairs_braces_alone(lexer->getGrammarFileName()), &balanced);
  if (openers.empty()) return balanced;
  // The closer of each kind, and its type (0: none), looked up once.
  constexpr std::string_view kBracketClosers[] = {"}", ")", "]"};
  std::size_t types[4] = {};
  bool looked_up[4] = {};
  std::vector<std::unique_ptr<antlr4::Token>> closers;
  closers.reserve(openers.size());
  for (const std::size_t i : openers) {
    const antlr4::Token* opener = all[i];
    const Effect e = effect_of(chars, opener->getStartIndex(), opener->getStopIndex(), blocks);
    if (e.kind == kKeywordKind && blocks->drops_unmatched()) {
      closers.push_back(nullptr);
      continue;
    }
    const std::string_view text = e.kind == kKeywordKind ? blocks->closing_word() : kBracketClosers[e.kind];
    if (!looked_up[e.kind]) {
      looked_up[e.kind] = true;
      types[e.kind] = text.empty() ? 0 : type_of(all, chars, text, lexer);
    }
    if (types[e.kind] == 0) {
      closers.push_back(nullptr);
      continue;
    }
    // Of no characters, just past the opener: the texts read from the tree and any span of the
    // text cut between tokens stay as they were.
    auto closer = std::make_unique<SuppliedCloser>(const_cast<antlr4::Token*>(opener));
    closer->setType(types[e.kind]);
    closer->setText("");
    closer->setStartIndex(opener->getStopIndex() + 1);
    closer->setStopIndex(opener->getStopIndex());
    closer->setCharPositionInLine(opener->getCharPositionInLine() + (opener->getStopIndex() - opener->getStartIndex() + 1));
    closers.push_back(std::move(closer));
  }
  tokens.close_or_remove(openers, std::move(closers));
  return false;
}

}  // namespace hotspots_lumora::languages
