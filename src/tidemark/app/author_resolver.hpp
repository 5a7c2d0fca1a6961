#pragma once

// Author identities are resolved apart from the analyses that count them: an analysis is
// handed a resolver (alias tables, team mappings: built by whoever makes the analysis
// settings) and resolves the author of each commit change before it counts or groups authors.
// Without one, authors stay as git reported them (after git's own mailmap).

#include "tidemark/parsers/vcs_commit.hpp"

namespace tidemark::app::author_resolver {

using parsers::VcsCommit;

class AuthorResolver {
 public:
  virtual ~AuthorResolver() = default;
  // The whole entity with `author` and `author_email` replaced by the canonical identity.
  virtual VcsCommit resolve_author(const VcsCommit& entity) const = 0;
};

// `entity` unchanged without a resolver; otherwise the resolver's answer as it stands.
inline VcsCommit resolve_author(const AuthorResolver* resolver, VcsCommit entity) {
  if (!resolver) return entity;
  return resolver->resolve_author(entity);
}

}  // namespace tidemark::app::author_resolver
