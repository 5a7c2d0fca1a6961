#pragma once

// Tokens that a lexer gives as decisions or constructs and their context makes plain: keywords
// that name members, and the '?' of conditional types.
//
// 'if', 'for', 'while' and 'catch' also name methods: `{ if(a) { ... } }` in an object literal
// or a class body, `static for(x) { ... }`, `*while() { ... }`, a thenable's `catch(f) {...}`.
// Their heads read as the statements' do, token by token, so the complexity lexer gives them as
// keywords; told by the brackets around them and the words before them, they are names and
// count no decision.
//
// A conditional type ('T extends string ? 1 : 2', 'T extends Promise<infer U> ? U : T') chooses
// between types, not between paths of the code: its '?' is no decision. It stands where a type
// does (a return type, a parameter's or a variable's annotation, a type alias, type arguments),
// always after the word 'extends' and the type that is checked, which no '?' of code follows:
// in code 'extends' names a class's or an interface's base, and type parameters' bounds end at
// their ',' or '>'.

#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

// Gives each IF, FOR, WHILE and CATCH token of the complexity lexer's `tokens` of `chars` that
// names a member the type of a plain character. A keyword that follows no member's '.' names a
// member where it stands:
// - right inside an object literal's or a class body's braces, which open after '=', '(',
//   '[', ',', an operator, 'return' or 'export default', after another literal's ':', or
//   at the end of a class or interface head;
// - after ',' or a generator's '*', or after a member's modifier on its line ('static',
//   'async', 'get', 'set', 'public', 'private', 'protected', 'override');
// - first in the text, when its parenthesised list, an optional return type and one braced
//   block take the text to its end (a ',' or ';' may follow): a method's own lines.
void name_member_keywords(std::vector<LexedToken>& tokens, std::u32string_view chars);

// The same for the IF, FOR and WHILE tokens of the nesting lexer's `tokens`, so that a member
// named by them opens no construct; whether any was made plain.
bool name_member_keywords_for_nesting(std::vector<LexedToken>& tokens, std::u32string_view chars);

// What a function-scan text is: a whole file, or a function's own lines (where a keyword first
// in the text may be its name).
enum class ScanOf : char { file, own_lines };

// The same for the IF, FOR, WHILE and CATCH tokens of the function-scan lexer's `tokens`, made
// names (ID), outside class bodies: an object's `if(a) { ... }` is then a method as any other
// name's, where braces alone could not tell it from a statement's block. A class body's
// keyword-named members are the grammar's own.
void name_member_keywords_for_scan(std::vector<LexedToken>& tokens, std::u32string_view chars, ScanOf text);

// Gives each '?' token (OPERATORS) of the complexity lexer's `tokens` of `chars` that chooses
// a conditional type's branch the type of a plain character. Such a '?' follows an 'extends'
// within the same brackets, with nothing between them that ends a type there: ';', a ','
// outside the type's own type arguments, an assignment or comparison, '&&' or '||', a
// statement's keyword, a bound's closing '>', an arrow after anything but a function type's
// parameters, or a '{' after a type's last token (a body). An 'extends' of a class or
// interface head, or as a member's name ('o.extends', 'extends:'), is none.
void make_type_conditionals_plain(std::vector<LexedToken>& tokens, std::u32string_view chars);

}  // namespace hotspots_lumora::languages
