#pragma once

// The nesting of one function in one pass over the tokens of a nesting grammar of the if/else/switch/for/while/do
// family.
//
// Those grammars are ambiguous around single-statement bodies: a `plain_line` runs to the next ';' and may take braces
// with it, so whether 'else' starts an else clause can depend on every token up to the end of the function, and the
// generic parser's full-context prediction looks that far ahead at every such choice (quadratic in the length of a
// braced else-if chain). This scan gives the grammar's trees with a local rule instead: a construct is taken when its
// header fits its rule and the tokens it reads as plain (conditions, for-head parts, a single-statement body) open as
// many braces as they close; otherwise its keyword is a plain token. On text whose braces balance this is the grammar's
// own choice everywhere except where one plain body's unbalanced braces are made good by another's further on; there it
// keeps the branch a reader sees rather than one that swallows half a block.
//
// A grammar's traits name its token types (IF, ELSE, FOR, WHILE, DO, SWITCH, LEFT_PAREN, RIGHT_PAREN, OPENING_BRACE,
// CLOSING_BRACE, SEMICOLON, FOR_EACH_SEPARATOR), answer is_operator for its counted condition operators, and say with
// kCountingLoopFirst whether the counting for loop is tried before the for-each loop. Optionally they answer
// is_for_each_separator where several tokens separate a for-each head, name a CONDITIONLESS_IF keyword, an if whose
// body follows it (if consteval { ... }), and set kConditionsTakeAnyToken where a condition may hold braces and
// keywords as plain tokens, kCountingPartsTakeAnyToken where the counting loop, tried after the for-each loop, may hold
// a for-each separator in its parts, and kConditionsTakeSemicolons where a condition holds ';' too (a for head read as
// one condition; one that runs to the end of the text declines the scan, so that no keyword reads on to the end). With
// kDoConditionKeepsItsDoLine a do loop's condition, read after its body, is a conditional from the do's line even when
// the body held constructs of its own (whose exits leave no construct line behind). With kConditionsTakeInitStatement
// the condition of an if, switch or while (and a do loop's) may hold ';' outside its nested parentheses, as an
// init-statement written before the condition does (if (int n = f(); n > 0)), and braced initializers outside them (if
// (std::lock_guard g{m}; ok)): braces holding no ';' and no keyword, which may nest.
//
// Grammars of the one-token family set kOneTokenBodies: a braceless body is the one token after the head (any but a
// brace and those refused by takes_no_body), what follows it being read on its own, and a do loop's body may be one
// too. They may also set kForHeadIsCondition, where a for head is one parenthesised condition as an if's is, and
// kSwitchConditionOptional, where the switch keyword may stand without a condition and takes any body.
//
// Grammars may name an ELSEIF keyword, read as an if with no colon form, and a FOREACH keyword, which then opens the
// for-each loop alone while FOR opens the counting loop alone (its head parts up to FOR_EACH_SEPARATOR hold no COLON or
// SEMICOLON). Grammars with colon forms (`if (a): ... endif;`) answer end_keyword_for(keyword), the keyword that closes
// the colon form of a construct (0 where it has none), and is_end_keyword: a construct whose head is followed by COLON
// is then the colon form, closed by its end keyword. Where those do not pair up (an end keyword that closes no open
// colon form, a '}' or the end of the text inside one), the scan declines.
//
// Grammars of the C family set kElseIfIsOneClause, where `else if` is one if clause that starts at the else;
// kBodiesMayBeConstructs, where a single-statement body may be a construct of its own (if (a) while (b) x;), the outer
// one ending where the inner one ends; and kRangeForForms, where a for head is tried as a range (x : r), a counting
// head and a range with an initializer (init; x : r), in that order, the range parts before the COLON holding no brace,
// COLON or SEMICOLON. Grammars that read conditional compilation name the directive tokens PRE_PROC_IF, PRE_PROC_IFDEF,
// PRE_PROC_IFNDEF, PRE_PROC_ELSE, PRE_PROC_ELIF and PRE_PROC_ENDIF; the scan then reads one side of every directive
// block, as the caller asks (NestingReading), and passes over the other side's tokens where a construct could start.
// Those that also name PRE_PROC_IN_PLACE read a conditional so opened in every reading, as plain tokens; inside a
// branch passed over it nests like any other.
//
// Other grammars set these. kDeclinesUnpairedPlainBraces: a construct whose plain tokens (conditions, head parts, a
// single-statement body) leave braces open or close more than they open makes the scan decline instead of reading the
// keyword as a plain token, as the grammar may still take the construct there (a later unpaired brace can make good the
// text as a whole). kBodiesMayEndInBlock: a single-statement body whose first ';' stands inside a brace the body opened
// runs through the '}' that closes that brace (`if (d) try { x(); } catch { }`); the tokens before that brace are
// plain, the blocks among them holding no ';', and the block is read as a braced body's. kSemicolonAloneIsBody: a
// single-statement body that starts with ';' is that ';' alone (the empty statement). kForEachPartsHoldNoColon (naming
// COLON): a for-each head holds no COLON before its separator. kElseBeforeIfIsPlain: an else right before an if is a
// plain token, the if a construct of its own. kForEachPartsHoldNoOpeningBrace: a for-each head holding a '{' before its
// separator is read as a counting loop's, or the keyword as a plain token. kElseBodiesArePlain: an else takes a braced
// body or a plain line whose braces nest and balance, never a construct; an else followed by anything else is a plain
// token. kSwitchHeadRunsToBrace: a switch keyword (a `when` arm, say) is followed by one or more plain tokens up to its
// braced body, none a keyword or ';'; operators in such a head are not counted, and a '}' in it makes the scan decline.
// kSwitchExpressions: a switch keyword right before '{' is a switch expression, running to the ';' after the '}' that
// closes that brace; one without that ';' is a plain token.
//
// Island grammars (kIslandBodies) are read by a scanner of their own: a construct is its keyword, a condition up to the
// first '{' outside its patterns and parentheses and a body from that '{' to its '}'. A '{' that opens no body (a
// struct literal, a block) is a level of braces that records nothing; a '}' outside every level is a plain token. Such
// a grammar takes a construct or a level of braces wherever the rest of the text can still be read after it, that is
// where enough '}' follow its '{' to close it and every level open around it; elsewhere the '{' is a plain token. (The
// fast prediction, which does not see the levels around, also takes it where too few follow; that parse then fails at
// the end and the full-context pass decides as here.) A condition's pattern runs from PATTERN_START to the first
// PATTERN_END outside its own braces, holds no ends_condition token and counts no operator; one right after its end
// begins the operand. A condition holds PATTERN_START only as a pattern, LEFT_PAREN only where its RIGHT_PAREN follows
// in the condition, and RIGHT_PAREN only so. A block that begins a condition and a '{' inside its parentheses are
// levels of braces holding constructs, as in a body; the operators inside them are not the condition's. A FOR takes a
// pattern up to FOR_PATTERN_END (braces of its own) before its condition. An IF or SWITCH inside a condition's
// parentheses is a construct nested in the one whose condition holds it. An IF that is no construct and whose condition
// reaches a GUARD_END outside parentheses and braces (a match guard's arrow) is a further condition of the construct
// around it, the arm after the arrow being read as any other tokens; no condition holds a GUARD_END outside parentheses
// otherwise, and one with braces before the arrow declines. Their traits name IF, SWITCH, FOR, WHILE, LOOP (a body
// right after the keyword, no condition), OPENING_BRACE, CLOSING_BRACE, LEFT_PAREN, RIGHT_PAREN, PATTERN_START,
// PATTERN_END, FOR_PATTERN_END and GUARD_END; answer is_operator for the counted condition operators, ends_condition
// for the tokens no condition holds besides '{' and the end, and is_operand_start for the tokens after which an
// operator begins an operand (it is not counted); and give look_alike_end(tokens, i): where a run of tokens from `i`
// that only looks like a construct ends (the grammar tries those first), or 0.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/front_end/interruption_check.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/lexing/word_case.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"
#include "hotspots_lumora/languages/scans/shared_tree.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

// One token of a nesting lexer: its type and 1-based line.
struct NestingToken {
  std::size_t type = 0;
  int line = 0;
};

// Which side of conditional compilation a scan reads, for grammars with directive tokens: the
// #if, #ifdef and #ifndef branches, an #else or #elif branch being passed over up to its
// #endif; or the #else side, an #if, #ifdef or #ifndef branch being passed over up to its
// #else, #elif or #endif.
enum class NestingReading : std::uint8_t { IfBranches, ElseBranches };

// The traits' token names of a nesting lexer that spells them as the scan does, with its
// switch keyword and for-each separator: the counting loop tried after the for-each loop, and
// one CONDITIONAL_OPERATORS token counted. A grammar's traits derive from it and add their own.
template <class Lexer, std::size_t Switch, std::size_t ForEachSeparator>
struct NamedNestingTokens {
  using L = Lexer;
  static constexpr std::size_t IF = L::IF, ELSE = L::ELSE, FOR = L::FOR, WHILE = L::WHILE, DO = L::DO, SWITCH = Switch,
                               LEFT_PAREN = L::LEFT_PAREN, RIGHT_PAREN = L::RIGHT_PAREN,
                               OPENING_BRACE = L::OPENING_BRACE, CLOSING_BRACE = L::CLOSING_BRACE,
                               SEMICOLON = L::SEMICOLON, FOR_EACH_SEPARATOR = ForEachSeparator;
  static constexpr bool kCountingLoopFirst = false;
  static bool is_operator(std::size_t type) { return type == L::CONDITIONAL_OPERATORS; }
};

// Frames of open braces beyond which the scan leaves the text to the grammar's parser, whose
// own depth limit then decides (runaway nesting fails the parse there).
inline constexpr std::size_t kMaxScanNesting = 400;

namespace nesting_scan_detail {

// FurtherCondition: an else-if line of the construct open, whose operators are a conditional
// of their own.
enum class EventKind : std::uint8_t { Enter, Operator, FurtherCondition, Exit, Dropped };

// What the tree walk would tell the counter, in walk order. A braced body's last line is
// known only when its closing brace is reached, and a do's claim to be a loop only after
// its body, so events are collected first and replayed once the method is read.
struct Event {
  EventKind kind;
  int first_line;
  int last_line;
};

inline void replay_events(std::span<const Event> events, nestedcomplexity::NestedLogicRecorder& recorder) {
  for (const Event& e : events) {
    switch (e.kind) {
      case EventKind::Enter:
        recorder.enterNesting(e.first_line, e.last_line);
        break;
      case EventKind::Operator:
        recorder.countConditionalOperator(e.first_line);
        break;
      case EventKind::FurtherCondition:
        recorder.startFurtherCondition(e.first_line);
        break;
      case EventKind::Exit:
        recorder.exitNesting();
        break;
      case EventKind::Dropped:
        break;
    }
  }
}

// Chain: a construct whose single-statement body is the construct that follows its head; it
// ends with that one.
// SwitchExpression: a braced body whose construct ends at the ';' after its '}'.
enum class FrameKind : std::uint8_t { Method, Block, Body, DoBody, Colon, Chain, SwitchExpression };

struct Frame {
  FrameKind kind;
  std::size_t enter_event;  // the construct's Enter event, for Body, DoBody, Colon and Chain
  std::size_t end_type = 0;  // the end keyword that closes a Colon frame
};


// The `;`-ended single statement that follows a construct's head, if any.
struct PlainLine {
  std::size_t last = 0;
  int net_braces = 0;
  bool closes_unopened = false;  // a '}' with no '{' of the line before it
  std::size_t open_block = 0;    // the outermost '{' of the line left open at its ';', if any
};

template <class T>
class NestingScanner {
 public:
  explicit NestingScanner(std::span<const NestingToken> tokens, NestingReading reading = NestingReading::IfBranches)
      : t_(tokens), reading_(reading) {
    events_.reserve(64);
  }

  bool run() {
    frames_.assign(1, {FrameKind::Method, 0});
    std::size_t i = 0;
    InterruptionCheck interruption;
    while (true) {
      interruption.step();
      const std::size_t type = t_[i].type;
      if (type == antlr4::Token::EOF) return frames_.size() == 1;
      if (type == T::CLOSING_BRACE) {
        const Frame frame = frames_.back();
        if (frame.kind == FrameKind::Method || frame.kind == FrameKind::Colon) return false;
        frames_.pop_back();
        i = close_frame(frame, i);
        if (i == kDecline) return false;
        continue;
      }
      if (type == T::OPENING_BRACE) {
        frames_.push_back({FrameKind::Block, 0});
        if (frames_.size() > kMaxScanNesting) return false;
        ++i;
        continue;
      }
      if (is_end_keyword(type)) {
        const Frame frame = frames_.back();
        if (frame.kind != FrameKind::Colon || frame.end_type != type) return false;
        frames_.pop_back();
        events_[frame.enter_event].last_line = t_[i].line;
        emit(EventKind::Exit, 0, 0);
        finish_chains(t_[i].line);
        ++i;
        continue;
      }
      if (is_keyword(type)) {
        const Construct c = construct_at(i);
        if (c.kind == ConstructKind::Decline || condition_ran_out_) return false;
        if (c.kind == ConstructKind::None) {
          ++i;
        } else if (c.kind == ConstructKind::Colon) {
          const std::size_t enter = events_.size();
          emit(EventKind::Enter, t_[i].line, t_[i].line);
          emit_operators();
          frames_.push_back({FrameKind::Colon, enter, end_keyword_for(type)});
          if (frames_.size() > kMaxScanNesting) return false;
          i = c.end + 1;
        } else if (c.kind == ConstructKind::Plain) {
          emit(EventKind::Enter, t_[i].line, t_[c.end].line);
          emit_operators();
          emit(EventKind::Exit, 0, 0);
          finish_chains(t_[c.end].line);
          i = c.end + 1;
        } else if (c.kind == ConstructKind::Chain) {
          const std::size_t enter = events_.size();
          emit(EventKind::Enter, t_[i].line, t_[i].line);
          emit_operators();
          frames_.push_back({FrameKind::Chain, enter});
          if (frames_.size() > kMaxScanNesting) return false;
          i = c.end;  // the inner construct's keyword
        } else {
          const std::size_t enter = events_.size();
          emit(EventKind::Enter, t_[i].line, t_[i].line);
          if (c.kind == ConstructKind::Braced) emit_operators();
          const FrameKind frame = c.kind == ConstructKind::Braced   ? FrameKind::Body
                                  : c.kind == ConstructKind::Do     ? FrameKind::DoBody
                                                                    : FrameKind::SwitchExpression;
          frames_.push_back({frame, enter});
          if (frames_.size() > kMaxScanNesting) return false;
          i = c.end + 1;
        }
        continue;
      }
      if constexpr (directives) {
        if (starts_passed_branch(type)) {
          i = passed_branch_end(i);
          if (i == kDecline) return false;
          ++i;
          continue;
        }
      }
      ++i;
    }
  }

  // Whether the reading passed over an #else or #elif branch (IfBranches readings only).
  bool passed_else_branch() const { return passed_else_branch_; }

  void replay(nestedcomplexity::NestedLogicRecorder& recorder) const { replay_events(events_, recorder); }

 private:
  static constexpr std::size_t kDecline = static_cast<std::size_t>(-1);

  static bool is_keyword(std::size_t type) {
    return is_if(type) || type == T::ELSE || type == T::FOR || type == T::WHILE || type == T::DO ||
           type == T::SWITCH || is_else_if(type) || is_for_each(type);
  }

  static constexpr bool is_conditionless_if(std::size_t type) {
    if constexpr (requires { T::CONDITIONLESS_IF; }) {
      return type == T::CONDITIONLESS_IF;
    } else {
      return false;
    }
  }

  static constexpr bool is_if(std::size_t type) { return type == T::IF || is_conditionless_if(type); }

  static constexpr bool is_else_if(std::size_t type) {
    if constexpr (requires { T::ELSEIF; }) {
      return type == T::ELSEIF;
    } else {
      return false;
    }
  }

  static constexpr bool separate_for_each = requires { T::FOREACH; };

  static constexpr bool is_for_each(std::size_t type) {
    if constexpr (separate_for_each) {
      return type == T::FOREACH;
    } else {
      return false;
    }
  }

  static constexpr bool colon_forms = requires { T::end_keyword_for(std::size_t{}); };

  // The end keyword of the colon form of `keyword`'s construct; 0 where it has none.
  static std::size_t end_keyword_for(std::size_t keyword) {
    if constexpr (colon_forms) {
      return T::end_keyword_for(keyword);
    } else {
      return 0;
    }
  }

  static bool is_end_keyword(std::size_t type) {
    if constexpr (colon_forms) {
      return T::is_end_keyword(type);
    } else {
      return false;
    }
  }

  static bool is_for_each_separator(std::size_t type) {
    if constexpr (requires { T::is_for_each_separator(type); }) {
      return T::is_for_each_separator(type);
    } else {
      return type == T::FOR_EACH_SEPARATOR;
    }
  }

  // The traits' optional flags (see the top of this file), false where the traits leave one out.
  static constexpr bool conditions_take_any_token = requires { requires T::kConditionsTakeAnyToken; };
  static constexpr bool conditions_take_semicolons = requires { requires T::kConditionsTakeSemicolons; };
  static constexpr bool do_condition_keeps_its_do_line = requires { requires T::kDoConditionKeepsItsDoLine; };
  static constexpr bool conditions_take_init_statement = requires { requires T::kConditionsTakeInitStatement; };
  static constexpr bool counting_parts_take_any_token = requires { requires T::kCountingPartsTakeAnyToken; };
  static constexpr bool one_token_bodies = requires { requires T::kOneTokenBodies; };
  static constexpr bool for_head_is_condition = requires { requires T::kForHeadIsCondition; };
  static constexpr bool switch_condition_optional = requires { requires T::kSwitchConditionOptional; };
  static constexpr bool else_if_is_one_clause = requires { requires T::kElseIfIsOneClause; };
  static constexpr bool bodies_may_be_constructs = requires { requires T::kBodiesMayBeConstructs; };
  static constexpr bool range_for_forms = requires { requires T::kRangeForForms; };
  static constexpr bool declines_unpaired_plain_braces = requires { requires T::kDeclinesUnpairedPlainBraces; };
  static constexpr bool bodies_may_end_in_block = requires { requires T::kBodiesMayEndInBlock; };
  static constexpr bool semicolon_alone_is_body = requires { requires T::kSemicolonAloneIsBody; };
  static constexpr bool for_each_parts_hold_no_colon = requires { requires T::kForEachPartsHoldNoColon; };
  static constexpr bool else_before_if_is_plain = requires { requires T::kElseBeforeIfIsPlain; };
  static constexpr bool for_each_parts_hold_no_opening_brace =
      requires { requires T::kForEachPartsHoldNoOpeningBrace; };
  static constexpr bool else_bodies_are_plain = requires { requires T::kElseBodiesArePlain; };
  static constexpr bool switch_head_runs_to_brace = requires { requires T::kSwitchHeadRunsToBrace; };
  static constexpr bool switch_expressions = requires { requires T::kSwitchExpressions; };

  static constexpr bool directives = requires { T::PRE_PROC_ENDIF; };

  static bool is_if_directive(std::size_t type) {
    return type == T::PRE_PROC_IF || type == T::PRE_PROC_IFDEF || type == T::PRE_PROC_IFNDEF;
  }

  // The first token from `at` on that no directive between a construct's head and its body
  // takes: a head written in each branch of a conditional (#if A, if (a), #else, if (b),
  // #endif) has its one body after the #endif. The reading passes over the branch it does not
  // read (an #else or #elif branch up to its #endif on the #if side; an #if branch up to its
  // #else, #elif or #endif on the #else side) and by an #endif; on the #if side also by an
  // #if, #ifdef or #ifndef, whose branch it reads (`} else`, #ifndef X, `if (x) { ... } else`,
  // #endif, `{ ... }`). On the #else side an #else or #elif there ends the branch the head
  // stands in, so its body follows the #endif, up to which the rest is passed over. A directive
  // token holds its condition.
  std::size_t past_directives_before_body(std::size_t at) {
    if constexpr (directives) {
      for (;;) {
        const std::size_t type = t_[at].type;
        if (type == T::PRE_PROC_ENDIF || (reading_ == NestingReading::IfBranches && is_if_directive(type))) {
          ++at;
        } else if (starts_passed_branch(type) || type == T::PRE_PROC_ELSE || type == T::PRE_PROC_ELIF) {
          const std::size_t end = passed_branch_end(at);
          if (end == kDecline) return kDecline;
          at = end + 1;
        } else {
          return at;
        }
      }
    }
    return at;
  }

  // A conditional both readings read in place (PRE_PROC_IN_PLACE, where the grammar has it)
  // begins no passed branch, but nests like any other inside one.
  static bool opens_directive_block(std::size_t type) {
    if constexpr (requires { T::PRE_PROC_IN_PLACE; }) {
      if (type == T::PRE_PROC_IN_PLACE) return true;
    }
    return is_if_directive(type);
  }

  // Whether a directive at a construct's place begins a branch this reading passes over.
  bool starts_passed_branch(std::size_t type) const {
    if (reading_ == NestingReading::IfBranches) return type == T::PRE_PROC_ELSE || type == T::PRE_PROC_ELIF;
    return is_if_directive(type);
  }

  // The last token of the branch passed over from the directive at `from`; kDecline where the
  // text ends first. The branch ends at the first directive that ends it (#endif; on the #else
  // side, from an #if, also #else and #elif) outside a nested directive block; a nested block
  // opened by #if, #ifdef or #ifndef ends only at its own #endif, so its #else and #elif end
  // nothing.
  std::size_t passed_branch_end(std::size_t from) {
    const bool if_branch = reading_ == NestingReading::ElseBranches && is_if_directive(t_[from].type);
    if (!if_branch) passed_else_branch_ = true;
    for (std::size_t j = from + 1;; ++j) {
      const std::size_t type = t_[j].type;
      if (type == antlr4::Token::EOF) return kDecline;
      if (type == T::PRE_PROC_ENDIF || (if_branch && (type == T::PRE_PROC_ELSE || type == T::PRE_PROC_ELIF))) return j;
      if (opens_directive_block(type)) {
        j = nested_directive_block_end(j);
        if (j == kDecline) return kDecline;
      }
    }
  }

  std::size_t nested_directive_block_end(std::size_t from) const {
    int inner = 0;
    for (std::size_t j = from + 1;; ++j) {
      const std::size_t type = t_[j].type;
      if (type == antlr4::Token::EOF) return kDecline;
      if (inner == 0 && type == T::PRE_PROC_ENDIF) return j;
      if (opens_directive_block(type)) {
        ++inner;
      } else if (type == T::PRE_PROC_ENDIF) {
        --inner;
      }
    }
  }

  // Whether the token at `at` may be a one-token body.
  bool one_token_body_at(std::size_t at) const {
    const std::size_t type = t_[at].type;
    if (type == T::OPENING_BRACE || type == T::CLOSING_BRACE || type == antlr4::Token::EOF) return false;
    if constexpr (requires { T::takes_no_body(type); }) {
      return !T::takes_no_body(type);
    } else {
      return true;
    }
  }

  static int brace_weight(std::size_t type) {
    if (type == T::OPENING_BRACE) return 1;
    if (type == T::CLOSING_BRACE) return -1;
    return 0;
  }

  // None: the keyword is a plain token. Plain: the construct ends at `end` (its
  // single-statement body's ';'). Braced, Do and SwitchExpression: its body opens at `end`. Colon: its colon
  // form's body follows the COLON at `end`. Decline: the scan leaves the text to the grammar.
  // Chain: its body is the construct whose keyword is at `end`.
  enum class ConstructKind : std::uint8_t { None, Plain, Braced, Do, Colon, Chain, Decline, SwitchExpression };
  struct Construct {
    ConstructKind kind = ConstructKind::None;
    std::size_t end = 0;
  };

  void emit(EventKind kind, int first, int last) { events_.push_back({kind, first, last}); }

  void emit_operators() {
    for (const std::size_t op : operators_) emit(EventKind::Operator, t_[op].line, 0);
    operators_.clear();
  }

  // Ends every chained construct whose inner construct just ended on `last_line`.
  void finish_chains(int last_line) {
    while (frames_.back().kind == FrameKind::Chain) {
      events_[frames_.back().enter_event].last_line = last_line;
      emit(EventKind::Exit, 0, 0);
      frames_.pop_back();
    }
  }

  // Leaves the frame closed by the '}' at `close`; answers where reading goes on, or kDecline.
  std::size_t close_frame(const Frame& frame, std::size_t close) {
    switch (frame.kind) {
      case FrameKind::Body:
        events_[frame.enter_event].last_line = t_[close].line;
        emit(EventKind::Exit, 0, 0);
        finish_chains(t_[close].line);
        return close + 1;
      case FrameKind::SwitchExpression:
        // The construct found its ';' before it was taken (switch_expression).
        events_[frame.enter_event].last_line = t_[close + 1].line;
        emit(EventKind::Exit, 0, 0);
        finish_chains(t_[close + 1].line);
        return close + 2;
      case FrameKind::DoBody: {
        operators_.clear();
        std::size_t end = 0;
        int net = 0;
        const bool condition = t_[close + 1].type == T::WHILE && some_condition(close + 2, end, net);
        if constexpr (declines_unpaired_plain_braces) {
          if (condition && net != 0) return kDecline;
        }
        if (condition && net == 0) {
          events_[frame.enter_event].last_line = t_[end].line;
          if constexpr (do_condition_keeps_its_do_line) {
            emit(EventKind::FurtherCondition, events_[frame.enter_event].first_line, 0);
          }
          emit_operators();
          emit(EventKind::Exit, 0, 0);
          finish_chains(t_[end].line);
          return end + 1;
        }
        // No loop after all: the keyword was a plain token and its body a block. A construct
        // that took the loop for its body has another reading then, left to the grammar.
        if (frames_.back().kind == FrameKind::Chain) return kDecline;
        events_[frame.enter_event].kind = EventKind::Dropped;
        operators_.clear();
        return close + 1;
      }
      case FrameKind::Method:
      case FrameKind::Block:
      case FrameKind::Colon:  // a '}' inside a colon form declines before it closes anything
      case FrameKind::Chain:  // never on top at a '}': its inner construct follows its head
        break;
    }
    return close + 1;
  }

  // The elements of a condition from `from`, `depth` parentheses deep, up to the ')' that
  // closes the outermost; its operators go to operators_. False at a token no condition
  // holds (a keyword, '{', ';', the end). With `init_statement`, ';' is one outside nested
  // parentheses, and so are braced initializers, which hold neither ';' nor ')' of their own.
  bool conditions(std::size_t from, int depth, std::size_t& close, int& net, bool init_statement = false) {
    int initializers = 0;  // braced initializers open outside nested parentheses
    for (std::size_t j = from;; ++j) {
      const std::size_t type = t_[j].type;
      if (T::is_operator(type)) {
        operators_.push_back(j);
      } else if (type == T::LEFT_PAREN) {
        ++depth;
      } else if (type == T::RIGHT_PAREN) {
        if (--depth == 0) {
          close = j;
          return initializers == 0;
        }
      } else if (type == T::OPENING_BRACE && init_statement && depth == 1) {
        ++initializers;
      } else if (type == T::CLOSING_BRACE) {
        if (initializers > 0 && depth == 1) {
          --initializers;
        } else {
          --net;
        }
      } else if (type == antlr4::Token::EOF) {
        condition_ran_out_ = conditions_take_semicolons;
        return false;
      } else if (type == T::SEMICOLON && !conditions_take_semicolons &&
                 !(init_statement && depth == 1 && initializers == 0)) {
        return false;
      } else if (conditions_take_any_token) {
        // A closure's braces in a condition are plain tokens, but they still have to pair up
        // for what follows to parse.
        net += brace_weight(type);
      } else if (is_keyword(type) || type == T::OPENING_BRACE) {
        return false;
      }
    }
  }

  // A parenthesised condition with at least one element, opening at `open`.
  bool some_condition(std::size_t open, std::size_t& close, int& net) {
    if (t_[open].type != T::LEFT_PAREN || t_[open + 1].type == T::RIGHT_PAREN) return false;
    return conditions(open + 1, 1, close, net, conditions_take_init_statement);
  }

  // Tokens from `first` to the next ';' after it, the first not a '{'.
  std::optional<PlainLine> plain_line(std::size_t first) const {
    const std::size_t type = t_[first].type;
    if (type == T::OPENING_BRACE || type == antlr4::Token::EOF) return std::nullopt;
    if constexpr (semicolon_alone_is_body) {
      if (type == T::SEMICOLON) return PlainLine{first, 0};
    }
    PlainLine line{0, brace_weight(type), type == T::CLOSING_BRACE};
    for (std::size_t j = first + 1;; ++j) {
      const std::size_t next = t_[j].type;
      if (next == antlr4::Token::EOF) return std::nullopt;
      if (next == T::SEMICOLON) {
        line.last = j;
        return line;
      }
      if (next == T::OPENING_BRACE && line.net_braces == 0) line.open_block = j;
      line.net_braces += brace_weight(next);
      if (line.net_braces < 0) line.closes_unopened = true;
    }
  }

  // A single-statement body that is no ';'-ended line under kBodiesMayEndInBlock: braced from the block holding the
  // first ';', or where the tokens run into a '}' or the end of the text with no ';', the last block before it.
  Construct block_ending_body(std::size_t first) const {
    if (t_[first].type == T::CLOSING_BRACE) return {};
    std::size_t last_block = 0;
    for (std::size_t j = first;;) {
      const std::size_t type = t_[j].type;
      if (type == T::SEMICOLON || type == T::CLOSING_BRACE || type == antlr4::Token::EOF) {
        return last_block == 0 ? Construct{} : Construct{ConstructKind::Braced, last_block};
      }
      if (type != T::OPENING_BRACE) {
        ++j;
        continue;
      }
      int depth = 0;
      std::size_t k = j;
      for (;; ++k) {
        const std::size_t inner = t_[k].type;
        if (inner == antlr4::Token::EOF) return {ConstructKind::Decline, 0};
        if (inner == T::SEMICOLON) return {ConstructKind::Braced, j};
        depth += brace_weight(inner);
        if (depth == 0) break;
      }
      last_block = j;
      j = k + 1;
    }
  }

  // The body of an else under kElseBodiesArePlain (see the top of this file).
  Construct plain_else_body(std::size_t first) const {
    const std::size_t type = t_[first].type;
    if (type == T::OPENING_BRACE) return {ConstructKind::Braced, first};
    if (type == T::CLOSING_BRACE) return {};
    const auto line = plain_line(first);
    if (!line || line->net_braces != 0 || line->closes_unopened) return {};
    return {ConstructKind::Plain, line->last};
  }

  // A switch right before '{' under kSwitchExpressions; the scan declines where the brace never closes.
  Construct switch_expression(std::size_t keyword) const {
    std::size_t depth = 0;
    for (std::size_t j = keyword + 1;; ++j) {
      const std::size_t type = t_[j].type;
      if (type == antlr4::Token::EOF) return {ConstructKind::Decline, 0};
      if (type == T::OPENING_BRACE) {
        ++depth;
      } else if (type == T::CLOSING_BRACE && --depth == 0) {
        if (t_[j + 1].type != T::SEMICOLON) return {};
        return {ConstructKind::SwitchExpression, keyword + 1};
      }
    }
  }

  // A switch under kSwitchHeadRunsToBrace.
  Construct switch_head_to_brace(std::size_t keyword) const {
    for (std::size_t j = keyword + 1;; ++j) {
      const std::size_t type = t_[j].type;
      if (type == T::OPENING_BRACE) return j == keyword + 1 ? Construct{} : Construct{ConstructKind::Braced, j};
      // The grammar's head may take a '}', which moves every brace after it: its choice.
      if (type == T::CLOSING_BRACE) return {ConstructKind::Decline, 0};
      if (type == T::SEMICOLON || type == antlr4::Token::EOF || is_keyword(type)) return {};
    }
  }

  // The body at `first` of a construct whose plain head tokens left `net` braces open, past the directives before it.
  // Where they leave no body (or a passed branch runs to the end of the text) the grammar may still read them as a
  // plain line: the scan declines, and the branch it passed over is not counted.
  Construct body(std::size_t first, int net, bool braced_only = false) {
    const bool passed_before = passed_else_branch_;
    const std::size_t past = past_directives_before_body(first);
    if (past == first) return body_at(first, net, braced_only);
    const Construct after = past == kDecline ? Construct{} : body_at(past, net, braced_only);
    if (after.kind != ConstructKind::None) return after;
    passed_else_branch_ = passed_before;
    return {ConstructKind::Decline, 0};
  }

  Construct body_at(std::size_t first, int net, bool braced_only) {
    if constexpr (declines_unpaired_plain_braces) {
      if (net != 0) {
        if (braced_only && t_[first].type != T::OPENING_BRACE) return {};
        return {ConstructKind::Decline, 0};
      }
    }
    if (t_[first].type == T::OPENING_BRACE) return net == 0 ? Construct{ConstructKind::Braced, first} : Construct{};
    if (braced_only) return {};
    if constexpr (bodies_may_be_constructs) {
      if (net == 0 && is_keyword(t_[first].type)) {
        // Constructs chained deeper than the frames the scan keeps are the grammar's.
        if (chain_checks_ == kMaxScanNesting) return {ConstructKind::Decline, 0};
        std::vector<std::size_t> outer;
        outer.swap(operators_);
        ++chain_checks_;
        const Construct inner = construct_at(first);
        --chain_checks_;
        operators_.swap(outer);
        if (inner.kind == ConstructKind::Decline) return inner;
        if (inner.kind != ConstructKind::None) return {ConstructKind::Chain, first};
      }
    }
    if constexpr (one_token_bodies) {
      if (net != 0 || !one_token_body_at(first)) return {};
      return {ConstructKind::Plain, first};
    }
    const auto line = plain_line(first);
    if constexpr (bodies_may_end_in_block) {
      if (net == 0 && (!line || (line->net_braces > 0 && !line->closes_unopened))) return block_ending_body(first);
    }
    if (!line) return {};
    if (net + line->net_braces != 0) {
      if constexpr (declines_unpaired_plain_braces) return {ConstructKind::Decline, 0};
      return {};
    }
    return {ConstructKind::Plain, line->last};
  }

  // The body at `first` of the construct of `keyword` whose head ends before it: its colon
  // form where the grammar has one and a COLON follows, else body().
  Construct body_after_head(std::size_t keyword, std::size_t first, int net, bool braced_only = false) {
    if constexpr (colon_forms) {
      if (end_keyword_for(t_[keyword].type) != 0 && t_[first].type == T::COLON) {
        return net == 0 ? Construct{ConstructKind::Colon, first} : Construct{ConstructKind::Decline, 0};
      }
    }
    return body(first, net, braced_only);
  }

  // The first for-each separator (when `for_each`) or SEMICOLON from `from`, with the braces
  // passed on the way.
  std::size_t next_separator(std::size_t from, int& net, bool for_each) const {
    for (std::size_t j = from;; ++j) {
      const std::size_t type = t_[j].type;
      if ((for_each && is_for_each_separator(type)) || type == T::SEMICOLON || type == antlr4::Token::EOF) return j;
      net += brace_weight(type);
    }
  }

  // A for loop whose head parts end at a for-each separator (the for-each form: one or more
  // tokens before it) or at SEMICOLONs (the counting form: two parts, the third its condition).
  Construct for_loop_with(std::size_t keyword, bool for_each) {
    operators_.clear();
    int net = 0;
    const std::size_t first = next_separator(keyword + 2, net, for_each);
    std::size_t condition_from = 0;
    if (for_each && is_for_each_separator(t_[first].type)) {
      if (first == keyword + 2) return {};  // the loop variable needs a token
      if constexpr (for_each_parts_hold_no_opening_brace) {
        for (std::size_t j = keyword + 2; j < first; ++j)
          if (t_[j].type == T::OPENING_BRACE) return {};
      }
      condition_from = first + 1;
    } else if (t_[first].type == T::SEMICOLON) {
      const std::size_t second = next_separator(first + 1, net, for_each);
      if (t_[second].type != T::SEMICOLON) return {};
      condition_from = second + 1;
    } else {
      return {};
    }
    std::size_t close = 0;
    if (!conditions(condition_from, 1, close, net)) return {};
    return body_after_head(keyword, close + 1, net);
  }

  // A for-each loop of its own keyword: one or more tokens, none a COLON or SEMICOLON, up to
  // the separator, then the condition.
  Construct for_each_loop(std::size_t keyword) {
    operators_.clear();
    if (t_[keyword + 1].type != T::LEFT_PAREN) return {};
    int net = 0;
    std::size_t j = keyword + 2;
    for (;; ++j) {
      const std::size_t type = t_[j].type;
      if (is_for_each_separator(type)) break;
      if (type == T::SEMICOLON || type == antlr4::Token::EOF) return {};
      if constexpr (colon_forms || for_each_parts_hold_no_colon) {
        if (type == T::COLON) return {};
      }
      net += brace_weight(type);
    }
    if (j == keyword + 2) return {};  // the loop variable needs a token
    std::size_t close = 0;
    if (!conditions(j + 1, 1, close, net)) return {};
    return body_after_head(keyword, close + 1, net);
  }

  // Grammars that put the counting loop first let its parts hold the for-each separator.
  Construct for_loop(std::size_t keyword) {
    if (t_[keyword + 1].type != T::LEFT_PAREN) return {};
    if constexpr (T::kCountingLoopFirst) {
      const Construct counting = for_loop_with(keyword, false);
      if (counting.kind != ConstructKind::None) return counting;
    }
    const Construct for_each = for_loop_with(keyword, true);
    if constexpr (!T::kCountingLoopFirst && counting_parts_take_any_token) {
      if (for_each.kind == ConstructKind::None) return for_loop_with(keyword, false);
    }
    return for_each;
  }

  Construct construct_at(std::size_t keyword) {
    operators_.clear();
    const std::size_t type = t_[keyword].type;
    if (type == T::ELSE) {
      if constexpr (else_before_if_is_plain) {
        if (t_[keyword + 1].type == T::IF) return {};
      }
      if constexpr (else_bodies_are_plain) return plain_else_body(keyword + 1);
      if constexpr (else_if_is_one_clause) {
        // Directives between the else and its if (else, #endif, #ifdef X, if ...) leave one
        // else-if clause, as the code of either configuration has it.
        const bool passed_before = passed_else_branch_;
        const std::size_t next = past_directives_before_body(keyword + 1);
        if (next != kDecline && is_if(t_[next].type)) {
          const Construct if_clause = construct_at(next);
          if (if_clause.kind != ConstructKind::None) return if_clause;
          operators_.clear();
        }
        passed_else_branch_ = passed_before;
      }
      return body(keyword + 1, 0);
    }
    if constexpr (range_for_forms) {
      if (type == T::FOR) return range_or_counting_for(keyword);
    }
    if constexpr (separate_for_each) {
      if (type == T::FOREACH) return for_each_loop(keyword);
      if (type == T::FOR) {
        if (t_[keyword + 1].type != T::LEFT_PAREN) return {};
        return for_loop_with(keyword, false);
      }
    }
    if constexpr (!for_head_is_condition) {
      if (type == T::FOR) return for_loop(keyword);
    }
    if constexpr (switch_head_runs_to_brace) {
      if (type == T::SWITCH) return switch_head_to_brace(keyword);
    }
    if constexpr (switch_expressions) {
      if (type == T::SWITCH && t_[keyword + 1].type == T::OPENING_BRACE) return switch_expression(keyword);
    }
    if (type == T::DO) {
      if (t_[keyword + 1].type == T::OPENING_BRACE) return {ConstructKind::Do, keyword + 1};
      if constexpr (one_token_bodies) return one_token_do(keyword);
      return {};
    }
    if (is_conditionless_if(type)) return body_after_head(keyword, keyword + 1, 0);
    std::size_t close = 0;
    int net = 0;
    if (!some_condition(keyword + 1, close, net)) {
      // A switch without a condition: its body follows the keyword.
      if constexpr (switch_condition_optional) {
        if (type == T::SWITCH) {
          operators_.clear();
          return body(keyword + 1, 0);
        }
      }
      return {};
    }
    return body_after_head(keyword, close + 1, net, type == T::SWITCH && !switch_condition_optional);
  }

  // The tokens from `from` up to a COLON, one or more, none a brace, COLON or SEMICOLON: the
  // COLON's index, or 0.
  std::size_t range_colon(std::size_t from, int& net) const {
    for (std::size_t j = from;; ++j) {
      const std::size_t type = t_[j].type;
      if (type == T::COLON) return j == from ? 0 : j;
      if (type == T::SEMICOLON || type == T::OPENING_BRACE || type == antlr4::Token::EOF) return 0;
      net += brace_weight(type);
    }
  }

  // After a range's COLON at `colon`: one or more condition elements up to the ')', the body.
  Construct range_rest(std::size_t keyword, std::size_t colon, int net) {
    if (t_[colon + 1].type == T::RIGHT_PAREN) return {};
    std::size_t close = 0;
    if (!conditions(colon + 1, 1, close, net)) return {};
    return body_after_head(keyword, close + 1, net);
  }

  Construct range_or_counting_for(std::size_t keyword) {
    if (t_[keyword + 1].type != T::LEFT_PAREN) return {};
    operators_.clear();
    int net = 0;
    if (const std::size_t colon = range_colon(keyword + 2, net); colon != 0) {
      const Construct range = range_rest(keyword, colon, net);
      if (range.kind != ConstructKind::None) return range;
    }
    const Construct counting = for_loop_with(keyword, false);
    if (counting.kind != ConstructKind::None) return counting;
    // A range with an initializer: one or more tokens up to the first SEMICOLON, then a range.
    operators_.clear();
    net = 0;
    if (t_[keyword + 2].type == T::SEMICOLON) return {};
    const std::size_t initializer_end = next_separator(keyword + 2, net, false);
    if (t_[initializer_end].type != T::SEMICOLON) return {};
    const std::size_t colon = range_colon(initializer_end + 1, net);
    if (colon == 0) return {};
    return range_rest(keyword, colon, net);
  }

  // A do loop whose body is the one token after the keyword: the loop ends at its condition.
  Construct one_token_do(std::size_t keyword) {
    if (!one_token_body_at(keyword + 1) || t_[keyword + 2].type != T::WHILE) return {};
    std::size_t close = 0;
    int net = 0;
    if (!some_condition(keyword + 3, close, net) || net != 0) return {};
    return {ConstructKind::Plain, close};
  }

  std::span<const NestingToken> t_;
  NestingReading reading_;
  bool passed_else_branch_ = false;
  std::size_t chain_checks_ = 0;  // bodies being tried as constructs, one within the other
  std::vector<Frame> frames_;
  std::vector<Event> events_;
  std::vector<std::size_t> operators_;  // of the construct being read
  bool condition_ran_out_ = false;
};

// The scan of an island grammar (kIslandBodies; see the top of this file).
template <class T>
class IslandNestingScanner {
 public:
  explicit IslandNestingScanner(std::span<const NestingToken> tokens) : t_(tokens) { events_.reserve(64); }

  bool run() {
    // closers_from_[i]: how many '}' stand at `i` or after it.
    closers_from_.assign(t_.size() + 1, 0);
    for (std::size_t j = t_.size(); j-- > 0;) {
      closers_from_[j] = closers_from_[j + 1] + (t_[j].type == T::CLOSING_BRACE ? 1 : 0);
    }
    std::size_t i = 0;
    while (t_[i].type != antlr4::Token::EOF) {
      if (!step(i)) return false;
    }
    return open_.empty();
  }

  void replay(nestedcomplexity::NestedLogicRecorder& recorder) const { replay_events(events_, recorder); }

 private:

  static bool is_keyword(std::size_t type) {
    return type == T::IF || type == T::SWITCH || type == T::FOR || type == T::WHILE || type == T::LOOP;
  }

  // Reads the token or run at `i` outside every condition and moves `i` past it; false where
  // the scan declines.
  bool step(std::size_t& i) {
    interruption_.step();
    const std::size_t type = t_[i].type;
    if (type == T::CLOSING_BRACE) {
      if (!open_.empty()) {
        if (open_.back() != kBraces) {
          events_[open_.back()].last_line = t_[i].line;
          events_.push_back({EventKind::Exit, 0, 0});
        }
        open_.pop_back();
      }
      ++i;
      return true;
    }
    if (const std::size_t end = T::look_alike_end(t_, i); end != 0 && closers_from_[end] >= open_.size()) {
      i = end;
      return true;
    }
    if (is_keyword(type)) {
      std::size_t condition = 0;
      bool holds_level = false;
      std::size_t arrow = 0;
      const std::size_t brace = body_brace(i, condition, holds_level, &arrow);
      if (brace != 0 && closers_from_[brace + 1] > open_.size()) {
        if (open_.size() == kMaxScanNesting) return false;
        open_.push_back(events_.size());
        events_.push_back({EventKind::Enter, t_[i].line, t_[i].line});
        if (!read_condition(condition, brace)) return false;
        i = brace + 1;
        return true;
      }
      // A level of braces in a condition may run past the '}' that pairs with its '{' where
      // that is what lets the rest be read (the grammar's loop takes any token): the grammar
      // decides such a text.
      if (holds_level) return false;
      // A match guard (an IF whose reading as a construct met no braces, which could run on
      // and make it one): past its arrow the arm is read as any tokens.
      if (type == T::IF && arrow != 0) {
        events_.push_back({EventKind::FurtherCondition, t_[i].line, 0});
        if (!read_condition(i + 1, arrow)) return false;
        i = arrow + 1;
        return true;
      }
    }
    if (type == T::OPENING_BRACE && closers_from_[i + 1] > open_.size()) {
      if (open_.size() == kMaxScanNesting) return false;
      open_.push_back(kBraces);
    }
    ++i;
    return true;
  }

  // The '{' that opens the body of the construct whose keyword is at `keyword`, or 0 where it
  // has none: a loop's right after it, another's after a condition of one token or more, which
  // starts at `condition` (after a for's pattern and its `in`). A condition may begin with a
  // block and holds braces inside its parentheses; both pair, and a '}' outside them is plain.
  // `holds_level` tells whether the reading met such braces. A condition of one token or more
  // that meets a GUARD_END outside its parentheses first has no body: it is a match guard's,
  // whose arrow goes to `guard_arrow` where asked.
  std::size_t body_brace(std::size_t keyword, std::size_t& condition, bool& holds_level,
                         std::size_t* guard_arrow = nullptr) const {
    if (t_[keyword].type == T::LOOP) {
      condition = keyword + 1;
      return t_[keyword + 1].type == T::OPENING_BRACE ? keyword + 1 : 0;
    }
    std::size_t j = keyword + 1;
    if (t_[keyword].type == T::FOR) {
      j = pattern_end(keyword, T::FOR_PATTERN_END);
      if (j == 0) return 0;
      ++j;
    }
    condition = j;
    if (t_[j].type == T::OPENING_BRACE) {
      holds_level = true;
      j = brace_close(j);
      if (j == 0) return 0;
      ++j;
    }
    std::size_t parens = 0;
    for (;; ++j) {
      const std::size_t type = t_[j].type;
      if (type == antlr4::Token::EOF || T::ends_condition(type)) return 0;
      if (type == T::GUARD_END && parens == 0) {
        if (guard_arrow != nullptr && j > condition) *guard_arrow = j;
        return 0;
      }
      if (type == T::OPENING_BRACE) {
        if (parens == 0) break;
        holds_level = true;
        j = brace_close(j);
        if (j == 0) return 0;
      } else if (type == T::LEFT_PAREN) {
        ++parens;
      } else if (type == T::RIGHT_PAREN) {
        if (parens == 0) return 0;
        --parens;
      } else if (type == T::PATTERN_START) {
        j = pattern_end(j, T::PATTERN_END);
        if (j == 0) return 0;
      }
    }
    return j > condition ? j : 0;
  }

  // The '}' that pairs with the '{' at `open` by counting braces alone, or 0 at the end.
  std::size_t brace_close(std::size_t open) const {
    std::size_t depth = 0;
    for (std::size_t k = open + 1;; ++k) {
      const std::size_t type = t_[k].type;
      if (type == antlr4::Token::EOF) return 0;
      if (type == T::OPENING_BRACE) {
        ++depth;
      } else if (type == T::CLOSING_BRACE) {
        if (depth == 0) return k;
        --depth;
      }
    }
  }

  // The `end` token that closes the pattern starting at `start`, or 0 where none does: its
  // braces pair, no ends_condition token stands in it, and a '}' outside its braces is plain.
  std::size_t pattern_end(std::size_t start, std::size_t end) const {
    std::size_t depth = 0;
    for (std::size_t k = start + 1;; ++k) {
      const std::size_t type = t_[k].type;
      if (type == antlr4::Token::EOF || T::ends_condition(type)) return 0;
      if (type == T::OPENING_BRACE) {
        ++depth;
      } else if (type == T::CLOSING_BRACE) {
        if (depth > 0) --depth;
      } else if (type == end && depth == 0) {
        return k;
      }
    }
  }

  // The condition [from, to), in order: its counted operators (one right after an operand
  // start is that operand's and counts nothing, nor does one in a pattern), its levels of
  // braces, read as bodies are, and the constructs inside its parentheses. False where a level
  // or such a construct does not end at its own '}' (a construct inside took it): the scan
  // declines.
  bool read_condition(std::size_t from, std::size_t to) {
    std::size_t parens = 0;
    for (std::size_t k = from; k < to; ++k) {
      const std::size_t type = t_[k].type;
      if (type == T::OPENING_BRACE) {
        if (!read_level(k)) return false;
        continue;
      }
      if (type == T::LEFT_PAREN) ++parens;
      if (type == T::RIGHT_PAREN && parens > 0) --parens;
      if (parens > 0 && (type == T::IF || type == T::SWITCH)) {
        if (!read_construct_in_parens(k)) return false;
        continue;
      }
      if (t_[k].type == T::PATTERN_START) k = pattern_end(k, T::PATTERN_END);
      if (T::is_operand_start(t_[k].type) && T::is_operator(t_[k + 1].type)) {
        ++k;
      } else if (T::is_operator(t_[k].type)) {
        events_.push_back({EventKind::Operator, t_[k].line, 0});
      }
    }
    return true;
  }

  // An IF or SWITCH inside a condition's parentheses, at `k`: where it has a condition and a
  // body, a construct read as one outside conditions is, `k` moving to its body's '}';
  // elsewhere a plain token.
  bool read_construct_in_parens(std::size_t& k) {
    std::size_t condition = 0;
    bool holds_level = false;
    const std::size_t brace = body_brace(k, condition, holds_level);
    if (brace == 0) return !holds_level;
    const std::size_t close = brace_close(brace);
    if (close == 0 || open_.size() == kMaxScanNesting) return false;
    const std::size_t level = open_.size() + 1;
    open_.push_back(events_.size());
    events_.push_back({EventKind::Enter, t_[k].line, t_[k].line});
    if (!read_condition(condition, brace)) return false;
    std::size_t j = brace + 1;
    while (j < close) {
      if (!step(j) || open_.size() < level) return false;
    }
    if (j != close) return false;
    step(j);
    k = close;
    return true;
  }

  // A level of braces inside a condition, from its '{' at `k`: `k` moves to its '}'.
  bool read_level(std::size_t& k) {
    const std::size_t close = brace_close(k);
    if (open_.size() == kMaxScanNesting) return false;
    open_.push_back(kBraces);
    const std::size_t level = open_.size();
    std::size_t j = k + 1;
    while (j < close) {
      if (!step(j) || open_.size() < level) return false;
    }
    if (j != close) return false;
    open_.pop_back();
    k = close;
    return true;
  }

  std::span<const NestingToken> t_;
  std::vector<std::uint32_t> closers_from_;
  static constexpr std::size_t kBraces = static_cast<std::size_t>(-1);  // a level of braces in open_
  std::vector<std::size_t> open_;  // the Enter events of the bodies open (kBraces for a level), innermost last
  std::vector<Event> events_;
  InterruptionCheck interruption_;
};

template <class T>
concept IslandTraits = requires { requires T::kIslandBodies; };

template <class T>
using ScannerFor = std::conditional_t<IslandTraits<T>, IslandNestingScanner<T>, NestingScanner<T>>;

}  // namespace nesting_scan_detail

// Records the function's constructs and counted operators into `recorder`. `tokens` ends with
// EOF. Answers false, recording nothing, when the text has no such parse (a '}' that no
// block opened, a block left open at the end) or nests deeper than kMaxScanNesting: the
// caller then parses with the grammar. Observes cancellation.
template <class Traits>
bool scan_nesting(std::span<const NestingToken> tokens, nestedcomplexity::NestedLogicRecorder& recorder) {
  if (tokens.empty() || tokens.back().type != antlr4::Token::EOF) return false;
  nesting_scan_detail::ScannerFor<Traits> scanner(tokens);
  if (!scanner.run()) return false;
  scanner.replay(recorder);
  return true;
}

// The same for one side of the conditional compilation of a grammar with directive tokens;
// `passed_else_branch` tells whether an IfBranches reading passed over an #else or #elif
// branch, and so whether the other side has code of its own.
template <class Traits>
bool scan_nesting_reading(std::span<const NestingToken> tokens, NestingReading reading,
                          nestedcomplexity::NestedLogicRecorder& recorder, bool& passed_else_branch) {
  if (tokens.empty() || tokens.back().type != antlr4::Token::EOF) return false;
  nesting_scan_detail::NestingScanner<Traits> scanner(tokens, reading);
  if (!scanner.run()) return false;
  scanner.replay(recorder);
  passed_else_branch = scanner.passed_else_branch();
  return true;
}

// The nesting result of one function's text by the scan over `Lexer`'s tokens; nothing
// where the scan declines.
template <class Traits>
std::optional<recommendations::complexity::NestingResult> scan_nesting_tokens(std::span<const NestingToken> tokens) {
  nestedcomplexity::NestedLogicRecorder recorder;
  if (!scan_nesting<Traits>(tokens, recorder)) return std::nullopt;
  return recommendations::complexity::fetch_nesting_value(recorder);
}

// The tokens with their lines of a stream over `chars`, EOF last (read through lex_tokens_of).
template <class Lexer>
std::vector<NestingToken> nesting_tokens_over(LenientInputStream& chars, LexedOpeners openers,
                                              std::vector<LexedToken>* lexed = nullptr) {
  std::vector<NestingToken> tokens;
  lex_tokens_of<Lexer>(
      chars,
      [&](const std::vector<antlr4::Token*>& all) {
        tokens.reserve(all.size());
        for (const antlr4::Token* token : all) tokens.push_back({token->getType(), static_cast<int>(token->getLine())});
      },
      openers, lexed);
  return tokens;
}

// `Lexer`'s tokens of `text` with their lines, EOF last; with LexedOpeners::as_parsed, those
// the grammar's parse reads (openers it cannot afford closed first). Throws as lex_tokens does.
template <class Lexer>
std::vector<NestingToken> nesting_tokens_of(std::string_view text, LexedOpeners openers = LexedOpeners::as_lexed) {
  LenientInputStream chars(text);
  return nesting_tokens_over<Lexer>(chars, openers);
}

// A hand-written lexer's tokens with their lines, as the scan reads them.
inline std::vector<NestingToken> nesting_tokens_from(const std::vector<LexedToken>& lexed) {
  std::vector<NestingToken> tokens;
  tokens.reserve(lexed.size());
  for (const LexedToken& token : lexed) tokens.push_back({token.type, token.line});
  return tokens;
}

// The tokens of `text` a parse reads, with their lines, EOF last, lexed by `lex`, the
// hand-written twin the token source `Twin` hands a parser. Where every bracket pairs, the
// parse closes no opener and the twin's tokens are read as they are; else through a token
// stream, which closes them, over the same tokens (a text being typed is lexed once too).
template <class Twin>
std::vector<NestingToken> parsed_twin_nesting_tokens(std::string_view text,
                                                     std::vector<LexedToken> (*lex)(std::u32string_view)) {
  std::u32string chars = decode_utf8_lenient(text);
  std::vector<LexedToken> lexed = lex(chars);
  if (brackets_pair(lexed, chars)) return nesting_tokens_from(lexed);
  LenientInputStream input({}, std::move(chars));
  return nesting_tokens_over<Twin>(input, LexedOpeners::as_parsed, &lexed);
}

// One lexing of a function's text for two measures that read the same lexer's tokens (its
// complexity and its nesting), where each measure reads every function of a file, one all
// through before the other: the tokens kept for `text` on this thread, else a lexing, kept
// for the other measure when `keep` holds (it will ask). Room for the tokens of every
// function of a large file; `Tag` tells the languages apart. The tokens are `lex(text)`.
// `keep` is a bool or a test of no arguments, asked only where the text is lexed here (a
// search of the text costs a pass over it, which tokens already kept spare).
template <class Tag, class Keep, class Lex>
std::vector<NestingToken> kept_nesting_tokens_with(std::string_view text, Keep&& keep, Lex&& lex) {
  using Kept = KeptReadings<Tag, std::vector<NestingToken>, std::size_t{1} << 19>;
  const TextKey key = text_key(text);
  if (auto kept = Kept::take(key)) return std::move(*kept);
  std::vector<NestingToken> tokens = std::forward<Lex>(lex)(text);
  bool keeping = false;
  if constexpr (std::is_invocable_r_v<bool, Keep&>) {
    keeping = keep();
  } else {
    keeping = keep;
  }
  if (keeping) Kept::keep(key, tokens, tokens.size());
  return tokens;
}

// Whether `text` holds one of a complexity measure's `decision_words` (below).
inline bool holds_decision_word(std::string_view text, const std::vector<std::string_view>& decision_words) {
  return holds_any_word(text, decision_words);
}

// kept_nesting_tokens_with for a complexity and a nesting measure: the nesting measure asks about every text, the
// complexity measure only about those holding one of `decision_words` (the character sequences every decision token
// needs). They are the tokens the grammar's parse reads: a line of openers being typed, closed where the parse closes
// them, is scanned in one pass instead of being declined to the grammar.
template <class Tag, class Lex>
std::vector<NestingToken> shared_measure_tokens_with(std::string_view text, bool for_complexity,
                                                     const std::vector<std::string_view>& decision_words, Lex&& lex) {
  return kept_nesting_tokens_with<Tag>(
      text, [&] { return for_complexity || holds_decision_word(text, decision_words); }, std::forward<Lex>(lex));
}

template <class Traits, class Lexer>
std::optional<recommendations::complexity::NestingResult> scan_nesting_text(std::string_view text) {
  return scan_nesting_tokens<Traits>(nesting_tokens_of<Lexer>(text));
}

// A nesting parse function: `scan` (text to a result, or nothing where it declines), and the
// grammar's two-stage parse where it declines.
template <class Scan>
recommendations::complexity::NestedComplexityParser scanning_nested_parser_with(
    std::string id, recommendations::complexity::NestedComplexityParser grammar, Scan scan) {
  namespace rc = recommendations::complexity;
  return std::make_shared<const rc::MeasureParser<rc::NestingResult>>(rc::MeasureParser<rc::NestingResult>{
      std::move(id), [grammar = std::move(grammar), scan](std::string_view path, std::string_view text) {
        if (auto scanned = scan(text)) return std::move(*scanned);
        return (*grammar)(path, text);
      }});
}

}  // namespace hotspots_lumora::languages
