// The Clojure grammar every Clojure measure parses with. Only parentheses must balance: any
// other token is an atom, and a square or curly bracket that cannot be read as part of a
// complete vector, map or set stands alone, so unusual code still parses. What it singles out
// is what the measures count: definitions and record methods (function scan), forms led by a
// complexity word (complexity and nesting), comment forms, argument vectors and assertion
// runs. Rules stand in the order of their indexes; the two literals ',' and 'ns' are the
// first two token types.
grammar ClojureNamedElements;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/prediction/static_interpreter.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

// Every decision asks for the simulator (static_interpreter.hpp).
@parser::members {
  template <class T> T* getInterpreter() const { return hotspots_lumora::languages::interpreter_of<T>(_interpreter); }
}

// Whole texts: the function scan, complexity and nesting.
translationunit : expression* EOF ;

expression
    : comment_form
    | simple_top_level_element
    | namespace_declaration
    | defined_top_level_element
    | defrecord_form
    | reader_conditional_form
    | top_level_form
    | anything
    ;

// Test code: each run of (is ...) forms is one block, every other token is passed over alone.
test_specific_scope : test_specific_expression* EOF ;

// The argument measure: a method implementation written at the top of the text, or any
// top-level element.
fn_arg_scope : fn_arg_expression* EOF ;

fn_arg_expression : implemented_method | expression ;

test_specific_expression : assertion_blocks | . ;

assertion_blocks : assertion_statement+ ;

assertion_statement : LeftParen IS forms RightParen ;

anything : ~(LeftParen | RightParen) ;

namespace_declaration : LeftParen ns_keyword forms RightParen ;

simple_top_level_element : LeftParen def_keyword metadata? ( name | conditional_name ) simple_form RightParen ;

defined_top_level_element : LeftParen def_keyword metadata? ( name | conditional_name ) function_contexts? forms RightParen ;

// A record may implement several protocols, each followed by its methods. A marker protocol,
// one with no methods, may stand anywhere among them: before another protocol or last.
defrecord_form : LeftParen DEFRECORD name defrecord_fields implemented_interface* ( implemented_methods implemented_interface* )+ RightParen ;

defrecord_fields : LEFT_SQUARE argument_list? RIGHT_SQUARE ;

// The interface or protocol may be named with its namespace (bidi/Matched) or its package
// (java.io.Closeable, whose dots the lexer leaves as single characters).
implemented_interface : ( SYMBOL | SCOPED_SYMBOL ) ( ANY_CHAR ( SYMBOL | SCOPED_SYMBOL ) )* ;

implemented_methods : implemented_method+ ;

implemented_method : LeftParen name arguments implemented_method_forms RightParen ;

implemented_method_forms : form*? ;

function_contexts : plain_function | multi_method ;

// Metadata may stand before the argument vector too (a return type hint, a metadata map).
plain_function : doc_string? function_metadata? metadata? arguments ;

function_metadata : map ;

// A dispatch value may be a class named with its package (clojure.lang.PersistentVector,
// java.util.Map$Entry), whose dots and dollars the lexer leaves as single characters.
multi_method : ( SYMBOL ( ANY_CHAR SYMBOL )+ | simple_form | vector ) optional_method_name doc_string? metadata? arguments ;

optional_method_name : SYMBOL? ;

doc_string : LITERAL ;

arguments : LEFT_SQUARE argument_list? RIGHT_SQUARE ;

argument_list : argument | argument ','? argument_list ;

argument : TYPE_HINT? AMPERSAND? ( argument_form | SYMBOL ) ;

argument_form : map | vector | simple_form ;

vector : LEFT_SQUARE map_form*? RIGHT_SQUARE ;

list : LeftParen map_form*? RightParen ;

set : SET_CURLY simple_form*? RIGHT_CURLY ;

map : LEFT_CURLY map_form* RIGHT_CURLY ;

map_form : map | vector | complexity_inducing_form | list | map_form_anything ;

map_form_anything : argument_form_anything ;

argument_form_anything : ~(LeftParen | RightParen | LEFT_SQUARE | RIGHT_SQUARE | LEFT_CURLY | RIGHT_CURLY) ;

forms : form+ ;

form
    : comment_form
    | complexity_inducing_form
    | lambda_fn
    | complex_form
    | empty_list
    | anything
    ;

empty_list : LeftParen RightParen ;

simple_form : vector | map | set | argument_form_anything ;

complexity_inducing_form : LeftParen complexity_element condition_form body_form* RightParen ;

condition_form : form ;

body_form : form ;

complexity_element
    : IF | IF_LET | IF_NOT | WHEN | WHEN_LET | WHEN_NOT | UNLESS | COND | CASE
    | DO_SEQ | DO_TIMES | LOOP | RECUR | FOR | CATCH | THROW | FINALLY | AND | OR
    ;

// A lambda may be named by any word a definition may be, with markers and type hints around
// its name (the definitions of the core library: (fn ^:static first [coll] ...),
// (fn ^:static seq ^ISeq [coll] ...), (fn defn [&form &env name & fdecl] ...)).
lambda_fn : LeftParen FN ( ( METADATA | TYPE_HINT )* name )? ( METADATA | TYPE_HINT )* arguments form+ RightParen ;

comment_form : LeftParen COMMENT form*? RightParen | READER_MACRO_COMMENT form ;

complex_form : simple_form | LeftParen form+ RightParen ;

// An empty list stands at the top level as well as in a form: read as a syntax error, one "()"
// sent the whole text to the slow recovering pass.
top_level_form : complex_form | empty_list ;

// A defined name is any word: one that begins with "def" (default-handler is a DEF word to the
// lexer) or one of the special words, as macros named when, if-let, ns, defrecord or defproject
// are, and the division function's lone '/'.
name
    : SYMBOL | DEF | FN | IS | IF | IF_LET | IF_NOT | WHEN | WHEN_LET | WHEN_NOT | UNLESS | COND | CASE
    | DO | DO_SEQ | DO_TIMES | LOOP | RECUR | FOR | CATCH | THROW | FINALLY | AND | OR | COMMENT
    | ns_keyword | DEFRECORD | DEFPROJECT | SCOPER
    ;

ns_keyword : 'ns' ;

def_keyword : DEF ;

// Metadata before a name or an argument vector: markers (^:private), type hints (^String) and,
// after a caret or the old #^ that the lexer leaves as single characters, a metadata map
// (^{:private true}), a type hint (#^String) or a class named by a string (#^"[B"); several
// may follow one another.
metadata : ( METADATA | TYPE_HINT | ANY_CHAR ANY_CHAR? ( METADATA | TYPE_HINT | map | LITERAL ) )+ ;

// A name chosen by a reader conditional, one per platform: #?(:clj when? :cljs ^boolean when?).
// The definition is named by its first branch.
conditional_name : READER_CONDITIONAL LeftParen conditional_branch+ RightParen ;

conditional_branch : KEYWORD metadata? name ;

// A top-level reader conditional, #?(:clj (defn f ...) :cljs (defn g ...)), or the splicing
// one, #?@(:clj [(defn a ...) (defn b ...)]): its branches hold top-level elements, so the
// definitions of every platform are found, a definition written in two branches once in each.
// Any balanced text inside reads, so the form never fails where the plain list would not.
reader_conditional_form : READER_CONDITIONAL ANY_CHAR? LeftParen conditional_branch_form* RightParen ;

conditional_branch_form : spliced_elements | expression ;

spliced_elements : LEFT_SQUARE spliced_element* RIGHT_SQUARE ;

// The alternatives of a top-level element in the same order, but the catch-all leaves the
// closing bracket of the splice.
spliced_element
    : comment_form
    | simple_top_level_element
    | namespace_declaration
    | defined_top_level_element
    | defrecord_form
    | reader_conditional_form
    | top_level_form
    | spliced_anything
    ;

spliced_anything : ~(LeftParen | RightParen | RIGHT_SQUARE) ;

fragment ESCAPED : '\\\\' | '\\"' ;

LITERAL : '"' ( ESCAPED | ~'"' )*? '"' ;

// A one-character literal in single quotes is dropped with its quotes.
LITERAL_CHAR : '\'' . '\'' -> skip ;

LeftParen : '(' ;
RightParen : ')' ;
LEFT_SQUARE : '[' ;
RIGHT_SQUARE : ']' ;
LEFT_CURLY : '{' ;
RIGHT_CURLY : '}' ;
SET_CURLY : '#{' ;

LineComment : ';' ~[\r\n]* -> skip ;

// The character sets are written out in each rule: a symbol begins with ! * + - > ? _ or a
// letter and may go on with digits and '<' as well; a type hint holds - . digits < _ letters,
// and '$' for a nested class (^java.util.Map$Entry). A letter is an ASCII one or one beyond
// ASCII ('größe', 'λ', '計算'): whole blocks of scripts, without the blanks, punctuation,
// arrows, operators, byte-order mark and replacement character between them.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
METADATA : '^:' ( [!*+\-0-9<>?A-Z_a-z] | WIDE_LETTER )+ ;
TYPE_HINT : '^' ( [$\-.0-9<A-Z_a-z] | WIDE_LETTER )+ ;

FN : 'fn' ;
IS : 'is' ;
IF : 'if' ;
IF_LET : 'if-let' ;
IF_NOT : 'if-not' ;
WHEN : 'when' ;
WHEN_LET : 'when-let' ;
WHEN_NOT : 'when-not' ;
UNLESS : 'unless' ;
COND : 'cond' ;
CASE : 'case' ;
DO : 'do' ;
DO_SEQ : 'doseq' ;
DO_TIMES : 'dotimes' ;
LOOP : 'loop' ;
RECUR : 'recur' ;
FOR : 'for' ;
CATCH : 'catch' ;
THROW : 'throw' ;
FINALLY : 'finally' ;
AND : 'and' ;
OR : 'or' ;
COMMENT : 'comment' ;
READER_MACRO_COMMENT : '#_' ;
DEFPROJECT : 'defproject' ;
DEFRECORD : 'defrecord' ;

// Every word of "def" and symbol-head characters only: defn, defn-, defmacro, but also default.
DEF : 'def' ( [!*+\->?A-Z_a-z] | WIDE_LETTER )* ;

KEYWORD : ':'+ ( [!*+\-0-9<>?A-Z_a-z] | WIDE_LETTER )+ ;

SYMBOL : ( [!*+\->?A-Z_a-z] | WIDE_LETTER ) ( [!*+\-0-9<>?A-Z_a-z] | WIDE_LETTER )* ;

SCOPER : '/' ;

SCOPED_SYMBOL : SYMBOL ( SCOPER SYMBOL )+ ;

AMPERSAND : '&' ;

Whitespace : [ \t]+ -> skip ;

NEWLINE : '\r'? '\n' -> skip ;

// A word may also hold '=' and a quote after its first character (const-str=, approx==, f'), and
// may begin with '<' or '=' (<bytes, <!, <=, =, ==): it is one symbol, so a definition is named by
// its whole name. It stands before ANY_CHAR so that a lone '=' or '<' is a symbol as well; a rule
// with a type command adds no token type, so no type moves.
WORD_SYMBOL : ( [!*+\-<=>?A-Z_a-z] | WIDE_LETTER ) ( [!*+\-0-9<=>?A-Z_a-z'] | WIDE_LETTER )* -> type(SYMBOL) ;

// Two dots, the member-access macro's name, are one symbol, so that a definition of it is named
// ((defmacro .. ...)); a rule with a type command adds no token type, so no type moves.
DOTS_SYMBOL : '..' -> type(SYMBOL) ;

ANY_CHAR : . ;
// A character literal whose character is a bracket, a double quote, a semicolon or a backslash
// is one atom: it opens, closes or comments out nothing. It stands last so that no token type
// moves; being two characters long it still wins over ANY_CHAR.
CHARACTER_LITERAL : '\\' [()[\]{}";\\] -> type(ANY_CHAR) ;
// The reader conditional's opening, '#?' before its list of platform branches.
READER_CONDITIONAL : '#?' ;
