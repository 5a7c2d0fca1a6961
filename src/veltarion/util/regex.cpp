#include "veltarion/util/regex.hpp"

#include <pcre2.h>

#include <mutex>

#include "veltarion/util/workers.hpp"

namespace veltarion::util {

namespace {

std::string syntax_message(const std::string& description, const std::string& pattern,
                           std::ptrdiff_t index) {
  std::string message = description;
  if (index >= 0) message += " near index " + std::to_string(index);
  message += "\n" + pattern;
  if (index >= 0 && static_cast<std::size_t>(index) < pattern.size()) {
    message += "\n" + std::string(static_cast<std::size_t>(index), ' ') + "^";
  }
  return message;
}

// ---- Java class rewriting -------------------------------------------------------------

// Reads Java-style classes and renders each as a fragment that matches one character in
// PCRE2. A class without "&&" and without nested classes stays one class with the same
// members, so ordinary patterns reach PCRE2 as written.
class ClassRewriter {
 public:
  explicit ClassRewriter(std::string_view p) : p_(p) {}

  std::string run() {
    std::string out;
    out.reserve(p_.size());
    while (i_ < p_.size()) {
      char c = p_[i_];
      if (c == '\\') {
        copy_escape(out, false);
      } else if (c == '[') {
        out += read_class();
      } else {
        out += c;
        ++i_;
      }
    }
    return out;
  }

 private:
  // Java's ASCII character classes \p{Lower}, \p{Alpha}, ... as POSIX class names; PCRE2
  // without Unicode properties reads these as ASCII, as Java does.
  static const char* posix_name(std::string_view java) {
    static constexpr std::pair<std::string_view, const char*> kNames[] = {
        {"Lower", "lower"}, {"Upper", "upper"}, {"ASCII", "ascii"}, {"Alpha", "alpha"},
        {"Digit", "digit"}, {"Alnum", "alnum"}, {"Punct", "punct"}, {"Graph", "graph"},
        {"Print", "print"}, {"Blank", "blank"}, {"Cntrl", "cntrl"}, {"XDigit", "xdigit"},
        {"Space", "space"}};
    for (const auto& [j, p] : kNames) {
      if (j == java) return p;
    }
    return nullptr;
  }

  // Copies one escape (or a \Q...\E quotation) starting at '\'; `in_class` tells whether it
  // stands inside a character class.
  void copy_escape(std::string& out, bool in_class) {
    if (i_ + 1 >= p_.size()) {  // a lone trailing '\': PCRE2 reports it
      out += p_[i_++];
      return;
    }
    char d = p_[i_ + 1];
    if (d == 'Q') {
      std::size_t end = p_.find("\\E", i_ + 2);
      std::size_t stop = end == std::string_view::npos ? p_.size() : end + 2;
      out.append(p_.substr(i_, stop - i_));
      i_ = stop;
      return;
    }
    std::size_t start = i_;
    i_ += 2;
    // \p{..}, \x{..}, \N{..} and similar carry a braced argument.
    if ((d == 'p' || d == 'P' || d == 'x' || d == 'N' || d == 'o') && i_ < p_.size() &&
        p_[i_] == '{') {
      std::size_t close = p_.find('}', i_);
      i_ = close == std::string_view::npos ? p_.size() : close + 1;
      if ((d == 'p' || d == 'P') && close != std::string_view::npos) {
        if (const char* name = posix_name(p_.substr(start + 3, close - start - 3))) {
          std::string cls = std::string(d == 'P' ? "[:^" : "[:") + name + ":]";
          out += in_class ? cls : "[" + cls + "]";
          return;
        }
      }
    }
    out.append(p_.substr(start, i_ - start));
  }

  struct Operand {
    std::string members;
    std::vector<std::string> nested;
    bool empty() const { return members.empty() && nested.empty(); }
  };

  // One bracket class of `members`. PCRE2 reads "[." "[=" "[:" at a class's start as POSIX
  // syntax (Java does not), so such a first member is escaped.
  static std::string bracket(const std::string& members, bool negated) {
    std::string out = negated ? "[^" : "[";
    if (!members.empty() && (members[0] == '.' || members[0] == '=' || members[0] == ':')) out += '\\';
    return out + members + "]";
  }

  static std::string render_operand(const Operand& op) {
    std::vector<std::string> parts;
    if (!op.members.empty()) parts.push_back(bracket(op.members, false));
    for (const auto& n : op.nested) parts.push_back(n);
    if (parts.size() == 1) return parts[0];
    std::string out = "(?:";
    for (std::size_t k = 0; k < parts.size(); ++k) {
      if (k) out += '|';
      out += parts[k];
    }
    return out + ")";
  }

  // At '[': reads the class up to its ']' and returns its rendering.
  std::string read_class() {
    std::size_t start = i_;
    ++i_;
    bool negated = false;
    if (i_ < p_.size() && p_[i_] == '^') {
      negated = true;
      ++i_;
    }
    std::vector<Operand> operands(1);
    bool rewrite = false;
    bool first = true;
    while (true) {
      if (i_ >= p_.size()) {
        // Unterminated: hand the rest to PCRE2 unchanged so it reports the error.
        return std::string(p_.substr(start));
      }
      char c = p_[i_];
      Operand& cur = operands.back();
      if (c == ']' && !first) {
        ++i_;
        break;
      }
      first = false;
      if (c == ']') {
        cur.members += "\\]";
        ++i_;
      } else if (c == '\\') {
        copy_escape(cur.members, true);
      } else if (c == '[') {  // always a nested class: Java has no POSIX bracket syntax
        rewrite = true;
        std::string nested = read_class();
        operands.back().nested.push_back(std::move(nested));
      } else if (c == '&' && i_ + 1 < p_.size() && p_[i_ + 1] == '&') {
        rewrite = true;
        i_ += 2;
        operands.emplace_back();
      } else {
        cur.members += c;
        ++i_;
      }
    }
    if (!rewrite) return bracket(operands[0].members, negated);

    std::vector<std::string> rendered;
    for (const auto& op : operands) {
      if (!op.empty()) rendered.push_back(render_operand(op));
    }
    if (rendered.empty()) rendered.push_back("[^\\s\\S]");  // matches nothing
    std::string positive;
    for (std::size_t k = 0; k + 1 < rendered.size(); ++k) positive += "(?=" + rendered[k] + ")";
    positive += rendered.back();
    if (negated) return "(?:(?!" + positive + ")(?s:.))";
    return "(?:" + positive + ")";
  }

  std::string_view p_;
  std::size_t i_ = 0;
};

// ---- per-thread match state -----------------------------------------------------------

constexpr std::uint32_t kDefaultMatchLimit = 10'000'000;
constexpr std::uint32_t kDefaultDepthLimit = 10'000'000;

struct ThreadMatchState {
  pcre2_match_data* data = nullptr;
  std::uint32_t pairs = 0;
  pcre2_match_context* context = nullptr;
  pcre2_jit_stack* jit_stack = nullptr;

  ThreadMatchState() {
    context = pcre2_match_context_create(nullptr);
    jit_stack = pcre2_jit_stack_create(32 * 1024, 2 * 1024 * 1024, nullptr);
    if (context && jit_stack) pcre2_jit_stack_assign(context, nullptr, jit_stack);
  }
  ~ThreadMatchState() {
    if (data) pcre2_match_data_free(data);
    if (context) pcre2_match_context_free(context);
    if (jit_stack) pcre2_jit_stack_free(jit_stack);
  }
  ThreadMatchState(const ThreadMatchState&) = delete;
  ThreadMatchState& operator=(const ThreadMatchState&) = delete;

  pcre2_match_data* data_for(std::uint32_t needed_pairs) {
    if (!data || pairs < needed_pairs) {
      if (data) pcre2_match_data_free(data);
      pairs = std::max<std::uint32_t>(needed_pairs, 16);
      data = pcre2_match_data_create(pairs, nullptr);
      if (!data) workers::allocation_failed();
    }
    return data;
  }
};

ThreadMatchState& thread_state() {
  thread_local ThreadMatchState state;
  return state;
}

std::string pcre2_message(int code) {
  PCRE2_UCHAR buffer[256];
  int n = pcre2_get_error_message(code, buffer, sizeof buffer);
  if (n < 0) return "regular expression error " + std::to_string(code);
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
}

}  // namespace

PatternSyntaxError::PatternSyntaxError(std::string description, std::string pattern,
                                       std::ptrdiff_t index)
    : std::invalid_argument(syntax_message(description, pattern, index)),
      description_(std::move(description)),
      pattern_(std::move(pattern)),
      index_(index) {}

RegexLimitError::RegexLimitError(const std::string& pattern)
    : std::runtime_error("Regular expression exceeded its match limit: " + pattern) {}

RegexOptions RegexOptions::untrusted() {
  RegexOptions o;
  o.match_limit = 1'000'000;
  o.depth_limit = 100'000;
  return o;
}

std::optional<std::string_view> RegexMatch::group(std::string_view subject, std::size_t i) const {
  if (i >= groups.size() || !groups[i]) return std::nullopt;
  return subject.substr(groups[i]->first, groups[i]->second - groups[i]->first);
}

std::string rewrite_java_classes(std::string_view pattern) {
  return ClassRewriter(pattern).run();
}

struct Regex::Impl {
  std::string pattern;
  RegexOptions options;
  std::string rewritten;
  pcre2_code* code = nullptr;  // for searching
  std::uint32_t captures = 0;
  bool jit = false;  // `code` has JIT code, so the fast entry point applies
  // Compiled on first full match: the same pattern anchored at both ends, so PCRE2
  // backtracks into alternatives until one covers the whole subject (and JIT still applies).
  mutable std::once_flag anchored_once;
  mutable pcre2_code* anchored = nullptr;
  mutable bool anchored_jit = false;

  ~Impl() {
    if (code) pcre2_code_free(code);
    if (anchored) pcre2_code_free(anchored);
  }

  pcre2_code* compile(std::uint32_t extra) const {
    std::uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | extra;
    if (options.case_insensitive) flags |= PCRE2_CASELESS;
    if (options.multiline) flags |= PCRE2_MULTILINE;
    if (options.dotall) flags |= PCRE2_DOTALL;
    pcre2_compile_context* cctx = pcre2_compile_context_create(nullptr);
    if (cctx) pcre2_set_newline(cctx, PCRE2_NEWLINE_ANYCRLF);
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* c = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(rewritten.data()), rewritten.size(),
                                  flags, &error, &offset, cctx);
    if (cctx) pcre2_compile_context_free(cctx);
    if (!c) {
      auto index = static_cast<std::ptrdiff_t>(std::min<std::size_t>(offset, pattern.size()));
      throw PatternSyntaxError(pcre2_message(error), pattern, index);
    }
    pcre2_jit_compile(c, PCRE2_JIT_COMPLETE);  // without JIT the interpreter still works
    return c;
  }

  static bool has_jit(const pcre2_code* c) {
    std::size_t size = 0;
    return pcre2_pattern_info(c, PCRE2_INFO_JITSIZE, &size) == 0 && size > 0;
  }

  // Runs one match; returns the match data on success, nullptr when there is no match.
  pcre2_match_data* match(const pcre2_code* c, bool jit_code, std::string_view text,
                          std::size_t start) const {
    ThreadMatchState& st = thread_state();
    pcre2_match_data* md = st.data_for(captures + 1);
    pcre2_set_match_limit(st.context, options.match_limit.value_or(kDefaultMatchLimit));
    pcre2_set_depth_limit(st.context, options.depth_limit.value_or(kDefaultDepthLimit));
    // An empty view may carry no pointer at all, which PCRE2 refuses.
    auto subject = reinterpret_cast<PCRE2_SPTR>(text.data() ? text.data() : "");
    // The JIT entry point skips the interpreter's per-call checks; this is the hot path of
    // line counting.
    int rc = jit_code ? pcre2_jit_match(c, subject, text.size(), start, 0, md, st.context)
                      : pcre2_match(c, subject, text.size(), start, 0, md, st.context);
    if (rc >= 0) return md;
    if (rc == PCRE2_ERROR_NOMATCH) return nullptr;
    if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT ||
        rc == PCRE2_ERROR_HEAPLIMIT || rc == PCRE2_ERROR_JIT_STACKLIMIT) {
      throw RegexLimitError(pattern);
    }
    throw std::runtime_error(pcre2_message(rc));
  }
};

Regex::Regex(std::string_view pattern, RegexOptions options) {
  auto impl = std::make_shared<Impl>();
  impl->pattern = std::string(pattern);
  impl->options = options;
  impl->rewritten = rewrite_java_classes(pattern);
  impl->code = impl->compile(0);
  impl->jit = Impl::has_jit(impl->code);
  pcre2_pattern_info(impl->code, PCRE2_INFO_CAPTURECOUNT, &impl->captures);
  impl_ = std::move(impl);
}

bool Regex::search(std::string_view text) const {
  return impl_->match(impl_->code, impl_->jit, text, 0) != nullptr;
}

bool Regex::full_match(std::string_view text) const {
  std::call_once(impl_->anchored_once, [&] {
    impl_->anchored = impl_->compile(PCRE2_ANCHORED | PCRE2_ENDANCHORED);
    impl_->anchored_jit = Impl::has_jit(impl_->anchored);
  });
  return impl_->match(impl_->anchored, impl_->anchored_jit, text, 0) != nullptr;
}

std::optional<RegexMatch> Regex::find(std::string_view text, std::size_t start) const {
  if (start > text.size()) return std::nullopt;
  pcre2_match_data* md = impl_->match(impl_->code, impl_->jit, text, start);
  if (!md) return std::nullopt;
  PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
  RegexMatch m;
  m.groups.resize(impl_->captures + 1);
  for (std::uint32_t g = 0; g <= impl_->captures; ++g) {
    if (ov[2 * g] != PCRE2_UNSET) m.groups[g] = std::make_pair(ov[2 * g], ov[2 * g + 1]);
  }
  return m;
}

const std::string& Regex::pattern() const { return impl_->pattern; }
std::size_t Regex::group_count() const { return impl_->captures; }

}  // namespace veltarion::util
