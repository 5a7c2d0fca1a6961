#pragma once

// Python's words and signs as every reader of Python takes them: the keywords and operators of
// the full grammar's lexer (Python3.g4) with the token each lexes as, the tokens whose statements
// the complexity measure counts, those that begin a compound statement, and the words that begin
// a statement and never stand inside an expression. The hand-written full lexer, the decision
// scan and the layout step of both generated lexers read them here; the register's python-words
// entry holds them to the generated lexer and the grammar's rules.
//
// Header-only and free of generated headers (the token types are the parameter's): the
// generated lexers' layout step includes it, and is built before any library of ours.

#include <cstddef>
#include <string_view>

#include "hotspots_lumora/languages/lexing/word_table.hpp"

namespace hotspots_lumora::languages::python {

// Where one of these begins a line, no bracket opened before it is still open: the layout step
// of the generated lexers and the hand-written one drop the brackets left open. `async` belongs
// here only before `def` or `with` (`async for` stands in comprehensions too).
inline constexpr std::u32string_view kStatementOnlyWords[] = {
    U"def",    U"class",  U"return",   U"pass",   U"break", U"continue", U"raise",   U"global", U"nonlocal",
    U"assert", U"del",    U"import",   U"try",    U"except", U"finally", U"while",   U"with",   U"elif"};

// Whether `word` (of ASCII characters, as any character type) is one of kStatementOnlyWords.
template <class Word>
constexpr bool is_statement_only_word(const Word& word) {
  for (const std::u32string_view w : kStatementOnlyWords) {
    if (w.size() != word.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < w.size() && same; ++i) same = static_cast<char32_t>(word[i]) == w[i];
    if (same) return true;
  }
  return false;
}

// `L` is the full grammar's lexer or parser (they number tokens alike).
template <class L>
struct Words {
  // In the order of the lexer's rules (a word that is a keyword is never a name).
  static constexpr TokenSetWord keywords[] = {
      {U"match", L::T__0},    {U"case", L::T__1},     {U"async", L::ASYNC},   {U"def", L::DEF},
      {U"return", L::RETURN}, {U"raise", L::RAISE},   {U"from", L::FROM},     {U"import", L::IMPORT},
      {U"as", L::AS},         {U"global", L::GLOBAL}, {U"nonlocal", L::NONLOCAL}, {U"assert", L::ASSERT},
      {U"if", L::IF},         {U"elif", L::ELIF},     {U"else", L::ELSE},     {U"while", L::WHILE},
      {U"for", L::FOR},       {U"in", L::IN},         {U"try", L::TRY},       {U"finally", L::FINALLY},
      {U"with", L::WITH},     {U"except", L::EXCEPT}, {U"lambda", L::LAMBDA}, {U"or", L::OR},
      {U"and", L::AND},       {U"not", L::NOT},       {U"is", L::IS},         {U"None", L::NONE},
      {U"True", L::TRUE},     {U"False", L::FALSE},   {U"class", L::CLASS},   {U"yield", L::YIELD},
      {U"del", L::DEL},       {U"pass", L::PASS},     {U"continue", L::CONTINUE}, {U"break", L::BREAK},
  };
  // Longest first: the lexer takes the longest operator that matches.
  static constexpr TokenSetWord operators[] = {
      {U"...", L::ELLIPSIS},     {U"**=", L::POWER_ASSIGN}, {U"//=", L::IDIV_ASSIGN}, {U"<<=", L::LEFT_SHIFT_ASSIGN},
      {U">>=", L::RIGHT_SHIFT_ASSIGN},
      {U"**", L::POWER},         {U":=", L::WALRUS},        {U"<<", L::LEFT_SHIFT},   {U">>", L::RIGHT_SHIFT},
      {U"//", L::IDIV},          {U"==", L::EQUALS},        {U">=", L::GT_EQ},        {U"<=", L::LT_EQ},
      {U"<>", L::NOT_EQ_1},      {U"!=", L::NOT_EQ_2},      {U"->", L::ARROW},        {U"+=", L::ADD_ASSIGN},
      {U"-=", L::SUB_ASSIGN},    {U"*=", L::MULT_ASSIGN},   {U"@=", L::AT_ASSIGN},    {U"/=", L::DIV_ASSIGN},
      {U"%=", L::MOD_ASSIGN},    {U"&=", L::AND_ASSIGN},    {U"|=", L::OR_ASSIGN},    {U"^=", L::XOR_ASSIGN},
      {U".", L::DOT},            {U"*", L::STAR},           {U"(", L::OPEN_PAREN},    {U")", L::CLOSE_PAREN},
      {U",", L::COMMA},          {U":", L::COLON},          {U";", L::SEMI_COLON},    {U"=", L::ASSIGN},
      {U"[", L::OPEN_BRACK},     {U"]", L::CLOSE_BRACK},    {U"|", L::OR_OP},         {U"^", L::XOR},
      {U"&", L::AND_OP},         {U"+", L::ADD},            {U"-", L::MINUS},         {U"/", L::DIV},
      {U"%", L::MOD},            {U"~", L::NOT_OP},         {U"{", L::OPEN_BRACE},    {U"}", L::CLOSE_BRACE},
      {U"<", L::LESS_THAN},      {U">", L::GREATER_THAN},   {U"@", L::AT},
  };
  // The first tokens of the constructs the complexity measure counts, each counted wherever it
  // stands: elif branches, loops and comprehension clauses, except clauses, raise, and, or.
  static constexpr std::size_t decisions[] = {L::ELIF, L::WHILE, L::FOR, L::EXCEPT, L::RAISE, L::AND, L::OR};
  // Counted only where they begin a statement: an if (not a conditional expression or a filter),
  // an else that closes an if's branches (not a loop's or a try's).
  static constexpr std::size_t statement_decisions[] = {L::IF, L::ELSE};
  // The words that begin a compound statement other than an if, at a statement's start: an else
  // after them is theirs.
  static constexpr std::size_t compound_starts[] = {L::WHILE, L::FOR, L::EXCEPT, L::TRY, L::WITH,
                                                    L::DEF,   L::CLASS, L::ASYNC, L::T__0};
};

}  // namespace hotspots_lumora::languages::python
