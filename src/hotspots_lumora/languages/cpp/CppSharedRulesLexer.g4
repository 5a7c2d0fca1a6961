// The token set shared by the C and C++ grammars. A coarse tokenizer: it keeps as tokens
// what the parser rules need to find namespaces, classes, function definitions, test macros
// and preprocessor conditionals, makes one token of each qualified name, member-access chain
// and operator-function name, and drops comments, blanks, line ends and the #define,
// #include, #pragma and #undef lines. Every other character is ANY_CHAR, so no input fails.
lexer grammar CppSharedRulesLexer;

// The opening directive of a conditional a function body reads in place (one branch whose
// braces do not pair), given before the parse (unbalanced_conditionals.hpp); that of a
// conditional whose every branch holds a test's head and the body's brace alone, given before
// the scan (cpp_micro_parser.hpp).
tokens { PRE_PROC_IN_PLACE, PRE_PROC_TEST_HEADS }

@postinclude {
// The runtime's NOEXCEPT macro would hide the token of the same name.
#undef NOEXCEPT
}

@lexer::header {
#include "hotspots_lumora/languages/cpp/operator_word.hpp"
#include "hotspots_lumora/languages/cpp/raw_strings.hpp"
#include "hotspots_lumora/languages/cpp/unsigned_word.hpp"
}

// A byte-order mark that opens the text (editors on Windows save C++ with one) is no character
// of the code: kept, it began the head of the first definition, which then took in the
// directives above it. Anywhere else it stays a character of its own.
BYTE_ORDER_MARK : '\uFEFF' { _input->index() == 1 }? -> skip ;

SHARP : '#' [\t ]* ;
PUBLIC : 'public' ;
PROTECTED : 'protected' ;
PRIVATE : 'private' ;
PRE_PROC_IF : SHARP 'if' ;
PRE_PROC_IFDEF : SHARP 'ifdef' ;
PRE_PROC_IFNDEF : SHARP 'ifndef' ;
PRE_PROC_ELSE : SHARP 'else' ;
PRE_PROC_ELIF : SHARP 'elif' ;
PRE_PROC_ENDIF : SHARP 'endif' ;
// A definition through the end of its last line. A backslash before a line end (blanks
// between them too, as compilers take it) continues it on the next line wherever it stands;
// any other backslash (an escape such as "a\n" or '\\' in the body) is a character of the line.
PRE_PROC_DEFINE : SHARP 'define' ( ~[\n\r] | '\\' [\t ]* '\r'? '\n' )* '\r'? '\n' -> skip ;
DEFINED : 'defined' ;
INCLUDE : SHARP 'include' ~[\n\r]+? '\r'? '\n' -> skip ;
PRAGMA : SHARP 'pragma' ~[\n\r]+? '\r'? '\n' -> skip ;
UNDEF : SHARP 'undef' ~[\n\r]+? '\r'? '\n' -> skip ;
// The head of a linkage block, through its opening brace. Only blanks and line ends may
// stand between the string and the brace: an extern "C" before a single declaration
// (extern "C" char** environ;) is ordinary tokens, so the text up to the next brace is not
// swallowed.
EXTERN_C : 'extern "C' '++'? '"' [ \t\r\n]* LeftBrace ;

fragment ESCAPED : '\\\\' | '\\"' ;
// A raw string, R"x( ... )x" across lines, is one literal (raw_strings.hpp reads its rest).
fragment RAW_DELIMITER_CHAR : [!#-'*-[\]-~] ;
RAW_LITERAL : ( 'u8' | [uUL] )? 'R"' RAW_DELIMITER_CHAR* '('
    { hotspots_lumora::languages::raw_strings::read_rest(*this, LITERAL, ID, true); } ;
LITERAL : '"' ( ESCAPED | ~[\n\r] )*? '"' ;
LITERAL_CHAR : '\'' ( '\\' . | ~['\\] ) '\'' ;

NOEXCEPT : 'noexcept' ;
// A word whose parenthesised group belongs to the declaration it stands in, wherever it stands
// in a head: an attribute, an alignment, a declared type (__attribute__((cold)), alignas(8),
// decltype(auto)). With its group it is neither the name of a definition nor a parameter list.
GROUP_SPECIFIER : '__attribute__' | '__attribute' | '__declspec' | 'alignas' | '_Alignas' | 'decltype' ;
THROW : 'throw' ;
CLASS : 'class' ;
STRUCT : 'struct' ;
NAMESPACE : 'namespace' ;
// A sign word, `unsigned` or `signed`, only where a two-word type goes on (unsigned int,
// signed char *s); alone it is a type name like any other and becomes an ID (unsigned_word.hpp).
// An action, not a predicate: a predicate here kept the lexer from caching its step into every
// `unsigned`.
UNSIGNED : ( 'unsigned' | 'signed' ) { if (!hotspots_lumora::languages::sign_word_goes_on_here(*this)) setType(ID); } ;

GOOGLE_TEST : 'TEST_F' | 'TEST' | 'TYPED_TEST_P' | 'TYPED_TEST' ;
TEST_CLASS : 'TEST_CLASS' ;
TEST_METHOD : 'TEST_METHOD' ;
TEST_METHOD_INITIALIZE : 'TEST_METHOD_INITIALIZE' ;
TEST_METHOD_CLEANUP : 'TEST_METHOD_CLEANUP' ;
TEST_CLASS_INITIALIZE : 'TEST_CLASS_INITIALIZE' ;
TEST_CLASS_CLEANUP : 'TEST_CLASS_CLEANUP' ;
TEST_MODULE_INITIALIZE : 'TEST_MODULE_INITIALIZE' ;
TEST_MODULE_CLEANUP : 'TEST_MODULE_CLEANUP' ;
BR_TEST_CLASS : 'BR_TEST_CLASS' ;
BR_TEST_CLASS_INITIALIZE : 'BR_TEST_CLASS_INITIALIZE' ;
BR_TEST_CLASS_CLEANUP : 'BR_TEST_CLASS_CLEANUP' ;
BR_TEST_METHOD_INITIALIZE : 'BR_TEST_METHOD_INITIALIZE' ;
BR_TEST_METHOD_CLEANUP : 'BR_TEST_METHOD_CLEANUP' ;
BR_TEST_METHOD : 'BR_TEST_METHOD' ;

IF : 'if' ;
FOR : 'for' | 'foreach' ;
WHILE : 'while' ;
CONTINUE : 'continue' ;
GOTO : 'goto' ;
CASE : 'case' ;
DEFAULT : 'default' ;
CATCH : 'catch' ;
RETURN : 'return' ;
REQUIRES : 'requires' ;

LeftParen : '(' ;
RightParen : ')' ;
LeftBrace : '{' ;
RightBrace : '}' ;
COLON : ':' ;
SEMICOLON : ';' ;

// A form feed (a page break between sections of older sources) is a blank like any other.
Whitespace : [\t\f ]+ -> skip ;
BlockComment : '/*' .*? '*/' -> skip ;
LineComment : '//' ~[\n\r]* -> skip ;
NEWLINE : '\r'? '\n' -> skip ;

SCOPER : '::' ;
ARROW : '->' ;
// Greedy: the name runs on to the next parenthesis or brace, never across a statement's ';'.
// The word must end where operator does (operators, operatorX and operatorÄ are identifiers).
OPERATOR : 'operator()' | 'operator' ~[(){};A-Za-z0-9_] { hotspots_lumora::languages::operator_word_ends_here(*this) }? ~[(){};]* ;
SCOPED_OPERATOR : ID ( SCOPER ID )*? SCOPER OPERATOR ;
// A name may hold letters beyond ASCII ('berechneGröße', '计算'), as C99 and C++ read them.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
ID : ( [A-Za-z_] | WIDE_LETTER ) ( [0-9A-Za-z_] | WIDE_LETTER )* ;
SCOPED_NAME : SCOPER? ID ( SCOPER ID )+ ;
DEREFERENCE : ARROW | '.' ;
DEREFERENCED_OBJECT : ( ID | SCOPED_NAME ) ( DEREFERENCE ( ID | SCOPED_NAME ) )+ ;
AMP : '&' ;
STAR : '*' ;
INT : [0-9]+ ;
FLOAT : INT '.' INT ;

// A run of NUL bytes (a binary or NUL-padded file under a source file's name) is one token, so
// the scan passes over it in one step.
NUL_RUN : '\u0000'+ -> type(ANY_CHAR) ;
ANY_CHAR : . ;
