/*
 * Pins how URLs are taken apart, edited and put back together, using literal inputs and exact
 * results. Parsing yields decoded parts, rendering encodes them again, and the helpers for bases,
 * parameters, paths and requests are held to the same distinctions. Much of the checking concerns
 * absent against empty: no query is not an empty query, and a path without segments is not one
 * empty segment. The tests share no state and can run in any order.
 */
#include "veltarion/util/url.hpp"

#include <gtest/gtest.h>

namespace vu = veltarion::util;
using Segments = std::vector<std::string>;

TEST(UrlToParts, PathsHostsAndUserInformation) {
  auto p = vu::url_to_parts("http://localhost");
  EXPECT_EQ(p.scheme, "http");
  EXPECT_EQ(p.host, "localhost");
  // No slash after the host means no segments at all; the lone slash two checks below gives one
  // empty segment.
  EXPECT_EQ(p.path, Segments{});
  EXPECT_FALSE(p.port);
  EXPECT_EQ(vu::url_to_parts("http://localhost/").path, Segments{""});
  EXPECT_EQ(vu::url_to_parts("/path1").path, Segments{"path1"});
  EXPECT_EQ(vu::url_to_parts("path1").relative_path, Segments{"path1"});
  EXPECT_EQ(vu::url_to_parts("a/b/").relative_path, (Segments{"a", "b", ""}));
  // Two leading slashes without a scheme do not introduce a host here: the text after them is a
  // path segment.
  auto slashes = vu::url_to_parts("//path");
  EXPECT_EQ(slashes.path, Segments{"path"});
  EXPECT_FALSE(slashes.host);
  // Splitting comes before percent-decoding. The user information splits at its first literal
  // colon, so `p%3Ass:x` is all password and becomes `p:ss:x`; `a%2Fb` likewise stays one segment
  // holding a slash. In the fragment a plus reads as a space.
  auto full = vu::url_to_parts("https://us%20er:p%3Ass:x@h.test:8443/a%2Fb/c?k=v#fr+ag");
  EXPECT_EQ(full.user, "us er");
  EXPECT_EQ(full.password, "p:ss:x");
  EXPECT_EQ(full.host, "h.test");
  EXPECT_EQ(full.port, 8443);
  EXPECT_EQ(full.path, (Segments{"a/b", "c"}));
  EXPECT_EQ(full.fragment, "fr ag");
  // The colons inside the brackets are not taken for the port separator, and the brackets stay in
  // the host.
  EXPECT_EQ(vu::url_to_parts("http://[::1]:8080/x").host, "[::1]");
}

TEST(UrlToParts, RejectsInvalidText) {
  // In turn: a blank in the host, an escape with non-hex digits, an escape cut short, a raw quote,
  // and a colon with no scheme before it.
  for (const char* bad : {"http://a b", "http://x/%zz", "http://x/%4", "a\"b", ":x"}) {
    EXPECT_THROW(vu::url_to_parts(bad), vu::UrlSyntaxError) << bad;
  }
}

TEST(UrlParamMap, QueryForms) {
  EXPECT_FALSE(vu::url_param_map("http://x/a"));
  EXPECT_EQ(vu::url_param_map("http://x/a?"), vu::ParamMap{});
  auto two = *vu::url_param_map("/a?k1=v1&k2=v+2%21");
  EXPECT_EQ(std::get<std::string>(*two.find("k1")), "v1");
  EXPECT_EQ(std::get<std::string>(*two.find("k2")), "v 2!");
  // A name without `=` has no value (monostate) when it is the whole query, but reads as an empty
  // string once other parameters stand beside it, as `mixed` shows below.
  auto bare = *vu::url_param_map("/a?q");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(*bare.find("q")));
  auto repeated = *vu::url_param_map("/a?a=1&a=2");
  EXPECT_EQ(std::get<std::vector<std::string>>(*repeated.find("a")), (Segments{"1", "2"}));
  auto mixed = *vu::url_param_map("/a?q&k=v");
  EXPECT_EQ(std::get<std::string>(*mixed.find("q")), "");
  EXPECT_EQ(std::get<std::string>(*mixed.find("k")), "v");
  // The byte 0xFF is never valid UTF-8, so that parameter is left out while the rest of the query
  // survives.
  auto undecodable = *vu::url_param_map("/a?bad=%FF&ok=1");
  EXPECT_EQ(undecodable.find("bad"), nullptr);
  EXPECT_NE(undecodable.find("ok"), nullptr);
}

TEST(PartsToUrl, RenderingRules) {
  vu::UrlParts p;
  p.scheme = "http";
  p.host = "h";
  p.path = Segments{"a"};
  // With both paths set, the absolute one is rendered and this one is ignored.
  p.relative_path = Segments{"b"};
  EXPECT_EQ(vu::parts_to_url(p), "http://h/a");
  p.password = "pw";
  EXPECT_EQ(vu::parts_to_url(p), "http://:pw@h/a");
  // User and port are meaningful only beside a host, so without one they are dropped and just the
  // path remains.
  vu::UrlParts hostless;
  hostless.user = "u";
  hostless.port = 80;
  hostless.path = Segments{"x"};
  EXPECT_EQ(vu::parts_to_url(hostless), "/x");
  vu::UrlParts seg;
  // A slash inside a segment must be escaped, or parsing would split it in two. In a path a blank
  // becomes %20 and a plus stays itself, unlike in the query, where a blank becomes a plus; the
  // round trip below depends on that.
  seg.path = Segments{"a/b", "a b+c"};
  EXPECT_EQ(vu::parts_to_url(seg), "/a%2Fb/a%20b+c");
  EXPECT_EQ(vu::url_to_parts(vu::parts_to_url(seg)).path, seg.path);
  vu::UrlParts q;
  q.path = Segments{};
  // Monostate and the empty string render differently, `?q` against `?q=`, so a caller can choose
  // either form.
  q.query_params = vu::ParamMap{{{"q", std::monostate{}}}};
  EXPECT_EQ(vu::parts_to_url(q), "?q");
  q.query_params = vu::ParamMap{{{"q", std::string()}}};
  EXPECT_EQ(vu::parts_to_url(q), "?q=");
  q.query_params = vu::ParamMap{{{"a b", std::string("x&y")}, {"l", Segments{"1", "2"}}}};
  q.fragment = "f g";
  EXPECT_EQ(vu::parts_to_url(q), "?a+b=x%26y&l=1&l=2#f+g");
}

TEST(UrlEditing, BaseRelativeAndParams) {
  EXPECT_EQ(vu::relative_url("http://localhost:8080/a?x=1#f"), "/a?x=1#f");
  EXPECT_EQ(vu::relative_url("http://localhost"), "");
  EXPECT_EQ(vu::base_url("http://u:p@localhost:8080/a?x=1"), "http://u:p@localhost:8080");
  EXPECT_FALSE(vu::base_url("/a"));
  EXPECT_TRUE(vu::same_host("http://h:1/a", "http://h:1/b?c"));
  EXPECT_FALSE(vu::same_host("http://h/a", "http://H/a"));
  EXPECT_TRUE(vu::same_host("/a", "/b"));
  // A parameter already present is replaced where it stands, and a new one goes to the end: x
  // turns from 1 to 9 ahead of y, then z follows.
  EXPECT_EQ(vu::add_params("http://h/a?x=1&y=2", vu::ParamMap{{{"x", std::string("9")}, {"z", std::string("a b")}}}),
            "http://h/a?x=9&y=2&z=a+b");
  EXPECT_EQ(vu::add_params("http://h/a", vu::ParamMap{{{"v", std::string("1")}}}), "http://h/a?v=1");
  // The same text makes url_to_parts throw; this variant reports it as an empty result.
  EXPECT_FALSE(vu::try_relative_url("http://a b"));
}

TEST(UrlPredicates, HttpUrlAndEnsureScheme) {
  EXPECT_TRUE(vu::http_url("https://h/x"));
  EXPECT_FALSE(vu::http_url("HTTP://h/x"));
  EXPECT_FALSE(vu::http_url("http://"));
  EXPECT_FALSE(vu::http_url("http://a b"));
  EXPECT_FALSE(vu::http_url("ftp://h"));
  EXPECT_EQ(vu::ensure_http_scheme(std::string("ftp://x")), "ftp://x");
  EXPECT_EQ(vu::ensure_http_scheme(std::string("svn+ssh://x")), "svn+ssh://x");
  // A scheme cannot begin with a digit, so the whole text counts as having none and gets the
  // prefix.
  EXPECT_EQ(vu::ensure_http_scheme(std::string("1http://x")), "http://1http://x");
  EXPECT_EQ(vu::scheme_length("a.b-c+d:rest"), 7u);
  EXPECT_EQ(vu::scheme_length("no scheme:"), std::nullopt);
  EXPECT_EQ(vu::scheme_length(":x"), std::nullopt);
  // `localhost:` has the shape of a scheme as well, but a host with a port must still get the
  // prefix.
  EXPECT_EQ(vu::ensure_http_scheme(std::string("localhost:80"), "https"), "https://localhost:80");
  EXPECT_EQ(vu::ensure_http_scheme(std::string("proxy:3128")), "http://proxy:3128");
  EXPECT_FALSE(vu::ensure_http_scheme(std::nullopt));
}

TEST(UrlPaths, MergeEncodeAndMake) {
  // The empty segments where the two paths meet vanish, so the joined path has no doubled slash.
  EXPECT_EQ(vu::merge_path_vec({"a", ""}, {"", "b"}), (Segments{"a", "b"}));
  // When one path begins with the whole of the other, the longer one is the result. Sharing only a
  // beginning is not enough: groups and person differ, so both paths are kept in full, one after
  // the other.
  EXPECT_EQ(vu::merge_path_vec_prefix({"api", "v4"}, {"api", "v4", "projects"}), (Segments{"api", "v4", "projects"}));
  EXPECT_EQ(vu::merge_path_vec_prefix({"api", "v4", "x"}, {"api", "v4"}), (Segments{"api", "v4", "x"}));
  EXPECT_EQ(vu::merge_path_vec_prefix({"api", "v4", "groups"}, {"api", "v4", "person"}),
            (Segments{"api", "v4", "groups", "api", "v4", "person"}));
  EXPECT_FALSE(vu::path_encode(Segments{}));
  EXPECT_EQ(vu::path_encode(std::optional<std::string>{}), "");
  // A value is data, so its slashes are escaped; a literal is path text and keeps them. The base's
  // trailing slash is not doubled.
  EXPECT_EQ(vu::make_url(std::string("https://host/"), {vu::UrlPathPart::value("//"), vu::UrlPathPart::literal("/x/")}),
            "https://host/%2F%2F/x/");
  EXPECT_EQ(vu::make_url(std::string("https://h"), {vu::UrlPathPart::list({"a b", "c"}), vu::UrlPathPart::list({}),
                                                    vu::UrlPathPart::literal("d")}),
            "https://h/a%20b/c/d");
  EXPECT_EQ(vu::first_path_segment("/api/v4"), "/api");
  EXPECT_EQ(vu::first_path_segment("a/b/c"), "/b");
  EXPECT_FALSE(vu::first_path_segment("abc"));
}

TEST(ToAbsoluteUrl, ResolvesRelativeReferences) {
  EXPECT_EQ(vu::to_absolute_url("https://h", ""), "https://h");
  EXPECT_EQ(vu::to_absolute_url("https://h/", ""), "https://h/");
  EXPECT_EQ(vu::to_absolute_url("https://h/a/b", "/c?d=1"), "https://h/c?d=1");
  // The reference replaces the base's last segment, giving /a/c/../e, and the dot segments then
  // reduce it to /a/e.
  EXPECT_EQ(vu::to_absolute_url("https://h/a/b", "c/../e"), "https://h/a/e");
  EXPECT_EQ(vu::to_absolute_url("https://h/a", "http://o/x"), "http://o/x");
}

TEST(RequestUrl, PostFormFieldsJoinTheQuery) {
  vu::WebRequest req;
  req.host_header = "h.test:8080";
  req.path = "/a%20b";
  req.query_string = "x=1";
  // The form's x is added beside the query's x rather than replacing it, and _csrf is left out of
  // the resulting URL.
  req.form_params = {{"x", "2"}, {"_csrf", "t"}, {"y", "a b"}};
  EXPECT_EQ(vu::request_url(req), "/a%20b?x=1");
  EXPECT_EQ(vu::post_request_to_request_url(req), "/a%20b?x=1&x=2&y=a+b");
  // Without a host header there is no result, even though the path and query are still set.
  req.host_header.reset();
  EXPECT_FALSE(vu::post_request_to_request_url(req));
}
