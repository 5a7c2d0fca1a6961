#include "hotspots_lumora/languages/brightscript/brightscript_lexer.hpp"

#include <cstddef>
#include <string_view>

#include "BrightScriptLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_word_context.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_words.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/front_end/keyword_blocks.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::BrightScriptLexer;

// [A-Z_a-z] and [\-0-9?A-Z_a-z]: a name's first and further characters.
bool is_name_start(char32_t c) { return is_ascii_letter(c) || c == U'_'; }
bool is_name_part(char32_t c) { return is_name_start(c) || is_ascii_digit(c) || c == U'-' || c == U'?'; }

// The keyword `word` spells in any letter case, or 0.
std::size_t keyword(std::u32string_view word) {
  static constexpr std::pair<std::u32string_view, std::size_t> kWords[] = {
      {U"rem", L::REM},     {U"top", L::TOP_COMPONENT}, {U"function", L::FUNCTION},
      {U"sub", L::SUB},     {U"as", L::AS},             {U"end", L::END},
      {U"class", L::CLASS}, {U"namespace", L::NAMESPACE}, {U"for", L::FOR},
      {U"if", L::IF},       {U"then", L::THEN},         {U"elseif", L::ELSEIF},
      {U"else", L::ELSE},   {U"goto", L::GOTO},         {U"while", L::WHILE},
      {U"catch", L::CATCH}, {U"and", L::AND},           {U"or", L::OR},
      {U"next", L::NEXT},
  };
  static constexpr KeywordsByFirstLetter kKeywords(kWords);
  return kKeywords.find(word);
}

// A word at `p`: a member access (`m.`), a comment (`rem` and a blank), a keyword or a name.
HandMatch word_token(const HandText& s, std::size_t p) {
  const std::size_t word = 1 + s.run(p + 1, is_name_part);
  if (word == 1 && ascii_lower(s.at(p)) == U'm' && s.at(p + 1) == U'.') return {L::MEMBER_ACCESS, 2};
  const std::size_t type = keyword(s.text().substr(p, word));
  if (type == L::REM && (s.at(p + 3) == U' ' || s.at(p + 3) == U'\t')) {
    return {L::RemComment, 4 + s.to_line_end(p + 4), true};
  }
  // Words whose token depends on their line, as the generated lexer retypes them on emitting.
  const auto at = [&s](std::size_t i) { return s.at(i); };
  switch (type) {
    case 0:
      return {L::ID, word};
    case L::NEXT:
      return {brightscript_words::next_closes_loop(at, p, p + word) ? L::NEXT : L::ID, word};
    case L::IF:
      return {brightscript_words::if_follows_else(at, p) ? L::ELSEIF : L::IF, word};
    case L::THEN:
      return {brightscript_words::then_has_statement(at, p + word) ? L::INLINE_THEN : L::THEN, word};
    case L::FOR:
    case L::WHILE:
      return {brightscript_words::loop_word_ends_a_jump(at, p) ? L::ID : type, word};
    default:
      return {type, word};
  }
}

// [0-9]+ ('.' [0-9])* at `p`.
std::size_t numeric_length(const HandText& s, std::size_t p) {
  std::size_t i = p + s.run(p, is_ascii_digit);
  while (s.at(i) == U'.' && is_ascii_digit(s.at(i + 1))) i += 2;
  return i - p;
}

// The generated rules' token at `p`: the longest match, the earlier rule on a tie.
HandMatch rule_token(const HandText& s, std::size_t p) {
  const char32_t c = s.at(p);
  switch (c) {
    case U'?':
      if (s.at(p + 1) == U'?') return {L::Null_Coalescing, 2};
      return {brightscript_words::question_mark_prints([&s](std::size_t i) { return s.at(i); }, p) ? L::PRINT_MARK
                                                                                                : L::Question_Mark,
              1};
    case U'"':
      if (const std::size_t n = nongreedy_quoted_length(s.text(), p, U'"', U"\\\"")) return {L::LITERAL, n};
      return {L::ANY_CHAR, 1};
    case U'/': {
      const std::size_t body = s.to_line_end(p + 1);
      const std::size_t close = s.text().substr(p + 1, body).find(U'/');
      if (close != std::u32string_view::npos) return {L::REGEX, close + 2};
      return {L::ANY_CHAR, 1};
    }
    case U'`':
      if (p + 2 < s.size()) {
        const std::size_t close = s.text().find(U'`', p + 2);
        if (close != std::u32string_view::npos) return {L::STRING_TEMPLATE, close + 1 - p};
      }
      return {L::ANY_CHAR, 1};
    case U'\'':
      return {L::LineComment, 1 + s.to_line_end(p + 1), true};
    case U' ':
    case U'\t':
    case U'\n':
    case U'\r':
      return blank_or_line_break(s, p, L::Whitespace, L::NEWLINE, L::ANY_CHAR, true);
    default:
      if (is_name_start(c)) return word_token(s, p);
      if (is_ascii_digit(c)) return {L::NUMERIC, numeric_length(s, p)};
      if (brightscript::kSigns.find(c) != std::u32string_view::npos) return {brightscript::sign_type(c), 1};
      return {L::ANY_CHAR, 1};
  }
}

// The blocks a closing phrase ends, counted by the nesting check alone (a phrase such as
// "end if" cannot be supplied as one token). Only words that always have their closer open:
// an "if" line that ends in "then" (the one-line if has no "end if"), and for, while,
// function, sub and try where they begin a line.
const KeywordBlocksRegistration brightscript_blocks(
    {"BrightScript.g4"}, [] { return KeywordBlockWords{.openers = {},
                          .line_openers = {"for", "while", "function", "sub", "try"},
                          .closers = {"end if", "endif", "end for", "next", "end while", "endwhile", "end function",
                                      "endfunction", "end sub", "endsub", "end try"},
                          .loop_openers = {},
                          .shared_word = "",
                          .definition_openers = {},
                          .not_after = ".#",
                          .not_before = "",
                          .any_case = true,
                          .ended_line_openers = {"if"},
                          .line_end_word = "then",
                          .line_comment = "'",
                          .nesting_only = true}; });

}  // namespace

std::vector<LexedToken> lex_brightscript(std::u32string_view chars) {
  return lex_hand(HandText(chars), rule_token);
}

namespace {

// Whether no more tokens of `tokens` than the bound can raise the nesting count: those of an
// opening bracket or '<', and the words of `brightscript_blocks` that may open ("try" is a name
// to the lexer). The count of a text below it cannot pass it.
bool brightscript_openers_within_bound(std::u32string_view chars, const std::vector<LexedToken>& tokens) {
  std::size_t openers = 0;
  for (const LexedToken& t : tokens) {
    switch (t.type) {
      case L::FOR: case L::WHILE: case L::FUNCTION: case L::SUB: case L::IF:
        ++openers;
        break;
      case L::ID:
        if (t.stop == t.start + 2) {
          const auto lower = [&](std::size_t at) { return chars[at] | 0x20; };
          openers += static_cast<std::size_t>(lower(t.start) == U't' && lower(t.start + 1) == U'r' &&
                                              lower(t.start + 2) == U'y');
        }
        break;
      case antlr4::Token::EOF:
        break;
      default:
        if (t.stop == t.start) {
          const char32_t c = chars[t.start];
          openers += static_cast<std::size_t>(c == U'(' || c == U'{' || c == U'[' || c == U'<');
        }
        break;
    }
  }
  return openers <= kMaxBracketNesting;
}

}  // namespace

void check_brightscript_nesting(std::u32string_view chars, const std::vector<LexedToken>& tokens) {
  // Each token opens at most one level: a text of no more tokens than the bound cannot pass
  // it (most functions' texts), nor one of no more tokens that may open (most files).
  if (tokens.size() <= kMaxBracketNesting || brightscript_openers_within_bound(chars, tokens)) return;
  static const KeywordBlocks* const blocks = keyword_blocks_for("BrightScript.g4");
  check_token_nesting(chars, tokens, blocks, kMaxBracketNesting);
}

}  // namespace hotspots_lumora::languages
