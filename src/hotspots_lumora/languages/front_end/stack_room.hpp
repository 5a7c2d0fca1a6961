#pragma once

// Room left on the calling thread's stack. The prediction closure recurses once per enclosing
// context, so a text can nest deeper than any stack holds: such a text is refused
// (NestingTooDeep) rather than let overflow the stack.

namespace hotspots_lumora::languages {

// Whether less room is left than the stack's last quarter (at most 1 MiB of it).
bool stack_nearly_exhausted();

}  // namespace hotspots_lumora::languages
