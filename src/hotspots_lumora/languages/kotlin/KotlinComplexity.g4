// The decision points of a Kotlin text, one token at a time but for catch clauses: loops,
// exception paths and jumps, conditionals (the elvis operator included) and the short-circuit
// operators. Every other token is `anything`, so no input is a syntax error. `catch` is a soft
// keyword, a decision only as a try's catch clause: after the '}' of the try block or of the
// clause before it, before the clause's '(' and its parameter, a name and ':' or an annotation
// (blanks, line breaks and comments are no tokens). Elsewhere it is a name ('catch: Int',
// 'x.catch(f)', 'p.catch { }'), a call of it after a block too ('run { }' and 'catch(1)' on
// the next line), whose arguments hold no such parameter.
grammar KotlinComplexity;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

import KotlinSharedRulesLexer;

method : expression* EOF ;

expression : complexity | anything ;

complexity : loops | paths | conditionals | branches ;

anything : . ;

loops : FOR | FOREACH | WHILE ;

paths : catch_clause | THROW | CONTINUE | BREAK ;

catch_clause : RightBrace CATCH LeftParen catch_parameter ;

// The soft keywords the lexer reads as words of their own name a parameter as well (forEach,
// a decision of its own, names none here).
catch_parameter : AT | ( ID | BACKTICKED | DATA | INIT | CONSTRUCTOR | CATCH ) COLON ;

conditionals : IF | WHEN | NULL_COALESCING | OPERATORS ;

branches : AND | OR ;
