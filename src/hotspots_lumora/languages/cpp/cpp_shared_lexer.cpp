/*
 * Turns decoded C or C++ text into the tokens of two grammars, the function scan's and the method
 * arguments', through one set of hand-written rules. SharedRules does the reading and takes from
 * CppForms what these languages spell their own way: the type of a name, the line directives, and
 * constants that set the remaining forms. CppForms is static throughout and keeps no state. Its
 * lexer parameter supplies the token numbers, so an entry point picks its numbering just by the
 * generated lexer it names.
 */
#include "hotspots_lumora/languages/cpp/cpp_shared_lexer.hpp"

#include <string_view>
#include <utility>

#include "CppMethodArgumentsLexer.h"
#include "CppMicroLexer.h"
#include "hotspots_lumora/languages/cpp/shared_rules_lexing.hpp"
#include "hotspots_lumora/languages/cpp/unsigned_word.hpp"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"

// The runtime's NOEXCEPT macro would hide the token of the same name.
#undef NOEXCEPT

namespace hotspots_lumora::languages {

namespace {

using namespace shared_rules;

// What the C and C++ token set spells of its own: its keywords (a sign word only where a
// two-word type goes on; the words whose group belongs to a head), '->' a token alone, decimal
// fractions, scoped operator names, character literals kept, raw strings, a run of NULs one
// token, and a byte-order mark opening the text dropped.
template <class L>
struct CppForms {
  static std::size_t name_type(const HandText& s, std::size_t p, std::size_t length) {
    // The types are named through L, so both generated lexers must define each of them or the
    // template does not compile. Some spellings share a type and cannot be told apart by it later:
    // 'foreach' is FOR, 'signed' is UNSIGNED, 'alignas' and 'decltype' are both GROUP_SPECIFIER.
    static constexpr std::pair<std::u32string_view, std::size_t> kWords[] = {
        {U"public", L::PUBLIC},
        {U"protected", L::PROTECTED},
        {U"private", L::PRIVATE},
        {U"defined", L::DEFINED},
        {U"noexcept", L::NOEXCEPT},
        {U"__attribute__", L::GROUP_SPECIFIER},
        {U"__attribute", L::GROUP_SPECIFIER},
        {U"__declspec", L::GROUP_SPECIFIER},
        {U"alignas", L::GROUP_SPECIFIER},
        {U"_Alignas", L::GROUP_SPECIFIER},
        {U"decltype", L::GROUP_SPECIFIER},
        {U"throw", L::THROW},
        {U"class", L::CLASS},
        {U"struct", L::STRUCT},
        {U"namespace", L::NAMESPACE},
        {U"unsigned", L::UNSIGNED},
        {U"signed", L::UNSIGNED},
        {U"TEST_F", L::GOOGLE_TEST},
        {U"TEST", L::GOOGLE_TEST},
        {U"TYPED_TEST_P", L::GOOGLE_TEST},
        {U"TYPED_TEST", L::GOOGLE_TEST},
        {U"TEST_CLASS", L::TEST_CLASS},
        {U"TEST_METHOD", L::TEST_METHOD},
        {U"TEST_METHOD_INITIALIZE", L::TEST_METHOD_INITIALIZE},
        {U"TEST_METHOD_CLEANUP", L::TEST_METHOD_CLEANUP},
        {U"TEST_CLASS_INITIALIZE", L::TEST_CLASS_INITIALIZE},
        {U"TEST_CLASS_CLEANUP", L::TEST_CLASS_CLEANUP},
        {U"TEST_MODULE_INITIALIZE", L::TEST_MODULE_INITIALIZE},
        {U"TEST_MODULE_CLEANUP", L::TEST_MODULE_CLEANUP},
        {U"BR_TEST_CLASS", L::BR_TEST_CLASS},
        {U"BR_TEST_CLASS_INITIALIZE", L::BR_TEST_CLASS_INITIALIZE},
        {U"BR_TEST_CLASS_CLEANUP", L::BR_TEST_CLASS_CLEANUP},
        {U"BR_TEST_METHOD_INITIALIZE", L::BR_TEST_METHOD_INITIALIZE},
        {U"BR_TEST_METHOD_CLEANUP", L::BR_TEST_METHOD_CLEANUP},
        {U"BR_TEST_METHOD", L::BR_TEST_METHOD},
        {U"if", L::IF},
        {U"for", L::FOR},
        {U"foreach", L::FOR},
        {U"while", L::WHILE},
        {U"continue", L::CONTINUE},
        {U"goto", L::GOTO},
        {U"case", L::CASE},
        {U"default", L::DEFAULT},
        {U"catch", L::CATCH},
        {U"return", L::RETURN},
        {U"requires", L::REQUIRES},
    };
    const std::size_t type = keyword_type<L>(kWords, s.text().substr(p, length));
    // 'signed' has the type UNSIGNED too, so this test covers both sign words. It gets the whole
    // text because what follows the word decides; where no two-word type goes on, the word is a
    // plain ID.
    return type == L::UNSIGNED && !sign_word_goes_on(s.text(), p, length) ? std::size_t{L::ID} : type;
  }
  static constexpr std::pair<std::u32string_view, std::size_t> kLineDirectives[] = {
      {U"include", L::INCLUDE}, {U"pragma", L::PRAGMA}, {U"undef", L::UNDEF}};
  // ANTLR numbers a grammar's tokens from 1, so a 0 here cannot be taken for one of L's types.
  static constexpr std::size_t kArrow = L::ARROW, kFloat = L::FLOAT, kScopedOperator = L::SCOPED_OPERATOR,
                               kComma = 0, kCarret = 0, kVerbatimString = 0, kImplementationStart = 0,
                               kImplementationEnd = 0, kByteOrderMark = L::BYTE_ORDER_MARK;
  // Raw strings need a reading of their own: in R"(a"b)" the ordinary string rule would stop at
  // the quote after a and leave the rest to be read as code.
  static constexpr bool kCharLiteralSkipped = false, kRawStrings = true, kNulRuns = true,
                        kScopedNameBeforeOperator = false;
};

// L goes in twice so that the rules and the forms share one numbering; a token name may have
// different numbers in the two generated lexers.
template <class L>
using CppRules = SharedRules<L, CppForms<L>>;

}  // namespace

std::vector<LexedToken> lex_cpp_micro(std::u32string_view chars) {
  return CppRules<generated::CppMicroLexer>::lex(chars);
}

std::vector<LexedToken> lex_cpp_arguments(std::u32string_view chars) {
  return CppRules<generated::CppMethodArgumentsLexer>::lex(chars);
}

}  // namespace hotspots_lumora::languages
