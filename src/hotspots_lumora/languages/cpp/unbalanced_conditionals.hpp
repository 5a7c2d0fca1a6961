#pragma once

// Which conditionals inside a C or C++ function body are read where they stand.
//
// A body passes over the first branch of a conditional as one unit: its braces do not count,
// as each branch opens or closes what the others do (`#if A` `if (a) {` `#else` `{` `#endif`),
// and the branches after it are read. A conditional of one branch whose braces do not pair
// within it closes or opens a brace of the code around it: most often one opened by a branch
// of an earlier conditional each of whose branches opens one, closed once under a condition
// that holds for all of them. Passed over, its brace was lost and the body ran on to the end
// of the file. Such a conditional is read in place instead, its braces counted: its opening
// directive is given a token type of its own before the parse, so that no decision has to
// look through the branch to tell the two readings apart. One whose braces pair within it
// reads the same either way and keeps being passed over.
//
// The nesting measure's #else-side reading passes over every #if branch just so, and such a
// conditional left the brace of an #elif branch before it open there; it reads the conditional
// in place in both readings too, marked the same way, in its one-pass scan and its grammar.

#include <cstddef>
#include <limits>
#include <typeinfo>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"

namespace hotspots_lumora::languages {

// The token types the choice needs, of one C-family token set. A set without a linkage-block
// head (the nesting lexer's) names kNoType for it.
inline constexpr std::size_t kNoType = std::numeric_limits<std::size_t>::max();

// Whether a token opens a brace: an opening brace, or a linkage-block head where the set has one
// (kNoType is also the type an end of input may carry). `t` holds the types where a set's are
// known only when its parser is made; a set of static types needs none.
template <class Types>
constexpr bool opens_brace(std::size_t type, const Types& t = {}) {
  return type == t.OPEN || (t.BLOCK_HEAD != kNoType && type == t.BLOCK_HEAD);
}

// Whether a token opens a conditional: its opening directive, or one marked to be read in place.
template <class Types>
constexpr bool opens_conditional(std::size_t type, const Types& t = {}) {
  return type == t.IF || type == t.IFDEF || type == t.IFNDEF || type == t.IN_PLACE;
}

template <class Recognizer>
struct RecognizerConditionalTypes {
  static constexpr std::size_t IF = Recognizer::PRE_PROC_IF, IFDEF = Recognizer::PRE_PROC_IFDEF,
                               IFNDEF = Recognizer::PRE_PROC_IFNDEF, IN_PLACE = Recognizer::PRE_PROC_IN_PLACE,
                               ELSE = Recognizer::PRE_PROC_ELSE, ELIF = Recognizer::PRE_PROC_ELIF,
                               ENDIF = Recognizer::PRE_PROC_ENDIF, OPEN = Recognizer::LeftBrace,
                               CLOSE = Recognizer::RightBrace,
                               BLOCK_HEAD = Recognizer::EXTERN_C;  // carries its block's opening brace
};

// The first branch of the conditional opened at position `at` of `type_at` (0 .. count - 1),
// the conditionals inside it nesting: its braces (opened less closed), whether it closes one
// opened before it, and the place of the #else, #elif or #endif that ends it (`count` where
// none does), with whether that is its #endif.
struct BranchBraces {
  long braces = 0;
  std::size_t end = 0;
  bool unpaired = false;
  bool single = false;
};

template <class Types, class TypeAt>
BranchBraces branch_braces(TypeAt type_at, std::size_t count, std::size_t at, const Types& t = {}) {
  int depth = 0;
  BranchBraces b{0, count};
  for (std::size_t k = at + 1; k < count; ++k) {
    const std::size_t type = type_at(k);
    if (opens_conditional(type, t)) {
      ++depth;
    } else if (type == t.ELSE || type == t.ELIF || type == t.ENDIF) {
      if (depth == 0) {
        b.end = k;
        b.single = type == t.ENDIF;
        break;
      }
      if (type == t.ENDIF) --depth;
    } else if (opens_brace(type, t)) {
      ++b.braces;
    } else if (type == t.CLOSE && --b.braces < 0) {
      b.unpaired = true;
    }
  }
  return b;
}

// Calls `mark(i)` for the opening directive of every conditional of a single branch (no #else
// or #elif of its own before its #endif) whose braces do not pair within it; one left open at
// the end of the text is passed over as before. One outside every brace, or right inside an
// extern "C" block, is no body's and keeps its type: there conditionals are read by their
// directives.
//
// Read in place, a branch that no configuration compiles (`#if 0` `}` `#endif`, code kept for
// later) closed the body around it, or opened a brace nothing closed. Which reading the code
// around it needs shows in the braces of the whole text as a body counts them (the first branch
// of a conditional with more branches passed over, every such conditional read in place): where
// they pair only without this conditional's branch, or only without all of them, it is passed
// over as a branch whose braces pair; everywhere else it is read in place.
template <class Types, class TypeAt, class Mark>
void for_conditionals_read_in_place(TypeAt type_at, std::size_t count, Mark mark) {
  // Per opening directive, whether its conditional has more than one branch.
  std::vector<char> branches(count, 0);
  bool any = false;  // a conditional opens at all: without one nothing is marked
  {
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t type = type_at(i);
      if (opens_conditional<Types>(type)) {
        open.push_back(i);
        any = true;
      }
      if ((type == Types::ELSE || type == Types::ELIF) && !open.empty()) branches[open.back()] = 1;
      if (type == Types::ENDIF && !open.empty()) open.pop_back();
    }
  }
  if (!any) return;
  struct Candidate {
    std::size_t at;
    long braces;
    bool in_passed_branch;
  };
  std::vector<Candidate> candidates;
  std::vector<bool> in_block;  // per open brace: a brace block (not an extern "C" one)
  std::vector<bool> passes;    // per open conditional: in a body, in its first branch of several
  std::size_t passing = 0;
  long balance = 0;
  // The #endif of the outermost such branch the walk is in: its braces open and close no body
  // for telling where the conditionals after them stand, whichever way it is read.
  std::size_t unpaired_until = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t type = type_at(i);
    if (opens_brace<Types>(type) || type == Types::CLOSE) {
      if (passing == 0) balance += type == Types::CLOSE ? -1 : 1;
      if (i < unpaired_until) continue;
      if (type == Types::CLOSE) {
        if (!in_block.empty()) in_block.pop_back();
      } else {
        in_block.push_back(type == Types::OPEN);
      }
      continue;
    }
    if (type == Types::ELSE || type == Types::ELIF || type == Types::ENDIF) {
      if (passes.empty()) continue;
      if (passes.back()) --passing;
      passes.back() = false;
      if (type == Types::ENDIF) passes.pop_back();
      continue;
    }
    if (!opens_conditional<Types>(type)) continue;
    const bool in_body = !in_block.empty() && in_block.back();
    // One marked before is read in place already (its branch is single).
    if (in_body) {
      const BranchBraces branch = branch_braces<Types>(type_at, count, i);
      if (type == Types::IN_PLACE || (branch.single && (branch.unpaired || branch.braces != 0))) {
        if (type != Types::IN_PLACE) candidates.push_back({i, branch.braces, passing != 0});
        if (i >= unpaired_until) unpaired_until = branch.end;
      }
    }
    const bool passed = in_body && branches[i] != 0;
    passes.push_back(passed);
    if (passed) ++passing;
  }
  long all = 0;
  for (const Candidate& c : candidates)
    if (!c.in_passed_branch) all += c.braces;
  const bool pass_all = balance != 0 && balance == all;
  for (const Candidate& c : candidates) {
    const bool passed = !c.in_passed_branch && balance != 0 && (pass_all || balance == c.braces);
    if (!passed) mark(c.at);
  }
}

// A definition whose heads stand in a conditional's branches (`#if A` `int f(a) {` `#else`
// `int f(b) {` `#endif` ... `}`) opens its body once in each branch, and one body closes them
// all. Read as written the first head's body never closes. For a conditional outside every
// brace whose first branch opens one brace, calls `unopen(i)` for the brace each later branch
// leaves open where that branch too opens exactly one: read without them, the first head's
// definition holds the other branches, as the function scan names it by its first head.
template <class Types, class TypeAt, class Unopen>
void for_later_branch_heads(TypeAt type_at, std::size_t count, Unopen unopen) {
  struct Conditional {
    long depth_at_if;
    long depth_after_first = -1;  // once the first branch ended
    std::vector<std::size_t> open;  // the braces the current later branch left open
  };
  std::vector<Conditional> conditionals;
  long depth = 0;
  // A later branch has ended: its one open brace, where the first branch opened one too.
  const auto end_later_branch = [&](Conditional& c) {
    if (c.depth_at_if == 0 && c.depth_after_first == 1 && c.open.size() == 1 && depth == 2) {
      unopen(c.open.front());
      depth = 1;
    }
    c.open.clear();
  };
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t type = type_at(i);
    if (opens_conditional<Types>(type)) {
      conditionals.push_back({depth});
    } else if ((type == Types::ELSE || type == Types::ELIF || type == Types::ENDIF) && !conditionals.empty()) {
      Conditional& c = conditionals.back();
      if (c.depth_after_first < 0) {
        c.depth_after_first = depth;
      } else {
        end_later_branch(c);
      }
      if (type == Types::ENDIF) conditionals.pop_back();
    } else if (type == Types::OPEN || type == Types::BLOCK_HEAD) {
      ++depth;
      if (!conditionals.empty() && conditionals.back().depth_after_first >= 0) conditionals.back().open.push_back(i);
    } else if (type == Types::CLOSE) {
      --depth;
      if (!conditionals.empty() && !conditionals.back().open.empty()) conditionals.back().open.pop_back();
    }
  }
}

// The filled stream `input` is, or null: a parse's own stream told by the address of its type
// (each class has one type object in the program), which spares the cast's walk up the stream's
// classes comparing their names; any other stream cast.
inline antlr4::BufferedTokenStream* buffered_stream(antlr4::TokenStream* input) {
  if (input != nullptr && &typeid(*input) == &typeid(ParseTokenStream)) return static_cast<ParseTokenStream*>(input);
  return dynamic_cast<antlr4::BufferedTokenStream*>(input);
}

// Gives each token that `find` (for_later_branch_heads, for_conditionals_read_in_place or a
// finder alike, over the token types of a C-family token set) names in the tokens of `input` the
// type `type`.
template <class Find>
void retype_found(antlr4::TokenStream* input, Find find, std::size_t type) {
  auto* stream = buffered_stream(input);
  if (stream == nullptr) return;
  const std::vector<antlr4::Token*>& tokens = stream->getTokens();
  find([&](std::size_t k) { return tokens[k]->getType(); }, tokens.size(), [&](std::size_t k) {
    if (auto* writable = dynamic_cast<antlr4::WritableToken*>(tokens[k])) writable->setType(type);
  });
}

// Gives the brace each later branch of such a conditional leaves open the type ANY_CHAR.
template <class Recognizer>
void unopen_later_branch_heads(antlr4::TokenStream* input) {
  using Types = RecognizerConditionalTypes<Recognizer>;
  retype_found(
      input,
      [](auto type_at, std::size_t count, auto unopen) { for_later_branch_heads<Types>(type_at, count, unopen); },
      Recognizer::ANY_CHAR);
}

// Gives the opening directive of every such conditional the type PRE_PROC_IN_PLACE (of `Types`,
// by default the recognizer's own). Marking twice marks the same.
template <class Recognizer, class Types = RecognizerConditionalTypes<Recognizer>>
void mark_conditionals_read_in_place(antlr4::TokenStream* input) {
  retype_found(
      input,
      [](auto type_at, std::size_t count, auto mark) { for_conditionals_read_in_place<Types>(type_at, count, mark); },
      Types::IN_PLACE);
}

}  // namespace hotspots_lumora::languages
