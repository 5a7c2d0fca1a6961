#include "hotspots_lumora/languages/ecmascript/type_conditionals.hpp"

#include <cstddef>
#include <string_view>

#include "ECMAScriptComplexityLexer.h"
#include "hotspots_lumora/languages/ecmascript/regex_start.hpp"

namespace hotspots_lumora::languages {

namespace {

using CL = generated::ECMAScriptComplexityLexer;
using ecmascript_regex::name_char;

// Words that begin a statement or an expression of code: none stands inside a type.
bool ends_a_type(std::u32string_view word) {
  for (const std::u32string_view w :
       {U"return", U"const", U"let", U"var", U"if", U"else", U"case", U"throw", U"yield", U"await", U"export",
        U"import", U"function", U"switch", U"while", U"for", U"do", U"break", U"continue", U"default", U"delete",
        U"catch", U"try", U"finally"}) {
    if (word == w) return true;
  }
  return false;
}

// Words after which a type goes on ('T extends { a: A }', 'keyof { ... }').
bool type_goes_on_after(std::u32string_view word) {
  return word == U"extends" || word == U"keyof" || word == U"typeof" || word == U"infer" || word == U"readonly" ||
         word == U"is" || word == U"in" || word == U"as" || word == U"new";
}

// What the brackets at one depth read.
struct Level {
  bool conditional = false;  // an 'extends' a conditional type's '?' may follow
  bool head = false;         // a class or interface head, whose 'extends' names a base
  int angles = 0;            // '<' opened since that 'extends'
};

// The last token before the one at hand, blanks passed over.
struct Before {
  enum Kind : char { none, word, sign, literal } kind = none;
  char32_t sign_char = 0;
  bool arrow = false;  // '=>'
  std::u32string_view text = {};
};

}  // namespace

void make_type_conditionals_plain(std::vector<LexedToken>& tokens, std::u32string_view chars) {
  if (chars.find(U"extends") == std::u32string_view::npos) return;
  std::vector<Level> levels(1);
  Before before;
  const auto char_at = [&chars](std::size_t i) -> char32_t { return i < chars.size() ? chars[i] : 0; };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    LexedToken& token = tokens[i];
    const std::size_t type = token.type;
    if (type == CL::Whitespace || type == CL::NEWLINE || type == antlr4::Token::EOF) continue;
    Level& level = levels.back();
    if (type == CL::LITERAL || type == CL::SINGLE_LITERAL || type == CL::BACKTICK_TEMPLATE || type == CL::REGEX) {
      before = Before{.kind = Before::literal};
      continue;
    }
    if (type == CL::IF || type == CL::CASE || type == CL::FOR || type == CL::WHILE || type == CL::CATCH ||
        type == CL::THROW || type == CL::RETURN) {
      level.conditional = false;
      before = Before{.kind = Before::word};
      continue;
    }
    const char32_t c = char_at(token.start);
    if (type == CL::ANY_CHAR && name_char(c) && !(token.start > 0 && name_char(chars[token.start - 1]))) {
      // A word: read from the characters, whatever tokens its letters are.
      std::size_t end = token.start;
      while (end < chars.size() && name_char(chars[end])) ++end;
      const std::u32string_view word = chars.substr(token.start, end - token.start);
      while (i + 1 < tokens.size() && tokens[i + 1].start < end && tokens[i + 1].type != antlr4::Token::EOF) ++i;
      const bool member = before.kind == Before::sign && before.sign_char == U'.';
      std::size_t next = end;
      while (next < chars.size() && (chars[next] == U' ' || chars[next] == U'\t')) ++next;
      if (!member && char_at(next) != U':') {
        if (word == U"class" || word == U"interface") {
          level.head = true;
        } else if (word == U"extends" && !level.head) {
          level.conditional = true;
          level.angles = 0;
        } else if (ends_a_type(word)) {
          level.conditional = false;
        }
      }
      before = Before{.kind = Before::word, .text = word};
      continue;
    }
    if (type == CL::OPERATORS && c == U'?') {
      if (level.conditional && char_at(token.stop + 1) != U'.') token.type = CL::ANY_CHAR;
      before = Before{.kind = Before::sign, .sign_char = c};
      continue;
    }
    if (type == CL::OPERATORS || type == CL::NULL_COALESCING || type == CL::SEMICOLON) {
      level.conditional = false;
      before = Before{.kind = Before::sign, .sign_char = c};
      continue;
    }
    bool arrow = false;
    switch (c) {
      case U'(':
      case U'[':
        levels.emplace_back();
        break;
      case U'{': {
        // A '{' right after a type's last token opens a body; after 'extends', an operator, a
        // separator or a function type's arrow it opens an object type.
        const bool type_goes_on = (before.kind == Before::word && type_goes_on_after(before.text)) ||
                                  (before.kind == Before::sign && (before.arrow || (before.sign_char != U')' &&
                                                                                    before.sign_char != U']' &&
                                                                                    before.sign_char != U'>' &&
                                                                                    before.sign_char != U'}')));
        if (!type_goes_on) level.conditional = false;
        level.head = false;
        levels.emplace_back();
        break;
      }
      case U')':
      case U']':
      case U'}':
        if (levels.size() > 1) levels.pop_back();
        break;
      case U',':
        // A ',' between type arguments ('Map<infer K, infer V>') ends nothing.
        if (level.angles == 0) level.conditional = false;
        break;
      case U'<':
        if (level.conditional) ++level.angles;
        break;
      case U'>':
        if (level.conditional && level.angles-- == 0) level.conditional = false;
        break;
      case U'=':
        if (char_at(token.start + 1) == U'>' && i + 1 < tokens.size()) {
          // An arrow: a function type's after its parameters' ')', else the end of a return type.
          if (!(before.kind == Before::sign && before.sign_char == U')')) level.conditional = false;
          ++i;
          arrow = true;
        } else {
          level.conditional = false;
        }
        break;
      default:
        break;
    }
    before = Before{.kind = Before::sign, .sign_char = c, .arrow = arrow};
  }
}

}  // namespace hotspots_lumora::languages
