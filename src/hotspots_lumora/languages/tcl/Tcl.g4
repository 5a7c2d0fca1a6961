// The Tcl grammar every Tcl measure parses with, through three start rules: the declaration
// scan (`translationunit`: procedures, classes with their methods, constructors and
// destructors, and their parameters), the decision scan (`cyclomatic_complexity_scope`) and
// the nesting scan (`complexity_scope`). Tcl's word and quoting rules are not modelled: a
// text is a flat run of tokens and balanced brace groups. Rules stand in the order of their
// indexes; the literal tokens 'create', 'break', 'continue', 'default', 'error', '[' and ']'
// are numbered by their first use in that order.
grammar Tcl;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
#include "hotspots_lumora/languages/prediction/static_interpreter.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
}

// Every decision asks for the simulator (static_interpreter.hpp).
@parser::members {
  template <class T> T* getInterpreter() const { return hotspots_lumora::languages::interpreter_of<T>(_interpreter); }
}

// Tcl counts braces inside a braced word whatever quotes stand there, so within braces a quote
// hides no unbalanced brace ('{[<>#%"]}' is one group, the quote a plain character), while at
// file level a quoted word may ('puts "}"'). The lexer keeps the depth of the brace groups it
// has emitted to tell the two apart.
@lexer::members {
  antlr4::Token* emit() override {
    if (type == LeftBrace) {
      ++brace_depth_;
    } else if (type == RightBrace && brace_depth_ > 0) {
      --brace_depth_;
    }
    return antlr4::Lexer::emit();
  }

  void reset() override {
    brace_depth_ = 0;
    antlr4::Lexer::reset();
  }

 private:
  std::size_t brace_depth_ = 0;

 public:
}

// Declaration scan.

translationunit : expression* EOF ;

expression : comment | procedure | method | constructor | destructor | class_declaration | global_block | variable_set | anything ;

// A comment runs from '#' to the line end, wherever the '#' stands, while the rest of the
// text still parses with that reading.
comment : '#' (~NEWLINE)*? NEWLINE ;

anything : ~('{' | '}') ;

// A variable may bear the name of a declaration's keyword ('set constructor ${class}::new'):
// after 'set' it is only the name, and declares nothing.
variable_set : SET (PROC | METHOD | CONSTRUCTOR | DESTRCUTOR) ;

class_declaration : '::oo::class' 'create' class_name '{' expression*? '}' ;

class_name : (ID | SCOPED_NAME) ;

// The parameters and the body of a declaration may begin on a line of their own, the line
// before them ending in a backslash, which continues the command.
// A procedure's body may also be a word that gives the script when the command runs: a
// variable ('$body', '$::md5::body'), a command's result ('[list return $x]', over lines and
// holding brace groups), a quoted word, or a lone '#', a script of a comment alone that does
// nothing ('proc assert args #').
procedure : PROC proc_name LINE_CONTINUATION* proc_args LINE_CONTINUATION* (proc_body | computed_body) ;

// A method's body may be computed as a procedure's may ('method m {a} $body').
method : 'method' proc_name LINE_CONTINUATION* method_args LINE_CONTINUATION* (proc_body | computed_body) ;

// A list of parameters, or a single name: a list first, so that '{a b}' is two parameters.
method_args : proc_args | function_param ;

constructor : 'constructor' LINE_CONTINUATION* proc_args LINE_CONTINUATION* proc_body ;

destructor : 'destructor' LINE_CONTINUATION* proc_body ;

// A name is the word after 'proc' or 'method', which the lexer in front reads whole (LITERAL);
// where it leaves the word to the rules, a plain, scoped or dotted name, or a run of them where
// the rules split a name that mixes scopes and dots ('ns::a', '::snit::RT.method.create').
proc_name : (ID | SCOPED_NAME | METHOD_SCOPED_NAME) (SCOPED_NAME | '.' (ID | METHOD_SCOPED_NAME))* | LITERAL ;

// A parameter list is a brace group of parameters, which may stand on several lines, a
// single bare name ('proc unknown args {...}', 'proc p $params {...}') or a list a command
// gives when the declaration runs ('proc $name [list a b] {...}'), whose parameters are not
// known before.
proc_args : '{' (function_param | NEWLINE | LINE_CONTINUATION)*? '}' | function_param_name | command_substitution ;

function_param : function_param_name | function_param_with_default_value ;

// A parameter may bear the name of a keyword ('error', 'namespace', 'default'): in a
// parameter list it is only a name. After a parameter named 'proc' or 'method' the lexer reads
// the next one as a word (LITERAL); a name may be quoted ('{type "using" args}').
function_param_name
    : ID | 'create' | 'break' | 'continue' | 'default' | 'error' | PROC | SET | FOR | FOREACH | IF | THEN | ELSEIF
    | ELSE | SWITCH | WHILE | NAMESPACE | EVAL | CONSTRUCTOR | DESTRCUTOR | METHOD | LITERAL | STRING
    ;

// A default may be several tokens or none ('{fill \\0}', '{usage options:}', '{who ???}').
function_param_with_default_value : '{' function_param_name arg_default_value* '}' ;

arg_default_value : list_seq | conditional_expr | anything ;

// A body is read for brace balance only: nothing inside it is a declaration or a comment, and
// no listener reads it but as text and span. The fast stage passes over a body's or a block's
// tokens to the pairing brace at once (balanced_blocks.hpp); a '#' in it is a plain token to
// both readings, and anything else reads them here. The groups that declarations stand in (a
// class's, a global block's) are read as written.
proc_body : '{' { pass_balanced_block(LeftBrace, RightBrace); } proc_body_statement*? '}' ;

proc_body_statement : block_statement | anything ;

block_statement : '{' { pass_balanced_block(LeftBrace, RightBrace); } proc_body_statement*? '}' ;

global_block : '{' expression*? '}' ;

// Decision scan: every decision keyword and logical operator, at any depth, outside comments.

cyclomatic_complexity_scope : cyclomatic_complexity_exprs* EOF ;

cyclomatic_complexity_exprs : comment | cyclomatic_complexity | cyclomatic_block_statement | anything ;

cyclomatic_complexity : conditionals | loops | logical_operators ;

conditionals : ('if' | 'elseif' | 'switch') ;

loops : ('for' | 'foreach' | 'while') ;

logical_operators : ('&&' | '||') ;

cyclomatic_block_statement : '{' cyclomatic_complexity_exprs*? '}' ;

// Nesting scan: control structures with braced conditions and bodies. A '#' is a plain token
// unless the rest of the text parses only with it as a comment ('# set msg {1' at file level).

complexity_scope : complexity_exprs* EOF ;

complexity_exprs : complexity_inducing_expr | complexity_block_statement | anything | comment ;

complexity_inducing_expr : if_statement | else_statement | switch_statement | for_loop | foreach_loop | while_loop ;

if_statement : ('if' | 'elseif') conditional_expr 'then'? multi_line_conditional_expression ;

else_statement : 'else' multi_line_conditional_expression ;

switch_statement : 'switch' (~'{')*? multi_line_conditional_expression ;

for_loop : 'for' for_loop_spec multi_line_conditional_expression ;

for_loop_spec : conditional_expr conditional_expr conditional_expr ;

// A foreach is one command: its words end at the first line end or ';' outside its brace
// groups (a line end after a backslash continues the command), and its body is its last word
// there. A command after it that ends in a brace group is not read as its body.
foreach_loop : 'foreach' foreach_var_name foreach_expression_scope multi_line_conditional_expression ;

foreach_var_name : foreach_expression_scope ;

foreach_expression_scope : (list_seq | conditional_expr | foreach_list_anything)+ ;

foreach_list_anything : ~('break' | 'continue' | 'default' | 'error' | PROC | 'set' | 'for' | 'foreach' | 'if' | 'switch' | 'while' | 'method' | '{' | '}' | NEWLINE | SEMICOLON) ;

list_seq : '[' foreach_expression_scope ']' ;

while_loop : 'while' conditional_expr multi_line_conditional_expression ;

conditional_expr : '{' conditional_expr_part*? '}' ;

conditional_expr_part : logical_operators | anything | conditional_expr ;

multi_line_conditional_expression : '{' complexity_exprs*? '}' ;

complexity_block_statement : '{' complexity_exprs*? '}' ;

// A procedure's or a method's body computed when it is declared (after the scans' rules, so
// that their indexes stay).

// Within a command a '#' is a plain character (ANY_CHAR); the listener takes that one alone
// for a body, and no other character.
computed_body : STRING | command_substitution | ID SCOPED_NAME? | SCOPED_NAME | ANY_CHAR ;

command_substitution : '[' (command_substitution | block_statement | ~('[' | ']' | '{' | '}'))*? ']' ;

// Tokens: only spaces and tabs are dropped; line ends and '#' reach the parser.

fragment ESCAPED : '\\\\' | '\\"' ;

STRING
    : '"' {brace_depth_ == 0}? (ESCAPED | ~[\r\n])*? '"'
    | '"' {brace_depth_ != 0}? (ESCAPED | '\\' [{}] | PLAIN_IN_GROUP | STRING_GROUP)*? '"'
    ;

// Within braces a backslash before a brace always escapes it, as Tcl reads a braced word: it
// never stands alone before a brace that would open or close a group of the quoted word
// ('{[][<>"#%\{\}|\\^~`]} ;#"' is one group, the quote a plain character).
fragment PLAIN_IN_GROUP : ~[\r\n{}\\] | '\\' {_input->LA(1) != '{' && _input->LA(1) != '}'}? ;

// A balanced brace group inside a quoted word within braces ('"{$a} {$b}"').
fragment STRING_GROUP : '{' ('\\' [{}] | PLAIN_IN_GROUP)* '}' ;

Whitespace : [ \t]+ -> skip ;

HASH : '#' ;

NEWLINE : '\r'? '\n' ;

PROC : 'proc' | '::proc' ;

SET : 'set' ;

FOR : 'for' ;

FOREACH : 'foreach' ;

IF : 'if' ;

THEN : 'then' ;

ELSEIF : 'elseif' ;

ELSE : 'else' ;

QUESTION_MARK : '?' ;

SWITCH : 'switch' ;

WHILE : 'while' ;

LOGICAL_AND : '&&' ;

LOGICAL_OR : '||' ;

NAMESPACE : 'namespace' ;

EVAL : 'eval' ;

OO_CLASS : '::oo::class' ;

CONSTRUCTOR : 'constructor' ;

DESTRCUTOR : 'destructor' ;

METHOD : 'method' ;

SPECIAL_ID : '%' [$\-A-Z_a-z] [$\-0-9A-Z_a-z]* ;

ID : [$\-A-Z_a-z] [$\-0-9A-Z_a-z]* ;

SCOPER : '::' ;

SCOPED_NAME : (SCOPER ID)+ ;

METHOD_SCOPER : '.' ;

METHOD_SCOPED_NAME : (ID METHOD_SCOPER)+ ID ;

HEX_VALUE : '0x' [0-9A-Fa-f]+ ;

INTEGER : [0-9]+ ;

// A command separator; a line end after a backslash, which continues the command; a pair of
// backslashes, an escaped backslash, so that in '{\\}' the brace after it is a brace; an
// escaped double quote, which opens no string ('{{\"} \"}' is one group).
SEMICOLON : ';' ;

LINE_CONTINUATION : '\\' '\r'? '\n' ;

ESCAPED_BACKSLASH : '\\\\' ;

ESCAPED_QUOTE : '\\"' ;

ESCAPED_LEFT_BRACE : '\\{' ;

ESCAPED_RIGHT_BRACE : '\\}' ;

LeftBrace : '{' ;

RightBrace : '}' ;

ANY_CHAR : . ;

// A word the lexer in front reads whole (tcl_words.hpp); this rule only gives it its type.
LITERAL : '\u0001' '\u0001' ;

