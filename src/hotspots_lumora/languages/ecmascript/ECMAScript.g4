// The function scan of JavaScript, TypeScript and Vue sources, and the parameter lists the
// argument measure reads: function declarations in ten forms, arrow functions, classes with
// their member functions, test-framework calls, parameters and TypeScript types. An island
// grammar: every other token is one `anything`, so only unpaired braces are syntax errors.
// Rule order fixes the rule indexes and the numbers of the implicit literal tokens.
grammar ECMAScript;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

import EcmaScriptSharedLexer;

@parser::header {
#include <memory>
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
using hotspots_lumora::languages::InterruptibleParser;
}

@lexer::header {
#include "hotspots_lumora/languages/ecmascript/markup_pieces.hpp"
#include "hotspots_lumora/languages/ecmascript/template_nesting.hpp"
}

@lexer::members {
// The code read so far and the markup in it (markup_pieces.hpp).
hotspots_lumora::languages::ecmascript_markup::GeneratedLexing reading_;

// Whether a '/' here may open a regular expression (regex_start.hpp).
bool regex_may_start() { return reading_.regex_may_start(*this); }

// Takes in the rest of a template that runs on past the backtick matched (or the lone one).
void read_template() {
  const size_t here = _input->index();
  const auto at = [this, here](size_t i) -> char32_t {
    const size_t c = i >= here ? _input->LA(static_cast<ssize_t>(i - here + 1)) : _input->LA(-static_cast<ssize_t>(here - i));
    return c == antlr4::Token::EOF ? 0 : static_cast<char32_t>(c);
  };
  const size_t plain = here - tokenStartCharIndex > 1 ? here - tokenStartCharIndex : 0;
  const size_t length = hotspots_lumora::languages::ecmascript_templates::nested_template_length(at, tokenStartCharIndex, plain);
  if (length == 0) {
    setType(ANY_CHAR);
    return;
  }
  auto* interpreter = getInterpreter<antlr4::atn::LexerATNSimulator>();
  while (_input->index() < tokenStartCharIndex + length) interpreter->consume(_input);
}

antlr4::Token* emit() override {
  reading_.emit(*this, MARKUP, Whitespace, NEWLINE);
  if (type == ID && (getCharIndex() - tokenStartCharIndex == 5 || getCharIndex() - tokenStartCharIndex == 6)) {
    const std::string text = getText();
    if (text == "keyof" || text == "typeof") type = TYPE_OPERATOR;
  } else if (type == ANY_CHAR && _input->LA(-1) == '@') {
    type = AT;
  }
  return antlr4::Lexer::emit();
}
}

@parser::members {
// The type of a literal-only token ("','"), which the tool numbers by the order of first use
// in the rules: looked up by its text, so the predicates below never name a stale number.
size_t literal_token(std::string_view literal) const {
  const antlr4::dfa::Vocabulary& vocabulary = getVocabulary();
  for (size_t type = 1; type <= vocabulary.getMaxTokenType(); ++type) {
    if (vocabulary.getLiteralName(type) == literal) return type;
  }
  return antlr4::Token::INVALID_TYPE;
}

// A function body ends only at the token that closes what opened it: '}' after '{', ']'
// after '['. The fast (SLL) stage predicts without the calling rule, so without this it
// would end a braced body at its first ')' and fail on nearly every real function; the full
// stage finds the same end on its own, so the trees do not change.
bool function_body_may_end(antlr4::ParserRuleContext* body) {
  if (body == nullptr || body->getRuleIndex() != RuleFunction_body) return true;
  auto* parent = dynamic_cast<antlr4::ParserRuleContext*>(body->parent);
  if (parent == nullptr || parent->children.size() < 2 || parent->children.back() != body) return true;
  auto* opener = dynamic_cast<antlr4::tree::TerminalNode*>(parent->children[parent->children.size() - 2]);
  if (opener == nullptr) return true;
  const size_t next = _input->LA(1);
  switch (opener->getSymbol()->getType()) {
    case LeftBrace: return next == RightBrace;
    case SQUARE_LEFT: return next == SQUARE_RIGHT && arrow_may_end_before(parent, 2);
    default: return true;
  }
}

// Whether the word after 'class' names it: 'extends' and 'implements' begin a heritage clause.
bool class_is_named() {
  const antlr4::Token* name = _input->LT(2);
  if (_input->LA(1) != CLASS || name == nullptr || name->getType() != ID) return true;
  const std::string text = name->getText();
  return text != "extends" && text != "implements";
}

// Whether ': asserts' and a name come next: the word is a type's name anywhere else.
bool asserts_a_name() {
  return _input->LA(1) == COLON && _input->LA(2) == ID && _input->LA(3) == ID && _input->LT(2)->getText() == "asserts";
}

// A parenthesised body's tail ends where the arrow holding it may end.
bool paren_body_may_end(antlr4::ParserRuleContext* tail) {
  if (tail == nullptr || tail->getRuleIndex() != RuleParen_body_tail) return true;
  return arrow_may_end_before(dynamic_cast<antlr4::ParserRuleContext*>(tail->parent), 1);
}

// ']' is also an ordinary token of a body, so an arrow body opened by '[' could end at any
// of them, and a parenthesised body could end after its ')' or go on. Where the arrow stands
// in a call that needs a given token after it (a test call's ')', the ',' or ')' of a
// wrapped function), ending the body before any other token fails at once; the full stage
// sees that and reads on, the fast stage does not and gives up the whole file. Answering
// false exactly there, and nowhere else, keeps the trees. The token after the body is LA(at).
bool arrow_may_end_before(antlr4::ParserRuleContext* block, ssize_t at) {
  const size_t after = _input->LA(at);
  for (;;) {
    if (block == nullptr || block->getRuleIndex() != RuleCode_body_block) return true;
    auto* arrow = dynamic_cast<antlr4::ParserRuleContext*>(block->parent);
    if (arrow == nullptr) return true;
    auto* holder = dynamic_cast<antlr4::ParserRuleContext*>(arrow->parent);
    if (holder == nullptr) return true;
    switch (arrow->getRuleIndex()) {
      case RuleFat_arrow_lambda:
        // new X(params => body): the block of 'new' needs its ')' next.
        return holder->getRuleIndex() != RuleCode_body_block || after == RightParen;
      case RuleFat_arrow_function:
        break;
      default:
        return true;
    }
    switch (holder->getRuleIndex()) {
      case RuleCode_body_block:  // an arrow returning an arrow: what follows the outer one
        block = holder;
        continue;
      case RuleTest_description:
      case RuleGeneral_bdd_test_declaration:
      case RuleTest_setup_tear_down_body:
        return after == RightParen;
      case RuleWrapped_function_body_part: {
        // ',' or the closing ')', or the start of a further part: an arrow or a block. A '('
        // starts a further part only as an arrow's parameters; otherwise it calls what the
        // body has so far ('() => (f)(x)'), and the body goes on.
        // A name starts a further part only as an arrow's one parameter.
        static const size_t comma = literal_token("','");
        if (after == LeftParen) return parenthesis_opens_arrow(at);
        if (after == ID || after == TEST || after == IT || after == DESCRIBE || after == BeforeEach ||
            after == AfterEach) {
          const size_t next = _input->LA(at + 1);
          return next == FAT_ARROW || next == COLON;
        }
        return after == comma || after == RightParen || after == ASYNC || after == LeftBrace;
      }
      default:
        return true;
    }
  }
}

// Whether the '(' at LA(at) is followed, after its matching ')', by '=>' or by the ':' of a
// return type: the parameters of an arrow function.
bool parenthesis_opens_arrow(ssize_t at) {
  int depth = 0;
  for (ssize_t i = at;; ++i) {
    const size_t t = _input->LA(i);
    if (t == antlr4::Token::EOF) return false;
    if (t == LeftParen) ++depth;
    if (t == RightParen && --depth == 0) {
      const size_t next = _input->LA(i + 1);
      return next == FAT_ARROW || next == COLON;
    }
  }
}

// The first operand of a union ('A | B' in a parameter type) takes a further '|' name only
// when another '|' or '&' follows that name, which the union then takes; otherwise the
// union is left without its separator. Told to prediction for the same reason as above.
bool union_operand_may_grow() {
  auto* type_node = _ctx != nullptr ? dynamic_cast<antlr4::ParserRuleContext*>(_ctx->parent) : nullptr;
  auto* union_node = type_node != nullptr ? dynamic_cast<antlr4::ParserRuleContext*>(type_node->parent) : nullptr;
  if (union_node == nullptr || type_node->getRuleIndex() != RuleSingle_type_spec ||
      union_node->getRuleIndex() != RuleUnion_types || union_node->children.size() != 1) {
    return true;
  }
  static const size_t readonly = literal_token("'readonly'");
  static const size_t less = literal_token("'<'");
  static const size_t greater = literal_token("'>'");
  static const size_t brackets = literal_token("'[]'");
  static const size_t bar = literal_token("'|'");
  static const size_t ampersand = literal_token("'&'");
  ssize_t i = 2;  // LA(1) is the '|'
  if (_input->LA(i) == readonly) ++i;
  if (_input->LA(i) == QUESTION_MARK) ++i;
  while (_input->LA(i) == TYPE_OPERATOR) ++i;
  const size_t name = _input->LA(i);
  if (name != ID && name != SCOPED_NAME && name != DOLLAR && name != LITERAL && name != SINGLE_LITERAL &&
      name != INTEGER && name != BACKTICK_TEMPLATE) {
    return true;
  }
  ++i;
  if (_input->LA(i) == less) {  // type arguments
    int depth = 0;
    do {
      const size_t t = _input->LA(i++);
      if (t == less) ++depth;
      if (t == greater) --depth;
      if (t == antlr4::Token::EOF) return true;
    } while (depth > 0);
  }
  for (;;) {  // '[]' and '[' name ']' suffixes (a name or a literal)
    if (_input->LA(i) == brackets) {
      ++i;
    } else if (_input->LA(i) == SQUARE_LEFT && _input->LA(i + 2) == SQUARE_RIGHT) {
      i += 3;
    } else {
      break;
    }
  }
  const size_t after = _input->LA(i);
  return after == bar || after == ampersand;
}
}

// --- program structure

translationunit : expression* EOF ;

expression : test_declaration | function_declaration | class_block | top_level_block_statement | anything ;

function_level_expressions : block_expression* EOF ;

// A class inside braces (a namespace or module block) is a class scope as at top level.
block_expression
    : test_declaration | function_declaration | class_block | member_function | top_level_block_statement
    | keyword_property_function | anything
    ;

anything : ~( LeftBrace | RightBrace ) ;

// --- classes

// The head (extends and implements clauses, type parameters) never holds the closing tag of
// markup: the word class in the text of a Vue template or JSX is no class.
// 'class extends Base {' and 'class implements I {' name no class: such a class is read as
// braces are, as 'class {' is.
class_block : {class_is_named()}? CLASS class_name class_head_token*? LeftBrace class_body*? RightBrace ;

class_name : ID ;

// A class body holds no statements, so a member may bear the name of one ('catch(f) {',
// 'if(a) {'); a block among statements cannot tell the two, so the rule stands here alone.
class_body : member_function | class_block_statement | keyword_member_function | anything ;

// Type parameters may stand between a member's name and its parameters; a field may carry a
// type before the arrow function it holds, and that type never names the member.
member_function
    : member_function_name generic_type? function_scope
    | member_function_name ASSIGN generic_type? fat_arrow_function
    | member_function_name QUESTION_MARK? COLON typescript_type ASSIGN generic_type? fat_arrow_function
    ;

// A computed name ('[Symbol.iterator]') is named by its brackets' text. The words of tests
// ('test', 'it', ...), quoted texts ('"object?"(value) {') and numbers ('0x1f() {') name members
// as any name does.
member_function_name
    : 'get' identifier | 'set' identifier | 'get' | 'set' | NEW
    | ( ID | TEST | IT | DESCRIBE | BeforeEach | AfterEach | LITERAL | SINGLE_LITERAL | INTEGER )
    | ( 'get' | 'set' )? computed_member_name | 'readonly' | 'is'
    ;

// Braces in a class body outside its members: a field's object ('handlers = { [Cmd.Open]: () =>
// {...}, plain() {...} }', also as a call's argument), a field's object type, a static block.
// Read as plain tokens here; the listener reads an inside that may hold functions again as
// braces outside functions (function_level_expressions), so that no choice elsewhere in the
// grammar meets the forms of functions among a class body's braces.
class_block_statement : LeftBrace class_block_statement_content*? RightBrace ;

class_block_statement_content : class_block_statement | anything ;

top_level_block_statement : LeftBrace block_expression*? RightBrace ;

// --- tests

test_declaration : test_description | general_bdd_test_declaration | jasmine_test_declaration | test_setup_tear_down ;

test_description : DESCRIBE LeftParen test_description_name ',' fat_arrow_function RightParen SEMICOLON? ;

general_bdd_test_declaration : test_declarator LeftParen test_name ',' fat_arrow_function RightParen SEMICOLON? ;

jasmine_test_declaration : IT LeftParen test_name ',' lambda_function RightParen ;

test_declarator : ( TEST | IT ) ;

test_name : ( LITERAL | SINGLE_LITERAL ) ;

test_description_name : ( LITERAL | SINGLE_LITERAL ) ;

test_setup_tear_down : setup_tear_down_name LeftParen test_setup_tear_down_body RightParen ;

setup_tear_down_name : ( BeforeEach | AfterEach ) ;

test_setup_tear_down_body : fat_arrow_function | lambda_function ;

// --- function declarations

// A function assigned to a member named by an expression ('pp[Symbol.iterator] = function',
// "Controller.prototype['break'] = function") is named by the whole target; a class field
// named by one alone ('[key] = function (a) {', read from its own lines) by its brackets.
function_declaration
    : property_label? ASYNC? FUNCTION function_name generic_type? function_scope
    | function_name computed_member_name? ASSIGN ASYNC? FUNCTION function_scope
    | function_name computed_member_name? ASSIGN fat_arrow_function
    | EXPORT function_name generic_type? ASYNC? FUNCTION function_scope
    | function_name COLON ASYNC? FUNCTION function_scope
    | function_name COLON fat_arrow_function
    | function_name function_scope
    | function_name ASSIGN function_decorator LeftParen wrapped_function_body RightParen
    | callback_function_name ',' fat_arrow_function
    | function_name ASSIGN generic_type fat_arrow_function
    | computed_member_name COLON ASYNC? FUNCTION function_scope
    | computed_member_name COLON fat_arrow_function
    | computed_member_name ASSIGN ASYNC? FUNCTION function_scope
    ;

property_label : ID COLON ;

function_decorator : ( ID | SCOPED_NAME ) ;

// The words the lexer keeps for tests and accessors are names too ('function test(data) {',
// 'set: (stats, key) => {', 'const get = (k) => {'): a test call has a quoted name and ','
// where a parameter list has none. One set of tokens, so that every prediction passing
// through a name follows one path for it, not one per word.
function_name : ( ID | TEST | IT | DESCRIBE | BeforeEach | AfterEach | 'get' | 'set' ) | SCOPED_NAME | ID return_type | LITERAL | SINGLE_LITERAL ;

callback_function_name : ( LITERAL | SINGLE_LITERAL ) ;

lambda_function : ASYNC? FUNCTION function_scope ;

wrapped_function_body_part : fat_arrow_function | top_level_block_statement ;

wrapped_function_body_parts : wrapped_function_body_part | wrapped_function_body_parts ',' wrapped_function_body_part ;

wrapped_function_body : wrapped_function_body_parts+ ;

// --- arrow functions and function scopes

fat_arrow_function : ASYNC? fat_arrow_arg_list FAT_ARROW code_body_block ;

// A return type follows only a parenthesised list: after a lone name, ':' and a name are a
// property's label and an arrow's parameter ("default: 'click', validator: v => [...]" is
// the property validator, not an arrow after the text 'click').
fat_arrow_arg_list : identifier | LeftParen function_definition_params_list? RightParen return_type? ;

// A further arrow function (a curried arrow, with or without type parameters) comes before
// the parenthesised forms: its parameter list would read as a parenthesised body otherwise,
// and the arrow that holds the real body would be lost. A parenthesised body pairs its
// brackets and may go on as an expression ('(f)(x)', '(a) + (b)') where the arrow stands in a
// call; elsewhere it ends at its ')'.
code_body_block
    : LeftBrace function_body RightBrace
    | SQUARE_LEFT function_body SQUARE_RIGHT
    | fat_arrow_function
    | ASYNC? generic_type fat_arrow_function
    | LeftParen LeftBrace function_body RightBrace RightParen
    | LeftParen paren_body RightParen paren_body_tail
    | new_object_creation LeftParen fat_arrow_lambda RightParen
    | '[]'
    ;

new_object_creation : NEW ID ;

fat_arrow_lambda : function_definition_params_list FAT_ARROW code_body_block ;

function_scope : LeftParen function_definition_params_list? RightParen return_type? LeftBrace function_body RightBrace ;

// --- parameters

// An assertion signature ('): asserts value is T {', '): asserts condition {') names the
// parameter it narrows before its type.
// A conditional type ('T extends string ? 1 : 2', 'T extends Promise<infer U> ? U : T') is a
// return type as any other.
return_type : COLON typescript_type | {asserts_a_name()}? COLON ID ID ( 'is' typescript_type )? | COLON conditional_type ;

function_definition_params_list : rec_function_definition_params_list ','? ;

rec_function_definition_params_list
    : function_param
    | rec_function_definition_params_list ( ',' | SEMICOLON ) function_param
    ;

// A default value is a run of tokens and bracket groups up to the ',' or closer that ends
// the parameter (default_value), so a default may hold calls with arguments, arrays, objects
// and arrow functions, and where it ends is told by one token. A parameter typed as a
// function returning an object type ('(h: H) => {s: S}') fits both the function-type and the
// higher-order form, which is settled only at the end of the enclosing function.
function_param
    : param_names
    | param_names ASSIGN default_value
    | param_names QUESTION_MARK? COLON type_spec default_arg_value?
    | 'new()' QUESTION_MARK? COLON type_spec default_arg_value? SEMICOLON?
    | '...' function_param
    | param_names COLON hof_type
    | parameter_decorator function_param
    ;

// Each visibility may come with 'readonly' (parameter properties of a constructor), and with
// 'override' before it.
access_modifier
    : 'public' 'readonly' | 'private' 'readonly' | 'protected' 'readonly' | 'public' | 'private' | 'protected' | 'readonly'
    | ( 'public' | 'private' | 'protected' )? override_modifier 'readonly'?
    ;

// 'async' is a keyword only before a function: a parameter may bear the name ('(async, generator)').
param_names : access_modifier? DOLLAR? identifier | DOLLAR | destructuring_param | array_destructuring_param | ASYNC ;

identifier : ( TEST | IT | DESCRIBE | BeforeEach | AfterEach | ID | 'get' | 'set' ) ;

destructuring_param : LeftBrace parameter_object_content* RightBrace ;

parameter_object_content : destructuring_param | ~( LeftBrace | RightBrace ) ;

hof_type : type_spec FAT_ARROW type_spec ;

default_arg_value : ASSIGN default_value ;

type_spec
    : typescript_type
    | LeftBrace rec_function_definition_params_list RightBrace
    | LeftParen rec_function_definition_params_list RightParen
    ;

// --- types

simple_type : simple_type_type_name | simple_type {union_operand_may_grow()}? '|' simple_type_type_name ;

// A named, generic or literal type ('N', 42), after 'readonly' and the type operators keyof
// and typeof, with array and indexed-access suffixes.
simple_type_type_name
    : DOLLAR
    | 'readonly'? TYPE_OPERATOR* ( generic_args | a_type_name | literal_type ) ( '[]' | SQUARE_LEFT ( a_type_name | literal_type ) SQUARE_RIGHT )*?
    ;

a_type_name : ( ID | SCOPED_NAME ) ;

typescript_type : union_types | single_type_spec | function_type ;

// A parenthesised type takes indexed access as a named one does ('(A | B)["k"]').
single_type_spec
    : 'readonly'? tuple_type '[]'*
    | simple_type
    | 'readonly'? LeftParen typescript_type RightParen '[]'* ( SQUARE_LEFT ( a_type_name | literal_type ) SQUARE_RIGHT '[]'* )*?
    | LeftBrace parameter_object_content* RightBrace '[]'*
    | simple_type_type_name 'is' ( simple_type | predicate_type )
    ;

tuple_type : SQUARE_LEFT tuple_type_args SQUARE_RIGHT ;

tuple_type_args : tuple_element | tuple_type_args ',' tuple_element ;

union_types : single_type_spec ( ( '|' | '&' ) single_type_spec )+ ;

function_type : NEW? generic_type? LeftParen function_definition_params_list? RightParen FAT_ARROW typescript_type ;

return_type_spec_options_list : simple_type | return_type_spec_options_list '|' simple_type ;

generic_type : '<' generic_arg_list '>' index_type_selector*? ;

generic_args : QUESTION_MARK? ( ID | SCOPED_NAME ) generic_type ;

index_type_selector : SQUARE_LEFT ( ID | SCOPED_NAME | INTEGER ) SQUARE_RIGHT ;

// Any tokens, nested type arguments and object types: '<T, OV<T> | R>', '<{ a: A; b: B }>'.
// No brace or ';' outside an object type, so a '<' in code is never read far as a type.
generic_arg : ( ~( '<' | '>' | LeftBrace | RightBrace | SEMICOLON ) | generic_type | LeftBrace parameter_object_content* RightBrace )*? ;

generic_arg_list : generic_arg | generic_arg_list ',' generic_arg ;

// --- function bodies

function_body : function_body_statement*? {function_body_may_end(_ctx)}? ;

// Every form of a declaration pairs its braces (defaults, types and type arguments take
// braces only in pairs), so a local declaration can never run over the '}' that closes the
// block holding it, and the fast stage's choice of one is the full stage's.
function_body_statement : test_declaration | local_nested_functions | block_statement | anything ;

local_nested_functions : function_declaration ;

block_statement : LeftBrace function_body_statement*? RightBrace ;

// --- rules added after the ones above, so that their rule numbers stay

// The tokens of a default value: everything up to a ',', ';' or closer that stands outside
// the value's own brackets, with its brackets paired. After 'new' and a name, '<' opens type
// arguments, whose ',' ends nothing ('seen = new Map<string, true>()').
default_value : default_value_part+ ;

// The comparison and logical operators are named here (and so are tokens of their own, as
// '&&' and '||' were before): any other token but a separator or a bracket is one part.
default_value_part
    : NEW a_type_name generic_type
    | bracket_group
    | '&&' | '||' | '==' | '==='
    | ~( ',' | SEMICOLON | '&&' | '||' | '==' | '===' | LeftParen | RightParen | SQUARE_LEFT | SQUARE_RIGHT | LeftBrace | RightBrace )
    ;

bracket_group
    : LeftParen bracket_content* RightParen
    | SQUARE_LEFT bracket_content* SQUARE_RIGHT
    | LeftBrace bracket_content* RightBrace
    ;

bracket_content : bracket_group | ~( LeftParen | RightParen | SQUARE_LEFT | SQUARE_RIGHT | LeftBrace | RightBrace ) ;

array_destructuring_param : SQUARE_LEFT ( array_destructuring_param | destructuring_param | ~( SQUARE_LEFT | SQUARE_RIGHT | LeftBrace | RightBrace ) )* SQUARE_RIGHT ;

// One element of a tuple type: a type, optionally named and optional, or a spread ('...A').
tuple_element : '...'? ( identifier QUESTION_MARK? COLON )? typescript_type ;

literal_type : LITERAL | SINGLE_LITERAL | INTEGER | BACKTICK_TEMPLATE ;

computed_member_name : SQUARE_LEFT ( computed_member_name | ~( SQUARE_LEFT | SQUARE_RIGHT | LeftBrace | RightBrace ) )+ SQUARE_RIGHT ;

class_head_token : ~( LeftBrace | RightBrace | OBVIOUS_HTML_CLOSE_TAG ) ;

// The inside of a parenthesised arrow body: its own brackets paired, functions and tests
// found as in a braced body.
paren_body : paren_body_statement* ;

paren_body_statement
    : test_declaration
    | local_nested_functions
    | block_statement
    | bracket_group
    | ~( LeftParen | RightParen | SQUARE_LEFT | SQUARE_RIGHT | LeftBrace | RightBrace )
    ;

// What a parenthesised body goes on with, up to the ',' or closer of the call that holds the
// arrow; empty where nothing needs more.
paren_body_tail : default_value_part*? {paren_body_may_end(_ctx)}? ;

// A decorator of a parameter ('@Inject(TOKEN) private token: string').
parameter_decorator : AT ( ID | SCOPED_NAME ) bracket_group? ;

// A member named by a statement's keyword. No statement takes such a keyword before ':' or
// before an empty '()', so an object's 'for: function () {' and 'while() {' are members
// wherever they stand; with parameters, only a class body tells them from statements. The
// object's forms are looked for in braces outside functions alone, where an inner function
// is recorded: in a function's body every 'if' would need a prediction of its own.
keyword_member_name : IF | FOR | WHILE | CATCH ;

keyword_property_function
    : keyword_member_name COLON ASYNC? FUNCTION function_scope
    | keyword_member_name COLON fat_arrow_function
    | keyword_member_name parameterless_scope
    ;

keyword_member_function
    : keyword_member_name generic_type? function_scope
    | keyword_member_name ASSIGN generic_type? fat_arrow_function
    ;

parameterless_scope : LeftParen RightParen return_type? LeftBrace function_body RightBrace ;

// What a type predicate narrows to besides a named type: a function type ('value is (...args:
// any[]) => any'), an object type ('source is { lift: L }'), a parenthesised or a tuple type.
predicate_type
    : function_type
    | LeftBrace parameter_object_content* RightBrace '[]'*
    | 'readonly'? LeftParen typescript_type RightParen '[]'*
    | 'readonly'? tuple_type '[]'*
    ;

// A conditional type: a type, the word 'extends' (no other valid type has a name there), the
// type it is checked against (which may 'infer' names inside its type arguments), and the two
// types it may be, either of which may be conditional in turn.
conditional_type : typescript_type ID typescript_type QUESTION_MARK conditional_branch COLON conditional_branch ;

conditional_branch : conditional_type | typescript_type ;

// The word 'override' of a parameter property (no other valid parameter has two names).
override_modifier : ID ;

// --- lexer: literals, regular expressions and comments are single tokens or skipped, so
// their braces never reach the parser; every other character is ANY_CHAR.

fragment ESCAPED : '\\\\' | '\\\u0022' ;
LITERAL : '\u0022' ( ESCAPED | ~[\n\r] )*? '\u0022' ;

fragment ESCAPED_SINGLE : '\\\\' | '\\\'' ;
SINGLE_LITERAL : '\'' ( ESCAPED_SINGLE | ~[\n\r] )*? '\'' ;

// Keeps the slash of a closing markup tag (JSX, Vue templates) from opening a REGEX; a
// component's name may hold letters beyond ASCII ('</Größe>').
OBVIOUS_HTML_CLOSE_TAG : '</' ( [A-Za-z] | WIDE_LETTER )+ ;

// Recognised by shape and by the token before it: after an operand a '/' divides.
REGEX : {regex_may_start()}? '/' CODE_REGEX_BODY '/' ;

// A backslash escapes a backtick and a backslash: `\\` is one template holding one backslash.
fragment ESCAPED_BACKTICK : '\\\\' | '\\\u0060' ;
// Matched up to the first backtick on its line, or as the lone backtick: read_template then
// reads on across line breaks and past templates inside substitutions, and a lone backtick
// that opens no template is a plain character.
BACKTICK_TEMPLATE : '\u0060' ( ( ESCAPED_BACKTICK | ~[\n\r] )*? '\u0060' )? {read_template();} ;

LITERAL_CHAR : '\'' . '\'' -> skip ;

ASSIGN : '=' ;
NEW : 'new' ;
ASYNC : 'async' ;
VAR : 'var' ;
FUNCTION : 'function' '*'? ;
EXPORT : 'export' ;
CLASS : 'class' ;
DOLLAR : '$' ;
RETURN : 'return' ;
TEST : 'test' ;
IT : 'it' ;
DESCRIBE : 'describe' ;
BeforeEach : 'beforeEach' ;
AfterEach : 'afterEach' ;
FAT_ARROW : '=>' ;
COLON : ':' ;
QUESTION_MARK : '?' ;
SQUARE_LEFT : '[' ;
SQUARE_RIGHT : ']' ;
LeftParen : '(' ;
RightParen : ')' ;
LeftBrace : '{' ;
RightBrace : '}' ;
SEMICOLON : ';' ;

Whitespace : [\t ]+ -> skip ;
BlockComment : '/*' .*? '*/' -> skip ;
LineComment : '//' ~[\n\r]* -> skip ;
NEWLINE : '\r'? '\n' -> skip ;

IF : 'if' ;
// Never produced: each alternative is matched by an earlier rule. It keeps its type number.
OPERATORS : '&&' | '||' | QUESTION_MARK ;
CASE : 'case' ;
FOR : 'for' ;
WHILE : 'while' ;
CATCH : 'catch' ;
THROW : 'throw' ;
SWITCH : 'switch' ;

// '$' is a letter of names ('curry$', 'exports$1', '$refs'); alone it is DOLLAR, which comes first.
// Names take letters beyond ASCII too ('berechneGröße').
ID : ( [$A-Z_a-z] | WIDE_LETTER ) ( [$0-9A-Z_a-z] | WIDE_LETTER )* ;
SCOPER : '.' ;
SCOPED_NAME : ID ( SCOPER ID )+ ;
// A number with the letters and digits that spell it ('0x1f', '1e5', '10n', '1_000').
INTEGER : [0-9] [0-9A-Z_a-z]* ;

ANY_CHAR : . ;

// Never matched by itself (ID comes first): the names keyof and typeof are given this type
// as they are emitted, so that every other token keeps its number.
TYPE_OPERATOR : 'keyof' | 'typeof' ;

// Never matched by itself (ANY_CHAR comes first): '@' is given this type as it is emitted.
AT : '@' ;

// Never matched by itself (the literal '<' comes first): a piece of markup, from a '<' or a
// '}' on, is given this type as it is emitted (markup_pieces.hpp).
MARKUP : [<] ;
