#include "veltarion/util/log.hpp"

namespace veltarion::util::log {

namespace {

std::vector<Regex> compile_patterns() {
  const char* sources[] = {
      R"re(([Aa]uthorization:\s+\w+\s+)\S+)re",
      R"re(((?:"[Aa]uthorization"|:[Aa]uthorization)\s+"\w+\s+)[^"]+)re",
      R"re((:basic-auth\s).*)re",
      R"re((PRIVATE-TOKEN:\s+)[^\s]+)re",
      // JSON as our own writer emits it (compact, or pretty with " : ") as well as printed
      // records with one blank between key and value.
      R"re(([:"](?:access_token|access-token|refresh_token|refresh-token)(?:"\s*:\s*| )")[^"]+)re",
      R"re((client_secret=)[^\s&]+)re",
      R"re((:client-secret ")[^"]+)re",
      R"re((:token\s)\S+)re",
      R"re((token=)[^\s&]+)re",
      // Possessive: a long URL without "@" costs one pass.
      R"re((https?://)[^@\s]++@+)re",
  };
  std::vector<Regex> out;
  for (const char* s : sources) out.emplace_back(s);
  return out;
}

}  // namespace

const std::vector<Regex>& secrets_log_patterns() {
  static const std::vector<Regex> patterns = compile_patterns();
  return patterns;
}

std::string mask_secrets(const std::vector<Regex>& patterns, std::string_view replacement, std::string_view message) {
  std::string text(message);
  for (const auto& pattern : patterns) {
    std::optional<RegexMatch> m = pattern.find(text, 0);
    if (!m) continue;
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    while (m) {
      out.append(text, copied, m->start() - copied);
      if (auto kept = m->group(text, 1)) out.append(*kept);
      out.append(replacement);
      copied = m->end();
      std::size_t next = m->end() == m->start() ? m->end() + 1 : m->end();
      if (m->end() == m->start() && copied < text.size()) out += text[copied++];
      m = next <= text.size() ? pattern.find(text, next) : std::nullopt;
    }
    out.append(text, copied, std::string::npos);
    text = std::move(out);
  }
  return text;
}

std::optional<std::string> mask_secrets(const std::vector<Regex>& patterns, std::string_view replacement,
                                        const std::optional<std::string>& message) {
  if (!message) return std::nullopt;
  return mask_secrets(patterns, replacement, std::string_view(*message));
}

std::optional<std::string> mask_secrets_in_log(const std::optional<std::string>& message) {
  return mask_secrets(secrets_log_patterns(), kSecretReplacement, message);
}

std::string mask_secrets_in_log(std::string_view message) {
  return mask_secrets(secrets_log_patterns(), kSecretReplacement, message);
}

}  // namespace veltarion::util::log
