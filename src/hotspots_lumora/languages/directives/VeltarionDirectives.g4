// In-code directives inside one comment line: the tag "@Veltarion" (letters in any case) and
// a parenthesised list of requests, "disable-all" or disable:"Rule Name". Everything else is
// ordinary text, so no comment makes the lexer or the parser fail.
grammar VeltarionDirectives;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

expressions : expression* EOF ;

expression
    : directive
    | anything
    ;

directive : DirectiveTag '(' requests+ ')' ;

requests
    : request
    | request DirectiveSeparator requests
    ;

request
    : disable_all
    | disable_specific_rule
    ;

disable_all : DisableAll ;

disable_specific_rule : Disable ':' rule_name ;

rule_name : LITERAL ;

anything : . ;

fragment ESCAPED : '\\\\' | '\\"' ;

LITERAL : '"' ( ESCAPED | ~'"' )*? '"' ;

fragment A : [aA] ;
fragment E : [eE] ;
fragment I : [iI] ;
fragment L : [lL] ;
fragment N : [nN] ;
fragment O : [oO] ;
fragment R : [rR] ;
fragment T : [tT] ;
fragment V : [vV] ;

DirectiveTag : '@' V E L T A R I O N ;

DirectiveSeparator : ',' ;

DisableAll : 'disable-all' ;

Disable : 'disable' ;

Whitespace : [ \t]+ -> skip ;

ANY_CHAR : . ;
