# Mends generated parser sources.
#
# A grammar rule named `exception` generates an accessor that hides the runtime's
# ParserRuleContext::exception member; qualify the member where the generated code assigns it.
#
# Every generated lexer and parser builds its tables (the deserialised ATN and its decision
# states) in a static initialiser, so every program start paid for all the grammars linked in
# and every exit for tearing them down, whether a grammar was used or not. The tables are made
# at the first construction instead, once (a function-local static), so start-up does not grow
# with the number of grammars. The same holds for the names of its rules, tokens, channels and
# modes and the vocabulary made of them, each a vector of strings built at start-up: they are
# filled at the first construction too. Nothing reads them but through a constructed lexer or
# parser (getRuleNames, getVocabulary, ...).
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
  string(FIND "${_text}" "::Initializer::Initializer() {" _ctor)
  if(NOT _ctor EQUAL -1)
    set(_filled "")
    foreach(_name IN ITEMS _ruleNames _channelNames _modeNames _literalNames _symbolicNames)
      string(REGEX MATCH "\nstd::vector<std::string> ([A-Za-z0-9_]+)::${_name} = {" _head "${_text}")
      if(_head)
        set(_owner "${CMAKE_MATCH_1}")
        string(FIND "${_text}" "${_head}" _start)
        string(SUBSTRING "${_text}" ${_start} -1 _rest)
        # The list's items stand on indented lines; its closing brace begins a line.
        string(FIND "${_rest}" "\n};" _end)
        string(LENGTH "${_head}" _head_length)
        math(EXPR _definition_length "${_end} + 3")
        math(EXPR _items_length "${_end} - ${_head_length}")
        string(SUBSTRING "${_rest}" 0 ${_definition_length} _definition)
        string(SUBSTRING "${_rest}" ${_head_length} ${_items_length} _items)
        string(REPLACE "${_definition}" "\nstd::vector<std::string> ${_owner}::${_name};" _text "${_text}")
        string(APPEND _filled "\n  ${_name} = {${_items}\n  };")
      endif()
    endforeach()
    string(REGEX MATCH "\ndfa::Vocabulary ([A-Za-z0-9_]+)::_vocabulary\\(_literalNames, _symbolicNames\\);" _vocabulary
           "${_text}")
    if(_vocabulary AND _filled)
      # Made empty at start-up from two empty lists: its members are constant, so a compiler that
      # follows the standard (clang) refuses its defaulted default constructor.
      string(REPLACE "${_vocabulary}"
             "\ndfa::Vocabulary ${CMAKE_MATCH_1}::_vocabulary{std::vector<std::string>(), std::vector<std::string>()};"
             _text "${_text}")
      # The vocabulary's members are constant, so it is made again in place.
      string(APPEND _filled "\n  _vocabulary.~Vocabulary();\n  new (&_vocabulary) dfa::Vocabulary(_literalNames, _symbolicNames);")
      string(REPLACE "::Initializer::Initializer() {" "::Initializer::Initializer() {${_filled}" _text "${_text}")
      set(_changed TRUE)
    endif()
  endif()
  # A context's accessors find their children by rule index (see rule_children.hpp) rather than
  # by the runtime's two casts per child.
  set(_before "${_text}")
  string(REGEX REPLACE "getRuleContext<([A-Za-z0-9_]+)::([A-Za-z0-9_]+)Context>\\(([^)]*)\\)"
         "hotspots_lumora::languages::rule_child<\\1::\\2Context>(this, \\1::Rule\\2, \\3)" _text "${_text}")
  string(REGEX REPLACE "getRuleContexts<([A-Za-z0-9_]+)::([A-Za-z0-9_]+)Context>\\(\\)"
         "hotspots_lumora::languages::rule_children<\\1::\\2Context>(this, \\1::Rule\\2)" _text "${_text}")
  if(NOT _text STREQUAL _before)
    string(PREPEND _text "#include \"hotspots_lumora/languages/front_end/rule_children.hpp\"\n")
    set(_changed TRUE)
  endif()
  # The tables themselves are static members, made empty at start-up and each torn down at exit
  # through a handler registered at start-up: a dozen a grammar class, some fifteen hundred in a
  # program. They live in raw storage instead, are made where the tables are filled, and are never
  # torn down (the process's end frees them); the header's members become references to that storage.
  set(_made "")
  set(_header_names "")
  foreach(_name IN ITEMS _decisionToDFA _sharedContextCache _atn _serializedATN _ruleNames _tokenNames _channelNames
                         _modeNames _literalNames _symbolicNames _vocabulary)
    string(REGEX MATCH "\n([A-Za-z0-9_:<>, ]+) ([A-Za-z0-9_]+)::${_name};" _definition "${_text}")
    if(_definition)
      set(_type "${CMAKE_MATCH_1}")
      set(_owner "${CMAKE_MATCH_2}")
      set(_storage "${_owner}${_name}_storage")
      string(REPLACE "${_definition}"
             "\nalignas(${_type}) static unsigned char ${_storage}[sizeof(${_type})];\n${_type} &${_owner}::${_name} = *reinterpret_cast<${_type} *>(${_storage});"
             _text "${_text}")
      string(APPEND _made "\n  new (&${_name}) ${_type}();")
      list(APPEND _header_names ${_name})
    endif()
  endforeach()
  if(_made)
    string(FIND "${_text}" "::Initializer::Initializer() {" _ctor)
    if(_ctor EQUAL -1)
      message(FATAL_ERROR "${_f}: static tables without the Initializer that fills them")
    endif()
    string(REPLACE "::Initializer::Initializer() {" "::Initializer::Initializer() {${_made}" _text "${_text}")
    get_filename_component(_stem "${_f}" NAME_WE)
    set(_header "${DIR}/${_stem}.h")
    file(READ "${_header}" _header_text)
    foreach(_name IN LISTS _header_names)
      string(REGEX REPLACE "(\n  static [^;\n&]+) ${_name};" "\\1 &${_name};" _header_text "${_header_text}")
    endforeach()
    file(WRITE "${_header}" "${_header_text}")
    set(_changed TRUE)
  endif()
  if(_changed)
    file(WRITE "${_f}" "${_text}")
  endif()
endforeach()
