#include "hotspots_lumora/languages/ruby/ruby_nesting_scan.hpp"

#include <cstdint>
#include <utility>
#include <vector>

#include "RubyNestedComplexityLexer.h"
#include "RubyNestedComplexityParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"
#include "hotspots_lumora/languages/ruby/ruby_lexers.hpp"
#include "hotspots_lumora/languages/ruby/ruby_measure_counters.hpp"
#include "hotspots_lumora/languages/ruby/ruby_measure_tokens.hpp"
#include "hotspots_lumora/languages/ruby/ruby_words.hpp"
#include "hotspots_lumora/languages/ruby/ruby_parsers.hpp"
#include "hotspots_lumora/recommendations/complexity/nested_complexity_extractors.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::RubyNestedComplexityParser;
namespace rc = recommendations::complexity;

constexpr std::size_t kEof = antlr4::Token::EOF;
constexpr std::size_t kCheckEvery = 4096;
constexpr std::size_t kDecline = static_cast<std::size_t>(-1);

// The grammar's own literal tokens "<<" and "+", which take a value as "=" and "(" do.
struct ValueTakers {
  std::size_t append = 0;
  std::size_t plus = 0;
};

const ValueTakers& value_takers() {
  static const ValueTakers takers = [] {
    antlr4::ANTLRInputStream empty("");
    generated::RubyNestedComplexityLexer lexer(&empty);
    return ValueTakers{literal_token_type(lexer.getVocabulary(), "'<<'"),
                       literal_token_type(lexer.getVocabulary(), "'+'")};
  }();
  return takers;
}

// The words that open, continue or close a block somewhere in the grammar.
bool is_block_word(std::size_t type) {
  static constexpr TypeSet<> kOpenOrClose(ruby::Words<P>::block_words);
  return kOpenOrClose(type) || holds_type(ruby::Words<P>::block_continuers, type);
}

// The words a run of tokens before an assigned block cannot hold: the block words but those
// of definitions and elsif.
bool ends_assigned_run(std::size_t type) {
  return is_block_word(type) && type != P::DEF && type != P::CLASS && type != P::MODULE && type != P::ELSEIF;
}

bool is_modifier_word(std::size_t type) {
  return type == P::IF || type == P::UNLESS || type == P::WHILE || type == P::UNTIL;
}

// A block open: a definition, class, module or a `begin` after other tokens (no level), a
// block of the nesting (one level), an if block, which elsif lines continue, or a `begin` at
// the start of a line, which a loop modifier after its `end` may close.
enum class FrameKind : std::uint8_t { Plain, Nesting, If, Begin };

struct Frame {
  FrameKind kind;
  std::size_t enter_event;  // of Nesting and If frames
  std::size_t body_start;   // the first token of a body that must hold something, or kDecline
};

struct BlockEvent {
  bool enter;
  int first_line;
  int last_line;
};

class Scan {
 public:
  explicit Scan(std::span<const NestingToken> tokens) : t_(tokens), takers_(value_takers()) {}

  bool run() {
    if (t_.empty() || t_.back().type != kEof) return false;
    interrupt_check();
    std::size_t until_check = kCheckEvery;
    std::size_t i = opening(0);
    while (i != kDecline) {
      if (--until_check == 0) {
        until_check = kCheckEvery;
        interrupt_check();
      }
      const std::size_t type = t_[i].type;
      switch (type) {
        case kEof:
          return frames_.empty();
        case P::CRLF:
          i = line_start(i);
          break;
        case P::SEMICOLON:
          // A statement begins after ";" as after a line end. A `begin` or `do` there may
          // also be read with the tokens before the ";" (no level, or a level from them): the
          // grammar's to settle.
          i = t_[i + 1].type == P::BEGIN || t_[i + 1].type == P::DO ? kDecline : line_start(i);
          break;
        case P::END:
          i = close(i);
          break;
        case P::DEF:
        case P::CLASS:
        case P::MODULE:
          i = definition(i);
          break;
        case P::DO:
          // A `do` right after a modifier's condition (`next if found? do |x|`) opens a
          // block of its own from its own line.
          i = open(FrameKind::Nesting, enter(line(i)), i + 1, false);
          break;
        default:
          if (is_block_word(type)) return false;
          i = statement(i);
          break;
      }
    }
    return false;
  }

  rc::NestingResult result() const {
    nestedcomplexity::NestedLogicRecorder blocks;
    for (const BlockEvent& e : events_) {
      if (e.enter) {
        blocks.enterNesting(e.first_line, e.last_line);
      } else {
        blocks.exitNesting();
      }
    }
    return rc::NestingResult{std::to_string(blocks.complexityValue()), rc::to_nesting_shape(blocks.shapes()),
                             rc::to_complex_conditional(conditions_.complexConditionals())};
  }

 private:
  static void interrupt_check() {
    if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
  }

  std::size_t type(std::size_t i) const { return t_[i].type; }
  int line(std::size_t i) const { return t_[i].line; }

  // The line end (or EOF) at or after `i`.
  std::size_t line_end(std::size_t i) const {
    while (type(i) != P::CRLF && type(i) != kEof) ++i;
    return i;
  }

  // The first token of [from, to) that `pred` holds for, or `to`.
  template <class Pred>
  std::size_t first_of(std::size_t from, std::size_t to, Pred pred) const {
    while (from < to && !pred(type(from))) ++from;
    return from;
  }

  bool is_value_taker(std::size_t type) const {
    return type == P::EQUAL || type == P::LEFT_RBRACKET || type == P::LOGICAL_OPERATORS || type == P::VALUE_MARK ||
           type == takers_.append || type == takers_.plus;
  }

  // A one-line condition from `from`: its tokens up to a line end, `end`, `then`, ";" or `do`,
  // one or more and none a block word but a modifier's (`next if a unless b`: one condition),
  // recorded as a conditional of its own. The token that ends it, or kDecline.
  std::size_t condition(std::size_t from) {
    std::size_t j = from;
    for (;; ++j) {
      const std::size_t t = type(j);
      if (t == P::CRLF || t == kEof || t == P::END || t == P::THEN || t == P::SEMICOLON || t == P::DO) break;
      if (t == P::CLASS || t == P::DEF) {
        j = inline_definition_end(j);
        if (j == kDecline) return kDecline;
        continue;
      }
      if (is_block_word(t) && !is_modifier_word(t)) return kDecline;
    }
    if (j == from) return kDecline;
    record_condition(from, j);
    return j;
  }

  // The line end at or after `i` that no logical operator continues: where a loop's condition
  // over lines (`until a or` / `    b do`) may end at the latest.
  std::size_t condition_end(std::size_t i) const {
    std::size_t end = line_end(i);
    while (type(end) == P::CRLF && end > i && type(end - 1) == P::LOGICAL_OPERATORS) end = line_end(end + 1);
    return end;
  }

  // Where a modifier's condition starts: after the modifier, or on the next line where the
  // modifier ends its line.
  std::size_t condition_start(std::size_t after_modifier) const {
    return type(after_modifier) == P::CRLF ? after_modifier + 1 : after_modifier;
  }

  // A class or method defined and closed on its line inside a condition (`if !(class << o; a;
  // end).include?(M)`, `raise E unless def self.t; :ok; end`) is one operand: its words, its ";"
  // and its `end` are its own. The `end` of the one at `i`, or kDecline where its line has none.
  std::size_t inline_definition_end(std::size_t i) const {
    const std::size_t k = first_of(i + 1, t_.size() - 1, [](std::size_t t) { return t == P::END || t == P::CRLF; });
    return type(k) == P::END ? k : kDecline;
  }

  // The conditional of the condition tokens [from, to); the operators of a definition inside it
  // are not the condition's.
  void record_condition(std::size_t from, std::size_t to) {
    conditions_.startConditional(line(from));
    for (std::size_t k = from; k < to; ++k) {
      if (type(k) == P::CLASS || type(k) == P::DEF) {
        k = inline_definition_end(k);
      } else if (type(k) == P::LOGICAL_OPERATORS) {
        conditions_.countOperator(line(k));
      }
    }
    conditions_.endConditional();
  }

  // The condition of `begin` ... `end while` from `from`: it takes every token, line ends
  // included, up to the next block word, leaving out the line end before a word that opens a
  // block only at the start of a line; a definition's word is the grammar's. The token after
  // it, or kDecline.
  std::size_t loop_condition(std::size_t from) {
    if (type(from) == P::CRLF || type(from) == kEof || is_block_word(type(from))) return kDecline;
    std::size_t k = first_of(from, t_.size() - 1, is_block_word);
    switch (type(k)) {
      case P::END:
      case kEof:
        break;
      case P::DEF:
      case P::CLASS:
      case P::MODULE:
        // The condition may take the definition's words too, where its `end` closes
        // something else: the grammar's to settle.
        return kDecline;
      case P::IF:
      case P::UNLESS:
      case P::WHILE:
      case P::UNTIL:
        // A modifier after other tokens (`yield r if given?`) needs one of them before it: the
        // condition takes the rest.
        if (type(k - 1) != P::CRLF && k - 1 == from) return kDecline;
        --k;
        break;
      case P::FOR:
      case P::CASE:
      case P::BEGIN:
      case P::DO:
      case P::ELSEIF:
        if (type(k - 1) != P::CRLF) return kDecline;
        --k;
        break;
      default:
        return kDecline;
    }
    if (k == t_.size() - 1) return kDecline;
    record_condition(from, k);
    return k;
  }

  // The text's first token: a block word there opens the text's opening block, as one at a
  // line's start would but from its own line, and a `begin` there is a block of the nesting
  // like `unless` or `case` (its `end while` a modifier's condition). A loop there is the
  // grammar's. Any other token is read as usual.
  std::size_t opening(std::size_t i) {
    switch (type(i)) {
      case P::IF:
        return if_block(line(i), i + 1);
      case P::UNLESS:
      case P::CASE:
      case P::BEGIN:
        return open(FrameKind::Nesting, enter(line(i)), i + 1, false);
      case P::WHILE:
      case P::UNTIL:
      case P::FOR:
        return kDecline;
      default:
        return i;
    }
  }

  std::size_t enter(int first_line) {
    events_.push_back({true, first_line, first_line});
    return events_.size() - 1;
  }

  // Opens a block whose body starts at `body`; a body that must hold something is marked so.
  std::size_t open(FrameKind kind, std::size_t enter_event, std::size_t body, bool needs_body) {
    // Past this depth the parse's own limit decides.
    if (frames_.size() >= kMaxScanNesting) return kDecline;
    frames_.push_back({kind, enter_event, needs_body ? body : kDecline});
    return body;
  }

  // An if block from `first_line` whose condition starts at `from`.
  std::size_t if_block(int first_line, std::size_t from) {
    const std::size_t event = enter(first_line);
    const std::size_t stop = condition(from);
    if (stop == kDecline) return kDecline;
    return open(FrameKind::If, event, stop, false);
  }

  // A line end or ";" at `i`, and what the statement after it opens.
  std::size_t line_start(std::size_t i) {
    const std::size_t next = type(i + 1);
    switch (next) {
      case P::IF:
        return if_block(line(i), i + 2);
      case P::WHILE:
      case P::UNTIL:
      case P::FOR: {
        // A loop with `do` on its line, or on a line that a logical operator at the end of the
        // one before continues: the tokens before it are its condition.
        const std::size_t d = loop_do(i + 1);
        if (d == i + 2) return kDecline;
        const std::size_t event = enter(line(i));
        if (d == kDecline) {
          const std::size_t body = open(FrameKind::Nesting, event, i + 2, false);
          // A loop whose condition is a `begin` block (`while begin l = a.shift; l end`): the
          // `begin` takes the tokens up to its own `end` and adds no level, as after other
          // tokens of a statement.
          if (body != kDecline && next != P::FOR && type(body) == P::BEGIN) {
            return open(FrameKind::Plain, 0, body + 1, false);
          }
          return body;
        }
        if (first_of(i + 2, d, is_block_word) != d) return kDecline;
        record_condition(i + 2, d);
        return open(FrameKind::Nesting, event, d + 1, true);
      }
      case P::UNLESS:
      case P::CASE:
      case P::DO:
        return open(FrameKind::Nesting, enter(line(i)), i + 2, false);
      case P::BEGIN:
        return open(FrameKind::Begin, enter(line(i)), i + 2, false);
      case P::ELSEIF: {
        if (frames_.empty() || frames_.back().kind != FrameKind::If) return kDecline;
        // Ruby ends an elsif's condition with `then`, ";" or a line end, never with `end`: a
        // condition that runs into one is no elsif the grammar reads (its elsif takes a body
        // of one token or more), and the grammar's recovery places the blocks around it.
        const std::size_t stop = condition(i + 2);
        return stop != kDecline && type(stop) == P::END ? kDecline : stop;
      }
      default:
        return assigned_block(i);
    }
  }

  // A line end at `i` whose line opens a block right after a value taker ("x = if a",
  // "@c ||= begin", "io << case k", "f(unless b"), or a plain line end.
  std::size_t assigned_block(std::size_t i) {
    const std::size_t end = line_end(i + 1);
    const std::size_t g = first_of(i + 1, end, ends_assigned_run);
    if (g == end || g == i + 1 || !is_value_taker(type(g - 1))) return i + 1;
    const std::size_t keyword = type(g);
    if (keyword == P::END || keyword == P::DO) return i + 1;
    const bool loop = keyword == P::WHILE || keyword == P::UNTIL || keyword == P::FOR;
    const std::size_t d = loop ? loop_do(g) : kDecline;
    // A `for` without a `do` is read with the tokens before it, as after any other token.
    if (keyword == P::FOR && d == kDecline) return i + 1;
    // A definition, class, module or elsif word in the run is the grammar's to place.
    if (first_of(i + 1, g, is_block_word) != g) return kDecline;
    if (d != kDecline) return value_loop(line(i), g, d);
    const std::size_t event = enter(line(i));
    if (keyword == P::IF) {
      const std::size_t stop = condition(g + 1);
      if (stop == kDecline) return kDecline;
      return open(FrameKind::If, event, stop, true);
    }
    return open(FrameKind::Nesting, event, g + 1, true);
  }

  // The `do` that ends the condition of the loop word at `k`, on its line or on a line that a
  // logical operator at the end of the one before continues; kDecline where there is none.
  std::size_t loop_do(std::size_t k) const {
    const std::size_t end = condition_end(k + 1);
    const std::size_t d = first_of(k + 1, end, [](std::size_t t) { return t == P::DO; });
    return d == end ? kDecline : d;
  }

  // A loop after other tokens of its statement (`w = while c do`, `return for x in xs do`)
  // whose word is at `k` and whose `do` is at `d`: one level from `first_line`, its condition a
  // conditional of its own and its body, which may be empty, taking the loop's `end`.
  std::size_t value_loop(int first_line, std::size_t k, std::size_t d) {
    if (d == k + 1 || first_of(k + 1, d, is_block_word) != d) return kDecline;
    const std::size_t event = enter(first_line);
    record_condition(k + 1, d);
    return open(FrameKind::Nesting, event, d + 1, false);
  }

  // `def`, `class` or `module` at `i`: the rest of its line up to `end` is its own.
  std::size_t definition(std::size_t i) {
    const std::size_t end = line_end(i);
    const std::size_t kind = type(i);
    const std::size_t header_end = first_of(i + 1, end, [](std::size_t t) { return t == P::END; });
    if (kind == P::DEF) {
      // A `begin` on the line may open a block from the `def`; a method named `end` is the
      // grammar's.
      if (first_of(i + 1, end, [](std::size_t t) { return t == P::BEGIN; }) != end) return kDecline;
      if (type(i + 1) == P::END) return kDecline;
      // A method of one line (`def size = @items.size`) takes the rest of its line, whatever
      // words stand there, and no `end`: no level and no condition. Where the text's ends need
      // the `def` to take one, its blocks close twice and the scan declines below.
      if (may_be_endless(i)) return end;
    } else if (kind == P::CLASS && !class_closes_first(i, end)) {
      return kDecline;
    } else if (kind == P::MODULE && first_of(i + 1, header_end, [](std::size_t t) { return t == P::DEF; }) != header_end) {
      // A module on one line holds the methods defined on it.
      return kDecline;
    }
    return open(FrameKind::Plain, 0, header_end, false);
  }

  // Whether the class word at `i` of the line ending at `end` opens a class whose `end`, where
  // it stands on that line, comes before any other block word (`class << x; self; end.class_eval
  // do`): what follows that `end` is a statement of its own, as no block before the class can
  // reach past its `end`.
  bool class_closes_first(std::size_t i, std::size_t end) const {
    const std::size_t first = first_of(i + 1, end, is_block_word);
    return first == end || type(first) == P::END;
  }

  // Whether the `def` at `i` may begin a method of one line: a name as the grammar spells one
  // (a plain, receiver or operator name, with or without parameters), then "=" and a token
  // that is no line end, "(" or "=". Such a method takes its line and no `end`.
  bool may_be_endless(std::size_t i) const {
    const std::size_t j = i + 1;
    const auto endless_after = [this](std::size_t p) {
      if (type(p) != P::EQUAL) return false;
      const std::size_t next = type(p + 1);
      return next != P::CRLF && next != P::LEFT_RBRACKET && next != P::EQUAL && next != kEof;
    };
    // The token after the parameters opened at `open`, or 0 where none close.
    const auto after_parameters = [this](std::size_t open) -> std::size_t {
      for (std::size_t k = open + 1;; ++k) {
        if (type(k) == P::RIGHT_RBRACKET) return k + 1;
        if (type(k) == kEof) return 0;
      }
    };
    // A name at `q`, its parameters optional; after a receiver only a dotted name (`def
    // initialize markup = nil` has a parameter without parentheses, not a receiver).
    const auto name_at = [&](std::size_t q, bool after_receiver) {
      const std::size_t t = type(q);
      if (t != P::DOT_NAME && (after_receiver || (t != P::ID && t != P::ID_FUNCTION))) return false;
      if (endless_after(q + 1)) return true;
      if (type(q + 1) != P::LEFT_RBRACKET) return false;
      const std::size_t after = after_parameters(q + 1);
      return after != 0 && endless_after(after);
    };
    const auto is_receiver = [this](std::size_t q) { return type(q) == P::SELF || type(q) == P::ID; };
    if (name_at(j, false)) return true;
    if ((is_receiver(j) || type(j) == P::ID_GLOBAL) && name_at(j + 1, true)) return true;
    if (type(j) == P::ANY_CHAR && is_receiver(j + 1) && name_at(j + 2, true)) return true;
    if (type(j) == P::ANY_CHAR && type(j + 1) == P::ANY_CHAR && is_receiver(j + 2) && name_at(j + 3, true)) return true;
    // An operator name: one or more of its signs, then the parameters it needs.
    const auto is_sign = [this](std::size_t q) {
      const std::size_t t = type(q);
      return t == P::ANY_CHAR || t == P::EQUAL || t == P::LEFT_SBRACKET || t == P::RIGHT_SBRACKET || t == P::STAR ||
             t == takers_.plus || t == takers_.append;
    };
    std::size_t k = j;
    while (is_sign(k)) ++k;
    if (k == j || type(k) != P::LEFT_RBRACKET) return false;
    const std::size_t after = after_parameters(k);
    return after != 0 && endless_after(after);
  }

  // Whether the test word at `i` may begin a test-suite block on the line ending at `end`: a
  // description takes any tokens before its `do`, a context or a named test only a literal
  // (`context.send :x do` is a call like any other).
  bool may_begin_test_block(std::size_t i, std::size_t end) const {
    switch (type(i)) {
      case P::DESCRIBE:
        return first_of(i, end, [](std::size_t t) { return t == P::DO; }) != end;
      case P::CONTEXT:
      case P::IT:
        return type(i + 1) == P::LITERAL && type(i + 2) == P::DO;
      default:
        return false;
    }
  }

  // A statement from the token at `i`, which is no block word: plain tokens, a block handed
  // to a call (`items.each do |i|`) or a modifier (`x = 1 if a`), as the line's first block
  // word says.
  std::size_t statement(std::size_t i) {
    const std::size_t end = line_end(i);
    if (may_begin_test_block(i, end)) return kDecline;
    const std::size_t f = first_of(i, end, is_block_word);
    if (f == end) return end;
    // The statement of a block word after ";" begins there.
    for (std::size_t k = f; k-- > i;) {
      if (type(k) == P::SEMICOLON) return k;
    }
    switch (type(f)) {
      case P::END:
      case P::DEF:
      case P::MODULE:
        return f;
      case P::CLASS:
        // `(class << self; self; end)`: a class after other tokens.
        return class_closes_first(f, end) ? f : kDecline;
      case P::DO:
        return open(FrameKind::Nesting, enter(line(i)), f + 1, false);
      case P::BEGIN:
        return open(FrameKind::Plain, 0, f + 1, false);
      case P::FOR: {
        const std::size_t d = loop_do(f);
        return d == kDecline ? kDecline : value_loop(line(i), f, d);
      }
      case P::IF:
      case P::UNLESS:
      case P::WHILE:
      case P::UNTIL: {
        // An `until` with another modifier after it is the grammar's: the other modifiers'
        // runs may pass over it.
        if (type(f) == P::UNTIL && first_of(f + 1, end, is_modifier_word) != end) return kDecline;
        const std::size_t event = enter(line(i));
        const std::size_t stop = condition(condition_start(f + 1));
        // A condition followed by `then` opens a block: the grammar's.
        if (stop == kDecline || type(stop) == P::THEN) return kDecline;
        events_[event].last_line = line(stop - 1);
        events_.push_back({false, 0, 0});
        return stop;
      }
      default:
        return kDecline;
    }
  }

  // `end` at `i`: it closes the innermost block, with the modifier that may guard it.
  std::size_t close(std::size_t i) {
    if (frames_.empty()) return kDecline;
    const std::size_t end = line_end(i);
    // A `begin` later on the line may open a block from this `end`.
    if (first_of(i + 1, end, [](std::size_t t) { return t == P::BEGIN; }) != end) return kDecline;
    const Frame frame = frames_.back();
    frames_.pop_back();
    if (frame.body_start == i) return kDecline;
    std::size_t last = i;
    std::size_t j = i + 1;
    if (type(j) == P::IF || type(j) == P::UNLESS) {
      const std::size_t stop = condition(condition_start(j + 1));
      if (stop == kDecline) return kDecline;
      last = stop - 1;
      j = stop;
    } else if (type(j) == P::WHILE || type(j) == P::UNTIL) {
      // A loop modifier after the end of a block of the nesting is read as `end if` is (`case
      // x ... end while true`); after a `begin` at a line's start it takes a loop condition; after
      // a definition or a `begin` after other tokens it is the grammar's.
      if (frame.kind == FrameKind::Plain) return kDecline;
      const std::size_t stop = frame.kind == FrameKind::Begin ? loop_condition(j + 1) : condition(condition_start(j + 1));
      if (stop == kDecline) return kDecline;
      last = stop - 1;
      j = stop;
    }
    if (frame.kind != FrameKind::Plain) {
      events_[frame.enter_event].last_line = line(last);
      events_.push_back({false, 0, 0});
    }
    return j;
  }

  std::span<const NestingToken> t_;
  const ValueTakers& takers_;
  std::vector<Frame> frames_;
  std::vector<BlockEvent> events_;
  nestedcomplexity::ComplexConditionalRecorder conditions_;
};

}  // namespace

std::optional<rc::NestingResult> scan_ruby_nesting_text(std::string_view text) {
  // The tokens as the parse reads them (openers that nothing closes are closed or dropped
  // first), lexed once for this measure and the complexity measure.
  const std::vector<NestingToken> tokens = ruby::nesting_measure_tokens(text);
  Scan scan(tokens);
  if (!scan.run()) return std::nullopt;
  return scan.result();
}

rc::NestedComplexityParser ruby_nesting_grammar_parser(std::string id) {
  return rc::make_nested_parser<RubyNestingLexer, ruby::RubyNestingParser,
                                nestedcomplexity::RubyNestedComplexityCounter>(
      std::move(id), [](ruby::RubyNestingParser& p) { return p.nested_method(); });
}

rc::NestedComplexityParser ruby_nesting_parser(std::string id) {
  auto grammar = ruby_nesting_grammar_parser(id);
  return scanning_nested_parser_with(std::move(id), std::move(grammar), scan_ruby_nesting_text);
}

}  // namespace hotspots_lumora::languages
