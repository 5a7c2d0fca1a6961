// The nesting of one Ruby text: the blocks that add a level of nesting (if, unless, while,
// until, for, case, begin and do blocks, and one-line if/unless/while modifiers), the
// conditions that belong to them and the logical operators inside those conditions. Every
// other token passes one at a time.
grammar RubyNestedComplexity;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@lexer::header {
#include "hotspots_lumora/languages/ruby/ruby_keyword_label.hpp"
using hotspots_lumora::languages::ruby_label_may_end;
using hotspots_lumora::languages::ruby_value_block_follows;
}

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

import RubySharedRulesLexer;

method : opening_block? expression* EOF ;

// A text may open with a block, with no line end before its keyword (a file whose first line
// is `if defined?(Warning) and ...`): the blocks that start a line, as complexity_block reads
// them after a line end.
opening_block
    : IF single_line_condition ( expression | elseif_block )* block_end
    | ( WHILE | UNTIL | FOR ) leading_condition expression+ block_end
    | ( UNLESS | UNTIL | WHILE | FOR | CASE | BEGIN ) expression* block_end
    ;

// Method and class definitions add no level of nesting; each takes its own `end`, so that a
// method's text, measured from its `def` line to its `end` line, and a whole file read to
// their ends. A method may be named `end` or `begin` (`def end; end`); a class on one line
// holds its methods (`class E < StandardError; def initialize(v) @v = v; end; end`).
expression : bdd_blocks | complexity_block | block_statement | definition_block | anything ;

anything : ~( END | IF | ELSEIF | UNLESS | UNTIL | WHILE | FOR | DO | CASE | BEGIN ) ;

bdd_blocks : bdd_description | bdd_context | bdd_named_test ;

bdd_description : DESCRIBE ( ~( CRLF | DO ) )+ DO bdd_description_body END ;

bdd_description_body : expression*? ;

bdd_context : CONTEXT bdd_context_name DO bdd_actual_test_body END ;

bdd_context_name : LITERAL ;

bdd_named_test : IT bdd_test_name DO bdd_actual_test_body END ;

bdd_test_name : LITERAL ;

bdd_actual_test_body : expression*? ;

block_statement : module_block_statement | begin_block_statement | single_line_complexity_block ;

complexity_block
    : assigned_block
    | while_do
    | begin_while
    | begin_until
    | until_do
    | if_block
    | for_do
    | crlf ( UNLESS | UNTIL | WHILE | FOR | DO | CASE | BEGIN ) expression* block_end
    | do_block_statement
    | argument_block
    ;

// A `case` or `for` after other tokens of its statement opens its block all the same: neither
// word is ever a modifier (`say case format`, `x.report { for i in 1..n; f; end }`); a `do`
// after the condition of such a `for` shares its `end` (`return for x in xs do`).
argument_block
    : ( ~( CRLF | SEMICOLON | END | DEF | CLASS | IF | UNLESS | UNTIL | WHILE | FOR | DO | CASE | BEGIN | MODULE ) )+?
      ( FOR leading_condition expression* | ( CASE | FOR ) expression* ) block_end
    ;

// A block whose value is assigned (`kind = case x`, `@cache ||= begin`, `y = if ready`),
// appended or added (`io << if ready`, `set + if rule`), passed in parentheses
// (`t.push(if a then b else c end)`, `x = (if a then b end)`), an operand of a logical
// operator (`a || if b then c end`) or a hash value or keyword argument (`{ a: if c`,
// `"k" => while c do`, `f(a: unless b`): the keyword right after "=", "<<", "+", "(", the
// operator, ":" or "=>" opens a block, as at the start of a line, and is no modifier. A
// loop's `do` after its condition shares the loop's `end` (`w = while c do`, `r = for x in
// xs do`), its condition one of its own as at the start of a line.
assigned_block
    : crlf ( ~( CRLF | END | IF | UNLESS | UNTIL | WHILE | FOR | DO | CASE | BEGIN ) )*? value_taker
      ( IF single_line_condition ( expression | elseif_block )+ | ( WHILE | UNTIL | FOR ) leading_condition expression*
      | ( UNLESS | WHILE | UNTIL | CASE | BEGIN ) expression+ ) block_end
    ;

value_taker : EQUAL | '<<' | '+' | VALUE_MARK | LEFT_RBRACKET | LOGICAL_OPERATORS ;

if_block : crlf IF single_line_condition ( expression | elseif_block )* block_end ;

elseif_block : crlf ELSEIF single_line_condition expression+ ;

while_do : crlf WHILE leading_condition expression+ block_end ;

until_do : crlf UNTIL leading_condition expression+ block_end ;

for_do : crlf FOR leading_condition expression+ block_end ;

// A block may be guarded by a modifier (`end if exec_name`), or repeated by a loop modifier
// (`case x ... end while true`, `if a ... end until done`): a condition of its own, and no
// further level. A `begin` block at the start of a line takes its loop modifier in
// begin_while and begin_until instead.
block_end : END ( ( IF | UNLESS | WHILE | UNTIL ) CRLF? single_line_condition )? ;

begin_while : crlf BEGIN expression+? END WHILE terminating_condition ;

begin_until : crlf BEGIN expression+? END UNTIL terminating_condition ;

// A loop's condition up to its `do`; a logical operator that ends a line takes the rest of the
// condition from the next (`until a or` / `    b do`).
leading_condition : ( conditional_operator CRLF? | ~( CRLF | DO ) )+? DO ;

terminating_condition : ( conditional_operator | anything )+ ;

conditional_operator : LOGICAL_OPERATORS ;

single_line_complexity_block
    : unless_single_line_statement
    | if_single_line_statement
    | while_single_line_statement
    | until_single_line_statement
    ;

module_block_statement : MODULE ( ~( CRLF | END | DEF ) )* expression* block_end ;

// A `do` may open a block with nothing before it on its line: after a modifier's condition
// (`raise E unless ok?; d}.each do |path|`) or when the line of its call is left open.
do_block_statement : ( ~( CRLF | END | DEF | IF | UNLESS | UNTIL | WHILE | FOR | CASE | BEGIN | MODULE ) )*? DO expression*? block_end ;

// A `begin` after a method's header on its line is the method's (`def f; begin; x; rescue; end; end`).
begin_block_statement : ( ~( CRLF | CLASS | DEF ) )*? BEGIN expression*? block_end ;

// A modifier's condition may begin on the next line (`raise Error unless` / `  valid?`). Its
// statement begins after the last line end or ";". A condition followed by `then` is no
// modifier's but a block's, which the statement's own `end` closes
// (`vs.select {|n| if n == 2 then 1 end}`).
unless_single_line_statement : ( ~( CRLF | SEMICOLON | END | DEF | IF | WHILE | FOR | DO | CASE | BEGIN | MODULE ) )+? UNLESS CRLF? single_line_condition then_block? ;

if_single_line_statement : ( ~( CRLF | SEMICOLON | END | DEF | UNLESS | WHILE | FOR | DO | CASE | BEGIN | MODULE ) )+? IF CRLF? single_line_condition then_block? ;

then_block : THEN ( expression | elseif_block )* block_end ;

while_single_line_statement : ( ~( CRLF | SEMICOLON | END | DEF | UNLESS | FOR | DO | CASE | BEGIN | MODULE ) )+? WHILE CRLF? single_line_condition ;

until_single_line_statement : ( ~( CRLF | SEMICOLON | END | DEF | IF | UNLESS | WHILE | FOR | DO | CASE | BEGIN | MODULE ) )+? UNTIL CRLF? single_line_condition ;

// A modifier's condition ends at its line, or at ";" or a `do` that begins a block. A singleton
// class or a method defined and closed on the line is one operand
// (`if !(class << o; ancestors; end).include?(M)`, `raise E unless def self.t; :ok; end`):
// its ";" and `end` are its own.
single_line_condition : ( conditional_operator | inline_class | ~( CRLF | END | THEN | SEMICOLON | DO ) )+ ;

inline_class : CLASS ( ~( CRLF | END ) )* END | DEF ( ~( CRLF | END ) )* END ;

// A statement starts after a line end or a ";" (`@result = begin; if html? then t else u end; end`).
crlf : CRLF | SEMICOLON ;

// A one-line method (`def size = @items.size`, `def ==(o) = id == o.id`) has no `end`.
definition_block
    : endless_definition
    | DEF ( END | BEGIN )? ( ~( CRLF | END | BEGIN ) )* expression* block_end
    | CLASS ( ~( CRLF | END | DEF ) )* expression* block_end
    ;

endless_definition : DEF endless_definition_name EQUAL ~( CRLF | LEFT_RBRACKET | EQUAL ) ( ~CRLF )* ;

// A receiver's method follows a dot (`def self.size`, `def Foo.bar`); a second word with no dot
// before it begins parameters without parentheses (`def add item = nil`), and that is no
// one-line method.
endless_definition_name
    : ( ( ANY_CHAR ANY_CHAR? )? ( SELF | ID ) | ID_GLOBAL )? DOT_NAME endless_definition_params?
    | ( ID | ID_FUNCTION ) endless_definition_params?
    | ( ANY_CHAR | EQUAL | LEFT_SBRACKET | RIGHT_SBRACKET | STAR | '+' | '<<' )+ endless_definition_params
    ;

endless_definition_params : LEFT_RBRACKET ( ~RIGHT_RBRACKET )* RIGHT_RBRACKET ;

// The ":" of a key or a ternary and the ">" of "=>" where a block keyword follows (`a: if c`,
// `"k" => while c do`), which takes the block's value; elsewhere each is a catch-all character,
// so that the tokens of every other text stay as they were. A symbol spelt as a keyword (`:if`)
// is one token of the literal reader's, read before this.
VALUE_MARK : [:>] { ruby_value_block_follows(_input) }? ;

// A word after a dot is a method name, keywords included (`self.end`, `match.begin(0)`).
DOT_NAME : '.' ( [ \t]* ( '\r' '\n'? | '\n' ) [ \t]* )? ( [A-Za-z_] | NON_ASCII ) ( [0-9A-Za-z_] | NON_ASCII )* [!?]? ;
