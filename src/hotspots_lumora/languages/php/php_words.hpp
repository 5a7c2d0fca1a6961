#pragma once

// PHP's words and signs as every reader of PHP takes them: the keywords and operators of the
// shared token set (PHPSharedRulesLexer.g4), each with the token it lexes as in a token set
// `L` (PHPLexer for the function scan, PHPNestedComplexityLexer for the measures, which
// number them alike), the tokens the complexity grammar counts as decisions, the colon forms
// of the nesting grammar with the end keywords that close them, and the single signs. The
// hand lexers, the decision scan, its word list and the nesting scan read them here; the
// register's php-words entry holds them to the generated lexers and the grammars' rules.

#include <cstddef>
#include <utility>

#include "hotspots_lumora/languages/lexing/word_table.hpp"

namespace hotspots_lumora::languages::php {

template <class L>
struct Words {
  static constexpr TokenSetWord keywords[] = {
      {U"function", L::FUNCTION}, {U"class", L::CLASS},       {U"public", L::PUBLIC},
      {U"private", L::PRIVATE},   {U"protected", L::PROTECTED}, {U"readonly", L::READONLY},
      {U"if", L::IF},             {U"elseif", L::ELSEIF},     {U"else", L::ELSE},
      {U"endif", L::ENDIF},       {U"for", L::FOR},           {U"foreach", L::FOREACH},
      {U"endfor", L::ENDFOR},     {U"endforeach", L::ENDFOREACH}, {U"as", L::AS},
      {U"do", L::DO},             {U"while", L::WHILE},       {U"endwhile", L::ENDWHILE},
      {U"switch", L::SWITCH},     {U"endswitch", L::ENDSWITCH}, {U"case", L::CASE},
      {U"catch", L::CATCH},       {U"throw", L::THROW},       {U"return", L::RETURN},
      {U"goto", L::GOTO},
  };
  // Read before the single signs, the first that stands at a character.
  static constexpr TokenSetWord operators[] = {
      {U"||", L::OPERATORS}, {U"&&", L::OPERATORS}, {U"==", L::COMPARISON}, {U"#[", L::ATTRIBUTE_START}};
  static constexpr std::pair<char32_t, std::size_t> signs[] = {
      {U':', L::COLON},        {U'(', L::LeftParen},  {U')', L::RightParen},     {U'[', L::LeftBracket},
      {U']', L::RightBracket}, {U'{', L::LeftBrace},  {U'}', L::RightBrace},     {U';', L::SEMICOLON},
      {U',', L::COMMA},        {U'?', L::QUESTION_MARK}, {U'|', L::PIPE},        {U'&', L::AMPERSAND},
      {U'\\', L::NS_SEPARATOR}, {U'=', L::ASSIGN}};
  // PHPComplexity.g4's `complexity`: each counts where it stands.
  static constexpr std::size_t decisions[] = {L::FOR,  L::FOREACH, L::WHILE, L::CATCH,  L::THROW,
                                              L::GOTO, L::IF,      L::ELSEIF, L::CASE, L::OPERATORS};
  // PHPNestedComplexity.g4's colon forms (`if (...): ... endif;`), each keyword with its end.
  static constexpr std::pair<std::size_t, std::size_t> colon_forms[] = {
      {L::IF, L::ENDIF}, {L::SWITCH, L::ENDSWITCH}, {L::FOR, L::ENDFOR}, {L::FOREACH, L::ENDFOREACH},
      {L::WHILE, L::ENDWHILE}};

  static constexpr bool is_decision(std::size_t type) {
    constexpr TypeSet<> kDecisions(decisions);
    return kDecisions(type);
  }
  // The end keyword of the colon form `keyword` opens, 0 where it opens none.
  static constexpr std::size_t end_keyword_for(std::size_t keyword) {
    for (const auto& [opener, end] : colon_forms) {
      if (opener == keyword) return end;
    }
    return 0;
  }
  static constexpr bool is_end_keyword(std::size_t type) {
    for (const auto& form : colon_forms) {
      if (form.second == type) return true;
    }
    return false;
  }
};

}  // namespace hotspots_lumora::languages::php
