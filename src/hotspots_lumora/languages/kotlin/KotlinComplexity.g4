// The decision points of a Kotlin text, one token at a time: loops, exception paths and
// jumps, conditionals (the elvis operator included) and the short-circuit operators. Every
// other token is `anything`, so no input is a syntax error.
grammar KotlinComplexity;

options { superClass = InterruptibleParser; }

@parser::header {
#include "hotspots_lumora/languages/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

import KotlinSharedRulesLexer;

method : expression* EOF ;

expression : complexity | anything ;

complexity : loops | paths | conditionals | branches ;

anything : . ;

loops : FOR | FOREACH | WHILE ;

paths : CATCH | THROW | CONTINUE | BREAK ;

conditionals : IF | WHEN | NULL_COALESCING | OPERATORS ;

branches : AND | OR ;
