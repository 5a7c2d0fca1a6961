// The nesting of one C or C++ function, aware of conditional compilation. An island grammar:
// if, else-if, else, switch, the three for forms, while and do-while with their conditions
// and bodies are read exactly, braces balance, every other token stands alone. Each start
// rule reads one variant of the code: `pre_proc_if_method` takes the #if, #ifdef and #ifndef
// branches and skips every #else and #elif branch up to its #endif; `pre_proc_else_method`
// skips the #if side up to its #else, #elif or #endif and reads the rest. A conditional of one
// branch whose braces do not pair opens with PRE_PROC_IN_PLACE instead (given before the
// parse, as the function scan gives it): both readings read its branch, and its directives are
// plain tokens, except inside a branch being skipped, where it nests like any conditional.
grammar CStyleNestedComplexity;

tokens { PRE_PROC_IN_PLACE }

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

@lexer::header {
#include "hotspots_lumora/languages/cpp/raw_strings.hpp"
}

pre_proc_if_method : ( pre_proc_if_block_expression )* EOF ;

pre_proc_else_method : ( pre_proc_else_block_expression )* EOF ;

// The #if-side reading.

pre_proc_if_block_expression
    : skip_pre_proc_else_block
    | pre_proc_if_complexity
    | block_expression_if_pre_proc_context
    | pre_proc_if_block_anything
    ;

pre_proc_if_block_anything : ~( PRE_PROC_ELSE | PRE_PROC_ELIF | OPENING_BRACE | CLOSING_BRACE ) ;

pre_proc_if_complexity
    : pre_proc_if_if_clause
    | pre_proc_if_else_clause
    | pre_proc_if_switch_clause
    | pre_proc_if_for_range
    | pre_proc_if_for_loop
    | pre_proc_if_for_range_with_initializer
    | pre_proc_if_while_loop
    | pre_proc_if_do_while_loop
    ;

pre_proc_if_if_clause : ( ELSE pre_proc_if_before_body* )? ( IF some_condition | IF_CONSTEVAL ) pre_proc_if_before_body* ( pre_proc_if_multi_line_conditional_expression | pre_proc_if_plain_line ) ;

pre_proc_if_else_clause : ELSE pre_proc_if_before_body* ( pre_proc_if_multi_line_conditional_expression | pre_proc_if_plain_line ) ;

pre_proc_if_switch_clause : SWITCH some_condition pre_proc_if_before_body* pre_proc_if_multi_line_conditional_expression ;

pre_proc_if_multi_line_conditional_expression : OPENING_BRACE ( pre_proc_if_block_expression )*? CLOSING_BRACE ;

pre_proc_if_plain_line : pre_proc_if_complexity | plain_line_content ;

pre_proc_if_for_range
    : FOR for_range_part COLON ( conditions )+? RIGHT_PAREN
      pre_proc_if_before_body* ( pre_proc_if_multi_line_conditional_expression | pre_proc_if_plain_line )
    ;

pre_proc_if_for_range_with_initializer
    : FOR LEFT_PAREN for_range_with_initializer_data_part SEMICOLON for_range_with_initializer_variable COLON
      ( conditions )+? RIGHT_PAREN pre_proc_if_before_body* ( pre_proc_if_multi_line_conditional_expression | pre_proc_if_plain_line )
    ;

pre_proc_if_for_loop
    : FOR LEFT_PAREN for_loop_part SEMICOLON for_loop_part SEMICOLON for_loop_condition RIGHT_PAREN
      pre_proc_if_before_body* ( pre_proc_if_multi_line_conditional_expression | pre_proc_if_plain_line )
    ;

pre_proc_if_while_loop : WHILE some_condition pre_proc_if_before_body* ( pre_proc_if_multi_line_conditional_expression | pre_proc_if_plain_line ) ;

pre_proc_if_do_while_loop : DO pre_proc_if_multi_line_conditional_expression WHILE some_condition ;

block_expression_if_pre_proc_context : OPENING_BRACE ( pre_proc_if_block_expression )*? CLOSING_BRACE ;

// What may stand between a construct's head and its body, and between an else and the if of an
// else-if, which stays one clause: a head written in each branch of a
// conditional (#if A, if (a), #else, if (b), #endif) has its one body after the #endif. This
// reading passes over the #else or #elif branch and by the #endif, and by an #if, #ifdef or
// #ifndef, whose branch it reads (`} else`, #ifndef X, `if (x) { ... } else`, #endif, `{ ... }`).
pre_proc_if_before_body : skip_pre_proc_else_block | PRE_PROC_ENDIF | PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF ;

skip_pre_proc_else_block : ( PRE_PROC_ELSE | PRE_PROC_ELIF ) ( pre_proc_body )*? pre_proc_endif ;

// The #else-side reading: the same rules, skipping the other side.

pre_proc_else_block_expression
    : skip_pre_proc_if_block
    | pre_proc_else_complexity
    | block_expression_else_pre_proc_context
    | pre_proc_else_block_anything
    ;

pre_proc_else_block_anything : ~( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | OPENING_BRACE | CLOSING_BRACE ) ;

pre_proc_else_complexity
    : pre_proc_else_if_clause
    | pre_proc_else_else_clause
    | pre_proc_else_switch_clause
    | pre_proc_else_for_range
    | pre_proc_else_for_loop
    | pre_proc_else_for_range_with_initializer
    | pre_proc_else_while_loop
    | pre_proc_else_do_while_loop
    ;

pre_proc_else_if_clause : ( ELSE pre_proc_else_before_body* )? ( IF some_condition | IF_CONSTEVAL ) pre_proc_else_before_body* ( pre_proc_else_multi_line_conditional_expression | pre_proc_else_plain_line ) ;

pre_proc_else_else_clause : ELSE pre_proc_else_before_body* ( pre_proc_else_multi_line_conditional_expression | pre_proc_else_plain_line ) ;

pre_proc_else_switch_clause : SWITCH some_condition pre_proc_else_before_body* pre_proc_else_multi_line_conditional_expression ;

pre_proc_else_multi_line_conditional_expression : OPENING_BRACE ( pre_proc_else_block_expression )*? CLOSING_BRACE ;

pre_proc_else_plain_line : pre_proc_else_complexity | plain_line_content ;

pre_proc_else_for_range
    : FOR for_range_part COLON ( conditions )+? RIGHT_PAREN
      pre_proc_else_before_body* ( pre_proc_else_multi_line_conditional_expression | pre_proc_else_plain_line )
    ;

pre_proc_else_for_range_with_initializer
    : FOR LEFT_PAREN for_range_with_initializer_data_part SEMICOLON for_range_with_initializer_variable COLON
      ( conditions )+? RIGHT_PAREN pre_proc_else_before_body* ( pre_proc_else_multi_line_conditional_expression | pre_proc_else_plain_line )
    ;

pre_proc_else_for_loop
    : FOR LEFT_PAREN for_loop_part SEMICOLON for_loop_part SEMICOLON for_loop_condition RIGHT_PAREN
      pre_proc_else_before_body* ( pre_proc_else_multi_line_conditional_expression | pre_proc_else_plain_line )
    ;

pre_proc_else_while_loop : WHILE some_condition pre_proc_else_before_body* ( pre_proc_else_multi_line_conditional_expression | pre_proc_else_plain_line ) ;

pre_proc_else_do_while_loop : DO pre_proc_else_multi_line_conditional_expression WHILE some_condition ;

block_expression_else_pre_proc_context : OPENING_BRACE ( pre_proc_else_block_expression )*? CLOSING_BRACE ;

// This reading passes over the #if branch (up to its #else, #elif or #endif) and by an #endif.
// An #else or #elif there ends the branch the head stands in (#elif B, if (b), #elif C, ...,
// #endif, `{ ... }`): the head's body follows the #endif, so the rest is passed over up to it.
pre_proc_else_before_body : skip_pre_proc_if_block | skip_pre_proc_else_block | PRE_PROC_ENDIF ;

// Unlike the #else-side skip, this one ends with a bare directive token.
skip_pre_proc_if_block
    : ( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF ) ( pre_proc_body )*? ( PRE_PROC_ELSE | PRE_PROC_ELIF | PRE_PROC_ENDIF )
    ;

// Shared by both readings.

pre_proc_endif : PRE_PROC_ENDIF ;

pre_proc_body : pre_proc_block | any_statement ;

any_statement : ~( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | PRE_PROC_IN_PLACE ) ;

// A conditional nested in a branch being passed over is passed over whole, up to its own
// #endif: its #else, #elif and #endif end nothing outside it.
pre_proc_block
    : ( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | PRE_PROC_IN_PLACE ) ( pre_proc_condition )? ( pre_proc_block_statement )*?
      PRE_PROC_ENDIF
    ;

pre_proc_block_statement
    : ( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | PRE_PROC_IN_PLACE ) ( pre_proc_condition )? ( pre_proc_block_statement )*? PRE_PROC_ENDIF
    | ~( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | PRE_PROC_IN_PLACE | PRE_PROC_ENDIF )
    ;

pre_proc_condition : '!' | '1' | '0' | ID ;

// An empty statement (while (*p++) ;) is its ';' alone: the statements after it are not the
// loop's body.
plain_line_content : SEMICOLON | ~( OPENING_BRACE | SEMICOLON ) ( ~( SEMICOLON ) )*? SEMICOLON ;

for_range_part : LEFT_PAREN ( ~( OPENING_BRACE | COLON | SEMICOLON ) )+? ;

for_range_with_initializer_data_part : ( ~( SEMICOLON ) )+? ;

for_range_with_initializer_variable : ( ~( OPENING_BRACE | COLON | SEMICOLON ) )+? ;

for_loop_part : ( ~( SEMICOLON ) )*? ;

for_loop_condition : ( conditions )*? ;

// An if or switch may write an init-statement before its condition (if (int n = f(); n > 0)):
// its ';' stands outside the condition's nested parentheses, and so may braced initializers
// (if (std::lock_guard g{m}; ok)), which hold no ';': a lambda's body is no initializer.
some_condition : LEFT_PAREN ( conditions | braced_initializer | SEMICOLON )+ RIGHT_PAREN ;

braced_initializer : OPENING_BRACE ( conditions | braced_initializer )*? CLOSING_BRACE ;

conditions
    : conditional_operator
    | ~( IF | IF_CONSTEVAL | ELSE | FOR | WHILE | DO | SWITCH | LEFT_PAREN | RIGHT_PAREN | OPENING_BRACE | SEMICOLON )
    | LEFT_PAREN ( conditions )*? RIGHT_PAREN
    ;

conditional_operator : CONDITIONAL_OPERATORS ;

fragment ESCAPED : '\\\\' | '\\"' ;

// A raw string, R"x( ... )x" across lines, is one literal (raw_strings.hpp reads its rest).
fragment RAW_DELIMITER_CHAR : [!#-'*-[\]-~] ;
RAW_LITERAL : ( 'u8' | [uUL] )? 'R"' RAW_DELIMITER_CHAR* '('
    { hotspots_lumora::languages::raw_strings::read_rest(*this, LITERAL, ID, true); } ;
LITERAL : '"' ( ESCAPED | ~[\n\r] )*? '"' ;
// A character literal is one token, so that '{', '}', '(' or '"' written as a character neither
// opens nor closes anything. One character or one escape (\x7b, \173 included) between the
// quotes: a digit separator (1'000'000) cannot start one that swallows code.
CHAR_LITERAL : '\'' ( ~['\\\n\r] | '\\' ~[\n\r] ( ~['\\\n\r] )*? ) '\'' ;

// Blanks may stand between '#' and the directive's name (`#  endif`, `# if X`): compilers
// read it as the same directive.
SHARP : '#' [\t ]* ;
// A conditional's opening directive and an #elif hold their condition through the end of its
// last line: no reading measures a condition, and a directive that is one token can stand
// between a construct's head and its body.
fragment DIRECTIVE_REST : ( ~[\n\r] | '\\' [\t ]* '\r'? '\n' )* ;
PRE_PROC_IF : SHARP 'if' ( [\t (!] DIRECTIVE_REST )? ;
PRE_PROC_IFDEF : SHARP 'ifdef' DIRECTIVE_REST ;
PRE_PROC_IFNDEF : SHARP 'ifndef' DIRECTIVE_REST ;
PRE_PROC_ELSE : SHARP 'else' ;
PRE_PROC_ELIF : SHARP 'elif' DIRECTIVE_REST ;
PRE_PROC_ENDIF : SHARP 'endif' ;
// A macro defined in a body is no code of the body there: its text, through the end of its last
// line, is passed over.
PRE_PROC_DEFINE : SHARP 'define' DIRECTIVE_REST -> skip ;

// `if constexpr` is an if like any other: one token, so that its condition and body follow.
IF : 'if' ( [\t ]+ 'constexpr' )? ;
// `if consteval` and `if !consteval` take no condition: their body follows.
IF_CONSTEVAL : 'if' ( [\t ]+ | [\t ]* '!' [\t ]* ) 'consteval' ;
ELSE : 'else' ;
FOR : 'for' ;
WHILE : 'while' ;
DO : 'do' ;
SWITCH : 'switch' ;

CONDITIONAL_OPERATORS : '&&' | '||' ;

// Names take letters beyond ASCII as the scan's names do: a keyword's letters inside one
// ('çif', 'größefor') are no keyword.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
ID : ( [A-Za-z_] | WIDE_LETTER ) ( [A-Za-z0-9_] | WIDE_LETTER )* ;

LEFT_PAREN : '(' ;
RIGHT_PAREN : ')' ;
OPENING_BRACE : '{' ;
CLOSING_BRACE : '}' ;
COLON : ':' ;
SEMICOLON : ';' ;

// A form feed (a page break between sections of older sources) is a blank like any other.
Whitespace : [\t\f ]+ -> skip ;
BlockComment : '/*' .*? '*/' -> skip ;
LineComment : '//' ~[\n\r]* -> skip ;
NEWLINE : '\r'? '\n' -> skip ;

ANY_CHAR : . ;

// A branch's likelihood (if (a) [[likely]] {, else [[unlikely]]) stands between a construct's
// head and its body and says nothing of nesting: passed over, so the body is the construct's.
// Last, so the other token types keep their numbers; being longer than ANY_CHAR it still wins.
LIKELIHOOD : '[[' [\t ]* ( 'likely' | 'unlikely' ) [\t ]* ']]' -> skip ;
