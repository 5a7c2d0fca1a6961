#include "hotspots_lumora/languages/front_end/antlr.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "hotspots_lumora/languages/front_end/keyword_blocks.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/front_end/nesting_count.hpp"
#include "hotspots_lumora/languages/lexing/span_token.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/side_by_side.hpp"
#include "veltarion/util/utf8.hpp"

namespace hotspots_lumora::languages {

std::u32string decode_utf8_lenient(std::string_view text) {
  constexpr char32_t kReplacement = 0xFFFD;
  // Every parse of every measure decodes its text. Characters go to a block on the stack and
  // from there to the result, which is thus written once: sized up front to the longest result
  // (one character per byte), it would be filled with zeros before every write.
  constexpr std::size_t kBlock = 512;
  char32_t block[kBlock];
  std::size_t used = 0;
  std::u32string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    if (used + 16 > kBlock) {
      out.append(block, used);
      used = 0;
    }
    if (i + 16 <= n) {
      const std::size_t ascii = veltarion::util::widen_ascii16(text.data() + i, block + used);
      used += ascii;
      i += ascii;
      if (ascii == 16) continue;
    }
    const unsigned char b = s[i];
    if (b < 0x80) {
      block[used++] = b;
      ++i;
      continue;
    }
    std::size_t len;
    char32_t cp;
    char32_t min;
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2, cp = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3, cp = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4, cp = b & 0x07, min = 0x10000;
    } else {
      block[used++] = kReplacement;
      ++i;
      continue;
    }
    std::size_t k = 1;
    for (; k < len && i + k < n && (s[i + k] & 0xC0) == 0x80; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    // A broken sequence becomes one replacement; decoding resumes at the byte that broke it.
    if (k < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      block[used++] = kReplacement;
      i += k < len ? k : len;
      continue;
    }
    block[used++] = cp;
    i += len;
  }
  out.append(block, used);
  return out;
}

LenientInputStream::LenientInputStream(std::string_view text) : antlr4::ANTLRInputStream() {
  _data = decode_utf8_lenient(text);
  p = 0;
}

LenientInputStream::LenientInputStream(std::string_view, std::u32string decoded) : antlr4::ANTLRInputStream() {
  _data = std::move(decoded);
  p = 0;
}

void LenientInputStream::consume() {
  if ((++consumed_ & 0xFFFF) == 0 && veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
  antlr4::ANTLRInputStream::consume();
}

namespace {

// Type arguments ("List<List<T>>") nest like brackets, but "<" and ">" are comparison operators
// too: an angle counts only until a token that cannot stand inside type arguments ends it, so
// a long run of comparisons is never taken for nesting.
bool ends_type_arguments(std::u32string_view chars, std::size_t start, std::size_t stop) {
  const char32_t first = chars[start];
  // "&" and "|" alone too: some grammars make "&&" of two tokens. A type bound "A & B" is
  // never deep.
  if (first == U'&' || first == U'|') return true;
  if (start == stop) return first == U';' || first == U'{' || first == U'}' || first == U'(' || first == U')' || first == U'=';
  return stop == start + 1 && (first == U'=' || first == U'!') && chars[stop] == U'=';
}

// The number of ">" when the token is made only of them (">", ">>", ">>>"), else 0.
std::size_t closing_angles(std::u32string_view chars, std::size_t start, std::size_t stop) {
  if (stop - start > 2) return 0;
  for (std::size_t i = start; i <= stop; ++i)
    if (chars[i] != U'>') return 0;
  return stop - start + 1;
}

// A bracket some grammars lex as one token with the marks before it: Clojure's set "#{" and
// function "#(", PowerShell's "@{" and "$(", Elixir's map "%{", Perl's "@{". Each opens a level
// that a lone closer ends, as its bracket alone would.
bool marked_opener(std::u32string_view chars, std::size_t start, std::size_t stop) {
  if (stop - start > 3) return false;
  const char32_t last = chars[stop];
  if (last != U'{' && last != U'(' && last != U'[') return false;
  for (std::size_t i = start; i < stop; ++i) {
    const char32_t c = chars[i];
    if (c != U'#' && c != U'@' && c != U'$' && c != U'%' && c != U'?' && c != U'~' && c != U'^') return false;
  }
  return true;
}

// One token's step of the nesting count: brackets, angles of type arguments and, with
// `blocks`, the words that open and close the grammar's keyword blocks. Every token of a
// parse passes here, most of them one character long: those are told apart by one switch,
// inline in each walk.
__attribute__((always_inline)) inline void nesting_step(std::u32string_view chars, std::size_t start, std::size_t stop, const KeywordBlocks* blocks,
                  std::size_t limit, std::size_t& depth, std::size_t& angles) {
  if (stop < start || stop >= chars.size()) return;
  int effect = 0;
  if (stop == start) {
    const char32_t c = chars[start];
    switch (c) {
      case U'>':
        if (angles > 0) --angles;
        return;
      case U'&':
      case U'|':
      case U';':
      case U'=':
        angles = 0;
        return;
      case U'{':
      case U'(':
        angles = 0;
        effect = 1;
        break;
      case U'}':
      case U')':
        angles = 0;
        effect = -1;
        break;
      case U'[':
        effect = 1;
        break;
      case U']':
        effect = -1;
        break;
      case U'<':
        if (blocks != nullptr && blocks->is_plain_bracket(c)) return;
        if (depth + ++angles > limit) throw NestingTooDeep(depth + angles);
        return;
      default:
        return;
    }
    if (blocks != nullptr && blocks->is_plain_bracket(c)) return;
  } else {
    if (ends_type_arguments(chars, start, stop)) angles = 0;
    if (const std::size_t closing = closing_angles(chars, start, stop)) {
      angles -= std::min(angles, closing);
      return;
    }
    if (marked_opener(chars, start, stop)) {
      angles = 0;
      effect = 1;
    } else if (blocks != nullptr) {
      effect = blocks->effect(chars, start, stop);
    }
  }
  if (effect > 0 && ++depth + angles > limit) throw NestingTooDeep(depth + angles);
  if (effect < 0 && depth > 0) --depth;
}

}  // namespace

bool bracket_nesting_within(std::string_view text, const KeywordBlocks* blocks) {
  constexpr std::size_t limit = kMaxBracketNesting;
  std::size_t openers = 0;
  // Counted a block at a time, stopping once the count is past the limit: a large file has
  // passed it long before its end.
  constexpr std::size_t kBlock = 4096;
  for (std::size_t at = 0; at < text.size(); at += kBlock) {
    for (const char c : text.substr(at, kBlock))
      openers += static_cast<std::size_t>(c == '{' || c == '(' || c == '[' || c == '<');
    if (openers > limit) return false;
  }
  return blocks == nullptr || openers + blocks->spelled_openers(text, limit - openers + 1) <= limit;
}

void BracketNestingCheck::token(std::size_t start, std::size_t stop) {
  nesting_step(chars_, start, stop, nullptr, kMaxBracketNesting, depth_, angles_);
}

void count_bracket_nesting(std::u32string_view chars, std::size_t start, std::size_t stop, NestingCount& count) {
  nesting_step(chars, start, stop, nullptr, kMaxBracketNesting, count.depth, count.angles);
}

void check_token_nesting(std::u32string_view chars, const std::vector<LexedToken>& tokens, const KeywordBlocks* blocks,
                         std::size_t limit) {
  std::size_t depth = 0;
  std::size_t angles = 0;
  for (const LexedToken& token : tokens) {
    if (token.type != antlr4::Token::EOF) nesting_step(chars, token.start, token.stop, blocks, limit, depth, angles);
  }
}

void check_bracket_nesting(antlr4::CommonTokenStream& tokens, const LenientInputStream& chars, std::size_t limit) {
  // A token raises the count by one level at most, so no text of at most `limit` tokens can
  // pass it: a short file's tokens need no walk (each asked for its span and keyword effect).
  if (tokens.size() <= limit) return;
  // The lexer names its grammar; a grammar with keyword blocks registered them under that name.
  const KeywordBlocks* blocks = nullptr;
  if (const auto* lexer = lexer_of(tokens.getTokenSource())) {
    blocks = keyword_blocks_for(lexer->getGrammarFileName());
  }
  std::size_t depth = 0;
  std::size_t angles = 0;
  const std::u32string_view text = chars.text();
  for (const auto& token : filled_tokens(tokens)) {
    const TokenFields f = fields_of(*token);
    if (f.type == antlr4::Token::EOF) continue;
    nesting_step(text, f.start, f.stop, blocks, limit, depth, angles);
  }
}

namespace {

// Who holds the parse lock: one thread for every grammar, or the two sides of the pair of
// parse_side_by_side, each for the grammars of its own side.
constexpr int kLead = 0;
constexpr int kHelper = 1;
constexpr int kNoSide = -1;

struct ParseLockState {
  std::mutex mutex;
  std::condition_variable released;
  bool every = false;
  bool side[2] = {false, false};
  // The networks of the grammars each side of the running pair has read with.
  std::vector<const antlr4::atn::ATN*> claimed[2];
};

ParseLockState& lock_state() {
  static ParseLockState state;
  return state;
}

std::atomic<bool> g_pair_running{false};

thread_local int t_lock_depth = 0;
thread_local int t_side = kNoSide;
// While t_lock_depth > 0: whether this thread holds the lock for every grammar, else for its side.
thread_local bool t_holds_every = false;

bool every_free(const ParseLockState& state) { return !state.every && !state.side[kLead] && !state.side[kHelper]; }

// Takes what `free` says is free once it is, waiting (and observing cancellation) as long as
// it is not.
template <class Free, class Take>
void acquire(ParseLockState& state, Free free, Take take) {
  {
    // The uncontended case, every keystroke's: no waker needed.
    std::lock_guard guard(state.mutex);
    if (free()) {
      take();
      return;
    }
  }
  // Registered before the mutex is taken again: a waker may run at once on this thread.
  veltarion::util::WakeOnCancel wake([&state] {
    std::lock_guard guard(state.mutex);
    state.released.notify_all();
  });
  std::unique_lock lock(state.mutex);
  while (!free()) {
    if (veltarion::util::is_interrupted()) {
      lock.unlock();
      veltarion::util::check_interrupted();
      lock.lock();
      continue;
    }
    state.released.wait(lock);
  }
  take();
}

void release(ParseLockState& state, bool every, int side) {
  {
    std::lock_guard guard(state.mutex);
    if (every) {
      state.every = false;
    } else {
      state.side[side] = false;
    }
  }
  state.released.notify_all();
}

void take_every() {
  auto& state = lock_state();
  acquire(state, [&] { return every_free(state); }, [&] { state.every = true; });
  t_holds_every = true;
  t_lock_depth = 1;
}

// This thread's side of the pair for the extent of a scope.
class OnSide {
 public:
  explicit OnSide(int side) : previous_(t_side) { t_side = side; }
  ~OnSide() { t_side = previous_; }
  OnSide(const OnSide&) = delete;
  OnSide& operator=(const OnSide&) = delete;

 private:
  int previous_;
};

}  // namespace

ParseLock::ParseLock() {
  if (t_lock_depth > 0) {
    ++t_lock_depth;
    return;
  }
  if (t_side == kNoSide) {
    take_every();
    return;
  }
  auto& state = lock_state();
  const int side = t_side;
  acquire(state, [&] { return !state.every && !state.side[side]; }, [&] { state.side[side] = true; });
  t_holds_every = false;
  t_lock_depth = 1;
}

ParseLock::ParseLock(EveryGrammar) {
  if (t_lock_depth == 0) {
    take_every();
    return;
  }
  if (t_holds_every) {
    ++t_lock_depth;
    return;
  }
  // Held for this thread's side: widened to every grammar once the other side holds nothing.
  // Only this thread waits so while it holds a side, so the two never wait for each other.
  auto& state = lock_state();
  const int side = t_side;
  const int other = 1 - side;
  const auto widen = [&] {
    state.side[side] = false;
    state.every = true;
  };
  if (side == kHelper) {
    std::lock_guard guard(state.mutex);
    if (state.side[other]) throw SideParseGaveWay();
    widen();
  } else {
    acquire(state, [&] { return !state.side[other]; }, widen);
  }
  t_holds_every = true;
  widened_ = true;
  ++t_lock_depth;
}

ParseLock::~ParseLock() {
  auto& state = lock_state();
  if (widened_) {
    {
      std::lock_guard guard(state.mutex);
      state.every = false;
      state.side[t_side] = true;
    }
    state.released.notify_all();
    t_holds_every = false;
    --t_lock_depth;
    return;
  }
  if (--t_lock_depth > 0) return;
  release(state, t_holds_every, t_side);
  t_holds_every = false;
}

void claim_grammar(const antlr4::atn::ATN& atn) {
  if (t_side == kNoSide) return;
  auto& state = lock_state();
  const int side = t_side;
  const int other = 1 - side;
  const auto in = [&](int s) {
    const auto& c = state.claimed[s];
    return std::find(c.begin(), c.end(), &atn) != c.end();
  };
  {
    std::lock_guard guard(state.mutex);
    if (in(side)) return;
    if (!in(other)) {
      state.claimed[side].push_back(&atn);
      return;
    }
    if (side == kHelper) throw SideParseGaveWay();
  }
  // This thread's side meets a grammar the helper has read with: its own once the helper's
  // parse is over; a later parse of the helper with it gives way.
  acquire(state, [&] { return !state.side[other]; },
          [&] {
            auto& theirs = state.claimed[other];
            theirs.erase(std::remove(theirs.begin(), theirs.end(), &atn), theirs.end());
            state.claimed[side].push_back(&atn);
          });
}

bool parse_side_by_side(const std::function<void()>& beside, const std::function<void()>& here) {
  // A thread already holding the lock would keep the helper waiting for as long as it waits
  // for the helper.
  bool idle = false;
  if (t_side != kNoSide || t_lock_depth > 0 || !g_pair_running.compare_exchange_strong(idle, true)) {
    here();
    return false;
  }
  struct PairEnds {
    ~PairEnds() {
      auto& state = lock_state();
      {
        std::lock_guard guard(state.mutex);
        state.claimed[kLead].clear();
        state.claimed[kHelper].clear();
      }
      g_pair_running.store(false);
    }
  } ends;
  veltarion::util::side_by_side(
      [&] {
        const OnSide side(kHelper);
        beside();
      },
      [&] {
        const OnSide side(kLead);
        here();
      });
  return true;
}

}  // namespace hotspots_lumora::languages

// The runtime's parser reaches its tree-pattern matcher through its virtual functions, and the
// matcher reaches the tree paths, whose lexer deserialises its grammar in a static initialiser
// at every start of the program. Nothing here evaluates a tree path: defining the path class
// here keeps the runtime's own definition, and that start-up work, out of the programs. A call
// is a programming error.
namespace antlr4::tree::xpath {

namespace {
[[noreturn]] void no_tree_paths() { throw std::logic_error("Tree paths are not part of this program"); }
}  // namespace

const std::string XPath::WILDCARD = "*";
const std::string XPath::NOT = "!";

XPath::XPath(Parser* parser, const std::string& path) : _path(path), _parser(parser) {}

std::vector<std::unique_ptr<XPathElement>> XPath::split(const std::string&) { no_tree_paths(); }

std::vector<ParseTree*> XPath::findAll(ParseTree*, std::string const&, Parser*) { no_tree_paths(); }

std::vector<ParseTree*> XPath::evaluate(ParseTree*) { no_tree_paths(); }

std::unique_ptr<XPathElement> XPath::getXPathElement(Token*, bool) { no_tree_paths(); }

}  // namespace antlr4::tree::xpath
