// The formal arguments of one C# function: the function's text read as function
// declarations (local functions in their bodies included) and single tokens. A function name
// never starts with '~' here, so a finalizer's '~' is part of its signature.
grammar CSharpMethodArguments;

options { superClass = BalancedBlockParser; contextSuperClass = BlockAllocatedContext; }

@parser::header {
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
using hotspots_lumora::languages::BlockAllocatedContext;
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
#include "hotspots_lumora/languages/csharp/csharp_local_function_heads.hpp"
using hotspots_lumora::languages::BalancedBlockParser;
}

import CSharpSharedRulesParser;

singlefunctionscope : expression* EOF ;

expression : function_declaration | anything ;

function_name : ( ID | SCOPED_NAME ) ( '?' | '[]' )* | operator_symbol_name ;
