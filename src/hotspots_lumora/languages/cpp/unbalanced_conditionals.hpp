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

#include <cstddef>
#include <vector>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

// Whether the conditional opened at tokens[at] has a single branch (no #else or #elif of its
// own before its #endif) whose braces do not pair within it. A conditional left open at the
// end of the text is passed over as before.
template <class Recognizer>
bool reads_conditional_in_place(const std::vector<antlr4::Token*>& tokens, std::size_t at) {
  int depth = 0;
  long braces = 0;
  bool unpaired = false;
  for (std::size_t k = at + 1; k < tokens.size(); ++k) {
    switch (tokens[k]->getType()) {
      case Recognizer::PRE_PROC_IF:
      case Recognizer::PRE_PROC_IFDEF:
      case Recognizer::PRE_PROC_IFNDEF:
      case Recognizer::PRE_PROC_IN_PLACE:
        ++depth;
        break;
      case Recognizer::PRE_PROC_ELSE:
      case Recognizer::PRE_PROC_ELIF:
        if (depth == 0) return false;
        break;
      case Recognizer::PRE_PROC_ENDIF:
        if (depth == 0) return unpaired || braces != 0;
        --depth;
        break;
      case Recognizer::LeftBrace:
      case Recognizer::EXTERN_C:  // carries its block's opening brace
        ++braces;
        break;
      case Recognizer::RightBrace:
        if (--braces < 0) unpaired = true;
        break;
      default:
        break;
    }
  }
  return false;
}

// Gives the opening directive of every such conditional the type PRE_PROC_IN_PLACE (the
// token types of `Recognizer`, a lexer or parser of the C and C++ token set). One outside
// every brace, or right inside an extern "C" block, is no body's and keeps its type: there
// conditionals are read by their directives. Marking twice marks the same.
template <class Recognizer>
void mark_conditionals_read_in_place(antlr4::TokenStream* input) {
  auto* stream = dynamic_cast<antlr4::BufferedTokenStream*>(input);
  if (stream == nullptr) return;
  const std::vector<antlr4::Token*>& tokens = stream->getTokens();
  std::vector<bool> in_block;  // per open brace: a brace block (not an extern "C" one)
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::size_t type = tokens[i]->getType();
    if (type == Recognizer::LeftBrace || type == Recognizer::EXTERN_C) in_block.push_back(type == Recognizer::LeftBrace);
    if (type == Recognizer::RightBrace && !in_block.empty()) in_block.pop_back();
    if (in_block.empty() || !in_block.back()) continue;
    if (type != Recognizer::PRE_PROC_IF && type != Recognizer::PRE_PROC_IFDEF && type != Recognizer::PRE_PROC_IFNDEF) continue;
    if (!reads_conditional_in_place<Recognizer>(tokens, i)) continue;
    if (auto* writable = dynamic_cast<antlr4::WritableToken*>(tokens[i])) writable->setType(Recognizer::PRE_PROC_IN_PLACE);
  }
}

}  // namespace hotspots_lumora::languages
