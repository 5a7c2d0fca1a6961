#include "hotspots_lumora/languages/cpp/cpp_lexers.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "CStyleNestedComplexityLexer.h"
#include "CppConsecutiveAssertionsLexer.h"
#include "CppMethodArgumentsLexer.h"
#include "CppMicroLexer.h"
#include "hotspots_lumora/languages/cpp/cstyle_lexing.hpp"
#include "hotspots_lumora/languages/cpp/shared_rules_lexing.hpp"
#include "hotspots_lumora/languages/cpp/unsigned_word.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"
#include "hotspots_lumora/languages/scans/member_rescan.hpp"

// The runtime's NOEXCEPT macro would hide the token of the same name.
#undef NOEXCEPT

namespace hotspots_lumora::languages {

namespace {

using namespace shared_rules;

using NL = generated::CStyleNestedComplexityLexer;

// The types of the parser rules' literal tokens ('!', '0', '1'), which the lexer tries before
// every rule of its own.
struct LiteralTypes {
  std::size_t bang = 0;
  std::size_t zero = 0;
  std::size_t one = 0;
};

const LiteralTypes& literal_types() {
  static const LiteralTypes types = [] {
    const antlr4::dfa::Vocabulary& vocabulary = lexer_twin<NL>()->getVocabulary();
    return LiteralTypes{literal_token_type(vocabulary, "'!'"), literal_token_type(vocabulary, "'0'"),
                        literal_token_type(vocabulary, "'1'")};
  }();
  return types;
}

// A directive at `p` ('#'): the longest of SHARP and the directive rules.
HandMatch directive(const HandText& s, std::size_t p) {
  const std::size_t q = p + 1 + s.run(p + 1, is_blank);
  HandMatch best{NL::SHARP, q - p};
  const auto take = [&](std::size_t type, std::size_t end, bool skip = false) {
    if (end - p > best.length) best = {type, end - p, skip};
  };
  if (s.starts(q, U"if")) {
    const char32_t after = s.at(q + 2);
    const bool condition = q + 2 < s.size() && (is_blank(after) || after == U'(' || after == U'!');
    take(NL::PRE_PROC_IF, condition ? directive_rest_end(s, q + 3) : q + 2);
  }
  if (s.starts(q, U"ifdef")) take(NL::PRE_PROC_IFDEF, directive_rest_end(s, q + 5));
  if (s.starts(q, U"ifndef")) take(NL::PRE_PROC_IFNDEF, directive_rest_end(s, q + 6));
  if (s.starts(q, U"else")) take(NL::PRE_PROC_ELSE, q + 4);
  if (s.starts(q, U"elif")) take(NL::PRE_PROC_ELIF, directive_rest_end(s, q + 4));
  if (s.starts(q, U"endif")) take(NL::PRE_PROC_ENDIF, q + 5);
  if (s.starts(q, U"define")) take(NL::PRE_PROC_DEFINE, directive_rest_end(s, q + 6), true);
  return best;
}

// A name at `p` (a name's start): a raw string where one begins there, a keyword where the
// whole name spells it, an `if` with `constexpr` or `consteval` after it where that reads
// further than the name.
HandMatch name(const HandText& s, std::size_t p) {
  if (const std::size_t n = raw_string_length(s, p)) return {NL::LITERAL, n};
  const std::size_t length = s.run(p, is_wide_name_part);
  if (s.starts(p, U"if")) {
    const std::size_t constexpr_if = if_then_word(s, p, U"constexpr", false);
    const std::size_t consteval_if = if_then_word(s, p, U"consteval", true);
    const std::size_t keyword = std::max<std::size_t>(2, constexpr_if);
    if (consteval_if > keyword && consteval_if > length) return {NL::IF_CONSTEVAL, consteval_if};
    if (keyword >= length) return {NL::IF, keyword};
    return {NL::ID, length};
  }
  static constexpr std::pair<std::u32string_view, std::size_t> kKeywords[] = {
      {U"else", NL::ELSE}, {U"for", NL::FOR}, {U"while", NL::WHILE}, {U"do", NL::DO}, {U"switch", NL::SWITCH}};
  return {keyword_type<NL>(kKeywords, s.text().substr(p, length)), length};
}

// A branch's likelihood at `p` ('['): `[[likely]]` or `[[unlikely]]`, blanks inside the brackets,
// passed over; any other '[' is a character alone.
HandMatch likelihood(const HandText& s, std::size_t p) {
  if (s.at(p + 1) != U'[') return {NL::ANY_CHAR, 1};
  std::size_t q = p + 2 + s.run(p + 2, is_blank);
  if (s.starts(q, U"likely")) {
    q += 6;
  } else if (s.starts(q, U"unlikely")) {
    q += 8;
  } else {
    return {NL::ANY_CHAR, 1};
  }
  q += s.run(q, is_blank);
  if (!s.starts(q, U"]]")) return {NL::ANY_CHAR, 1};
  return {NL::LIKELIHOOD, q + 2 - p, true};
}

// The nesting lexer's longest match at `p`, its rules in their order.
HandMatch nesting_token(const HandText& s, std::size_t p) {
  static constexpr CStylePunctuation kPunctuation{NL::LEFT_PAREN,    NL::RIGHT_PAREN, NL::OPENING_BRACE,
                                                  NL::CLOSING_BRACE, NL::SEMICOLON,   kCStyleSkipped<NL>};
  if (const HandMatch m = cstyle_punctuation(s, p, kPunctuation); m.length != 0) return m;
  const char32_t c = s.at(p);
  switch (c) {
    case U'!':
      return {literal_types().bang, 1};
    case U'0':
      return {literal_types().zero, 1};
    case U'1':
      return {literal_types().one, 1};
    case U'"':
    case U'\'':
      return cstyle_quoted(s, p, NL::LITERAL, NL::CHAR_LITERAL, NL::ANY_CHAR);
    case U'#':
      return directive(s, p);
    case U'&':
    case U'|':
      return s.at(p + 1) == c ? HandMatch{NL::CONDITIONAL_OPERATORS, 2} : HandMatch{NL::ANY_CHAR, 1};
    case U':':
      return {NL::COLON, 1};
    case U'[':
      return likelihood(s, p);
    default:
      if (is_wide_name_start(c)) return name(s, p);
      return {NL::ANY_CHAR, 1};
  }
}

// What the C and C++ token set spells of its own: its keywords (a sign word only where a
// two-word type goes on; the words whose group belongs to a head), '->' a token alone, decimal
// fractions, scoped operator names, character literals kept, raw strings, and a byte-order mark
// opening the text dropped.
template <class L>
struct CppForms {
  static std::size_t name_type(const HandText& s, std::size_t p, std::size_t length) {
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
    return type == L::UNSIGNED && !sign_word_goes_on(s.text(), p, length) ? std::size_t{L::ID} : type;
  }
  static constexpr std::pair<std::u32string_view, std::size_t> kLineDirectives[] = {
      {U"include", L::INCLUDE}, {U"pragma", L::PRAGMA}, {U"undef", L::UNDEF}};
  static constexpr std::size_t kArrow = L::ARROW, kFloat = L::FLOAT, kScopedOperator = L::SCOPED_OPERATOR,
                               kComma = 0, kCarret = 0, kVerbatimString = 0, kImplementationStart = 0,
                               kImplementationEnd = 0, kByteOrderMark = L::BYTE_ORDER_MARK;
  static constexpr bool kCharLiteralSkipped = false, kRawStrings = true, kScopedNameBeforeOperator = false;
};

template <class L>
using CppRules = SharedRules<L, CppForms<L>>;

using AL = generated::CppConsecutiveAssertionsLexer;

// The longest of `words` the text spells at `p`, or 0.
template <std::size_t N>
std::size_t longest_word(const HandText& s, std::size_t p, const std::u32string_view (&words)[N]) {
  std::size_t best = 0;
  for (const auto w : words)
    if (w.size() > best && s.starts(p, w)) best = w.size();
  return best;
}

constexpr std::u32string_view kCatch2Checks[] = {U"CHECK",           U"CHECK_FALSE",       U"CHECK_NOTHROW",
                                                 U"CHECK_THROWS",    U"CHECK_THROWS_AS",   U"CHECK_THROWS_WITH",
                                                 U"CHECK_THROWS_MATCHES", U"CHECK_THAT"};
constexpr std::u32string_view kCatch2Requires[] = {
    U"REQUIRE",           U"REQUIRE_FALSE",          U"REQUIRE_NOTHROW", U"REQUIRE_THROWS", U"REQUIRE_THROWS_AS",
    U"REQUIRE_THROWS_WITH", U"REQUIRE_THROWS_MATCHES", U"REQUIRE_THAT"};
constexpr std::u32string_view kMsTestAsserts[] = {
    U"Assert::AreEqual", U"Assert::AreNotEqual", U"Assert::AreSame", U"Assert::AreNotSame", U"Assert::IsNull",
    U"Assert::IsNotNull", U"Assert::IsTrue",     U"Assert::IsFalse", U"Assert::Fail",       U"Assert::ExpectException"};

// The assertion grammar's lexer: the assertion words wherever their letters stand (it has no
// names, so MY_ASSERT_EQ holds ASSERT_), the opening parenthesis, the semicolon, strings (raw
// strings among them), one-character literals and comments (those two skipped); every other
// character is a token of its own.
HandMatch assertion_token(const HandText& s, std::size_t p) {
  const auto word = [](std::size_t type, std::size_t length) {
    return length == 0 ? HandMatch{AL::ANY_CHAR, 1} : HandMatch{type, length};
  };
  switch (s.at(p)) {
    case U'E':
      return word(AL::GOOGLE_TEST_ASSERT, s.starts(p, U"EXPECT_") ? 7 : 0);
    case U'A':
      if (s.starts(p, U"ASSERT_")) return {AL::GOOGLE_TEST_ASSERT, 7};
      if (s.starts(p, U"ASSERT")) return {AL::GENERAL_ASSERT, 6};
      return word(AL::MS_TEST_ASSERT, longest_word(s, p, kMsTestAsserts));
    case U'C':
      return word(AL::CATCH2_ASSERT, longest_word(s, p, kCatch2Checks));
    case U'R':
      if (const std::size_t n = raw_string_length(s, p)) return {AL::LITERAL, n};
      return word(AL::CATCH2_REQUIRE, longest_word(s, p, kCatch2Requires));
    case U'u':
    case U'U':
    case U'L':
      if (const std::size_t n = raw_string_length(s, p)) return {AL::LITERAL, n};
      return {AL::ANY_CHAR, 1};
    case U'(':
      return {AL::LEFT_BRACE, 1};
    case U';':
      return {AL::SEMICOLON, 1};
    case U'"': {
      const std::size_t n = nongreedy_quoted_length(s.text(), p, U'"', U"\\\"");
      return n == 0 ? HandMatch{AL::ANY_CHAR, 1} : HandMatch{AL::LITERAL, n};
    }
    case U'\'':
      // A one-character literal is any one character between its quotes, a line break or a
      // quote too.
      return p + 2 < s.size() && s.at(p + 2) == U'\'' ? HandMatch{AL::LITERAL_CHAR, 3, true}
                                                      : HandMatch{AL::ANY_CHAR, 1};
    case U'/':
    case U' ':
    case U'\t':
    case U'\f':
    case U'\n':
    case U'\r':
      return cstyle_skipped(s, p, kCStyleSkipped<AL>);
    default:
      return {AL::ANY_CHAR, 1};
  }
}

bool is_start(std::size_t type) {
  return type == AL::GOOGLE_TEST_ASSERT || type == AL::GENERAL_ASSERT || type == AL::MS_TEST_ASSERT;
}

}  // namespace

std::vector<LexedToken> lex_cstyle_nesting(std::u32string_view chars) {
  return lex_hand(HandText(chars), nesting_token);
}

std::vector<LexedToken> lex_cpp_micro(std::u32string_view chars) {
  return CppRules<generated::CppMicroLexer>::lex(chars);
}

std::vector<LexedToken> lex_cpp_arguments(std::u32string_view chars) {
  return CppRules<generated::CppMethodArgumentsLexer>::lex(chars);
}

std::vector<LexedToken> lex_cpp_assertions(std::u32string_view chars) {
  return lex_hand(HandText(chars), assertion_token);
}

std::optional<AssertionGroups> cpp_assertion_groups(std::string_view text) {
  // Text of one byte a character (most source) has each token's characters where its bytes
  // are: the block takes them from the text instead of a string made per token.
  const bool bytes_are_characters = ascii_only(text);
  const std::u32string chars = decode_utf8_lenient(text);
  const std::vector<LexedToken> lexed = lex_cpp_assertions(chars);
  // Where every bracket pairs, the parse closes no opener: it reads the twin's tokens as they
  // are; the grammar reads a text whose brackets do not pair.
  if (!brackets_pair(lexed, chars)) return std::nullopt;
  const std::size_t n = lexed.size();
  // A Catch2 word starts a statement only as the grammar's catch2 rule reads it: followed by
  // '(' and then by at least one token that is not ';'. Elsewhere it is a token like any
  // other; the statement's own form (a word, then tokens up to ';') is that of every other
  // start.
  const auto type = [&](std::size_t i) -> std::size_t {
    const std::size_t t = lexed[i].type;
    if (t != AL::CATCH2_ASSERT && t != AL::CATCH2_REQUIRE) return t;
    if (i + 2 >= n || lexed[i + 1].type != AL::LEFT_BRACE) return AL::ANY_CHAR;
    const std::size_t after = lexed[i + 2].type;
    return after == AL::SEMICOLON || after == antlr4::Token::EOF ? AL::ANY_CHAR : AL::GOOGLE_TEST_ASSERT;
  };
  const auto append = [&](std::size_t i, std::string& block) {
    const LexedToken& t = lexed[i];
    if (bytes_are_characters) {
      block.append(text, t.start, t.stop + 1 - t.start);
    } else {
      block += antlrcpp::utf32_to_utf8(chars.substr(t.start, t.stop + 1 - t.start));
    }
  };
  return statement_run_groups<std::string>(n, AL::SEMICOLON, type, is_start, append,
                                           [](const std::string& block) -> const std::string& { return block; });
}

}  // namespace hotspots_lumora::languages
