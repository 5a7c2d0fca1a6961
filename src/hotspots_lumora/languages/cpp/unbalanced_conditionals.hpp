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
#include <vector>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

// The token types the choice needs, of one C-family token set. A set without a linkage-block
// head (the nesting lexer's) names kNoType for it.
inline constexpr std::size_t kNoType = std::numeric_limits<std::size_t>::max();

template <class Recognizer>
struct RecognizerConditionalTypes {
  static constexpr std::size_t IF = Recognizer::PRE_PROC_IF, IFDEF = Recognizer::PRE_PROC_IFDEF,
                               IFNDEF = Recognizer::PRE_PROC_IFNDEF, IN_PLACE = Recognizer::PRE_PROC_IN_PLACE,
                               ELSE = Recognizer::PRE_PROC_ELSE, ELIF = Recognizer::PRE_PROC_ELIF,
                               ENDIF = Recognizer::PRE_PROC_ENDIF, OPEN = Recognizer::LeftBrace,
                               CLOSE = Recognizer::RightBrace,
                               BLOCK_HEAD = Recognizer::EXTERN_C;  // carries its block's opening brace
};

// Whether the conditional opened at position `at` of `type_at` (0 .. count - 1) has a single
// branch (no #else or #elif of its own before its #endif) whose braces do not pair within it.
// A conditional left open at the end of the text is passed over as before.
template <class Types, class TypeAt>
bool reads_conditional_in_place(TypeAt type_at, std::size_t count, std::size_t at) {
  int depth = 0;
  long braces = 0;
  bool unpaired = false;
  for (std::size_t k = at + 1; k < count; ++k) {
    const std::size_t type = type_at(k);
    if (type == Types::IF || type == Types::IFDEF || type == Types::IFNDEF || type == Types::IN_PLACE) {
      ++depth;
    } else if (type == Types::ELSE || type == Types::ELIF) {
      if (depth == 0) return false;
    } else if (type == Types::ENDIF) {
      if (depth == 0) return unpaired || braces != 0;
      --depth;
    } else if (type == Types::OPEN || type == Types::BLOCK_HEAD) {
      ++braces;
    } else if (type == Types::CLOSE) {
      if (--braces < 0) unpaired = true;
    }
  }
  return false;
}

// Calls `mark(i)` for the opening directive of every such conditional. One outside every
// brace, or right inside an extern "C" block, is no body's and keeps its type: there
// conditionals are read by their directives.
template <class Types, class TypeAt, class Mark>
void for_conditionals_read_in_place(TypeAt type_at, std::size_t count, Mark mark) {
  std::vector<bool> in_block;  // per open brace: a brace block (not an extern "C" one)
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t type = type_at(i);
    if (type == Types::OPEN || type == Types::BLOCK_HEAD) in_block.push_back(type == Types::OPEN);
    if (type == Types::CLOSE && !in_block.empty()) in_block.pop_back();
    if (in_block.empty() || !in_block.back()) continue;
    if (type != Types::IF && type != Types::IFDEF && type != Types::IFNDEF) continue;
    if (reads_conditional_in_place<Types>(type_at, count, i)) mark(i);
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
    if (type == Types::IF || type == Types::IFDEF || type == Types::IFNDEF || type == Types::IN_PLACE) {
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

// Gives each token that `find` (for_later_branch_heads or for_conditionals_read_in_place, with
// the token types of `Recognizer`, a lexer or parser of the C and C++ token set) names in the
// tokens of `input` the type `type`.
template <class Recognizer, class Find>
void retype_found(antlr4::TokenStream* input, Find find, std::size_t type) {
  auto* stream = dynamic_cast<antlr4::BufferedTokenStream*>(input);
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
  retype_found<Recognizer>(
      input, [](auto type_at, std::size_t count, auto unopen) { for_later_branch_heads<Types>(type_at, count, unopen); },
      Recognizer::ANY_CHAR);
}

// Gives the opening directive of every such conditional the type PRE_PROC_IN_PLACE. Marking
// twice marks the same.
template <class Recognizer>
void mark_conditionals_read_in_place(antlr4::TokenStream* input) {
  using Types = RecognizerConditionalTypes<Recognizer>;
  retype_found<Recognizer>(
      input, [](auto type_at, std::size_t count, auto mark) { for_conditionals_read_in_place<Types>(type_at, count, mark); },
      Types::IN_PLACE);
}

}  // namespace hotspots_lumora::languages
