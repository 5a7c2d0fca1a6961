// The decision points of one Scala function for its cyclomatic complexity: every `if`, `for`,
// `foreach`, `while`, `match`, `throw`, '&&' and '||' is one `complexity` node, every other token
// one `anything`. Strings (one-line, and triple-quoted over any lines), character literals and
// comments hide what they hold.
grammar ScalaComplexity;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@lexer::header {
#include "hotspots_lumora/languages/lexing/nested_comments.hpp"
#include "hotspots_lumora/languages/scala/scala_end_markers.hpp"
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

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

method : expression* EOF ;

expression
    : complexity
    | anything
    ;

complexity
    : loops
    | paths
    | conditionals
    ;

anything : . ;

loops : FOR | FOREACH | WHILE ;

paths : MATCH | THROW ;

conditionals : IF | OPERATORS ;

fragment ESCAPED : '\\\\' | '\\"' ;

// An interpolated triple-quoted string runs on past a string inside its substitutions
// (scala_quoting.hpp).
LITERAL : '"""' .*? '"""' '"'* {hotspots_lumora::languages::scala_extend_interpolated(*this, interpolations_);}
        | '"' ( ESCAPED | ~[\n\r] )*? '"' ;
// A character literal ('"', '\"', '\'', '\u0022') hides its quote: read as code, the quote of
// '"' opened a string that hid the decisions after it.
LITERAL_CHAR : ( '\'' . '\'' | '\'' '\\' ~[\r\n] ~['\r\n]*? '\'' ) -> skip ;
IF : 'if' ;
FOR : 'for' ;
FOREACH : 'foreach' ;
WHILE : 'while' ;
MATCH : 'match' ;
THROW : 'throw' ;
RETURN : 'return' ;
OPERATORS : '&&' | '||' ;
// Names take letters beyond ASCII as the function scan's names do: a keyword's letters inside
// one ('çif') are no keyword. Arrows and math symbols ('⇒', '≤') are no letters.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
ID : ( [A-Z_a-z] | WIDE_LETTER ) ( [0-9A-Z_a-z] | WIDE_LETTER )* ;
Whitespace : [\t ]+ -> skip ;
// Block comments nest: a '/* ... */' inside one (a doc comment quoting code) ends no comment.
// nested_comments.hpp reads them past the opener, in one pass with a depth counter.
BlockComment : '/*' {nested_comments_.opens_at(*this)}? {nested_comments_.take(*this);} -> skip ;
LineComment : '//' ~[\n\r]* -> skip ;
NEWLINE : '\r'? '\n' -> skip ;
ANY_CHAR : . ;
// XML processing instructions, comments and CDATA sections hold text, not code: `<?pi {{ ?>`
// opens no block (scala_quoting.hpp). Each is one literal, as the XML value it is. Last, so
// that no token type moves.
XML_MARKUP : ( '<?' | '<!' ) {hotspots_lumora::languages::scala_xml_opens_at(*this)}?
             {hotspots_lumora::languages::scala_take_xml(*this);} -> type(LITERAL) ;
// An end marker alone on its line (`end if`, `end while`, `end for`, `end match`) closes its
// construct and decides nothing: read as code, its word was a second decision of the construct
// (scala_end_markers.hpp). Last, so that no token type moves.
END_MARKER : 'end' [ \t]+ ( 'if' | 'while' | 'for' | 'match' )
             {hotspots_lumora::languages::scala_end_marker_length(hotspots_lumora::languages::scala_quoting_detail::text_of(*this), tokenStartCharIndex) != 0}? -> skip ;
