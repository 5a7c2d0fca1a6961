// The Erlang grammar every Erlang measure parses with: forms (attributes, functions and rule
// clauses), the expression ladder, types and type signatures. Rules stand in the order of their
// indexes; the literal tokens are numbered by their first use in that order.
grammar Erlang;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
using hotspots_lumora::languages::InterruptibleParser;
}

forms : form+ EOF ;

form : (attribute | function | ruleClauses) '.' ;

tokAtom : TokAtom | keywordAtom ;
tokVar : TokVar ;
tokFloat : TokFloat ;
tokInteger : TokInteger ;
tokChar : TokChar ;
tokString : TokString ;
// A macro's name may stand apart from its '?': Key /= ? WXK_RETURN.
tokMacro : TokMacro | '?' tokAtom | '?' tokVar ;

attribute
    : '-' tokAtom attrVal
    | '-' tokAtom typedAttrVal
    | '-' tokAtom '(' typedAttrVal ')'
    | AttrName typeSpec
    // Preprocessor lines without a value (-endif.), and those named by a keyword (-if(...).
    // -else.).
    | '-' tokAtom
    | keywordAttribute
    // An attribute a macro writes: -define(T(N), type(N :: integer())). then -?T(count()).
    | '-' tokMacro attrVal
    ;

typeSpec : specFun typeSigs | '(' specFun typeSigs ')' ;

specFun
    : tokAtom
    | tokAtom ':' tokAtom
    | tokAtom '/' tokInteger '::'
    | tokAtom ':' tokAtom '/' tokInteger '::'
    ;

typedAttrVal : expr ',' typedRecordFields | expr '::' topType ;

typedRecordFields : '{' typedExprs '}' ;

typedExprs
    : typedExpr
    | typedExpr ',' typedExprs
    | expr ',' typedExprs
    | typedExpr ',' exprs
    ;

typedExpr : expr '::' topType ;

typeSigs : typeSig (';' typeSig)* ;

typeSig : funType ('when' typeGuards)? ;

typeGuards : typeGuard (',' typeGuard)* ;

typeGuard : tokAtom '(' topTypes ')' | tokVar '::' topType ;

topTypes : topType (',' topType)* ;

topType : (tokVar '::')? topType100 ;

// A union's member after '|' may be annotated too: {Cov, NotCov} | Calls :: integer().
topType100 : type200 ('|' topType)? ;

// The additive and multiplicative operators of a type chain freely in one loop on each side of
// a range, as in expressions: a rule per level gave every type a chain of rule nodes.
type200 : type500 ((addOp | multOp) type500)* ('..' type500 ((addOp | multOp) type500)*)? ;

type500 : prefixOp? type ;

type
    : '(' topType ')'
    | tokVar
    | tokAtom
    | tokAtom '(' ')'
    | tokAtom '(' topTypes ')'
    | tokAtom ':' tokAtom '(' ')'
    | tokAtom ':' tokAtom '(' topTypes ')'
    | '[' ']'
    // One alternative for both list types, told apart after the element: as two, prediction
    // read the whole element type to the token after it.
    | '[' topType (',' '...')? ']'
    | '{' '}'
    | '{' topTypes '}'
    | '#' (tokAtom | tokMacro) '{' '}'
    | '#' (tokAtom | tokMacro) '{' fieldTypes '}'
    | '#' '{' '}'
    | '#' '{' mapFieldType (',' mapFieldType)* '}'
    | binaryType
    | tokInteger
    | tokChar
    | 'fun' '(' ')'
    | 'fun' '(' funType100 ')'
    | tokMacro argumentList?
    // A remote type named through a macro: ?QUEUE:?QUEUE(), ?MODULE:state().
    | tokMacro ':' (tokAtom | tokMacro) '(' topTypes? ')'
    | tokAtom ':' tokMacro '(' topTypes? ')'
    // In a macro's body, a remote type named by the macro's argument: m:T.
    | tokAtom ':' tokVar
    ;

funType100 : '(' '...' ')' '->' topType | funType ;

funType : '(' topTypes? ')' '->' topType ;

fieldTypes : fieldType (',' fieldType)* ;

fieldType : tokAtom '::' topType ;

binaryType
    : '<<' '>>'
    | '<<' binBaseType '>>'
    | '<<' binUnitType '>>'
    | '<<' binBaseType ',' binUnitType '>>'
    ;

binBaseType : tokVar ':' type ;

binUnitType : tokVar ':' tokVar '*' type ;

// A macro's body may be a guard sequence: -define(IS_KEY(K), is_atom(K); is_binary(K)), a
// type: -define(TIMEOUT, 0..?MAX | infinity), or a function's clause, which is no function
// until a form calls the macro: -define(FIELDS(T), fields(T) -> record_info(fields, T)).
attrVal
    : expr
    | '(' expr ')'
    | expr ',' exprs
    | '(' expr ',' guard ')'
    | '(' expr ',' topType ')'
    | '(' expr ',' expr clauseGuard clauseBody ')'
    // An empty body: -define(DEBUG_APP,).
    | '(' expr ',' ')'
    ;

function : functionClause (';' functionClause)* ;

// A macro call may write a clause, or a whole function, where a form or a clause stands:
// ?wr_record(state). or ?PARSE_FIELD($b, Value:8/signed); among a function's own clauses.
// It is no function of its own (the text holds none); the clauses around it stay the function's.
functionClause : tokAtom clauseArgs clauseGuard clauseBody | tokMacro argumentList? ;

clauseArgs : argumentList ;

clauseGuard : ('when' guard)? ;

clauseBody : '->' exprs ;

// The binary operators take two rules rather than one per precedence level: a rule per level
// made every operand a chain of a dozen rule nodes, most of what parsing, walking and freeing a
// file's tree cost, and no measure reads the levels apart. The texts read are those of the
// levels: '=', '!', '?=', 'orelse' and 'andalso' chain freely, a comparison stands at most once
// between two of them, and the list, additive and multiplicative operators chain freely.
// The first operands, to the first comparison or chaining operator, stand in the expression's
// own node as expr300 reads them: most expressions have no such operator, and a node of their
// own around them doubled the nodes of every element of a literal term. So does a first operand
// that is a variable or a literal alone: its token is the expression's child, where exprMax
// would read it as the same token under a node of its own (the token after it tells the two
// apart, erlang_predictions.hpp).
expr
    : 'catch' expr
    | prefixOp* ((TokVar | TokAtom | TokInteger | TokFloat | TokChar | TokString)
                 | exprMax (':' exprMax)? (argumentList+ | recordPart*) | recordPart+)
      ((listOp | addOp | multOp) prefixOp* (exprMax (':' exprMax)? (argumentList+ | recordPart*) | recordPart+))*
      (compOp expr300)? (('=' | '!' | '?=' | 'orelse' | 'andalso') expr300 (compOp expr300)?)*
    ;

// Prefix operators repeat: not not X, - -1.
// An operand stands in the rule itself, not in a rule node of its own: a call or a record
// access is told from the plain expression at the token after its head (chosen before the
// head, the choice scanned the whole head, a tuple, a fun, a case, at every expression, and
// every head of a new shape added to the prediction caches), and a remote name's two parts
// stand in the same place. A macro standing for a fun may be called with what it gives:
// ?CALL_FUN(k, D)(Msg).
expr300
    : prefixOp* (exprMax (':' exprMax)? (argumentList+ | recordPart*) | recordPart+)
      ((listOp | addOp | multOp) prefixOp* (exprMax (':' exprMax)? (argumentList+ | recordPart*) | recordPart+))*
    ;

expr800 : exprMax (':' exprMax)? ;

// A variable and a literal hold their tokens in this node: a rule node or two a token, around
// each operand, was most of the nodes of a file of literal terms. Adjacent strings are one
// string, and a macro standing for a string may be among them: "Loaded by " ?MODULE_STRING,
// ?LOG_PREFIX "ready"; so may a macro's argument in its body:
// -define(INFO_(Fmt, Args), ?INFO("[~s] " Fmt, [?MODULE | Args])).
exprMax
    : TokVar
    | TokChar | TokInteger | TokFloat | TokAtom | keywordAtom
    | TokString (TokString | tokMacro | TokVar)* | tokMacro TokString (TokString | tokMacro | TokVar)*
    | list
    | binary
    | tuple
    | '(' expr ')' mapExpr*
    | 'begin' exprs 'end'
    | maybeExpr
    | ifExpr
    | caseExpr
    | receiveExpr
    | funExpr
    | tryExpr
    | mapExpr
    | destructMapExpr
    // A macro that names a record with its '#' (-define(event, #diameter_event)) takes the
    // record's fields: ?event{service = S}.
    | tokMacro recordTuple?
    ;

// A list and a list comprehension share their first element.
// A list's elements after its first in one loop, not one nested rule node per element: a long
// list went as deep as it was long. They stand in the list's own node, as tail reads them.
list : '[' ']' | '[' expr ( (',' expr)* ('|' expr)? ']' | '||' lcExprs ']' ) ;

// No longer read (list reads its elements); kept so that the rule indexes after it stay.
tail : (',' expr)* ('|' expr)? ']' ;

// A binary and a binary comprehension share their first element (a binary in the comprehension).
// Its elements stand in the binary's own node, and a segment's size and types in the segment's,
// not in a node each: a generated table of binaries held most of its nodes there.
binary : '<<' '>>' | '<<' binElement (',' binElement)* ( '>>' | '||' lcExprs '>>' ) ;

// No longer read (binary reads its elements); kept, as optBitSizeExpr and optBitTypeList are,
// so that the rule indexes after them stay.
binElements : binElement (',' binElement)* ;

// A macro in a segment may take arguments: <<?HEX(X)>>. The segment's value stands in the
// segment's node, as bitExpr reads it; a variable or a literal alone is the segment's child, as
// in expr.
binElement
    : prefixOp? ((TokVar | TokAtom | TokInteger | TokFloat | TokChar | TokString) | exprMax argumentList?)
      (':' bitSizeExpr)? ('/' bitTypeList)?
    ;

// No longer read (binElement reads the value); kept so that the rule indexes after it stay.
bitExpr : prefixOp? exprMax argumentList? ;

optBitSizeExpr : (':' bitSizeExpr)? ;

optBitTypeList : ('/' bitTypeList)? ;

bitTypeList : bitType ('-' bitType)* ;

bitType : tokAtom (':' tokInteger)? ;

bitSizeExpr : exprMax ;

// No longer read (list and binary read the comprehensions); kept, as recordExpr and
// functionCall are, so that the rule indexes after them stay.
listComprehension : '[' expr '||' lcExprs ']' ;

binaryComprehension : '<<' binary '||' lcExprs '>>' ;

lcExprs : lcExprAnd (',' lcExprAnd)* ;

lcExprAnd : lcExpr ('&&' lcExpr)* ;

// A filter or a generator: the generator's pattern is read as an expression up to its arrow.
lcExpr : expr ( ('<-' | '<:-' | '<=' | '<:=') expr )? ;

// The elements stand in the tuple's own node, as exprs reads them.
tuple : '{' (expr (',' expr)*)? '}' ;

// A record may be named by a macro: #?REC{...}.
recordExpr
    : exprMax? '#' (tokAtom | tokMacro) ('.' tokAtom | recordTuple)
    | recordExpr '#' (tokAtom | tokMacro) ('.' tokAtom | recordTuple)
    ;

recordTuple : '{' recordFields? '}' ;

recordFields : recordField (',' recordField)* ;

recordField : (tokVar | tokAtom) '=' expr ;

mapExpr : '#' '{' mapFields? '}' ;

mapFields : mapField | mapFields ',' mapField ;

// A field's value is one expression: read as a list of them, every ',' of every argument list
// and tuple had to be told from the ',' before a map's next field by reading the whole next
// element ahead.
mapField : expr (':=' | '=>') expr ;

// A map updated: M#{k => v}; a parenthesised expression's map, (f(X))#{k => v}, is updated
// where it is read in exprMax.
destructMapExpr : tokVar mapExpr ;

functionCall : expr800 argumentList ;

ifExpr : 'if' ifClauses 'end' ;

maybeExpr : 'maybe' exprs ('else' crClauses)? 'end' ;

ifClauses : ifClause (';' ifClause)* ;

ifClause : guard clauseBody ;

caseExpr : 'case' expr 'of' crClauses 'end' ;

crClauses : crClause (';' crClause)* ;

crClause : expr clauseGuard clauseBody ;

receiveExpr
    : 'receive' crClauses 'end'
    | 'receive' 'after' expr clauseBody 'end'
    | 'receive' crClauses 'after' expr clauseBody 'end'
    ;

funExpr
    : 'fun' tokAtom '/' tokInteger
    | 'fun' atomOrVar ':' atomOrVar '/' integerOrVar
    | 'fun' funClauses 'end'
    // In a macro's body, a function named by the macro's argument: fun N/1.
    | 'fun' tokVar '/' integerOrVar
    ;

atomOrVar : tokAtom | tokVar | tokMacro ;

integerOrVar : tokInteger | tokVar ;

funClauses : funClause (';' funClause)* ;

// A named fun repeats its name (a variable) before each clause's arguments.
funClause : tokVar? argumentList clauseGuard clauseBody ;

tryExpr : 'try' exprs ('of' crClauses)? tryCatch ;

tryCatch
    : 'catch' tryClauses 'end'
    | 'catch' tryClauses 'after' exprs 'end'
    | 'after' exprs 'end'
    ;

tryClauses : tryClause (';' tryClause)* ;

tryClause : (atomOrVar ':')? expr clauseGuard clauseBody ;

argumentList : '(' exprs? ')' ;

exprs : expr (',' expr)* ;

guard : exprs (';' exprs)* ;

// No longer read (exprMax reads the literals); kept so that the rule indexes after it stay.
atomic : tokChar | tokInteger | tokFloat | tokAtom | tokString (tokString | tokMacro | tokVar)* | tokMacro tokString (tokString | tokMacro | tokVar)* ;

prefixOp : '-' | '+' | 'bnot' | 'not' ;

multOp : '/' | '*' | 'div' | 'rem' | 'band' | 'and' ;

addOp : '-' | '+' | 'bor' | 'bxor' | 'bsl' | 'bsr' | 'or' | 'xor' ;

listOp : '++' | '--' ;

compOp : '==' | '/=' | '=<' | '<' | '>=' | '>' | '=:=' | '=/=' ;

ruleClauses : ruleClause (';' ruleClause)* ;

ruleClause : tokAtom clauseArgs clauseGuard ruleBody ;

ruleBody : ':-' lcExprs ;

// Rules added after the numbered ones, so the indexes above stay as they are.

// A map type's association: key type, '=>' (optional) or ':=' (mandatory), value type.
mapFieldType : topType ('=>' | ':=') topType | '...' ;

keywordAttribute : '-' ('if' | 'else') attrVal? ;

// 'maybe' and 'else' are keywords only where the maybe feature is enabled; elsewhere they are
// atoms like any other (rabbit_types:maybe(T), a function maybe/1, lists:keytake(else, 1, L),
// {else, Clauses}).
keywordAtom : 'maybe' | 'else' ;

// A record's name and what follows it, after the record's head or standing first.
// The field read may be named by a macro too: State#?MODULE.?FUNCTION_NAME.
recordPart : '#' (tokAtom | tokMacro) ('.' (tokAtom | tokMacro) | recordTuple) ;

// Names hold letters beyond ASCII after their first character ('größe', 'Straße'); the letters
// are Latin-1's in Erlang, and the one set of every grammar takes them. Which a name is turns
// on its first letter's case, beyond ASCII as within it: a lower-case letter (U+00DF to U+00FF
// but the division sign) begins an atom ('öffnen'), an upper-case one (U+00C0 to U+00DE but
// the multiplication sign) a variable ('Ärger').
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;
fragment LATIN1_LOWER : [\u00DF-\u00F6\u00F8-\u00FF] ;
fragment LATIN1_UPPER : [\u00C0-\u00D6\u00D8-\u00DE] ;
fragment NAME_PART : [0-9a-zA-Z_@] | WIDE_LETTER ;

TokAtom : ( [a-z@] | LATIN1_LOWER ) NAME_PART* | '\'' ( '\\' ( ~[\\] | '\\' ) | ~['\\] )* '\'' ;

// A variable may hold '@' after its first character, as generated code writes them (F@_1).
TokVar : ( [A-Z_] | LATIN1_UPPER ) NAME_PART* ;

// A number carries no sign: in 'N-1' the '-' is the operator, and a negative literal is the
// prefix '-' of the expression and type rules.
// Digits may be grouped with '_' (1_000_000, 16#FF_FF).
TokFloat : DIGITS '.' DIGITS ( [Ee] [+-]? DIGITS )? ;

TokInteger : DIGITS ( '#' [0-9a-zA-Z]+ ( '_' [0-9a-zA-Z]+ )* )? ;

fragment DIGITS : [0-9]+ ( '_' [0-9]+ )* ;

// A character literal with each escape form: octal, '\xHH', '\x{H..}', control '\^X', or one
// escaped or plain character.
TokChar
    : '$' ( '\\' ( [0-7] [0-7]? [0-7]? | 'x' [0-9a-fA-F] [0-9a-fA-F] | 'x{' [0-9a-fA-F]+ '}' | '^' ~[\n\r] | ~[\n\r] )
          | ~[\n\r\\] )
    ;

TokString
    : '"""' .*? '"""'
    | '~' [BSbs]? '"""' .*? '"""'
    | '~' [BSbs]? '"' ( '\\' ( ~[\\] | '\\' ) | ~["\\] )* '"'
    | '"' ( '\\' ( ~[\\] | '\\' ) | ~["\\] )* '"'
    ;

// '?_test' and '??Arg' are macros too.
TokMacro : '?' '?'? ( [a-zA-Z_] | LATIN1_LOWER | LATIN1_UPPER ) NAME_PART* ;

// The attributes that give a function's or a behaviour callback's type signature.
AttrName : '-' ( 's' 'pec' | 'callback' ) ;

Comment : '%' ~[\n\r]* '\r'? '\n' -> skip ;

WS : [\t\n\r ]+ -> skip ;

// The first line of an escript ('#!/usr/bin/env escript'); '#!' stands nowhere else in code.
Shebang : '#!' ~[\n\r]* -> skip ;
