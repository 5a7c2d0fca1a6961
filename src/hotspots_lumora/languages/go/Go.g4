// The Go function scan and the package-level names of the cohesion measure: function and
// method declarations, and the names of a few forms of package-level var, const and short
// declarations. An island grammar: every other token is one `anything` and every brace pair
// outside a function one `top_level_block_statement`, so any text whose braces pair up parses.
grammar Go;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
}

import GoSharedRulesLexer;

translationunit : expression* EOF ;

expression
    : function_declaration
    | variable_declarations
    | top_level_block_statement
    | anything
    ;

anything : ~(LeftBrace | RightBrace) ;

variable_declarations
    : consecutive_variables
    | single_variable
    | multiple_variables
    | variable_init_shortcut
    | const_declaration
    ;

// Never taken: consecutive_variables matches whatever this matches and comes first.
single_variable : VAR variable_name . ;

// 'var', the names, and the one token after the last name (the type's first token, or '=').
consecutive_variables : VAR consecutive_variables_list . ;

consecutive_variables_list
    : variable_name
    | consecutive_variables_list ',' variable_name
    ;

multiple_variables : VAR LeftParen multiple_variables_declaration_body+ RightParen ;

// Only a name directly followed by '=' is a name of the group.
multiple_variables_declaration_body
    : variable_name '='
    | multi_variables_declaration_body_fn_call
    | ~(FUNCTION | DECLARATION_FUNCTION | LeftParen | RightParen)
    ;

// Parentheses are not balanced: the run ends at the first ')'.
multi_variables_declaration_body_fn_call : LeftParen ~RightParen*? RightParen ;

variable_init_shortcut : variable_name VAR_SHORTCUT . ;

// A constant with a one-word type.
const_declaration : CONST variable_name . '=' ;

variable_name : ID ;

// A block outside a function (a composite literal's values, a struct type's fields) holds no
// declaration the listeners read: the fast stage passes over it to its pairing brace at once.
// Generated tables are mostly such values.
top_level_block_statement : LeftBrace { pass_balanced_block(LeftBrace, RightBrace); } ( top_level_block_statement | anything )*? RightBrace ;

function_declaration : ( FUNCTION | DECLARATION_FUNCTION ) receiver? function_name type_parameters? function_scope ;

type_parameters : LeftBracket .+? RightBracket ;

function_name : ID ;

function_scope : LeftParen function_definition_params_list? RightParen return_type LeftBrace function_body RightBrace ;

// A result ends at the body's brace. It never runs over the next declaration (a declaration
// keyword, a `func` and a name) or a '}', so a declaration without a body (`func f() int`,
// implemented elsewhere) is no function and takes no later body. A function type's `func`
// takes its '(', and an anonymous struct or interface result its own braces
// (`func g() struct{ A int } {`).
return_type
    : ( ~( LeftBrace | RightBrace | DECLARATION_FUNCTION | FUNCTION | TYPE | VAR | CONST | STRUCT | INTERFACE )
      | FUNCTION LeftParen
      | type_block
      )*
    ;

type_block : ( STRUCT | INTERFACE ) LeftBrace ( type_block | ~( LeftBrace | RightBrace | STRUCT | INTERFACE ) )* RightBrace ;

function_definition_params_list
    : function_param ','?
    | function_definition_params_list ',' function_param ','?
    ;

function_param
    : function_param_type
    | ( ~(',' | RightParen) )+?
    ;

function_param_type : ID function_param_type_signature function_param_return_spec? ;

function_param_type_signature : FUNCTION LeftParen function_definition_params_list? RightParen ;

function_param_return_spec
    : ID
    | function_param_type_signature
    ;

// Any tokens up to the first ')': the receiver of a generic type with several type parameters
// holds commas.
receiver : LeftParen ( ~RightParen )+? RightParen ;

// The listeners read no body but as text: the fast stage passes over its tokens to the pairing
// brace at once (balanced_blocks.hpp), anything else reads them here.
function_body : { pass_balanced_block(LeftBrace, RightBrace); } function_body_statement*? ;

function_body_statement
    : block_statement
    | anything
    ;

block_statement : LeftBrace { pass_balanced_block(LeftBrace, RightBrace); } function_body_statement*? RightBrace ;

// The words that open a struct or interface type with braces; only this grammar reads them.
STRUCT : 'struct' ;
INTERFACE : 'interface' ;
