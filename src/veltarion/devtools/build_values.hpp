#pragma once

// Facts fixed when the executable is built (see cmake/BuildInfo.cmake).
namespace veltarion::devtools::build_values {
extern const char* const kSha;        // 40 hexadecimal digits of the source revision
extern const char* const kTimestamp;  // build date, YYYY-MM-DD
extern const char* const kOsName;     // operating system of the build host
extern const char* const kArch;       // processor architecture of the build host
extern const char* const kVersion;    // version of the program
extern const char* const kTarget;     // build target ("vx-ide")
// The build target's release list as edn text, newest first; nullptr when the target has none.
extern const char* const kReleaseListEdn;
}  // namespace veltarion::devtools::build_values
