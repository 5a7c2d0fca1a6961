// Parser rules shared by the Groovy function-scan and argument grammars: function names,
// throws clauses and bodies read only as balanced braces, and the one-token fallback.
grammar GroovySharedRulesParser;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
}

import GroovySharedRulesLexer;

anything : ~( CLASS | LeftBrace | RightBrace ) ;

// A double-quoted text names a feature method as well as a plain or dotted name does.
function_name : LITERAL | ID | SCOPED_NAME ;

exception : ID | SCOPED_NAME ;

throw_spec
    : THROWS exception
    | throw_spec ( ',' exception )+
    ;

// A body's tokens are terminals of the body or of the block that holds them, not a rule each:
// a rule's node per token was most of the cost of reading a body. No listener reads a body or
// a block but as text and span (no function, class or test is found inside one): the fast
// stage passes over its tokens to the pairing brace at once (balanced_blocks.hpp), anything
// else reads them here.
function_body : { pass_balanced_block(LeftBrace, RightBrace); } ( block_statement | ~( LeftBrace | RightBrace ) )*? ;

block_statement : LeftBrace { pass_balanced_block(LeftBrace, RightBrace); } ( block_statement | ~( LeftBrace | RightBrace ) )*? RightBrace ;
