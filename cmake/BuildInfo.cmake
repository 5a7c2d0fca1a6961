# Writes the build facts (revision, date, platform) as a C++ source; keeps the old file
# when nothing changed so the build does not relink needlessly.
execute_process(COMMAND git --no-optional-locks rev-parse HEAD WORKING_DIRECTORY "${SRC}"
  OUTPUT_VARIABLE sha OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT sha MATCHES "^[0-9a-f]+$")
  set(sha "0000000000000000000000000000000000000000")
endif()
string(TIMESTAMP ts "%Y-%m-%d")
if(NOT DEFINED BUILD_TARGET)
  set(BUILD_TARGET "vx-ide")
endif()
# The target's release list, newest first, embedded as its text; absent when the target has none.
set(release_file "${SRC}/resources/${BUILD_TARGET}-version.edn")
if(EXISTS "${release_file}")
  file(READ "${release_file}" release_text)
  set(release_list "R\"vxedn(${release_text})vxedn\"")
else()
  set(release_list "nullptr")
endif()
cmake_host_system_information(RESULT os_name QUERY OS_NAME)
cmake_host_system_information(RESULT arch QUERY OS_PLATFORM)
set(content "// Generated at build time.
namespace veltarion::devtools::build_values {
extern const char* const kSha = \"${sha}\";
extern const char* const kTimestamp = \"${ts}\";
extern const char* const kOsName = \"${os_name}\";
extern const char* const kArch = \"${arch}\";
extern const char* const kVersion = \"${VERSION}\";
extern const char* const kTarget = \"${BUILD_TARGET}\";
extern const char* const kReleaseListEdn = ${release_list};
}  // namespace veltarion::devtools::build_values
")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL content)
  file(WRITE "${OUT}" "${content}")
endif()
