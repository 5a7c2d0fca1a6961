# vx_add_grammar(<name>
#     NAMESPACE <c++ namespace of the generated code>
#     FILES <grammar>.g4 ...        grammars to generate (lexer, parser or combined)
#     [IMPORTS <grammar>.g4 ...]    grammars pulled in with `import`, for dependencies
#     [LIB <dir>]                   where `import` looks (default: folder of the first file)
#     [LINK <targets> ...])         libraries the generated code needs (e.g. the parser base)
#
# Generates C++ listener and visitor code into ${CMAKE_BINARY_DIR}/generated/<name>/ at build
# time and builds it as the static library vx_grammar_<name>. Generated code is never committed.
find_program(ANTLR4_TOOL antlr4 REQUIRED)

function(_vx_grammar_outputs file outdir out_var)
  file(STRINGS "${file}" _decl REGEX "^[ \t]*(lexer[ \t]+|parser[ \t]+)?grammar[ \t]+[A-Za-z0-9_]+[ \t]*;" LIMIT_COUNT 1)
  if(NOT _decl)
    message(FATAL_ERROR "No grammar declaration in ${file}")
  endif()
  string(REGEX MATCH "(lexer|parser)?[ \t]*grammar[ \t]+([A-Za-z0-9_]+)" _m "${_decl}")
  set(_kind "${CMAKE_MATCH_1}")
  set(_gname "${CMAKE_MATCH_2}")
  set(_names)
  if(_kind STREQUAL "lexer")
    list(APPEND _names ${_gname})
  elseif(_kind STREQUAL "parser")
    list(APPEND _names ${_gname} ${_gname}Listener ${_gname}BaseListener ${_gname}Visitor ${_gname}BaseVisitor)
  else()
    list(APPEND _names ${_gname}Lexer ${_gname}Parser ${_gname}Listener ${_gname}BaseListener
                       ${_gname}Visitor ${_gname}BaseVisitor)
  endif()
  set(_outs)
  foreach(_n IN LISTS _names)
    list(APPEND _outs "${outdir}/${_n}.cpp" "${outdir}/${_n}.h")
  endforeach()
  set(${out_var} "${_outs}" PARENT_SCOPE)
endfunction()

function(vx_add_grammar name)
  cmake_parse_arguments(G "" "NAMESPACE;LIB" "FILES;IMPORTS;LINK" ${ARGN})
  if(NOT G_FILES OR NOT G_NAMESPACE)
    message(FATAL_ERROR "vx_add_grammar(${name}) needs NAMESPACE and FILES")
  endif()
  set(outdir "${CMAKE_BINARY_DIR}/generated/${name}")
  set(all_sources)
  set(previous_stamp)
  foreach(g IN LISTS G_FILES)
    get_filename_component(g_abs "${g}" ABSOLUTE)
    list(APPEND abs_files "${g_abs}")
  endforeach()
  if(G_LIB)
    get_filename_component(libdir "${G_LIB}" ABSOLUTE)
  else()
    list(GET abs_files 0 first)
    get_filename_component(libdir "${first}" DIRECTORY)
  endif()
  set(import_abs)
  foreach(i IN LISTS G_IMPORTS)
    get_filename_component(i_abs "${i}" ABSOLUTE)
    list(APPEND import_abs "${i_abs}")
  endforeach()
  # Files are generated one after the other, in the order given, so a parser grammar can
  # read the .tokens file of the lexer grammar listed before it.
  foreach(g_abs IN LISTS abs_files)
    _vx_grammar_outputs("${g_abs}" "${outdir}" outs)
    add_custom_command(
      OUTPUT ${outs}
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${outdir}"
      COMMAND "${ANTLR4_TOOL}" -Dlanguage=Cpp -listener -visitor -Xexact-output-dir
              -package "${G_NAMESPACE}" -lib "${libdir}" -o "${outdir}" "${g_abs}"
      COMMAND "${CMAKE_COMMAND}" -DDIR=${outdir} -P "${CMAKE_SOURCE_DIR}/cmake/AntlrFixup.cmake"
      DEPENDS "${g_abs}" ${import_abs} ${previous_stamp} "${CMAKE_SOURCE_DIR}/cmake/AntlrFixup.cmake"
      WORKING_DIRECTORY "${libdir}"
      COMMENT "ANTLR ${name}: ${g_abs}"
      VERBATIM)
    list(APPEND all_sources ${outs})
    list(GET outs 0 previous_stamp)
  endforeach()
  set(cpp_sources ${all_sources})
  list(FILTER cpp_sources INCLUDE REGEX "\\.cpp$")
  add_library(vx_grammar_${name} STATIC ${cpp_sources})
  target_include_directories(vx_grammar_${name} SYSTEM PUBLIC "${outdir}")
  # The mended sources include the project's helpers for generated code (rule_children.hpp).
  target_include_directories(vx_grammar_${name} PRIVATE "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(vx_grammar_${name} PUBLIC vx_antlr4_runtime ${G_LINK})
  target_compile_options(vx_grammar_${name} PRIVATE -w -Wno-attributes -Wno-deprecated)
  vx_unsanitized_compile(vx_grammar_${name})
endfunction()

# A grammar of a language's folder: its files (and the grammars it imports) named relative to
# the folder, its parser generated into the languages' namespace and linked to vx_core. The
# folder's library (vx_language_library) links every grammar the folder adds.
function(vx_language_grammar name)
  cmake_parse_arguments(L "" "" "IMPORTS" ${ARGN})
  set(files ${L_UNPARSED_ARGUMENTS})
  set(imports ${L_IMPORTS})
  list(TRANSFORM files PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
  list(TRANSFORM imports PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
  vx_add_grammar(${name} NAMESPACE hotspots_lumora::languages::generated FILES ${files} IMPORTS ${imports}
                 LINK vx_core)
  set_property(DIRECTORY APPEND PROPERTY VX_FOLDER_GRAMMARS vx_grammar_${name})
endfunction()

# The library of a language's folder: every .cpp of the folder, with the folder's grammars,
# vx_core and PRIVATE's libraries, linked whole into every program (its static initialisers
# register the language's table rows).
function(vx_language_library lib)
  cmake_parse_arguments(L "" "" "PRIVATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  get_property(grammars DIRECTORY PROPERTY VX_FOLDER_GRAMMARS)
  add_library(${lib} STATIC ${sources})
  target_link_libraries(${lib} PUBLIC ${grammars} vx_core PRIVATE ${L_PRIVATE} vx_warnings)
  set_property(GLOBAL APPEND PROPERTY VX_LANGUAGE_LIBS ${lib})
endfunction()
