// Lexer fragments shared by the JavaScript and TypeScript grammars. Fragments only, so that
// importing them adds no token and changes no token's number.
lexer grammar EcmaScriptSharedLexer;

// The inside of a regular expression, between its slashes, on one line. A character class in
// brackets holds a '/' or a backtick as a plain character ('/^[([/`+-]/u'), and a backslash
// escapes the character after it ('\/', '\[', '\\'); otherwise the first '/' ends the
// expression. The first character is never '>' (a closing markup tag).
fragment REGEX_BODY : ( REGEX_CLASS | REGEX_ESCAPE | ~[>\\[] ) ( REGEX_CLASS | REGEX_ESCAPE | ~[\n\r\\[] )*? ;

// The same for the function scan and the complexity and nesting measures, whose expression
// never starts with '*': "/*" opens a comment, which as long a pattern token would otherwise
// win ('f(a, /** doc */ b) {' read a token in the parameters and lost the function).
fragment CODE_REGEX_BODY : ( REGEX_CLASS | REGEX_ESCAPE | ~[>\\[*] ) ( REGEX_CLASS | REGEX_ESCAPE | ~[\n\r\\[] )*? ;

fragment REGEX_CLASS : '[' ( REGEX_ESCAPE | ~[\]\\\n\r] )* ']' ;

fragment REGEX_ESCAPE : '\\' ~[\n\r] ;
