# Mends generated parser sources that do not compile as generated.
# A grammar rule named `exception` generates an accessor that hides the runtime's
# ParserRuleContext::exception member; qualify the member where the generated code assigns it.
file(GLOB _sources "${DIR}/*.cpp")
foreach(_f IN LISTS _sources)
  file(READ "${_f}" _text)
  string(FIND "${_text}" "_localctx->exception" _at)
  if(NOT _at EQUAL -1)
    string(REPLACE "_localctx->exception" "_localctx->ParserRuleContext::exception" _text "${_text}")
    file(WRITE "${_f}" "${_text}")
  endif()
endforeach()
