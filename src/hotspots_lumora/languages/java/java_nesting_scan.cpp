#include "hotspots_lumora/languages/java/java_nesting_scan.hpp"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "JavaNestedComplexityLexer.h"
#include "JavaNestedComplexityParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/java/java_measure_lexers.hpp"
#include "hotspots_lumora/languages/java/java_nested_complexity_counter.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::JavaNestedComplexityLexer;
namespace rc = recommendations::complexity;

enum class EventKind : std::uint8_t { Enter, Operator, Exit, Dropped };

// What the tree walk would tell the counter, in walk order. A braced body's last line is
// known only when its closing brace is reached, and a do's claim to be a loop only after
// its body, so events are collected first and replayed once the method is read.
struct Event {
  EventKind kind;
  int first_line;
  int last_line;
};

enum class FrameKind : std::uint8_t { Method, Block, Body, DoBody };

struct Frame {
  FrameKind kind;
  std::size_t enter_event;  // the construct's Enter event, for Body and DoBody
};

bool is_keyword(std::size_t type) {
  return type == L::IF || type == L::ELSE || type == L::FOR || type == L::WHILE || type == L::DO ||
         type == L::SWITCH;
}

int brace_weight(std::size_t type) {
  if (type == L::OPENING_BRACE) return 1;
  if (type == L::CLOSING_BRACE) return -1;
  return 0;
}

// The `;`-ended single statement that follows a construct's head, if any.
struct PlainLine {
  std::size_t last = 0;
  int net_braces = 0;
};

class Scanner {
 public:
  explicit Scanner(std::span<const NestingToken> tokens) : t_(tokens) { events_.reserve(64); }

  bool run() {
    std::vector<Frame> frames{{FrameKind::Method, 0}};
    std::size_t i = 0;
    std::size_t until_check = 1;  // at the start, as a parser does on entering its first rule
    while (true) {
      if (--until_check == 0) {
        until_check = kCheckEvery;
        if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
      }
      const std::size_t type = t_[i].type;
      if (type == antlr4::Token::EOF) return frames.size() == 1;
      if (type == L::CLOSING_BRACE) {
        const Frame frame = frames.back();
        if (frame.kind == FrameKind::Method) return false;
        frames.pop_back();
        i = close_frame(frame, i);
        continue;
      }
      if (type == L::OPENING_BRACE) {
        frames.push_back({FrameKind::Block, 0});
        if (frames.size() > kMaxScanNesting) return false;
        ++i;
        continue;
      }
      if (is_keyword(type)) {
        const Construct c = construct_at(i);
        if (c.kind == ConstructKind::None) {
          ++i;
        } else if (c.kind == ConstructKind::Plain) {
          emit(EventKind::Enter, t_[i].line, t_[c.end].line);
          emit_operators();
          emit(EventKind::Exit, 0, 0);
          i = c.end + 1;
        } else {
          const std::size_t enter = events_.size();
          emit(EventKind::Enter, t_[i].line, t_[i].line);
          if (c.kind == ConstructKind::Braced) emit_operators();
          frames.push_back({c.kind == ConstructKind::Braced ? FrameKind::Body : FrameKind::DoBody, enter});
          if (frames.size() > kMaxScanNesting) return false;
          i = c.end + 1;
        }
        continue;
      }
      ++i;
    }
  }

  void replay(nestedcomplexity::NestedLogicRecorder& recorder) const {
    for (const Event& e : events_) {
      switch (e.kind) {
        case EventKind::Enter:
          recorder.enterNesting(e.first_line, e.last_line);
          break;
        case EventKind::Operator:
          recorder.countConditionalOperator(e.first_line);
          break;
        case EventKind::Exit:
          recorder.exitNesting();
          break;
        case EventKind::Dropped:
          break;
      }
    }
  }

 private:
  static constexpr std::size_t kCheckEvery = 4096;

  // None: the keyword is a plain token. Plain: the construct ends at `end` (its
  // single-statement body's ';'). Braced and Do: its body opens at `end`.
  enum class ConstructKind : std::uint8_t { None, Plain, Braced, Do };
  struct Construct {
    ConstructKind kind = ConstructKind::None;
    std::size_t end = 0;
  };

  void emit(EventKind kind, int first, int last) { events_.push_back({kind, first, last}); }

  void emit_operators() {
    for (const std::size_t op : operators_) emit(EventKind::Operator, t_[op].line, 0);
    operators_.clear();
  }

  // Leaves the frame closed by the '}' at `close`; answers where reading goes on.
  std::size_t close_frame(const Frame& frame, std::size_t close) {
    switch (frame.kind) {
      case FrameKind::Body:
        events_[frame.enter_event].last_line = t_[close].line;
        emit(EventKind::Exit, 0, 0);
        return close + 1;
      case FrameKind::DoBody: {
        operators_.clear();
        std::size_t end = 0;
        int net = 0;
        if (t_[close + 1].type == L::WHILE && some_condition(close + 2, end, net) && net == 0) {
          events_[frame.enter_event].last_line = t_[end].line;
          emit_operators();
          emit(EventKind::Exit, 0, 0);
          return end + 1;
        }
        // No loop after all: the keyword was a plain token and its body a block.
        events_[frame.enter_event].kind = EventKind::Dropped;
        operators_.clear();
        return close + 1;
      }
      case FrameKind::Method:
      case FrameKind::Block:
        break;
    }
    return close + 1;
  }

  // The elements of a condition from `from`, `depth` parentheses deep, up to the ')' that
  // closes the outermost; its operators go to operators_. False at a token no condition
  // holds (a keyword, '{', ';', the end).
  bool conditions(std::size_t from, int depth, std::size_t& close, int& net) {
    for (std::size_t j = from;; ++j) {
      const std::size_t type = t_[j].type;
      if (type == L::CONDITIONAL_OPERATORS) {
        operators_.push_back(j);
      } else if (type == L::LEFT_PAREN) {
        ++depth;
      } else if (type == L::RIGHT_PAREN) {
        if (--depth == 0) {
          close = j;
          return true;
        }
      } else if (type == L::CLOSING_BRACE) {
        --net;
      } else if (is_keyword(type) || type == L::OPENING_BRACE || type == L::SEMICOLON ||
                 type == antlr4::Token::EOF) {
        return false;
      }
    }
  }

  // A parenthesised condition with at least one element, opening at `open`.
  bool some_condition(std::size_t open, std::size_t& close, int& net) {
    if (t_[open].type != L::LEFT_PAREN || t_[open + 1].type == L::RIGHT_PAREN) return false;
    return conditions(open + 1, 1, close, net);
  }

  // Tokens from `first` to the next ';' after it, the first not a '{'.
  std::optional<PlainLine> plain_line(std::size_t first) const {
    const std::size_t type = t_[first].type;
    if (type == L::OPENING_BRACE || type == antlr4::Token::EOF) return std::nullopt;
    PlainLine line{0, brace_weight(type)};
    for (std::size_t j = first + 1;; ++j) {
      const std::size_t next = t_[j].type;
      if (next == antlr4::Token::EOF) return std::nullopt;
      if (next == L::SEMICOLON) {
        line.last = j;
        return line;
      }
      line.net_braces += brace_weight(next);
    }
  }

  // The body at `first` of a construct whose plain head tokens left `net` braces open.
  Construct body(std::size_t first, int net, bool braced_only = false) {
    if (t_[first].type == L::OPENING_BRACE) return net == 0 ? Construct{ConstructKind::Braced, first} : Construct{};
    if (braced_only) return {};
    const auto line = plain_line(first);
    if (!line || net + line->net_braces != 0) return {};
    return {ConstructKind::Plain, line->last};
  }

  // The first COLON or SEMICOLON from `from`, with the braces passed on the way.
  std::size_t next_separator(std::size_t from, int& net) const {
    for (std::size_t j = from;; ++j) {
      const std::size_t type = t_[j].type;
      if (type == L::COLON || type == L::SEMICOLON || type == antlr4::Token::EOF) return j;
      net += brace_weight(type);
    }
  }

  Construct for_loop(std::size_t keyword) {
    if (t_[keyword + 1].type != L::LEFT_PAREN) return {};
    int net = 0;
    const std::size_t first = next_separator(keyword + 2, net);
    std::size_t condition_from = 0;
    if (t_[first].type == L::COLON) {
      if (first == keyword + 2) return {};  // the loop variable needs a token
      condition_from = first + 1;
    } else if (t_[first].type == L::SEMICOLON) {
      const std::size_t second = next_separator(first + 1, net);
      if (t_[second].type != L::SEMICOLON) return {};
      condition_from = second + 1;
    } else {
      return {};
    }
    std::size_t close = 0;
    if (!conditions(condition_from, 1, close, net)) return {};
    return body(close + 1, net);
  }

  Construct construct_at(std::size_t keyword) {
    operators_.clear();
    const std::size_t type = t_[keyword].type;
    if (type == L::ELSE) return body(keyword + 1, 0);
    if (type == L::FOR) return for_loop(keyword);
    if (type == L::DO) {
      return t_[keyword + 1].type == L::OPENING_BRACE ? Construct{ConstructKind::Do, keyword + 1} : Construct{};
    }
    std::size_t close = 0;
    int net = 0;
    if (!some_condition(keyword + 1, close, net)) return {};
    return body(close + 1, net, type == L::SWITCH);
  }

  std::span<const NestingToken> t_;
  std::vector<Event> events_;
  std::vector<std::size_t> operators_;  // of the construct being read
};

}  // namespace

bool scan_java_nesting(std::span<const NestingToken> tokens, nestedcomplexity::NestedLogicRecorder& recorder) {
  if (tokens.empty() || tokens.back().type != antlr4::Token::EOF) return false;
  Scanner scanner(tokens);
  if (!scanner.run()) return false;
  scanner.replay(recorder);
  return true;
}

std::optional<rc::NestingResult> scan_java_nesting_text(std::string_view text) {
  const std::vector<LexedToken> all = lex_java_nesting(text);
  std::vector<NestingToken> tokens;
  tokens.reserve(all.size());
  for (const LexedToken& token : all) tokens.push_back({token.type, token.line});
  nestedcomplexity::NestedLogicRecorder recorder;
  if (!scan_java_nesting(tokens, recorder)) return std::nullopt;
  return rc::fetch_nesting_value(recorder);
}

rc::NestedComplexityParser java_nesting_parser(std::string id) {
  auto grammar = rc::nested_parser_for<L, generated::JavaNestedComplexityParser, JavaNestedComplexityCounter>(id);
  return std::make_shared<const rc::MeasureParser<rc::NestingResult>>(rc::MeasureParser<rc::NestingResult>{
      std::move(id), [grammar = std::move(grammar)](std::string_view path, std::string_view text) {
        if (auto scanned = scan_java_nesting_text(text)) return std::move(*scanned);
        return (*grammar)(path, text);
      }});
}

}  // namespace hotspots_lumora::languages
