#pragma once

// The Clojure words and brackets the hand readers agree with the grammar on (the token scan's
// heads, the predictions), as its lexer types them.

#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/lexing/word_table.hpp"
#include "hotspots_lumora/languages/scans/kept_pieces.hpp"

namespace hotspots_lumora::languages::clojure {

using P = generated::ClojureNamedElementsParser;

// The words that head a form with complexity (`complexity_element`).
inline constexpr TableWord kComplexityWords[] = {
    {"if", P::IF},         {"if-let", P::IF_LET},     {"if-not", P::IF_NOT},   {"when", P::WHEN},
    {"when-let", P::WHEN_LET}, {"when-not", P::WHEN_NOT}, {"unless", P::UNLESS}, {"cond", P::COND},
    {"case", P::CASE},     {"doseq", P::DO_SEQ},      {"dotimes", P::DO_TIMES}, {"loop", P::LOOP},
    {"recur", P::RECUR},   {"for", P::FOR},           {"catch", P::CATCH},     {"throw", P::THROW},
    {"finally", P::FINALLY}, {"and", P::AND},         {"or", P::OR},
};

// The brackets, each opener with its closer (opener, closer, opener, closer...): a set ('#{')
// closes as a map does.
inline constexpr TableWord kBracketWords[] = {
    {"(", P::LeftParen},   {")", P::RightParen},  {"[", P::LEFT_SQUARE}, {"]", P::RIGHT_SQUARE},
    {"{", P::LEFT_CURLY}, {"}", P::RIGHT_CURLY}, {"#{", P::SET_CURLY},  {"}", P::RIGHT_CURLY},
};

inline constexpr Brackets<4> kBrackets{{{kBracketWords[0].type, kBracketWords[1].type},
                                        {kBracketWords[2].type, kBracketWords[3].type},
                                        {kBracketWords[4].type, kBracketWords[5].type},
                                        {kBracketWords[6].type, kBracketWords[7].type}}};

}  // namespace hotspots_lumora::languages::clojure
