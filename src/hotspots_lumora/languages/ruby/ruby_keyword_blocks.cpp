// The Ruby blocks that a closing "end" ends, for the nesting check before a parse. "if" and
// "unless" open only where a statement starts (elsewhere they are modifiers); "while",
// "until" and "for" are left out, since a "do" after them shares their "end", and "def" is
// left out, since an endless method has none.

#include "hotspots_lumora/languages/keyword_blocks.hpp"

namespace hotspots_lumora::languages {
namespace {

const KeywordBlocksRegistration ruby_blocks({"RubyMicro.g4", "RubyComplexity.g4", "RubyNestedComplexity.g4"},
                                            {.openers = {"begin", "case", "class", "do", "module"},
                                             .line_openers = {"if", "unless"},
                                             .closers = {"end"},
                                             // a method or a symbol ("range.begin", "Foo::class",
                                             // ":end") and a key ("class:")
                                             .not_after = ".:",
                                             .not_before = ":?!"});

}  // namespace
}  // namespace hotspots_lumora::languages
