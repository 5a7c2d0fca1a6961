// The full Python grammar of the complexity, nesting, argument and cohesion measures. It
// follows the language's own grammar, with nodes of their own where the measures count: each
// if branch and each if, elif and while condition, the condition and true part of a
// conditional expression standing in an expression statement, and each 'or' and 'and' with
// its right operand. Two extra start rules take the text of one function on its own, indented
// or not. The lexer settles the words the grammar cannot: match and case are keywords only
// where they begin a match statement or one of its case blocks, names everywhere else; await
// and the async of async for and async with are hidden, so that 'async' stands only before
// 'def'. A parameter list may hold the positional-only marker '/' and end in a comma after its
// starred part; a dictionary display may unpack others ('**' expr) among its entries.
grammar Python3;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

@lexer::header {
#include "hotspots_lumora/languages/python/indentation_tokens.hpp"
#include "hotspots_lumora/languages/python/keyword_tokens.hpp"
}

@lexer::members {
 private:
  hotspots_lumora::languages::python::IndentationTokens layout_{*this, NEWLINE};
  hotspots_lumora::languages::python::KeywordTokens keywords_{
      *this, {T__0, T__1, NAME, COLON, NEWLINE, ASYNC, FOR, WITH}};

 public:
  std::unique_ptr<antlr4::Token> nextToken() override {
    return keywords_.next_token(
        [this] { return layout_.next_token([this] { return antlr4::Lexer::nextToken(); }); });
  }
  using antlr4::Lexer::emit;
  void emit(std::unique_ptr<antlr4::Token> token) override { layout_.emit(std::move(token)); }
  bool uneven_dedent() const { return layout_.uneven_dedent(); }
}

single_input : NEWLINE | simple_stmt | compound_stmt NEWLINE ;

mc_cabe_complexity_entry_point : NEWLINE* ( indented_stmts | stmts ) ;

indented_stmts : INDENT ( NEWLINE | stmt )+ DEDENT ;

stmts : ( NEWLINE | stmt )+ ;

file_input : ( NEWLINE | stmt )* EOF ;

eval_input : testlist NEWLINE* EOF ;

decorator : '@' dotted_name ( '(' arglist? ')' )? NEWLINE ;

decorators : decorator+ ;

decorated : decorators ( classdef | funcdef ) ;

funcdef : 'async'? 'def' NAME type_params? parameters ( '->' test )? ':' suite ;

type_params : '[' type_param ( ',' type_param )* ','? ']' ;

type_param : NAME ( ':' test )? ( '=' test )? ;

parameters : '(' typedargslist? ')' ;

typedargslist
    : tfpdef ( '=' test )? ( ',' ( tfpdef ( '=' test )? | '/' ) )* ( ',' ( '*' tfpdef? ( ',' tfpdef ( '=' test )? )* ( ',' '**' tfpdef )? ','? | '**' tfpdef ','? )? )?
    | '*' tfpdef? ( ',' tfpdef ( '=' test )? )* ( ',' '**' tfpdef )? ','?
    | '**' tfpdef ','?
    ;

tfpdef : NAME ( ':' test )? ;

varargslist
    : vfpdef ( '=' test )? ( ',' ( vfpdef ( '=' test )? | '/' ) )* ( ',' ( '*' vfpdef? ( ',' vfpdef ( '=' test )? )* ( ',' '**' vfpdef )? ','? | '**' vfpdef ','? )? )?
    | '*' vfpdef? ( ',' vfpdef ( '=' test )? )* ( ',' '**' vfpdef )? ','?
    | '**' vfpdef ','?
    ;

vfpdef : NAME ;

stmt : simple_stmt | compound_stmt ;

simple_stmt : small_stmt ( ';' small_stmt )* ';'? NEWLINE ;

small_stmt : expr_stmt | del_stmt | pass_stmt | flow_stmt | import_stmt | global_stmt | nonlocal_stmt | assert_stmt ;

expr_stmt : testlist_star_expr ( ':' test ( '=' test )? | augassign ( yield_expr | testlist ) | ( '=' ( yield_expr | testlist_star_expr ) )* ) ;

testlist_star_expr : ( ternary_if_expr | test | star_expr ) ( ',' ( ternary_if_expr | test | star_expr ) )* ','? ;

ternary_if_expr : ternary_if_truth_expr 'if' ternary_if_test_condition 'else' test ;

ternary_if_truth_expr : star_expr ;

ternary_if_test_condition : or_test ;

augassign : ( '+=' | '-=' | '*=' | '@=' | '/=' | '%=' | '&=' | '|=' | '^=' | '<<=' | '>>=' | '**=' | '//=' ) ;

del_stmt : 'del' exprlist ;

pass_stmt : 'pass' ;

flow_stmt : break_stmt | continue_stmt | return_stmt | raise_stmt | yield_stmt ;

break_stmt : 'break' ;

continue_stmt : 'continue' ;

return_stmt : 'return' testlist? ;

yield_stmt : yield_expr ;

raise_stmt : 'raise' ( test ( 'from' test )? )? ;

import_stmt : import_name | import_from ;

import_name : 'import' dotted_as_names ;

import_from : 'from' ( ( '.' | '...' )* dotted_name | ( '.' | '...' )+ ) 'import' ( '*' | '(' import_as_names ')' | import_as_names ) ;

import_as_name : NAME ( 'as' NAME )? ;

dotted_as_name : dotted_name ( 'as' NAME )? ;

import_as_names : import_as_name ( ',' import_as_name )* ','? ;

dotted_as_names : dotted_as_name ( ',' dotted_as_name )* ;

dotted_name : NAME ( '.' NAME )* ;

global_stmt : 'global' NAME ( ',' NAME )* ;

nonlocal_stmt : 'nonlocal' NAME ( ',' NAME )* ;

assert_stmt : 'assert' test ( ',' test )? ;

compound_stmt : if_stmt | while_stmt | for_stmt | try_stmt | with_stmt | match_stmt | funcdef | classdef | decorated ;

match_stmt : 'match' test ':' NEWLINE INDENT case_block+ DEDENT ;

case_block : 'case' test ( 'if' test )? ':' suite ;

if_stmt : if_stmt_main_branch if_stmt_elif_branch* if_stmt_else_branch? ;

if_stmt_main_branch : 'if' if_stmt_test_condition ':' suite ;

if_stmt_elif_branch : 'elif' elif_stmt_test_condition ':' suite ;

if_stmt_else_branch : 'else' ':' suite ;

if_stmt_test_condition : test ;

elif_stmt_test_condition : test ;

while_stmt_test_condition : test ;

while_stmt : 'while' while_stmt_test_condition ':' suite ( 'else' ':' suite )? ;

for_stmt : 'for' exprlist 'in' testlist ':' suite ( 'else' ':' suite )? ;

try_stmt : 'try' ':' suite ( ( except_clause ':' suite )+ ( 'else' ':' suite )? ( 'finally' ':' suite )? | 'finally' ':' suite ) ;

with_stmt : 'with' with_item ( ',' with_item )* ':' suite ;

with_item : test ( 'as' expr )? ;

except_clause : 'except' ( test ( 'as' NAME )? )? ;

suite : simple_stmt | NEWLINE INDENT stmt+ DEDENT ;

test : or_test ( 'if' or_test 'else' test )? | lambdef ;

test_nocond : or_test | lambdef_nocond ;

lambdef : 'lambda' varargslist? ':' test ;

lambdef_nocond : 'lambda' varargslist? ':' test_nocond ;

or_test : and_test or_condition_part* ;

or_condition_part : 'or' and_test ;

and_condition_part : 'and' not_test ;

and_test : not_test and_condition_part* ;

not_test : 'not' not_test | comparison ;

comparison : star_expr ( comp_op star_expr )* ;

comp_op : '<' | '>' | '==' | '>=' | '<=' | '<>' | '!=' | ':=' | 'in' | 'not' 'in' | 'is' | 'is' 'not' ;

star_expr : '*'? expr | dictionary_unpack_expr ;

dictionary_unpack_expr : '**'? expr ;

expr : xor_expr ( '|' xor_expr )* ;

xor_expr : and_expr ( '^' and_expr )* ;

and_expr : shift_expr ( '&' shift_expr )* ;

shift_expr : arith_expr ( '<<' arith_expr | '>>' arith_expr )* ;

arith_expr : term ( '+' term | '-' term )* ;

term : factor ( '*' factor | '/' factor | '%' factor | '//' factor | '@' factor )* ;

factor : '+' factor | '-' factor | '~' factor | power ;

power : atom trailer* ( '**' factor )? ;

atom : '(' ( yield_expr | testlist_comp )? ')' | '[' testlist_comp? ']' | '{' dictorsetmaker? '}' | NAME | number | str+ | '...' | 'None' | 'True' | 'False' ;

testlist_comp : test ( comp_for | ( ',' test )* ','? ) ;

trailer : '(' arglist? ')' | '[' subscriptlist ']' | '.' NAME ;

subscriptlist : subscript ( ',' subscript )* ','? ;

subscript : test | test? ':' test? sliceop? ;

sliceop : ':' test? ;

exprlist : ( dictionary_unpack_expr | star_expr ) ( ',' ( dictionary_unpack_expr | star_expr ) )* ','? ;

testlist : test ( ',' test )* ','? ;

dictorsetmaker : ( test ':' test | '**' expr ) ( comp_for | ( ',' ( test ':' test | '**' expr ) )* ','? ) | test ( comp_for | ( ',' test )* ','? ) ;

classdef : 'class' NAME type_params? ( '(' arglist? ')' )? ':' suite ;

arglist : ( argument ',' )* ( argument ','? | '*' test ( ',' argument )* ( ',' '**' test )? | '**' test ) ;

argument : test comp_for? | test '=' test ;

comp_iter : comp_for | comp_if ;

comp_for : 'for' exprlist 'in' or_test comp_iter? ;

comp_if : 'if' test_nocond comp_iter? ;

yield_expr : 'yield' yield_arg? ;

yield_arg : 'from' test | testlist ;

str : STRING_LITERAL | BYTES_LITERAL ;

number : integer | FLOAT_NUMBER | IMAG_NUMBER ;

integer : DECIMAL_INTEGER | OCT_INTEGER | HEX_INTEGER | BIN_INTEGER ;

ASYNC : 'async' ;
DEF : 'def' ;
RETURN : 'return' ;
RAISE : 'raise' ;
FROM : 'from' ;
IMPORT : 'import' ;
AS : 'as' ;
GLOBAL : 'global' ;
NONLOCAL : 'nonlocal' ;
ASSERT : 'assert' ;
IF : 'if' ;
ELIF : 'elif' ;
ELSE : 'else' ;
WHILE : 'while' ;
FOR : 'for' ;
IN : 'in' ;
TRY : 'try' ;
FINALLY : 'finally' ;
WITH : 'with' ;
EXCEPT : 'except' ;
LAMBDA : 'lambda' ;
OR : 'or' ;
AND : 'and' ;
NOT : 'not' ;
IS : 'is' ;
NONE : 'None' ;
TRUE : 'True' ;
FALSE : 'False' ;
CLASS : 'class' ;
YIELD : 'yield' ;
DEL : 'del' ;
PASS : 'pass' ;
CONTINUE : 'continue' ;
BREAK : 'break' ;

// Blanks at the very start of the input are the other logical line end; the lexer members
// take them before the first token (a predicate here would keep every blank out of the
// lexer's prediction cache).
NEWLINE : ( '\r'? '\n' | '\f'..'\r' ) SPACES? {layout_.newline_action();} ;

NAME : ID_START ID_CONTINUE* ;

// The prefixes in either order: rf and fr, br and rb. A triple-quoted string that nothing
// closes before the end of the input runs to the end: a function's text cut on a line of
// its last string (a docstring-only function ends on the docstring's first line) reads as
// the function does in the file.
STRING_LITERAL : ( [Uu]? [Rr]? [Ff]? | [Ff] [Rr] ) ( SHORT_STRING | LONG_STRING | UNCLOSED_LONG_STRING ) ;

BYTES_LITERAL : ( [Bb] [Rr]? | [Rr] [Bb] ) ( SHORT_BYTES | LONG_BYTES ) ;

// Digits may be grouped by single underscores (1_000, 0x_FF).
DECIMAL_INTEGER : NON_ZERO_DIGIT ( '_'? DIGIT )* | '0' ( '_'? '0' )* ;
OCT_INTEGER : '0' [Oo] ( '_'? OCT_DIGIT )+ ;
HEX_INTEGER : '0' [Xx] ( '_'? HEX_DIGIT )+ ;
BIN_INTEGER : '0' [Bb] ( '_'? BIN_DIGIT )+ ;
FLOAT_NUMBER : POINT_FLOAT | EXPONENT_FLOAT ;
IMAG_NUMBER : ( FLOAT_NUMBER | INT_PART ) [Jj] ;

DOT : '.' ;
ELLIPSIS : '...' ;
STAR : '*' ;
OPEN_PAREN : '(' {layout_.open_bracket();} ;
CLOSE_PAREN : ')' {layout_.close_bracket();} ;
COMMA : ',' ;
COLON : ':' ;
SEMI_COLON : ';' ;
POWER : '**' ;
ASSIGN : '=' ;
WALRUS : ':=' ;
OPEN_BRACK : '[' {layout_.open_bracket();} ;
CLOSE_BRACK : ']' {layout_.close_bracket();} ;
OR_OP : '|' ;
XOR : '^' ;
AND_OP : '&' ;
LEFT_SHIFT : '<<' ;
RIGHT_SHIFT : '>>' ;
ADD : '+' ;
MINUS : '-' ;
DIV : '/' ;
MOD : '%' ;
IDIV : '//' ;
NOT_OP : '~' ;
OPEN_BRACE : '{' {layout_.open_bracket();} ;
CLOSE_BRACE : '}' {layout_.close_bracket();} ;
LESS_THAN : '<' ;
GREATER_THAN : '>' ;
EQUALS : '==' ;
GT_EQ : '>=' ;
LT_EQ : '<=' ;
NOT_EQ_1 : '<>' ;
NOT_EQ_2 : '!=' ;
AT : '@' ;
ARROW : '->' ;
ADD_ASSIGN : '+=' ;
SUB_ASSIGN : '-=' ;
MULT_ASSIGN : '*=' ;
AT_ASSIGN : '@=' ;
DIV_ASSIGN : '/=' ;
MOD_ASSIGN : '%=' ;
AND_ASSIGN : '&=' ;
OR_ASSIGN : '|=' ;
XOR_ASSIGN : '^=' ;
LEFT_SHIFT_ASSIGN : '<<=' ;
RIGHT_SHIFT_ASSIGN : '>>=' ;
POWER_ASSIGN : '**=' ;
IDIV_ASSIGN : '//=' ;

SKIP_ : ( SPACES | COMMENT | LINE_JOINING ) -> skip ;

UNKNOWN_CHAR : . ;

fragment SHORT_STRING : '\'' ( STRING_ESCAPE_SEQ | ~[\n\f-\r'\\] )* '\'' | '"' ( STRING_ESCAPE_SEQ | ~[\n\f-\r"\\] )* '"' ;
fragment LONG_STRING : '\'\'\'' LONG_STRING_ITEM*? '\'\'\'' | '"""' LONG_STRING_ITEM*? '"""' ;
fragment LONG_STRING_ITEM : LONG_STRING_CHAR | STRING_ESCAPE_SEQ ;
// Up to the end of the input, with no closing quotes on the way (a quote or two, never three).
fragment UNCLOSED_LONG_STRING
    : '\'\'\'' ( ~['\\] | STRING_ESCAPE_SEQ | '\'' '\''? ( ~['\\] | STRING_ESCAPE_SEQ ) )* ( '\\' | '\'' '\''? )? EOF
    | '"""' ( ~["\\] | STRING_ESCAPE_SEQ | '"' '"'? ( ~["\\] | STRING_ESCAPE_SEQ ) )* ( '\\' | '"' '"'? )? EOF
    ;
fragment LONG_STRING_CHAR : ~[\\] ;
fragment STRING_ESCAPE_SEQ : '\\' . ;
fragment NON_ZERO_DIGIT : [1-9] ;
fragment DIGIT : [0-9] ;
fragment OCT_DIGIT : [0-7] ;
fragment HEX_DIGIT : [0-9A-Fa-f] ;
fragment BIN_DIGIT : [0-1] ;
fragment POINT_FLOAT : INT_PART? FRACTION | INT_PART '.' ;
fragment EXPONENT_FLOAT : ( INT_PART | POINT_FLOAT ) EXPONENT ;
fragment INT_PART : DIGIT ( '_'? DIGIT )* ;
fragment FRACTION : '.' INT_PART ;
fragment EXPONENT : [Ee] [+\-]? INT_PART ;
fragment SHORT_BYTES : '\'' ( SHORT_BYTES_CHAR_NO_SINGLE_QUOTE | BYTES_ESCAPE_SEQ )* '\'' | '"' ( SHORT_BYTES_CHAR_NO_DOUBLE_QUOTE | BYTES_ESCAPE_SEQ )* '"' ;
fragment LONG_BYTES : '\'\'\'' LONG_BYTES_ITEM*? '\'\'\'' | '"""' LONG_BYTES_ITEM*? '"""' ;
fragment LONG_BYTES_ITEM : LONG_BYTES_CHAR | BYTES_ESCAPE_SEQ ;
fragment SHORT_BYTES_CHAR_NO_SINGLE_QUOTE : [\u0000-\t\u000B-\f\u000E-&(-[\]-\u007F] ;
fragment SHORT_BYTES_CHAR_NO_DOUBLE_QUOTE : [\u0000-\t\u000B-\f\u000E-!#-[\]-\u007F] ;
fragment LONG_BYTES_CHAR : [\u0000-[\]-\u007F] ;
fragment BYTES_ESCAPE_SEQ : '\\' [\u0000-\u007F] ;
fragment SPACES : [\t ]+ ;
fragment COMMENT : '#' ~[\n\f-\r]* ;
fragment LINE_JOINING : '\\' SPACES? ( '\r'? '\n' | '\f'..'\r' ) ;
fragment OTHER_ID_START : [\u2118\u212E\u309B-\u309C] ;
// Letters (Lu, Ll, Lt, Lm, Lo), letter numbers (Nl) and the underscore of Unicode 15.0.
fragment ID_START : [A-Z_a-z\u00AA\u00B5\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u02C1\u02C6-\u02D1\u02E0-\u02E4\u02EC\u02EE\u0370-\u0374\u0376-\u0377\u037A-\u037D\u037F\u0386\u0388-\u038A\u038C\u038E-\u03A1\u03A3-\u03F5\u03F7-\u0481\u048A-\u052F\u0531-\u0556\u0559\u0560-\u0588\u05D0-\u05EA\u05EF-\u05F2\u0620-\u064A\u066E-\u066F\u0671-\u06D3\u06D5\u06E5-\u06E6\u06EE-\u06EF\u06FA-\u06FC\u06FF\u0710\u0712-\u072F\u074D-\u07A5\u07B1\u07CA-\u07EA\u07F4-\u07F5\u07FA\u0800-\u0815\u081A\u0824\u0828\u0840-\u0858\u0860-\u086A\u0870-\u0887\u0889-\u088E\u08A0-\u08C9\u0904-\u0939\u093D\u0950\u0958-\u0961\u0971-\u0980\u0985-\u098C\u098F-\u0990\u0993-\u09A8\u09AA-\u09B0\u09B2\u09B6-\u09B9\u09BD\u09CE\u09DC-\u09DD\u09DF-\u09E1\u09F0-\u09F1\u09FC\u0A05-\u0A0A\u0A0F-\u0A10\u0A13-\u0A28\u0A2A-\u0A30\u0A32-\u0A33\u0A35-\u0A36\u0A38-\u0A39\u0A59-\u0A5C\u0A5E\u0A72-\u0A74\u0A85-\u0A8D\u0A8F-\u0A91\u0A93-\u0AA8\u0AAA-\u0AB0\u0AB2-\u0AB3\u0AB5-\u0AB9\u0ABD\u0AD0\u0AE0-\u0AE1\u0AF9\u0B05-\u0B0C\u0B0F-\u0B10\u0B13-\u0B28\u0B2A-\u0B30\u0B32-\u0B33\u0B35-\u0B39\u0B3D\u0B5C-\u0B5D\u0B5F-\u0B61\u0B71\u0B83\u0B85-\u0B8A\u0B8E-\u0B90\u0B92-\u0B95\u0B99-\u0B9A\u0B9C\u0B9E-\u0B9F\u0BA3-\u0BA4\u0BA8-\u0BAA\u0BAE-\u0BB9\u0BD0\u0C05-\u0C0C\u0C0E-\u0C10\u0C12-\u0C28\u0C2A-\u0C39\u0C3D\u0C58-\u0C5A\u0C5D\u0C60-\u0C61\u0C80\u0C85-\u0C8C\u0C8E-\u0C90\u0C92-\u0CA8\u0CAA-\u0CB3\u0CB5-\u0CB9\u0CBD\u0CDD-\u0CDE\u0CE0-\u0CE1\u0CF1-\u0CF2\u0D04-\u0D0C\u0D0E-\u0D10\u0D12-\u0D3A\u0D3D\u0D4E\u0D54-\u0D56\u0D5F-\u0D61\u0D7A-\u0D7F\u0D85-\u0D96\u0D9A-\u0DB1\u0DB3-\u0DBB\u0DBD\u0DC0-\u0DC6\u0E01-\u0E30\u0E32-\u0E33\u0E40-\u0E46\u0E81-\u0E82\u0E84\u0E86-\u0E8A\u0E8C-\u0EA3\u0EA5\u0EA7-\u0EB0\u0EB2-\u0EB3\u0EBD\u0EC0-\u0EC4\u0EC6\u0EDC-\u0EDF\u0F00\u0F40-\u0F47\u0F49-\u0F6C\u0F88-\u0F8C\u1000-\u102A\u103F\u1050-\u1055\u105A-\u105D\u1061\u1065-\u1066\u106E-\u1070\u1075-\u1081\u108E\u10A0-\u10C5\u10C7\u10CD\u10D0-\u10FA\u10FC-\u1248\u124A-\u124D\u1250-\u1256\u1258\u125A-\u125D\u1260-\u1288\u128A-\u128D\u1290-\u12B0\u12B2-\u12B5\u12B8-\u12BE\u12C0\u12C2-\u12C5\u12C8-\u12D6\u12D8-\u1310\u1312-\u1315\u1318-\u135A\u1380-\u138F\u13A0-\u13F5\u13F8-\u13FD\u1401-\u166C\u166F-\u167F\u1681-\u169A\u16A0-\u16EA\u16EE-\u16F8\u1700-\u1711\u171F-\u1731\u1740-\u1751\u1760-\u176C\u176E-\u1770\u1780-\u17B3\u17D7\u17DC\u1820-\u1878\u1880-\u1884\u1887-\u18A8\u18AA\u18B0-\u18F5\u1900-\u191E\u1950-\u196D\u1970-\u1974\u1980-\u19AB\u19B0-\u19C9\u1A00-\u1A16\u1A20-\u1A54\u1AA7\u1B05-\u1B33\u1B45-\u1B4C\u1B83-\u1BA0\u1BAE-\u1BAF\u1BBA-\u1BE5\u1C00-\u1C23\u1C4D-\u1C4F\u1C5A-\u1C7D\u1C80-\u1C88\u1C90-\u1CBA\u1CBD-\u1CBF\u1CE9-\u1CEC\u1CEE-\u1CF3\u1CF5-\u1CF6\u1CFA\u1D00-\u1DBF\u1E00-\u1F15\u1F18-\u1F1D\u1F20-\u1F45\u1F48-\u1F4D\u1F50-\u1F57\u1F59\u1F5B\u1F5D\u1F5F-\u1F7D\u1F80-\u1FB4\u1FB6-\u1FBC\u1FBE\u1FC2-\u1FC4\u1FC6-\u1FCC\u1FD0-\u1FD3\u1FD6-\u1FDB\u1FE0-\u1FEC\u1FF2-\u1FF4\u1FF6-\u1FFC\u2071\u207F\u2090-\u209C\u2102\u2107\u210A-\u2113\u2115\u2119-\u211D\u2124\u2126\u2128\u212A-\u212D\u212F-\u2139\u213C-\u213F\u2145-\u2149\u214E\u2160-\u2188\u2C00-\u2CE4\u2CEB-\u2CEE\u2CF2-\u2CF3\u2D00-\u2D25\u2D27\u2D2D\u2D30-\u2D67\u2D6F\u2D80-\u2D96\u2DA0-\u2DA6\u2DA8-\u2DAE\u2DB0-\u2DB6\u2DB8-\u2DBE\u2DC0-\u2DC6\u2DC8-\u2DCE\u2DD0-\u2DD6\u2DD8-\u2DDE\u2E2F\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3041-\u3096\u309D-\u309F\u30A1-\u30FA\u30FC-\u30FF\u3105-\u312F\u3131-\u318E\u31A0-\u31BF\u31F0-\u31FF\u3400-\u4DBF\u4E00-\uA48C\uA4D0-\uA4FD\uA500-\uA60C\uA610-\uA61F\uA62A-\uA62B\uA640-\uA66E\uA67F-\uA69D\uA6A0-\uA6EF\uA717-\uA71F\uA722-\uA788\uA78B-\uA7CA\uA7D0-\uA7D1\uA7D3\uA7D5-\uA7D9\uA7F2-\uA801\uA803-\uA805\uA807-\uA80A\uA80C-\uA822\uA840-\uA873\uA882-\uA8B3\uA8F2-\uA8F7\uA8FB\uA8FD-\uA8FE\uA90A-\uA925\uA930-\uA946\uA960-\uA97C\uA984-\uA9B2\uA9CF\uA9E0-\uA9E4\uA9E6-\uA9EF\uA9FA-\uA9FE\uAA00-\uAA28\uAA40-\uAA42\uAA44-\uAA4B\uAA60-\uAA76\uAA7A\uAA7E-\uAAAF\uAAB1\uAAB5-\uAAB6\uAAB9-\uAABD\uAAC0\uAAC2\uAADB-\uAADD\uAAE0-\uAAEA\uAAF2-\uAAF4\uAB01-\uAB06\uAB09-\uAB0E\uAB11-\uAB16\uAB20-\uAB26\uAB28-\uAB2E\uAB30-\uAB5A\uAB5C-\uAB69\uAB70-\uABE2\uAC00-\uD7A3\uD7B0-\uD7C6\uD7CB-\uD7FB\uF900-\uFA6D\uFA70-\uFAD9\uFB00-\uFB06\uFB13-\uFB17\uFB1D\uFB1F-\uFB28\uFB2A-\uFB36\uFB38-\uFB3C\uFB3E\uFB40-\uFB41\uFB43-\uFB44\uFB46-\uFBB1\uFBD3-\uFD3D\uFD50-\uFD8F\uFD92-\uFDC7\uFDF0-\uFDFB\uFE70-\uFE74\uFE76-\uFEFC\uFF21-\uFF3A\uFF41-\uFF5A\uFF66-\uFFBE\uFFC2-\uFFC7\uFFCA-\uFFCF\uFFD2-\uFFD7\uFFDA-\uFFDC\u{10000}-\u{1000B}\u{1000D}-\u{10026}\u{10028}-\u{1003A}\u{1003C}-\u{1003D}\u{1003F}-\u{1004D}\u{10050}-\u{1005D}\u{10080}-\u{100FA}\u{10140}-\u{10174}\u{10280}-\u{1029C}\u{102A0}-\u{102D0}\u{10300}-\u{1031F}\u{1032D}-\u{1034A}\u{10350}-\u{10375}\u{10380}-\u{1039D}\u{103A0}-\u{103C3}\u{103C8}-\u{103CF}\u{103D1}-\u{103D5}\u{10400}-\u{1049D}\u{104B0}-\u{104D3}\u{104D8}-\u{104FB}\u{10500}-\u{10527}\u{10530}-\u{10563}\u{10570}-\u{1057A}\u{1057C}-\u{1058A}\u{1058C}-\u{10592}\u{10594}-\u{10595}\u{10597}-\u{105A1}\u{105A3}-\u{105B1}\u{105B3}-\u{105B9}\u{105BB}-\u{105BC}\u{10600}-\u{10736}\u{10740}-\u{10755}\u{10760}-\u{10767}\u{10780}-\u{10785}\u{10787}-\u{107B0}\u{107B2}-\u{107BA}\u{10800}-\u{10805}\u{10808}\u{1080A}-\u{10835}\u{10837}-\u{10838}\u{1083C}\u{1083F}-\u{10855}\u{10860}-\u{10876}\u{10880}-\u{1089E}\u{108E0}-\u{108F2}\u{108F4}-\u{108F5}\u{10900}-\u{10915}\u{10920}-\u{10939}\u{10980}-\u{109B7}\u{109BE}-\u{109BF}\u{10A00}\u{10A10}-\u{10A13}\u{10A15}-\u{10A17}\u{10A19}-\u{10A35}\u{10A60}-\u{10A7C}\u{10A80}-\u{10A9C}\u{10AC0}-\u{10AC7}\u{10AC9}-\u{10AE4}\u{10B00}-\u{10B35}\u{10B40}-\u{10B55}\u{10B60}-\u{10B72}\u{10B80}-\u{10B91}\u{10C00}-\u{10C48}\u{10C80}-\u{10CB2}\u{10CC0}-\u{10CF2}\u{10D00}-\u{10D23}\u{10E80}-\u{10EA9}\u{10EB0}-\u{10EB1}\u{10F00}-\u{10F1C}\u{10F27}\u{10F30}-\u{10F45}\u{10F70}-\u{10F81}\u{10FB0}-\u{10FC4}\u{10FE0}-\u{10FF6}\u{11003}-\u{11037}\u{11071}-\u{11072}\u{11075}\u{11083}-\u{110AF}\u{110D0}-\u{110E8}\u{11103}-\u{11126}\u{11144}\u{11147}\u{11150}-\u{11172}\u{11176}\u{11183}-\u{111B2}\u{111C1}-\u{111C4}\u{111DA}\u{111DC}\u{11200}-\u{11211}\u{11213}-\u{1122B}\u{1123F}-\u{11240}\u{11280}-\u{11286}\u{11288}\u{1128A}-\u{1128D}\u{1128F}-\u{1129D}\u{1129F}-\u{112A8}\u{112B0}-\u{112DE}\u{11305}-\u{1130C}\u{1130F}-\u{11310}\u{11313}-\u{11328}\u{1132A}-\u{11330}\u{11332}-\u{11333}\u{11335}-\u{11339}\u{1133D}\u{11350}\u{1135D}-\u{11361}\u{11400}-\u{11434}\u{11447}-\u{1144A}\u{1145F}-\u{11461}\u{11480}-\u{114AF}\u{114C4}-\u{114C5}\u{114C7}\u{11580}-\u{115AE}\u{115D8}-\u{115DB}\u{11600}-\u{1162F}\u{11644}\u{11680}-\u{116AA}\u{116B8}\u{11700}-\u{1171A}\u{11740}-\u{11746}\u{11800}-\u{1182B}\u{118A0}-\u{118DF}\u{118FF}-\u{11906}\u{11909}\u{1190C}-\u{11913}\u{11915}-\u{11916}\u{11918}-\u{1192F}\u{1193F}\u{11941}\u{119A0}-\u{119A7}\u{119AA}-\u{119D0}\u{119E1}\u{119E3}\u{11A00}\u{11A0B}-\u{11A32}\u{11A3A}\u{11A50}\u{11A5C}-\u{11A89}\u{11A9D}\u{11AB0}-\u{11AF8}\u{11C00}-\u{11C08}\u{11C0A}-\u{11C2E}\u{11C40}\u{11C72}-\u{11C8F}\u{11D00}-\u{11D06}\u{11D08}-\u{11D09}\u{11D0B}-\u{11D30}\u{11D46}\u{11D60}-\u{11D65}\u{11D67}-\u{11D68}\u{11D6A}-\u{11D89}\u{11D98}\u{11EE0}-\u{11EF2}\u{11F02}\u{11F04}-\u{11F10}\u{11F12}-\u{11F33}\u{11FB0}\u{12000}-\u{12399}\u{12400}-\u{1246E}\u{12480}-\u{12543}\u{12F90}-\u{12FF0}\u{13000}-\u{1342F}\u{13441}-\u{13446}\u{14400}-\u{14646}\u{16800}-\u{16A38}\u{16A40}-\u{16A5E}\u{16A70}-\u{16ABE}\u{16AD0}-\u{16AED}\u{16B00}-\u{16B2F}\u{16B40}-\u{16B43}\u{16B63}-\u{16B77}\u{16B7D}-\u{16B8F}\u{16E40}-\u{16E7F}\u{16F00}-\u{16F4A}\u{16F50}\u{16F93}-\u{16F9F}\u{16FE0}-\u{16FE1}\u{16FE3}\u{17000}-\u{187F7}\u{18800}-\u{18CD5}\u{18D00}-\u{18D08}\u{1AFF0}-\u{1AFF3}\u{1AFF5}-\u{1AFFB}\u{1AFFD}-\u{1AFFE}\u{1B000}-\u{1B122}\u{1B132}\u{1B150}-\u{1B152}\u{1B155}\u{1B164}-\u{1B167}\u{1B170}-\u{1B2FB}\u{1BC00}-\u{1BC6A}\u{1BC70}-\u{1BC7C}\u{1BC80}-\u{1BC88}\u{1BC90}-\u{1BC99}\u{1D400}-\u{1D454}\u{1D456}-\u{1D49C}\u{1D49E}-\u{1D49F}\u{1D4A2}\u{1D4A5}-\u{1D4A6}\u{1D4A9}-\u{1D4AC}\u{1D4AE}-\u{1D4B9}\u{1D4BB}\u{1D4BD}-\u{1D4C3}\u{1D4C5}-\u{1D505}\u{1D507}-\u{1D50A}\u{1D50D}-\u{1D514}\u{1D516}-\u{1D51C}\u{1D51E}-\u{1D539}\u{1D53B}-\u{1D53E}\u{1D540}-\u{1D544}\u{1D546}\u{1D54A}-\u{1D550}\u{1D552}-\u{1D6A5}\u{1D6A8}-\u{1D6C0}\u{1D6C2}-\u{1D6DA}\u{1D6DC}-\u{1D6FA}\u{1D6FC}-\u{1D714}\u{1D716}-\u{1D734}\u{1D736}-\u{1D74E}\u{1D750}-\u{1D76E}\u{1D770}-\u{1D788}\u{1D78A}-\u{1D7A8}\u{1D7AA}-\u{1D7C2}\u{1D7C4}-\u{1D7CB}\u{1DF00}-\u{1DF1E}\u{1DF25}-\u{1DF2A}\u{1E030}-\u{1E06D}\u{1E100}-\u{1E12C}\u{1E137}-\u{1E13D}\u{1E14E}\u{1E290}-\u{1E2AD}\u{1E2C0}-\u{1E2EB}\u{1E4D0}-\u{1E4EB}\u{1E7E0}-\u{1E7E6}\u{1E7E8}-\u{1E7EB}\u{1E7ED}-\u{1E7EE}\u{1E7F0}-\u{1E7FE}\u{1E800}-\u{1E8C4}\u{1E900}-\u{1E943}\u{1E94B}\u{1EE00}-\u{1EE03}\u{1EE05}-\u{1EE1F}\u{1EE21}-\u{1EE22}\u{1EE24}\u{1EE27}\u{1EE29}-\u{1EE32}\u{1EE34}-\u{1EE37}\u{1EE39}\u{1EE3B}\u{1EE42}\u{1EE47}\u{1EE49}\u{1EE4B}\u{1EE4D}-\u{1EE4F}\u{1EE51}-\u{1EE52}\u{1EE54}\u{1EE57}\u{1EE59}\u{1EE5B}\u{1EE5D}\u{1EE5F}\u{1EE61}-\u{1EE62}\u{1EE64}\u{1EE67}-\u{1EE6A}\u{1EE6C}-\u{1EE72}\u{1EE74}-\u{1EE77}\u{1EE79}-\u{1EE7C}\u{1EE7E}\u{1EE80}-\u{1EE89}\u{1EE8B}-\u{1EE9B}\u{1EEA1}-\u{1EEA3}\u{1EEA5}-\u{1EEA9}\u{1EEAB}-\u{1EEBB}\u{20000}-\u{2A6DF}\u{2A700}-\u{2B739}\u{2B740}-\u{2B81D}\u{2B820}-\u{2CEA1}\u{2CEB0}-\u{2EBE0}\u{2F800}-\u{2FA1D}\u{30000}-\u{3134A}\u{31350}-\u{323AF}] | OTHER_ID_START ;
// Marks (Mn, Mc), decimal digits (Nd), connectors (Pc) and format characters (Cf).
fragment ID_CONTINUE : ID_START | [0-9_\u00AD\u0300-\u036F\u0483-\u0487\u0591-\u05BD\u05BF\u05C1-\u05C2\u05C4-\u05C5\u05C7\u0600-\u0605\u0610-\u061A\u061C\u064B-\u0669\u0670\u06D6-\u06DD\u06DF-\u06E4\u06E7-\u06E8\u06EA-\u06ED\u06F0-\u06F9\u070F\u0711\u0730-\u074A\u07A6-\u07B0\u07C0-\u07C9\u07EB-\u07F3\u07FD\u0816-\u0819\u081B-\u0823\u0825-\u0827\u0829-\u082D\u0859-\u085B\u0890-\u0891\u0898-\u089F\u08CA-\u0903\u093A-\u093C\u093E-\u094F\u0951-\u0957\u0962-\u0963\u0966-\u096F\u0981-\u0983\u09BC\u09BE-\u09C4\u09C7-\u09C8\u09CB-\u09CD\u09D7\u09E2-\u09E3\u09E6-\u09EF\u09FE\u0A01-\u0A03\u0A3C\u0A3E-\u0A42\u0A47-\u0A48\u0A4B-\u0A4D\u0A51\u0A66-\u0A71\u0A75\u0A81-\u0A83\u0ABC\u0ABE-\u0AC5\u0AC7-\u0AC9\u0ACB-\u0ACD\u0AE2-\u0AE3\u0AE6-\u0AEF\u0AFA-\u0AFF\u0B01-\u0B03\u0B3C\u0B3E-\u0B44\u0B47-\u0B48\u0B4B-\u0B4D\u0B55-\u0B57\u0B62-\u0B63\u0B66-\u0B6F\u0B82\u0BBE-\u0BC2\u0BC6-\u0BC8\u0BCA-\u0BCD\u0BD7\u0BE6-\u0BEF\u0C00-\u0C04\u0C3C\u0C3E-\u0C44\u0C46-\u0C48\u0C4A-\u0C4D\u0C55-\u0C56\u0C62-\u0C63\u0C66-\u0C6F\u0C81-\u0C83\u0CBC\u0CBE-\u0CC4\u0CC6-\u0CC8\u0CCA-\u0CCD\u0CD5-\u0CD6\u0CE2-\u0CE3\u0CE6-\u0CEF\u0CF3\u0D00-\u0D03\u0D3B-\u0D3C\u0D3E-\u0D44\u0D46-\u0D48\u0D4A-\u0D4D\u0D57\u0D62-\u0D63\u0D66-\u0D6F\u0D81-\u0D83\u0DCA\u0DCF-\u0DD4\u0DD6\u0DD8-\u0DDF\u0DE6-\u0DEF\u0DF2-\u0DF3\u0E31\u0E34-\u0E3A\u0E47-\u0E4E\u0E50-\u0E59\u0EB1\u0EB4-\u0EBC\u0EC8-\u0ECE\u0ED0-\u0ED9\u0F18-\u0F19\u0F20-\u0F29\u0F35\u0F37\u0F39\u0F3E-\u0F3F\u0F71-\u0F84\u0F86-\u0F87\u0F8D-\u0F97\u0F99-\u0FBC\u0FC6\u102B-\u103E\u1040-\u1049\u1056-\u1059\u105E-\u1060\u1062-\u1064\u1067-\u106D\u1071-\u1074\u1082-\u108D\u108F-\u109D\u135D-\u135F\u1712-\u1715\u1732-\u1734\u1752-\u1753\u1772-\u1773\u17B4-\u17D3\u17DD\u17E0-\u17E9\u180B-\u1819\u1885-\u1886\u18A9\u1920-\u192B\u1930-\u193B\u1946-\u194F\u19D0-\u19D9\u1A17-\u1A1B\u1A55-\u1A5E\u1A60-\u1A7C\u1A7F-\u1A89\u1A90-\u1A99\u1AB0-\u1ABD\u1ABF-\u1ACE\u1B00-\u1B04\u1B34-\u1B44\u1B50-\u1B59\u1B6B-\u1B73\u1B80-\u1B82\u1BA1-\u1BAD\u1BB0-\u1BB9\u1BE6-\u1BF3\u1C24-\u1C37\u1C40-\u1C49\u1C50-\u1C59\u1CD0-\u1CD2\u1CD4-\u1CE8\u1CED\u1CF4\u1CF7-\u1CF9\u1DC0-\u1DFF\u200B-\u200F\u202A-\u202E\u203F-\u2040\u2054\u2060-\u2064\u2066-\u206F\u20D0-\u20DC\u20E1\u20E5-\u20F0\u2CEF-\u2CF1\u2D7F\u2DE0-\u2DFF\u302A-\u302F\u3099-\u309A\uA620-\uA629\uA66F\uA674-\uA67D\uA69E-\uA69F\uA6F0-\uA6F1\uA802\uA806\uA80B\uA823-\uA827\uA82C\uA880-\uA881\uA8B4-\uA8C5\uA8D0-\uA8D9\uA8E0-\uA8F1\uA8FF-\uA909\uA926-\uA92D\uA947-\uA953\uA980-\uA983\uA9B3-\uA9C0\uA9D0-\uA9D9\uA9E5\uA9F0-\uA9F9\uAA29-\uAA36\uAA43\uAA4C-\uAA4D\uAA50-\uAA59\uAA7B-\uAA7D\uAAB0\uAAB2-\uAAB4\uAAB7-\uAAB8\uAABE-\uAABF\uAAC1\uAAEB-\uAAEF\uAAF5-\uAAF6\uABE3-\uABEA\uABEC-\uABED\uABF0-\uABF9\uFB1E\uFE00-\uFE0F\uFE20-\uFE2F\uFE33-\uFE34\uFE4D-\uFE4F\uFEFF\uFF10-\uFF19\uFF3F\uFFF9-\uFFFB\u{101FD}\u{102E0}\u{10376}-\u{1037A}\u{104A0}-\u{104A9}\u{10A01}-\u{10A03}\u{10A05}-\u{10A06}\u{10A0C}-\u{10A0F}\u{10A38}-\u{10A3A}\u{10A3F}\u{10AE5}-\u{10AE6}\u{10D24}-\u{10D27}\u{10D30}-\u{10D39}\u{10EAB}-\u{10EAC}\u{10EFD}-\u{10EFF}\u{10F46}-\u{10F50}\u{10F82}-\u{10F85}\u{11000}-\u{11002}\u{11038}-\u{11046}\u{11066}-\u{11070}\u{11073}-\u{11074}\u{1107F}-\u{11082}\u{110B0}-\u{110BA}\u{110BD}\u{110C2}\u{110CD}\u{110F0}-\u{110F9}\u{11100}-\u{11102}\u{11127}-\u{11134}\u{11136}-\u{1113F}\u{11145}-\u{11146}\u{11173}\u{11180}-\u{11182}\u{111B3}-\u{111C0}\u{111C9}-\u{111CC}\u{111CE}-\u{111D9}\u{1122C}-\u{11237}\u{1123E}\u{11241}\u{112DF}-\u{112EA}\u{112F0}-\u{112F9}\u{11300}-\u{11303}\u{1133B}-\u{1133C}\u{1133E}-\u{11344}\u{11347}-\u{11348}\u{1134B}-\u{1134D}\u{11357}\u{11362}-\u{11363}\u{11366}-\u{1136C}\u{11370}-\u{11374}\u{11435}-\u{11446}\u{11450}-\u{11459}\u{1145E}\u{114B0}-\u{114C3}\u{114D0}-\u{114D9}\u{115AF}-\u{115B5}\u{115B8}-\u{115C0}\u{115DC}-\u{115DD}\u{11630}-\u{11640}\u{11650}-\u{11659}\u{116AB}-\u{116B7}\u{116C0}-\u{116C9}\u{1171D}-\u{1172B}\u{11730}-\u{11739}\u{1182C}-\u{1183A}\u{118E0}-\u{118E9}\u{11930}-\u{11935}\u{11937}-\u{11938}\u{1193B}-\u{1193E}\u{11940}\u{11942}-\u{11943}\u{11950}-\u{11959}\u{119D1}-\u{119D7}\u{119DA}-\u{119E0}\u{119E4}\u{11A01}-\u{11A0A}\u{11A33}-\u{11A39}\u{11A3B}-\u{11A3E}\u{11A47}\u{11A51}-\u{11A5B}\u{11A8A}-\u{11A99}\u{11C2F}-\u{11C36}\u{11C38}-\u{11C3F}\u{11C50}-\u{11C59}\u{11C92}-\u{11CA7}\u{11CA9}-\u{11CB6}\u{11D31}-\u{11D36}\u{11D3A}\u{11D3C}-\u{11D3D}\u{11D3F}-\u{11D45}\u{11D47}\u{11D50}-\u{11D59}\u{11D8A}-\u{11D8E}\u{11D90}-\u{11D91}\u{11D93}-\u{11D97}\u{11DA0}-\u{11DA9}\u{11EF3}-\u{11EF6}\u{11F00}-\u{11F01}\u{11F03}\u{11F34}-\u{11F3A}\u{11F3E}-\u{11F42}\u{11F50}-\u{11F59}\u{13430}-\u{13440}\u{13447}-\u{13455}\u{16A60}-\u{16A69}\u{16AC0}-\u{16AC9}\u{16AF0}-\u{16AF4}\u{16B30}-\u{16B36}\u{16B50}-\u{16B59}\u{16F4F}\u{16F51}-\u{16F87}\u{16F8F}-\u{16F92}\u{16FE4}\u{16FF0}-\u{16FF1}\u{1BC9D}-\u{1BC9E}\u{1BCA0}-\u{1BCA3}\u{1CF00}-\u{1CF2D}\u{1CF30}-\u{1CF46}\u{1D165}-\u{1D169}\u{1D16D}-\u{1D182}\u{1D185}-\u{1D18B}\u{1D1AA}-\u{1D1AD}\u{1D242}-\u{1D244}\u{1D7CE}-\u{1D7FF}\u{1DA00}-\u{1DA36}\u{1DA3B}-\u{1DA6C}\u{1DA75}\u{1DA84}\u{1DA9B}-\u{1DA9F}\u{1DAA1}-\u{1DAAF}\u{1E000}-\u{1E006}\u{1E008}-\u{1E018}\u{1E01B}-\u{1E021}\u{1E023}-\u{1E024}\u{1E026}-\u{1E02A}\u{1E08F}\u{1E130}-\u{1E136}\u{1E140}-\u{1E149}\u{1E2AE}\u{1E2EC}-\u{1E2F9}\u{1E4EC}-\u{1E4F9}\u{1E8D0}-\u{1E8D6}\u{1E944}-\u{1E94A}\u{1E950}-\u{1E959}\u{1FBF0}-\u{1FBF9}\u{E0001}\u{E0020}-\u{E007F}\u{E0100}-\u{E01EF}] ;
