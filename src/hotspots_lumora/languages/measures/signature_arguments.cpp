/*
 * Looks a signature up in one map shared by the whole process and, on a miss, runs the caller's
 * reader and stores the result for later calls.
 */
#include "hotspots_lumora/languages/measures/signature_arguments.hpp"

#include <string>

#include "veltarion/util/lru_map.hpp"

namespace hotspots_lumora::languages {

namespace {

// The grammar's name after its length, then the signature: two keys are equal only for the
// same grammar and text, whatever characters either holds.
std::string key_of(std::string_view grammar, const std::string& signature) {
  std::string key = std::to_string(grammar.size());
  key.reserve(key.size() + 1 + grammar.size() + signature.size());
  // The length prefix keeps the split unambiguous: grammar "ab" with text "c" gives "2:abc", while
  // "a" with "bc" gives "1:abc".
  key.push_back(':');
  key.append(grammar);
  key.append(signature);
  return key;
}

using Kept = veltarion::util::LruMap<std::string, SignatureArguments>;

Kept& kept() {
  static Kept map(kSignatureArgumentsBytes, [](const std::string& key, const SignatureArguments& reading) {
    // A reading without arguments still weighs its key, the vector object and the flat 96.
    std::size_t bytes = key.size() + sizeof(*reading) + 96;
    for (const auto& argument : *reading) {
      bytes += sizeof(argument) + argument.typeName().size() + argument.getArgumentName().size();
    }
    return bytes;
  });
  return map;
}

}  // namespace

SignatureArguments signature_arguments(std::string_view grammar, const std::string& signature,
                                       const ReadSignature& read) {
  std::string key = key_of(grammar, signature);
  if (auto found = kept().get(key)) return *found;
  auto reading = std::make_shared<const std::vector<arguments::ArgumentDescription>>(read(signature));
  kept().put(key, reading);
  // The returned shared_ptr keeps the vector alive even if the map drops its entry later.
  return reading;
}

std::size_t kept_signature_arguments() { return kept().size(); }

}  // namespace hotspots_lumora::languages
