#include "hotspots_lumora/languages/groovy/groovy_nesting_scan.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/groovy/groovy_lexers.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"

namespace hotspots_lumora::languages {

// A function's lines may begin or end with code around it: the closing brace of the block
// before a script's catch or else ('} catch (e) {' on its first line), or that of the class
// around a method ('}}' on its last line). Such a brace closes nothing in the function's text
// and would make both readings fail. Where the text holds more closing than opening brace
// characters, its braces are counted as the nesting lexer reads them, and the runs of closing
// braces at its start and end that close nothing are cut off (only where blanks alone stand
// between them).
std::string_view without_unopened_closing_braces(std::string_view text) {
  if (std::count(text.begin(), text.end(), '}') <= std::count(text.begin(), text.end(), '{')) return text;
  std::size_t depth = 0;
  std::size_t leading = 0;   // closing braces before any other token
  std::size_t trailing = 0;  // closing braces that close nothing, since the last other token
  bool begun = false;
  for (const LexedToken& token : lex_groovy_nesting(decode_utf8_lenient(text))) {
    if (token.type == antlr4::Token::EOF) break;
    if (token.type == GroovyNestingTokens::L::CLOSING_BRACE && depth == 0) {
      ++(begun ? trailing : leading);
      continue;
    }
    begun = true;
    trailing = 0;
    if (token.type == GroovyNestingTokens::L::OPENING_BRACE) ++depth;
    if (token.type == GroovyNestingTokens::L::CLOSING_BRACE) --depth;
  }
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  std::size_t begin = 0;
  for (; leading > 0 && begin < text.size(); ++begin) {
    if (text[begin] == '}') {
      --leading;
    } else if (!blank(text[begin])) {
      break;
    }
  }
  std::size_t end = text.size();
  for (; trailing > 0 && end > begin; --end) {
    if (text[end - 1] == '}') {
      --trailing;
    } else if (!blank(text[end - 1])) {
      break;
    }
  }
  if (leading > 0 || trailing > 0) return text;
  return text.substr(begin, end - begin);
}

namespace {

// Whether every bracket of the tokens is a one-character token that pairs with one of its own
// kind, and no short token ends in an opener ('\{'): then the parse reads the tokens as lexed,
// with no opener closed before it.
bool brackets_pair_as_lexed(const std::vector<LexedToken>& tokens, std::u32string_view chars) {
  const auto opener_of = [](char32_t c) -> char32_t {
    return c == U'}' ? U'{' : c == U')' ? U'(' : c == U']' ? U'[' : 0;
  };
  std::vector<char32_t> open;
  for (const LexedToken& t : tokens) {
    if (t.type == antlr4::Token::EOF) break;
    const char32_t last = chars[t.stop];
    const bool opener = last == U'{' || last == U'(' || last == U'[';
    if (t.start != t.stop) {
      if (opener && t.stop - t.start < 3) return false;
      continue;
    }
    if (opener) {
      open.push_back(last);
    } else if (const char32_t o = opener_of(last); o != 0) {
      if (open.empty() || open.back() != o) return false;
      open.pop_back();
    }
  }
  return open.empty();
}

}  // namespace

// The scan reads the tokens the grammar's parse reads, so a line of openers being typed into a
// body is read in one pass, closed where the parse closes it, rather than by the grammar. Where
// every bracket pairs, those are the tokens as lexed, taken without a token object each.
std::optional<recommendations::complexity::NestingResult> scan_groovy_nesting(std::string_view text) {
  const std::string_view trimmed = without_unopened_closing_braces(text);
  const std::u32string chars = decode_utf8_lenient(trimmed);
  const std::vector<LexedToken> lexed = lex_groovy_nesting(chars);
  if (brackets_pair_as_lexed(lexed, chars)) return scan_nesting_tokens<GroovyNestingTokens>(nesting_tokens_from(lexed));
  return scan_nesting_tokens<GroovyNestingTokens>(
      nesting_tokens_of<GroovyNestingLexer>(trimmed, LexedOpeners::as_parsed));
}

}  // namespace hotspots_lumora::languages
