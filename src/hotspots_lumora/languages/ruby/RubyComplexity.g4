// The decision points of one Ruby function: every loop keyword (and .each), raise, and
// every conditional keyword or logical operator is one complexity node; every other token
// passes one at a time.
grammar RubyComplexity;

options { superClass = InterruptibleParser; contextSuperClass = BlockAllocatedContext; }

@lexer::header {
#include "hotspots_lumora/languages/ruby/ruby_keyword_label.hpp"
using hotspots_lumora::languages::ruby_label_may_end;
}

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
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

// A word after a dot is a method name, keywords included (`x.if`, `y.while`, `range.end`, and
// on the next line after a trailing dot, `specs.` / `for(deps)`): no decision. A name that
// begins with each (`.each`, `.each_with_index`, and `x.` / `each` after a trailing dot) is the
// one loop a call makes, one token that the name after the dot does not outgrow.
DOT_EACH : '.' ( [ \t]* ( '\r' '\n'? | '\n' ) [ \t]* )? 'each' ( [0-9A-Za-z_] | NON_ASCII )* [!?]? ;

DOT_NAME : '.' ( [ \t]* ( '\r' '\n'? | '\n' ) [ \t]* )? ( [A-Za-z_] | NON_ASCII ) ( [0-9A-Za-z_] | NON_ASCII )* [!?]? ;
