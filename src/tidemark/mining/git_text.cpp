/*
 * Splits and trims text passed as string views, copying each piece into its own std::string so
 * that results don't depend on the input buffer. The functions share no state and differ mainly in
 * their treatment of empty pieces: git_lines and split_dropping_trailing drop them at the end
 * only, split_at keeps them, and split_whitespace produces none.
 */
#include "tidemark/mining/git_text.hpp"

namespace tidemark::mining::vcs {

std::vector<std::string> git_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The bound is inclusive so that "a\n" gets a last pass with start at 2, adding the empty line
  // that the trim below removes.
  while (start <= text.size()) {
    const std::size_t eol = text.find('\n', start);
    std::size_t end = eol == std::string_view::npos ? text.size() : eol;
    // Only a "\r" directly before a line feed goes; one at the end of unterminated text stays. The
    // end > start test keeps an empty line from looking at the character before it.
    if (eol != std::string_view::npos && end > start && text[end - 1] == '\r') --end;
    lines.emplace_back(text.substr(start, end - start));
    if (eol == std::string_view::npos) break;
    start = eol + 1;
  }
  // A text without any line end is one line, even when empty; otherwise every empty line at
  // the end goes, so a lone line feed gives none.
  if (lines.size() > 1) {
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
  }
  return lines;
}

std::string trim_line_ends(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
  return std::string(text.substr(0, end));
}

std::vector<std::string> split_dropping_trailing(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  // An empty separator would match without ever moving start forward, so it must not reach the
  // loop.
  if (separator.empty() || text.find(separator) == std::string_view::npos) return {std::string(text)};
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      break;
    }
    parts.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  while (!parts.empty() && parts.back().empty()) parts.pop_back();
  return parts;
}

std::vector<std::string> split_at(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    // "a,,b," split at ',' gives "a", "", "b", "".
    parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

std::vector<std::string> split_whitespace(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (i < text.size()) {
    while (i < text.size() && space(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !space(text[i])) ++i;
    // Trailing whitespace leaves i equal to start at the end of the text, which must not add an
    // empty part.
    if (i > start) parts.emplace_back(text.substr(start, i - start));
  }
  return parts;
}

}  // namespace tidemark::mining::vcs
