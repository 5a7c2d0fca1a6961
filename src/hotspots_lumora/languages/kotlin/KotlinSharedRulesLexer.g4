// The token set of every Kotlin grammar: the keywords that open declarations and control
// flow, the logical operators, brackets, names and numbers. Strings, characters, backticked
// names and comments are single tokens (comments dropped), so nothing inside them reaches a
// parser; every other character is one ANY_CHAR, so no text is ever rejected. The importing
// grammars put their own literal tokens first; the order below is the tie-break order.
lexer grammar KotlinSharedRulesLexer;

@lexer::header {
#include "hotspots_lumora/languages/kotlin/kotlin_templates.hpp"
#include "hotspots_lumora/languages/lexing/nested_comments.hpp"
}

@lexer::members {
hotspots_lumora::languages::NestedComments nested_comments_;
hotspots_lumora::languages::KotlinTemplates templates_;
void reset() override {
  nested_comments_.clear();
  templates_.clear();
  antlr4::Lexer::reset();
}
}

// A string whose `${ ... }` holds a quote of its own, or runs over lines, runs on to its first
// closing quote outside the substitutions (kotlin_templates.hpp).
fragment ESCAPED : '\\\\' | '\\"' ;
LITERAL : '"' ( ESCAPED | ~[\n\r] )*? '"' {hotspots_lumora::languages::kotlin_extend_template(*this, templates_, false);}
        | '"' {hotspots_lumora::languages::kotlin_template_opens_at(*this, templates_)}?
          {hotspots_lumora::languages::kotlin_extend_template(*this, templates_, false);}
        ;

fragment MULTI_LINE_STRING_DELIMITER : '"""' ;
MULTI_LINE_STRING : MULTI_LINE_STRING_DELIMITER .*? MULTI_LINE_STRING_DELIMITER
    {hotspots_lumora::languages::kotlin_extend_template(*this, templates_, true);} ;

BACKTICKED : '`' ~[`]*? '`' ;

LITERAL_CHAR : '\'' . '\'' ;

FUNCTION : 'fun' ;
CLASS : 'class' ;
DATA : 'data' ;
OBJECT : 'object' ;

IF : 'if' ;
ELSE : 'else' ;
FOR : 'for' ;
FOREACH : 'forEach' ;
WHILE : 'while' ;
DO : 'do' ;
WHEN : 'when' ;
CATCH : 'catch' ;
THROW : 'throw' ;
RETURN : 'return' ;
AT : '@' ;
CONTINUE : 'continue' ;
BREAK : 'break' ;

AND : '&&' ;
OR : '||' ;

VAL : 'val' ;
VAR : 'var' ;

NULL_COALESCING : '?:' ;

// The same texts as the three rules above, which come first and so always win: the rule
// only fixes the token type that the grammars name.
OPERATORS : AND | OR | NULL_COALESCING ;

LeftParen : '(' ;
RightParen : ')' ;
LeftBrace : '{' ;
RightBrace : '}' ;

Whitespace : [\t ]+ -> skip ;
// Block comments nest (`/* a /* b */ c */` is one comment): the opener is the rule, and
// nested_comments.hpp reads the rest with a depth counter in one pass.
BlockComment : '/*' {nested_comments_.opens_at(*this)}? {nested_comments_.take(*this);} -> skip ;
LineComment : '//' ~[\n\r]* -> skip ;
NEWLINE : '\r'? '\n' -> skip ;

COLON : ':' ;
SEMICOLON : ';' ;
QUESTION_MARK : '?' ;
ASTERIX : '*' ;

CONSTRUCTOR : 'constructor' ;
INIT : 'init' ;

// Names take letters beyond ASCII ('class Größe', 'fun 计算()') wherever an ASCII letter may
// stand, so a keyword's letters inside one ('çif', 'größefor') are no keyword. After the first
// character they take every digit too, the fullwidth ones among them ('x１'), in the set the
// names of other languages continue with.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
fragment WIDE_NAME_TAIL : [\u203F\u2040\u2054\uFE00-\uFE0F\uFE20-\uFE2F\uFE33\uFE34\uFE4D-\uFE4F\uFF10-\uFF19\uFF3F] ;
ID : ( [A-Z_a-z] | WIDE_LETTER ) ( [0-9A-Z_a-z] | WIDE_LETTER | WIDE_NAME_TAIL )* ;

GENERIC_START : '<' ;
GENERIC_END : '>' ;

INT : [0-9]+ ;
FLOATS : INT '.' INT ;

ANY_CHAR : . ;
