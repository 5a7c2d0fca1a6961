#pragma once

// The scoring-model version of a file: the major version alone, or the major version with
// the minor version of the file's language. Cache keys carry it, so raising one language's
// minor version re-analyses only that language's files.

#include <compare>
#include <optional>
#include <span>
#include <string_view>

namespace hotspots_lumora::recommendations::brivance {

inline constexpr int kMajorVersion = 6;

inline constexpr int kPythonMinorVersion = 14;
inline constexpr int kCsharpMinorVersion = 24;
inline constexpr int kRustMinorVersion = 19;
// Raised when a fix changes what Kotlin files measure, so their cached results are not reused.
inline constexpr int kKotlinMinorVersion = 25;
inline constexpr int kCppMinorVersion = 33;
// Raised when a fix changes what Ruby files measure, so their cached results are not reused.
inline constexpr int kRubyMinorVersion = 29;
// Raised when a fix changes what JavaScript/TypeScript files measure, so their cached results
// are not reused.
inline constexpr int kEcmaScriptMinorVersion = 25;
// Raised when a fix changes what PHP files measure, so their cached results are not reused.
inline constexpr int kPhpMinorVersion = 11;
inline constexpr int kErlangMinorVersion = 16;
// Raised when a fix changes what PowerShell files measure, so their cached results are not reused.
inline constexpr int kPowershellMinorVersion = 14;
// Raised when a fix changes what Dart files measure, so their cached results are not reused.
inline constexpr int kDartMinorVersion = 13;
// Raised when a fix changes what Visual Basic files measure, so their cached results are not reused.
inline constexpr int kVbMinorVersion = 10;
inline constexpr int kGoMinorVersion = 8;
// Raised when a fix changes what Java files measure, so their cached results are not reused.
inline constexpr int kJavaMinorVersion = 9;
// Raised when a fix changes what Elixir files measure, so their cached results are not reused.
inline constexpr int kElixirMinorVersion = 16;
// Raised when a fix changes what Clojure files measure, so their cached results are not reused.
inline constexpr int kClojureMinorVersion = 9;
// Raised when a fix changes what Perl files measure, so their cached results are not reused.
inline constexpr int kPerlMinorVersion = 10;
// C and Objective-C files: raised when a fix changes what they measure.
inline constexpr int kCMinorVersion = 31;
inline constexpr int kObjectiveCMinorVersion = 24;
// Raised when a fix changes what Swift files measure, so their cached results are not reused.
inline constexpr int kSwiftMinorVersion = 10;
// Raised when a fix changes what Scala files measure, so their cached results are not reused.
inline constexpr int kScalaMinorVersion = 21;
// Raised when a fix changes what Groovy files measure, so their cached results are not reused.
inline constexpr int kGroovyMinorVersion = 11;
// Raised when a fix changes what Apex files measure, so their cached results are not reused.
inline constexpr int kApexMinorVersion = 7;
// Raised when a fix changes what Tcl files measure, so their cached results are not reused.
inline constexpr int kTclMinorVersion = 10;
// BrightScript and BrighterScript files, read alike: raised when a fix changes what they measure.
inline constexpr int kBrightScriptMinorVersion = 3;

struct LanguageMinorVersion {
  std::string_view language_name;
  int minor;
};

// Canonical language name -> minor version; languages without a row use the major alone.
std::span<const LanguageMinorVersion> language_specific_version();

// 6 alone and the pair (6, 0) are different versions: `minor` absent is the plain form.
struct BrivanceVersion {
  int major = kMajorVersion;
  std::optional<int> minor;

  friend bool operator==(const BrivanceVersion&, const BrivanceVersion&) = default;
};

BrivanceVersion brivance_version_for(std::string_view file_name);

}  // namespace hotspots_lumora::recommendations::brivance
