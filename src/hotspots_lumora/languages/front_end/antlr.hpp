#pragma once

// The parse driver every grammar goes through: lenient text input, lexing, the nesting check
// and the openers no closer matches closed where they would cost too much, the two-stage
// parse (SLL with bail first; LL with error recovery and collection only when that fails or
// stops short), an iterative tree walk and the result read from the listener, all under the
// one process-wide parse lock.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <antlr4-runtime.h>
#include <tree/IterativeParseTreeWalker.h>

#include "hotspots_lumora/diagnostics/parse_errors.hpp"
#include "hotspots_lumora/diagnostics/performance.hpp"
#include "hotspots_lumora/diagnostics/persistent_parse_error_listener.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/scans/kept_readings.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

// Decodes UTF-8, replacing every invalid or truncated sequence (and encoded surrogates) with
// U+FFFD, so the runtime only ever sees valid text. A byte-order mark stays a character.
std::u32string decode_utf8_lenient(std::string_view text);

// A character stream over text that may hold invalid UTF-8. Lexing a large file takes a
// while before the parser's first rule, so the stream also observes cancellation (every
// 64K characters consumed).
class LenientInputStream : public antlr4::ANTLRInputStream {
 public:
  explicit LenientInputStream(std::string_view text);
  // Over text decoded already (`decoded`, as decode_utf8_lenient decodes it); the UTF-8 it
  // came from is not read, and may be left empty.
  LenientInputStream(std::string_view text, std::u32string decoded);
  char32_t at(std::size_t index) const { return index < _data.size() ? _data[index] : 0; }
  std::u32string_view text() const { return _data; }
  void consume() override;

 private:
  std::size_t consumed_ = 0;
};

// The token type whose literal name in `vocabulary` is `literal` (quotes included: "'my'"),
// or 0 (the invalid type) when none is.
inline std::size_t literal_token_type(const antlr4::dfa::Vocabulary& vocabulary, std::string_view literal) {
  for (std::size_t t = 1; t <= vocabulary.getMaxTokenType(); ++t) {
    if (vocabulary.getLiteralName(t) == literal) return t;
  }
  return 0;
}

// Brackets nested deeper than any real source file: such input would only spend the
// parser's stack and the prediction caches, so it is refused before parsing.
inline constexpr std::size_t kMaxBracketNesting = 1000;

// Throws NestingTooDeep when bracket tokens ("{", "(", "[", and those lexed with marks before
// them: "#{", "@(", "%{") and the angles of type arguments ("<" up to its ">") together nest
// deeper than `limit`. Grammar-agnostic: it
// looks at token text, not token types.
void check_bracket_nesting(antlr4::CommonTokenStream& tokens, const LenientInputStream& chars,
                           std::size_t limit = kMaxBracketNesting);

// The same check fed one emitted token at a time, for lexers that build no token stream:
// `chars` is the decoded text and [start, stop] a token's characters (EOF is not fed).
class BracketNestingCheck {
 public:
  explicit BracketNestingCheck(std::u32string_view chars) : chars_(chars) {}
  void token(std::size_t start, std::size_t stop);

 private:
  std::u32string_view chars_;
  std::size_t depth_ = 0;
  std::size_t angles_ = 0;
};

class KeywordBlocks;

// True when `text` holds at most kMaxBracketNesting openers of every kind the nesting check
// counts: the characters "{", "(", "[" and "<" (an angle counts while it may open type
// arguments) and, with `blocks`, every place one of the grammar's opening words is spelled. No
// lexing of such a text can nest deeper than check_bracket_nesting allows, so a measure that
// answers it without lexing gives the answer its lexing would have given.
bool bracket_nesting_within(std::string_view text, const KeywordBlocks* blocks = nullptr);

// Holds the parse lock. Each grammar's prediction caches (its decisions' states, its shared
// contexts) are not safe under concurrent use, so parsing is serialised: by default across
// the whole process. Inside one side of parse_side_by_side a thread holds only its side's
// lock, the two sides' grammars being apart; everything else (and what acts on all grammars
// at once, `every_grammar`) waits for both. Waiting for the lock observes cancellation
// (throws Interrupted). Re-entrant on one thread.
class ParseLock {
 public:
  struct EveryGrammar {};
  static constexpr EveryGrammar every_grammar{};

  ParseLock();
  // For work on the caches of every grammar (bounding them all, shedding, snapshots): never
  // beside a parse of another thread, whatever side this thread is on.
  explicit ParseLock(EveryGrammar);
  ~ParseLock();
  ParseLock(const ParseLock&) = delete;
  ParseLock& operator=(const ParseLock&) = delete;

 private:
  bool widened_ = false;
};

// Thrown on the helper side of parse_side_by_side where its parse would have to wait for a
// grammar the other side uses while it holds its own: the helper gives up (an interruption
// of its own, so that no measure reports it as a broken file) rather than risk the two waiting
// for each other, and what it was to read is read again in turn.
class SideParseGaveWay : public veltarion::util::Interrupted {
 public:
  const char* what() const noexcept override { return "A parse beside another gave way"; }
};

// Runs `here` on this thread and, meanwhile, `beside` on a helper thread (veltarion::util::
// side_by_side: its cancellation, its failures), for two parts that parse with no grammar in
// common: each side then holds only its own lock. A parser's grammar met on both sides is
// found as its parse enters its first rule (the helper gives way, or this thread waits until
// the helper's parse is over), as is a generated lexer's as it starts lexing. What the helper
// needs of this thread's state (its memo view, its scopes) `beside` installs itself. One pair
// runs at a time in a process: while another does, `here` runs alone and `beside` not at all.
// True when `beside` ran.
bool parse_side_by_side(const std::function<void()>& beside, const std::function<void()>& here);

// Notes that a parse on this thread reads with the grammar of `atn` (a parser's at its first
// rule, a generated lexer's as it starts); outside parse_side_by_side it does nothing.
void claim_grammar(const antlr4::atn::ATN& atn);

// The same of a lexer whose tokens come from the runtime's lexer (its caches are per grammar
// too); a hand-written lexer keeps no such state.
template <class Lexer>
void claim_lexer_grammar(Lexer& lexer) {
  if constexpr (std::is_base_of_v<antlr4::Lexer, Lexer>) claim_grammar(lexer.getATN());
}

// Which tokens a lexing hands on: the lexer's own, or those a parse of the text reads (the
// openers the parse cannot afford closed as run_parse closes them), for a measure that counts
// tokens where the parse would leave no doubt.
enum class LexedOpeners { as_lexed, as_parsed };

// Lexes `chars` with `Lexer` alone, for the measures that read its tokens without a parser:
// under the parse lock (a lexer's prediction caches are process-wide too), refusing runaway
// bracket nesting as a parse does, and handing all tokens, EOF included, to `read` while
// they live. `lexed`, if given, holds the tokens the hand-written `Lexer` gives of them,
// lexed already: they are taken instead of lexing the text again.
template <class Lexer, class Read>
auto lex_tokens_of(LenientInputStream& chars, Read&& read, LexedOpeners openers,
                   std::vector<LexedToken>* lexed = nullptr) {
  ParseLock lock;
  Lexer lexer(&chars);
  if constexpr (std::is_base_of_v<LexedTokenSource, Lexer>) {
    if (lexed != nullptr) lexer.take_lexed(std::move(*lexed));
  }
  claim_lexer_grammar(lexer);
  lexer.removeErrorListeners();
  ParseTokenStream stream(&lexer);
  stream.fill();
  check_bracket_nesting(stream, chars);
  if (openers == LexedOpeners::as_parsed) close_unaffordable_openers(stream, chars.text());
  return std::forward<Read>(read)(stream.getTokens());
}

// The same of `text`.
template <class Lexer, class Read>
auto lex_tokens(std::string_view text, Read&& read, LexedOpeners openers = LexedOpeners::as_lexed) {
  LenientInputStream chars(text);
  return lex_tokens_of<Lexer>(chars, std::forward<Read>(read), openers);
}

// Where one parse spent its time (for the benchmark and traces).
struct ParseTimings {
  std::int64_t lex_ns = 0;
  std::int64_t parse_ns = 0;
  std::int64_t walk_ns = 0;
  bool full_pass = false;
  // Some opener of the text was left unmatched or some closer closed nothing.
  bool unbalanced = false;
  // Some opener was closed where it stood, or left out, before the parse.
  bool mended = false;
};

// How many parses of this process needed the second stage (for the benchmarks).
inline std::atomic<std::uint64_t>& full_context_pass_count() {
  static std::atomic<std::uint64_t> count{0};
  return count;
}

// The first stage: SLL prediction, the first syntax error aborts. Nothing when it gave up.
template <class Parser, class ContextFn>
auto fast_parse_tree(Parser& parser, ContextFn&& context_fn,
                     std::shared_ptr<antlr4::BailErrorStrategy> bail = std::make_shared<antlr4::BailErrorStrategy>())
    -> decltype(context_fn(parser)) {
  parser.setErrorHandler(std::move(bail));
  parser.template getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(
      antlr4::atn::PredictionMode::SLL);
  try {
    return context_fn(parser);
  } catch (const antlr4::ParseCancellationException&) {
    return nullptr;
  }
}

// A parser may bring its own recovering strategy for the second stage (one that still
// recovers exactly as the default one does).
template <class Parser>
std::shared_ptr<antlr4::ANTLRErrorStrategy> full_context_strategy(Parser& parser) {
  if constexpr (requires { parser.full_context_strategy(); }) {
    return parser.full_context_strategy();
  } else {
    return std::make_shared<antlr4::DefaultErrorStrategy>();
  }
}

// The second stage: rewinds the same tokens, full LL prediction, reports and recovers.
template <class Parser, class ContextFn>
auto full_context_parse_tree(Parser& parser, ContextFn&& context_fn, antlr4::ANTLRErrorListener& errors)
    -> decltype(context_fn(parser)) {
  parser.reset();
  parser.setErrorHandler(full_context_strategy(parser));
  parser.template getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(
      antlr4::atn::PredictionMode::LL);
  parser.addErrorListener(&errors);
  return context_fn(parser);
}

// Keeps the fast tree only when it parsed to the end of input.
template <class Parser, class ContextFn>
auto parse_tree(Parser& parser, ContextFn&& context_fn, antlr4::ANTLRErrorListener& errors, bool* full_pass = nullptr)
    -> decltype(context_fn(parser)) {
  auto tree = fast_parse_tree(parser, context_fn);
  if (tree != nullptr && parser.getTokenStream()->LA(1) == antlr4::Token::EOF) return tree;
  if (full_pass != nullptr) *full_pass = true;
  return full_context_parse_tree(parser, context_fn, errors);
}

// A listener that switches on the rule index itself: enter_rule answers whether the walk
// should descend into the node's children (exit_rule is called for every entered node).
template <class Listener>
concept RuleSwitchListener = requires(Listener& l, antlr4::ParserRuleContext* ctx) {
  { l.enter_rule(ctx) } -> std::convertible_to<bool>;
  l.exit_rule(ctx);
};

// Depth-first walk without recursion and without the generated dispatch's dynamic_cast
// per node.
template <RuleSwitchListener Listener>
void walk_rules(Listener& listener, antlr4::ParserRuleContext* root) {
  struct Frame {
    antlr4::ParserRuleContext* ctx;
    std::size_t next;
  };
  std::optional<BodyTextsOfWalk> bodies;
  if constexpr (requires { Listener::kSharesBodyTexts; }) bodies.emplace(root);
  std::vector<Frame> stack;
  stack.reserve(64);
  if (listener.enter_rule(root)) {
    stack.push_back({root, 0});
  } else {
    listener.exit_rule(root);
  }
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == top.ctx->children.size()) {
      listener.exit_rule(top.ctx);
      stack.pop_back();
      continue;
    }
    antlr4::tree::ParseTree* child = top.ctx->children[top.next++];
    if (is_terminal(child)) continue;
    auto* rule = static_cast<antlr4::ParserRuleContext*>(child);
    if (listener.enter_rule(rule)) {
      stack.push_back({rule, 0});
    } else {
      listener.exit_rule(rule);
    }
  }
}

template <class Listener>
void walk_tree(Listener& listener, antlr4::ParserRuleContext* root) {
  if constexpr (RuleSwitchListener<Listener>) {
    walk_rules(listener, root);
  } else {
    antlr4::tree::IterativeParseTreeWalker walker;
    walker.walk(&listener, root);
  }
}

// How to parse one language for one purpose: the generated lexer and parser, the start rule
// and the listener, each made afresh for every parse.
template <class LexerT, class ParserT, class ListenerT, class ContextFnT>
struct ParserSpec {
  using Lexer = LexerT;
  using Parser = ParserT;
  using Listener = ListenerT;
  ContextFnT context_fn;
};

template <class Lexer, class Parser, class Listener, class ContextFn>
ParserSpec<Lexer, Parser, Listener, std::decay_t<ContextFn>> parser_spec(ContextFn&& context_fn) {
  return {std::forward<ContextFn>(context_fn)};
}

// A lexer whose tokens are a function of the text alone (its lexing reads and changes nothing
// but its own state) and whose parsers leave the tokens as they were read says so with
// `static constexpr bool kTokensOfTextAlone = true;`. What a parse reads before its first rule
// is then the same for every parse of a text with that lexer, and the function scan, the
// cohesion parse and the argument parse of a file share one reading of it.
template <class Lexer>
concept TokensOfTextAlone = requires { requires Lexer::kTokensOfTextAlone; };

// What a parse reads of a text before its first rule: the decoded characters, the lexer's
// tokens in the stream the parser reads, runaway nesting refused (NestingTooDeep) and the
// openers the parse cannot afford closed.
template <class Lexer>
class TokenReading {
 public:
  explicit TokenReading(std::string_view text) : TokenReading(text, decode_utf8_lenient(text)) {}
  // The same of `text` decoded already (`decoded`, as decode_utf8_lenient decodes it).
  TokenReading(std::string_view text, std::u32string decoded)
      : chars_(text, std::move(decoded)), lexer_(&chars_), tokens_(&lexer_) {
    claim_lexer_grammar(lexer_);
    lexer_.removeErrorListeners();
    tokens_.fill();
    check_bracket_nesting(tokens_, chars_);
    balanced_ = close_unaffordable_openers(tokens_, chars_.text(), &mended_);
  }
  TokenReading(const TokenReading&) = delete;
  TokenReading& operator=(const TokenReading&) = delete;

  ParseTokenStream& tokens() { return tokens_; }
  // Every opener was matched and every closer closed one.
  bool balanced() const { return balanced_; }
  // Some opener was closed where it stood, or left out, before the parse: the parser did not
  // read the text's tokens as they are.
  bool mended() const { return mended_; }
  // Back at the first token, where a parse starts.
  void rewind() { tokens_.seek(0); }
  // About the bytes the reading holds: characters, token objects and their places.
  std::size_t weight() { return chars_.text().size() * sizeof(char32_t) + tokens_.size() * 64; }

 private:
  LenientInputStream chars_;
  Lexer lexer_;
  ParseTokenStream tokens_;
  bool balanced_ = true;
  bool mended_ = false;
};

// The token readings of `Lexer` kept on this thread for the next parse of the same text. A
// reading is taken for the very text it was read from (the texts are compared, not only their
// keys), so an edited text is read afresh; the oldest make room once a few are kept or the
// kept weight would pass the capacity, and a reading heavier than that is not kept.
template <class Lexer>
class KeptTokenReadings {
 public:
  using Reading = TokenReading<Lexer>;

  // The reading kept for `text` (whose key is `key`), rewound, else a new reading of it.
  static std::unique_ptr<Reading> take_or_read(const TextKey& key, std::string_view text) {
    if (std::optional<Entry> kept = Kept::take(key); kept && kept->text == text) {
      kept->reading->rewind();
      return std::move(kept->reading);
    }
    return std::make_unique<Reading>(text);
  }

  static void keep(const TextKey& key, std::string_view text, std::unique_ptr<Reading> reading) {
    // A reading is of use only until the other parses of its file: a few are kept at a time,
    // not the capacity's worth of small texts, so that an idle thread holds little.
    const std::size_t weight = std::max(reading->weight() + text.size(), kCapacity / kMostKept);
    if (weight > kCapacity) return;
    Kept::keep(key, Entry{std::string(text), std::move(reading)}, weight);
  }

  static void clear() { Kept::clear(); }

 private:
  static constexpr std::size_t kCapacity = std::size_t{1} << 23;
  static constexpr std::size_t kMostKept = 4;
  struct Entry {
    std::string text;
    std::unique_ptr<Reading> reading;
  };
  struct Tag;
  using Kept = KeptReadings<std::pair<Lexer, Tag>, Entry, kCapacity>;
};

namespace detail {

// The parse of a text from its reading, walked with `listener`, timed from `t0` (the start of
// the reading).
template <class Spec, class ResultMaker>
auto parse_reading(const Spec& grammar, ResultMaker&& result_maker, std::string_view file_path,
                   TokenReading<typename Spec::Lexer>& reading, typename Spec::Listener& listener,
                   ParseTimings* timings, std::int64_t t0) {
  using diagnostics::monotonic_ns;
  typename Spec::Parser parser(&reading.tokens());
  parser.removeErrorListeners();
  diagnostics::PersistentParseErrorListener errors;

  const std::int64_t t1 = timings != nullptr ? monotonic_ns() : 0;
  bool full_pass = false;
  auto* tree = parse_tree(parser, grammar.context_fn, errors, &full_pass);
  const std::int64_t t2 = timings != nullptr ? monotonic_ns() : 0;
  if (full_pass) full_context_pass_count().fetch_add(1, std::memory_order_relaxed);
  // A listener that reads more from the tree than the parse is sure of learns whether the
  // parser had to recover.
  if constexpr (requires { listener.note_syntax_errors(std::size_t{}); }) {
    listener.note_syntax_errors(parser.getNumberOfSyntaxErrors());
  }
  walk_tree(listener, tree);
  auto result = std::forward<ResultMaker>(result_maker)(listener);
  if (timings != nullptr) {
    timings->lex_ns += t1 - t0;
    timings->parse_ns += t2 - t1;
    timings->walk_ns += monotonic_ns() - t2;
    timings->full_pass = timings->full_pass || full_pass;
    timings->unbalanced = timings->unbalanced || !reading.balanced();
    timings->mended = timings->mended || reading.mended();
  }
  diagnostics::trace_potential_errors(file_path, errors);
  parser.removeErrorListeners();
  return result;
}

}  // namespace detail

// One parse of `input` with `grammar`: returns what `result_maker` makes of the listener after
// the walk. `file_path` only names the file in the trace of syntax errors.
template <class Spec, class ResultMaker>
auto run_parse(const Spec& grammar, ResultMaker&& result_maker, std::string_view file_path, std::string_view input,
               ParseTimings* timings = nullptr, std::optional<std::u32string> decoded = std::nullopt) {
  using Lexer = typename Spec::Lexer;
  ParseLock lock;
  // Made before the text is read, as some listeners clear what a reading of another text left.
  typename Spec::Listener listener;
  const std::int64_t t0 = timings != nullptr ? diagnostics::monotonic_ns() : 0;
  if constexpr (TokensOfTextAlone<Lexer>) {
    const TextKey key = text_key(input);
    std::unique_ptr<TokenReading<Lexer>> reading = KeptTokenReadings<Lexer>::take_or_read(key, input);
    auto result = detail::parse_reading(grammar, std::forward<ResultMaker>(result_maker), file_path, *reading, listener,
                                        timings, t0);
    // Kept once the parse is over: the parser is gone, and a failed parse keeps nothing.
    KeptTokenReadings<Lexer>::keep(key, input, std::move(reading));
    return result;
  } else {
    // `input` decoded already where the caller had it so (`decoded`): not decoded again.
    TokenReading<Lexer> reading =
        decoded ? TokenReading<Lexer>(input, std::move(*decoded)) : TokenReading<Lexer>(input);
    return detail::parse_reading(grammar, std::forward<ResultMaker>(result_maker), file_path, reading, listener,
                                 timings, t0);
  }
}

}  // namespace hotspots_lumora::languages
