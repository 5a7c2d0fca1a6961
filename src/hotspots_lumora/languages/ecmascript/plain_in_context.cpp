#include "hotspots_lumora/languages/ecmascript/plain_in_context.hpp"

#include <cstddef>
#include <string_view>

#include "ECMAScriptComplexityLexer.h"
#include "ECMAScriptLexer.h"
#include "ECMAScriptNestedComplexityLexer.h"
#include "hotspots_lumora/languages/ecmascript/regex_start.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"

namespace hotspots_lumora::languages {

namespace {

using CL = generated::ECMAScriptComplexityLexer;
using NL = generated::ECMAScriptNestedComplexityLexer;
using SL = generated::ECMAScriptLexer;
using ecmascript_regex::name_char;

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// A token type no lexer gives.
constexpr std::size_t kNoType = static_cast<std::size_t>(-2);

// What an open bracket holds: a parenthesised or bracketed list, a block of statements, the
// members of an object literal, or a class body's (told by the head before its brace).
enum class Holds : char { list, statements, members, class_members };

// The token types the rules read, of the complexity lexer and of the nesting lexer (which
// skips blanks and has no 'catch', '??' or '?:' of its own).
struct ComplexityTypes {
  static constexpr std::size_t IF = CL::IF, FOR = CL::FOR, WHILE = CL::WHILE, CATCH = CL::CATCH,
                               LEFT_PAREN = CL::LEFT_PAREN, COLON = CL::COLON, OPERATORS = CL::OPERATORS,
                               NULL_COALESCING = CL::NULL_COALESCING, OPTIONAL_COLON = CL::TYPE_SCRIPT_UNDEFINED,
                               Whitespace = CL::Whitespace, NEWLINE = CL::NEWLINE, PLAIN = CL::ANY_CHAR;
};
struct NestingTypes {
  static constexpr std::size_t IF = NL::IF, FOR = NL::FOR, WHILE = NL::WHILE, CATCH = kNoType,
                               LEFT_PAREN = NL::LEFT_PAREN, COLON = NL::COLON, OPERATORS = NL::CONDITIONAL_OPERATORS,
                               NULL_COALESCING = kNoType, OPTIONAL_COLON = kNoType, Whitespace = kNoType,
                               NEWLINE = kNoType, PLAIN = NL::ANY_CHAR;
};
// The function scan's (blanks skipped too): a brace after its '&&' or '||' opens an object as
// after the complexity lexer's operators, and a keyword made plain is a name there.
struct ScanTypes {
  static constexpr std::size_t IF = SL::IF, FOR = SL::FOR, WHILE = SL::WHILE, CATCH = SL::CATCH,
                               LEFT_PAREN = SL::LeftParen, COLON = SL::COLON, OPERATORS = SL::T__15,
                               NULL_COALESCING = SL::T__16, OPTIONAL_COLON = kNoType, Whitespace = kNoType,
                               NEWLINE = kNoType, PLAIN = SL::ID;
};

// Where keywords are read as names: everywhere the rules say, or (for the function scan, whose
// grammar reads a class body's keyword-named members itself) outside class bodies; and whether
// a keyword first in the text may head a method's own lines.
struct Reading {
  bool in_class_bodies = true;
  bool first_in_text = true;
};

template <class T>
bool is_keyword(std::size_t type) {
  return type == T::IF || type == T::FOR || type == T::WHILE || type == T::CATCH;
}

template <class T>
class MemberKeywords {
  using CL = T;
  static bool is_blank(std::size_t type) { return type == T::Whitespace || type == T::NEWLINE; }

 public:
  MemberKeywords(std::vector<LexedToken>& tokens, std::u32string_view chars, Reading reading = {})
      : tokens_(tokens), chars_(chars), reading_(reading) {}

  // Names the member keywords among the first `end` tokens.
  void run(std::size_t end) {
    std::vector<Holds> open;
    std::size_t last = kNone;  // the last token neither blank nor line break
    for (std::size_t i = 0; i < end && tokens_[i].type != antlr4::Token::EOF; ++i) {
      LexedToken& token = tokens_[i];
      if (is_blank(token.type)) continue;
      const Holds enclosing = open.empty() ? Holds::statements : open.back();
      if (is_keyword<T>(token.type) && !called_as_member(i) && names_member(i, last, open.empty() ? nullptr : &enclosing)) {
        token.type = T::PLAIN;
      }
      switch (single(i)) {
        case U'(':
        case U'[':
          open.push_back(Holds::list);
          break;
        case U'{':
          open.push_back(opened_by(i, last, enclosing));
          break;
        case U')':
        case U']':
        case U'}':
          if (!open.empty()) open.pop_back();
          break;
        default:
          break;
      }
      last = i;
    }
  }

 private:
  // The character of a one-character token, else 0 (also past the end).
  char32_t single(std::size_t i) const {
    if (i >= tokens_.size()) return 0;
    const LexedToken& t = tokens_[i];
    return t.type != antlr4::Token::EOF && t.start == t.stop ? chars_[t.start] : 0;
  }

  // Whether the keyword token `i` follows a member's '.': a promise's `.catch(` is a call
  // wherever it stands, in a property's value too.
  bool called_as_member(std::size_t i) const {
    const std::size_t start = tokens_[i].start;
    return start > 0 && chars_[start - 1] == U'.';
  }

  // The name that ends with token `i`'s last character (empty where that is no name
  // character or the name is longer than any word looked for).
  std::u32string_view name_ending_at(std::size_t i) const {
    const std::size_t end = tokens_[i].stop + 1;
    std::size_t from = end;
    while (from > 0 && name_char(chars_[from - 1])) {
      if (end - from > 9) return {};
      --from;
    }
    return chars_.substr(from, end - from);
  }

  // What the '{' at token `brace`, after token `before`, opens: an object literal, a class
  // body or a block; `enclosing` is what the bracket around that '{' holds.
  Holds opened_by(std::size_t brace, std::size_t before, Holds enclosing) const {
    if (before == kNone) return Holds::statements;
    switch (tokens_[before].type) {
      case CL::LEFT_PAREN:
      case CL::OPERATORS:
      case CL::NULL_COALESCING:
        return Holds::members;
      case CL::COLON:
        // A property's value (or a class field's object type); a case label's or a label's
        // block stands among statements.
        return enclosing == Holds::members || enclosing == Holds::class_members ? Holds::members : Holds::statements;
      default:
        break;
    }
    const char32_t c = chars_[tokens_[before].stop];
    if (c == U'=' || c == U'[' || c == U',' || c == U'?') return Holds::members;
    const std::u32string_view word = name_ending_at(before);
    // After 'return' and a line break, the '{' opens a block: the return ends at the break.
    if (word == U"return") return tokens_[before].line == tokens_[brace].line ? Holds::members : Holds::statements;
    if (word == U"default") return Holds::members;
    return (c == U'>' || !word.empty()) && ends_type_head(tokens_[before].stop) ? Holds::class_members
                                                                                : Holds::statements;
  }

  // Whether the text up to `at` (on its line, back from it) is a class or interface head:
  // names, '.', ',', type arguments and blanks back to the word 'class' or 'interface'.
  bool ends_type_head(std::size_t at) const {
    constexpr std::size_t kLongestHead = 256;
    std::size_t end = at + 1;
    for (std::size_t j = end; j > 0 && end - j < kLongestHead;) {
      const char32_t c = chars_[j - 1];
      if (name_char(c)) {
        std::size_t from = j - 1;
        while (from > 0 && name_char(chars_[from - 1])) --from;
        const std::u32string_view word = chars_.substr(from, j - from);
        if (word == U"class" || word == U"interface") return true;
        j = from;
      } else if (c == U' ' || c == U'\t' || c == U'.' || c == U',' || c == U'<' || c == U'>' || c == U'[' ||
                 c == U']') {
        --j;
      } else {
        return false;
      }
    }
    return false;
  }

  // Whether the keyword token `i`, after token `last`, names a member; `enclosing` is what
  // the innermost open bracket holds, null where none is open.
  bool names_member(std::size_t i, std::size_t last, const Holds* enclosing) const {
    if (enclosing != nullptr && *enclosing == Holds::class_members) return reading_.in_class_bodies;
    if (enclosing != nullptr && *enclosing == Holds::members) return true;
    if (last == kNone) return reading_.first_in_text && heads_the_whole_text(i);
    // After ',' or a generator's '*' (which ends the scan's one token 'function*').
    if (single(last) == U',' || chars_[tokens_[last].stop] == U'*') return true;
    if (tokens_[last].line != tokens_[i].line) return false;
    const std::u32string_view word = name_ending_at(last);
    for (const std::u32string_view modifier :
         {U"static", U"async", U"get", U"set", U"public", U"private", U"protected", U"override"}) {
      if (word == modifier) return true;
    }
    return false;
  }

  std::size_t next_significant(std::size_t i) const {
    do ++i;
    while (is_blank(tokens_[i].type));
    return i;
  }

  // The index of the token that closes the bracket `opener` at token `i` (its closer being
  // `closer`), or kNone where the text ends first.
  std::size_t closing(std::size_t i, char32_t opener, char32_t closer) const {
    std::size_t depth = 0;
    for (; tokens_[i].type != antlr4::Token::EOF; ++i) {
      const char32_t c = single(i);
      if (c == opener) {
        ++depth;
      } else if (c == closer && --depth == 0) {
        return i;
      }
    }
    return kNone;
  }

  // Whether the '(' at `open` starts what may be a parameter list: empty, or a first
  // parameter that is a pattern, a rest parameter or a name that a ',', a ')', a type, an
  // optional mark or a default follows. A loop's head ('for (;;)', 'for (const x of xs)') and
  // most conditions ('(!a)', '(a.b)', '(a && b)', '(f(x))') are none.
  bool opens_parameters(std::size_t open) const {
    std::size_t at = next_significant(open);
    const char32_t first = single(at);
    if (first == U')' || first == U'{' || first == U'[') return true;
    // A rest parameter: three '.' tokens, or the scan's one '...'.
    if (tokens_[at].type != antlr4::Token::EOF && chars_[tokens_[at].start] == U'.') {
      return chars_.substr(tokens_[at].start, 3) == U"...";
    }
    const LexedToken& name = tokens_[at];
    if (name.type == antlr4::Token::EOF) return false;
    for (std::size_t k = name.start; k <= name.stop; ++k) {
      if (!name_char(chars_[k])) return false;
    }
    // A name of several tokens ('value', 'callback') reads on through the tokens right after.
    while (tokens_[at + 1].type != antlr4::Token::EOF && tokens_[at + 1].start == tokens_[at].stop + 1 &&
           name_char(chars_[tokens_[at + 1].start]) && name_char(chars_[tokens_[at + 1].stop])) {
      ++at;
    }
    at = next_significant(at);
    switch (tokens_[at].type) {
      case CL::COLON:
      case CL::OPTIONAL_COLON:
        return true;
      case CL::OPERATORS:
        return chars_[tokens_[at].start] == U'?';
      default:
        break;
    }
    const char32_t after = single(at);
    if (after == U'?' && single(at + 1) != U'?') return true;  // a lexer's '?' of its own
    if (after == U',' || after == U')') return true;
    return after == U'=' && single(at + 1) != U'=' && single(at + 1) != U'>';
  }

  // Whether the keyword at `i`, first in the text, heads a method's whole text: what may be a
  // parameter list, an optional return type, one braced block, then nothing but ',' or ';'.
  bool heads_the_whole_text(std::size_t i) const {
    std::size_t at = next_significant(i);
    if (tokens_[at].type != CL::LEFT_PAREN || !opens_parameters(at)) return false;
    at = closing(at, U'(', U')');
    if (at == kNone) return false;
    at = next_significant(at);
    if (tokens_[at].type == CL::COLON) {
      while (tokens_[at].type != antlr4::Token::EOF && single(at) != U'{') ++at;
    }
    if (tokens_[at].type == antlr4::Token::EOF || single(at) != U'{') return false;
    at = closing(at, U'{', U'}');
    if (at == kNone) return false;
    for (at = next_significant(at); tokens_[at].type != antlr4::Token::EOF; at = next_significant(at)) {
      const char32_t c = single(at);
      if (c != U',' && c != U';') return false;
    }
    return true;
  }

  std::vector<LexedToken>& tokens_;
  std::u32string_view chars_;
  Reading reading_;
};

template <class T>
void name_keywords_as(std::vector<LexedToken>& tokens, std::u32string_view chars, Reading reading = {}) {
  if (tokens.empty() || tokens.back().type != antlr4::Token::EOF) return;
  // Only keywords change, each told by what stands before it and what it reads on to: the
  // walk ends with the last one.
  std::size_t end = tokens.size();
  while (end > 0 && !is_keyword<T>(tokens[end - 1].type)) --end;
  if (end == 0) return;
  MemberKeywords<T>(tokens, chars, reading).run(end);
}

}  // namespace

void name_member_keywords(std::vector<LexedToken>& tokens, std::u32string_view chars) {
  name_keywords_as<ComplexityTypes>(tokens, chars);
}

bool name_member_keywords_for_nesting(std::vector<LexedToken>& tokens, std::u32string_view chars) {
  std::size_t keywords = 0;
  for (const LexedToken& token : tokens) keywords += is_keyword<NestingTypes>(token.type) ? 1 : 0;
  name_keywords_as<NestingTypes>(tokens, chars);
  for (const LexedToken& token : tokens) keywords -= is_keyword<NestingTypes>(token.type) ? 1 : 0;
  return keywords != 0;
}

void name_member_keywords_for_scan(std::vector<LexedToken>& tokens, std::u32string_view chars, ScanOf text) {
  name_keywords_as<ScanTypes>(tokens, chars, {false, text == ScanOf::own_lines});
}

namespace {

// Words that begin a statement or an expression of code: none stands inside a type. Asked of
// nearly every word: only the words of its first letter are compared.
constexpr KeywordsByFirstLetter<24, false> kEndsAType(
    {{U"return", 1},   {U"const", 1},   {U"let", 1},    {U"var", 1},   {U"if", 1},     {U"else", 1},
     {U"case", 1},     {U"throw", 1},   {U"yield", 1},  {U"await", 1}, {U"export", 1}, {U"import", 1},
     {U"function", 1}, {U"switch", 1},  {U"while", 1},  {U"for", 1},   {U"do", 1},     {U"break", 1},
     {U"continue", 1}, {U"default", 1}, {U"delete", 1}, {U"catch", 1}, {U"try", 1},    {U"finally", 1}});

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
        } else if (kEndsAType.find(word) != 0) {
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
