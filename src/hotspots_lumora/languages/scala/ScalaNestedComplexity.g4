// The nesting of one Scala function: the constructs that open a level of nested logic (if,
// else if, else, the three for forms, foreach, while, do-while and match, in Scala 2's syntax
// and Scala 3's) and the '&&' and '||' of their conditions. Every other token is filler, so
// any text parses. Bodies written by indentation reach it braced (scala_nesting_regions.hpp).
grammar ScalaNestedComplexity;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@lexer::header {
#include "hotspots_lumora/languages/lexing/nested_comments.hpp"
#include "hotspots_lumora/languages/scala/scala_nesting_regions.hpp"
#include "hotspots_lumora/languages/scala/scala_quoting.hpp"
}

@lexer::members {
hotspots_lumora::languages::NestedComments nested_comments_;
hotspots_lumora::languages::ScalaInterpolations interpolations_;
hotspots_lumora::languages::ScalaIndentedBodies indented_bodies_;
void reset() override {
  nested_comments_.clear();
  interpolations_.clear();
  indented_bodies_.clear();
  antlr4::Lexer::reset();
}
std::unique_ptr<antlr4::Token> nextToken() override {
  return indented_bodies_.next(*this, [this] { return antlr4::Lexer::nextToken(); }, region_word, OPENING_BRACE,
                               CLOSING_BRACE);
}
// What each token type is to the braces of bodies written by indentation.
static hotspots_lumora::languages::RegionWord region_word(std::size_t type) {
  using W = hotspots_lumora::languages::RegionWord;
  switch (type) {
    case THEN: return W::then_word;
    case DO: return W::do_word;
    case ELSE: return W::else_word;
    case MATCH: return W::match_word;
    case FOR: return W::for_word;
    case IF: case WHILE: return W::if_or_while;
    case LEFT_PAREN: return W::open_paren;
    case RIGHT_PAREN: return W::close_paren;
    case OPENING_BRACE: return W::open_brace;
    case CLOSING_BRACE: return W::close_brace;
    case antlr4::Token::EOF: return W::end;
    default: return W::other;
  }
}
}

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/prediction/static_interpreter.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

// Every decision asks for the simulator (static_interpreter.hpp): each token of a body is one.
@parser::members {
  template <class T> T* getInterpreter() const { return hotspots_lumora::languages::interpreter_of<T>(_interpreter); }
}

method : expression* EOF ;

expression
    : complexity
    | block_expression
    | anything
    ;

complexity
    : if_clause
    | else_if_clause
    | else_clause
    | for_loop
    | for_generator
    | foreach_multiline
    | foreach_singleline
    | while_loop
    | do_while_loop
    | for_comprehension
    | match_clause
    ;

block_expression : '{' expression*? '}' ;

anything : ~( '{' | '}' ) ;

// Scala 3 writes a condition without parentheses before 'then' (`if a > b then x`), and may
// put 'then' after parenthesised ones too. A parenthesised condition goes first: a plain line
// after it may begin with any token.
if_clause : 'if' ( some_condition 'then'? | open_condition 'then' ) ( multi_line_conditional_expression | plain_line ) ;

else_if_clause : 'else' 'if' ( some_condition 'then'? | open_condition 'then' ) ( multi_line_conditional_expression | plain_line ) ;

else_clause : 'else' ( multi_line_conditional_expression | plain_line ) ;

multi_line_conditional_expression : '{' expression*? '}' ;

plain_line : expression ;

for_loop : 'for' '(' for_loop_part 'to' for_loop_part ')' 'do'? ( multi_line_conditional_expression | plain_line ) ;

// A part of a for-to head stays inside the head: it takes parenthesised groups whole and no
// brace, so a head without 'to' ('for (x <- xs)') is no such loop at its first ')', and one
// whose bound is parenthesised ('0 to (n - 1)') ends at the head's own ')'.
for_loop_part : ( ~( 'to' | '(' | ')' | '{' | '}' ) | for_loop_group )+? ;

for_loop_group : '(' ( ~( '(' | ')' | '{' | '}' ) | for_loop_group )*? ')' ;

// Scala 3's loops: 'do' and a body after a parenthesised head, a braced one (enumerators
// written by indentation reach here braced) or one without brackets (`for x <- xs do`).
for_generator
    : 'for' some_condition ( multi_line_conditional_expression | 'do' ( multi_line_conditional_expression | plain_line ) )
    | 'for' ( comprehension_braces | open_enumerators ) 'do' ( multi_line_conditional_expression | plain_line )
    ;

foreach_multiline : 'foreach' multi_line_conditional_expression ;

foreach_singleline : 'foreach' '(' ;

// A comprehension's head is one balanced group, so a 'for' whose body is a plain line is no
// comprehension reaching past its block to a later 'yield'.
for_comprehension : 'for' ( comprehension_parens | comprehension_braces | open_enumerators ) 'yield' ;

// A Scala 3 head without brackets: its tokens up to the 'do' or 'yield', guards among them,
// parenthesised groups whole.
open_enumerators : ( ~( 'else' | 'for' | 'while' | 'match' | 'then' | 'do' | 'yield' | '(' | ')' | '{' | '}' ) | comprehension_parens )+? ;

comprehension_parens : '(' ( ~( '(' | ')' | '{' | '}' ) | comprehension_parens | comprehension_braces )*? ')' ;

comprehension_braces : '{' ( ~( '(' | ')' | '{' | '}' ) | comprehension_parens | comprehension_braces )*? '}' ;

match_clause : match_condition 'match' multi_line_conditional_expression ;

match_condition : ID ( '(' ( ~')' )*? ')' )? ;

while_loop : 'while' ( some_condition 'do'? | open_condition 'do' ) ( multi_line_conditional_expression | plain_line ) ;

// The 'while' that ends a do-loop is the loop's own condition: read as a while loop of its own,
// it took the statement after the loop for its body and nested it one level too deep.
do_while_loop : 'do' ( multi_line_conditional_expression | plain_line ) 'while' some_condition ;

some_condition : '(' conditions+? ')' ;

conditions
    : conditional_operator
    | ~( 'if' | 'else' | 'for' | 'to' | 'while' | 'match' | '(' | ')' | '{' )
    | '(' conditions*? ')'
    ;

// A Scala 3 condition without parentheses: its tokens up to the 'then' or 'do' after it,
// parenthesised groups whole.
open_condition
    : ( conditional_operator
      | ~( 'if' | 'else' | 'for' | 'to' | 'while' | 'match' | 'then' | 'do' | 'yield' | '(' | ')' | '{' | '}' )
      | '(' conditions*? ')'
      )+?
    ;

conditional_operator : OPERATORS ;

fragment ESCAPED : '\\\\' | '\\"' ;

// An interpolated triple-quoted string runs on past a string inside its substitutions
// (scala_quoting.hpp).
LITERAL : '"""' .*? '"""' '"'* {hotspots_lumora::languages::scala_extend_interpolated(*this, interpolations_);}
        | '"' ( ESCAPED | ~[\n\r] )*? '"' ;
IF : 'if' ;
ELSE : 'else' ;
FOR : 'for' ;
FOREACH : 'foreach' ;
TO : 'to' ;
YIELD : 'yield' ;
WHILE : 'while' ;
DO : 'do' ;
MATCH : 'match' ;
THEN : 'then' ;
OPERATORS : '&&' | '||' ;
// Names take letters beyond ASCII as the function scan's names do: a keyword's letters inside
// one ('çif', 'größefor') are no keyword. Arrows and math symbols ('⇒', '≤') are no letters.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
ID : ( [A-Za-z_] | WIDE_LETTER ) ( [A-Za-z0-9_] | WIDE_LETTER )* ;
LEFT_PAREN : '(' ;
RIGHT_PAREN : ')' ;
OPENING_BRACE : '{' ;
CLOSING_BRACE : '}' ;
Whitespace : [ \t]+ -> skip ;
// Block comments nest: a '/* ... */' inside one (a doc comment quoting code) ends no comment.
// nested_comments.hpp reads them past the opener, in one pass with a depth counter.
BlockComment : '/*' {nested_comments_.opens_at(*this)}? {nested_comments_.take(*this);} -> skip ;
LineComment : '//' ~[\n\r]* -> skip ;
NEWLINE : '\r'? '\n' -> skip ;
ANY_CHAR : . ;
// A character literal ('{') is no brace; it stands last so that no token type moves.
// A character literal, an escaped one too ('\"', '\'', '\\', '\u0022'): read as a lone quote, the
// quote of '\"' opened a string that ran on past the code after it.
LITERAL_CHAR : ( '\'' . '\'' | '\'' '\\' ~[\r\n] ~['\r\n]*? '\'' ) -> skip ;
// XML processing instructions, comments and CDATA sections hold text, not code: `<?pi {{ ?>`
// opens no block (scala_quoting.hpp). Each is one literal, as the XML value it is. Last, so
// that no token type moves.
XML_MARKUP : ( '<?' | '<!' ) {hotspots_lumora::languages::scala_xml_opens_at(*this)}?
             {hotspots_lumora::languages::scala_take_xml(*this);} -> type(LITERAL) ;
