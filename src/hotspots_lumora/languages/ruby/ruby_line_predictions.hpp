#pragma once

// The choice of a construct at a token of a Ruby grammar, answered for the tokens that can
// only be passed over. A modifier (`x if y`), a block handed to a call (`items.each do`), a
// `begin` or `case` after other tokens: each begins with a run of any tokens of its line and
// is told from a token passed over only by the keyword that ends the run. The engine reads on
// to that keyword or to the line's end at every token of the line, so a long line cost the
// square of its length (a line of 300 `x.each do |y| ` being typed, its `do`s dropped before
// the parse, took longer than the file around it). Where no such keyword stands between a
// token and its line's end, and the token begins no construct of its own, the token can only
// be passed over: that is the answer the engine would give, found without reading the line.
// Every other choice is the engine's.
//
// A few choices are guessed in the fast stage instead (`class Foo` opening a class, a
// statement-start `until`, `if` or `begin` opening its block): the catch-all rule also takes
// those tokens (or the line end before them, with a construct that may begin at the keyword),
// so the engine reads on to the end of the line or of the outermost enclosing block before it
// settles for the construct, the lowest alternative. Where the guessed construct leads to a
// parse of the whole text, the engine's reading of that construct survives to the end of
// input as well and the engine would have chosen it; where it does not, the fast stage is run
// again with every guessed choice left to the engine (fast_parse_tree), so the tree is the
// engine's either way.
//
// A statement whose leading run a keyword of its own line ends (`o.dump(x) if x`,
// `items.each do |i|`) is guessed the same way: at its first token the engine weighs the
// construct against passing the token over, and since the catch-all takes every token of the
// run as well, it reads on to the end of the modifier's line or of the block's `end`, building
// prediction states for each token it reads. Where the first keyword after the token is the one
// that ends the run, every lower alternative is ruled out by the line (the lower constructs
// stop at that keyword or need another one on the line), so the construct is again the lowest
// one alive.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/one_per_grammar.hpp"
#include "hotspots_lumora/languages/lexing/word_table.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/lexing/stream_tokens.hpp"

namespace hotspots_lumora::languages::ruby {

// What one grammar's choices need: the rules whose first decision chooses a construct with
// `anything` as its last alternative, the token types that begin a construct of their own,
// the keywords that end a construct's leading run of tokens, and the line end.
struct LineChoiceWords {
  std::vector<std::size_t> rules;
  std::size_t anything_rule;
  std::vector<std::size_t> beginners;
  std::vector<std::size_t> run_enders;
  std::size_t line_end;
  // Of `run_enders`, those that end no leading run but the one-token run of a value taker
  // right before them (`x = until done`): anywhere else on a line they let no construct begin
  // at the tokens before them (nor at themselves), so a statement they follow (`Thread.pass
  // until t.stop?`) is passed over token by token. The engine reads on to the line's end at
  // each such token to find that out.
  std::vector<std::size_t> value_enders = {};
  // `run_close`: a token no leading run passes but the one a `line_opener` ends: the run
  // enders after the first such token on a line begin no construct at the tokens before it
  // (`begin sleep(0.1) end until done`: `sleep` can only be passed over), unless a line
  // opener stands after them on the line.
  std::size_t run_close = 0;
  // `plain_line_end`: the only construct but `anything` that can begin with a line end not
  // followed by one of `block_starts` assigns a block's value (`x = if ready`) and needs one
  // of `value_takers` right before the first run ender of the next line; where that line has
  // none there, the line end can only be passed over.
  bool plain_line_end = false;
  std::vector<std::size_t> block_starts = {};
  // A token that lets a construct run over lines (`f =` / `Fiber.new`) where `spanning_after`
  // stands before it, line ends alone between them: the construct begins at the name before
  // `spanning_after`, so every choice from that name's line start up to the token after the
  // spanning one is the engine's (elsewhere the construct cannot begin, and the choices there
  // are answered as in any other text).
  // `spanning_before`: only where that token follows it (the construct's body opens with it;
  // `Fiber.new { ... }` begins no construct at the name before it, whose reading ends there).
  std::size_t spanning = 0;
  std::size_t spanning_after = 0;
  std::size_t spanning_before = 0;
  // A token followed by one of `next` (any token when empty) opens the construct of rule
  // `opens`, guessed in the fast stage; `alone_on_line`: only with no run ender after it on its
  // line (one would let a construct with a leading run begin at the token too).
  // `lowest_first`: only where the grammar's tables make the construct the lowest
  // alternative that can begin with the token (FirstTokenAlternatives::lowest_first_alternative):
  // its reading, wherever the whole text parses through it, then stays among those the fast
  // prediction holds, which answers with the lowest it holds, whatever else the line holds.
  // `enders_before`: with `alone_on_line`, only the run enders before the first such token
  // after it on its line count, and a `line_opener` anywhere after it on
  // its line (every leading run stops at that token but the one that ends at a line opener).
  struct Guess {
    std::size_t token;
    std::vector<std::size_t> next;
    bool alone_on_line;
    std::size_t opens;
    std::size_t enders_before = 0;
    bool lowest_first = false;
  };
  std::vector<Guess> guesses = {};
  // A token that begins no construct and is followed on its line by `keyword` before any other
  // of `run_stops`, with no `value_takers` right before the keyword (after one the keyword
  // opens a block whose value is taken), opens the construct of rule `opens`, an
  // alternative of rule `statement` (itself an alternative of each rule of `rules`), guessed
  // in the fast stage; `no_opener_after`: only with no `line_opener` after the keyword on its
  // line either (a construct that begins with any run of its line would be a lower choice).
  // `lazy_run`: the rule takes its run with a lazy loop and then `tail` more tokens before the
  // keyword; the loop ends where the keyword comes next (its exit is the lowest alternative)
  // and goes on anywhere else (where the exit can no longer be followed by the keyword).
  // `after_value_taker`: guessed after a value taker as well, for a keyword no construct
  // takes right after one.
  struct LeadingRun {
    std::size_t keyword;
    std::size_t opens;
    bool no_opener_after;
    bool lazy_run = false;
    bool after_value_taker = false;
    std::size_t tail = 1;
  };
  std::size_t statement = 0;
  std::vector<LeadingRun> leading_runs = {};
  std::vector<std::size_t> run_stops = {};
  std::vector<std::size_t> value_takers = {};
  std::size_t line_opener = 0;
  // Rules whose lazy loops take the rest of a line token by token (a modifier's condition):
  // before a token that a statement may begin with, the loop ends and the statement after
  // takes it.
  std::vector<std::size_t> lazy_line_rules = {};
  // Rules whose greedy loops take the rest of a line token by token (a modifier's condition
  // up to its line's end, a `then`, ";", `do` or `end`; a one-line method's expression, whose
  // line the statements after it could take as well): at a token followed up to a line end
  // by none of `line_stops`, `beginners` or `run_enders`, the loop goes round again. Leaving
  // it there reads the same tokens, each passed over, up to the same line end, where both
  // readings meet and the engine takes the lower alternative, the loop's; it reads on to
  // that line end (or past it) at every token to find that out. A loop whose body must
  // begin otherwise (a line end) is answered by the next-token tables before this.
  std::vector<std::size_t> greedy_line_rules = {};
  std::vector<std::size_t> line_stops = {};
  // Keywords of `line_stops` that open a block handed to the run before them (`do`), which a
  // statement after the loop may begin with a run as well: at a token followed on its line by
  // tokens of none of those kinds up to such a keyword, going round again is guessed in the fast
  // stage (`next true if s.scan(r).find do |x|`). Leaving the loop there, the statements after
  // it read the same tokens up to the same block, whose `end` the engine reads on to at every
  // token before it settles for the loop's reading, the lower one. The same up to a
  // `run_close` (`def foo; yield; end`): both readings reach it with the same tokens taken;
  // and up to a `then` (`v.select {|n| if n==2..n==16 then 1 end}`), where the loop's reading
  // is the lower one still alive.
  std::vector<std::size_t> line_blocks = {};
  // A definition `def name(...)` with no "=" after its first ")": at its `def` the rule
  // `opens`, an alternative of each rule of `rules`, and in rule `header` the alternative
  // `header_alt` (a name and its parameters), guessed in the fast stage. The one-line form
  // needs the "=" there and a method of an object a dot or "::" after its first word, and the
  // parameters in parentheses hold no ")".
  struct Definition {
    std::size_t keyword = 0;
    std::vector<std::size_t> names;
    std::size_t open = 0;
    std::size_t close = 0;
    std::size_t equal = 0;
    std::size_t opens = 0;
    std::size_t header = 0;
    std::size_t header_alt = 0;
    // A method of an object, `def self.name` or `def Obj.name(a)` (one of `receivers`, a
    // `name_after` token, and no "=" after it nor after any ")" of its line, which rules the
    // one-line form out): at its `def` the rule `on_object`, the lowest alternative left,
    // guessed in the fast stage.
    std::size_t name_after = 0;
    std::vector<std::size_t> receivers = {};
    std::size_t on_object = 0;
    // The same at an operator of an object, `def obj.<=>(other)` (a receiver, `receiver_dot`,
    // one of `operator_starts`): the one-line form needs parameters in parentheses and "=" after
    // them, so it is ruled out where every parenthesis of the line closes on it and none is
    // followed by "=".
    std::size_t receiver_dot = 0;
    std::vector<std::size_t> operator_starts = {};
  };
  Definition definition = {};
  // A block's close, `keyword` alone or `keyword` followed by one of `guards` (rule `guarded`,
  // `end if x`), both last in their rule: with no guard after the keyword, the guarded form is
  // ruled out by the second token and the plain close ends the rule whatever follows, so the
  // fast prediction answers with it. The engine builds a start state running through every
  // caller of the rule to find that out. With a guard after the keyword and no word of
  // `run_stops` after the guard on its line (`end if defined?(x)`), no statement can begin
  // with the guard (each that passes it needs such a word later on the line), so the close
  // takes it: the guarded form, in the fast prediction. The engine reads on to the end of the
  // guard's condition and past it to find that out.
  // And a statement can begin with the close keyword only in the run a `line_opener` later on
  // its line ends (`end; x = begin`), so with none there, a loop of statements (`expression*`
  // before the close) is left at the close in the fast prediction: going round again cannot
  // take it. The engine builds the loop's start state, through every caller, to find that out.
  struct GuardedClose {
    std::size_t keyword = 0;
    std::size_t guarded = 0;
    std::vector<std::size_t> guards;
  };
  GuardedClose close = {};
  // Rules whose choices the next two tokens may leave open (a parameter's name followed by
  // ":"): there the lowest alternative that can take both is guessed in the fast stage
  // (FirstTokenAlternatives::lowest_alternative).
  std::vector<std::size_t> two_token_rules = {};
  // A loop written with `do` (`for i in 0...n do`): after one of `starts`, one of `keywords`,
  // then tokens none of `stops`, over lines that end with `continuation`, up to `opener`, the
  // alternative `alt` of rule `rule` (its lowest), guessed in the fast stage. A block opened at
  // the keyword without `do` reads the `do` as a block of a call (a `do` block inside it),
  // which needs one `end` more; the engine reads on to the end of the text, at every such loop,
  // before that reading runs out of `end`s.
  // Where the condition does not reach `opener` and the keyword is not followed by
  // `not_block_next` (a loop whose condition is a block), the alternative `block_alt` (the
  // keyword's block without `do`) is the only one left, guessed the same way.
  // So is `block_alt` after one of `starts` followed by one of `block_keywords` (a block that
  // is no loop, `; if ready`): it is the lowest alternative that can begin with the two, and the
  // statements whose leading run passes a ";" are told from it only by a keyword of their own
  // later on the line, which the engine reads on to the line's end or the block's `end` to rule
  // out, building prediction states for each token it reads.
  struct LoopGuess {
    std::size_t rule = 0;
    std::size_t alt = 0;
    std::size_t block_alt = 0;
    std::size_t not_block_next = 0;
    std::vector<std::size_t> starts;
    std::vector<std::size_t> keywords;
    std::vector<std::size_t> stops;
    std::size_t continuation = 0;
    std::size_t opener = 0;
    std::vector<std::size_t> block_keywords = {};
  };
  LoopGuess loop = {};
  // A method's body that the function scan may pass over (plain_body_end): one whose tokens are
  // none of `holders` (the words that open, close or begin a construct of their own, or that
  // the catch-all rule leaves out), up to the first `close`. The body's rule takes any number
  // of statements and the close after them, and every statement but the catch-all needs one of
  // those words (or a `line_opener` after the close on its line, whose leading run passes the
  // close), so every reading of the text takes each of the body's tokens as a plain one and
  // leaves the body at that close. Besides, a body holding a here-document opener (a `literal`
  // that holds "<<") or a data section's mark (a `name` reading `__END__` at a line's start) is
  // read as written. In a body that holds one of those, the lines of plain tokens before the
  // line that holds it are passed over (plain_lines_end), for the same reason; and in any other
  // body of statements too (a block's, a class's, the file's). The body of a class, a module or
  // the file has constructs of its own: there `top_holders` end such lines as well, and no line
  // before one of them that is `spanning` is passed (its construct may begin lines before it).
  struct PassedBody {
    std::vector<std::size_t> holders;
    std::size_t close = 0;
    std::size_t literal = 0;
    std::size_t name = 0;
    std::vector<std::size_t> top_holders = {};
    std::size_t spanning = 0;
  };
  PassedBody passed_body = {};
};

// A set of token types, asked of every token as the tables of a text are built: one lookup
// instead of a search of the word list.
class TokenTypeSet {
 public:
  TokenTypeSet() = default;
  explicit TokenTypeSet(const std::vector<std::size_t>& types) {
    for (const std::size_t t : types) {
      if (t >= kLimit) continue;  // the end of input: never a member
      if (t >= bits_.size()) bits_.resize(t + 1, 0);
      bits_[t] = 1;
    }
  }
  bool has(std::size_t type) const { return type < bits_.size() && bits_[type] != 0; }

 private:
  static constexpr std::size_t kLimit = 1U << 16;
  std::vector<unsigned char> bits_;
};

// One flag per token of a text, written for every token as the tables are built: a byte each,
// which is cheaper to write than a bit.
using TokenFlags = std::vector<unsigned char>;

template <class Words, bool kAlwaysFast>
class LineChoicePredictions : public TokenTablePredictions {
 public:
  LineChoicePredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                        antlr4::atn::PredictionContextCache& cache)
      : TokenTablePredictions(parser, atn, dfa, cache),
        words_(one_per_grammar<const WordsOf>(atn, parser).words),
        loop_starts_(words_.loop.starts),
        loop_keywords_(words_.loop.keywords),
        loop_block_keywords_(words_.loop.block_keywords),
        run_stops_(words_.run_stops),
        line_stops_(words_.line_stops),
        beginners_(words_.beginners),
        run_enders_(words_.run_enders),
        line_blocks_(words_.line_blocks),
        block_starts_(words_.block_starts),
        value_takers_(words_.value_takers),
        definition_names_(words_.definition.names),
        operator_starts_(words_.definition.operator_starts),
        value_enders_(words_.value_enders),
        body_holders_(words_.passed_body.holders),
        top_holders_(words_.passed_body.top_holders) {
    std::vector<std::size_t> guess_tokens;
    for (const auto& guess : words_.guesses) guess_tokens.push_back(guess.token);
    guess_tokens_ = TokenTypeSet(guess_tokens);
    // Most of a cold parse goes into building the start states of decisions whose next token
    // leaves one alternative (the catch-all makes every rule's closure run through all of its
    // callers): those are answered from the grammar's next-token sets instead.
    answer_first_token_decisions(true);
    g_ = one_per_grammar<const ReadTables>(atn, *this, atn).tables;
  }

  // A token that can only be passed over is answered before the grammar's two-token tables
  // are asked about it: building one of them for a decision and a first token reads the
  // grammar's readings through every caller, more than a small file's parse costs. The
  // recovering grammar switches its prediction mode in its own answers, and keeps that order.
  std::size_t adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                              antlr4::ParserRuleContext* outer_context) override {
    if (!kAlwaysFast && input == this->input() && input == tables_for_) {
      const std::size_t index = input->index();
      if (index < passable_.size() && passable_[index] && !engines_[index] && decision < g_.anything_alt_.size() &&
          g_.anything_alt_[decision] != 0) {
        return g_.anything_alt_[decision];
      }
    }
    return TokenTablePredictions::adaptivePredict(input, decision, outer_context);
  }

  // The close that ends the method body beginning at token `index` of `input`, where every
  // reading takes each token of the body as a plain one (LineChoiceWords::PassedBody) and no
  // line opener stands after that close on its line; else 0, and 0 before the first prediction
  // over `input`. The tokens that keep a body from being passed over are found at the first
  // question about a text.
  std::size_t plain_body_end(const antlr4::TokenStream* input, std::size_t index) const {
    if (!body_stops_ready(input, index)) return 0;
    const std::vector<std::size_t>& t = types();
    const std::size_t stop = body_stop_[index];
    return t[stop] == words_.passed_body.close && !opener_after_[stop] ? stop : 0;
  }

  // The line end before which the plain lines of a statement loop beginning at token `index`
  // of `input` end: the last one before the first token at or after `index` that a passed body
  // cannot hold (LineChoiceWords::PassedBody), which is no end of input; with `top`, in the
  // body of a class, a module or the file, the first that such a body cannot hold. Every
  // reading takes the tokens before it as plain ones and goes round the loop at each: every
  // statement but the catch-all needs such a token on its line (or right after the line end
  // that begins it), and the loop ends only at a close or the end of input. Else 0 (where that
  // line end does not come after `index`).
  std::size_t plain_lines_end(const antlr4::TokenStream* input, std::size_t index, bool top) const {
    if (!body_stops_ready(input, index)) return 0;
    const std::size_t end = (top ? top_lines_end_ : lines_end_)[index];
    return end > index ? end : 0;
  }

  // Whether the fast stage of this parse guessed a choice; after it, no choice is guessed, so
  // a failed fast stage can be run again as the engine alone would run it.
  bool stop_guessing() {
    const bool guessed = guessed_;
    guessing_ = false;
    guessed_ = false;
    return guessed;
  }

 private:
  struct GrammarTables;
  void read_grammar(const antlr4::atn::ATN& atn, GrammarTables& g) const {
    for (const std::size_t rule : words_.rules) {
      const std::size_t d = decision_of(atn, rule);
      if (d == kNoDecision) continue;
      // The last alternative must be the rule `anything` alone, or the choice is left alone.
      const antlr4::atn::ATNState* state = atn.decisionToState[d];
      if (!calls_first(*state->transitions.back()->target, words_.anything_rule)) continue;
      set_at(g.anything_alt_, d, state->transitions.size());
      if (d >= g.guess_alts_.size()) g.guess_alts_.resize(d + 1);
      for (const auto& guess : words_.guesses) g.guess_alts_[d].push_back(alt_calling(*state, guess.opens));
      const auto alt_if = [&](bool asked, std::size_t rule) { return asked ? alt_calling(*state, rule) : 0; };
      set_at(g.statement_alt_, d, alt_if(!words_.leading_runs.empty(), words_.statement));
      set_at(g.definition_alt_, d, alt_if(words_.definition.keyword != 0, words_.definition.opens));
      set_at(g.object_definition_alt_, d, alt_if(words_.definition.on_object != 0, words_.definition.on_object));
    }
    if (words_.definition.keyword != 0) g.header_decision_ = alternatives_decision_of(atn, words_.definition.header);
    if (words_.close.keyword != 0) {
      g.close_decision_.assign(atn.decisionToState.size(), false);
      for (std::size_t d = 0; d < atn.decisionToState.size(); ++d) {
        g.close_decision_[d] = closes_with_guard(*atn.decisionToState[d]);
      }
    }
    if (words_.close.keyword != 0 && words_.line_opener != 0) {
      g.body_exit_alt_.assign(atn.decisionToState.size(), 0);
      for (std::size_t d = 0; d < atn.decisionToState.size(); ++d) {
        const std::size_t exit = loop_exit_alt(atn, d);
        if (exit == 0) continue;
        for (const std::size_t rule : words_.rules) {
          if (alt_entering_rule(atn, d, rule) == 3 - exit) g.body_exit_alt_[d] = exit;
        }
      }
    }
    g.two_token_decision_.assign(atn.decisionToState.size(), false);
    for (std::size_t d = 0; d < atn.decisionToState.size(); ++d) {
      const std::size_t rule = atn.decisionToState[d]->ruleIndex;
      // a block's close keeps its own answer (a guard after `end` is the engine's to weigh)
      g.two_token_decision_[d] =
          holds_type(words_.two_token_rules, rule) && !(d < g.close_decision_.size() && g.close_decision_[d]);
    }
    for (std::size_t d = 0; d < atn.decisionToState.size(); ++d) {
      auto* loop = atn.decisionToState[d];
      if (loop->getStateType() != antlr4::atn::ATNState::PLUS_LOOP_BACK || !loop->nonGreedy ||
          !holds_type(words_.lazy_line_rules, loop->ruleIndex)) {
        continue;
      }
      for (std::size_t alt = 0; alt < loop->transitions.size(); ++alt) {
        if (loop->transitions[alt]->target->getStateType() != antlr4::atn::ATNState::LOOP_END) continue;
        set_at(g.loop_exit_alt_, d, alt + 1);
      }
    }
    for (std::size_t d = 0; d < atn.decisionToState.size(); ++d) {
      auto* loop = atn.decisionToState[d];
      const std::size_t alt = greedy_loop_exit(*loop, words_.greedy_line_rules);
      if (alt > 1) continue;
      set_at(g.loop_again_alt_, d, 2 - alt);  // the other alternative
    }
    for (std::size_t d = 0; d < atn.decisionToState.size(); ++d) {
      auto* loop = atn.decisionToState[d];
      // a lazy `*` loop decides before each token, a lazy `+` loop after the first
      const auto kind = loop->getStateType();
      if ((kind != antlr4::atn::ATNState::STAR_LOOP_ENTRY && kind != antlr4::atn::ATNState::PLUS_LOOP_BACK) ||
          !loop->nonGreedy) {
        continue;
      }
      for (const auto& run : words_.leading_runs) {
        if (!run.lazy_run || loop->ruleIndex != run.opens || loop->transitions.size() != 2 ||
            first_loop_of(atn, run.opens) != d) {
          continue;
        }
        set_at(g.run_loop_keyword_, d, run.keyword);
        set_at(g.run_loop_exit_, d,
               loop->transitions[0]->target->getStateType() == antlr4::atn::ATNState::LOOP_END ? 1 : 2);
        set_at(g.run_loop_tail_, d, run.tail);
      }
    }
    if (words_.loop.rule != 0) g.loop_decision_ = alternatives_decision_of(atn, words_.loop.rule);
    if (!words_.leading_runs.empty()) {
      g.statement_decision_ = alternatives_decision_of(atn, words_.statement);
      for (const auto& run : words_.leading_runs) {
        g.run_alts_.push_back(g.statement_decision_ == kNoDecision
                                  ? 0
                                  : alt_calling(*atn.decisionToState[g.statement_decision_], run.opens));
      }
    }
  }

  bool prepare(const std::vector<std::size_t>& types) override {
    tables_for_ = this->input();
    body_stop_.clear();
    mark_spanning(types);
    passable_.assign(types.size(), false);
    guess_at_.assign(types.size(), kNoGuess);
    loop_at_.assign(types.size(), 0);
    if (g_.loop_decision_ != kNoDecision) {
      for (std::size_t i = 0; i + 2 < types.size(); ++i) {
        if (loop_starts_.has(types[i]) && loop_keywords_.has(types[i + 1])) {
          if (loop_with_opener(types, i + 2)) {
            loop_at_[i] = words_.loop.alt;
          } else if (types[i + 2] != words_.loop.not_block_next) {
            loop_at_[i] = words_.loop.block_alt;
          }
        } else if (loop_starts_.has(types[i]) && loop_block_keywords_.has(types[i + 1])) {
          loop_at_[i] = words_.loop.block_alt;
        }
      }
    }
    run_at_.assign(types.size(), kNoGuess);
    plain_to_line_end_.assign(types.size(), false);
    plain_to_block_.assign(types.size(), false);
    no_stop_after_.assign(types.size(), false);
    bool clear = true;
    for (std::size_t i = types.size(); i-- > 0;) {
      no_stop_after_[i] = clear;
      const std::size_t t = types[i];
      if (t == words_.line_end || t == antlr4::Token::EOF) {
        clear = true;
      } else if (run_stops_.has(t)) {
        clear = false;
      }
    }
    if (!g_.loop_again_alt_.empty()) {
      for (std::size_t i = types.size() - 1; i-- > 0;) {
        const std::size_t t = types[i];
        const bool plain = t != words_.line_end && t != antlr4::Token::EOF && !line_stops_.has(t) &&
                           !beginners_.has(t) && !run_enders_.has(t);
        // the text's end ends its last line (a function's text read alone ends without one)
        const bool ends_line = types[i + 1] == words_.line_end || types[i + 1] == antlr4::Token::EOF;
        plain_to_line_end_[i] = plain && (ends_line || plain_to_line_end_[i + 1]);
        const bool block_next = line_blocks_.has(types[i + 1]) ||
                                (words_.run_close != 0 && types[i + 1] == words_.run_close);
        plain_to_block_[i] = plain && (block_next || plain_to_block_[i + 1]);
      }
    }
    // Whether a keyword that ends a leading run stands at or after each token, before its line ends.
    bool ender_ahead = false;
    // The same before the first `run_close` at or after the token.
    bool ender_before_close = false;
    // The same before the first of each guess's `enders_before` token at or after the token,
    // kept for the guesses that have one.
    std::vector<bool> ender_before_stop(words_.guesses.size(), false);
    std::vector<std::size_t> stopped_guesses;
    for (std::size_t g = 0; g < words_.guesses.size(); ++g) {
      if (words_.guesses[g].enders_before != 0) stopped_guesses.push_back(g);
    }
    // The first stop of a leading run after each token (its line's end at the latest), and
    // whether a line opener stands after the token on its line.
    std::size_t next_stop = types.size() - 1;
    bool opener_ahead = false;
    definition_at_.assign(types.size(), false);
    object_definition_at_.assign(types.size(), false);
    if (words_.definition.keyword != 0) {
      for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i] != words_.definition.keyword) continue;
        object_definition_at_[i] = words_.definition.on_object != 0 && object_definition_at(types, i);
      }
    }
    opener_after_.assign(types.size(), false);
    const auto& definition = words_.definition;
    std::size_t next_close = types.size();  // the first ")" after the token
    // The first run ender of the line after each token, or none (npos).
    std::size_t first_ender = static_cast<std::size_t>(-1);
    for (std::size_t i = types.size(); i-- > 0;) {
      const std::size_t t = types[i];
      const bool plain_line_end =
          words_.plain_line_end && t == words_.line_end && i + 1 < types.size() &&
          !block_starts_.has(types[i + 1]) &&
          (first_ender == static_cast<std::size_t>(-1) || !value_takers_.has(types[first_ender - 1]));
      if (t == words_.line_end || t == antlr4::Token::EOF) first_ender = static_cast<std::size_t>(-1);
      if (run_enders_.has(t)) first_ender = i;
      if (definition.keyword != 0 && t == definition.keyword && i + 2 < types.size() &&
          definition_names_.has(types[i + 1]) && types[i + 2] == definition.open) {
        // the first ")" after the "("
        definition_at_[i] = next_close + 1 < types.size() && types[next_close + 1] != definition.equal;
      }
      if (definition.keyword != 0 && t == definition.close) next_close = i;
      run_at_[i] = leading_run_at(types, i, next_stop, opener_ahead);
      opener_after_[i] = opener_ahead;
      if (t == words_.line_end || t == antlr4::Token::EOF || run_stops_.has(t)) next_stop = i;
      if (t == words_.line_end || t == antlr4::Token::EOF) opener_ahead = false;
      if (words_.line_opener != 0 && t == words_.line_opener) opener_ahead = true;
      if (t == words_.line_end || t == antlr4::Token::EOF) ender_ahead = false;
      // (a value ender counts for the value taker right before it alone)
      const bool run_ender = run_enders_.has(t) && !value_enders_.has(t);
      const bool takes_value_ender =
          i + 1 < types.size() && value_takers_.has(t) && value_enders_.has(types[i + 1]);
      if (run_ender) ender_ahead = true;
      for (const std::size_t g : stopped_guesses) {
        if (run_ender) {
          ender_before_stop[g] = true;
        } else if (t == words_.line_end || t == antlr4::Token::EOF || t == words_.guesses[g].enders_before) {
          ender_before_stop[g] = false;
        }
      }
      if (t == words_.line_end || t == antlr4::Token::EOF || (words_.run_close != 0 && t == words_.run_close)) {
        ender_before_close = false;
      }
      if (run_ender) ender_before_close = true;
      const bool starts_run =
          takes_value_ender || (words_.run_close != 0 ? ender_before_close || opener_ahead : ender_ahead);
      passable_[i] = plain_line_end ||
                     (!starts_run && t != words_.line_end && t != antlr4::Token::EOF && !beginners_.has(t));
      for (std::size_t g = 0; guess_tokens_.has(t) && g < words_.guesses.size() && i + 1 < types.size(); ++g) {
        const auto& guess = words_.guesses[g];
        if (t == guess.token && (guess.next.empty() || holds_type(guess.next, types[i + 1])) &&
            !(guess.alone_on_line && (guess.enders_before == 0 ? ender_ahead : ender_before_stop[g] || opener_ahead))) {
          guess_at_[i] = g;
          break;
        }
      }
    }
    return true;
  }

  std::size_t own_prediction(std::size_t index, std::size_t decision,
                             antlr4::ParserRuleContext* /*outer_context*/) override {
    if (kAlwaysFast && getPredictionMode() != antlr4::atn::PredictionMode::SLL) {
      setPredictionMode(antlr4::atn::PredictionMode::SLL);
    }
    if (index >= passable_.size() || engines_[index]) return 0;
    const bool fast = getPredictionMode() == antlr4::atn::PredictionMode::SLL;
    const bool guessing = guessing_ && fast;
    if (fast && decision < g_.body_exit_alt_.size() && g_.body_exit_alt_[decision] != 0 &&
        types()[index] == words_.close.keyword && !opener_after_[index]) {
      return g_.body_exit_alt_[decision];
    }
    if (guessing && g_.two_token_decision_[decision] && index + 1 < types().size()) {
      return guessed(FirstTokenAlternatives::of(atn).lowest_alternative(decision, types()[index], types()[index + 1]));
    }
    if (decision < g_.close_decision_.size() && g_.close_decision_[decision]) {
      const auto& guards = words_.close.guards;
      const bool fast_close = getPredictionMode() == antlr4::atn::PredictionMode::SLL && index + 1 < types().size() &&
                              types()[index] == words_.close.keyword;
      if (!fast_close) return 0;
      const bool guarded = holds_type(guards, types()[index + 1]);
      if (!guarded) return 1;
      return no_stop_after_[index + 1] ? 2 : 0;
    }
    if (guessing && decision == g_.loop_decision_ && loop_at_[index] != 0) return guessed(loop_at_[index]);
    if (decision == g_.statement_decision_) {
      return guessing && run_at_[index] != kNoGuess ? guessed(g_.run_alts_[run_at_[index]]) : 0;
    }
    if (decision == g_.header_decision_) {
      return guessing && definition_at_[index] ? guessed(words_.definition.header_alt) : 0;
    }
    if (decision < g_.run_loop_keyword_.size() && g_.run_loop_keyword_[decision] != 0) {
      const std::size_t keyword_at = index + g_.run_loop_tail_[decision];
      if (!guessing || keyword_at >= types().size()) return 0;
      const std::size_t exit = g_.run_loop_exit_[decision];
      return guessed(types()[keyword_at] == g_.run_loop_keyword_[decision] ? exit : 3 - exit);
    }
    if (decision < g_.loop_again_alt_.size() && g_.loop_again_alt_[decision] != 0) {
      const bool again = plain_to_line_end_[index];
      if (guessing && !again && plain_to_block_[index]) return guessed(g_.loop_again_alt_[decision]);
      return fast && again ? g_.loop_again_alt_[decision] : 0;
    }
    if (decision < g_.loop_exit_alt_.size() && g_.loop_exit_alt_[decision] != 0) {
      // The loop's exit is its lowest alternative: wherever the fast stage parses the whole
      // text after taking it, the engine would have taken it too. It is guessed before any
      // token a statement may begin with, every token but a line end and the words that stop
      // a leading run: going on would take the later keywords of the line into the condition
      // (`x if a.any? do |p|`, `z if a unless b`), and the engine reads on to the end of the
      // block a `do` opens, or of the text, at each such token before it settles for the exit.
      const std::size_t t = types()[index];
      const bool stop = t == words_.line_end || t == antlr4::Token::EOF || run_stops_.has(t);
      return guessing && !stop ? guessed(g_.loop_exit_alt_[decision]) : 0;
    }
    if (decision >= g_.anything_alt_.size() || g_.anything_alt_[decision] == 0) return 0;
    if (passable_[index]) return g_.anything_alt_[decision];
    if (!guessing) return 0;
    if (guess_at_[index] != kNoGuess) {
      const std::size_t alt = g_.guess_alts_[decision][guess_at_[index]];
      if (words_.guesses[guess_at_[index]].lowest_first && lowest_first_alternative(decision, index) != alt) return 0;
      return guessed(alt);
    }
    if (run_at_[index] != kNoGuess && g_.run_alts_[run_at_[index]] != 0) return guessed(g_.statement_alt_[decision]);
    if (object_definition_at_[index]) return guessed(g_.object_definition_alt_[decision]);
    if (definition_at_[index]) return guessed(g_.definition_alt_[decision]);
    return 0;
  }

  // Whether the function scan's stops may be asked of token `index` of `input` (the text the
  // tables were made for), marked now where this is the first question about the text.
  bool body_stops_ready(const antlr4::TokenStream* input, std::size_t index) const {
    const std::vector<std::size_t>& t = types();
    if (words_.passed_body.close == 0 || input != this->input() || input != tables_for_ || index >= t.size()) return false;
    if (body_stop_.size() != t.size()) mark_body_stops(t);
    return true;
  }

  // Per token, the first token at or after it that keeps a method body holding it from being
  // passed over (LineChoiceWords::PassedBody): a holder, the close, the end of input, a
  // here-document opener or a data section's mark.
  void mark_body_stops(const std::vector<std::size_t>& types) const {
    const auto& body = words_.passed_body;
    const auto* stream = dynamic_cast<const antlr4::BufferedTokenStream*>(this->input());
    // The characters the tokens were lexed from (every token of a text has the same), or none.
    const LenientInputStream* chars =
        stream != nullptr && !tokens_of(*stream).empty()
            ? dynamic_cast<const LenientInputStream*>(tokens_of(*stream).front()->getInputStream())
            : nullptr;
    body_stop_.assign(types.size(), static_cast<std::uint32_t>(types.size() - 1));
    lines_end_.assign(types.size(), 0);
    top_lines_end_.assign(types.size(), 0);
    std::uint32_t stop = static_cast<std::uint32_t>(types.size() - 1);  // the end of input
    // The last line end before `stop`, and before the first stop of a body at the top: none
    // (0) where no lines before that stop may be passed (the end of input, a spanning one).
    std::uint32_t line_end = 0;
    std::uint32_t top_line_end = 0;
    bool top_passes = false;
    for (std::size_t i = types.size(); i-- > 0;) {
      const std::size_t t = types[i];
      const bool holds = t == body.close || t == antlr4::Token::EOF || body_holders_.has(t) ||
                         ((t == body.literal || t == body.name) &&
                          (chars == nullptr || holds_unread_text(*chars, *tokens_of(*stream)[i], t == body.literal)));
      if (holds) {
        stop = static_cast<std::uint32_t>(i);
        line_end = 0;
      }
      if (holds || top_holders_.has(t)) {
        top_line_end = 0;
        top_passes = t != antlr4::Token::EOF && !(body.spanning != 0 && t == body.spanning);
      }
      body_stop_[i] = stop;
      if (t == words_.line_end && line_end == 0 && types[stop] != antlr4::Token::EOF) {
        line_end = static_cast<std::uint32_t>(i);
      }
      if (t == words_.line_end && top_line_end == 0 && top_passes) top_line_end = static_cast<std::uint32_t>(i);
      lines_end_[i] = line_end;
      top_lines_end_[i] = top_line_end;
    }
  }

  // Whether `token`, a literal (`literal`) or a name lexed from `chars`, is a here-document
  // opener or a string that holds one, or a data section's mark at its line's start: true
  // where its characters cannot be read.
  static bool holds_unread_text(const LenientInputStream& chars, const antlr4::Token& token, bool literal) {
    const std::size_t start = token.getStartIndex();
    const std::size_t stop = token.getStopIndex();
    if (!literal && (token.getCharPositionInLine() != 0 || stop - start != 6)) return false;
    if (start > stop || stop >= chars.text().size()) return true;
    const std::u32string_view text = chars.text().substr(start, stop - start + 1);
    if (literal) return text.find(U"<<") != std::u32string_view::npos;
    return text == U"__END__";
  }

  // Marks the tokens whose choices are the engine's where a construct may run over lines
  // (`spanning`): from the line start of the name before `spanning_after` up to the token after
  // the spanning one.
  void mark_spanning(const std::vector<std::size_t>& types) {
    engines_.assign(types.size(), false);
    if (words_.spanning == 0) return;
    for (std::size_t i = 0; i + 1 < types.size(); ++i) {
      if (types[i] != words_.spanning) continue;
      if (words_.spanning_before != 0 && types[i + 1] != words_.spanning_before) continue;
      std::size_t j = i;
      while (j > 0 && types[j - 1] == words_.line_end) --j;
      if (j == 0 || types[j - 1] != words_.spanning_after) continue;
      // the name may stand on a line of its own before the "=" too
      std::size_t from = j - 1;
      while (from > 0 && types[from - 1] == words_.line_end) --from;
      if (from > 0) --from;
      while (from > 0 && types[from - 1] != words_.line_end) --from;
      std::fill(engines_.begin() + static_cast<std::ptrdiff_t>(from), engines_.begin() + static_cast<std::ptrdiff_t>(i + 2),
                true);
    }
  }

  std::size_t guessed(std::size_t alt) {
    if (alt != 0) guessed_ = true;
    return alt;
  }

  // Whether the loop condition from token `from` reaches the loop's opener: one token or more
  // since the last line end, every line before it ending with the continuation.
  bool loop_with_opener(const std::vector<std::size_t>& types, std::size_t from) const {
    const auto& loop = words_.loop;
    std::size_t taken = 0;
    for (std::size_t j = from; j < types.size(); ++j) {
      const std::size_t t = types[j];
      if (t == loop.opener) return taken > 0;
      if (t == words_.line_end) {
        if (types[j - 1] != loop.continuation) return false;
        taken = 0;
        continue;
      }
      if (t == antlr4::Token::EOF || holds_type(loop.stops, t)) return false;
      ++taken;
    }
    return false;
  }

  // Whether the definition keyword at `i` begins a method of an object (Definition).
  bool object_definition_at(const std::vector<std::size_t>& types, std::size_t i) const {
    const auto& definition = words_.definition;
    if (i + 3 >= types.size() || !holds_type(definition.receivers, types[i + 1])) return false;
    const bool named = types[i + 2] == definition.name_after;
    if (named && types[i + 3] == definition.equal) return false;
    const bool on_operator = !named && definition.receiver_dot != 0 && types[i + 2] == definition.receiver_dot &&
                             operator_starts_.has(types[i + 3]);
    if (!named && !on_operator) return false;
    int depth = 0;
    for (std::size_t j = i + 3; j + 1 < types.size() && types[j] != words_.line_end; ++j) {
      if (types[j] == definition.close && types[j + 1] == definition.equal) return false;
      if (types[j] == definition.open) ++depth;
      if (types[j] == definition.close) --depth;
    }
    // Parameters that go on over lines might be followed by "=" on a later one.
    return !on_operator || depth <= 0;
  }

  // The leading run guessed at token `i`, or kNoGuess; `stop` is the first stop after it.
  std::size_t leading_run_at(const std::vector<std::size_t>& types, std::size_t i, std::size_t first_stop,
                             bool opener_after) const {
    const std::size_t t = types[i];
    if (first_stop <= i || t == words_.line_end || t == antlr4::Token::EOF || run_stops_.has(t) ||
        beginners_.has(t)) {
      return kNoGuess;
    }
    const std::size_t keyword = types[first_stop];
    if (!run_enders_.has(keyword)) return kNoGuess;
    const bool taken_value = value_takers_.has(types[first_stop - 1]);
    for (std::size_t r = 0; r < words_.leading_runs.size(); ++r) {
      const auto& run = words_.leading_runs[r];
      if (keyword == run.keyword && !(run.no_opener_after && opener_after) && (run.after_value_taker || !taken_value)) {
        return r;
      }
    }
    return kNoGuess;
  }

  // Whether `decision` chooses between the close keyword alone (its first alternative) and the
  // guarded close (its second), each the last step of its rule.
  bool closes_with_guard(const antlr4::atn::ATNState& decision) const {
    if (decision.transitions.size() != 2) return false;
    // the state an alternative's first step leaves from, past the block start's epsilon steps
    const auto step_of = [](const antlr4::atn::ATNState* state) -> const antlr4::atn::Transition* {
      for (int hops = 0; hops < 4 && state->transitions.size() == 1; ++hops) {
        const antlr4::atn::Transition* t = state->transitions[0];
        if (!t->isEpsilon() || t->getSerializationType() == antlr4::atn::Transition::RULE) return t;
        state = t->target;
      }
      return nullptr;
    };
    // whether only epsilon steps lead from `state` to its rule's end
    const auto ends_rule = [](antlr4::atn::ATNState* state) {
      for (int hops = 0; hops < 8; ++hops) {
        if (state->getStateType() == antlr4::atn::ATNState::RULE_STOP) return true;
        if (state->transitions.size() != 1 || !state->transitions[0]->isEpsilon() ||
            state->transitions[0]->getSerializationType() == antlr4::atn::Transition::RULE) {
          return false;
        }
        state = state->transitions[0]->target;
      }
      return false;
    };
    const antlr4::atn::Transition* plain = step_of(decision.transitions[0]->target);
    const antlr4::atn::Transition* guarded = step_of(decision.transitions[1]->target);
    if (plain == nullptr || guarded == nullptr || plain->getSerializationType() != antlr4::atn::Transition::ATOM ||
        guarded->getSerializationType() != antlr4::atn::Transition::RULE) {
      return false;
    }
    const auto* atom = static_cast<const antlr4::atn::AtomTransition*>(plain);
    const auto* call = static_cast<const antlr4::atn::RuleTransition*>(guarded);
    return atom->_label == words_.close.keyword && call->target->ruleIndex == words_.close.guarded &&
           ends_rule(atom->target) && ends_rule(call->followState);
  }

  // The alternative (0 or 1) that leaves `loop`, a greedy two-way loop of one of `rules` (a `+`
  // loop decides after its first go, a `*` loop before each), or 2 for any other decision.
  static std::size_t greedy_loop_exit(antlr4::atn::DecisionState& loop, const std::vector<std::size_t>& rules) {
    const auto kind = loop.getStateType();
    if ((kind != antlr4::atn::ATNState::PLUS_LOOP_BACK && kind != antlr4::atn::ATNState::STAR_LOOP_ENTRY) ||
        loop.nonGreedy || loop.transitions.size() != 2 || !holds_type(rules, loop.ruleIndex)) {
      return 2;
    }
    for (std::size_t alt = 0; alt < 2; ++alt) {
      if (loop.transitions[alt]->target->getStateType() == antlr4::atn::ATNState::LOOP_END) return alt;
    }
    return 2;
  }

  // The decision that goes round the loop `rule` begins with (a `*` loop's entry, a `+` loop's
  // way back), or kNoDecision.
  static std::size_t first_loop_of(const antlr4::atn::ATN& atn, std::size_t rule) {
    const antlr4::atn::ATNState* state = atn.ruleToStartState[rule];
    for (int hops = 0; hops < 4 && state->transitions.size() == 1 && state->transitions[0]->isEpsilon(); ++hops) {
      state = state->transitions[0]->target;
      if (const auto* star = dynamic_cast<const antlr4::atn::StarLoopEntryState*>(state)) {
        return static_cast<std::size_t>(star->decision);
      }
      if (const auto* plus = dynamic_cast<const antlr4::atn::PlusBlockStartState*>(state)) {
        return static_cast<std::size_t>(plus->loopBackState->decision);
      }
    }
    return kNoDecision;
  }

  // The alternative of a decision whose first step calls `rule`, or 0.
  static std::size_t alt_calling(const antlr4::atn::ATNState& decision, std::size_t rule) {
    for (std::size_t alt = 0; alt < decision.transitions.size(); ++alt) {
      if (calls_first(*decision.transitions[alt]->target, rule)) return alt + 1;
    }
    return 0;
  }

  // Whether the only step from `start` calls `rule`.
  static bool calls_first(const antlr4::atn::ATNState& start, std::size_t rule) {
    return start.transitions.size() == 1 &&
           start.transitions[0]->getSerializationType() == antlr4::atn::Transition::RULE &&
           start.transitions[0]->target->ruleIndex == rule;
  }

  static constexpr std::size_t kNoGuess = static_cast<std::size_t>(-1);

  // Entry `d` of a table per decision, the table grown to hold it (new entries `fill`).
  template <class T>
  static void set_at(std::vector<T>& table, std::size_t d, std::type_identity_t<T> value,
                     std::type_identity_t<T> fill = T{}) {
    if (d >= table.size()) table.resize(d + 1, fill);
    table[d] = value;
  }

  // The words of the grammar, looked up once a process (a small file's parse spent a tenth of
  // its time on that) and copied for each parse, whose loops read them token by token.
  struct WordsOf {
    explicit WordsOf(antlr4::Parser* parser) : words(Words::get(parser)) {}
    const LineChoiceWords words;
  };
  LineChoiceWords words_;
  // The word lists of `words_` as sets
  TokenTypeSet loop_starts_, loop_keywords_, loop_block_keywords_, run_stops_, line_stops_, beginners_, run_enders_,
      line_blocks_, block_starts_, value_takers_, definition_names_, operator_starts_, value_enders_,
      body_holders_, top_holders_;
  // The token types some guess begins at: the guesses are weighed at those tokens alone.
  TokenTypeSet guess_tokens_;
  // What the constructor reads from the grammar's ATN: the same for every parser of it, read
  // by the first one made and copied by the others (a parse makes one each).
  struct GrammarTables {
    std::vector<std::size_t> anything_alt_;
    std::vector<std::vector<std::size_t>> guess_alts_;  // per decision, per guess
    std::vector<std::size_t> statement_alt_;  // per decision
    std::size_t statement_decision_ = kNoDecision;
    std::size_t loop_decision_ = kNoDecision;
    std::vector<std::size_t> run_alts_;  // per leading run
    std::vector<std::size_t> loop_exit_alt_;  // per decision
    std::vector<std::size_t> loop_again_alt_;  // per decision
    std::vector<std::size_t> run_loop_keyword_;  // per decision
    std::vector<std::size_t> run_loop_exit_;  // per decision
    std::vector<std::size_t> run_loop_tail_;  // per decision
    std::vector<std::size_t> definition_alt_;  // per decision
    std::size_t header_decision_ = kNoDecision;
    std::vector<std::size_t> object_definition_alt_;  // per decision
    std::vector<bool> close_decision_;  // per decision
    std::vector<std::size_t> body_exit_alt_;  // per decision
    std::vector<bool> two_token_decision_;  // per decision
  };
  GrammarTables g_;
  // The tables as the first parser of the grammar read them.
  struct ReadTables {
    ReadTables(const LineChoicePredictions& predictions, const antlr4::atn::ATN& atn) {
      predictions.read_grammar(atn, tables);
    }
    GrammarTables tables;
  };
  TokenFlags passable_;
  std::vector<std::size_t> guess_at_;
  std::vector<std::size_t> loop_at_;  // per token: the loop's alternative guessed after it, or 0
  std::vector<std::size_t> run_at_;
  TokenFlags plain_to_line_end_;  // per token
  TokenFlags plain_to_block_;  // per token: plain tokens up to one of `line_blocks` on its line
  TokenFlags no_stop_after_;  // per token: none of `run_stops` after it on its line
  TokenFlags definition_at_;
  TokenFlags object_definition_at_;  // per token
  TokenFlags opener_after_;  // per token: a line opener after it on its line
  // per token: the first at or after it that a passed body cannot hold (mark_body_stops),
  // found at the first question about the text
  mutable std::vector<std::uint32_t> body_stop_;
  // per token: the line end before which plain lines that begin there end (plain_lines_end), 0
  // for none
  mutable std::vector<std::uint32_t> lines_end_;
  mutable std::vector<std::uint32_t> top_lines_end_;  // the same in a body at the top
  TokenFlags engines_;  // per token: every choice there is the engine's
  bool guessing_ = true;
  bool guessed_ = false;
  // The stream the per-token tables were built for.
  const antlr4::TokenStream* tables_for_ = nullptr;
};

}  // namespace hotspots_lumora::languages::ruby
