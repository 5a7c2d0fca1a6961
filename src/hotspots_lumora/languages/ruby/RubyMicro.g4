// The Ruby function scan, also read by the argument and cohesion measures: method
// definitions in all their forms with their parameters, classes and singleton classes as
// scopes, blocks closed by `end`, test-suite blocks and global and class variable
// declarations. Every other token passes one at a time, so any text yields a tree, of a node
// or two a token: its contexts are carved from blocks.
grammar RubyMicro;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@lexer::header {
#include "hotspots_lumora/languages/ruby/ruby_keyword_label.hpp"
using hotspots_lumora::languages::ruby_label_may_end;
}

@parser::header {
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
using hotspots_lumora::languages::BlockAllocatedContext;
}

// The function scan reads nothing of a method's body or of a block's but its text and span,
// nor of a class's or the file's but their definitions, classes, tests and variables: its parser
// (ruby_parsers.hpp) has a method's body passed over to its `end` in the fast stage where the
// predictions tell that every reading takes each token of the body as a plain one, and in any
// body of statements (a loop of `expression` or `global_expression`) the lines of plain tokens
// up to the line of the next word that may begin a construct (ruby_line_predictions.hpp). The
// measures' parsers read every body as written.
@parser::members {
  // The `end` that closes the body beginning at token `index`, where the body may be passed
  // over (else 0); and the line end before which the plain lines of a body of statements
  // beginning at `index` end (with `top`, of a class's, a module's or the file's), where they
  // may be passed over (else 0): never but in the function scan's parser.
  virtual std::size_t passed_body_end(std::size_t /*index*/) const { return 0; }
  virtual std::size_t passed_lines_end(std::size_t /*index*/, bool /*top*/) const { return 0; }

  void pass_body() {
    const std::size_t at = _input->index();
    if (const std::size_t end = passed_body_end(at)) {
      pass_block_to(end);
    } else if (const std::size_t lines_end = passed_lines_end(at, false)) {
      pass_block_to(lines_end);
    }
  }

  // After a plain token that a loop of statements read.
  void pass_lines() {
    if (_ctx->parent == nullptr) return;
    const std::size_t statement = static_cast<antlr4::ParserRuleContext*>(_ctx->parent)->getRuleIndex();
    if (statement != RuleExpression && statement != RuleGlobal_expression) return;
    if (const std::size_t end = passed_lines_end(_input->index(), statement == RuleGlobal_expression)) pass_block_to(end);
  }
}

import RubySharedRulesLexer;

// A file may open with a block, with no line end before it (`begin` / `require 'x'` /
// `rescue LoadError`).
prog : leading_block? global_expression* ;

leading_block : ( IF | UNLESS | UNTIL | WHILE | FOR | CASE | BEGIN ) expression* ( END | end_with_guard ) ;

// A one-line method comes before the definitions with a body: where the fast prediction
// sees both still possible at the end of a class or module (`def self.reset = @all.clear`
// followed by the `end` of its module), it takes the first.
global_expression
    : global_variable_declaration
    | endless_method
    | singleton_definition
    | function_definition
    | fiber_creation
    | bdd_description
    | block_statement
    | class_declaration
    | singleton_class_declaration
    | anything
    ;

expression
    : endless_method
    | singleton_definition
    | function_definition
    | bdd_context
    | bdd_named_test
    | block_statement
    | class_declaration
    | singleton_class_declaration
    | anything
    ;

// The ten keywords left out are taken only by the constructs that open and close blocks,
// which keeps every `end` paired with its opener.
anything : ~( END | DEF | IF | UNLESS | WHILE | FOR | DO | CASE | BEGIN | MODULE ) { pass_lines(); } ;

// A block closed with a modifier: `end if x`, `end unless x`, and `begin ... end while x`.
end_with_guard : END ( IF | UNLESS | WHILE ) ;

global_variable_declaration : ( global_variable_name | class_variable_name ) EQUAL ;

global_variable_name : ID_GLOBAL ;

class_variable_name : '@@' ID ;

// The line end after the header is the body's first item, so that a body whose first line
// opens a block (`if`, `while`) reads as a later body line does; whatever follows a name or
// base on the header line (`; end`, the rest of `< Struct.new(:a)`) is body as well.
// `class end` is an opener closed where it stands.
class_declaration : class_header global_expression* ( END | end_with_guard ) | CLASS END ;

// A name from the top namespace (`class ::Digest::Class`) is named without its leading "::".
class_header : CLASS ( ':' ':' )? class_name class_base? SL_COMMENT? ;

class_base : '<' ':'* class_name ;

// A name qualified by its namespaces, `Gem::Validator`, names the class as written.
class_name : ID ( ':' ':' ID )* ;

// `class << self`, or the singleton class of a constant (`class << ::Kernel`), a variable or
// an expression in parentheses (`class << (RANDOM = Random.new)`).
singleton_class_declaration
    : CLASS '<<' ( SELF | ( ':' ':' )? ID | '@' ID | '@@' ID | ID_GLOBAL | LEFT_RBRACKET ( ~RIGHT_RBRACKET )* RIGHT_RBRACKET )
      global_expression* END
    ;

// The expression starts on the line of its "=": `def content=` at the end of its line begins
// a setter with a body.
endless_method : endless_function_definition_header EQUAL endless_expression ;

// A one-line method's expression does not begin with "(": `def level=(severity)` and its
// body is a setter, not the one-line `level` defined as `(severity)`.
endless_expression : ( endless_block | endless_first_token ) endless_line_element* ( CRLF endless_expression_line )* ;

endless_expression_line : endless_line_token endless_line_element* ;

endless_line_element : endless_block | endless_line_token ;

endless_line_token : ~( CRLF | END | DEF | IF | UNLESS | WHILE | FOR | DO | CASE | BEGIN | MODULE ) ;

endless_block : ( DO | CASE | BEGIN ) expression*? ( END | end_with_guard ) ;

fiber_creation : function_name CRLF*? EQUAL CRLF*? 'Fiber.new' fiber_body ;

fiber_body : DO expression+? ( END | end_with_guard ) ;

// A definition may be guarded: `def x ... end unless method_defined?(:x)`.
function_definition : function_definition_header function_definition_body ( END | end_with_guard ) ;

function_definition_header
    : DEF setter_function_name function_definition_params?
    | DEF function_name function_definition_params
    | DEF function_name
    ;

// The parameters of a one-line method are in parentheses, and always so after an operator
// name: the lexer drops blanks, so `def ===(o)` could otherwise be read as the method `==`
// defined as `= (o) ...`, and `def wrap width = 80` as a one-line `wrap`.
endless_function_definition_header
    : DEF singleton_receiver? endless_function_name parenthesized_params?
    | DEF singleton_receiver? operator_function_name parenthesized_params
    | DEF object_receiver DOT_NAME parenthesized_params?
    ;

// A method of one object: on self, or on a constant or variable (`def Finder.first`,
// `def self::build`, `def self.==`, `def @conf.inspect`), or on the value of an expression in
// parentheses (`def (obj = Object.new).to_str`); the method is named without its receiver. A
// name after a dot is one DOT_NAME token.
singleton_receiver : object_receiver ( DOT | ':' ':' ) ;

object_receiver
    : SELF | ID | '@' ID | '@@' ID | ID_GLOBAL
    | LEFT_RBRACKET ( ~( LEFT_RBRACKET | RIGHT_RBRACKET | CRLF ) | LEFT_RBRACKET ( ~( LEFT_RBRACKET | RIGHT_RBRACKET | CRLF ) )* RIGHT_RBRACKET )* RIGHT_RBRACKET
    ;

singleton_definition : singleton_definition_header function_definition_body ( END | end_with_guard ) ;

// The parameters of a method on self belong to its header, as those of any other method do.
// A setter on an object keeps its "=" in its name; its parameters are in parentheses, since
// `def self.x = value` is a one-line method.
singleton_definition_header
    : DEF object_receiver DOT_NAME EQUAL parenthesized_params
    | DEF object_receiver DOT_NAME ANY_CHAR function_definition_params_list
    | DEF object_receiver DOT_NAME function_definition_params?
    | DEF singleton_receiver setter_function_name parenthesized_params
    | DEF singleton_receiver function_name function_definition_params?
    ;

function_definition_body : { pass_body(); } expression* ;

function_definition_params
    : parenthesized_params
    | function_definition_params_list
    ;

function_definition_params_list
    : function_definition_param_id
    | function_definition_params_list COMMA CRLF* function_definition_param_id
    ;

// A keyword parameter comes first: a name followed by ":" could otherwise also be a plain
// parameter of a list without parentheses followed by a body that begins with ":", and the
// fast prediction, which cannot tell the two apart, takes the first.
function_definition_param_id
    : keyword_args
    | single_param
    | var_args
    | collected_keyword_args
    | forwarding_args
    | block_args
    ;

single_param : function_argument_name function_definition_param_default_val? ;

// A default value ends at the end of its line: a list without parentheses ends there, and
// the method's body begins on the next line. Its brackets hold commas of their own
// (`events = [:line, :return]`, `env = File.basename($0, '.*')`).
function_definition_param_default_val : EQUAL default_val_part+ ;

default_val_part : bracketed_default | ~( COMMA | RIGHT_RBRACKET | CRLF | SEMICOLON | LEFT_RBRACKET | LEFT_SBRACKET ) ;

bracketed_default
    : LEFT_RBRACKET ( bracketed_default | ~( CRLF | LEFT_RBRACKET | RIGHT_RBRACKET | LEFT_SBRACKET | RIGHT_SBRACKET ) )* RIGHT_RBRACKET
    | LEFT_SBRACKET ( bracketed_default | ~( CRLF | LEFT_RBRACKET | RIGHT_RBRACKET | LEFT_SBRACKET | RIGHT_SBRACKET ) )* RIGHT_SBRACKET
    ;

self_referenced_field : SELF ( DOT ID )+ ;

var_args : STAR function_argument_name? ;

// A keyword's default may be several tokens (`limit: 10`, `mode: :fast`, `opts: {}`), and its
// brackets hold commas and closing parentheses of their own (`receiver: -> (n) { n }`,
// `at: [0, 1]`). A key spelt as a keyword (`if: true`, `do: nil`) is one token of the lexer's,
// name and ":" alike.
keyword_args
    : function_argument_name ':' keyword_default_part*
    | keyword_key_name keyword_default_part*
    ;

keyword_default_part : bracketed_default | ~( COMMA | RIGHT_RBRACKET | CRLF | SEMICOLON | LEFT_RBRACKET | LEFT_SBRACKET ) ;

keyword_key_name : KEYWORD_LABEL | SINGLE_LINE_IF | ANY_CHAR ;

collected_keyword_args : '**' function_argument_name? ;

forwarding_args : DOT DOT DOT ;

block_args : '&' function_argument_name? ;

// The words the lexer makes keywords that Ruby does not reserve are plain names as parameters
// (`def initialize(context, options)`, `def renew(it)`, `def create(attributes, raise = false)`).
function_argument_name : ID | CONTEXT | IT | DESCRIBE | RAISE ;

// Operators and words the lexer makes keywords (`context`, `return`, `begin`) name methods
// too, with a body or in the one-line form alike.
function_name : ID_FUNCTION | ID | operator_function_name | keyword_function_name ;

endless_function_name : ID_FUNCTION | ID | keyword_function_name ;

operator_function_name
    : EQUAL EQUAL EQUAL?
    | EQUAL '~'
    | '<' EQUAL '>'
    | '<' EQUAL?
    | '<<'
    | '>' ( EQUAL | '>' )?
    | '+' '@'?
    | '-' '@'?
    | '!' ( EQUAL | '~' | '@' )?
    | '~' '@'?
    | STAR
    | '**'
    | '%'
    | slash_function_name
    | '&'
    | '|'
    | '^'
    | '`'
    | LEFT_SBRACKET RIGHT_SBRACKET EQUAL?
    ;

// The literal reader hands a `/` that begins no pattern to the parser as the catch-all token.
slash_function_name : '/' | ANY_CHAR ;

// A setter whose parameter has no parentheses (`def store= store`) has an "=" of its own,
// the catch-all token. A word the lexer makes a keyword names a setter too (`def context=(c)`).
setter_function_name : ( ID | keyword_function_name ) ( EQUAL | ANY_CHAR ) ;

bdd_description : DESCRIBE ( ~( CRLF | DO ) )+ DO bdd_description_body END ;

bdd_description_body : expression*? ;

bdd_context : CONTEXT bdd_context_name DO bdd_actual_test_body END ;

bdd_context_name : LITERAL ;

bdd_named_test : IT bdd_test_name DO bdd_actual_test_body END ;

bdd_test_name : LITERAL ;

bdd_actual_test_body : expression*? ;

block_statement
    : crlf ( WHILE | UNTIL | FOR ) loop_condition DO expression* ( END | end_with_guard )
    | crlf ( WHILE | UNTIL ) loop_begin expression* ( END | end_with_guard )
    | crlf ( IF | UNLESS | UNTIL | WHILE | FOR | DO | CASE | BEGIN ) expression* ( END | end_with_guard )
    | returning_if
    | case_single_line_statement
    | module_block_statement
    | do_block_statement
    | begin_block_statement
    | unless_single_line_statement
    | if_single_line_statement
    | while_single_line_statement
    ;

// As with classes, the line end after the name is the body's first item.
module_block_statement : MODULE ( ID ( ':' ':' ID )* )? global_expression* ( END | end_with_guard ) ;

do_block_statement : ( ~( CRLF | END | DEF | IF | UNLESS | WHILE | FOR | CASE | BEGIN | MODULE ) )+? DO expression*? ( END | end_with_guard ) ;

// A block may be empty, and a `begin` or `case` may follow another block on its line: a line
// of openers that nothing closes is read with each of them closed where it stands, and the
// code after it as it is.
begin_block_statement : ( ~CRLF )+? BEGIN expression*? ( END | end_with_guard ) ;

// After "=", "+" (`set + if cond`), "<<" (`io << if cond`), "(" (`t.push(if a then b
// else c end)`), a logical operator (`x = a || if b then c end`), or the ":" or "=>" of a hash
// value or keyword argument (`{ a: if c`, `"k" => if c`, `f(a: unless b`), the keyword opens a
// block whose value is taken; a loop too (`k = while j < n`, its value that of a `break`), whose
// `do` after its condition shares its `end` (`w = while c do`, `f(for x in xs do`) and comes
// first, as the `do` of a block would take that `end`. So does an `if` or `unless` after the
// "|" that closes a block's parameters (`vs.select {|n| if n > 2 then n end}`): no statement
// ends in "|", so the keyword is no modifier there.
returning_if
    : value_taker ( ( WHILE | UNTIL | FOR ) loop_condition DO expression* ( END | end_with_guard )
                  | ( IF | UNLESS | WHILE | UNTIL ) expression+ END )
    | '|' ( IF | UNLESS ) expression+ END
    ;

// The literal reader takes a symbol spelt as a keyword (`:if`) as one token, so a ":" right
// before a keyword is a key's or a ternary's, after which no statement ends.
value_taker : EQUAL | '+' | '<<' | LEFT_RBRACKET | LOGICAL_OPERATORS | ':' | '>' ;

// A `case` or `for` after other tokens of its statement opens its block all the same: neither
// word is ever a modifier (`say case format`, `x.report { for i in 1..n; f; end }`); a `do`
// after the condition of such a `for` shares its `end` (`return for x in xs do`).
case_single_line_statement
    : ( ~( CRLF | END | DEF | IF | UNLESS | WHILE | FOR | DO | CASE | BEGIN | MODULE ) )+? CASE expression* END
    | ( ~( CRLF | SEMICOLON | END | DEF | IF | UNLESS | WHILE | FOR | DO | CASE | BEGIN | MODULE ) )+?
      FOR ( loop_condition DO expression* END | expression* END )
    ;

// A modifier follows a statement, and its condition may begin on the next line. After "="
// (`x = if ready`, `y ||= unless done`) or another value taker the keyword opens a block whose
// value is taken, and the fast prediction must not take it for a modifier.
unless_single_line_statement : ( ~( CRLF | END | DEF | IF | WHILE | FOR | DO | CASE | BEGIN | MODULE ) )*? ~( CRLF | SEMICOLON | END | DEF | IF | WHILE | FOR | DO | CASE | BEGIN | MODULE | EQUAL | '+' | '<<' | '|' | LEFT_RBRACKET | LOGICAL_OPERATORS | ':' | '>' ) UNLESS CRLF? modifier_condition_part+? ;

if_single_line_statement : ( ~( CRLF | END | DEF | UNLESS | WHILE | FOR | DO | CASE | BEGIN | MODULE ) )*? ~( CRLF | SEMICOLON | END | DEF | UNLESS | WHILE | FOR | DO | CASE | BEGIN | MODULE | EQUAL | '+' | '<<' | '|' | LEFT_RBRACKET | LOGICAL_OPERATORS | ':' | '>' ) IF CRLF? modifier_condition_part+? ;

while_single_line_statement : ( ~( CRLF | END | DEF | UNLESS | FOR | DO | CASE | BEGIN | MODULE ) )*? ~( CRLF | SEMICOLON | END | DEF | UNLESS | WHILE | FOR | DO | CASE | BEGIN | MODULE | EQUAL | '+' | '<<' | LEFT_RBRACKET | LOGICAL_OPERATORS | ':' | '>' ) WHILE CRLF? modifier_condition_part+? ;

// A modifier's condition may define a method (`raise "bug" unless def t; :ok; end`), whose
// `end` is its own, not that of the block around the statement. The definition is a rule of
// its own, closed by a bare `end`: were it the definition of a statement, the fast
// prediction would see its `end` followed by the rest of a condition, and at every
// `end unless x` that closes a method take the bare `end`.
modifier_condition_part : condition_definition | ~( CRLF | DEF ) ;

condition_definition : ( function_definition_header | singleton_definition_header ) function_definition_body END ;

// A statement starts after a line end or a ";" (`@result = begin; if html? then t else u end; end`).
crlf : CRLF | SEMICOLON ;

// A parameter list in parentheses may break its line after "(", after a comma and before ")".
// Only there may a parameter destructure its argument (`def line((x1, y1), (x2, y2))`): a list
// without parentheses that began with "(" would read as either.
parenthesized_params : LEFT_RBRACKET CRLF* ( parenthesized_params_list CRLF* )? RIGHT_RBRACKET ;

parenthesized_params_list
    : parenthesized_param
    | parenthesized_params_list COMMA CRLF* parenthesized_param
    ;

parenthesized_param : function_definition_param_id | destructured_param ;

// One parameter, whatever names its parentheses hold (`(a, (b, *c))`, `(a)`, `(a, )`).
destructured_param : LEFT_RBRACKET CRLF* destructured_part ( COMMA CRLF* destructured_part )* COMMA? CRLF* RIGHT_RBRACKET ;

destructured_part : function_argument_name | STAR function_argument_name? | destructured_param ;

keyword_function_name
    : CLASS | RETURN | THEN | ELSE | ELSEIF | WHEN | BREAK | LOGICAL_OPERATORS | DESCRIBE | CONTEXT | IT
    | RAISE | RESCUE | RETRY | MODULE | UNTIL | END | BEGIN | DEF | IF | UNLESS | WHILE | FOR | DO | CASE
    ;

// A loop whose condition is a block (`while begin l = left.shift; l end`).
loop_begin : BEGIN expression*? END ;

// The condition of a `while`, `until` or `for` loop written with `do`: the rest of its line,
// and of the lines after one that ends with `and`, `or`, `&&` or `||`
// (`until list.empty? or` / `list.first > limit do`).
loop_condition : ( loop_condition_token* LOGICAL_OPERATORS CRLF )* loop_condition_token+ ;

loop_condition_token : ~( CRLF | DO | END | DEF | IF | UNLESS | WHILE | FOR | CASE | BEGIN | MODULE ) ;

endless_first_token : ~( CRLF | END | DEF | IF | UNLESS | WHILE | FOR | DO | CASE | BEGIN | MODULE | LEFT_RBRACKET ) ;

// A word after a dot is a method name, keywords included (`range.end`, `match.begin(0)`,
// `obj.class`, and on the next line after a trailing dot, `specs.` / `for(deps)`): as
// keywords they would open or close blocks.
DOT_NAME : '.' ( [ \t]* ( '\r' '\n'? | '\n' ) [ \t]* )? ( [A-Za-z_] | NON_ASCII ) ( [0-9A-Za-z_] | NON_ASCII )* [!?]? ;
