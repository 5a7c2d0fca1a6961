// Code-owner files: rows of a file pattern and its owners, in either style, in any mix:
//   docs/ @web @org/docs            owners separated by white space
//   docs/ owners=@web,dev@corp      owners after "owners=", separated by commas
// Comments start with "#"; everything that forms no row is ordinary text, so no file makes the
// lexer or the parser fail.
grammar CodeOwners;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

translationunit : expression* EOF ;

expression
    : ownership_spec
    | anything
    ;

ownership_spec : ownership_row ;

ownership_row
    : git_attributes_spec
    | code_ownership_spec
    ;

code_ownership_spec : file_pattern Whitespace ws_separated_owners ;

git_attributes_spec : file_pattern Whitespace ownership_assignment Whitespace? comma_separated_owners ;

ownership_assignment : OWNERS ASSIGN ;

file_pattern : FilePattern ;

comma_separated_owners
    : specific_owner
    | comma_separated_owners ',' specific_owner
    ;

ws_separated_owners
    : specific_owner
    | ws_separated_owners Whitespace specific_owner
    ;

email_owner : EmailOwnerStyle ;

specific_owner
    : GitHubOwnerStyle
    | ESCAPED_OWNER
    | email_owner
    ;

anything : . ;

fragment ESCAPED : '\\\\' | '\\"' ;

ESCAPED_OWNER : '@"' ( ESCAPED | ~[\r\n] )*? '"' ;

LineComment : '#' ~[\r\n]* -> skip ;

NEWLINE : '\r'? '\n' ;

OWNERS : 'owners' ;

ASSIGN : '=' ;

GitHubOwnerStyle : '@' ~[ \t\r\n,]+ ;

EmailOwnerStyle : ~[ \t\r\n,=]+ '@' ~[ \t\r\n,]+ ;

FilePattern : ( [*\-./0-9A-Za-z_] | '\\#' | '\\ ' )+ ;

Whitespace : [ \t]+ ;

ANY_CHAR : . ;
