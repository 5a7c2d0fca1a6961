#pragma once

// The start of every parse with the full Kotlin grammar (function scan, arguments, cohesion),
// and the types of the grammar's literals the scans read.

#include <cstddef>

#include <antlr4-runtime.h>

#include "KotlinParser.h"

namespace hotspots_lumora::languages {

// The token type of '=' in the full grammar (quoted literals are numbered in grammar order).
inline constexpr std::size_t kKotlinEquals = generated::KotlinParser::T__7;
inline constexpr std::size_t kKotlinDot = generated::KotlinParser::T__3;
inline constexpr std::size_t kKotlinBangs = generated::KotlinParser::T__22;        // '!!'
inline constexpr std::size_t kKotlinLeftSquare = generated::KotlinParser::T__23;   // '['
inline constexpr std::size_t kKotlinRightSquare = generated::KotlinParser::T__24;  // ']'

generated::KotlinParser::TranslationunitContext* kotlin_translationunit(generated::KotlinParser& parser);

}  // namespace hotspots_lumora::languages
