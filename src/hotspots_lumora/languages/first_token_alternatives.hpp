#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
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
  std::vector<std::optional<Tokens>> within_;
  std::vector<std::optional<Tokens>> follows_;
};

}  // namespace hotspots_lumora::languages
