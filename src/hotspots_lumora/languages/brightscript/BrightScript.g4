// The BrightScript grammar every BrightScript measure parses with. It is an island grammar:
// it knows only the keywords and punctuation the measures test for, and every other token is
// taken one at a time by `anything`, so that any text parses to its end. Three start rules:
// `nested_complexity` (nesting), `cyclomatic_complexity` (decisions) and `translationunit`
// (the function scan, also read by the argument and cohesion measures). Rules stand in the
// order of their indexes; the literal tokens are numbered by their first use in that order.
grammar BrightScript;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/prediction/static_interpreter.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

@lexer::header {
#include "hotspots_lumora/languages/brightscript/brightscript_word_context.hpp"
}

@lexer::members {
// Words whose token depends on their line (brightscript_word_context.hpp) are given their
// type as they are emitted.
antlr4::Token* emit() override {
  namespace words = hotspots_lumora::languages::brightscript_words;
  const size_t here = _input->index();
  const auto at = [this, here](size_t i) -> char32_t {
    const size_t c = i >= here ? _input->LA(static_cast<ssize_t>(i - here + 1)) : _input->LA(-static_cast<ssize_t>(here - i));
    return c == antlr4::Token::EOF ? 0 : static_cast<char32_t>(c);
  };
  const size_t start = tokenStartCharIndex;
  if (type == ID && here - start == 4 && words::folded(at(start)) == U'n' && words::folded(at(start + 1)) == U'e' &&
      words::folded(at(start + 2)) == U'x' && words::folded(at(start + 3)) == U't' &&
      words::next_closes_loop(at, start, here)) {
    type = NEXT;
  } else if (type == IF && words::if_follows_else(at, start)) {
    type = ELSEIF;
  } else if (type == THEN && words::then_has_statement(at, here)) {
    type = INLINE_THEN;
  } else if ((type == FOR || type == WHILE) && words::loop_word_ends_a_jump(at, start)) {
    type = ID;
  } else if (type == Question_Mark && words::question_mark_prints(at, start)) {
    type = PRINT_MARK;
  }
  return antlr4::Lexer::emit();
}
}

// Every decision asks for the simulator (static_interpreter.hpp).
@parser::members {
  template <class T> T* getInterpreter() const { return hotspots_lumora::languages::interpreter_of<T>(_interpreter); }
}

// Nesting: loops and ifs nest inside each other; every other token is plain.
nested_complexity : (nested_complexity_expression)* EOF ;

nested_complexity_expression : nested_complexity_element | anything ;

nested_complexity_element : for_loop | while_loop | single_line_if | multi_line_if ;

// A counted or each loop closes with END FOR or with NEXT (`next` or `next i`).
for_loop : FOR (nested_complexity_expression)+? (END FOR | NEXT) ;

while_loop : WHILE (nested_complexity_expression)+? END WHILE ;

// A one-line if is an IF whose THEN has a statement after it on its line (INLINE_THEN): its
// level runs from IF to that THEN, and the statements after it are its line's. A '?' is a
// print or a ternary and opens or ends no level; a ':' separates statements (no condition
// holds one) and the keys of associative arrays from their values.
single_line_if : IF (~(':' | END | THEN | INLINE_THEN | ELSEIF | ELSE))+? INLINE_THEN ;

multi_line_if : IF (nested_complexity_expression)+? END IF ;

// Decisions: each loop, jump, handler, condition and logical operator is one `complexity`
// node; the FOR, WHILE or IF of a closer is part of the closer and counts nothing, and so does
// a NEXT. The IF of `else if` is an ELSEIF.
cyclomatic_complexity : (cyclomatic_complexity_expression)* EOF ;

cyclomatic_complexity_expression : complexity_terminators | complexity | anything ;

complexity : loops | paths | conditionals | operators ;

complexity_terminators : END FOR | END WHILE | END IF ;

loops : FOR | WHILE ;

paths : GOTO | CATCH ;

operators : AND | OR | ternary_operator ;

ternary_operator : '?' ;

conditionals : IF | ELSEIF ;

// The function scan: classes, namespaces, functions, subs and anonymous functions assigned to
// a name where a declaration may stand.
translationunit : (expression)* EOF ;

expression
    : class_declaration
    | namespace_declaration
    | function_declaration
    | sub_routine_declaration
    | global_anonymous_function
    | anything
    ;

anything : . ;

class_declaration : CLASS class_name (expression)+ END CLASS ;

class_name : ID ;

namespace_declaration : NAMESPACE class_name (expression)+ END NAMESPACE ;

function_declaration : function_header function_body function_footer ;

function_header : FUNCTION function_name function_arguments (AS function_return_type)? ;

function_name : ID ;

function_return_type : data_type ;

function_footer : END FUNCTION ;

sub_routine_declaration : sub_routine_header sub_body sub_routine_footer ;

sub_routine_header : SUB function_name function_arguments ;

sub_routine_footer : END SUB ;

sub_body : (sub_body_statement)+ ;

// A sub body may hold an anonymous sub (SUB right before its parameter list) with its own
// END SUB; without it the END SUB of the anonymous sub would end the enclosing one too early
// and the enclosing sub would be lost.
sub_body_statement : member_data | ~SUB | anonymous_function | SUB function_arguments sub_body sub_routine_footer ;

function_body : (function_body_statement)+ ;

function_body_statement : member_data | ~FUNCTION | anonymous_function ;

member_data : MEMBER_ACCESS member_data_name ;

member_data_name : (TOP_COMPONENT | ID) ;

anonymous_function : anonymous_function_header function_body function_footer ;

anonymous_function_header : FUNCTION function_arguments (AS function_return_type)? ;

global_anonymous_function : global_anonymous_function_variable_name '=' anonymous_function ;

global_anonymous_function_variable_name : ID ;

function_arguments : '(' (function_definition_params_list)? ')' ;

function_definition_params_list
    : function_param
    | function_definition_params_list ',' function_param
    ;

function_param : function_param_name (function_param_default_value)? (AS data_type)? ;

function_param_name : ID ;

// A type is a name, a dotted name (a namespaced class) or an array of either, or the word
// function or sub (a callback parameter); the words after a name are joined by any character
// that is no punctuation of the grammar, in practice the '.'.
data_type : ID (ANY_CHAR ID)* (plain_array)* | FUNCTION | SUB ;

// A default is one token, an array, an associative array, or else a run of tokens up to the
// next ',' ')' or AS (a negative number, a decimal, a member, a sum): a default of several
// tokens must not hide the whole function.
function_param_default_value : '=' (associative_array | plain_array | . | (~(',' | ')' | AS))+?) ;

associative_array : '{' (associative_array_content)? '}' ;

associative_array_content
    : property
    | associative_array_content ',' property
    ;

property
    : ID ':' (~(',' | '}'))+?
    | ID ':' associative_array
    | ID ':' plain_array
    ;

plain_array : '[' (plain_array_content)? ']' ;

plain_array_content
    : plain_array_member
    | plain_array_content ',' plain_array_member
    ;

plain_array_member : plain_array | associative_array | (~(',' | ']'))+? ;

fragment ESCAPED : '\\\\' | '\\"' ;

LITERAL : '"' (ESCAPED | ~[\n\r])*? '"' ;

fragment REGEX_DELIM : '/' ;

REGEX : REGEX_DELIM ~[\n\r]*? REGEX_DELIM ;

fragment TEMPLATE_DELIM : '`' ;

STRING_TEMPLATE : TEMPLATE_DELIM .+? TEMPLATE_DELIM ;

fragment A : [Aa] ;
fragment B : [Bb] ;
fragment C : [Cc] ;
fragment D : [Dd] ;
fragment E : [Ee] ;
fragment F : [Ff] ;
fragment G : [Gg] ;
fragment H : [Hh] ;
fragment I : [Ii] ;
fragment J : [Jj] ;
fragment K : [Kk] ;
fragment L : [Ll] ;
fragment M : [Mm] ;
fragment N : [Nn] ;
fragment O : [Oo] ;
fragment P : [Pp] ;
fragment Q : [Qq] ;
fragment R : [Rr] ;
fragment S : [Ss] ;
fragment T : [Tt] ;
fragment U : [Uu] ;
fragment V : [Vv] ;
fragment W : [Ww] ;
fragment X : [Xx] ;
fragment Y : [Yy] ;
fragment Z : [Zz] ;

Null_Coalescing : '??' ;

Question_Mark : '?' ;

LineComment : '\'' ~[\n\r]* -> skip ;

REM : R E M ;

// A REM comment is the word rem followed by a blank: a name that merely begins with rem
// (remove, m.top.removeChild) is code, not the start of a comment.
RemComment : REM [\t ] ~[\n\r]* -> skip ;

MEMBER_ACCESS : M '.' ;

TOP_COMPONENT : T O P ;

FUNCTION : F U N C T I O N ;

SUB : S U B ;

AS : A S ;

END : E N D ;

CLASS : C L A S S ;

NAMESPACE : N A M E S P A C E ;

FOR : F O R ;

IF : I F ;

THEN : T H E N ;

ELSEIF : E L S E I F ;

ELSE : E L S E ;

GOTO : G O T O ;

WHILE : W H I L E ;

CATCH : C A T C H ;

AND : A N D ;

OR : O R ;

ID : [A-Z_a-z] [\-0-9?A-Z_a-z]* ;

NUMERIC : [0-9]+ ('.' [0-9])* ;

Whitespace : [\t ]+ -> skip ;

NEWLINE : '\r'? '\n' -> skip ;

ANY_CHAR : . ;

// The types emit() gives words and '?' by their line. Rules after the ones that always match
// the same text first, so the lexer never matches them on their own.
NEXT : N E X T ;

INLINE_THEN : T H E N ;

PRINT_MARK : [?] ;
