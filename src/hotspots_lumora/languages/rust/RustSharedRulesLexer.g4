// The token set of the Rust grammar: keywords (the three assertion macros with their '!'),
// names, lifetimes and labels, comments and docs, character, string, raw-string, byte and
// integer literals, spacing and punctuation. Line comments, line docs, outer block docs and
// spacing are dropped; block comments and inner block docs go to the hidden channel. Every
// literal and comment is one token, so no bracket or keyword inside one reaches a parser.
// Rule order is the tie-break order and fixes the token types.
lexer grammar RustSharedRulesLexer;

@lexer::header {
#include "hotspots_lumora/languages/lexing/nested_comments.hpp"
}

@lexer::members {
hotspots_lumora::languages::NestedComments nested_comments_;
void reset() override {
  nested_comments_.clear();
  antlr4::Lexer::reset();
}
}

KW_AS : 'as' ;
KW_BREAK : 'break' ;
KW_CONST : 'const' ;
KW_CONTINUE : 'continue' ;
KW_CRATE : 'crate' ;
KW_ELSE : 'else' ;
KW_ENUM : 'enum' ;
KW_EXTERN : 'extern' ;
KW_FALSE : 'false' ;
KW_FN : 'fn' ;
KW_FOR : 'for' ;
KW_IF : 'if' ;
KW_IMPL : 'impl' ;
KW_IN : 'in' ;
KW_LET : 'let' ;
KW_LOOP : 'loop' ;
KW_MATCH : 'match' ;
KW_MOD : 'mod' ;
KW_MOVE : 'move' ;
KW_MUT : 'mut' ;
KW_PUB : 'pub' ;
KW_REF : 'ref' ;
KW_RETURN : 'return' ;
KW_SELFVALUE : 'self' ;
KW_SELFTYPE : 'Self' ;
KW_STATIC : 'static' ;
KW_STRUCT : 'struct' ;
KW_SUPER : 'super' ;
KW_TRAIT : 'trait' ;
KW_TRUE : 'true' ;
KW_TYPE : 'type' ;
KW_UNSAFE : 'unsafe' ;
KW_USE : 'use' ;
KW_WHERE : 'where' ;
KW_WHILE : 'while' ;
KW_ASYNC : 'async' ;
KW_AWAIT : 'await' ;
KW_DYN : 'dyn' ;
KW_ABSTRACT : 'abstract' ;
KW_BECOME : 'become' ;
KW_BOX : 'box' ;
KW_DO : 'do' ;
KW_FINAL : 'final' ;
KW_MACRO : 'macro' ;
KW_OVERRIDE : 'override' ;
KW_PRIV : 'priv' ;
KW_TYPEOF : 'typeof' ;
KW_UNSIZED : 'unsized' ;
KW_VIRTUAL : 'virtual' ;
KW_YIELD : 'yield' ;
KW_TRY : 'try' ;
KW_UNION : 'union' ;
KW_STATICLIFETIME : '\'static' ;
KW_MACRORULES : 'macro_rules' ;
KW_UNDERLINELIFETIME : '\'_' ;
KW_DOLLARCRATE : '$crate' ;
KW_ASSERT : 'assert!' ;
KW_ASSERT_EQ : 'assert_eq!' ;
KW_ASSERT_NE : 'assert_ne!' ;

// Names take letters beyond ASCII ('berechne_größe', '计算') wherever an ASCII letter may stand,
// lifetimes, labels and raw names too, so a keyword's letters inside one ('çif') are no keyword.
// After the first character they take connector punctuation and fullwidth digits too ('a‿b',
// 'x１'), as every character that may continue a name may stand there.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
fragment WIDE_NAME_TAIL : [\u203F\u2040\u2054\uFE00-\uFE0F\uFE20-\uFE2F\uFE33\uFE34\uFE4D-\uFE4F\uFF10-\uFF19\uFF3F] ;
NON_KEYWORD_IDENTIFIER : ( [A-Za-z] | WIDE_LETTER ) ( [0-9A-Z_a-z] | WIDE_LETTER | WIDE_NAME_TAIL )*
                       | '_' ( [0-9A-Z_a-z] | WIDE_LETTER | WIDE_NAME_TAIL )+ ;
RAW_IDENTIFIER : 'r#' NON_KEYWORD_IDENTIFIER ;

LINE_COMMENT : ( '//' ( ~[\n\r!/] | '//' ) ~[\n\r]* | '//' ) -> skip ;

// A block comment or doc nests balanced comments and ends at the first '*/' outside them;
// its text may hold any other '*'. '/**/' and '/***/' are empty comments, never the start of
// a doc, and no comment's opening stars double as its closing ones. Where its level never
// closes, it ends at the first '*/' in it, and without one it is no comment at all. Only the
// opening marks are rules; nested_comments.hpp reads the rest with a depth counter in one pass,
// since a recursive rule is ambiguous where openers and closers touch ('/*/*', '*/*/') and
// costs the power of the depth.
BLOCK_COMMENT : '/*' {nested_comments_.opens_at(*this)}? {nested_comments_.take(*this);} -> channel(HIDDEN) ;
INNER_LINE_DOC : '//!' ~[\n\r]* -> skip ;
INNER_BLOCK_DOC : '/*!' {nested_comments_.opens_at(*this)}? {nested_comments_.take(*this);} -> channel(HIDDEN) ;
OUTER_LINE_DOC : '///' ( ~[\n\r/] ~[\n\r]* )? -> skip ;
OUTER_BLOCK_DOC : '/**' ~[*/] {nested_comments_.opens_at(*this)}? {nested_comments_.take(*this);} -> skip ;
// Keeps its token type; the comments above, which it would repeat, always stand first.
BLOCK_COMMENT_OR_DOC : '/*' {false}? -> skip ;

CHAR_LITERAL : '\'' ( ~[\t\n\r'\\] | QUOTE_ESCAPE | ASCII_ESCAPE | UNICODE_ESCAPE ) '\'' ;
STRING_LITERAL : '"' ( '\\' . | ~["\\] )* '"' ;
RAW_STRING_LITERAL : 'r' RAW_STRING_CONTENT ;
RAW_C_STRING_LITERAL : 'cr' RAW_STRING_CONTENT ;
fragment RAW_STRING_CONTENT : '#' RAW_STRING_CONTENT '#' | '"' .*? '"' ;
BYTE_LITERAL : 'b\'' ( . | QUOTE_ESCAPE | BYTE_ESCAPE ) '\'' ;
// Ends at the first unescaped double quote, like a string: a backslash always takes the next
// character with it.
BYTE_STRING_LITERAL : 'b"' ( '\\' . | ~["\\] )* '"' ;
RAW_BYTE_STRING_LITERAL : 'br' RAW_STRING_CONTENT ;
fragment ASCII_ESCAPE : '\\x' OCT_DIGIT HEX_DIGIT | COMMON_ESCAPE ;
fragment BYTE_ESCAPE : '\\x' HEX_DIGIT HEX_DIGIT | COMMON_ESCAPE ;
fragment COMMON_ESCAPE : '\\' [0\\nrt] ;
fragment UNICODE_ESCAPE : '\\u{' HEX_DIGIT HEX_DIGIT? HEX_DIGIT? HEX_DIGIT? HEX_DIGIT? HEX_DIGIT? '}' ;
fragment QUOTE_ESCAPE : '\\' ["'] ;
fragment ESC_NEWLINE : '\\\n' ;

WHITESPACE : [\t ]+ -> skip ;
NEWLINE : ( '\r\n' | [\n\r] ) -> skip ;

INTEGER_LITERAL : ( DEC_LITERAL | BIN_LITERAL | OCT_LITERAL | HEX_LITERAL ) INTEGER_SUFFIX? ;
DEC_LITERAL : DEC_DIGIT ( DEC_DIGIT | '_' )* ;
HEX_LITERAL : '0x' '_'* HEX_DIGIT ( HEX_DIGIT | '_' )* ;
OCT_LITERAL : '0o' '_'* OCT_DIGIT ( OCT_DIGIT | '_' )* ;
BIN_LITERAL : '0b' '_'* [01] [01_]* ;
fragment INTEGER_SUFFIX : 'u8' | 'u16' | 'u32' | 'u64' | 'u128' | 'usize' | 'i8' | 'i16' | 'i32' | 'i64' | 'i128' | 'isize' ;
fragment FLOAT_SUFFIX : 'f32' | 'f64' ;
fragment FLOAT_EXPONENT : [Ee] [+\-]? '_'* DEC_LITERAL ;
fragment OCT_DIGIT : [0-7] ;
fragment DEC_DIGIT : [0-9] ;
fragment HEX_DIGIT : [0-9A-Fa-f] ;

LIFETIME_OR_LABEL : '\'' NON_KEYWORD_IDENTIFIER ;

PLUS : '+' ;
MINUS : '-' ;
STAR : '*' ;
SLASH : '/' ;
PERCENT : '%' ;
CARET : '^' ;
NOT : '!' ;
AND : '&' ;
OR : '|' ;
ANDAND : '&&' ;
OROR : '||' ;
PLUSEQ : '+=' ;
MINUSEQ : '-=' ;
STAREQ : '*=' ;
SLASHEQ : '/=' ;
PERCENTEQ : '%=' ;
CARETEQ : '^=' ;
ANDEQ : '&=' ;
OREQ : '|=' ;
SHLEQ : '<<=' ;
SHREQ : '>>=' ;
EQ : '=' ;
EQEQ : '==' ;
NE : '!=' ;
GT : '>' ;
LT : '<' ;
GE : '>=' ;
LE : '<=' ;
AT : '@' ;
UNDERSCORE : '_' ;
DOT : '.' ;
DOTDOT : '..' ;
DOTDOTDOT : '...' ;
DOTDOTEQ : '..=' ;
COMMA : ',' ;
SEMI : ';' ;
COLON : ':' ;
PATHSEP : '::' ;
RARROW : '->' ;
FATARROW : '=>' ;
POUND : '#' ;
DOLLAR : '$' ;
QUESTION : '?' ;
LCURLYBRACE : '{' ;
RCURLYBRACE : '}' ;
LSQUAREBRACKET : '[' ;
RSQUAREBRACKET : ']' ;
LPAREN : '(' ;
RPAREN : ')' ;
