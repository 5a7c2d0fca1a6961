#pragma once

// The parameters a language's argument grammar reads in a signature's text, read once a text.
// A scan whose own tree gives no reading the argument measure would give parses each
// function's signature with that measure's grammar instead; every review of an edited file
// meets the same signatures again, so the readings are kept, by grammar and text, for the
// reviews after.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/arguments/argument_description.hpp"

namespace hotspots_lumora::languages {

using SignatureArguments = std::shared_ptr<const std::vector<arguments::ArgumentDescription>>;
using ReadSignature = std::function<std::vector<arguments::ArgumentDescription>(const std::string& signature)>;

// The bytes the kept readings of every grammar weigh at most together.
inline constexpr std::size_t kSignatureArgumentsBytes = std::size_t{4} << 20;

// What `read` gives for `signature`, kept under `grammar` (the argument grammar's name) and
// the text: a later call of the same grammar and text gives the kept reading and reads
// nothing. A read that throws (an interrupted parse) keeps nothing.
SignatureArguments signature_arguments(std::string_view grammar, const std::string& signature,
                                       const ReadSignature& read);

// How many readings are kept, of every grammar.
std::size_t kept_signature_arguments();

}  // namespace hotspots_lumora::languages
