// The decision points of one Ruby function: every loop keyword (and .each), raise, and
// every conditional keyword or logical operator is one complexity node; every other token
// passes one at a time.
grammar RubyComplexity;

options { superClass = InterruptibleParser; }

@parser::header {
#include "hotspots_lumora/languages/interruptible_parser.hpp"
using hotspots_lumora::languages::InterruptibleParser;
}

import RubySharedRulesLexer;

method : expression* EOF ;

expression : complexity | anything ;

complexity : loops | paths | conditionals ;

anything : . ;

loops : UNTIL | WHILE | FOR | DOT_EACH ;

paths : RAISE ;

conditionals : SINGLE_LINE_IF | IF | ELSEIF | ELSE | UNLESS | CASE | WHEN | LOGICAL_OPERATORS ;
