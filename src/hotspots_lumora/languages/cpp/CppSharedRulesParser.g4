// Parser rules shared by the C and C++ grammars: where a function body ends (braces paired,
// the first branch of each preprocessor conditional passed over as one unit), function
// names, trailing return types, virt-specifiers, using-directives and namespace aliases.
grammar CppSharedRulesParser;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
}

// The scan's listener reads nothing of a body or block but its text and span: in the fast
// stage it is passed over to its pairing brace, unless it holds a directive or `namespace`,
// which the body's rules read on their own (a conditional's first branch is one unit, its
// braces not counted, and a branch body ends at the next branch's directive).
@parser::members {
static constexpr std::size_t kReadInBody[] = {PRE_PROC_IF, PRE_PROC_IFDEF, PRE_PROC_IFNDEF, PRE_PROC_IN_PLACE,
                                               PRE_PROC_ELSE, PRE_PROC_ELIF, PRE_PROC_ENDIF, PRE_PROC_TEST_HEADS,
                                               NAMESPACE};
}

@parser::postinclude {
// The runtime's NOEXCEPT macro would hide the token of the same name.
#undef NOEXCEPT
}

@lexer::postinclude {
// The runtime's NOEXCEPT macro would hide the token of the same name.
#undef NOEXCEPT
}

import CppSharedRulesLexer;

anything : ~( LeftBrace | RightBrace ) ;

using_namespace : 'using' NAMESPACE ( ID | SCOPED_NAME ) SEMICOLON ;

namespace_alias : NAMESPACE ID '=' ( ID | SCOPED_NAME ) SEMICOLON ;

function_name : '~'? ( OPERATOR | SCOPED_OPERATOR | ID | SCOPED_NAME ) ;

function_body : { pass_balanced_block(LeftBrace, RightBrace, kReadInBody); } function_body_statement*? ;

// Any other token stands in the body as itself, not in a node of its own: a whole file's tree
// holds a node per token fewer.
function_body_statement
    : pre_proc_block
    | block_statement
    | using_namespace
    | namespace_alias
    | ~( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | NAMESPACE | LeftBrace | RightBrace )
    ;

// A trailing return type ends at the body's brace; it never holds a ';' or a '}', so a
// declaration with one ('auto f() -> int;') is not read on into the next definition, which
// would also make every prediction here look ahead to the end of the file.
trailing_return_type : ARROW ( ~( LeftBrace | SEMICOLON | RightBrace ) )+? ;

virt_specifier : 'final' | 'override' ;

block_statement : LeftBrace { pass_balanced_block(LeftBrace, RightBrace, kReadInBody); } function_body_statement*? RightBrace ;

// Only the first branch is passed over as a unit; its braces do not count. A conditional of
// one branch whose braces do not pair opens with PRE_PROC_IN_PLACE instead: an ordinary
// statement, its branch read as the body's own and its #endif a token like any other.
pre_proc_block
    : ( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF ) pre_proc_condition? pre_proc_block_statement*?
      ( PRE_PROC_ELSE | PRE_PROC_ELIF | PRE_PROC_ENDIF )
    ;

pre_proc_block_statement
    : ( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | PRE_PROC_IN_PLACE ) pre_proc_condition? pre_proc_block_statement*? PRE_PROC_ENDIF
    | ~( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | PRE_PROC_IN_PLACE | PRE_PROC_ENDIF )
    ;

pre_proc_condition : '!' | '1' | '0' | ID ;

any_statement : ~( PRE_PROC_IF | PRE_PROC_IFDEF | PRE_PROC_IFNDEF | NAMESPACE | LeftBrace | RightBrace ) ;
