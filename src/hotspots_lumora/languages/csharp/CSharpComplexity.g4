// The decision points of one C# function for its cyclomatic complexity. An island grammar:
// loop heads, catch clauses, '??', continue and goto, if heads, case and default labels,
// conditional expressions, '&&' and '||' each become one `complexity` node; a switch
// expression is one `complexity` node whose every '=>' counts once more. Every other token is
// one `anything`. Blanks and line breaks are real tokens, since an if or loop keyword counts
// only after one of them.
grammar CSharpComplexity;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@lexer::header {
#include "hotspots_lumora/languages/csharp/csharp_words.hpp"
}

@lexer::members {
bool nullable_mark_follows() {
  return hotspots_lumora::languages::csharp::nullable_mark_follows([this](size_t k) -> char32_t {
    const size_t c = _input->LA(static_cast<ssize_t>(k));
    return c == antlr4::Token::EOF ? 0 : static_cast<char32_t>(c);
  });
}
}

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

method : expression* EOF ;

expression : complexity | anything ;

complexity : loops | paths | conditionals | switch_expressions ;

anything : . ;

// Ends at the first '}' directly followed by ';': an expression closed otherwise (an argument
// of a call) runs on to the next such pair later in the text.
switch_expressions : SWITCH leading_sequence* '{' pattern_matches+? '}' SEMICOLON ;

pattern_matches : pattern_match_complexity_inducing | anything ;

pattern_match_complexity_inducing : '=>' ;

loops : leading_sequence ( FOR | WHILE ) Whitespace? LEFT_PAREN ;

paths : CATCH Whitespace? LEFT_PAREN | NULLABLE_CHECK | CONTINUE Whitespace? SEMICOLON | GOTO Whitespace ;

conditionals
    : ( leading_sequence IF Whitespace? LEFT_PAREN | CASE Whitespace | DEFAULT Whitespace? COLON )
    | ternary_operator
    | OPERATORS
    ;

ternary_operator : '?' ~( '{' | IF | FOR | WHILE | CONTINUE | SWITCH | COLON | SEMICOLON )+? COLON ;

leading_sequence : Whitespace | NEWLINE ;

fragment VERBATIM_ESCAPE : '""' ;
VERBATIM_STRING : '@"' ( VERBATIM_ESCAPE | ~["] )* '"' ;
fragment ESCAPED : '\\\\' | '\\"' ;
// May span lines: a string closes at the next quote that can close it, wherever that is.
LITERAL : '"' ( ESCAPED | ~["] )*? '"' ;

IF : 'if' ;
FOR : 'for' | 'foreach' ;
WHILE : 'while' ;
CONTINUE : 'continue' ;
GOTO : 'goto' ;
CASE : 'case' ;
DEFAULT : 'default' ;
CATCH : 'catch' ;
SWITCH : 'switch' ;

// Names take letters beyond ASCII as the function scan's names do: a keyword's letters inside
// one (`çif`, `größefor`) are no keyword.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
ID : ( [A-Za-z_] | WIDE_LETTER ) ( [0-9A-Za-z_] | WIDE_LETTER )* ;

SAFE_NAVIGATION : '?.' ;

Whitespace : [\t ]+ ;

NULLABLE_CHECK : '??' ;

OPERATORS : '&&' | '||' ;

LEFT_PAREN : '(' ;
COLON : ':' ;
SEMICOLON : ';' ;

BlockComment : '/*' .*? '*/' -> skip ;
LineComment : '//' ~[\r\n]* -> skip ;

NEWLINE : '\r'? '\n' ;

ANY_CHAR : . ;

// A character literal, escapes included ('\'', '\\', '"', '\n', '\x41', '\u0041'), is one
// token, so the quote or brace it holds is no string start and no brace. It stands last so
// that the other token types keep their numbers; being longer than ANY_CHAR it still wins.
CHAR_LITERAL : '\'' ( ~['\\\r\n] | '\\' ~[\r\n] [0-9A-Fa-f]* ) '\'' ;

// A directive line that carries free text (a message, a region's name, a pragma, a symbol or a
// line mapping) holds no code: its words, operators and quotes must neither count nor open a
// string that would hide the code after it. It stands last so that the other token types keep
// their numbers; being longer than ANY_CHAR it still wins at a '#'.
TEXT_DIRECTIVE
    : '#' [\t ]* ( 'warning' | 'error' | 'region' | 'endregion' | 'pragma' | 'define' | 'undef' | 'line' | 'nullable' )
      ( [\t ] ~[\r\n]* )? -> skip
    ;

// A conditional's condition (#if, #elif) is no path through the method: its '&&' and '||' do
// not count. It stops before a comment, which is read as one.
CONDITIONAL_DIRECTIVE
    : '#' [\t ]* ( 'if' | 'elif' ) ( [\t (!] ( ~[\r\n\\/] | '\\' [\t ]* '\r'? '\n' | '\\' | '/' ~[/*\r\n\\] )* )? -> skip
    ;

// A nullable type's mark: a `?` right after a name, `>` or `]`, with a name, `,` or `)` after it
// (csharp_words.hpp), opens no conditional expression. The name or bracket is read with it, being
// longer than either alone it wins. It stands last so that the other token types keep their numbers.
NULLABLE_TYPE_MARK : ( ID | '>' | ']' ) '?' { nullable_mark_follows() }? ;
