// The token set of the Scala island grammars: the few keywords and test words, brackets and
// operators that find classes, functions, members, test blocks and test-framework imports;
// strings kept whole, one-line and triple-quoted over any lines (braces and quotes inside them
// are no code); blanks, line ends, comments and character literals dropped; every other
// character one ANY_CHAR, so no input fails to lex.
lexer grammar ScalaSharedRulesLexer;

@lexer::header {
#include "hotspots_lumora/languages/lexing/nested_comments.hpp"
#include "hotspots_lumora/languages/scala/scala_quoting.hpp"
}

@lexer::members {
hotspots_lumora::languages::NestedComments nested_comments_;
hotspots_lumora::languages::ScalaInterpolations interpolations_;
void reset() override {
  nested_comments_.clear();
  interpolations_.clear();
  antlr4::Lexer::reset();
}
}

fragment ESCAPED : '\\\\' | '\\"' ;

// A triple-quoted string (also after s, f or raw) runs to the first three quotes and takes
// any quotes right after them, as the last three of a run close it.
// An interpolated triple-quoted string runs on past a string inside its substitutions
// (scala_quoting.hpp).
LITERAL : '"""' .*? '"""' '"'* {hotspots_lumora::languages::scala_extend_interpolated(*this, interpolations_);}
        | '"' ( ESCAPED | ~[\n\r] )*? '"' ;
// A character literal, an escaped one too ('\"', '\'', '\\', '\u0022'): read as a lone quote, the
// quote of '\"' opened a string that ran on past the code after it.
LITERAL_CHAR : ( '\'' . '\'' | '\'' '\\' ~[\r\n] ~['\r\n]*? '\'' ) -> skip ;

CLASS : 'class' ;
OBJECT : 'object' ;
TRAIT : 'trait' ;
DEF : 'def' ;
VAL : 'val' ;
VAR : 'var' ;
IT : 'it' ;
SHOULD : 'should' ;
DESCRIBE : 'describe' ;
SCENARIO : 'scenario' ;
FEATURE : 'feature' ;
TEST : 'test' ;
IGNORE : 'ignore' ;
FINALLY : 'finally' ;
FINAL : 'final' ;

LeftParen : '(' ;
RightParen : ')' ;
LeftBrace : '{' ;
RightBrace : '}' ;
LeftSquare : '[' ;
RightSquare : ']' ;
ARROW : '=>' ;
// '⇒' is the same reserved arrow where it stands alone, as '=>' is where its two characters
// do: in a longer run it is one operator character among the others (`⇒⇒`, `=⇒`).
WIDE_ARROW : '\u21D2' -> type(ARROW) ;
STAR : '*' ;
SEMICOLON : ';' ;
COLON : ':' ;
GREATER_GREATER : '>>' ;

Whitespace : [\t ]+ -> skip ;
// Block comments nest: a '/* ... */' inside one (a doc comment quoting code) ends no comment.
// nested_comments.hpp reads them past the opener, in one pass with a depth counter.
BlockComment : '/*' {nested_comments_.opens_at(*this)}? {nested_comments_.take(*this);} -> skip ;
LineComment : '//' ~[\n\r]* -> skip ;
NEWLINE : '\r'? '\n' -> skip ;

IMPORT : 'import' ;
SCALA_TEST : 'org.scalatest' ;
SPEC2_TEST : '.specs2' ;
IN : 'in' ;

// A name may end in an underscore and operator characters, all one name: a setter `level_=`,
// `unary_!`, `weak_<:<`, `foo_≤`. Read as a name and a separate '=', a setter's head ended at
// its parameters and the rest of the method was lost.
// Names take letters beyond ASCII wherever an ASCII letter stands ('größe', 'σ_+', '名前'):
// whole blocks of scripts, without the blanks, punctuation, arrows, operators and byte-order
// mark between them.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
// Operator names take the math and other symbols beyond ASCII wherever an ASCII operator
// character stands ('≤', '→', '⊹', '∀', '×'): read as characters of their own, a method named
// by them lost its definition, its lines and its decisions. The reserved '←' alone is a run
// here, as '<-' is; '⇒' alone is the arrow (WIDE_ARROW).
fragment WIDE_SYMBOL : [\u00A6\u00A9\u00AC\u00AE\u00B0-\u00B1\u00D7\u00F7\u2044\u2052\u2190-\u2307\u230C-\u2328\u232B-\u2426\u2440-\u244A\u249C-\u24E9\u2500-\u2767\u2794-\u27C4\u27C7-\u27E5\u27F0-\u2982\u2999-\u29D7\u29DC-\u29FB\u29FE-\u2B73\u2B76-\u2B95\u2B97-\u2BFF\u3004\u3012-\u3013\u3020\u3036-\u3037\u303E-\u303F\uFE62\uFE64-\uFE66\uFF0B\uFF1C-\uFF1E\uFF5C\uFF5E\uFFE2\uFFE4\uFFE8-\uFFEE\uFFFC] ;
ID_WORD : ( [A-Za-z] | WIDE_LETTER ) ( [0-9A-Za-z_] | WIDE_LETTER )* ( '_' ( [!#%&*+\-/:<=>?@\\^|~] | WIDE_SYMBOL )+ )? ;
// A run of operator characters is one name, whichever of them it holds: a method named `<`,
// `>=`, `!`, `->` or `^^?` keeps its name and its parameters. Read as a lone character or
// split where a character fell outside the run, the first lost its definition and the
// others their name's end and every parameter. No run holds a '/' right before a '*', so a
// block comment ('/**' too) still begins at its '/*', as in the languages' own reading. A
// run opens with no '<' where XML markup begins: the markup rule's match is its first two
// characters (its action takes the rest), so a run as long or longer took '<!--' or '<?pi'
// and the code-like text inside the markup was read as code again.
// A ',' or '.' is never an operator character: taken into a run, the ',' after a type named by
// symbols (`h: ⊕, k: Int`, `h: ~, k: Int`) joined the type and the parameter after it was lost.
// A '.' is a name of its own (a selection `.map`, `.type`), a ',' the grammars' own literal.
ID_SPECIAL : ( [A-Za-z_] | WIDE_LETTER ) ( [0-9A-Za-z_] | WIDE_LETTER )*
           | ( OPERATOR_START | '*' | '/'+ OPERATOR_CHAR | '<' {!hotspots_lumora::languages::scala_xml_opens_at(*this)}? )
             ( OPERATOR_CHAR | '*' | '/'+ OPERATOR_CHAR )* '/'*
           | '/'+
           | '.' ;
fragment OPERATOR_CHAR : OPERATOR_START | '<' ;
fragment OPERATOR_START : [!#%&+\-:=>?@\\^|~] | WIDE_SYMBOL ;
INT : [0-9]+ ;
ANY_CHAR : . ;
// XML processing instructions, comments and CDATA sections hold text, not code: `<?pi {{ ?>`
// opens no block (scala_quoting.hpp). Each is one literal, as the XML value it is. Last, so
// that no token type moves.
XML_MARKUP : ( '<?' | '<!' ) {hotspots_lumora::languages::scala_xml_opens_at(*this)}?
             {hotspots_lumora::languages::scala_take_xml(*this);} -> type(LITERAL) ;
