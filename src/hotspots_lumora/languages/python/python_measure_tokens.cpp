#include "hotspots_lumora/languages/python/python_measure_tokens.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "Python3Lexer.h"
#include "Python3MicroLexer.h"
#include "Python3MicroParser.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/python/python_full_lexer.hpp"

namespace hotspots_lumora::languages::python {

namespace {

using L = generated::Python3Lexer;
using P = generated::Python3Parser;  // its token types, INDENT and DEDENT among them
using M = generated::Python3MicroLexer;
using MP = generated::Python3MicroParser;
using Tokens = std::vector<LaidToken>;

// Whether `c` may stand in a word (a name, a keyword, a number's letters).
bool is_word_char(char32_t c) {
  return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80;
}

bool is_number(std::size_t type) {
  return type == L::DECIMAL_INTEGER || type == L::OCT_INTEGER || type == L::HEX_INTEGER || type == L::BIN_INTEGER ||
         type == L::FLOAT_NUMBER || type == L::IMAG_NUMBER;
}

// The scan lexer's tokens of the characters of one full-lexer token, appended to `out`; false
// where the scan lexer could read them otherwise (with the characters around them).
bool append_scan_tokens(const FullToken& token, std::u32string_view text, std::vector<LexedToken>& out) {
  const std::size_t type = token.type;
  const std::size_t start = token.start;
  const std::size_t stop = token.stop;
  const int line = token.line;
  const std::size_t column = token.column;
  const auto one = [&](std::size_t micro) { out.push_back({micro, start, stop, line, column}); };
  // The tokens the scan lexer has one of its own for.
  static constexpr std::pair<std::size_t, std::size_t> kSameTokens[] = {
      {L::NEWLINE, M::NEWLINE}, {P::INDENT, MP::INDENT}, {P::DEDENT, MP::DEDENT},   {L::DEF, M::DEF},
      {L::CLASS, M::CLASS},     {L::ASYNC, M::ASYNC},    {L::UNKNOWN_CHAR, M::ANY}};
  for (const auto& [full, micro] : kSameTokens) {
    if (type == full) {
      one(micro);
      return true;
    }
  }
  switch (type) {
    case antlr4::Token::EOF:
      out.push_back({antlr4::Token::EOF, text.size(), text.size() - 1, line, column});
      return true;
    case L::STRING_LITERAL:
    case L::BYTES_LITERAL: {
      one(M::STRING_LITERAL);
      // A bytes literal may hold a form feed on its line, a string may not.
      if (type == L::BYTES_LITERAL && text.substr(start, stop + 1 - start).find(U'\f') != std::u32string_view::npos) {
        return false;
      }
      // The scan lexer takes a word before the quote as the string's prefix (the full one
      // leaves a bytes literal holding other than ASCII to a name and a string), and has no
      // string that runs unclosed to the end.
      if (start > 0 && is_word_char(text[start - 1])) return false;
      const std::u32string_view body = text.substr(start, stop + 1 - start);
      const std::size_t quote = body.find_first_of(U"'\"");
      const bool long_string = quote != std::u32string_view::npos && body.substr(quote).size() >= 3 &&
                               body[quote + 1] == body[quote] && body[quote + 2] == body[quote];
      return !(long_string && stop + 1 == text.size());
    }
    default:
      break;
  }
  if (is_number(type)) {
    // The scan lexer has no numbers: a digit or sign is a character of its own, letters and
    // digits after a letter or '_' a name.
    bool ends_in_name = false;
    for (std::size_t i = start; i <= stop;) {
      const char32_t c = text[i];
      const std::size_t column_at = column + (i - start);
      if (c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        std::size_t j = i + 1;
        while (j <= stop && is_word_char(text[j])) ++j;
        out.push_back({M::NAME, i, j - 1, line, column_at});
        ends_in_name = true;
        i = j;
      } else {
        out.push_back({M::ANY, i, i, line, column_at});
        ends_in_name = false;
        ++i;
      }
    }
    // A name that the characters after the number would go on.
    return !(ends_in_name && stop + 1 < text.size() && is_word_char(text[stop + 1]));
  }
  if (is_word_char(text[start])) {
    one(M::NAME);  // a name or a keyword (hidden ones too)
    return true;
  }
  // Operators and signs: brackets and ':' are tokens of their own, every other character one.
  static constexpr std::pair<char32_t, std::size_t> kOwnTokens[] = {
      {'(', M::OPEN_PAREN}, {')', M::CLOSE_PAREN}, {'[', M::OPEN_BRACK}, {']', M::CLOSE_BRACK},
      {'{', M::OPEN_BRACE}, {'}', M::CLOSE_BRACE}, {':', M::COLON}};
  for (std::size_t i = start; i <= stop; ++i) {
    std::size_t micro = M::ANY;
    for (const auto& [sign, type] : kOwnTokens) {
      if (text[i] == sign) micro = type;
    }
    out.push_back({micro, i, i, line, column + (i - start)});
  }
  return true;
}

// One token of the full lexer as the measures read it; only strings run over lines among the
// tokens they read as code.
LaidToken laid(const FullToken& token, std::u32string_view text) {
  int last_line = token.line;
  if ((token.type == L::STRING_LITERAL || token.type == L::BYTES_LITERAL) && token.stop > token.start) {
    last_line += static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(token.start),
                                             text.begin() + static_cast<std::ptrdiff_t>(token.stop) + 1, U'\n'));
  }
  return {token.type, token.line, last_line};
}

// The full lexer's default-channel tokens of `text`, EOF last. Throws NestingTooDeep where its
// brackets nest deeper than a parse allows.
Tokens full_lexer_tokens(std::string_view text) {
  const LenientInputStream chars(text);
  std::optional<FullLexing> lexing = hand_full_lexing(chars.text());
  if (!lexing) lexing = generated_full_lexing(text);
  BracketNestingCheck brackets(chars.text());
  Tokens out;
  out.reserve(lexing->tokens.size());
  for (const FullToken& token : lexing->tokens) {
    if (token.type != antlr4::Token::EOF) brackets.token(token.start, token.stop);
    if (!token.hidden) out.push_back(laid(token, chars.text()));
  }
  return out;
}

// The scan lexer's tokens made of the hand-written pass of the full lexer over `chars`;
// nothing where the pass declines or the two could differ.
std::optional<std::vector<LexedToken>> mapped_scan_tokens(std::u32string_view chars) {
  const std::optional<FullLexing> lexing = hand_full_lexing(chars);
  if (!lexing) return std::nullopt;
  std::vector<LexedToken> out;
  out.reserve(lexing->tokens.size() + chars.size() / 8 + 16);
  for (const FullToken& token : lexing->tokens) {
    if (!append_scan_tokens(token, chars, out)) return std::nullopt;
  }
  return out;
}

// The scan lexer's own tokens of the decoded text, EOF's span empty at the end (its layout
// members make that token where the last line's blocks close).
std::vector<LexedToken> scan_lexer_tokens(std::u32string_view chars) {
  ParseLock lock;
  std::vector<LexedToken> out = generated_lexer_tokens<M>(chars);
  out.back().start = chars.size();
  out.back().stop = chars.size() - 1;
  return out;
}

std::vector<LexedToken> scan_tokens(std::u32string_view chars) {
  if (std::optional<std::vector<LexedToken>> mapped = mapped_scan_tokens(chars)) return std::move(*mapped);
  return scan_lexer_tokens(chars);
}

// What the parse driver asks of the scan's tokens' lexer: the grammar's name (the keyword
// blocks and closers registered under it) and a closer's type by its literal. The scan's
// parser answers both as the generated lexer would: it names the same grammar, and its
// vocabulary is the lexer's with the layout tokens after it. Making the generated lexer would
// build its tables, the Unicode sets of names among them, at the first Python review of a
// process, though a review lexes with it only where the full lexer's tokens cannot stand for
// the scan's; the parser's tables are made for the scan anyway.
const antlr4::Recognizer* scan_lexer_twin() {
  static const MP twin(nullptr);
  return &twin;
}

struct MeasureTokensTag {};
using KeptTokens = KeptReadings<MeasureTokensTag, SharedLaidTokens, std::size_t{1} << 19>;

}  // namespace

std::optional<recommendations::complexity::NestingResult> nesting_in(std::string_view text) {
  return nesting_of(full_lexer_tokens(text));
}

SharedLaidTokens measure_tokens(std::string_view text, bool keep_for_nesting) {
  const TextKey key = text_key(text);
  if (std::optional<SharedLaidTokens> kept = KeptTokens::take(key)) return std::move(*kept);
  auto tokens = std::make_shared<const Tokens>(full_lexer_tokens(text));
  if (keep_for_nesting) KeptTokens::keep(key, tokens, tokens->size());
  return tokens;
}

PythonScanLexer::PythonScanLexer(LenientInputStream* chars)
    : LexedTokenSource(chars, scan_tokens, scan_lexer_twin(), true) {}

std::optional<std::vector<LexedToken>> scan_tokens_from_full_lexer(std::string_view text) {
  const LenientInputStream chars(text);
  return mapped_scan_tokens(chars.text());
}

std::vector<LexedToken> scan_lexer_tokens_of(std::string_view text) {
  const LenientInputStream chars(text);
  return scan_lexer_tokens(chars.text());
}

}  // namespace hotspots_lumora::languages::python
