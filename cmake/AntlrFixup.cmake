# Mends generated parser sources.
#
# A grammar rule named `exception` generates an accessor that hides the runtime's
# ParserRuleContext::exception member; qualify the member where the generated code assigns it.
#
# Every generated lexer and parser builds its tables (the deserialised ATN and its decision
# states) in a static initialiser, so every program start paid for all the grammars linked in
# and every exit for tearing them down, whether a grammar was used or not. The tables are made
# at the first construction instead, once (a function-local static), so start-up does not grow
# with the number of grammars.
#
# A generated parser asks for its simulator at every prediction through
# getInterpreter<ParserATNSimulator>(), a dynamic_cast that walks the class chain of the
# simulator it was given (the engine's own simulators stand several levels below the runtime's):
# hundreds of instructions a prediction. A parser's simulator is always one (the generated
# constructor makes it, and each replacement derives from it), so the cast is a static one.
file(GLOB _sources "${DIR}/*.cpp")
foreach(_f IN LISTS _sources)
  file(READ "${_f}" _text)
  set(_changed FALSE)
  string(FIND "${_text}" "_localctx->exception" _at)
  if(NOT _at EQUAL -1)
    string(REPLACE "_localctx->exception" "_localctx->ParserRuleContext::exception" _text "${_text}")
    set(_changed TRUE)
  endif()
  string(FIND "${_text}" "getInterpreter<atn::ParserATNSimulator>()" _at)
  if(NOT _at EQUAL -1)
    string(REPLACE "getInterpreter<atn::ParserATNSimulator>()" "static_cast<atn::ParserATNSimulator *>(_interpreter)"
           _text "${_text}")
    set(_changed TRUE)
  endif()
  string(REGEX MATCH "\n([A-Za-z0-9_]+)::Initializer [A-Za-z0-9_]+::_init;" _init "${_text}")
  if(_init)
    set(_class "${CMAKE_MATCH_1}")
    string(REPLACE "${_init}" "\n// Made at the first construction (see the constructor)." _text "${_text}")
    string(REGEX REPLACE "(\n${_class}::${_class}\\([^)]*\\)[^{;]*{)"
           "\\1\n  static ${_class}::Initializer tables;  // once, at the first construction" _text "${_text}")
    set(_changed TRUE)
  endif()
  if(_changed)
    file(WRITE "${_f}" "${_text}")
  endif()
endforeach()
