#pragma once

// How a Rust function body refers to a field or calls a function. Struct members are used
// as self.p1 inside the type's methods or through paths such as Rectangle::p1; methods are
// called on a receiver (self.f(), x.f()) or as associated functions (Type::f()). A scoped
// name (Scope.member) is a member or method of the type named before the dot. Names go into
// the patterns unquoted.

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "hotspots_lumora/languages/front_end/parsed_function.hpp"

namespace hotspots_lumora::languages::rust {

// Scope -> the member names of the file's functions named Scope.member.
using MethodsByScope = std::map<std::string, std::set<std::string>, std::less<>>;

MethodsByScope methods_by_scope(const ParsedFunctions& functions);

// Whether the body of `fn` refers to `name`; `known` makes receiver calls (x.m() for a
// method m of the name's scope) count, as calls do and fields do not.
// A call on a receiver is read from the text where its words are plain, else by its pattern;
// every other reference is searched by its pattern.
bool rust_reference_to(std::string_view name, const ParsedFunction& fn, const MethodsByScope& known = {});

// The same answer by the patterns alone, each compiled and searched: the reference the reading
// above is held to.
bool rust_reference_to_by_patterns(std::string_view name, const ParsedFunction& fn, const MethodsByScope& known = {});

}  // namespace hotspots_lumora::languages::rust
