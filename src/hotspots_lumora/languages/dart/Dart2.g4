// The Dart grammar of every measure, with five start rules: `compilationUnit` (the function
// scan and the cohesion measure) parses declarations in full and passes over function bodies
// as balanced brace blocks, picking out the test-framework calls inside them;
// `functionMethodLevelScope` reads one function's signature (the argument measure); and three
// island grammars over one function's text that take any token sequence: `cyclomatic_complexity`
// (decisions), `nested_complexity_entry` (constructs, blocks and the logical operators of their
// conditions) and `assertion_scope` (runs of assertion statements). The order of the rules fixes
// the numbering of the literal tokens; the order of the alternatives and the non-greedy loops
// decide the trees.
grammar Dart2;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
#include "hotspots_lumora/languages/prediction/static_interpreter.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
}

// Every decision asks for the simulator (static_interpreter.hpp): the scan decides at every
// token of a function body.
@parser::members {
  template <class T> T* getInterpreter() const { return hotspots_lumora::languages::interpreter_of<T>(_interpreter); }

  // No listener reads a body but as text and span, or for the tests, groups and their set-up
  // and tear-down that it holds: in the fast stage a body or block is passed over to its pairing
  // brace unless it holds one of those words.
  void pass_body() {
    static const BodyTypes types(getVocabulary());
    pass_balanced_block(types.opener, types.closer, types.read_in_body);
  }

 private:
  struct BodyTypes {
    explicit BodyTypes(const antlr4::dfa::Vocabulary& v)
        : opener(hotspots_lumora::languages::literal_token_type(v, "'{'")),
          closer(hotspots_lumora::languages::literal_token_type(v, "'}'")),
          read_in_body{hotspots_lumora::languages::literal_token_type(v, "'group'"),
                       hotspots_lumora::languages::literal_token_type(v, "'test'"),
                       hotspots_lumora::languages::literal_token_type(v, "'scopedTest'"),
                       hotspots_lumora::languages::literal_token_type(v, "'setUp'"),
                       hotspots_lumora::languages::literal_token_type(v, "'tearDown'")} {}
    std::size_t opener;
    std::size_t closer;
    std::size_t read_in_body[5];
  };

 public:
}

// The script line ("#!/usr/bin/env dart") is the one place where a line break matters: a text
// whose first token is "#!" gets the line break that ends that line as a NEWLINE token, which
// closes `scriptTag`; every other line break is skipped with the white space around it. So a
// script file parses like the same file without its first line.
@lexer::header {
#include "hotspots_lumora/languages/lexing/nested_comments.hpp"
}

@lexer::members {
  hotspots_lumora::languages::NestedComments nested_comments_;
  void reset() override {
    nested_comments_.clear();
    antlr4::Lexer::reset();
  }

  std::unique_ptr<antlr4::Token> nextToken() override {
    auto token = antlr4::Lexer::nextToken();
    if (!first_token_seen_) {
      first_token_seen_ = true;
      in_script_line_ = token->getType() == T__99;
    }
    return token;
  }

 private:
  void whitespace_matched() {
    if (in_script_line_) {
      const std::string text = getText();
      if (text.find_first_of("\r\n") != std::string::npos) {
        in_script_line_ = false;
        setType(NEWLINE);
        return;
      }
    }
    skip();
  }

  bool first_token_seen_ = false;
  bool in_script_line_ = false;

 public:
}

// ---- start rules

compilationUnit : libraryDefinition | partDeclaration | block_statement ;

functionMethodLevelScope : classMemberFunction | topLevelFunctionDeclaration ;

// ---- decisions of one function

cyclomatic_complexity : cyclomatic_complexity_expression* EOF ;

cyclomatic_complexity_expression : stringLiteral | complexity | anything ;

complexity : loops | paths | conditionals ;

anything : . ;

loops : 'for' | 'while' ;

paths : 'continue' | 'catch' | 'throw' | 'rethrow' ;

conditionals : 'if' | 'case' | '&&' | '||' ;

// ---- nesting of one function

nested_complexity_entry : nested_complexity_expression* EOF ;

nested_complexity_expression : nested_complexity | nested_complexity_block_expression | anything ;

nested_complexity : if_clause | else_clause | for_loop | while_loop | do_while_loop | switch_expr ;

nested_complexity_block_expression : '{' nested_complexity_expression*? '}' ;

if_clause : 'if' some_condition complexity_body ;

else_clause : 'else' complexity_body ;

for_loop : 'for' some_condition complexity_body ;

while_loop : 'while' some_condition complexity_body ;

do_while_loop : 'do' complexity_body 'while' some_condition ;

switch_expr : 'switch' some_condition complexity_body ;

multi_line_conditional_expression : '{' nested_complexity_expression*? '}' ;

plain_line : ~('=>' | '{') ;

complexity_body : multi_line_conditional_expression | plain_line ;

some_condition : '(' conditions+? ')' ;

conditions : conditional_operator | ~('(' | ')') | '(' conditions*? ')' ;

conditional_operator : '&&' | '||' ;

// ---- assertion runs of one function

assertion_scope : assertion_scope_expression* EOF ;

assertion_scope_expression : assertion_blocks | . ;

assertion_blocks : assertion_statement+ ;

assertion_statement : assert_statement | test_assert ;

assert_statement : 'assert' assert_condition ';'? ;

assert_condition : '(' assert_parts*? ')' ;

assert_parts : ~('(' | ')' | 'assert') | '(' assert_parts ')' ;

test_assert : 'await'? 'expect' test_assert_condition ~('(' | ')' | 'expect' | ';')*? ';' ;

test_assert_condition : '(' test_assert_parts+ ')' ;

test_assert_parts : ~('(' | ')' | 'expect') | test_assert_condition ;

// ---- variables and signatures

variableDeclaration : declaredIdentifier (',' identifier)* ;

declaredIdentifier : metadata 'covariant'? finalConstVarOrType identifier ;

finalConstVarOrType : 'final' dtype? | 'const' dtype? | varOrType ;

varOrType : 'var' | dtype ;

initializedVariableDeclaration : declaredIdentifier ('=' expression)? (',' initializedIdentifier)* ;

initializedIdentifier : identifier ('=' initializingCode+)? ;

// A field's initialiser as a run of tokens up to the ',' or ';' that ends its declarator: the
// commas and semicolons of calls, collection literals and closures stand inside their balanced
// group, and those of type arguments ('<String, int>{}') inside their angle brackets; a '<' or
// '>' that closes no such pair is a comparison.
initializingCode
  : ~(',' | '<' | '>' | ';' | '(' | ')' | '[' | ']' | '{' | '}')
  | '<' (initializingCode | ',')+ '>'
  | balanced_group
  | '<'
  | '>'
  ;

initializedIdentifierList : initializedIdentifier (',' initializedIdentifier)* ;

functionSignature : metadata function_signature_scope? returnType? identifier formalParameterPart 'native'? ;

function_signature_generic_types : '(' generic_type_list ')' ;

generic_type_list : generic_type_list ',' identifier | identifier ;

function_signature_scope : 'static' ;

formalParameterPart : typeParameters? formalParameterList ;

returnType : 'void' | dtype ;

// ---- function bodies and test blocks

functionBody : 'async'? '=>' one_line_expr | ('async' | 'async*' | 'sync*')? function_block_body ;

block : '{' statements '}' ;

one_line_expr : (function_block_body | ~(';'))+ ';' ;

function_block_body : '{' { pass_body(); } function_body_statement*? '}' ;

function_body_statement
  : block_statement
  | test_group
  | unit_test
  | unit_test_setup
  | unit_test_teardown
  | anything_inside_function
  ;

test_group : 'group' '(' group_name ',' '(' ')' function_block_body timeout_spec? ')' ';' ;

// A name, or adjacent string literals that make one (a long name written over lines).
group_name : (SingleLineString | MultiLineString)+ | . ;

unit_test : ('scopedTest' | 'test') '(' unit_test_name ',' '(' ')' 'async'? function_block_body timeout_spec? ')' ;

unit_test_name : (SingleLineString | MultiLineString)+ | . ;

unit_test_setup : 'setUp' '(' '(' ')' 'async'? function_block_body ')' ';' ;

unit_test_teardown : 'tearDown' '(' '(' ')' 'async'? function_block_body ')' ';' ;

// The named arguments after a test's body ('timeout: ...', 'skip: ...', 'tags: [...]'), or a
// trailing ','.
timeout_spec : ',' (('timeout:' | identifier ':') timeout_part+)? ;

timeout_part : ~('{' | '}' | '(' | ')' | ';') | '(' timeout_part*? ')' ;

block_statement : '{' { pass_body(); } function_body_statement*? '}' ;

anything_inside_function : ~('{' | '}') ;

// ---- formal parameters

// A trailing ',' after the last positional parameter is how formatted code writes a list that
// spans lines.
formalParameterList
  : '(' ')'
  | '(' normalFormalParameters ','? ')'
  | '(' normalFormalParameters (',' optionalFormalParameters)? ')'
  | '(' optionalFormalParameters ')'
  ;

normalFormalParameters : normalFormalParameter (',' normalFormalParameter)* ;

optionalFormalParameters : optionalPositionalFormalParameters | namedFormalParameters ;

optionalPositionalFormalParameters : '[' defaultFormalParameter (',' defaultFormalParameter)* ','? ']' ;

namedFormalParameters : '{' defaultNamedParameter (',' defaultNamedParameter)* ','? '}' ;

normalFormalParameter : fieldFormalParameter | functionFormalParameter | simpleFormalParameter ;

functionFormalParameter
  : metadata 'covariant'? returnType? identifier formalParameterPart
  | metadata 'covariant'? returnType? 'Function' formalParameterPart? '?'? identifier
  ;

// The parameters of a function type may be types alone ('void Function(List<String>)? cb'):
// the last alternative, so a lone name stays the name it always was.
simpleFormalParameter : declaredIdentifier | metadata 'covariant'? identifier | unnamed_parameter ;

// A parameter that initialises a field or is passed on to the superclass ('super.key').
fieldFormalParameter : metadata finalConstVarOrType? ('this' | 'super') '.' identifier formalParameterPart? '?'? ;

defaultFormalParameter : normalFormalParameter ('=' initializingCode+)? ;

// A default after '=' or the older ':'. One parameter before either, so a named parameter
// without a default is told from one with by the token after it, not by reading past the
// list's end. A default, like a field's initialiser, is a run of tokens: no measure reads
// inside it.
defaultNamedParameter
  : ('@'? 'required')? normalFormalParameter (('=' | ':') initializingCode+)?
  ;

// ---- classes and members

classDefinition
  : metadata class_modifiers 'class' identifier typeParameters? superclass? mixins? interfaces? '{' (metadata classMemberDefinition)* '}'
  | metadata class_modifiers 'class' mixinApplicationClass
  | 'mixin' identifier typeParameters? ('on' typeList)? interfaces? '{' (metadata classMemberDefinition)* '}'
  | metadata extension_keyword identifier? typeParameters? 'on' dtype '{' (metadata classMemberDefinition)* '}'
  // An extension type ('extension type Id(int value) implements Object {...}'): 'type' is a
  // plain name to the lexer; the representation is one parameter.
  | metadata extension_keyword IDENTIFIER 'const'? identifier typeParameters? ('.' IDENTIFIER)? formalParameterList
    interfaces? '{' (metadata classMemberDefinition)* '}'
  // An enum with members: its methods are named in its scope as a class's are.
  | metadata 'enum' identifier typeParameters? mixins? interfaces? '{' enumEntry (',' enumEntry)* ','? ';'
    (metadata classMemberDefinition)* '}'
  ;

mixins : 'with' typeList ;

classMemberDefinition : declaration ';' | classMemberFunction ;

classMemberFunction : methodSignature functionBody ;

methodSignature
  : constructorSignature initializers?
  | factoryConstructorSignature
  | 'static'? functionSignature
  | 'static'? getterSignature
  | 'static'? setterSignature
  | operatorSignature
  ;

declaration
  : constantConstructorSignature (redirection | initializers)?
  | constructorSignature (redirection | initializers)?
  | 'external' constantConstructorSignature
  | 'external' constructorSignature
  | ('external' 'static'?)? getterSignature
  | ('external' 'static'?)? setterSignature
  | 'external'? operatorSignature
  | ('external' 'static'?)? functionSignature
  | static_member_declaration
  | plain_member_declaration
  | complex_member_declaration
  | ('covariant' | 'final' | 'static')? late_keyword? 'final'? function_type_return function_declaration_signature initializedIdentifierList
  | redirectingFactoryConstructorSignature
  ;

static_member_declaration : 'static' ('final' | 'const') dtype? staticFinalDeclarationList ;

// A final field, 'late' or not, and a static one that is 'late' or has a field without an
// initialiser.
plain_member_declaration : ('static' late_keyword? | late_keyword)? ('final' | 'const') dtype? initializedIdentifierList ;

complex_member_declaration : ('covariant' | 'static')? late_keyword? ('var' | dtype) initializedIdentifierList ;

function_declaration_signature : 'Function' formalParameterPart '?'? ;

staticFinalDeclarationList : staticFinalDeclaration (',' staticFinalDeclaration)* ;

// The initialiser is read as a run of tokens, as a field's is: the scan reads no expression.
staticFinalDeclaration : identifier '=' initializingCode+ ;

operatorSignature : returnType? 'operator' operator_ formalParameterList ;

operator_ : '~' | binaryOperator | '[]' | '[]=' ;

binaryOperator
  : multiplicativeOperator
  | additiveOperator
  | shiftOperator
  | relationalOperator
  | '=='
  | bitwiseOperator
  ;

getterSignature : returnType? 'get' identifier ;

setterSignature : returnType? 'set' identifier formalParameterList ;

constructorSignature : identifier ('.' identifier)? formalParameterList ;

redirection : ':' 'this' ('.' identifier)? parenthesized_tokens ;

anything_inside_initializers : initializer_content+ ;

initializer_content : ~('{' | '(' | ';') | anything_parenthesized ;

anything_parenthesized : '(' anything_inside_parentheses* ')' ;

anything_inside_parentheses : ~('(' | ')')+ | anything_parenthesized ;

initializers : ':' anything_inside_initializers ;

initializerListEntry
  : 'super' arguments
  | 'super' '.' identifier arguments
  | fieldInitializer
  | assertion
  ;

fieldInitializer : ('this' '.')? identifier '=' conditionalExpression cascadeSection* ;

factoryConstructorSignature : 'factory' identifier ('.' identifier)? formalParameterList ;

redirectingFactoryConstructorSignature
  : 'const'? 'factory' identifier ('.' identifier)? formalParameterList '=' dtype ('.' identifier)?
  ;

constantConstructorSignature : 'const' qualified formalParameterList ;

superclass : 'extends' dtype ;

interfaces : 'implements' typeList ;

mixinApplicationClass : identifier typeParameters? '=' mixinApplication ';' ;

mixinApplication : dtype mixins interfaces? ;

enumType : metadata 'enum' identifier '{' enumEntry (',' enumEntry)* ','? '}' ;

enumEntry : metadata identifier (typeArguments? ('.' identifier)? parenthesized_tokens)? ;

typeParameter : metadata identifier ('extends' dtype)? ;

typeParameters : '<' typeParameter (',' typeParameter)* '>' ;

metadata : ('@' qualified ('.' identifier)? parenthesized_tokens?)* ;

// ---- expressions

expression
  : assignableExpression assignmentOperator expression
  | conditionalExpression cascadeSection*
  | throwExpression
  ;

expressionWithoutCascade
  : assignableExpression assignmentOperator expressionWithoutCascade
  | conditionalExpression
  | throwExpressionWithoutCascade
  ;

expressionList : expression (',' expression)* ;

primary
  : thisExpression
  | 'super' unconditionalAssignableSelector
  | functionExpression
  | literal
  | identifier
  | nayaExpression
  | constObjectExpression
  | '(' expression ')'
  ;

literal
  : nullLiteral
  | booleanLiteral
  | numericLiteral
  | stringLiteral
  | symbolLiteral
  | mapLiteral
  | listLiteral
  ;

nullLiteral : 'null' ;

numericLiteral : NUMBER | HEX_NUMBER ;

booleanLiteral : 'true' | 'false' ;

stringLiteral : (SingleLineString | MultiLineString)+ ;

stringInterpolation : '$' identifier | '${' expression '}' ;

symbolLiteral : '#' (operator_ | identifier (',' identifier)*) ;

// An empty list written without a blank is the one token '[]' (the index operator's name).
listLiteral : 'const'? typeArguments? ('[' (expressionList ','?)? ']' | '[]') ;

mapLiteral : 'const'? typeArguments? '{' (mapLiteralEntry (',' mapLiteralEntry)* ','?)? '}' ;

mapLiteralEntry : expression ':' expression ;

throwExpression : 'throw' expression ;

throwExpressionWithoutCascade : 'throw' expressionWithoutCascade ;

functionExpression : formalParameterPart functionBody ;

thisExpression : 'this' ;

nayaExpression : 'new' dtype ('.' identifier)? arguments ;

constObjectExpression : 'const' dtype ('.' identifier)? arguments ;

arguments : '(' (argumentList ','?)? ')' ;

argumentList : namedArgument (',' namedArgument)* | expressionList (',' namedArgument)* ;

namedArgument : label expression ;

cascadeSection
  : '..' cascadeSelector argumentPart* (assignableSelector argumentPart*)* (assignmentOperator expressionWithoutCascade)?
  ;

cascadeSelector : '[' expression ']' | identifier ;

argumentPart : typeArguments? arguments ;

assignmentOperator : '=' | compoundAssignmentOperator ;

compoundAssignmentOperator
  : '*=' | '/=' | '~/=' | '%=' | '+=' | '<<=' | '>>=' | '>>>=' | '&=' | '^=' | '|=' | '??='
  ;

conditionalExpression : ifNullExpression ('?' expressionWithoutCascade ':' expressionWithoutCascade)? ;

ifNullExpression : logicalOrExpression ('??' logicalOrExpression)* ;

logicalOrExpression : logicalAndExpression ('||' logicalAndExpression)* ;

logicalAndExpression : equalityExpression ('&&' equalityExpression)* ;

equalityExpression
  : relationalExpression (equalityOperator relationalExpression)?
  | 'super' equalityOperator relationalExpression
  ;

equalityOperator : '==' | '!=' ;

relationalExpression
  : bitwiseOrExpression (typeTest | typeCast | relationalOperator bitwiseOrExpression)?
  | 'super' relationalOperator bitwiseOrExpression
  ;

relationalOperator : '<' | '>' | '>=' | '<=' ;

bitwiseOrExpression : bitwiseXorExpression ('|' bitwiseXorExpression)* | 'super' ('|' bitwiseOrExpression)+ ;

bitwiseXorExpression : bitwiseAndExpression ('^' bitwiseAndExpression)* | 'super' ('^' bitwiseAndExpression)+ ;

bitwiseAndExpression : shiftExpression ('&' shiftExpression)* | 'super' ('&' shiftExpression)+ ;

bitwiseOperator : '|' | '^' | '&' ;

shiftExpression : additiveExpression (shiftOperator additiveExpression)* | 'super' (shiftOperator additiveExpression)+ ;

shiftOperator : '<' '<' | '>' '>' | '>' '>' '>' ;

additiveExpression
  : multiplicativeExpression (additiveOperator multiplicativeExpression)*
  | 'super' (additiveOperator multiplicativeExpression)+
  ;

additiveOperator : '+' | '-' ;

multiplicativeExpression
  : unaryExpression (multiplicativeOperator unaryExpression)*
  | 'super' (multiplicativeOperator unaryExpression)+
  ;

multiplicativeOperator : '*' | '/' | '%' | '~/' ;

unaryExpression
  : prefixOperator unaryExpression
  | awaitExpression
  | postfixExpression
  | (minusOperator | tildeOperator) 'super'
  | incrementOperator assignableExpression
  ;

prefixOperator : minusOperator | negationOperator | tildeOperator ;

minusOperator : '-' ;

negationOperator : '!' ;

tildeOperator : '~' ;

awaitExpression : 'await' unaryExpression ;

postfixExpression : assignableExpression postfixOperator | primary selector* ;

postfixOperator : incrementOperator ;

selector : assignableSelector | argumentPart ;

incrementOperator : '++' | '--' ;

assignableExpression
  : primary (argumentPart* assignableSelector)?
  | 'super' unconditionalAssignableSelector identifier
  ;

unconditionalAssignableSelector : '[' expression ']' | '.' identifier ;

assignableSelector : unconditionalAssignableSelector | '?.' identifier ;

// ---- names, type tests and casts

identifier
  : 'async' | 'group' | 'scopedTest' | 'abstract' | 'external' | 'get' | 'set' | 'factory'
  | 'library' | 'as' | 'import' | 'base' | 'hide' | 'of' | 'on' | 'sealed' | 'show' | 'sync'
  | 'when' | 'test' | 'required' | extension_keyword | late_keyword | word_name | IDENTIFIER
  ;

qualified : identifier ('.' identifier)? ;

typeTest : isOperator dtype ;

isOperator : 'is' '!'? ;

typeCast : asOperator dtype ;

asOperator : 'as' ;

// ---- statements

statements : statement* ;

statement : label* nonLabledStatment ;

nonLabledStatment
  : block
  | localVariableDeclaration
  | forStatement
  | whileStatement
  | doStatement
  | switchStatement
  | ifStatement
  | rethrowStatment
  | tryStatement
  | breakStatement
  | continueStatement
  | returnStatement
  | yieldStatement
  | yieldEachStatement
  | expressionStatement
  | assertStatement
  | localFunctionDeclaration
  ;

expressionStatement : expression? ';' ;

localVariableDeclaration : initializedVariableDeclaration ';' ;

localFunctionDeclaration : functionSignature functionBody ;

ifStatement : 'if' '(' expression ')' statement ('else' statement)? ;

forStatement : 'await'? 'for' '(' forLoopParts ')' statement ;

forLoopParts
  : forInitializerStatement expression? ';' expressionList?
  | declaredIdentifier 'in' expression
  | identifier 'in' expression
  ;

forInitializerStatement : localVariableDeclaration | expression? ';' ;

whileStatement : 'while' '(' expression ')' statement ;

doStatement : 'do' statement 'while' '(' expression ')' ';' ;

switchStatement : 'switch' '(' expression ')' '{' switchCase* defaultCase? '}' ;

switchCase : label* 'case' expression ':' statements ;

defaultCase : label* 'default' ':' statements ;

rethrowStatment : 'rethrow' ';' ;

tryStatement : 'try' block (onPart+ finallyPart? | finallyPart) ;

onPart : catchPart block | 'on' dtype catchPart? block ;

catchPart : 'catch' '(' identifier (',' identifier)? ')' ;

finallyPart : 'finally' block ;

returnStatement : 'return' expression? ';' ;

label : identifier ':' ;

breakStatement : 'break' identifier? ';' ;

continueStatement : 'continue' identifier? ';' ;

yieldStatement : 'yield' expression ';' ;

yieldEachStatement : 'yield*' expression ';' ;

assertStatement : assertion ';' ;

assertion : 'assert' '(' expression (',' expression)? ','? ')' ;

// ---- top level

topLevelDefinition
  : classDefinition
  | enumType
  | typeAlias
  | (metadata 'external')? functionSignature ';'
  | (metadata 'external')? getterSignature ';'
  | (metadata 'external')? setterSignature ';'
  | topLevelFunctionDeclaration
  | metadata returnType? 'get' identifier functionBody
  | metadata returnType? 'set' identifier formalParameterList functionBody
  | ('final' | 'const') dtype? staticFinalDeclarationList ';'
  | variableDeclaration ';'
  // Any other variable: annotated, 'late', or neither final nor const with an initialiser.
  | metadata late_keyword? finalConstVarOrType initializedIdentifierList ';'
  ;

topLevelFunctionDeclaration : functionSignature functionBody ;

getOrSet : 'get' | 'set' ;

// An import, an export or a part directive out of its place (after a declaration, or an
// export after a part) is taken where it stands, so the declarations after it are still read
// and the file's parse ends where the file does.
libraryDefinition
  : scriptTag? libraryName? importOrExport* partDirective* (topLevelDefinition | importOrExport | partDirective)*
  ;

scriptTag : '#!' ~(NEWLINE)* NEWLINE ;

libraryName : metadata 'library' ~(';')*? ';' ;

importOrExport : libraryimport | libraryExport ;

dottedIdentifierList : identifier (('.' | ',') identifier)* ;

libraryimport : metadata importDirective ;

// A deferred import names its prefix after 'deferred'.
importDirective : 'import' configurableUri (identifier? 'as' identifier)? combinator* ';' ;

combinator : 'show' identifierList | 'hide' identifierList ;

identifierList : identifier (',' identifier)* ;

libraryExport : metadata 'export' configurableUri combinator* ';' ;

partDirective : metadata 'part' uri ';' ;

partHeader : metadata 'part' 'of' (identifier ('.' identifier)* | uri) ';' ;

partDeclaration : partHeader topLevelDefinition* EOF ;

uri : stringLiteral ;

configurableUri : uri configurationUri* ;

configurationUri : 'if' '(' uriTest ')' uri ;

uriTest : dottedIdentifierList ('==' stringLiteral)? ;

// ---- types

// A trailing '?' makes a type nullable ('List<String>?', 'void Function(bool)?'); a plain name
// takes its '?' in the identifier token already.
dtype : typeName typeArguments? '?'? ;

typeName : qualified | recordTypeAnnotation | 'void' | 'void'? 'Function' formalParameterPart? ;

recordTypeAnnotation
  : '(' normalRecordTypeFields (',' namedRecordTypeFields)? ')'
  | '(' namedRecordTypeFields ')'
  ;

normalRecordTypeFields : normalRecordTypeField (',' normalRecordTypeField)* ;

normalRecordTypeField : dtype identifier? ;

namedRecordTypeFields : '{' namedRecordTypeField (',' namedRecordTypeField)* '}' ;

namedRecordTypeField : dtype identifier ;

typeArguments : '<' typeList '>' ;

typeList : dtype (',' dtype)* ;

typeAlias : metadata 'typedef' typeAliasBody ;

// 'typedef Name<T> = Type;', the type a function type with any return type too.
typeAliasBody : functionTypeAlias | identifier typeParameters? '=' (dtype? 'Function' formalParameterPart '?'? | dtype) ';' ;

functionTypeAlias : functionPrefix typeParameters? formalParameterList ';' ;

functionPrefix : returnType? identifier ;

// The arguments of an annotation, an enum value's constructor or a redirection: any tokens in
// parentheses, their groups balanced.
parenthesized_tokens : '(' (balanced_group | ~('(' | ')' | '[' | ']' | '{' | '}'))* ')' ;

// A bracketed group of any tokens, its own groups balanced.
balanced_group
  : '(' (balanced_group | ~('(' | ')' | '[' | ']' | '{' | '}'))* ')'
  | '[' (balanced_group | ~('(' | ')' | '[' | ']' | '{' | '}'))* ']'
  | '{' (balanced_group | ~('(' | ')' | '[' | ']' | '{' | '}'))* '}'
  ;

// The return type of a function-typed field: any type but 'void', whose function types are
// types of their own ('void Function(int)? cb').
function_type_return : (qualified | recordTypeAnnotation) typeArguments? '?'? ;

// The modifiers of a class: 'abstract', 'sealed', 'base', 'final', 'mixin' and 'interface' (a
// plain name to the lexer).
class_modifiers : ('abstract' | 'sealed' | 'base' | 'final' | 'mixin' | IDENTIFIER)* ;

// Last of the parser rules, so that the literals they hold first take the last literal token
// types and the numbers of the others (the script tag's among them) stay as they are.
extension_keyword : 'extension' ;

late_keyword : 'late' ;

// Words the grammar reads as directives or test calls that are names anywhere else: a method
// 'export()' or 'setUp()', a parameter 'part'. Each of its literals appears before this rule,
// so no token type moves.
word_name : 'export' | 'part' | 'setUp' | 'tearDown' | 'expect' | 'should' ;

// A function type's parameter written as its type alone (see simpleFormalParameter). It
// stands last so that the rules before it keep their numbers.
unnamed_parameter : metadata dtype ;

// ---- tokens

LeftBrace : '{' ;
RightBrace : '}' ;
LeftParen : '(' ;
RightParen : ')' ;
ASSERT : 'assert' ;
EXPECT : 'expect' ;
AWAIT : 'await' ;
SHOULD : 'should' ;
TEST : 'test' ;
DOT : '.' ;
SEMICOLON : ';' ;

WHITESPACE : [\t\n\f\r ]+ { whitespace_matched(); } ;

NUMBER : DIGIT+ ('.' DIGIT+)? EXPONENT? | '.' DIGIT+ EXPONENT? ;

fragment EXPONENT : [eE] [+\-]? DIGIT+ ;

HEX_NUMBER : '0x' HEX_DIGIT+ | '0X' HEX_DIGIT+ ;

fragment HEX_DIGIT : [a-fA-F] | DIGIT ;

SingleLineString
  : '"' StringContentDQ* '"'
  | '\'' StringContentSQ* '\''
  | 'r\'' ~['\n\r]* '\''
  | 'r"' ~["\n\r]* '"'
  ;

fragment StringContentDQ : ~["\\\n\r] | '\\' ~[\n\r] ;

fragment StringContentSQ : ~['\\\n\r] | '\\' ~[\n\r] ;

MultiLineString
  : '"""' StringContentTDQ* '"""'
  | '\'\'\'' StringContentTSQ* '\'\'\''
  | 'r"""' (~["] | '"' ~["] | '""' ~["])* '"""'
  | 'r\'\'\'' (~['] | '\'' ~['] | '\'\'' ~['])* '\'\'\''
  ;

fragment StringContentTDQ : ~["\\] | '"' ~["] | '""' ~["] ;

fragment StringContentTSQ : ~['\\] | '\'' ~['] | '\'\'' ~['] ;

NEWLINE : [\n\r] | '\r\n' ;

REQUIRED : 'required' ;
FOR : 'for' ;
WHILE : 'while' ;
DO : 'do' ;
CONTINUE : 'continue' ;
CATCH : 'catch' ;
THROW : 'throw' ;
RETURN : 'return' ;
RETHROW : 'rethrow' ;
IF : 'if' ;
ELSE : 'else' ;
SWITCH : 'switch' ;
CASE : 'case' ;
LOGICAL_AND : '&&' ;
LOGICAL_OR : '||' ;

fragment IDENTIFIER_NO_DOLLAR : IDENTIFIER_START_NO_DOLLAR IDENTIFIER_PART_NO_DOLLAR* ;

IDENTIFIER : IDENTIFIER_START IDENTIFIER_PART* ;

QUESTION_MARK : '?' ;

fragment IDENTIFIER_START : IDENTIFIER_START_NO_DOLLAR | '$' ;

fragment IDENTIFIER_START_NO_DOLLAR : LETTER | '_' ;

fragment IDENTIFIER_PART_NO_DOLLAR : IDENTIFIER_START_NO_DOLLAR | DIGIT | QUESTION_MARK ;

fragment IDENTIFIER_PART : IDENTIFIER_START | DIGIT | QUESTION_MARK ;

// Letters beyond ASCII too ('berechneGröße'): Dart's own names take only ASCII ones, but a name
// broken at a wide letter lost or misnamed its function, and no valid text holds one outside
// strings and comments, where no name is read.
fragment LETTER : [a-zA-Z] | WIDE_LETTER ;

// The letters beyond ASCII that names take: whole blocks of scripts, without the blanks,
// punctuation, arrows, operators, byte-order mark and replacement character between them.
fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;

fragment DIGIT : [0-9] ;

SINGLE_LINE_COMMENT : '//' ~[\n\r]* -> skip ;

// Block comments nest (`/* a /* b */ c */` is one comment): the opener is the rule, and
// nested_comments.hpp reads the rest with a depth counter in one pass.
MULTI_LINE_COMMENT : '/*' {nested_comments_.opens_at(*this)}? {nested_comments_.take(*this);} -> skip ;
