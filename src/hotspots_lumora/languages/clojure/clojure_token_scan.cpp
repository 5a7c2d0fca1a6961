#include "hotspots_lumora/languages/clojure/clojure_token_scan.hpp"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include <antlr4-runtime.h>

#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/function_definition.hpp"
#include "hotspots_lumora/languages/unmatched_openers.hpp"
#include "veltarion/util/utf8.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::ClojureNamedElementsParser;

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool is_opener(std::size_t type) {
  return type == P::LeftParen || type == P::LEFT_SQUARE || type == P::LEFT_CURLY || type == P::SET_CURLY;
}

bool is_closer(std::size_t type) {
  return type == P::RightParen || type == P::RIGHT_SQUARE || type == P::RIGHT_CURLY;
}

std::size_t closer_of(std::size_t opener) {
  switch (opener) {
    case P::LeftParen:
      return P::RightParen;
    case P::LEFT_SQUARE:
      return P::RIGHT_SQUARE;
    default:
      return P::RIGHT_CURLY;
  }
}

// The words that lead a form of complexity, whose condition and body may hold anything.
bool is_complexity_word(std::size_t type) {
  switch (type) {
    case P::IF:
    case P::IF_LET:
    case P::IF_NOT:
    case P::WHEN:
    case P::WHEN_LET:
    case P::WHEN_NOT:
    case P::UNLESS:
    case P::COND:
    case P::CASE:
    case P::DO_SEQ:
    case P::DO_TIMES:
    case P::LOOP:
    case P::RECUR:
    case P::FOR:
    case P::CATCH:
    case P::THROW:
    case P::FINALLY:
    case P::AND:
    case P::OR:
      return true;
    default:
      return false;
  }
}

// The words a definition may be named by: a symbol, a def word, any special word or a lone '/'.
bool is_name(std::size_t type) {
  switch (type) {
    case P::SYMBOL:
    case P::DEF:
    case P::FN:
    case P::IS:
    case P::DO:
    case P::COMMENT:
    case P::T__1:
    case P::DEFRECORD:
    case P::DEFPROJECT:
    case P::SCOPER:
      return true;
    default:
      return is_complexity_word(type);
  }
}

class TokenScan {
 public:
  TokenScan(std::u32string_view chars, const std::vector<LexedToken>& tokens, const ClojureFormReader* read_form)
      : chars_(chars), tokens_(tokens), n_(tokens.size() - 1), close_(n_, kNone), read_form_(read_form) {}

  std::optional<ParsedFunctions> run(bool* balanced, std::size_t* grammar_forms) {
    if (!pair_brackets()) return std::nullopt;
    if (balanced != nullptr) *balanced = balanced_;
    walk(0, n_, Level::top);
    if (unsure_) return std::nullopt;
    if (grammar_forms != nullptr) *grammar_forms = left_to_grammar_.size();
    ParsedFunctions out;
    out.reserve(functions_.size());
    std::size_t taken = 0;
    for (const Form& form : left_to_grammar_) {
      for (; taken < form.functions_before; ++taken) out.push_back(to_internal_function_format(std::move(functions_[taken])));
      for (ParsedFunction& fn : read_alone(form)) out.push_back(std::move(fn));
    }
    for (; taken < functions_.size(); ++taken) out.push_back(to_internal_function_format(std::move(functions_[taken])));
    return out;
  }

 private:
  // Where a run of forms stands: at the top of the text, among a reader conditional's
  // branches, or in a splice of one of them.
  enum class Level { top, branches, splice };

  // A top-level form the grammar reads alone, from its opening token to its closing
  // parenthesis, and how many functions of the scan come before it.
  struct Form {
    std::size_t from;
    std::size_t to;
    std::size_t functions_before;
  };

  std::size_t type(std::size_t i) const { return tokens_[i].type; }
  std::size_t end_of(std::size_t i) const { return is_opener(type(i)) ? close_[i] + 1 : i + 1; }

  // Every bracket pairs with one of its kind, nested within the others. Text where one does
  // not is mended before its parse; where a character literal of a bracket reads as an opener
  // to that mending, the text is left as it is only while the mending finds nothing to close.
  bool pair_brackets() {
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < n_; ++i) {
      const std::size_t t = type(i);
      if (is_opener(t)) {
        open.push_back(i);
      } else if (is_closer(t)) {
        if (open.empty() || closer_of(type(open.back())) != t) return false;
        close_[open.back()] = i;
        open.pop_back();
      } else if (ends_in_opener(i)) {
        sign_openers_ = true;
      }
    }
    if (!open.empty()) return false;
    return !sign_openers_ || nothing_to_mend();
  }

  bool nothing_to_mend() {
    std::vector<std::unique_ptr<antlr4::CommonToken>> owned;
    std::vector<antlr4::Token*> all;
    owned.reserve(tokens_.size());
    all.reserve(tokens_.size());
    for (const LexedToken& t : tokens_) {
      auto token = std::make_unique<antlr4::CommonToken>(t.type);
      token->setStartIndex(t.start);
      token->setStopIndex(t.stop);
      token->setLine(t.line);
      token->setCharPositionInLine(t.column);
      all.push_back(token.get());
      owned.push_back(std::move(token));
    }
    return unaffordable_openers(all, chars_, nullptr, false, &balanced_).empty();
  }

  // Whether the grammar's map-form run reads [from, to) whole: lists, vectors and maps of such
  // runs and any other token, but not a set (its opener is a plain token there, and its closer
  // would end the bracket around it).
  bool map_forms_read(std::size_t from, std::size_t to) const {
    for (std::size_t k = from; k < to; k = end_of(k)) {
      switch (type(k)) {
        case P::LeftParen:
          if (!list_reads(k)) return false;
          break;
        case P::LEFT_SQUARE:
        case P::LEFT_CURLY:
          if (!map_forms_read(k + 1, close_[k])) return false;
          break;
        case P::SET_CURLY:
          return false;
        default:
          break;
      }
    }
    return true;
  }

  // A list inside a vector or map: a form of complexity holds anything after its word.
  bool list_reads(std::size_t k) const {
    if (close_[k] > k + 2 && is_complexity_word(type(k + 1))) return true;
    return map_forms_read(k + 1, close_[k]);
  }

  // Vectors, maps, sets and single tokens other than brackets; no list.
  bool simple_form_reads(std::size_t k) const {
    switch (type(k)) {
      case P::LeftParen:
        return false;
      case P::LEFT_SQUARE:
      case P::LEFT_CURLY:
        return map_forms_read(k + 1, close_[k]);
      case P::SET_CURLY:
        for (std::size_t i = k + 1; i < close_[k]; i = end_of(i)) {
          if (!simple_form_reads(i)) return false;
        }
        return true;
      default:
        return true;
    }
  }

  // An argument vector: simple forms (each may carry a type hint or '&', tokens of their own).
  bool arguments_read(std::size_t k) const {
    if (type(k) != P::LEFT_SQUARE) return false;
    for (std::size_t i = k + 1; i < close_[k]; i = end_of(i)) {
      if (!simple_form_reads(i)) return false;
    }
    return true;
  }

  bool holds_set_opener(std::size_t k) const {
    for (std::size_t i = k + 1; i < close_[k]; ++i) {
      if (type(i) == P::SET_CURLY) return true;
    }
    return false;
  }

  // A bracket the text's reading turns on but the grammar may read only in part: left to it.
  bool group_reads(std::size_t k) {
    if (simple_form_reads(k)) return true;
    unsure_ = true;
    return false;
  }

  // The end of the metadata from `p`: markers, type hints and, after one or two single
  // characters, a marker, a type hint, a map or a string.
  std::size_t metadata_end(std::size_t p, std::size_t c) {
    const auto target = [&](std::size_t x) {
      if (x >= c) return false;
      switch (type(x)) {
        case P::METADATA:
        case P::TYPE_HINT:
        case P::LITERAL:
          return true;
        case P::LEFT_CURLY:
          return group_reads(x);
        default:
          return false;
      }
    };
    while (p < c) {
      const std::size_t t = type(p);
      if (t == P::METADATA || t == P::TYPE_HINT) {
        ++p;
      } else if (t == P::ANY_CHAR && p + 1 < c && type(p + 1) == P::ANY_CHAR && target(p + 2)) {
        p = end_of(p + 2);
      } else if (t == P::ANY_CHAR && target(p + 1)) {
        p = end_of(p + 1);
      } else {
        break;
      }
      if (unsure_) return c;
    }
    return p;
  }

  // Where the body begins after doc string?, metadata map? (`with_map`), metadata?, arguments;
  // kNone when no argument vector with a body after it follows.
  std::size_t after_arguments(std::size_t p, std::size_t c, bool with_map) {
    if (p < c && type(p) == P::LITERAL) ++p;
    if (with_map && p < c && type(p) == P::LEFT_CURLY) {
      if (!group_reads(p)) return kNone;
      p = end_of(p);
    }
    p = metadata_end(p, c);
    if (unsure_ || p >= c || type(p) != P::LEFT_SQUARE) return kNone;
    if (!arguments_read(p)) {
      if (!simple_form_reads(p)) unsure_ = true;
      return kNone;
    }
    return end_of(p) < c ? end_of(p) : kNone;
  }

  // Where the body of a definition whose head may start at `r` begins: after a plain head
  // (doc string, metadata, arguments), else after a dispatch value's head (the value, a
  // method name, doc string, metadata, arguments), else at `r`. A set's opener may stand as
  // a dispatch value of its own, which the grammar reads where the whole set cannot be one.
  std::size_t body_start(std::size_t r, std::size_t c) {
    if (const std::size_t b = after_arguments(r, c, true); b != kNone || unsure_) return b;
    const auto after_dispatch_value = [&](std::size_t p) {
      if (p < c && type(p) == P::SYMBOL) ++p;
      return after_arguments(p, c, false);
    };
    if (type(r) == P::LeftParen) return r;
    // A set's opener inside a map or set may stand alone too, and its closer then ends the
    // map or set around it: such a value may end at more places than its brackets say.
    if ((type(r) == P::SET_CURLY || type(r) == P::LEFT_CURLY) && holds_set_opener(r)) {
      unsure_ = true;
      return kNone;
    }
    if (type(r) == P::SET_CURLY) {
      if (simple_form_reads(r)) {
        if (const std::size_t b = after_dispatch_value(end_of(r)); b != kNone || unsure_) return b;
      }
      if (const std::size_t b = after_dispatch_value(r + 1); b != kNone || unsure_) return b;
      return r;
    }
    if (is_opener(type(r)) && !group_reads(r)) return r;
    if (const std::size_t b = after_dispatch_value(end_of(r)); b != kNone || unsure_) return b;
    return r;
  }

  void record(std::string name, std::size_t open, std::size_t close, std::size_t from, std::size_t to) {
    std::string body;
    if (from < to) {
      for (std::size_t k = from; k < to; ++k)
        for (std::size_t c = tokens_[k].start; c <= tokens_[k].stop; ++c) veltarion::util::append_utf8(body, chars_[c]);
    }
    const LexedToken& first = tokens_[open];
    const LexedToken& last = tokens_[close];
    functions_.emplace_back(std::move(name), first.line, last.line, std::move(body));
    functions_.back().startColumn = static_cast<int>(first.column);
    functions_.back().endColumn = static_cast<int>(last.column + 1);
  }

  std::string text_of(std::size_t k) const {
    std::string text;
    for (std::size_t c = tokens_[k].start; c <= tokens_[k].stop; ++c) veltarion::util::append_utf8(text, chars_[c]);
    return text;
  }

  // (def... metadata? name rest): one simple form as the rest is a value, not a function.
  void definition(std::size_t k, std::size_t c) {
    const std::size_t p = metadata_end(k + 2, c);
    if (unsure_ || p >= c) return;
    if (type(p) == P::READER_CONDITIONAL) {
      unsure_ = true;
      return;
    }
    if (!is_name(type(p))) return;
    const std::size_t r = p + 1;
    if (r == c) return;
    if (end_of(r) == c && simple_form_reads(r)) return;
    if (end_of(r) == c && type(r) != P::LeftParen) {
      unsure_ = true;
      return;
    }
    const std::size_t b = body_start(r, c);
    if (unsure_) return;
    record(text_of(p), k, c, b, c);
  }

  // (defrecord Name [fields] Protocol (method [args] body...) ...): each method is a function
  // named within its record. A record that does not read as one is left to the grammar.
  void defined_record(std::size_t k, std::size_t c) {
    const std::size_t name = k + 2;
    if (name + 1 >= c || !is_name(type(name)) || !arguments_read(name + 1)) {
      unsure_ = true;
      return;
    }
    // Between the methods stand protocols: words, or words joined by single characters
    // (java.io.Closeable).
    std::vector<std::size_t> methods;
    bool in_word_run = false;
    bool after_joint = false;
    for (std::size_t q = end_of(name + 1); q < c && !unsure_;) {
      const std::size_t t = type(q);
      if (t == P::SYMBOL || t == P::SCOPED_SYMBOL) {
        in_word_run = true;
        after_joint = false;
        ++q;
      } else if (t == P::ANY_CHAR && in_word_run && !after_joint) {
        after_joint = true;
        ++q;
      } else if (t == P::LeftParen && !after_joint && q + 2 < close_[q] && is_name(type(q + 1)) &&
                 arguments_read(q + 2)) {
        in_word_run = false;
        methods.push_back(q);
        q = end_of(q);
      } else {
        unsure_ = true;
      }
    }
    if (unsure_ || after_joint) {
      unsure_ = true;
      return;
    }
    // A record of fields alone is no record to the grammar but a plain form.
    const std::string scope = text_of(name) + ".";
    for (const std::size_t q : methods) record(scope + text_of(q + 1), q, close_[q], end_of(q + 2), close_[q]);
  }

  // A top-level list: only a definition or a record holds functions.
  void top_level_list(std::size_t k) {
    const std::size_t c = close_[k];
    if (c == k + 1) return;
    if (type(k + 1) == P::DEF) definition(k, c);
    if (type(k + 1) == P::DEFRECORD) defined_record(k, c);
  }

  // Where a form from `k` ends, as a commented-out form reads it.
  std::size_t form_end(std::size_t k, std::size_t to) {
    if (type(k) == P::READER_MACRO_COMMENT) return k + 1 < to ? form_end(k + 1, to) : k + 1;
    if (type(k) != P::LeftParen && is_opener(type(k)) && !group_reads(k)) return to;
    return end_of(k);
  }

  // Every reading of a list the grammar may take ends at its closing parenthesis, and what
  // follows a top-level form is read the same whichever reading it took: a top-level list or
  // reader conditional whose reading the scan cannot settle is read alone by the grammar, as
  // it is read within the whole text, instead of the whole text. Not where a token of it ends
  // in an opener: what the mending of unmatched openers makes of those depends on the text
  // around them.
  void leave_to_grammar_if_unsure(std::size_t from, std::size_t to, std::size_t functions_before) {
    if (!unsure_ || read_form_ == nullptr) return;
    for (std::size_t i = from; i <= to; ++i) {
      if (ends_in_opener(i)) return;
    }
    functions_.erase(functions_.begin() + static_cast<std::ptrdiff_t>(functions_before), functions_.end());
    left_to_grammar_.push_back({from, to, functions_before});
    unsure_ = false;
  }

  // The functions of a form read alone: its text begun on its own line and column, so that
  // the grammar's columns are the text's, and their lines counted from the form's first line.
  ParsedFunctions read_alone(const Form& form) const {
    const LexedToken& first = tokens_[form.from];
    std::string text(first.column, ' ');
    for (std::size_t c = first.start; c <= tokens_[form.to].stop; ++c) veltarion::util::append_utf8(text, chars_[c]);
    ParsedFunctions fns = (*read_form_)(text);
    for (ParsedFunction& fn : fns) {
      fn.start_line += first.line - 1;
      fn.end_line += first.line - 1;
    }
    return fns;
  }

  bool ends_in_opener(std::size_t i) const {
    if (is_opener(type(i)) || is_closer(type(i)) || tokens_[i].stop <= tokens_[i].start) return false;
    const char32_t last = chars_[tokens_[i].stop];
    return last == U'(' || last == U'[' || last == U'{';
  }

  void walk(std::size_t from, std::size_t to, Level level) {
    for (std::size_t k = from; k < to && !unsure_;) {
      const std::size_t t = type(k);
      if (t == P::LeftParen) {
        const std::size_t before = functions_.size();
        top_level_list(k);
        if (level == Level::top) leave_to_grammar_if_unsure(k, close_[k], before);
        k = end_of(k);
      } else if (t == P::READER_MACRO_COMMENT) {
        k = k + 1 < to ? form_end(k + 1, to) : k + 1;
      } else if (t == P::READER_CONDITIONAL) {
        std::size_t m = k + 1;
        if (m < to && type(m) == P::ANY_CHAR) ++m;
        if (m < to && type(m) == P::LeftParen) {
          const std::size_t before = functions_.size();
          walk(m + 1, close_[m], Level::branches);
          if (level == Level::top) leave_to_grammar_if_unsure(k, close_[m], before);
          k = end_of(m);
        } else {
          ++k;
        }
      } else if (t == P::LEFT_SQUARE && level == Level::branches) {
        walk(k + 1, close_[k], Level::splice);
        k = end_of(k);
      } else if (is_opener(t)) {
        if (!group_reads(k)) return;
        k = end_of(k);
      } else {
        ++k;
      }
    }
  }

  std::u32string_view chars_;
  const std::vector<LexedToken>& tokens_;
  std::size_t n_;  // tokens before EOF
  std::vector<std::size_t> close_;
  std::vector<FunctionDefinition> functions_;
  const ClojureFormReader* read_form_;
  std::vector<Form> left_to_grammar_;
  bool unsure_ = false;
  // A token other than a bracket ends in an opener (a character literal of one), which the
  // mending may count as an opener; `balanced_` is then what it says.
  bool sign_openers_ = false;
  bool balanced_ = true;
};

}  // namespace

std::optional<ParsedFunctions> clojure_token_scan(std::u32string_view chars, const std::vector<LexedToken>& tokens,
                                                  const ClojureFormReader* read_form, bool* balanced,
                                                  std::size_t* grammar_forms) {
  return TokenScan(chars, tokens, read_form).run(balanced, grammar_forms);
}

}  // namespace hotspots_lumora::languages
