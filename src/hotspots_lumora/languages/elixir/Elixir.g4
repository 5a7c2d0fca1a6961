// An island grammar of Elixir: it recognises only what the measures read (module references,
// documentation blocks and multi-line strings, def/defp definitions with their parameters,
// guards and bodies, the branching constructs and logical operators inside bodies, tests and
// runs of assertions) and passes every other token over one at a time. `translationunit`
// serves the function scan and every function-level measure; `assertion_entry` reads the runs
// of assertions in the body text of one test.
grammar Elixir;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
#include "hotspots_lumora/languages/prediction/static_interpreter.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
}

// Every decision asks for the simulator (static_interpreter.hpp).
//
// The function scan reads nothing of a definition's or a test's body but its text and span, and
// the templates in it: its parser (`passed_body_end`) has a body passed over to the "end" that
// pairs with its "do" in the fast stage where its predictions tell that the grammar reads it so
// (elixir_bounded_parser.hpp). Nor does it read the tokens the top level takes as `anything` (a
// module's words, attributes and calls): it passes a run of them over as one where each is a
// token no other element begins with. The measures and the assertion view read every token as
// written.
@parser::members {
  template <class T> T* getInterpreter() const { return hotspots_lumora::languages::interpreter_of<T>(_interpreter); }

  // The "end" that closes the body whose "do" is the token at `index`, where the body may be
  // passed over (else 0), and whether a run of tokens at the top level that only `anything`
  // takes may be passed over as one: never but in the function scan's parser.
  virtual std::size_t passed_body_end(std::size_t /*index*/) const { return 0; }
  virtual bool passes_fillers() const { return false; }

  void pass_body() {
    const antlr4::Token* opener = _input->LT(-1);
    if (opener == nullptr) return;
    if (const std::size_t end = passed_body_end(opener->getTokenIndex())) pass_block_to(end);
  }

  void pass_fillers() {
    if (passes_fillers()) pass_filler_tokens();
  }
}

translationunit
    : expression* EOF
    ;

expression
    : multi_line_doc
    | multi_line_string
    | function
    | unit_test
    | module_references
    | anything
    ;

// --- the assertion view

assertion_entry
    : assert_expression* EOF
    ;

assert_expression
    : assertion_blocks
    | anything
    ;

assertion_blocks
    : assertion_statement+
    ;

assertion_statement
    : ASSERT assertion_condition
    ;

// Either up to "->" on the assertion's own line and on to the "end" that closes it, or to the
// end of the line; the line breaks after it belong to the statement, so blank and comment
// lines do not split a run.
assertion_condition
    : (~('->' | NEWLINE))*? '->' function_body_token*? END NEWLINE*
    | (~(NEWLINE))*? NEWLINE+
    ;

anything
    : . { pass_fillers(); }
    ;

// --- module references

module_references
    : alias
    | use
    ;

alias
    : 'alias' alias_binding
    ;

alias_binding
    : (aliased_module_part DOT)+ aliased_module_part ',' 'as:' alias_name
    | (aliased_module_part DOT)+ alias_name NEWLINE
    | (aliased_module_part DOT)+ alias_tuple NEWLINE
    ;

alias_tuple
    : '{' alias_tuple_destructuring_list+? '}'
    ;

alias_tuple_destructuring_list
    : alias_name
    | alias_name ',' alias_tuple_destructuring_list
    ;

aliased_module_part
    : SYMBOL
    ;

alias_name
    : SYMBOL
    ;

use
    : 'use' alias_name
    ;

multi_line_doc
    : MULTI_LINE_DOC_TAG (~(MULTI_LINE_DOC_TAG))*? MULTI_LINE_DOC_TAG
    ;

// --- definitions

// A definition written as a call, def(f(x), do: x), has the same head inside the parentheses
// and its one-line body after them. A block after the parentheses is left out: the tokens of
// def(f(x)) do ... end are those of a macro named def (defmacro def(call, expr) do ... end),
// whose block holds definitions of its own.
//
// The two forms share the definition's word, so that a prediction holds one reading of it up to
// the token after it, which tells the forms apart. A name a macro computes is a call
// (`def unquote(name)(a, b)`): its parameters are the second list.
function
    : (DEFP | DEF) (function_name function_arguments? function_arguments? guard_clause body
                   | LeftParen function_name function_arguments? call_guard_clause call_body RightParen)
    ;

// A guard takes an "end" only as the end of an anonymous function it holds (a default value,
// f(cb \\ fn x -> x end)): a head without a body (a protocol's "def size(data)") would
// otherwise run on over the protocol's "end" to the next "do", and the implementation's
// definitions after it would be read as that head's body.
//
// A parenthesised group is one piece of it: a parameter list the arguments rule cannot read
// (build_if(condition, do: x) do) holds a ", do:" that would otherwise end the head there as
// a one-line body. A "(" that nothing closes (a head being typed) is a plain token.
guard_clause
    : (logical_operator | anonymous_function_block | guard_group | ~(DEFP | DEF | DO | END | 'fn'))*?
    ;

guard_group
    : LeftParen (logical_operator | anonymous_function_block | guard_group | ~(LeftParen | RightParen | DEFP | DEF | DO | END | 'fn'))*? RightParen
    ;

// The guard of a head inside a call's parentheses ends at the latest where the call does.
// The rules inside a call's parentheses call none of the rules a body or a head calls (but the
// logical operators, which hold no decision): a prediction that reads on past the end of such a
// rule would otherwise follow every caller it has, these too, at every definition of a file.
call_guard_clause
    : (logical_operator | call_guard_group | 'fn' call_block_token* END | ~(DEFP | DEF | DO | END | 'fn' | LeftParen | RightParen))*?
    ;

call_guard_group
    : LeftParen (logical_operator | call_guard_group | 'fn' call_block_token* END | ~(LeftParen | RightParen | DEFP | DEF | DO | END | 'fn'))*? RightParen
    ;

// A guard of a clause inside a body, up to its "->". It never takes an "end": a guard without
// a clause arrow (assert_receive {:msg, x} when x > 0) would otherwise run on over the
// construct's "end", closing the enclosing bodies one "end" too late and taking the next
// definition with them. Nor does it take an "fn", which no guard holds: a "when" of a pattern
// (&match?(x when x < 3, &1)) would run on to the "->" of a later anonymous function.
function_body_guard_clause
    : WHEN (logical_operator | ~('->' | DEFP | DEF | DO | END | 'fn'))+
    ;

unit_test
    : TEST (unit_test_name test_parameters body | LeftParen unit_test_name call_test_parameters call_body RightParen)
    ;

unit_test_name
    : (LITERAL | SYMBOL)
    ;

// The formatter puts a long test's context pattern on the line after the name's comma, or opens
// its map at the end of the name's line and closes it on a later one.
test_parameters
    : (one_line_group | ~(DO | NEWLINE))*? (',' NEWLINE+ (one_line_group | ~(DO | NEWLINE))*?)?
    ;

// Inside a call's parentheses the parameters end at the latest where the call does, over
// line breaks; their parentheses nest.
call_test_parameters
    : (call_guard_group | ~(LeftParen | RightParen | DO | END | 'fn'))*?
    ;

// --- bodies

body
    : single_line
    | multi_line
    ;

// The formatter puts the "do:" of a long head on the next line, and a long body on the line
// after "do:". The body ends at a line break outside brackets, a triple-quoted string and an
// anonymous function: a body that opens a heredoc (do: ~S followed by three quotes), an
// fn or a bracket (do: f(a,) goes on over the lines up to where it closes.
single_line
    : ',' NEWLINE* DO_COLON NEWLINE* one_line_token*? NEWLINE
    ;

multi_line
    : DO { pass_body(); } function_body_token*? END
    ;

function_body_token
    : string_sigils
    | heex_template_sigil
    | multi_line_string
    | complexity
    | anonymous_function_block
    | block
    | function_body_guard_clause
    | logical_operator
    | pattern_match_clause
    | ~(END)
    ;

anonymous_function_block
    : 'fn' function_body_token*? END
    ;

// The one-line body of a definition written as a call: from the comma to the ")" that closes
// the call, over line breaks. Its parentheses nest, and a triple-quoted string, an "fn" and a
// do ... end are each one piece, as every other rule reads them. Like the one-line body of
// def f(x), do: x, it counts no construct.
call_body
    : ',' NEWLINE* DO_COLON call_body_token*
    ;

call_body_token
    : MULTI_LINE_DOC_TAG (~MULTI_LINE_DOC_TAG)* MULTI_LINE_DOC_TAG
    | (DO | 'fn') call_block_token* END
    | LeftParen call_body_token* RightParen
    | ~(LeftParen | RightParen | MULTI_LINE_DOC_TAG | DO | END | 'fn')
    ;

call_block_token
    : MULTI_LINE_DOC_TAG (~MULTI_LINE_DOC_TAG)* MULTI_LINE_DOC_TAG
    | (DO | 'fn') call_block_token* END
    | ~(MULTI_LINE_DOC_TAG | DO | END | 'fn')
    ;

// --- branching

complexity
    : if_block
    | single_line_if
    | case_construct
    | cond_construct
    | receive
    | try_catch
    | comprehension
    ;

if_block
    : 'if' complexity_expr
    ;

single_line_if
    : 'if' complexity_expr_condition*? if_single_line
    ;

// The one-line body of an if ends at its line break, or before an "end" that closes what
// holds the if (fn acc -> if acc, do: 1, else: 2 end): read on to the line break, it took
// that "end", and the enclosing body ran on over the definitions after it. An fn or a
// do ... end the body holds takes its own "end". Likewise it ends before a ")" that closes
// what holds the if (x <> if(a, do: "b", else: "") <> if(c, do: "d")): the if after it is
// a decision of its own.
if_single_line
    : ',' NEWLINE* DO_COLON (anonymous_function_block | block | ~(NEWLINE | END | RightParen))* NEWLINE?
    ;

case_construct
    : 'case' complexity_expr
    ;

pattern_match_clause
    : '->'
    ;

cond_construct
    : 'cond' complexity_expr_body
    ;

receive
    : 'receive' complexity_expr_body
    ;

try_catch
    : 'try' complexity_expr_body
    ;

complexity_expr
    : complexity_expr_condition*? complexity_expr_body
    ;

complexity_expr_condition
    : logical_operator
    | ~(DO_COLON | DO)
    ;

logical_operator
    : (AND | AND_OP | OR | OR_OP)
    ;

// Like every other do ... end, a construct's block may be empty, so whether it can be read
// never depends on what stands between its "do" and its "end".
complexity_expr_body
    : DO NEWLINE* function_body_token* END
    ;

comprehension
    : FOR (~(DO_COLON | DO))+? DO_COLON
    | FOR (~(DO_COLON | DO | NEWLINE))+? complexity_expr_body
    ;

// A do ... end of any other call (with, quote, a macro's block): its constructs and blocks
// nest, so each "end" closes what it opened.
block
    : DO function_body_token*? END
    ;

// --- strings and sigils inside bodies

string_sigils
    : STRING_SIGIL LeftParen (~(RightParen))*? RightParen
    ;

heex_template_sigil
    : HEEx_TEAMPLATE_SIGIL heex_template
    ;

heex_template
    : multi_line_string
    ;

multi_line_string
    : MULTI_LINE_DOC_TAG (.)*? MULTI_LINE_DOC_TAG
    ;

// "assert_file" and "test" are names after def/defp.
function_name
    : SYMBOL
    | ASSERT
    | TEST
    ;

// --- parameter lists

// A parameter is any pattern, up to the comma or the ")" that ends it: a name, a literal, a
// struct or map (`%Mix.Dep{app: app} = dep`), a string joined to a name (`"f" <> rest`), a
// call written in a pattern (`unquote(x)`, `doc_cons(l, r)`), a default after two
// backslashes (`cb \\ fn -> :ok end`, `config \\ config()`). A list may break its lines
// after "(" and after each comma. A list holding a keyword `do:`, a block or a definition is
// no parameter list: the guard takes it.
function_arguments
    : LeftParen NEWLINE* (argument_list NEWLINE*)? RightParen
    ;

argument_list
    : argument (',' NEWLINE* argument)*
    ;

argument
    : argument_piece+
    ;

// The literal tokens stand in the order the other rules of the grammar count them by. A keyword
// pattern's key may be "do:" (`defp add(path, opts, do: context)`).
argument_piece
    : '%'
    | '='
    | '[' argument_group_token*? ']'
    | '=>'
    | ':'
    | '<<' argument_group_token*? '>>'
    | LeftParen argument_group_token*? RightParen
    | '{' argument_group_token*? '}'
    | 'fn' argument_group_token*? END
    | ~(',' | NEWLINE | DO | END | DEF | DEFP | 'fn' | '%' | '=' | '=>' | ':' | LeftParen | RightParen | '[' | ']' | '{' | '}' | '<<' | '>>')
    ;

// Inside brackets commas and line breaks are part of the pattern.
argument_group_token
    : argument_piece
    | ','
    | NEWLINE
    | DO_COLON
    ;

// --- what a one-line body holds over its line breaks

one_line_token
    : multi_line_string
    | anonymous_function_block
    | one_line_group
    | ~(NEWLINE)
    ;

// A bracket that closes on a later line. It holds no definition and no "end" of its own, so
// a bracket never closed (text being typed) leaves the body to end at its line break.
one_line_group
    : LeftParen one_line_group_token*? RightParen
    | '[' one_line_group_token*? ']'
    | '{' one_line_group_token*? '}'
    ;

one_line_group_token
    : multi_line_string
    | anonymous_function_block
    | block
    | one_line_group
    | ~(DEF | DEFP | DO | END)
    ;

// --- tokens

HEEx_TEAMPLATE_SIGIL : '~H' ;
MODULE_DOC : '@moduledoc' ;
MULTI_LINE_DOC_TAG : '"""' ;

fragment ESCAPED : '\\\\' | '\\"' ;
// A one-line string: its words never act as structure, nor do those of a string in the code of
// an interpolation ("#{x <> "do it"}"), which does not end it.
LITERAL : '"' (ESCAPED | LINE_INTERPOLATION | ~[\n\r])*? '"' ;
// The code of an interpolation on the string's line: its braces pair, and its strings hide theirs.
fragment LINE_INTERPOLATION : '#' LINE_INTERPOLATED_GROUP ;
fragment LINE_INTERPOLATED_GROUP : '{' ( LINE_INTERPOLATED_GROUP | LINE_INTERPOLATED_STRING | ~[{}"\n\r] )* '}' ;
fragment LINE_INTERPOLATED_STRING : '"' ( '\\' ~[\n\r] | ~["\\\n\r] )* '"' ;
SINGLE_LITERAL : '\'' ~[\n\r]*? '\'' ;
// A sigil whose text is closed by its delimiter is one token, so a "do" or an "end" in its
// text is no keyword wherever it stands (~w(do end fn) in a comprehension's head too); the
// triple-quoted form, and a parenthesis never closed, are read by the rules. A lower-case
// sigil interpolates: the code of a "#{...}" in it may hold the delimiter
// (~s|#{a || b}|, ~s{#{x}}), and the sigil closes after it.
SIGIL
    : '~' [a-z]
      ( '(' ( '\\' . | INTERPOLATION | ~[)\\] )* ')'
      | '[' ( '\\' . | INTERPOLATION | ~[\]\\] )* ']'
      | '{' ( '\\' . | INTERPOLATION | ~[}\\] )* '}'
      | '<' ( '\\' . | INTERPOLATION | ~[>\\] )* '>'
      | '|' ( '\\' . | INTERPOLATION | ~[|\\] )* '|'
      | '/' ( '\\' . | INTERPOLATION | ~[/\\] )* '/'
      ) [a-zA-Z]*
    | '~' [A-Z]+
      ( '(' ( '\\' . | ~[)\\] )* ')'
      | '[' ( '\\' . | ~[\]\\] )* ']'
      | '{' ( '\\' . | ~[}\\] )* '}'
      | '<' ( '\\' . | ~[>\\] )* '>'
      | '|' ( '\\' . | ~[|\\] )* '|'
      | '/' ( '\\' . | ~[/\\] )* '/'
      ) [a-zA-Z]*
    ;
// The code of an interpolation: its braces pair, and its strings hide theirs.
fragment INTERPOLATION : '#{' ( INTERPOLATED_GROUP | INTERPOLATED_STRING | ~[{}"] )* '}' ;
fragment INTERPOLATED_GROUP : '{' ( INTERPOLATED_GROUP | INTERPOLATED_STRING | ~[{}"] )* '}' ;
fragment INTERPOLATED_STRING : '"' ( '\\' . | ~["\\] )* '"' ;
STRING_SIGIL : '~' [Scsw] ;
fragment ESCAPED_SLASH : '\\/' ;
REGEX : '~r/' (ESCAPED_SLASH | ~[\n\r])*? '/' ;
// "#{" opens an interpolation, not a comment.
LineComment : '#' ~[{\n\r] ~[\n\r]* -> skip ;

LeftParen : '(' ;
RightParen : ')' ;
WHEN : 'when' ;
DEFP : 'defp' ;
DEF : 'def' ;
DO_COLON : 'do:' ;
DO : 'do' ;
END : 'end' ;
FOR : 'for' ;
AND : 'and' ;
AND_OP : '&&' ;
OR : 'or' ;
OR_OP : '||' ;
VERTICAL_BAR : '|' ;
DEFAULT_VALUE_MARKER : '\\\\' ;
TEST : 'test' ;
ASSERT : 'assert' ('_' [_a-z]+)? ;
INT : [0-9]+ ;
DOT : '.' ;
// A name may hold letters beyond ASCII wherever an ASCII letter stands ('größe', ':café'):
// whole blocks of scripts, without the blanks, punctuation, arrows, operators, byte-order mark
// and replacement character between them.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
ATOM : ':' ( [!*+\->?_A-Za-z] | WIDE_LETTER ) ( [!*+\-?_0-9A-Za-z] | WIDE_LETTER )* ;
SYMBOL : ( [!*+\->?_A-Za-z] | WIDE_LETTER ) ( [!*+\-?_0-9A-Za-z] | WIDE_LETTER )* ;
Whitespace : [\t ]+ -> skip ;
NEWLINE : '\r'? '\n' ;
ANY_CHAR : . ;
