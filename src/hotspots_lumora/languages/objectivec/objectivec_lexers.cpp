#include "hotspots_lumora/languages/objectivec/objectivec_lexers.hpp"

#include <string_view>
#include <utility>

#include "ObjectiveCMethodArgumentsLexer.h"
#include "ObjectiveCMicroLexer.h"
#include "ObjectiveCNestedComplexityLexer.h"
#include "hotspots_lumora/languages/cpp/cstyle_lexing.hpp"
#include "hotspots_lumora/languages/cpp/shared_rules_lexing.hpp"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"

// The runtime's NOEXCEPT macro would hide the token of the same name.
#undef NOEXCEPT

namespace hotspots_lumora::languages {

namespace {

using namespace shared_rules;

// What the Objective-C token set spells of its own: its keywords, '->' a member step like '.',
// #import lines dropped, verbatim strings, implementation heads and ends, and character
// literals dropped; no fractions or scoped operator names.
template <class L>
struct ObjectiveCForms {
  static std::size_t name_type(const HandText& s, std::size_t p, std::size_t length) {
    static constexpr std::pair<std::u32string_view, std::size_t> kWords[] = {
        {U"class", L::CLASS},     {U"struct", L::STRUCT},     {U"namespace", L::NAMESPACE},
        {U"typedef", L::TYPEDEF}, {U"it", L::IT},             {U"context", L::CONTEXT},
        {U"describe", L::DESCRIBE}, {U"noexcept", L::NOEXCEPT}, {U"throw", L::THROW},
        {U"unsigned", L::UNSIGNED},
    };
    return keyword_type<L>(kWords, s.text().substr(p, length));
  }
  static constexpr std::pair<std::u32string_view, std::size_t> kLineDirectives[] = {
      {U"include", L::INCLUDE}, {U"pragma", L::PRAGMA}, {U"undef", L::UNDEF}, {U"import", L::IMPORT}};
  static constexpr std::size_t kArrow = L::DEREFERENCE, kFloat = 0, kScopedOperator = 0, kComma = L::COMMA,
                               kCarret = L::CARRET, kVerbatimString = L::VERBATIM_STRING,
                               kImplementationStart = L::IMPLEMENTATION_START,
                               kImplementationEnd = L::IMPLEMENTATION_END, kByteOrderMark = 0;
  static constexpr bool kCharLiteralSkipped = true, kRawStrings = false, kScopedNameBeforeOperator = true;
};

template <class L>
using ObjectiveCRules = SharedRules<L, ObjectiveCForms<L>>;

using NL = generated::ObjectiveCNestedComplexityLexer;

// The nesting lexer's longest match at `p`, its rules in their order: a directive is dropped
// through its last continued line, '&&' and '||' are tokens of their own.
HandMatch nesting_token(const HandText& s, std::size_t p) {
  static constexpr CStylePunctuation kPunctuation{NL::LEFT_PAREN,    NL::RIGHT_PAREN, NL::OPENING_BRACE,
                                                  NL::CLOSING_BRACE, NL::SEMICOLON,   kCStyleSkipped<NL>};
  if (const HandMatch m = cstyle_punctuation(s, p, kPunctuation); m.length != 0) return m;
  const char32_t c = s.at(p);
  switch (c) {
    case U'"':
    case U'\'':
      return cstyle_quoted(s, p, NL::LITERAL, NL::CHAR_LITERAL, NL::ANY_CHAR);
    case U'#':
      return {NL::PRE_PROC_STUFF, directive_rest_end(s, p + 1) - p, true};
    case U'&':
      return s.at(p + 1) == c ? HandMatch{NL::AND, 2} : HandMatch{NL::ANY_CHAR, 1};
    case U'|':
      return s.at(p + 1) == c ? HandMatch{NL::OR, 2} : HandMatch{NL::ANY_CHAR, 1};
    case U':':
      return {NL::COLON, 1};
    default:
      break;
  }
  if (!is_wide_name_start(c)) return {NL::ANY_CHAR, 1};
  static constexpr std::pair<std::u32string_view, std::size_t> kKeywords[] = {
      {U"if", NL::IF}, {U"else", NL::ELSE}, {U"for", NL::FOR},       {U"in", NL::IN},
      {U"while", NL::WHILE}, {U"do", NL::DO}, {U"switch", NL::SWITCH},
  };
  const std::size_t length = s.run(p, is_wide_name_part);
  return {keyword_type<NL>(kKeywords, s.text().substr(p, length)), length};
}

}  // namespace

std::vector<LexedToken> lex_objectivec_micro(std::u32string_view chars) {
  return ObjectiveCRules<generated::ObjectiveCMicroLexer>::lex(chars);
}

std::vector<LexedToken> lex_objectivec_arguments(std::u32string_view chars) {
  return ObjectiveCRules<generated::ObjectiveCMethodArgumentsLexer>::lex(chars);
}

std::vector<LexedToken> lex_objectivec_nesting(std::u32string_view chars) {
  return lex_hand(HandText(chars), nesting_token);
}

}  // namespace hotspots_lumora::languages
