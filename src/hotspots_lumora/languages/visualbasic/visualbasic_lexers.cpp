#include "hotspots_lumora/languages/visualbasic/visualbasic_lexers.hpp"

#include <string>
#include <unordered_map>
#include <utility>

#include "VisualBasicNestedComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/front_end/keyword_blocks.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_xml_literals.hpp"

namespace hotspots_lumora::languages {

namespace {

using SL = generated::VisualBasicLexer;
using NL = generated::VisualBasicNestedComplexityLexer;

bool is_blank(char32_t c) { return c == U' ' || c == U'\t'; }

// The token types of one of the two lexers, by the shared rules' names. The scan lexer also
// has the literals of its parser rules (`,` `Public` `=` `{` `}` `.`), which come first.
template <class L>
struct Types {
  static constexpr std::size_t kLiteral = L::LITERAL, kSingleLiteral = L::SINGLE_LITERAL, kInteger = L::INTEGER,
                               kOperators = L::OPERATORS, kId = L::ID, kAny = L::ANY_CHAR, kNewline = L::NEWLINE,
                               kLeftParen = L::LEFT_PAREN, kRightParen = L::RIGHT_PAREN,
                               kFirstKeyword = L::AS, kLastKeyword = L::ELSEIF;

  // The one-word keywords, in lower case.
  static constexpr std::pair<std::u32string_view, std::size_t> kWords[] = {
      {U"as", L::AS},         {U"of", L::OF},
      {U"dim", L::DIM},       {U"each", L::EACH},
      {U"end", L::END},       {U"class", L::CLASS},
      {U"structure", L::STRUCTURE}, {U"exit", L::EXIT},
      {U"sub", L::SUB},       {U"function", L::FUNCTION},
      {U"operator", L::OPERATOR}, {U"property", L::PROPERTY},
      {U"get", L::GET},       {U"set", L::SET},
      {U"interface", L::INTERFACE}, {U"then", L::THEN},
      {U"if", L::IF},         {U"else", L::ELSE},
      {U"while", L::WHILE},   {U"do", L::DO},
      {U"loop", L::LOOP},     {U"until", L::UNTIL},
      {U"for", L::FOR},       {U"to", L::TO},
      {U"step", L::STEP},     {U"next", L::NEXT},
      {U"select", L::SELECT}, {U"case", L::CASE},
      {U"and", L::AND},       {U"andalso", L::AndAlso},
      {U"or", L::OR},         {U"orelse", L::OrElse},
      {U"return", L::RETURN}, {U"delegate", L::DELEGATE},
      {U"mustoverride", L::MUSTOVERRIDE}, {U"declare", L::DECLARE},
      {U"elseif", L::ELSEIF},
  };

  // The type of the one-word keyword `word` (letters, digits, '_') spells in any letter case,
  // or 0. Each name of a text is looked up: it is held only to the keywords of its first letter.
  static std::size_t keyword(std::u32string_view word) {
    static constexpr KeywordsByFirstLetter kKeywords(kWords);
    return kKeywords.find(word);
  }

  // The two-word keywords: the first word's type, the second word in lower case, the pair's type;
  // tried in this order.
  struct TwoWords {
    std::size_t first;
    std::u32string_view second;
    std::size_t type;
  };
  static constexpr TwoWords kTwoWords[] = {
      {L::END, U"class", L::END_CLASS},       {L::END, U"structure", L::END_STRUCTURE},
      {L::END, U"sub", L::END_SUB},           {L::END, U"function", L::END_FUNCTION},
      {L::END, U"operator", L::END_OPERATOR}, {L::END, U"property", L::END_PROPERTY},
      {L::END, U"get", L::END_GET},           {L::END, U"set", L::END_SET},
      {L::END, U"interface", L::END_INTERFACE}, {L::END, U"if", L::END_IF},
      {L::END, U"while", L::END_WHILE},       {L::END, U"select", L::END_SELECT},
      {L::EXIT, U"sub", L::EXIT_SUB},         {L::EXIT, U"function", L::EXIT_FUNCTION},
      {L::EXIT, U"while", L::EXIT_WHILE},     {L::EXIT, U"do", L::EXIT_DO},
      {L::EXIT, U"loop", L::EXIT_LOOP},       {L::EXIT, U"for", L::EXIT_FOR},
      {L::DO, U"while", L::DO_WHILE},         {L::DO, U"until", L::DO_UNTIL},
      {L::LOOP, U"while", L::LOOP_WHILE},     {L::LOOP, U"until", L::LOOP_UNTIL},
      {L::SELECT, U"case", L::SELECT_CASE},
  };
};

// The scan lexer's literals; zero in the lexers that have none.
struct ScanLiterals {
  std::size_t comma = 0, is_public = 0, equals = 0, left_brace = 0, right_brace = 0, dot = 0;
};

// A name, keyword or two-word keyword at `p` (a letter or '_'). A word of a letter beyond ASCII
// spells no keyword.
template <class L>
HandMatch word_token(const HandText& s, std::size_t p, const ScanLiterals& literals) {
  using T = Types<L>;
  const std::size_t n = s.run(p, is_wide_name_part);
  if (literals.is_public != 0 && n == 6 && s.starts(p, U"Public")) return {literals.is_public, 6};
  const std::size_t word = n <= 12 ? T::keyword(s.text().substr(p, n)) : 0;
  if (word == 0) return {T::kId, n};
  // A two-word keyword: its first word, blanks, and its second word's letters.
  if (!is_blank(s.at(p + n))) return {word, n};
  const std::size_t after = p + n + s.run(p + n, is_blank);
  for (const auto& [first, second, type] : T::kTwoWords)
    if (first == word && starts_folded(s, after, second)) return {type, after + second.size() - p};
  return {word, n};
}

// Where the holes of interpolated strings end, by their '{', for one lexing: a hole is read
// once however many strings reach it, so a text of holes that never close (one being typed)
// is read to its end once, not once a string.
class InterpolationHoles {
 public:
  explicit InterpolationHoles(const HandText& s) : s_(s) {}

  // The length of the interpolated literal at `p` ('$' and a quote), or 0. Its loop is greedy:
  // a doubled quote reads on as an escape, and where what follows never closes, the literal ends
  // at that doubled quote's first; "{{" is text; any other '{' opens a hole.
  std::size_t literal_length(std::size_t p) {
    std::size_t shortest = 0;
    for (std::size_t i = p + 2; i < s_.size();) {
      ++steps_;
      const char32_t c = s_.at(i);
      if (c == U'"') {
        if (s_.at(i + 1) != U'"') return i + 1 - p;
        shortest = i + 1 - p;
        i += 2;
      } else if (c == U'{') {
        if (s_.at(i + 1) == U'{') {
          i += 2;
        } else if (const std::size_t end = s_.at(i + 1) == U'}' ? 0 : group_end(i); end != 0) {
          i = end;
        } else {
          return shortest;
        }
      } else {
        ++i;
      }
    }
    return shortest;
  }

  // The characters the literals and their holes read so far.
  std::size_t steps() const { return steps_; }

 private:
  // Just past the '}' that closes the group opened at `open`: its strings ("" an escape) hide
  // their braces, its groups nest, and it may run over line breaks. 0 where it never closes.
  // Every group met on the way is kept with its answer.
  std::size_t group_end(std::size_t open) {
    if (const auto known = ends_.find(open); known != ends_.end()) return known->second;
    std::vector<std::size_t> opens{open};
    const auto fail = [&] {
      for (const std::size_t o : opens) ends_[o] = 0;
      return std::size_t{0};
    };
    for (std::size_t k = open + 1;; ++k) {
      if (k >= s_.size()) return fail();
      ++steps_;
      const char32_t c = s_.at(k);
      if (c == U'"') {
        for (++k;; ++k) {
          if (k >= s_.size()) return fail();
          ++steps_;
          if (s_.at(k) != U'"') continue;
          if (s_.at(k + 1) != U'"') break;
          ++k;
        }
      } else if (c == U'{') {
        if (const auto known = ends_.find(k); known != ends_.end()) {
          if (known->second == 0) return fail();
          k = known->second - 1;
        } else {
          opens.push_back(k);
        }
      } else if (c == U'}') {
        ends_[opens.back()] = k + 1;
        opens.pop_back();
        if (opens.empty()) return k + 1;
      }
    }
  }

  const HandText& s_;
  std::unordered_map<std::size_t, std::size_t> ends_;
  std::size_t steps_ = 0;
};

// What one lexing keeps of the text as it goes: the holes of its interpolated strings and its
// XML literals.
struct Readings {
  InterpolationHoles holes;
  VisualBasicXmlLiterals xml;
  explicit Readings(const HandText& s) : holes(s), xml(s.text()) {}
};

// The token at `p` by the shared rules (after the scan lexer's literals): the longest match,
// the earlier rule on a tie, or a piece of an XML literal. `keep_line_breaks` for the nesting
// lexer.
template <class L>
HandMatch shared_token(const HandText& s, std::size_t p, const ScanLiterals& literals, bool keep_line_breaks,
                       Readings& readings) {
  using T = Types<L>;
  const char32_t c = s.at(p);
  if (c == U'<' || c == U'%') {
    if (const std::size_t n = readings.xml.piece_at(p)) return {T::kLiteral, n};
  }
  switch (c) {
    case U'$':
      if (s.at(p + 1) == U'"') {
        if (const std::size_t n = readings.holes.literal_length(p)) return {T::kLiteral, n};
      }
      return {T::kAny, 1};
    case U'"': {
      const std::size_t n = s.delimited(p, U"\"", U"\"");
      return n == 0 ? HandMatch{T::kAny, 1} : HandMatch{T::kLiteral, n};
    }
    case U'\'': {
      // The comment runs to the line's end; the literal and the quoted character win only where
      // they end there too (earlier rules on a tie); the quoted character is skipped.
      const std::size_t line = s.to_line_end(p);
      const std::size_t close = s.text().substr(p + 1, line - 1).find(U'\'');
      if (close != std::u32string_view::npos && close + 2 == line) return {T::kSingleLiteral, line};
      return {T::kAny, line, true};
    }
    case U'<':
      if (const std::size_t n = s.delimited(p, U"<![CDATA[", U"]]>")) return {T::kAny, n, true};
      return {T::kOperators, s.at(p + 1) == U'<' || s.at(p + 1) == U'>' || s.at(p + 1) == U'=' ? 2u : 1u};
    case U'>':
      return {T::kOperators, s.at(p + 1) == U'>' || s.at(p + 1) == U'=' ? 2u : 1u};
    case U'=':
      return literals.equals != 0 ? HandMatch{literals.equals, 1} : HandMatch{T::kOperators, 1};
    case U'&':
    case U'*':
    case U'+':
    case U'-':
    case U'/':
    case U'\\':
    case U'^':
      return {T::kOperators, 1};
    case U'(':
      return {T::kLeftParen, 1};
    case U')':
      return {T::kRightParen, 1};
    case U' ':
    case U'\t':
    case U'\n':
    case U'\r': {
      // Blanks are skipped; line breaks too, but in the nesting lexer; a lone '\r' is any.
      HandMatch m = blank_or_line_break(s, p, T::kAny, T::kNewline, T::kAny, true);
      if (m.type == T::kNewline) m.skip = !keep_line_breaks;
      if (m.type == T::kAny && c == U'\r') m.skip = false;
      return m;
    }
    case U'[': {
      // An escaped name: a name in square brackets.
      if (is_wide_name_start(s.at(p + 1))) {
        const std::size_t n = 1 + s.run(p + 1, is_wide_name_part);
        if (s.at(p + n) == U']') return {T::kId, n + 1};
      }
      return {T::kAny, 1};
    }
    case U',':
      return {literals.comma != 0 ? literals.comma : T::kAny, 1};
    case U'.':
      return {literals.dot != 0 ? literals.dot : T::kAny, 1};
    case U'{':
      return {literals.left_brace != 0 ? literals.left_brace : T::kAny, 1};
    case U'}':
      return {literals.right_brace != 0 ? literals.right_brace : T::kAny, 1};
    default:
      break;
  }
  if (is_ascii_digit(c)) return {T::kInteger, s.run(p, is_ascii_digit)};
  if (is_wide_name_start(c)) {
    HandMatch m = word_token<L>(s, p, literals);
    // A keyword right after a '.' names a member.
    if (m.type >= T::kFirstKeyword && m.type <= T::kLastKeyword && p > 0 && s.at(p - 1) == U'.') m.type = T::kId;
    return m;
  }
  return {T::kAny, 1};
}

// The blocks a closing phrase ends, counted by the nesting check alone (a phrase such as
// "End If" cannot be supplied as one token). Only words that always have their closer open:
// an "If" line that ends in "Then" (the one-line If has no "End If"), and Do, While, Try,
// Using and SyncLock where they begin a line. For is left out: one "Next j, i" closes two.
// Select and With are left out: a query's continued line may begin with "Select", and an
// object initialiser's with "With".
const KeywordBlocksRegistration visualbasic_blocks({"VisualBasic.g4", "VisualBasicComplexity.g4",
                                                    "VisualBasicNestedComplexity.g4"},
                                                   [] { return KeywordBlockWords{.openers = {},
                                                    .line_openers = {"Do", "While", "Try", "Using", "SyncLock"},
                                                    .closers = {"End If", "End While", "End Try", "End Using",
                                                                "End SyncLock", "Loop", "Wend"},
                                                    .loop_openers = {},
                                                    .shared_word = "",
                                                    .definition_openers = {},
                                                    .not_after = ".#[",
                                                    .not_before = "",
                                                    .any_case = true,
                                                    .ended_line_openers = {"If"},
                                                    .line_end_word = "Then",
                                                    .line_comment = "'",
                                                    .nesting_only = true}; });

constexpr ScanLiterals kScanLiterals{SL::T__0, SL::T__1, SL::T__2, SL::T__3, SL::T__4, SL::T__5};
constexpr ScanLiterals kNoLiterals{};

std::vector<LexedToken> scan_tokens(const HandText& s, Readings& readings) {
  return lex_hand(s, [&readings](const HandText& text, std::size_t p) {
    return shared_token<SL>(text, p, kScanLiterals, false, readings);
  });
}

}  // namespace

// The tokens are handed on once their blocks, with the brackets, pass the nesting check.
std::vector<LexedToken> lex_visualbasic_nesting(std::string_view text) {
  static const KeywordBlocks* const blocks = keyword_blocks_for("VisualBasic.g4");
  const std::u32string chars = decode_utf8_lenient(text);
  const HandText s(chars);
  Readings readings(s);
  std::vector<LexedToken> tokens = lex_hand(s, [&readings](const HandText& text, std::size_t p) {
    return shared_token<NL>(text, p, kNoLiterals, true, readings);
  });
  check_token_nesting(chars, tokens, blocks);
  return tokens;
}

std::vector<LexedToken> lex_visualbasic_scan(std::u32string_view chars) {
  const HandText s(chars);
  Readings readings(s);
  return scan_tokens(s, readings);
}

VisualBasicReadSteps visualbasic_read_steps(std::u32string_view chars) {
  const HandText s(chars);
  Readings readings(s);
  scan_tokens(s, readings);
  return {readings.holes.steps(), readings.xml.steps()};
}

}  // namespace hotspots_lumora::languages
