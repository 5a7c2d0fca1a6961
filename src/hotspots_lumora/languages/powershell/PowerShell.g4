// The PowerShell grammar every PowerShell measure parses with. An island grammar: from
// `translationunit` it finds functions, classes with their methods and properties, script
// blocks assigned to variables, test blocks and top-level assignments; from `cyclomatic_complexity_scope` the decision keywords and
// operators; from `complexity_scope` the statements that nest logic with their conditions
// and bodies. Every other token is taken one at a time, and braces only group, so any text
// whose braces balance parses to its end. Rules stand in the order of their indexes; the
// literal tokens are numbered by their first use in that order.
grammar PowerShell;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

// A class declared in a body marks every function and script block around it, so that a walk
// that reads classes but not the rest of bodies (the cohesion's) enters only those bodies.
@parser::members {
  void note_class_in_body(antlr4::ParserRuleContext* at) {
    for (antlr4::tree::ParseTree* p = at; p != nullptr; p = p->parent) {
      auto* ctx = static_cast<antlr4::ParserRuleContext*>(p);
      if (ctx->getRuleIndex() == RuleFunction_declaration) static_cast<Function_declarationContext*>(ctx)->declares_class = true;
      if (ctx->getRuleIndex() == RuleNamed_script_block) static_cast<Named_script_blockContext*>(ctx)->declares_class = true;
    }
  }
}

@lexer::header {
#include "hotspots_lumora/languages/powershell/powershell_class_keyword.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"
}

// A keyword can also be a name: alone in brackets it is a type ([switch]$Force), right after
// the function keyword it names the function (function It { }). The lexer retypes such a
// keyword as a name when it emits it, so that every view (function scan, decisions,
// nesting) reads the same tokens.
@lexer::members {
  antlr4::Token* emit() override {
    if (type == CLASS && !opens_class()) type = ID;
    if (is_keyword(type) && (function_pending_ || (blank_neighbour(-1) == '[' && closes_type()))) {
      type = ID;
    }
    // The keyword only where no dollar sign makes it a variable name.
    function_pending_ = type == FUNCTION && char_before_token() != '$';
    previous_end_ = getCharIndex();
    previous_last_ = static_cast<char32_t>(_input->LA(-1));
    return antlr4::Lexer::emit();
  }

  void reset() override {
    function_pending_ = false;
    previous_end_ = 0;
    previous_last_ = 0;
    antlr4::Lexer::reset();
  }

 private:
  static bool is_keyword(size_t t) {
    switch (t) {
      case FUNCTION: case PARAM: case IF: case ELSE: case ELSEIF: case SWITCH: case FOR: case FOREACH:
      case DO: case WHILE: case CATCH: case IT: case CONTEXT: case BEFORE_EACH: case AFTER_EACH:
      case BEFORE_ALL: case AFTER_ALL: case CLASS:
        return true;
      default:
        return false;
    }
  }

  static bool is_blank(size_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

  // The character before the token being emitted (0 at the start of the text).
  size_t char_before_token() {
    const size_t length = getCharIndex() - tokenStartCharIndex;
    const size_t c = _input->LA(-static_cast<ssize_t>(length) - 1);
    return c == antlr4::IntStream::EOF ? 0 : c;
  }

  // The first character that is no blank before (-1) or after (1) the token being emitted.
  size_t blank_neighbour(int direction) {
    ssize_t at = direction < 0 ? -static_cast<ssize_t>(getCharIndex() - tokenStartCharIndex) - 1 : 1;
    for (;;) {
      const size_t c = _input->LA(at);
      if (c == antlr4::IntStream::EOF) return 0;
      if (!is_blank(c)) return c;
      at += direction;
    }
  }

  // The keyword ends a type: `]` or an array's `[]` comes next.
  bool closes_type() {
    return blank_neighbour(1) == ']' || (_input->LA(1) == '[' && _input->LA(2) == ']');
  }

  // A name character after an operator word makes it the start of a longer word (-Origin,
  // -andé).
  bool name_char_follows() {
    const size_t c = _input->LA(1);
    return c == '-' || c == '?' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z') || hotspots_lumora::languages::is_wide_letter(static_cast<char32_t>(c));
  }

  // Whether this `class` opens a class (powershell_class_keyword.hpp): the text's characters
  // by their index, around the token being emitted.
  bool opens_class() {
    const std::size_t here = getCharIndex();
    const auto at = [this, here](std::size_t i) {
      const ssize_t offset = i >= here ? static_cast<ssize_t>(i - here) + 1 : -static_cast<ssize_t>(here - i);
      return static_cast<char32_t>(_input->LA(offset));
    };
    return hotspots_lumora::languages::powershell::opens_class(at, previous_end_, previous_last_, tokenStartCharIndex, here);
  }

  bool function_pending_ = false;
  // Where the token emitted before ends, and its last character (0 before the first).
  std::size_t previous_end_ = 0;
  char32_t previous_last_ = 0;

 public:
}

translationunit : expression* EOF ;

cyclomatic_complexity_scope : cyclomatic_complexity_exprs* EOF ;

cyclomatic_complexity_exprs : cyclomatic_complexity | cyclomatic_block_statement | anything ;

complexity_scope : complexity_exprs* EOF ;

complexity_exprs : complexity_inducing_expr | complexity_block_statement | anything ;

expression
    : function_declaration
    | CLASS class_declaration
    | named_script_block
    | test_code
    | global_data_declaration
    | global_block_statement
    | anything
    ;

anything : ~( LeftBrace | RightBrace ) ;

test_code : test_fw_scope | unit_test | unit_test_fw_method ;

test_fw_scope : CONTEXT context_name LeftBrace expression*? RightBrace ;

context_name : LITERAL | SINGLE_LITERAL ;

unit_test : IT unit_test_name unit_test_argument* function_body ;

unit_test_name : LITERAL | SINGLE_LITERAL ;

unit_test_fw_method : unit_test_fw_method_name function_body ;

unit_test_fw_method_name : BEFORE_EACH | AFTER_EACH | BEFORE_ALL | AFTER_ALL ;

function_declaration locals [bool declares_class = false] : FUNCTION function_name function_args? function_body ;

function_name : ID | SCOPED_NAME ;

function_args : '(' function_definition_params_list? ')' ;

function_definition_params_list
    : function_definition_params_list ',' function_param
    | function_param
    ;

// A parameter's name may be braced (${Name}) and may be a word the lexer reads as a keyword
// ($Function, $Context, $For): each is a parameter all the same.
function_param
    : param_meta_data_types '$' (function_param_name | LeftBrace function_param_name RightBrace) default_param_value?
    ;

function_param_name
    : ID | FUNCTION | PARAM | IF | ELSE | ELSEIF | SWITCH | FOR | FOREACH | DO | WHILE | CATCH | IT | CONTEXT
    | BEFORE_EACH | AFTER_EACH | BEFORE_ALL | AFTER_ALL
    ;

param_meta_data_types : param_meta_data_type* ;

// An attribute or type runs to the ']' that closes its '[': brackets inside pair up
// ([System.Collections.Generic.List[string]], [ValidateRange(0,[int]::MaxValue)]).
param_meta_data_type : '[' param_meta_data_part* ']' ;

param_meta_data_part : '[' param_meta_data_part* ']' | ~( '[' | ']' ) ;

// A default value runs to the ',' or ')' that ends its parameter: parentheses and braces
// inside pair up, so a comma or parenthesis of a call, array or script block is part of the
// value (= @(1, 2), = (Get-Date), = { $_, 1 }). Each token settles where the value goes on,
// which a value taken up to whichever ')' lets the declaration end could not: there the
// parser read on to the end of the enclosing block at every ')' to find out.
default_param_value : '=' default_param_part* ;

default_param_part : default_param_group | ~( ',' | '(' | ')' | LeftBrace | RightBrace ) ;

default_param_group
    : '(' default_param_group_part* ')'
    | LeftBrace default_param_group_part* RightBrace
    ;

default_param_group_part : default_param_group | ~( '(' | ')' | LeftBrace | RightBrace ) ;

function_body : LeftBrace function_body_statement*? RightBrace ;

function_body_params : PARAM '(' function_definition_params_list ')' ;

// A function declared in a body is a function of its own ('begin { function Helper { } }'):
// the function scan reports it, and the enclosing function's measures leave its lines out. So
// are a class's methods, a class declared in a body ('function New-Shape { class Shape { } }').
function_body_statement
    : function_body_params | function_declaration | CLASS class_declaration {note_class_in_body(_localctx);} | block_statement
    | anything
    ;

block_statement : LeftBrace function_body_statement*? RightBrace ;

global_block_statement : LeftBrace expression*? RightBrace ;

named_script_block locals [bool declares_class = false] : '$' function_name '=' function_body ;

global_data_declaration : global_variable_name ( '=' | '+=' | '-=' ) ;

global_variable_name : plain_variable_name | variable_name_with_reserved_char ;

plain_variable_name : '$' variable_name ;

variable_name_with_reserved_char : '$' LeftBrace variable_name RightBrace ;

variable_name : ID | SCOPED_NAME ;

cyclomatic_complexity : conditionals | loops | logical_operators | exceptions ;

conditionals : ( IF | ELSEIF | SWITCH ) ;

loops : ( FOR | FOREACH | WHILE ) ;

logical_operators : ( LOGICAL_AND | LOGICAL_OR ) ;

exceptions : CATCH ;

cyclomatic_block_statement : LeftBrace cyclomatic_complexity_exprs*? RightBrace ;

complexity_inducing_expr
    : if_statement
    | else_statement
    | switch_statement
    | for_loop
    | do_while_loop
    | while_loop
    ;

if_statement : ( IF | ELSEIF ) conditional_expr multi_line_conditional_expression ;

else_statement : ELSE multi_line_conditional_expression ;

switch_statement : SWITCH conditional_expr multi_line_conditional_expression ;

for_loop : ( FOR | FOREACH ) conditional_expr multi_line_conditional_expression ;

do_while_loop : DO multi_line_conditional_expression WHILE do_while_condition? ;

while_loop : WHILE conditional_expr multi_line_conditional_expression ;

// A condition runs up to the first '{', which opens the body. It never holds a '}': with
// balanced braces a condition that ran past one could not end the parse anyway, and taking
// '}' here would make the parser look ahead to the end of the text for every keyword whose
// statement cannot be completed ($foreach.Reset() in a block).
conditional_expr : conditional_expr_compounds | ( conditional_operator | ~( LeftBrace | RightBrace ) )*? ;

conditional_operator : ( LOGICAL_AND | LOGICAL_OR ) ;

conditional_expr_compounds : '(' conditional_expr_compound ')' ;

// Before a body the compound always ends at the ')' just before the body's '{', so its run
// may as well be greedy: the fast prediction then needs no outer context to find that end
// (`if (Test-Path (Join-Path $a $b)) { }`), where an early exit looked viable to it. The run
// takes inner parentheses as tokens: a compound nested in it would be a second reading of
// the same tokens (`if (($a -ne 1) -and (-not $b)) { }` reads both ways), which the fast
// prediction cannot tell apart and gave up on, sending the whole text to the full-context
// pass. Which tokens the condition holds, and so its operators, is the same either way.
conditional_expr_compound : ( conditional_operator | ~( LeftBrace | RightBrace ) )* ;

multi_line_conditional_expression : LeftBrace complexity_exprs*? RightBrace ;

complexity_block_statement : LeftBrace complexity_exprs*? RightBrace ;

// The condition after the `while` of a do loop: any token may follow the loop, so here a
// compound whose content does not begin with '(' ends at its first ')'. Rules of its own,
// so that this early end never reaches the conditions before a body.
do_while_condition : '(' do_while_condition_compound ')' ;

do_while_condition_compound
    : do_while_condition
    | ( conditional_operator | ~( LeftBrace | RightBrace ) )*?
    ;

// The parameters of a test between its name and its body (-TestCases @(@{ a = 1 }), -Tag 'x',
// -Skip): single tokens, or parenthesised groups that may hold braces of their own, so that
// the body is the first brace group outside parentheses.
unit_test_argument
    : '(' unit_test_argument_group* ')'
    | AT unit_test_argument_value
    | ~( LeftBrace | RightBrace | '(' | ')' | AT )
    ;

// After '@' a brace group is a hashtable (-TestCases @{ a = 1 }), a parenthesised group an
// array, a name a splatted variable: never the body.
unit_test_argument_value : '(' unit_test_argument_group* ')' | LeftBrace unit_test_argument_group* RightBrace | ~( LeftBrace | RightBrace | '(' | ')' ) ;

unit_test_argument_group
    : '(' unit_test_argument_group* ')'
    | LeftBrace unit_test_argument_group* RightBrace
    | ~( LeftBrace | RightBrace | '(' | ')' )
    ;

// A class (the lexer makes `class` a keyword only where a declaration follows). Its methods
// and constructors are functions: attributes and a return type before the name, a
// constructor's call of its base's (`: base($s)`) after the parameters; modifiers (static,
// hidden) are plain tokens before them. A property's name (`[int] $Size = 1`) is read on its
// own; every other token of the body one at a time, a brace group that is no method's body
// as a block. Added after the other rules, so that their indexes and the literal tokens'
// numbers stay as they were.
// The keyword stands before the rule, in `expression`: a rule entered there is one more context
// for every prediction at an expression to build, class or none.
class_declaration : class_name class_base? LeftBrace class_member*? RightBrace ;

class_name : function_param_name ;

class_base : SCOPER ~( LeftBrace | RightBrace )* ;

class_member : class_method | class_property | block_statement | anything ;

class_method : param_meta_data_type* function_param_name '(' function_definition_params_list? ')' base_constructor_call? function_body ;

base_constructor_call : SCOPER ID '(' default_param_group_part* ')' ;

class_property : '$' variable_name ;

// A method's lines on their own, as the argument measure reads them: the members of a class
// body.
class_members : class_member* EOF ;

// Tokens. Keywords (the operators -and and -or among them) match in any letter case; a longer
// word is a name. Blanks, line ends and comments are dropped.

// A quoted string runs over line breaks to its closing quote, as PowerShell reads it: the code,
// keywords and braces of its later lines are text.
fragment ESCAPED_QUOTE : '`"' ;
LITERAL : '"' ( ESCAPED_QUOTE | . )*? '"' ;
fragment ESCAPED_SINGLE_LITERAL : '\'\'' ;
SINGLE_LITERAL : '\'' ( ESCAPED_SINGLE_LITERAL | . )*? '\'' ;
// A here-string: from @" or @' at the end of a line to the same quote and @ at the start of
// a line (blanks before it allowed). One token, so the code, keywords and braces written
// inside it are text, as they are to PowerShell.
HERE_STRING
    : '@"' [\t ]* '\r'? '\n' ( ~[\n\r]* '\r'? '\n' )*? [\t ]* '"@'
    | '@\'' [\t ]* '\r'? '\n' ( ~[\n\r]* '\r'? '\n' )*? [\t ]* '\'@'
    ;

LeftBrace : '{' ;
RightBrace : '}' ;

Whitespace : [\t ]+ -> skip ;

ARRAY_SPEC : '[]' ;

BlockComment : '<#' .*? '#>' -> skip ;
LineComment : '#' ~[\n\r]* -> skip ;
NEWLINE : '\r'? '\n' -> skip ;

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

FUNCTION : F U N C T I O N ;
PARAM : P A R A M ;
IF : I F ;
ELSE : E L S E ;
ELSEIF : E L S E I F ;
SWITCH : S W I T C H ;
FOR : F O R ;
FOREACH : F O R E A C H ;
DO : D O ;
WHILE : W H I L E ;
CATCH : C A T C H ;
// Operators only as whole words: -Origin and -Android are a hyphen and a name, as -eq is.
LOGICAL_AND : '-' A N D {!name_char_follows()}? ;
LOGICAL_OR : '-' O R {!name_char_follows()}? ;
IT : I T ;
CONTEXT : C O N T E X T ;
BEFORE_EACH : B E F O R E E A C H ;
AFTER_EACH : A F T E R E A C H ;
BEFORE_ALL : B E F O R E A L L ;
AFTER_ALL : A F T E R A L L ;
CLASS : C L A S S ;

// Names take letters beyond ASCII where they take ASCII ones (Get-Größe, $größe, 計算).
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
ID : ( [A-Z_a-z] | WIDE_LETTER ) ( [\-0-9?A-Z_a-z] | WIDE_LETTER )* ;
SCOPER : ':' ;
SCOPED_NAME : ID ( SCOPER ID )+ ;
INTEGER : [0-9]+ ;
AT : '@' ;

ANY_CHAR : . ;
