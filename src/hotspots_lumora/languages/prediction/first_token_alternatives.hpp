#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

// The alternative of a decision that alone can begin with the next token, read from the
// grammar. The engine's fast prediction reads the text after the end of the decision's rule as
// any caller of the rule would (and after the caller's end, as any caller of that), and where
// one alternative alone can take the next token that way, its first step leaves only that one
// and it answers with it, whatever follows. Before that step it builds the decision's start
// state, whose closure runs through every caller of every rule the decision can end in: most
// of a cold parse's cost at decisions settled by their first token. The same sets read from the
// grammar's own next-token sets cost a fraction of that, once per decision in a process, and
// give the same answer. Where several alternatives (or none) can take the token, at the end of
// the text and in left-recursive rules the answer is 0: the engine's. A path through a semantic
// predicate may be cut off by it, which the engine finds out by evaluating it: a token reached
// through one counts against every other alternative, but answers for its own only where that
// alternative also reaches it on a path free of predicates.
class FirstTokenAlternatives {
 public:
  // The tables of `atn`'s decisions, shared by every parser of that grammar.
  static FirstTokenAlternatives& of(const antlr4::atn::ATN& atn);

  explicit FirstTokenAlternatives(const antlr4::atn::ATN& atn);

  // The only alternative of `decision` that can begin with a token of `type`, or 0.
  std::size_t only_alternative(std::size_t decision, std::size_t type);

  // The same for a decision that the next two tokens settle: the only alternative that can
  // begin with a token of `first` followed by one of `second`, or 0. After the first token
  // the fast prediction carries each alternative's readings on from where that token left
  // them, with their calls, evaluating no predicate; where one alternative alone can take the
  // second token, every reading it holds after it is that alternative's, and it answers with
  // it. It cannot have stopped at the first token instead: a conflict stops it there only where
  // every state it holds is held for two alternatives or more, and the state that takes the
  // second token for the one alternative would then be another's as well. A predicate before
  // the first token, on a reading that takes it, leaves the answer to the engine.
  std::size_t only_alternative(std::size_t decision, std::size_t first, std::size_t second);

  // A guess for a decision the next two tokens leave open: the lowest alternative that can
  // begin with `first` followed by `second`, where the fast prediction cannot stop at the first
  // token (some second token is taken by one alternative alone, so a state it holds there is
  // one alternative's) or where that alternative is also the lowest that can begin with
  // `first` (stopping there, it answers with that one), or 0. The fast prediction, reading on,
  // answers with the lowest alternative it still holds when it stops; every lower one is gone
  // after the second token, so where this one's reading goes on to the end of the text, its
  // answer is this one.
  std::size_t lowest_alternative(std::size_t decision, std::size_t first, std::size_t second);

  // The lowest alternative of `decision` that can begin with a token of `type`, or 0 (none
  // takes it, a reading takes it behind a predicate, or the rule is left-recursive). Every lower
  // alternative is gone once the fast prediction has taken that token. Where a parse of the
  // whole text goes through this one's reading, that reading stays among those the prediction
  // holds until it stops, so it answers with this one: alone, or as the lowest it holds at a
  // conflict. A language that can tell from its tables that such a parse exists has the
  // engine's answer without running it.
  std::size_t lowest_first_alternative(std::size_t decision, std::size_t type);

 private:
  // A set of token types, and whether the end of the rule can be reached before any token; the
  // same for the paths free of predicates alone (`plain`, `reaches_end_plain`).
  struct Tokens {
    std::vector<std::uint64_t> bits;
    std::vector<std::uint64_t> plain;
    bool reaches_end = false;
    bool reaches_end_plain = false;
  };

  const std::vector<std::uint16_t>& table(std::size_t decision);
  // The first token's answer for a two-token lookup: 0 (the engine's), the one alternative
  // that takes it, or several (0xffff).
  std::size_t first_of_two(std::size_t decision, std::size_t first, std::size_t second);
  // Per token type, the one alternative of `decision` that can take it after `first`.
  const std::vector<std::uint16_t>& second_table(std::size_t decision, std::size_t first);
  // Per token type after `first`, the alternatives of `decision` that can take it (bit a - 1 for
  // alternative a; empty where the readings are unknown); built with second_table.
  const std::vector<std::uint64_t>& second_alternatives(std::size_t decision, std::size_t first);
  // A state to go on from and the states to go on from after its rule ends, innermost last;
  // with none, what follows any call of the rule.
  struct Position {
    antlr4::atn::ATNState* state;
    std::vector<antlr4::atn::ATNState*> returns;
  };
  // Where the readings from `start` stand after taking a token of `type`; false where one of
  // them takes it behind a predicate, or they run too deep.
  bool positions_after(antlr4::atn::ATNState* start, std::size_t type, std::vector<Position>& after) const;
  // The tokens that can come next from `at`.
  std::vector<std::uint64_t> next_from(const Position& at);
  // The tokens that can come first from `state` on, within its rule (a rule it calls taking
  // its own first tokens, and what follows the call where it can take none).
  const Tokens& within_rule(antlr4::atn::ATNState* state);
  // The tokens a rule can begin with, and whether it can take none.
  const Tokens& first_of(std::size_t rule);
  // The tokens that can follow `rule` in the text, read as the fast prediction reads past its end.
  const Tokens& follow_of(std::size_t rule);
  // Adds `from` to `to`; with `guarded`, none of it as plain.
  void add(Tokens& to, const Tokens& from, bool guarded) const;

  const antlr4::atn::ATN& atn_;
  std::size_t words_;
  std::mutex mutex_;
  // Per decision, once asked: per token type, its one alternative (0: none or several).
  std::vector<std::optional<std::vector<std::uint16_t>>> tables_;
  // The same tables once built, read without the lock: a built table never changes, and the
  // one-token answer is asked at nearly every decision of every parse, on every worker.
  std::vector<std::atomic<const std::vector<std::uint16_t>*>> published_;
  // Per decision and first token, once asked: the second-token tables.
  std::map<std::pair<std::size_t, std::size_t>, std::vector<std::uint16_t>> seconds_;
  std::map<std::pair<std::size_t, std::size_t>, std::vector<std::uint64_t>> second_alts_;
  // The second-token tables that the two-token answer reads, once built, read without the
  // lock as the one-token tables are: per decision that needs one, a row by first token type.
  using PublishedSeconds = std::atomic<const std::vector<std::uint16_t>*>;
  std::vector<std::atomic<PublishedSeconds*>> published_seconds_;
  std::vector<std::unique_ptr<PublishedSeconds[]>> seconds_rows_;
  // Per decision and first token, once asked: the alternatives that can take it (bit a - 1).
  std::map<std::pair<std::size_t, std::size_t>, std::uint64_t> first_alts_;
  std::vector<std::optional<Tokens>> within_;
  std::vector<std::optional<Tokens>> follows_;
};

}  // namespace hotspots_lumora::languages
