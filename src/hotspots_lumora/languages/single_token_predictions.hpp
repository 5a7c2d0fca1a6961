#pragma once

// The choices of a grammar that the next token decides alone, read from the grammar's
// network of states instead of from the prediction engine.
//
// In a fresh process the engine builds every prediction state it reaches from nothing: each
// costs a closure over the configurations of the whole grammar (some 400,000 instructions a
// state for the JavaScript/TypeScript function scan), and most of the decisions a parse meets
// are decided by their first token. Where only one alternative of a decision can begin with
// the next token, counting the paths through rules that may end (the rules around it, as the
// fast stage reads them), and that alternative reaches that token on a path free of
// predicates (the engine collects predicates only before the first token), the fast (SLL)
// stage of the engine answers that alternative after reading that one token, whatever
// follows: the answer is taken from here.
// Everywhere else (several alternatives, a path only through predicates, a decision of
// precedence, the end of input), and in the full-context stage, the engine answers.
//
// The answers are worked out per decision and token type at their first use and kept for the
// process's life, one table per grammar; all ANTLR work runs under the parse lock.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

class SingleTokenAlternatives {
 public:
  explicit SingleTokenAlternatives(const antlr4::atn::ATN& atn);

  // The alternative the fast stage predicts for `decision` before a token of `type` when that
  // token decides it alone; 0 where the engine is to answer.
  std::size_t alternative(std::size_t decision, std::size_t type);

 private:
  struct Decision {
    bool prepared = false;
    bool answerable = false;
    // Per alternative, the token types it can begin with (index: type), and for each of
    // those, per type, the answer once known.
    std::vector<std::vector<bool>> first;
    std::vector<std::uint16_t> answers;
  };

  void prepare(std::size_t decision, Decision& d);
  bool free_path_through(std::size_t decision, std::size_t alt, std::size_t type) const;

  const antlr4::atn::ATN& atn_;
  std::size_t max_type_;
  std::vector<Decision> decisions_;
};

// The table of the grammar of `atn`, for the process's life.
SingleTokenAlternatives& single_token_alternatives(const antlr4::atn::ATN& atn);

}  // namespace hotspots_lumora::languages
