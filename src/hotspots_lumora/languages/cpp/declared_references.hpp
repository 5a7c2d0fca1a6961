#pragma once

// Which '&&' of a C-family function's text declare a reference (an rvalue reference's type, a
// ref-qualifier, an operator's name) and so take no path through the function, read from the
// tokens of its complexity lexer: the generated lexer and its hand-written twin both hand such
// an '&&' on as a token of its own type, which no decision pattern takes.
//
// An '&&' declares
// - in the function's head: in its parameter list but for a default argument, and at the head's
//   top level (a reference returned, a ref-qualifier, an operator's name). The head is all that
//   stands before the body's '{', or before the ':' of a constructor's initializers once a
//   parenthesized list has closed, where that holds no ';', no closer it did not open and no
//   if, for, while or switch: a text of statements alone (a model file's body) has no head.
//   Between a template's angles, after a requires and inside a noexcept or decltype it is a
//   condition, as it is in an `if constexpr`;
// - in a lambda's parameter list but for a default argument: a list right after a ']' and right
//   before a body, a '->' or a word such as mutable;
// - anywhere else where the tokens show a type: after auto, const, volatile, a built-in type's
//   name or operator (`for (auto&& e : v)`, `auto&& r = f();`, `[](auto&& a)`), or before a
//   ')', a ',', a '>', a '{', an '=', a '->' or a '...' and a name (`std::function<void(int&&)>`,
//   `static_cast<T&&>`, `[](Ts&&... xs)`, the ref-qualifier of a local class's member), where no
//   operand can stand. `T&& r = f();` in a body reads as `a && b` does, and `(xs && ...)` is a
//   fold of conditions: those stay decisions.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/lexing/whole_text_tokens.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages::cstyle {

// The complexity lexer's token types the reading tells apart; every other token is read by its
// characters.
struct ReferenceTypes {
  std::size_t operators = 0;     // '&&', '||' and '?'
  std::size_t literal = 0;       // a string, raw or not
  std::size_t char_literal = 0;  // a character literal
  std::size_t declared = 0;      // what a declaring '&&' becomes
};

namespace declared_references_detail {

enum class Kind : unsigned char {
  word, and_and, open, close_paren, close, open_brace, close_brace, comma, equals, colon, semicolon, dot, greater,
  other
};

// One token but for blanks, or a run of name tokens that touch (a word): its characters are
// [begin, end) of the text.
struct Item {
  Kind kind = Kind::other;
  std::size_t token = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
};

inline bool name_char(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_' || c == U'$' ||
         is_wide_letter(c);
}

inline bool blank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\f' || c == U'\r' || c == U'\n'; }

inline Kind punctuation(char32_t c) {
  static constexpr std::pair<char32_t, Kind> kPunctuation[] = {
      {U'(', Kind::open},  {U'[', Kind::open},         {U')', Kind::close_paren}, {U']', Kind::close},
      {U'{', Kind::open_brace}, {U'}', Kind::close_brace}, {U',', Kind::comma},    {U'=', Kind::equals},
      {U':', Kind::colon}, {U';', Kind::semicolon},    {U'.', Kind::dot},         {U'>', Kind::greater}};
  for (const auto& [p, kind] : kPunctuation) {
    if (p == c) return kind;
  }
  return Kind::other;
}

inline std::vector<Item> items_of(std::u32string_view chars, std::span<const LexedToken> tokens,
                                  const ReferenceTypes& types) {
  std::vector<Item> items;
  items.reserve(tokens.size() / 2 + 1);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const LexedToken& t = tokens[i];
    if (t.type == antlr4::Token::EOF || t.start >= chars.size()) continue;
    const char32_t c = chars[t.start];
    if (t.type == types.literal || t.type == types.char_literal) {
      items.push_back({Kind::other, i, t.start, t.stop + 1});
    } else if (blank(c)) {
      continue;
    } else if (name_char(c)) {
      if (!items.empty() && items.back().kind == Kind::word && items.back().end == t.start) {
        items.back().end = t.stop + 1;
      } else {
        items.push_back({Kind::word, i, t.start, t.stop + 1});
      }
    } else {
      const Kind kind = t.type == types.operators && c == U'&' ? Kind::and_and : punctuation(c);
      items.push_back({kind, i, t.start, t.stop + 1});
    }
  }
  return items;
}

inline bool word_is(std::u32string_view chars, const Item& item, std::u32string_view word) {
  return item.kind == Kind::word && chars.substr(item.begin, item.end - item.begin) == word;
}

template <std::size_t N>
bool word_among(std::u32string_view chars, const Item& item, const std::u32string_view (&words)[N]) {
  for (const std::u32string_view w : words) {
    if (word_is(chars, item, w)) return true;
  }
  return false;
}

// The words after which an '&&' cannot join two operands.
inline constexpr std::u32string_view kTypeWords[] = {
    U"auto",     U"const",    U"volatile", U"void",  U"bool",  U"char",   U"char8_t", U"char16_t", U"char32_t",
    U"wchar_t",  U"short",    U"int",      U"long",  U"float", U"double", U"signed",  U"unsigned", U"operator",
};

// The statements that a text of statements may open with a parenthesized condition and a '{'.
inline constexpr std::u32string_view kStatementWords[] = {U"if", U"for", U"while", U"switch"};

// The item that ends the head (the body's '{', the initializers' ':'), or items.size() where the
// text has no head.
inline std::size_t head_end(std::u32string_view chars, const std::vector<Item>& items) {
  std::size_t depth = 0;
  bool list_closed = false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    switch (items[i].kind) {
      case Kind::open:
        ++depth;
        break;
      case Kind::open_brace:
        if (depth == 0) return i;
        ++depth;
        break;
      case Kind::close_paren:
      case Kind::close:
      case Kind::close_brace:
        if (depth == 0) return items.size();
        --depth;
        list_closed = list_closed || (depth == 0 && items[i].kind == Kind::close_paren);
        break;
      case Kind::semicolon:
        if (depth == 0) return items.size();
        break;
      case Kind::colon: {
        // A scope's '::' goes on.
        const bool scope = (i > 0 && items[i - 1].kind == Kind::colon && items[i - 1].end == items[i].begin) ||
                           (i + 1 < items.size() && items[i + 1].kind == Kind::colon &&
                            items[i].end == items[i + 1].begin);
        if (depth == 0 && !scope) return list_closed ? i : items.size();
        break;
      }
      case Kind::word:
        if (word_among(chars, items[i], kStatementWords)) return items.size();
        break;
      default:
        break;
    }
  }
  return items.size();
}

// Whether the '=' of item i assigns (a default argument), not compares (==, !=, <=, >=).
inline bool assigns(std::u32string_view chars, const std::vector<Item>& items, std::size_t i) {
  if (i + 1 < items.size() && items[i + 1].kind == Kind::equals && items[i + 1].begin == items[i].end) return false;
  if (i == 0 || items[i - 1].end != items[i].begin) return true;
  const char32_t before = chars[items[i - 1].begin];
  return before != U'=' && before != U'!' && before != U'<' && before != U'>';
}

// Whether the tokens around the '&&' of item i show a type.
inline bool shows_type(std::u32string_view chars, const std::vector<Item>& items, std::size_t i) {
  if (i > 0 && word_among(chars, items[i - 1], kTypeWords)) return true;
  if (i + 1 >= items.size()) return false;
  const Kind next = items[i + 1].kind;
  if (next == Kind::close_paren || next == Kind::comma || next == Kind::greater || next == Kind::open_brace ||
      next == Kind::equals)
    return true;
  // A trailing return type's '->'.
  if (chars[items[i + 1].begin] == U'-' && i + 2 < items.size() && items[i + 2].kind == Kind::greater &&
      items[i + 2].begin == items[i + 1].end)
    return true;
  // A pack's '...' and its name; `&& ...)` may close a fold.
  return i + 4 < items.size() && next == Kind::dot && items[i + 2].kind == Kind::dot &&
         items[i + 3].kind == Kind::dot && items[i + 4].kind == Kind::word;
}

inline bool is_char(std::u32string_view chars, const Item& item, char32_t c) {
  return item.kind != Kind::word && chars[item.begin] == c;
}

// Whether item i is the '>' of a '->'.
inline bool arrow_head(std::u32string_view chars, const std::vector<Item>& items, std::size_t i) {
  return i > 0 && is_char(chars, items[i - 1], U'-') && items[i - 1].end == items[i].begin;
}

// Each opener's closer (items.size() where none closes it), found in one pass.
inline std::vector<std::size_t> closers_of(const std::vector<Item>& items) {
  std::vector<std::size_t> closer(items.size(), items.size());
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Kind k = items[i].kind;
    if (k == Kind::open || k == Kind::open_brace) {
      open.push_back(i);
    } else if ((k == Kind::close || k == Kind::close_paren || k == Kind::close_brace) && !open.empty()) {
      closer[open.back()] = i;
      open.pop_back();
    }
  }
  return closer;
}

// Marks in `declared` the '&&' of the parameters between the list's '(' at `open` and its ')' at
// `close`: all but those of a default argument (from an '=' of the list to the ',' or the ')'
// that ends it) and those between a type's angles (`enable_if_t<A && B>`, a condition).
inline void declare_parameters(std::u32string_view chars, const std::vector<Item>& items, std::size_t open,
                               std::size_t close, std::vector<bool>& declared) {
  std::vector<std::size_t> angles{0};  // the angles open at each depth of the list
  std::size_t open_angles = 0;
  std::size_t default_depth = 0;  // the depth whose default argument is read, or 0
  for (std::size_t i = open + 1; i < close; ++i) {
    const std::size_t depth = angles.size();
    switch (items[i].kind) {
      case Kind::open:
      case Kind::open_brace:
        angles.push_back(0);
        break;
      case Kind::close_paren:
      case Kind::close:
      case Kind::close_brace:
        if (default_depth == depth) default_depth = 0;
        if (depth > 1) {
          open_angles -= angles.back();
          angles.pop_back();
        }
        break;
      case Kind::comma:
        if (default_depth == depth) default_depth = 0;
        break;
      case Kind::equals:
        if (default_depth == 0 && assigns(chars, items, i)) default_depth = depth;
        break;
      case Kind::greater:
        if (default_depth == 0 && angles.back() > 0 && !arrow_head(chars, items, i)) {
          --angles.back();
          --open_angles;
        }
        break;
      case Kind::and_and:
        if (default_depth == 0 && open_angles == 0) declared[i] = true;
        break;
      default:
        if (default_depth == 0 && is_char(chars, items[i], U'<')) {
          ++angles.back();
          ++open_angles;
        }
        break;
    }
  }
}

// The words whose '(' opens no parameter list.
inline constexpr std::u32string_view kNotNames[] = {
    U"decltype", U"__attribute__", U"__declspec", U"alignas", U"noexcept", U"throw", U"requires", U"sizeof",
    U"alignof",  U"typeof",        U"__typeof__", U"_Alignas"};

// Marks in `declared` the '&&' of the head, items [0, end): those of its parameter list (the
// first list at its top level after a name or an operator's name, outside angles), and those at
// its top level outside angles and before any requires (a reference returned, a ref-qualifier,
// an operator's name). A condition of a template's arguments, a requires clause or a noexcept
// stays one.
inline void declare_head(std::u32string_view chars, const std::vector<Item>& items, std::size_t end,
                         const std::vector<std::size_t>& closer, std::vector<bool>& declared) {
  std::size_t angles = 0;
  bool requires_seen = false;
  bool operator_name = false;  // between operator and its parameter list
  bool listed = false;
  for (std::size_t i = 0; i < end; ++i) {
    const Item& item = items[i];
    switch (item.kind) {
      case Kind::open:
      case Kind::open_brace: {
        const std::size_t close = std::min(closer[i], end);
        if (operator_name && is_char(chars, item, U'(') && close == i + 1 && !listed) {
          i = close;  // operator()'s name
          break;
        }
        const bool after_name = operator_name || (i > 0 && items[i - 1].kind == Kind::word &&
                                                  !word_among(chars, items[i - 1], kNotNames));
        if (!listed && angles == 0 && is_char(chars, item, U'(') && after_name) {
          listed = true;
          operator_name = false;
          declare_parameters(chars, items, i, close, declared);
        }
        i = close;
        break;
      }
      case Kind::greater:
        if (!operator_name && angles > 0 && !arrow_head(chars, items, i)) --angles;
        break;
      case Kind::and_and:
        if (operator_name || (angles == 0 && !requires_seen)) declared[i] = true;
        break;
      case Kind::word:
        if (word_is(chars, item, U"operator")) operator_name = true;
        if (word_is(chars, item, U"requires")) requires_seen = true;
        break;
      default:
        if (!operator_name && is_char(chars, item, U'<')) ++angles;
        break;
    }
  }
}

// The words that may stand between a lambda's parameter list and its body.
inline constexpr std::u32string_view kLambdaWords[] = {U"mutable", U"noexcept", U"constexpr", U"consteval", U"static"};

// Marks the '&&' of every lambda's parameter list: a list right after a ']' and right before the
// body's '{', a '->' or a word of kLambdaWords (a call on an element, `a[i](x && y)`, is followed
// by none of them).
inline void declare_lambda_parameters(std::u32string_view chars, const std::vector<Item>& items,
                                      const std::vector<std::size_t>& closer, std::vector<bool>& declared) {
  for (std::size_t i = 0; i + 2 < items.size(); ++i) {
    if (!is_char(chars, items[i], U']') || !is_char(chars, items[i + 1], U'(')) continue;
    const std::size_t close = closer[i + 1];
    if (close + 1 >= items.size()) continue;
    const Item& after = items[close + 1];
    const bool arrow = is_char(chars, after, U'-') && close + 2 < items.size() && arrow_head(chars, items, close + 2) &&
                       items[close + 2].kind == Kind::greater;
    if (after.kind != Kind::open_brace && !arrow && !word_among(chars, after, kLambdaWords)) continue;
    declare_parameters(chars, items, i + 1, close, declared);
    i = close;  // a lambda inside the list stands in a default argument or a type
  }
}

}  // namespace declared_references_detail

// Retypes the '&&' tokens of `tokens` (EOF last; [start, stop] their characters in `chars`) that
// declare a reference as `types.declared`.
inline void mark_declared_references(std::u32string_view chars, std::span<LexedToken> tokens,
                                     const ReferenceTypes& types) {
  namespace d = declared_references_detail;
  bool any = false;
  for (const LexedToken& t : tokens) any = any || (t.type == types.operators && chars[t.start] == U'&');
  if (!any) return;
  const std::vector<d::Item> items = d::items_of(chars, tokens, types);
  const std::vector<std::size_t> closer = d::closers_of(items);
  std::vector<bool> declared(items.size(), false);
  const std::size_t head = d::head_end(chars, items);
  if (head < items.size()) d::declare_head(chars, items, head, closer, declared);
  d::declare_lambda_parameters(chars, items, closer, declared);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind != d::Kind::and_and) continue;
    if (declared[i] || d::shows_type(chars, items, i)) tokens[items[i].token].type = types.declared;
  }
}

// The tokens of a generated complexity lexer with its declaring '&&' retyped: the lexer's own
// tokens are all read at the first request, then handed on one by one.
class DeclaredReferenceTokens {
 public:
  template <class LexOne>
  std::unique_ptr<antlr4::Token> next(antlr4::Lexer& lexer, LexOne lex_one, const ReferenceTypes& types) {
    return tokens_.next(lex_one, [&](WholeTextTokens::Tokens lexed) {
      std::vector<LexedToken> read;
      read.reserve(lexed.size());
      for (const auto& t : lexed) read.push_back({t->getType(), t->getStartIndex(), t->getStopIndex()});
      const auto* lenient = dynamic_cast<const LenientInputStream*>(lexer.getInputStream());
      std::u32string decoded;
      if (lenient == nullptr) {
        antlr4::CharStream* input = lexer.getInputStream();
        decoded = decode_utf8_lenient(input->size() == 0 ? std::string()
                                                         : input->getText(antlr4::misc::Interval(
                                                               std::size_t{0}, input->size() - 1)));
      }
      const std::u32string_view chars = lenient != nullptr ? lenient->text() : std::u32string_view(decoded);
      mark_declared_references(chars, read, types);
      for (std::size_t i = 0; i < read.size(); ++i) {
        if (read[i].type == lexed[i]->getType()) continue;
        if (auto* writable = dynamic_cast<antlr4::WritableToken*>(lexed[i].get())) writable->setType(read[i].type);
      }
      return lexed;
    });
  }

  void clear() { tokens_.clear(); }

 private:
  WholeTextTokens tokens_;
};

}  // namespace hotspots_lumora::languages::cstyle
