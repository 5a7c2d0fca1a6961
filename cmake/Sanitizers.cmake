# -DVX_SANITIZE=address,undefined or -DVX_SANITIZE=thread
#
# The sanitizer flags go to the hand-written code only. The parsers ANTLR generates for the
# grammars are most of the tree's compile time and none of its hand-written logic; left with
# exactly the normal flags, a sanitized tree takes them from the compiler cache of a normal
# build, and only our own code compiles anew. -DVX_SANITIZE_GENERATED=ON instruments them too.
# Every program is linked with the sanitizer's runtime either way.
option(VX_SANITIZE_GENERATED "Build the ANTLR-generated parsers with the sanitizers too" OFF)
set(VX_SANITIZE_FLAGS "")
if(VX_SANITIZE)
  string(REPLACE "," ";" _vx_sanitizers "${VX_SANITIZE}")
  foreach(_s IN LISTS _vx_sanitizers)
    if(NOT _s MATCHES "^(address|undefined|thread|leak)$")
      message(FATAL_ERROR "Unknown sanitizer '${_s}' in VX_SANITIZE")
    endif()
  endforeach()
  if("thread" IN_LIST _vx_sanitizers AND "address" IN_LIST _vx_sanitizers)
    message(FATAL_ERROR "thread and address sanitizers cannot be combined")
  endif()
  set(VX_SANITIZE_FLAGS "-fsanitize=${VX_SANITIZE}" -fno-omit-frame-pointer)
  if("undefined" IN_LIST _vx_sanitizers)
    list(APPEND VX_SANITIZE_FLAGS -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${VX_SANITIZE_FLAGS})
  add_link_options(${VX_SANITIZE_FLAGS})
endif()

# Takes the sanitizer flags back out of a target's compile options (they come from the
# directory) unless VX_SANITIZE_GENERATED asks for them: for the generated parser libraries.
function(vx_unsanitized_compile target)
  if(NOT VX_SANITIZE_FLAGS OR VX_SANITIZE_GENERATED)
    return()
  endif()
  get_target_property(_opts ${target} COMPILE_OPTIONS)
  if(_opts)
    list(REMOVE_ITEM _opts ${VX_SANITIZE_FLAGS})
    set_property(TARGET ${target} PROPERTY COMPILE_OPTIONS "${_opts}")
  endif()
endfunction()
