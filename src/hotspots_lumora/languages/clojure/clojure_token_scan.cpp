#include "hotspots_lumora/languages/clojure/clojure_token_scan.hpp"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include <antlr4-runtime.h>

#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/clojure/clojure_heads.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::ClojureNamedElementsParser;

class TokenScan : ClojureHeads {
 public:
  TokenScan(std::u32string_view chars, const std::vector<LexedToken>& tokens, const ClojureFormReader* read_form)
      : chars_(chars), tokens_(tokens), n_(tokens.size() - 1), read_form_(read_form) {}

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

  // Every bracket pairs with one of its kind, nested within the others. Text where one does
  // not is mended before its parse; where a character literal of a bracket reads as an opener
  // to that mending, the text is left as it is only while the mending finds nothing to close.
  bool pair_brackets() {
    std::vector<std::size_t> types(n_);
    for (std::size_t i = 0; i < n_; ++i) types[i] = tokens_[i].type;
    if (!pair(std::move(types), n_)) return false;
    for (std::size_t i = 0; i < n_ && !sign_openers_; ++i) sign_openers_ = ends_in_opener(i);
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

  void record(std::string name, std::size_t open, std::size_t close, std::size_t from, std::size_t to) {
    std::string body;
    for (std::size_t k = from; k < to; ++k) append_token_text(k, body);
    const LexedToken& first = tokens_[open];
    const LexedToken& last = tokens_[close];
    functions_.emplace_back(std::move(name), first.line, last.line, std::move(body));
    functions_.back().startColumn = static_cast<int>(first.column);
    functions_.back().endColumn = static_cast<int>(last.column + 1);
  }

  void append_token_text(std::size_t k, std::string& out) const {
    append_utf8_span(chars_.substr(tokens_[k].start, tokens_[k].stop + 1 - tokens_[k].start), out);
  }
  std::string text_of(std::size_t k) const {
    std::string text;
    append_token_text(k, text);
    return text;
  }

  // (def... metadata? name rest): one simple form as the rest is a value, not a function.
  void definition(std::size_t k, std::size_t c) {
    const Definition d = ClojureHeads::definition(k, c);
    if (d.function) record(text_of(d.name), k, c, d.body, c);
  }

  // (defrecord Name [fields] Protocol (method [args] body...) ...): each method is a function
  // named within its record. A record that does not read as one is left to the grammar.
  void defined_record(std::size_t k, std::size_t c) {
    const std::size_t name = k + 2;
    if (name + 1 >= c || !is_clojure_name(type(name)) || !arguments_read(name + 1)) {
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
      } else if (t == P::LeftParen && !after_joint && q + 2 < close_[q] && is_clojure_name(type(q + 1)) &&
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
    if (type(k) != P::LeftParen && is_clojure_opener(type(k)) && !group_reads(k)) return to;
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
    append_utf8_span(chars_.substr(first.start, tokens_[form.to].stop + 1 - first.start), text);
    ParsedFunctions fns = (*read_form_)(text);
    for (ParsedFunction& fn : fns) {
      fn.start_line += first.line - 1;
      fn.end_line += first.line - 1;
    }
    return fns;
  }

  bool ends_in_opener(std::size_t i) const {
    if (is_clojure_opener(type(i)) || is_clojure_closer(type(i)) || tokens_[i].stop <= tokens_[i].start) return false;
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
      } else if (is_clojure_opener(t)) {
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
  std::vector<FunctionDefinition> functions_;
  const ClojureFormReader* read_form_;
  std::vector<Form> left_to_grammar_;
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
