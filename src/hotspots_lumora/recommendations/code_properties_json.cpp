/*
 * Converts code properties to JSON and back, one segment at a time. Writing and reading use the
 * same keys, so a field added to one direction must be added to the other. The reader accepts more
 * than the writer produces: bare names, bare numbers and missing sections from older results are
 * taken in. Missing or null optional fields read as absent, while a value of the wrong type or a
 * missing required member generally ends in a JSON library exception that passes to the caller.
 * Small helpers for numbers, lists and entries carry these rules for both segment functions.
 */
#include "hotspots_lumora/recommendations/code_properties_json.hpp"

#include "veltarion/util/json_object.hpp"

namespace hotspots_lumora::recommendations {

using Json = nlohmann::ordered_json;

Json number_json(const Number& n) {
  // Whole numbers are written as JSON integers and read back exact. A fraction such as 1/3 becomes
  // a double and is read back as a double, not as the fraction.
  if (n.is_integer()) return n.exact().numerator();
  return n.to_double();  // JSON has no exact fractions
}

namespace {

// --- writing

// The most members a segment's object has (every field of Segment).
constexpr std::size_t kSegmentFields = 29;

template <class T, class F>
Json list(const std::vector<T>& items, F&& one) {
  // Starting from an explicit array makes an empty list come out as [] rather than null, which is
  // what a default Json value would be.
  Json a = Json::array();
  for (const auto& item : items) a.push_back(one(item));
  return a;
}

Json entry_json(const FunctionEntry& f) {
  if (!f.name && !f.start_line && !f.end_line && f.value && !f.n_args) return number_json(*f.value);
  if (f.name && !f.start_line && !f.end_line && !f.value && !f.n_args) return *f.name;
  Json j = veltarion::util::object_with_room(5);
  put(j, "name", f.name);
  put(j, "start-line", f.start_line);
  put(j, "end-line", f.end_line);
  put(j, "value", f.value);
  put(j, "n-args", f.n_args);
  return j;
}

// Only a lone name keeps its bare form. An entry with just a number of bumps is written as an
// object, even if it was read from a bare integer; bump_entry_from reads both to the same entry.
Json bump_entry_json(const BumpEntry& b) {
  if (b.name && !b.bumps && !b.bump_locs && !b.start_line && !b.end_line) return *b.name;
  Json j = veltarion::util::object_with_room(5);
  put(j, "bumps", b.bumps);
  put(j, "bump-locs", b.bump_locs);
  put(j, "name", b.name);
  put(j, "start-line", b.start_line);
  put(j, "end-line", b.end_line);
  return j;
}

Json ranges_json(const std::vector<LineRange>& ranges) {
  // The braces build an object because each inner list is a pair that begins with a string. The
  // library would make an array of them if one pair did not.
  return list(ranges, [](const LineRange& r) { return Json{{"start-line", r.start_line}, {"end-line", r.end_line}}; });
}

// --- reading

template <class T>
void get(const Json& j, const char* key, std::optional<T>& v) {
  // A missing key and a null both leave the target as it was, which is absent for a fresh record.
  // On a value that is no object the lookup finds nothing, so it does not throw. The overloads
  // below take over for integers and Numbers; texts and lists of texts use this template.
  const auto it = j.find(key);
  if (it != j.end() && !it->is_null()) v = it->template get<T>();
}

// Stricter than the library's own conversion, which would cut 2.5 down to 2 and wrap an unsigned
// value beyond the signed range. Here 2.5, and also 2.0 since it is stored as a float, throws, and
// so does 9223372036854775808, one above INT64_MAX. The unsigned test is needed because unsigned
// values count as integers too.
std::int64_t integer_from(const Json& j) {
  if (!j.is_number_integer() ||
      (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)))
    throw Json::type_error::create(302, "an integer is required, not " + std::string(j.type_name()), &j);
  return j.get<std::int64_t>();
}

// Preferred over the template for integer fields, being a non-template with the same match, so
// these fields get the strict check of integer_from.
void get(const Json& j, const char* key, std::optional<std::int64_t>& v) {
  const auto it = j.find(key);
  if (it != j.end() && !it->is_null()) v = integer_from(*it);
}

// Integers stay exact and floats become doubles, which keeps the distinction that number_json
// wrote. Booleans, texts and containers throw.
Number number_from(const Json& j) {
  if (j.is_number_integer()) return Number(j.get<std::int64_t>());
  if (j.is_number_float()) return Number(j.get<double>());
  throw Json::type_error::create(302, "a number is required, not " + std::string(j.type_name()), &j);
}

void get(const Json& j, const char* key, std::optional<Number>& v) {
  const auto it = j.find(key);
  if (it != j.end() && !it->is_null()) v = number_from(*it);
}

// Missing and null both give an empty list; any other value that is not an array throws from
// get_ref. Since the result cannot tell missing from empty, callers with an optional list check
// for the key first. The order of the items is kept, which matters for lists sorted by severity or
// length.
template <class T, class F>
std::vector<T> list_from(const Json& j, const char* key, F&& one) {
  std::vector<T> out;
  const auto it = j.find(key);
  if (it == j.end() || it->is_null()) return out;
  for (const auto& item : it->get_ref<const Json::array_t&>()) out.push_back(one(item));
  return out;
}

// The JSON type alone decides the form: a text fills only the name, a number only the value, and
// an object whichever fields it has. No field is required.
FunctionEntry entry_from(const Json& j) {
  FunctionEntry f;
  if (j.is_string()) {
    f.name = j.get<std::string>();
  } else if (j.is_number()) {
    f.value = number_from(j);
  } else {
    get(j, "name", f.name);
    get(j, "start-line", f.start_line);
    get(j, "end-line", f.end_line);
    get(j, "value", f.value);
    get(j, "n-args", f.n_args);
  }
  return f;
}

BumpEntry bump_entry_from(const Json& j) {
  BumpEntry b;
  if (j.is_string()) {
    b.name = j.get<std::string>();
  } else if (j.is_number_integer()) {
    b.bumps = integer_from(j);  // an early form kept the number of bumps alone
  } else {
    get(j, "bumps", b.bumps);
    get(j, "bump-locs", b.bump_locs);
    get(j, "name", b.name);
    get(j, "start-line", b.start_line);
    get(j, "end-line", b.end_line);
  }
  return b;
}

std::vector<LineRange> ranges_from(const Json& j, const char* key) {
  return list_from<LineRange>(j, key, [](const Json& r) {
    // Both ends are required: at() throws when one is missing, so a range is never filled with
    // default zeros.
    return LineRange{integer_from(r.at("start-line")), integer_from(r.at("end-line"))};
  });
}

}  // namespace

// Optional sections are written only when they are set, whereas the plain lists are written even
// when empty. That difference lets the reader restore an absent section as absent. The room
// reserved for the object is a matter of allocation and does not limit its members.
Json segment_to_json(const Segment& s) {
  Json j = veltarion::util::object_with_room(kSegmentFields);
  put(j, "active-code-size", s.active_code_size);
  put(j, "lines-in-file", s.lines_in_file);
  put(j, "longest-fn-loc", s.longest_fn_loc);
  put(j, "longest-fn-loc-name", s.longest_fn_loc_name);
  put(j, "median-fn-loc", s.median_fn_loc);
  put(j, "n-functions", s.n_functions);
  if (s.nested) {
    const Nested& n = *s.nested;
    Json nj = veltarion::util::object_with_room(5);
    put(nj, "max-nested-complexity-depth", n.max_nested_complexity_depth);
    put(nj, "max-nested-complexity-depth-name", n.max_nested_complexity_depth_name);
    nj["nested-complexity-of-interest"] = list(n.nested_complexity_of_interest, [&](const NestedFunction& f) {
      // Unnamed results keep their old form of bare depths, such as [5, 4]. The flag decides for
      // the whole list, so names and lines on an entry are not written while it is false.
      if (!n.contains_named_nested_functions) return Json(f.nested_complexity);
      Json fj = veltarion::util::object_with_room(4);
      put(fj, "name", f.name);
      put(fj, "start-line", f.start_line);
      put(fj, "end-line", f.end_line);
      fj["nested-complexity"] = f.nested_complexity;
      return fj;
    });
    put(nj, "max-nested-in-global-scope", n.max_nested_in_global_scope);
    // Written only when true, because the reader takes a missing flag as false. Without it the
    // reader would expect bare integers and throw on the objects written above.
    if (n.contains_named_nested_functions) nj["contains-named-nested-functions"] = true;
    j["nested"] = std::move(nj);
  }
  put(j, "n-clones", s.n_clones);
  put(j, "clone-ratio", s.clone_ratio);
  put(j, "cc-max", s.cc_max);
  put(j, "cc-max-name", s.cc_max_name);
  put(j, "cc-mean", s.cc_mean);
  put(j, "cc-median", s.cc_median);
  put(j, "cc-total", s.cc_total);
  put(j, "main-body-cc", s.main_body_cc);
  put(j, "cohesion", s.cohesion);
  if (s.fn_args) {
    const FnArgs& a = *s.fn_args;
    Json aj = veltarion::util::object_with_room(10);
    put(aj, "max-args", a.max_args);
    put(aj, "max-arg-name", a.max_arg_name);
    put(aj, "mean-args", a.mean_args);
    put(aj, "n-args", a.n_args);
    put(aj, "n-primitives", a.n_primitives);
    put(aj, "n-string-args", a.n_string_args);
    put(aj, "max-ctor-args", a.max_ctor_args);
    put(aj, "max-ctor-arg-name", a.max_ctor_arg_name);
    aj["fns-with-many-args"] = list(a.fns_with_many_args, entry_json);
    aj["ctors-with-many-args"] = list(a.ctors_with_many_args, entry_json);
    j["fn-args"] = std::move(aj);
  }
  if (s.social)
    j["social"] = Json{{"owner", s.social->owner},
                       {"ownership", number_json(s.social->ownership)},
                       {"knowledge-loss", number_json(s.social->knowledge_loss)}};
  if (s.congestion)
    j["congestion"] = Json{{"authors", s.congestion->authors}, {"fractal-value", s.congestion->fractal_value}};
  if (s.bumps) {
    Json bj = Json::object();
    // The key appears whenever the list was set, even if it is empty. So "measured, none found"
    // stays distinct from "not measured" after a round trip.
    if (s.bumps->bumps_by_severity) bj["bumps-by-severity"] = list(*s.bumps->bumps_by_severity, bump_entry_json);
    if (s.bumps->worst_bump) bj["worst-bump"] = bump_entry_json(*s.bumps->worst_bump);
    put(bj, "fns-with-small-bumps", s.bumps->fns_with_small_bumps);
    put(bj, "fns-with-large-bumps", s.bumps->fns_with_large_bumps);
    put(bj, "fns-with-severe-bumps", s.bumps->fns_with_severe_bumps);
    j["bumps"] = std::move(bj);
  }
  if (s.assertions) {
    Json aj = Json::object();
    put(aj, "n-large-assertion-blocks", s.assertions->n_large_assertion_blocks);
    if (s.assertions->fns_with_large_assertion_blocks)
      aj["fns-with-large-assertion-blocks"] =
          list(*s.assertions->fns_with_large_assertion_blocks, [](const LargeAssertionFunction& f) {
            Json fj = Json::object();
            put(fj, "name", f.name);
            put(fj, "start-line", f.start_line);
            put(fj, "end-line", f.end_line);
            fj["large-assertion-blocks"] = f.large_assertion_blocks;
            return fj;
          });
    if (s.assertions->fns_with_duplicated_assertions)
      aj["fns-with-duplicated-assertions"] = list(*s.assertions->fns_with_duplicated_assertions, entry_json);
    put(aj, "n-duplicated-assertion-blocks", s.assertions->n_duplicated_assertion_blocks);
    if (s.assertions->max_assertion_block_sizes) {
      Json mj = Json::object();
      // Only the name of this older entry is kept; lines or a value that were read with it are not
      // written again.
      put(mj, "name", s.assertions->max_assertion_block_sizes->name);
      aj["max-assertion-block-sizes"] = std::move(mj);
    }
    if (const auto& t = s.assertions->test_with_many_duplicated_asserts) {
      Json tj = Json::object();
      put(tj, "name", t->name);
      // The count n_legacy_clones has no key of its own. The reader derives it again from the
      // length of this array.
      put(tj, "clones", t->clones);
      aj["test-with-many-duplicated-asserts"] = std::move(tj);
    }
    put(aj, "n-tests-with-many-clones", s.assertions->n_tests_with_many_clones);
    j["assertions"] = std::move(aj);
  }
  j["complex-functions"] = list(s.complex_functions, [](const ComplexFunction& f) {
    Json fj = veltarion::util::object_with_room(4);
    put(fj, "name", f.name);
    put(fj, "start-line", f.start_line);
    put(fj, "end-line", f.end_line);
    put(fj, "cc", f.cc);
    return fj;
  });
  j["excess-long-functions"] = list(s.excess_long_functions, [](const LongFunction& f) {
    Json fj{{"name", f.name}, {"loc", f.loc}, {"start-line", f.start_line}, {"end-line", f.end_line}};
    // Left out when empty; ranges_from gives an empty list for the missing key, so nothing is
    // lost.
    if (!f.embedded_code.empty()) fj["embedded-code"] = ranges_json(f.embedded_code);
    return fj;
  });
  j["complex-conditionals"] = list(s.complex_conditionals, [](const ComplexConditionalFunction& f) {
    Json fj{{"name", f.name}};
    put(fj, "start-line", f.start_line);
    put(fj, "end-line", f.end_line);
    fj["details"] = list(f.details, [](const ConditionalDetail& d) {
      Json dj{{"branches", d.branches}};
      put(dj, "start-line", d.start_line);
      put(dj, "end-line", d.end_line);
      return dj;
    });
    return fj;
  });
  j["fns-with-duplicated-code"] = list(s.fns_with_duplicated_code, entry_json);
  if (s.duplicated_code_clusters)
    j["duplicated-code-clusters"] = list(*s.duplicated_code_clusters, [](const std::vector<FunctionEntry>& cluster) {
      return list(cluster, entry_json);
    });
  put(j, "named-clones", s.named_clones);
  if (s.code_comment_match)
    j["code-comment-match"] = list(*s.code_comment_match, [](const CodeCommentMatch& m) {
      Json mj{{"n-matches", m.n_matches}};
      put(mj, "pattern-name", m.pattern_name);
      return mj;
    });
  if (s.directives)
    j["directives"] = list(*s.directives, [](const FunctionDirective& d) {
      return Json{{"rules", d.rules}, {"line-number", d.line_number}, {"name", d.name}};
    });
  return j;
}

// Starts from an empty segment and fills in what the object has, so an object without any known
// key yields a segment with nothing measured. Each section is looked up once and skipped when
// missing or null. Sections are built in a local and moved in at the end.
Segment segment_from_json(const Json& j) {
  Segment s;
  get(j, "active-code-size", s.active_code_size);
  get(j, "lines-in-file", s.lines_in_file);
  get(j, "longest-fn-loc", s.longest_fn_loc);
  get(j, "longest-fn-loc-name", s.longest_fn_loc_name);
  get(j, "median-fn-loc", s.median_fn_loc);
  get(j, "n-functions", s.n_functions);
  if (const auto it = j.find("nested"); it != j.end() && !it->is_null()) {
    Nested n;
    get(*it, "max-nested-complexity-depth", n.max_nested_complexity_depth);
    get(*it, "max-nested-complexity-depth-name", n.max_nested_complexity_depth_name);
    get(*it, "max-nested-in-global-scope", n.max_nested_in_global_scope);
    // Must be read before the list below, whose lambda looks at this flag for each item to choose
    // between a bare depth and a record.
    n.contains_named_nested_functions = it->value("contains-named-nested-functions", false);
    n.nested_complexity_of_interest = list_from<NestedFunction>(*it, "nested-complexity-of-interest", [&](const Json& f) {
      NestedFunction out;
      if (!n.contains_named_nested_functions) {
        out.nested_complexity = integer_from(f);
        return out;
      }
      get(f, "name", out.name);
      get(f, "start-line", out.start_line);
      get(f, "end-line", out.end_line);
      // The depth is required in the named form, while name and lines may be missing.
      out.nested_complexity = integer_from(f.at("nested-complexity"));
      return out;
    });
    s.nested = std::move(n);
  }
  get(j, "n-clones", s.n_clones);
  get(j, "clone-ratio", s.clone_ratio);
  get(j, "cc-max", s.cc_max);
  get(j, "cc-max-name", s.cc_max_name);
  get(j, "cc-mean", s.cc_mean);
  get(j, "cc-median", s.cc_median);
  get(j, "cc-total", s.cc_total);
  get(j, "main-body-cc", s.main_body_cc);
  get(j, "cohesion", s.cohesion);
  if (const auto it = j.find("fn-args"); it != j.end() && !it->is_null()) {
    FnArgs a;
    get(*it, "max-args", a.max_args);
    get(*it, "max-arg-name", a.max_arg_name);
    get(*it, "mean-args", a.mean_args);
    get(*it, "n-args", a.n_args);
    get(*it, "n-primitives", a.n_primitives);
    get(*it, "n-string-args", a.n_string_args);
    get(*it, "max-ctor-args", a.max_ctor_args);
    get(*it, "max-ctor-arg-name", a.max_ctor_arg_name);
    a.fns_with_many_args = list_from<FunctionEntry>(*it, "fns-with-many-args", entry_from);
    a.ctors_with_many_args = list_from<FunctionEntry>(*it, "ctors-with-many-args", entry_from);
    s.fn_args = std::move(a);
  }
  if (const auto it = j.find("social"); it != j.end() && !it->is_null())
    s.social = Social{it->at("owner").get<std::string>(), number_from(it->at("ownership")),
                      number_from(it->at("knowledge-loss"))};
  if (const auto it = j.find("congestion"); it != j.end() && !it->is_null())
    s.congestion = Congestion{it->at("authors").get<std::int64_t>(), it->at("fractal-value").get<double>()};
  if (const auto it = j.find("bumps"); it != j.end() && !it->is_null()) {
    Bumps b;
    // Tests for the key alone, not for null: a null here gives a list that is set but empty, while
    // a missing key leaves it absent. The two assertion lists, the clusters and the comment
    // matches below follow the same rule.
    if (it->contains("bumps-by-severity"))
      b.bumps_by_severity = list_from<BumpEntry>(*it, "bumps-by-severity", bump_entry_from);
    if (const auto w = it->find("worst-bump"); w != it->end() && !w->is_null()) b.worst_bump = bump_entry_from(*w);
    get(*it, "fns-with-small-bumps", b.fns_with_small_bumps);
    get(*it, "fns-with-large-bumps", b.fns_with_large_bumps);
    get(*it, "fns-with-severe-bumps", b.fns_with_severe_bumps);
    s.bumps = std::move(b);
  }
  if (const auto it = j.find("assertions"); it != j.end() && !it->is_null()) {
    Assertions a;
    get(*it, "n-large-assertion-blocks", a.n_large_assertion_blocks);
    if (it->contains("fns-with-duplicated-assertions"))
      a.fns_with_duplicated_assertions = list_from<FunctionEntry>(*it, "fns-with-duplicated-assertions", entry_from);
    if (it->contains("fns-with-large-assertion-blocks"))
      a.fns_with_large_assertion_blocks =
          list_from<LargeAssertionFunction>(*it, "fns-with-large-assertion-blocks", [](const Json& f) {
            LargeAssertionFunction out;
            get(f, "name", out.name);
            get(f, "start-line", out.start_line);
            get(f, "end-line", out.end_line);
            out.large_assertion_blocks =
                list_from<std::int64_t>(f, "large-assertion-blocks", [](const Json& n) { return integer_from(n); });
            return out;
          });
    get(*it, "n-duplicated-assertion-blocks", a.n_duplicated_assertion_blocks);
    if (const auto m = it->find("max-assertion-block-sizes"); m != it->end() && !m->is_null())
      a.max_assertion_block_sizes = entry_from(*m);
    if (const auto t = it->find("test-with-many-duplicated-asserts"); t != it->end() && !t->is_null()) {
      DuplicatedAssertsRecord record;
      get(*t, "name", record.name);
      // Clones of any other type than an array are passed over, leaving both the list and its
      // count absent.
      if (const auto clones = t->find("clones"); clones != t->end() && clones->is_array()) {
        // Clones were stored as names or as function records, depending on the version.
        std::vector<std::string> names;
        for (const auto& c : *clones)
          names.push_back(c.is_string() ? c.get<std::string>() : c.is_object() ? c.value("name", "") : "");
        // Counted before the names are moved into the record, since the moved-from vector could no
        // longer be relied on for its size.
        a.n_legacy_clones = static_cast<std::int64_t>(names.size());
        record.clones = std::move(names);
      }
      a.test_with_many_duplicated_asserts = std::move(record);
    }
    get(*it, "n-tests-with-many-clones", a.n_tests_with_many_clones);
    s.assertions = std::move(a);
  }
  s.complex_functions = list_from<ComplexFunction>(j, "complex-functions", [](const Json& f) {
    ComplexFunction out;
    get(f, "name", out.name);
    get(f, "start-line", out.start_line);
    get(f, "end-line", out.end_line);
    get(f, "cc", out.cc);
    return out;
  });
  s.excess_long_functions = list_from<LongFunction>(j, "excess-long-functions", [](const Json& f) {
    // Name, loc and both lines are required, and only the embedded ranges may be missing. The
    // values are given by position, so their order must follow the fields of LongFunction.
    return LongFunction{f.at("name").get<std::string>(), integer_from(f.at("loc")), integer_from(f.at("start-line")),
                        integer_from(f.at("end-line")),
                        ranges_from(f, "embedded-code")};
  });
  s.complex_conditionals = list_from<ComplexConditionalFunction>(j, "complex-conditionals", [](const Json& f) {
    ComplexConditionalFunction out{f.at("name").get<std::string>(), std::nullopt, std::nullopt, {}};
    get(f, "start-line", out.start_line);
    get(f, "end-line", out.end_line);
    out.details = list_from<ConditionalDetail>(f, "details", [](const Json& d) {
      // Each condition must have its number of branches; its lines are optional, as are those of
      // the function around it.
      ConditionalDetail cd{integer_from(d.at("branches")), std::nullopt, std::nullopt};
      get(d, "start-line", cd.start_line);
      get(d, "end-line", cd.end_line);
      return cd;
    });
    return out;
  });
  s.fns_with_duplicated_code = list_from<FunctionEntry>(j, "fns-with-duplicated-code", entry_from);
  if (j.contains("duplicated-code-clusters"))
    s.duplicated_code_clusters = list_from<std::vector<FunctionEntry>>(j, "duplicated-code-clusters", [](const Json& c) {
      std::vector<FunctionEntry> cluster;
      // Each cluster must itself be an array. A null in place of a cluster throws, though a null
      // in place of the whole list gives an empty one.
      for (const auto& f : c.get_ref<const Json::array_t&>()) cluster.push_back(entry_from(f));
      return cluster;
    });
  get(j, "named-clones", s.named_clones);
  if (j.contains("code-comment-match"))
    s.code_comment_match = list_from<CodeCommentMatch>(j, "code-comment-match", [](const Json& m) {
      CodeCommentMatch out;
      get(m, "pattern-name", out.pattern_name);
      out.n_matches = integer_from(m.at("n-matches"));
      return out;
    });
  // Only an array sets the directives. A null or a value of another type leaves them absent, which
  // is the state of a segment to which no directive applies.
  if (const auto it = j.find("directives"); it != j.end() && it->is_array())
    s.directives = list_from<FunctionDirective>(j, "directives", [](const Json& d) {
      return FunctionDirective{d.at("rules").get<std::vector<std::string>>(), integer_from(d.at("line-number")),
                               d.at("name").get<std::string>()};
    });
  return s;
}

Json code_properties_to_json(const CodeProperties& properties) {
  // Both segments are written even when nothing was measured in one of them, which is what the
  // reader below relies on.
  return Json{{"app-code", segment_to_json(properties.app_code)}, {"test-code", segment_to_json(properties.test_code)}};
}

CodeProperties code_properties_from_json(const Json& json) {
  // Both keys are required here and at() throws without them. Records that may lack a segment, or
  // have the older single form, go through adopt_legacy_properties instead.
  return CodeProperties{segment_from_json(json.at("app-code")), segment_from_json(json.at("test-code"))};
}

}  // namespace hotspots_lumora::recommendations
