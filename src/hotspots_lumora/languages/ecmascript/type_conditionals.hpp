#pragma once

// A conditional type ('T extends string ? 1 : 2', 'T extends Promise<infer U> ? U : T') chooses
// between types, not between paths of the code: its '?' is no decision. It stands where a type
// does (a return type, a parameter's or a variable's annotation, a type alias, type arguments),
// always after the word 'extends' and the type that is checked, which no '?' of code follows:
// in code 'extends' names a class's or an interface's base, and type parameters' bounds end at
// their ',' or '>'.

#include <vector>

#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

// Gives each '?' token (OPERATORS) of the complexity lexer's `tokens` of `chars` that chooses
// a conditional type's branch the type of a plain character. Such a '?' follows an 'extends'
// within the same brackets, with nothing between them that ends a type there: ';', a ','
// outside the type's own type arguments, an assignment or comparison, '&&' or '||', a
// statement's keyword, a bound's closing '>', an arrow after anything but a function type's
// parameters, or a '{' after a type's last token (a body). An 'extends' of a class or
// interface head, or as a member's name ('o.extends', 'extends:'), is none.
void make_type_conditionals_plain(std::vector<LexedToken>& tokens, std::u32string_view chars);

}  // namespace hotspots_lumora::languages
