#pragma once

// Tcl's words and signs as every reader of Tcl takes them: the keywords and operators of the
// Tcl grammar's lexer with the token each lexes as, the tokens the decision scan counts, the
// keywords that may open a control structure of the nesting scan, and the words that end a
// foreach's words. The hand lexer, the decision and nesting scans, their word lists and the
// nesting predictions read them here; the register's tcl-words entry holds them to the
// generated lexer and to Tcl.g4's rules. (A Tcl word in the sense of tcl_words.hpp, the
// reader of names the token rules cannot see, is another thing.)

#include <cstddef>

#include "TclLexer.h"
#include "hotspots_lumora/languages/lexing/word_table.hpp"

namespace hotspots_lumora::languages::tcl {

struct WordTable {
  using L = generated::TclLexer;
  static constexpr TokenSetWord keywords[] = {
      {U"create", L::T__0},         {U"break", L::T__1},         {U"continue", L::T__2},  {U"default", L::T__3},
      {U"error", L::T__4},          {U"proc", L::PROC},          {U"set", L::SET},        {U"for", L::FOR},
      {U"foreach", L::FOREACH},     {U"if", L::IF},              {U"then", L::THEN},      {U"elseif", L::ELSEIF},
      {U"else", L::ELSE},           {U"switch", L::SWITCH},      {U"while", L::WHILE},    {U"namespace", L::NAMESPACE},
      {U"eval", L::EVAL},           {U"constructor", L::CONSTRUCTOR}, {U"destructor", L::DESTRCUTOR},
      {U"method", L::METHOD},
  };
  static constexpr TokenSetWord operators[] = {{U"&&", L::LOGICAL_AND}, {U"||", L::LOGICAL_OR}};
  // Tcl.g4's `cyclomatic_complexity`: each counts where it stands outside a comment.
  static constexpr std::size_t decisions[] = {L::IF,      L::ELSEIF, L::SWITCH,      L::FOR,
                                              L::FOREACH, L::WHILE,  L::LOGICAL_AND, L::LOGICAL_OR};
  // Tcl.g4's `complexity_inducing_expr`: the keywords its structures begin with.
  static constexpr std::size_t structures[] = {L::IF, L::ELSEIF, L::ELSE, L::SWITCH, L::FOR, L::WHILE, L::FOREACH};
  // The tokens `foreach_list_anything` leaves out beside the braces: a foreach's words end there.
  static constexpr std::size_t foreach_enders[] = {L::NEWLINE, L::SEMICOLON, L::T__1,    L::T__2,  L::T__3,
                                                   L::T__4,    L::PROC,      L::SET,     L::FOR,   L::FOREACH,
                                                   L::IF,      L::SWITCH,    L::WHILE,   L::METHOD};
};

}  // namespace hotspots_lumora::languages::tcl
