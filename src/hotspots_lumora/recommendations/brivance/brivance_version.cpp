/*
 * Holds the table from canonical language names to minor versions and finds a file's version in
 * it. The file name is first turned into a language name, which is then looked up here; if either
 * step finds nothing, the result is the major version with `minor` absent.
 */
#include "hotspots_lumora/recommendations/brivance/brivance_version.hpp"

#include <array>

#include "hotspots_lumora/recommendations/brivance/supported_languages.hpp"

namespace hotspots_lumora::recommendations::brivance {

namespace {

// Raised when a fix changes what UML model files measure, so their cached results are not
// reused. Kept here rather than with the other minor versions: nothing else reads it.
constexpr int kRsaRteMinorVersion = 6;

// Names are matched exactly, so each must be spelled as `filename_language` returns it. Dialects
// share a constant: raising the ECMAScript one moves five rows at once. Keep the array size equal
// to the row count: a larger size compiles and leaves rows with an empty name and minor 0.
constexpr std::array<LanguageMinorVersion, 32> kLanguageSpecificVersion{{
    {"Python", kPythonMinorVersion},
    {"C#", kCsharpMinorVersion},
    {"Rust", kRustMinorVersion},
    {"Kotlin", kKotlinMinorVersion},
    {"C++", kCppMinorVersion},
    {"Ruby", kRubyMinorVersion},
    {"JavaScript", kEcmaScriptMinorVersion},
    {"TypeScript", kEcmaScriptMinorVersion},
    {"JScript", kEcmaScriptMinorVersion},
    {"React", kEcmaScriptMinorVersion},
    {"Vue.js", kEcmaScriptMinorVersion},
    {"PHP", kPhpMinorVersion},
    {"Erlang", kErlangMinorVersion},
    {"PowerShell", kPowershellMinorVersion},
    {"Dart", kDartMinorVersion},
    {"VB", kVbMinorVersion},
    {"Go", kGoMinorVersion},
    {"Java", kJavaMinorVersion},
    {"Elixir", kElixirMinorVersion},
    {"Clojure", kClojureMinorVersion},
    {"Perl", kPerlMinorVersion},
    {"RSA/RTE Model", kRsaRteMinorVersion},
    {"RSA/RTE Fragment", kRsaRteMinorVersion},
    {"C", kCMinorVersion},
    {"Objective-C", kObjectiveCMinorVersion},
    {"Swift", kSwiftMinorVersion},
    {"Scala", kScalaMinorVersion},
    {"Groovy", kGroovyMinorVersion},
    {"Apex", kApexMinorVersion},
    {"TCL", kTclMinorVersion},
    {"BrightScript", kBrightScriptMinorVersion},
    {"BrighterScript", kBrightScriptMinorVersion},
}};

}  // namespace

std::span<const LanguageMinorVersion> language_specific_version() { return kLanguageSpecificVersion; }

BrivanceVersion brivance_version_for(std::string_view file_name) {
  const auto language = filename_language(file_name);
  if (!language) return {};
  // The first matching row wins; a file recognised as "Go" gets (6, 8).
  for (const auto& row : kLanguageSpecificVersion)
    if (row.language_name == *language) return {kMajorVersion, row.minor};
  return {};
}

}  // namespace hotspots_lumora::recommendations::brivance
