// Resolving the authors of commit changes through a resolver, or leaving them as git gave them.
#include "tidemark/app/author_resolver.hpp"

#include <gtest/gtest.h>

namespace tidemark::app::author_resolver {
namespace {

// Maps one alias address to a canonical identity and drops everything else it was given.
class Canonical : public AuthorResolver {
 public:
  VcsCommit resolve_author(const VcsCommit& entity) const override {
    VcsCommit out;
    out.author = entity.author_email == "old@x" ? "Ann" : entity.author;
    out.author_email = entity.author_email == "old@x" ? "ann@x" : entity.author_email;
    return out;
  }
};

VcsCommit change(std::string author, std::string email, std::string entity) {
  VcsCommit c;
  c.author = std::move(author);
  c.author_email = std::move(email);
  c.entity = std::move(entity);
  c.rev = "abc1234";
  return c;
}

TEST(AuthorResolver, WithoutAResolverTheEntityIsUnchanged) {
  const VcsCommit c = change("A. N.", "", "f");
  EXPECT_EQ(resolve_author(nullptr, c), c);
}

TEST(AuthorResolver, TheResolversAnswerStandsAsItIsInOrder) {
  const Canonical resolver;
  const std::vector<VcsCommit> log{change("A. N.", "old@x", "f"), change("Bob", "bob@x", "g")};
  std::vector<VcsCommit> resolved;
  for (const auto& c : log) resolved.push_back(resolve_author(&resolver, c));
  ASSERT_EQ(resolved.size(), 2u);
  EXPECT_EQ(resolved[0].author, "Ann");
  EXPECT_EQ(resolved[0].author_email, "ann@x");
  EXPECT_EQ(resolved[1].author, "Bob");
  // Not merged with the input: what the resolver left out stays out.
  EXPECT_EQ(resolved[0].entity, "");
  EXPECT_EQ(resolved[0].rev, "");
}

}  // namespace
}  // namespace tidemark::app::author_resolver
