# Every library comes from Debian packages (scripts/install-deps).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(CURL REQUIRED)
find_package(fmt REQUIRED)
# The formatting library's headers and settings; its compiled part is built into the programs
# (src/veltarion/util/fmt_compiled.cpp) rather than loaded as a shared library at every start.
add_library(vx_fmt INTERFACE)
target_compile_definitions(vx_fmt INTERFACE $<TARGET_PROPERTY:fmt::fmt,INTERFACE_COMPILE_DEFINITIONS>)
target_include_directories(vx_fmt SYSTEM INTERFACE $<TARGET_PROPERTY:fmt::fmt,INTERFACE_INCLUDE_DIRECTORIES>)
find_package(spdlog REQUIRED)
# The logging library's headers and settings; its compiled part is built into the programs
# (src/veltarion/util/spdlog_compiled.cpp) rather than loaded as a shared library at every start.
add_library(vx_spdlog INTERFACE)
target_compile_definitions(vx_spdlog INTERFACE $<TARGET_PROPERTY:spdlog::spdlog,INTERFACE_COMPILE_DEFINITIONS>)
target_include_directories(vx_spdlog SYSTEM INTERFACE $<TARGET_PROPERTY:spdlog::spdlog,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(vx_spdlog INTERFACE vx_fmt Threads::Threads)
find_package(SQLite3 REQUIRED)
find_package(EXPAT REQUIRED)

pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(LZ4 REQUIRED IMPORTED_TARGET liblz4)
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
pkg_check_modules(MAGIC REQUIRED IMPORTED_TARGET libmagic)
pkg_check_modules(GMPXX REQUIRED IMPORTED_TARGET gmpxx)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)

# Small C libraries whose packages ship a static archive go into the programs themselves: each
# shared library costs every start its loading, its relocations, and a place in the symbol
# lookups of everything loaded after it (these five were a sixteenth of the instructions of
# `vx-ide version`). The rest stay shared: their archives are missing, or they are C++ libraries
# other shared libraries of the programs link against too.
function(vx_link_statically target)
  set(_archives)
  foreach(_name IN LISTS ARGN)
    find_library(_vx_archive_${_name} NAMES "${_name}" NO_CACHE)
    if(NOT _vx_archive_${_name})
      return()
    endif()
    list(APPEND _archives "${_vx_archive_${_name}}")
  endforeach()
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES "${_archives}")
  else()
    set_property(TARGET ${target} PROPERTY IMPORTED_LOCATION "${_archives}")
  endif()
endfunction()
vx_link_statically(PkgConfig::PCRE2 libpcre2-8.a)
vx_link_statically(PkgConfig::LZ4 liblz4.a)
vx_link_statically(PkgConfig::XXHASH libxxhash.a)
vx_link_statically(PkgConfig::GMPXX libgmpxx.a libgmp.a)
vx_link_statically(EXPAT::EXPAT libexpat.a)

# The ANTLR runtime ships no usable imported target on Debian 12; its headers are
# included as SYSTEM headers so their warnings stay out of our builds.
find_path(ANTLR4_RUNTIME_INCLUDE_DIR antlr4-runtime.h PATH_SUFFIXES antlr4-runtime REQUIRED)
find_library(ANTLR4_RUNTIME_LIBRARY NAMES libantlr4-runtime.a antlr4-runtime REQUIRED)
add_library(vx_antlr4_runtime INTERFACE)
target_include_directories(vx_antlr4_runtime SYSTEM INTERFACE "${ANTLR4_RUNTIME_INCLUDE_DIR}")
target_link_libraries(vx_antlr4_runtime INTERFACE "${ANTLR4_RUNTIME_LIBRARY}" Threads::Threads)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # The runtime's umbrella header includes misc/InterpreterDataReader.h, which clang rejects
  # (a defaulted constructor of a member without one); clang builds (fuzzing) use a copy of
  # the umbrella header without it. Nothing here uses interpreter data.
  file(READ "${ANTLR4_RUNTIME_INCLUDE_DIR}/antlr4-runtime.h" _vx_umbrella)
  string(REPLACE "#include \"misc/InterpreterDataReader.h\"" "" _vx_umbrella "${_vx_umbrella}")
  file(WRITE "${CMAKE_BINARY_DIR}/antlr4-compat/antlr4-runtime.h" "${_vx_umbrella}")
  target_include_directories(vx_antlr4_runtime SYSTEM BEFORE INTERFACE "${CMAKE_BINARY_DIR}/antlr4-compat")
endif()

if(VX_BUILD_TESTS OR VX_BUILD_BENCH)
  find_package(GTest REQUIRED)
endif()
if(VX_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# The analysis makes and drops many small objects (parse trees, cache values), and the server
# does so from many threads at once: jemalloc's per-thread caches halve that cost against the C
# library's allocator and keep queue threads from waiting on each other's arenas. Sanitizer and
# fuzz builds keep the allocator their instrumentation brings.
option(VX_JEMALLOC "Link the programs with jemalloc" ON)
if(VX_JEMALLOC AND NOT VX_SANITIZE AND NOT VX_FUZZ)
  pkg_check_modules(JEMALLOC REQUIRED IMPORTED_TARGET jemalloc)
  # Linked in from its position-independent archive where the package has one: the shared
  # library needs the shared C++ runtime, which the loader then mapped and relocated at every
  # start beside the one the programs carry (src/CMakeLists.txt).
  find_library(JEMALLOC_PIC_ARCHIVE NAMES libjemalloc_pic.a HINTS ${JEMALLOC_LIBRARY_DIRS})
  add_library(vx_jemalloc INTERFACE)
  if(JEMALLOC_PIC_ARCHIVE)
    target_link_libraries(vx_jemalloc INTERFACE "${JEMALLOC_PIC_ARCHIVE}" m Threads::Threads ${CMAKE_DL_LIBS})
  else()
    target_link_libraries(vx_jemalloc INTERFACE PkgConfig::JEMALLOC)
  endif()
endif()
