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

// The letters beyond ASCII that names take ('größe', 'Κύκλος', '名前'): whole blocks of scripts,
// without the blanks, punctuation, arrows, operators, byte-order mark and replacement character
// between them, which stay characters of their own beside a name.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
