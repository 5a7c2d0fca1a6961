/*
 * Packs the decision states of one grammar into a checksummed byte string and unpacks such a
 * string into live decisions. The writer numbers prediction contexts and semantic contexts as the
 * states name them, then puts both tables ahead of the states, so that a reader meets every
 * definition before its first use. Loading runs in two steps: everything is read, checked against
 * the ATN and staged, and the caches change once that and the limit check have passed. The facts
 * drawn from the ATN are kept per ATN under a mutex, but decisions and context cache are used
 * without a lock, so callers must keep parses off them.
 */
#include "hotspots_lumora/languages/prediction/prediction_snapshot.hpp"

#include <xxhash.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace hotspots_lumora::languages {

namespace {

using antlr4::atn::ArrayPredictionContext;
using antlr4::atn::ATN;
using antlr4::atn::ATNConfig;
using antlr4::atn::ATNConfigSet;
using antlr4::atn::ATNState;
using antlr4::atn::PredictionContext;
using antlr4::atn::PredictionContextCache;
using antlr4::atn::SemanticContext;
using antlr4::atn::SingletonPredictionContext;
using antlr4::atn::Transition;
using antlr4::dfa::DFA;
using antlr4::dfa::DFAState;

// magic, version, fingerprint, payload length, payload digest
constexpr char kMagic[4] = {'V', 'X', 'P', 'S'};
// The loader reads the header at fixed offsets: magic at 0, version at 4, fingerprint at 8,
// payload length at 16, digest at 24, payload from 32. A change of layout has to be made in both
// places.
constexpr std::size_t kHeaderSize = 4 + 4 + 8 + 8 + 8;

// References in the payload. A context: 0 none, 1 the empty stack, k + 2 the k-th context of
// the table. A return state: 0 the empty stack's, s + 1 the ATN state s. A semantic context:
// 0 none (always true), k + 1 the k-th of its table. A token: 0 end of file, t + 1 the type t.
// An edge's target: 0 the error state, i + 1 the decision's i-th state.
constexpr std::uint64_t kNoContext = 0;
constexpr std::uint64_t kEmptyContext = 1;
constexpr std::uint8_t kSingleton = 1, kArray = 2;
constexpr std::uint8_t kPredicate = 1, kPrecedence = 2, kAnd = 3, kOr = 4;
// These are bits of one number, at most 7 together, and read_configs refuses 8 and above. The
// state flags below reach 3 at most and are read with a bound of 4, so a new bit in either group
// needs its bound raised.
constexpr std::uint8_t kFullContextSet = 1, kHasSemanticContext = 2, kDipsIntoOuterContext = 4;
constexpr std::uint8_t kAccept = 1, kRequiresFullContext = 2;

// Lowest byte first whatever the machine's own order: 0x0102 in four bytes gives 02 01 00 00.
void put_u64(std::string& out, std::uint64_t v, std::size_t bytes = 8) {
  for (std::size_t i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Seven bits a byte, lowest first, with the high bit set while more follow. 300 becomes AC 02: its
// low seven bits are 0x2C, marked with 0x80, and the rest is 2. Small references thus take one
// byte, and the largest 64-bit value takes ten.
void put(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7f) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

std::uint64_t read_u64(const char* p, std::size_t bytes = 8) {
  std::uint64_t v = 0;
  // The step through unsigned char keeps a byte of 0x80 or more from being sign-extended and
  // filling the higher bits.
  for (std::size_t i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  return v;
}

// Tested by type as well as by pointer, so that an empty context other than the shared EMPTY
// object still gets the reserved reference instead of a table entry.
bool is_empty_context(const PredictionContext* c) {
  return c == PredictionContext::EMPTY.get() || dynamic_cast<const antlr4::atn::EmptyPredictionContext*>(c) != nullptr;
}

// What of the ATN the indexes of a snapshot may name, beyond its sizes.
struct AtnFacts {
  std::uint64_t fingerprint = 0;
  std::set<std::pair<std::size_t, std::size_t>> predicates;  // (rule, predicate) of its predicate transitions
  std::set<int> precedences;                                 // of its precedence predicates
  int max_precedence = 0;                                    // of its rule calls
  std::unordered_set<std::size_t> return_states;             // the states rule calls return to
};

// One walk over the ATN both feeds the hash and gathers the sets the loader checks indexes
// against. The format version is the seed, so raising it changes each fingerprint and with it the
// names of the snapshot files.
AtnFacts facts_of(const ATN& atn) {
  AtnFacts facts;
  XXH64_state_t* h = XXH64_createState();
  XXH64_reset(h, kPredictionSnapshotVersion);
  // Hashes the eight bytes as they lie in memory, so the fingerprint depends on the machine's byte
  // order.
  auto add = [h](std::uint64_t v) { XXH64_update(h, &v, sizeof v); };
  add(static_cast<std::uint64_t>(atn.grammarType));
  add(atn.maxTokenType);
  add(atn.states.size());
  add(atn.ruleToStartState.size());
  add(atn.decisionToState.size());
  for (const ATNState* s : atn.states) {
    if (s == nullptr) {
      // A removed state still takes its place in the hash, since snapshots name states by their
      // position in this list.
      add(~std::uint64_t{0});
      continue;
    }
    add(const_cast<ATNState*>(s)->getStateType());
    add(s->ruleIndex);
    add(s->transitions.size());
    for (const Transition* t : s->transitions) {
      add(t->getSerializationType());
      add(t->target != nullptr ? t->target->stateNumber : ~std::uint64_t{0});
      switch (t->getSerializationType()) {
        case Transition::RULE: {
          const auto* r = static_cast<const antlr4::atn::RuleTransition*>(t);
          add(r->ruleIndex);
          // Widened as a signed number first, so that a negative precedence hashes the same
          // whatever the width of int.
          add(static_cast<std::uint64_t>(static_cast<std::int64_t>(r->precedence)));
          add(r->followState->stateNumber);
          facts.return_states.insert(r->followState->stateNumber);
          facts.max_precedence = std::max(facts.max_precedence, r->precedence);
          break;
        }
        case Transition::PREDICATE: {
          const auto* p = static_cast<const antlr4::atn::PredicateTransition*>(t);
          add(p->ruleIndex);
          add(p->predIndex);
          add(p->isCtxDependent);
          facts.predicates.emplace(p->ruleIndex, p->predIndex);
          break;
        }
        case Transition::PRECEDENCE: {
          const auto* p = static_cast<const antlr4::atn::PrecedencePredicateTransition*>(t);
          add(static_cast<std::uint64_t>(static_cast<std::int64_t>(p->precedence)));
          facts.precedences.insert(p->precedence);
          break;
        }
        case Transition::ATOM:
        case Transition::RANGE:
        case Transition::SET:
        case Transition::NOT_SET: {
          // The runtime gives the label by value: held here, so that its intervals outlive the loop.
          const antlr4::misc::IntervalSet label = t->label();
          for (const auto& interval : label.getIntervals()) {
            add(static_cast<std::uint64_t>(interval.a));
            add(static_cast<std::uint64_t>(interval.b));
          }
          break;
        }
        default:
          // The other transition kinds add nothing beyond the type and target hashed above.
          break;
      }
    }
  }
  // Decisions are named by number in a snapshot, so their order and the state each belongs to are
  // part of the fingerprint.
  for (const auto* d : atn.decisionToState) add(d != nullptr ? d->stateNumber : ~std::uint64_t{0});
  facts.fingerprint = XXH64_digest(h);
  XXH64_freeState(h);
  return facts;
}

// The ATN of a generated parser is read once and lives as long as the process.
const AtnFacts& facts_for(const ATN& atn) {
  static std::mutex mutex;
  // Allocated once and not destroyed, so it stays usable during exit. Each entry sits behind its
  // own pointer: the reference handed out stays valid after the lock is released and after the map
  // grows. The key is the ATN's address, so an ATN must not change after its first use here.
  static auto* known = new std::unordered_map<const ATN*, std::unique_ptr<AtnFacts>>();
  std::lock_guard lock(mutex);
  auto& slot = (*known)[&atn];
  if (slot == nullptr) slot = std::make_unique<AtnFacts>(facts_of(atn));
  return *slot;
}

// Alternatives count from 1 and 0 stands for none, so the loader's bound is this number plus one:
// with three alternatives it takes 0 to 3.
std::size_t alternatives(const DFA& dfa) { return dfa.atnStartState->transitions.size(); }

// Good for one write: the tables, their indexes and the body pile up in the members and are not
// reset.
class Writer {
 public:
  explicit Writer(const ATN& atn) : atn_(atn) {}

  std::string write(const std::vector<DFA>& decisions) {
    // Decisions that have no states yet are left out; each one kept carries its own number, so the
    // gaps do no harm.
    std::vector<const DFA*> kept;
    for (const DFA& dfa : decisions) {
      if (!dfa.states.empty()) kept.push_back(&dfa);
    }
    put(body_, kept.size());
    for (const DFA* dfa : kept) write_decision(*dfa);

    // Put together after the body, because writing the decisions is what fills the two tables. In
    // the payload the tables still come first, where the loader needs them.
    std::string payload;
    put(payload, decisions.size());
    put(payload, context_index_.size());
    payload += contexts_;
    put(payload, semantic_index_.size());
    payload += semantics_;
    payload += body_;

    std::string out(kMagic, sizeof kMagic);
    put_u64(out, kPredictionSnapshotVersion, 4);
    put_u64(out, facts_for(atn_).fingerprint);
    // The length and the digest cover the payload alone, without the header; the loader takes the
    // digest with the same seed, 0.
    put_u64(out, payload.size());
    put_u64(out, XXH64(payload.data(), payload.size(), 0));
    return out + payload;
  }

 private:
  void write_decision(const DFA& dfa) {
    std::vector<DFAState*> states(dfa.states.begin(), dfa.states.end());
    // The set of states has no useful order, so they are sorted by number and then named by
    // position. States numbered 0, 2 and 5 become indexes 0, 1 and 2, and an edge to number 5 is
    // written as 3.
    std::sort(states.begin(), states.end(), [](const DFAState* a, const DFAState* b) { return a->stateNumber < b->stateNumber; });
    std::unordered_map<const DFAState*, std::size_t> index;
    for (std::size_t i = 0; i < states.size(); ++i) index.emplace(states[i], i);
    const DFAState* error = antlr4::atn::ATNSimulator::ERROR.get();
    auto target_of = [&](const DFAState* to) -> std::uint64_t {
      if (to == error) return 0;
      const auto at = index.find(to);
      return at == index.end() ? ~std::uint64_t{0} : at->second + 1;
    };

    put(body_, dfa.decision);
    put(body_, states.size());
    for (const DFAState* state : states) {
      // From here the order of the fields is the format: read_decision takes them back in exactly
      // this order, and none of them carries a tag.
      write_configs(*state->configs);
      put(body_, (state->isAcceptState ? kAccept : 0) | (state->requiresFullContext ? kRequiresFullContext : 0));
      put(body_, state->prediction);
      put(body_, state->predicates.size());
      for (const auto* p : state->predicates) {
        put(body_, semantic_ref(p->pred));
        put(body_, static_cast<std::uint64_t>(p->alt));
      }
      std::vector<std::pair<std::uint64_t, std::uint64_t>> edges;
      for (const auto& [symbol, to] : state->edges) {
        const std::uint64_t target = to == nullptr ? ~std::uint64_t{0} : target_of(to);
        if (target == ~std::uint64_t{0}) continue;  // not a state of this decision: left out
        // End of file takes 0 and the types move up by one: edges on end of file and on types 4
        // and 7 are written as 0, 5 and 8.
        edges.emplace_back(symbol == antlr4::Token::EOF ? 0 : symbol + 1, target);
      }
      // The loader insists on strictly ascending symbols, and sorting also keeps the bytes free of
      // the order in which the edges were found.
      std::sort(edges.begin(), edges.end());
      put(body_, edges.size());
      for (const auto& [symbol, target] : edges) {
        put(body_, symbol);
        put(body_, target);
      }
    }
    if (dfa.isPrecedenceDfa()) {
      std::vector<std::pair<std::uint64_t, std::uint64_t>> starts;
      // In a precedence decision s0 is a holder whose edges lead from a precedence to a start
      // state. It is not one of the decision's states, so its edges are written rather than its
      // index.
      for (const auto& [precedence, to] : dfa.s0->edges) {
        const std::uint64_t target = to == nullptr ? 0 : target_of(to);
        if (target != 0 && target != ~std::uint64_t{0}) starts.emplace_back(precedence, target);
      }
      std::sort(starts.begin(), starts.end());
      put(body_, starts.size());
      for (const auto& [precedence, target] : starts) {
        put(body_, precedence);
        put(body_, target);
      }
    } else {
      const std::uint64_t start = dfa.s0 == nullptr ? 0 : target_of(dfa.s0);
      // A start state outside this decision's set is written as none, which leaves s0 for the
      // engine to work out.
      put(body_, start == ~std::uint64_t{0} ? 0 : start);
    }
  }

  void write_configs(const ATNConfigSet& set) {
    put(body_, (set.fullCtx ? kFullContextSet : 0) | (set.hasSemanticContext ? kHasSemanticContext : 0) |
                   (set.dipsIntoOuterContext ? kDipsIntoOuterContext : 0));
    put(body_, set.uniqueAlt);
    // The set bits are written as a count and their positions: alternatives 1 and 3 give 2, 1, 3.
    put(body_, set.conflictingAlts.count());
    for (std::size_t alt = 0; alt < set.conflictingAlts.size(); ++alt) {
      if (set.conflictingAlts.test(alt)) put(body_, alt);
    }
    put(body_, set.configs.size());
    for (const auto& c : set.configs) {
      put(body_, c->state->stateNumber);
      put(body_, c->alt);
      put(body_, context_ref(c->context));
      put(body_, semantic_ref(c->semanticContext));
      put(body_, c->reachesIntoOuterContext);
    }
  }

  // Every node once, parents before the nodes that name them; equal nodes are one.
  std::uint64_t context_ref(const Ref<PredictionContext>& root) {
    if (root == nullptr) return kNoContext;
    if (is_empty_context(root.get())) return kEmptyContext;
    // An explicit stack instead of recursion, so that a long chain of contexts cannot use up the
    // call stack. The flag tells whether a node's parents have been pushed; a node is written on
    // its second visit, when they are all in the table.
    std::vector<std::pair<Ref<PredictionContext>, bool>> stack{{root, false}};
    while (!stack.empty()) {
      // Copied, not referenced: pushing parents below may move the stack's storage.
      auto [node, expanded] = stack.back();
      // Two children may both push a parent they share; the later visit finds it written and drops
      // it.
      if (context_index_.count(node) != 0) {
        stack.pop_back();
        continue;
      }
      if (!expanded) {
        stack.back().second = true;
        for (std::size_t i = 0; i < node->size(); ++i) {
          Ref<PredictionContext> parent = node->getParent(i);
          if (parent != nullptr && !is_empty_context(parent.get()) && context_index_.count(parent) == 0) {
            stack.emplace_back(std::move(parent), false);
          }
        }
        continue;
      }
      stack.pop_back();
      const bool single = dynamic_cast<const SingletonPredictionContext*>(node.get()) != nullptr;
      // A node with return state 12 whose parent has return state 7 above the empty stack gives,
      // in an empty table, 1 1 8 for the parent and then 1 2 13 for the node. The node has index
      // 1, so the reference returned is 3.
      contexts_.push_back(static_cast<char>(single ? kSingleton : kArray));
      if (!single) put(contexts_, node->size());
      for (std::size_t i = 0; i < node->size(); ++i) {
        const Ref<PredictionContext> parent = node->getParent(i);
        // The lookup cannot fail: the first visit pushed each parent not yet in the table, and
        // those were finished before this node came up again.
        put(contexts_, parent == nullptr                  ? kNoContext
                       : is_empty_context(parent.get()) ? kEmptyContext
                                                        : context_index_.at(parent) + 2);
        const std::size_t back = node->getReturnState(i);
        put(contexts_, back == PredictionContext::EMPTY_RETURN_STATE ? 0 : back + 1);
      }
      context_index_.emplace(node, context_index_.size());
    }
    return context_index_.at(root) + 2;
  }

  // Operands get their entries before the operator that names them, so an entry refers only to
  // earlier ones. For "p or q" in an empty table, p gets index 0 and q index 1, the operator is
  // written as 4 2 1 2, and 3 is returned.
  std::uint64_t semantic_ref(const Ref<SemanticContext>& c) {
    if (c == nullptr || c == SemanticContext::NONE) return 0;
    if (const auto at = semantic_index_.find(c); at != semantic_index_.end()) return at->second + 1;
    const std::vector<Ref<SemanticContext>>* operands = nullptr;
    std::uint8_t kind = 0;
    if (const auto* a = dynamic_cast<const SemanticContext::AND*>(c.get())) {
      kind = kAnd;
      operands = &a->opnds;
    } else if (const auto* o = dynamic_cast<const SemanticContext::OR*>(c.get())) {
      kind = kOr;
      operands = &o->opnds;
    }
    std::vector<std::uint64_t> refs;
    if (operands != nullptr) {
      // All operands are resolved before the operator's first byte is written, as each may append
      // an entry of its own to the same string.
      for (const auto& operand : *operands) refs.push_back(semantic_ref(operand));
    }
    if (kind != 0) {
      semantics_.push_back(static_cast<char>(kind));
      put(semantics_, refs.size());
      for (const auto r : refs) put(semantics_, r);
    } else if (const auto* p = dynamic_cast<const SemanticContext::Predicate*>(c.get())) {
      semantics_.push_back(static_cast<char>(kPredicate));
      put(semantics_, p->ruleIndex);
      put(semantics_, p->predIndex);
      put(semantics_, p->isCtxDependent ? 1 : 0);
    } else if (const auto* q = dynamic_cast<const SemanticContext::PrecedencePredicate*>(c.get())) {
      semantics_.push_back(static_cast<char>(kPrecedence));
      put(semantics_, static_cast<std::uint64_t>(q->precedence));
    } else {
      return 0;  // no other kind exists
    }
    const std::size_t index = semantic_index_.size();
    semantic_index_.emplace(c, index);
    return index + 1;
  }

  const ATN& atn_;
  std::string contexts_, semantics_, body_;
  // Looked up by content, not by address, so equal contexts reached through different objects
  // share one entry.
  std::unordered_map<Ref<PredictionContext>, std::size_t, antlr4::atn::PredictionContextHasher,
                     antlr4::atn::PredictionContextComparer>
      context_index_;
  std::unordered_map<Ref<SemanticContext>, std::size_t, SemanticContext::Hasher, SemanticContext::Comparer>
      semantic_index_;
};

// Thrown from anywhere in reading and caught in load_prediction_snapshot, which hands the reason
// to its caller.
struct Refused {
  std::string why;
};

// Walks the payload from front to back. The digest does not replace its bounds: each number is
// still checked before it serves as an index or a size.
class Reader {
 public:
  Reader(const char* at, const char* end) : at_(at), end_(end) {}

  std::uint64_t next() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (at_ == end_) throw Refused{"cut short"};
      const auto byte = static_cast<unsigned char>(*at_++);
      // Nine bytes give 63 bits, so the tenth may add just one. A larger value would overflow, and
      // a set high bit there would ask for an eleventh byte.
      if (shift == 63 && byte > 1) throw Refused{"a number too large"};
      v |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
      if ((byte & 0x80) == 0) return v;
    }
    throw Refused{"a number too large"};
  }

  // A number below `bound`.
  std::uint64_t below(std::uint64_t bound, const char* what) {
    const std::uint64_t v = next();
    if (v >= bound) throw Refused{std::string("out of range: ") + what};
    return v;
  }

  // A count of items each at least one byte long.
  std::size_t count(const char* what) { return below(remaining() + 1, what); }

  std::size_t remaining() const { return static_cast<std::size_t>(end_ - at_); }

 private:
  const char* at_;
  const char* end_;
};

// One decision's states as read, before any is added.
struct StagedDecision {
  std::size_t decision = 0;
  // Owned here until commit hands them over, so that a refused snapshot frees them and leaves the
  // decisions as they were.
  std::vector<std::unique_ptr<DFAState>> states;
  std::vector<std::vector<std::pair<std::size_t, std::size_t>>> edges;  // per state: symbol, target + 1 (0 error)
  std::vector<std::pair<int, std::size_t>> starts;                       // precedence, state
  std::size_t start = 0;                                                 // s0 + 1, 0 none
};

// To be used in the order read, growth, commit, with one commit at most, since it gives the staged
// states away. It holds references and a view, so the decisions, the cache and the bytes must
// outlive it.
class Loader {
 public:
  Loader(const ATN& atn, std::vector<DFA>& decisions, PredictionContextCache& cache, std::string_view bytes)
      : atn_(atn), decisions_(decisions), cache_(cache), facts_(facts_for(atn)), bytes_(bytes) {}

  // Everything read and checked; nothing of the caches changed yet.
  void read() {
    // Comes before the reads at fixed offsets, which would otherwise run past the end of a short
    // input.
    if (bytes_.size() < kHeaderSize) throw Refused{"cut short"};
    if (std::memcmp(bytes_.data(), kMagic, sizeof kMagic) != 0) throw Refused{"not a prediction snapshot"};
    // Checked before the fingerprint: the version is also the seed of that hash, so a file of
    // another version would otherwise be reported as another grammar's.
    if (read_u64(bytes_.data() + 4, 4) != kPredictionSnapshotVersion) throw Refused{"another format version"};
    if (read_u64(bytes_.data() + 8) != facts_.fingerprint) throw Refused{"another grammar"};
    const std::uint64_t length = read_u64(bytes_.data() + 16);
    if (length != bytes_.size() - kHeaderSize) throw Refused{"cut short or run on"};
    const char* payload = bytes_.data() + kHeaderSize;
    if (XXH64(payload, length, 0) != read_u64(bytes_.data() + 24)) throw Refused{"altered"};
    Reader in(payload, payload + length);
    // The fingerprint speaks for the ATN, not for the vector passed in, so its size is compared
    // separately before anything indexes it.
    if (in.next() != decisions_.size()) throw Refused{"another number of decisions"};
    read_contexts(in);
    read_semantics(in);
    const std::size_t kept = in.count("decisions");
    std::size_t last = 0;
    for (std::size_t i = 0; i < kept; ++i) {
      const std::size_t d = in.below(decisions_.size(), "decision");
      // Strict order also means no decision appears twice, which would have growth count it and
      // commit merge it twice.
      if (i > 0 && d <= last) throw Refused{"decisions out of order"};
      last = d;
      staged_.push_back(read_decision(in, decisions_[d]));
    }
    if (in.remaining() != 0) throw Refused{"run on"};
  }

  // How many entries the caches gain at most.
  std::size_t growth() {
    // An upper bound: equal entries within the snapshot are each counted, though the sets keep one
    // of them.
    std::size_t n = 0;
    for (const auto& c : contexts_) n += cache_.count(c) == 0 ? 1 : 0;
    for (const auto& staged : staged_) {
      const DFA& dfa = decisions_[staged.decision];
      for (const auto& state : staged.states) n += dfa.states.count(state.get()) == 0 ? 1 : 0;
    }
    return n;
  }

  // Runs after all checks and refuses nothing. The result counts the states that were new, not the
  // contexts, nor the edges added to states already there.
  std::size_t commit() {
    for (const auto& c : contexts_) cache_.insert(c);
    std::size_t added = 0;
    DFAState* error = antlr4::atn::ATNSimulator::ERROR.get();
    for (auto& staged : staged_) {
      DFA& dfa = decisions_[staged.decision];
      // Maps the snapshot's indexes to live states. It is filled completely before any edge is
      // set, because an edge may lead to a later state.
      std::vector<DFAState*> state(staged.states.size(), nullptr);
      for (std::size_t i = 0; i < staged.states.size(); ++i) {
        // As the engine adds a state: an equal one already there is the one kept.
        const auto at = dfa.states.find(staged.states[i].get());
        if (at != dfa.states.end()) {
          state[i] = *at;
          continue;
        }
        DFAState* fresh = staged.states[i].release();
        // The size before the insertion is the next free number, as states are numbered in the
        // order they join the decision. The number stored in the other process is not used.
        fresh->stateNumber = static_cast<int>(dfa.states.size());
        dfa.states.insert(fresh);
        state[i] = fresh;
        ++added;
      }
      for (std::size_t i = 0; i < state.size(); ++i) {
        for (const auto& [symbol, target] : staged.edges[i]) {
          // An edge the live state already has is kept, since emplace does not overwrite. Target 0
          // is the shared error state, and target 3 is state[2].
          state[i]->edges.emplace(symbol, target == 0 ? error : state[target - 1]);
        }
      }
      if (dfa.isPrecedenceDfa()) {
        for (const auto& [precedence, s] : staged.starts) dfa.s0->edges.emplace(precedence, state[s]);
      } else if (dfa.s0 == nullptr && staged.start != 0) {
        // Reached only when the decision has no start state; one the engine has already set stays.
        dfa.s0 = state[staged.start - 1];
      }
    }
    return added;
  }

 private:
  std::size_t return_state(Reader& in) {
    const std::uint64_t v = in.below(atn_.states.size() + 1, "return state");
    if (v == 0) return PredictionContext::EMPTY_RETURN_STATE;
    // Prediction goes on from this state once the rule is left, so just the states that follow a
    // rule call are accepted. A stored 13 means state 12.
    if (facts_.return_states.count(v - 1) == 0) throw Refused{"a return state no rule call returns to"};
    return v - 1;
  }

  // Does no check of its own: callers must bound the reference first. Reference 2 is the first
  // entry of the table.
  Ref<PredictionContext> context_at(std::uint64_t ref) const {
    if (ref == kNoContext) return nullptr;
    if (ref == kEmptyContext) return PredictionContext::EMPTY;
    return contexts_[ref - 2];
  }

  // Equal to one the grammar's cache holds already: that one, so that the loaded states share
  // the nodes the engine's own states use.
  Ref<PredictionContext> shared(Ref<PredictionContext> node) {
    const auto at = cache_.find(node);
    return at != cache_.end() ? *at : node;
  }

  void read_contexts(Reader& in) {
    const std::size_t n = in.count("contexts");
    // The count cannot exceed the bytes left in the payload, so a wild number cannot ask for a
    // huge reservation.
    contexts_.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint64_t kind = in.next();
      if (kind == kSingleton) {
        // The bound grows with the table: entry 0 may name just none or the empty stack, and entry
        // i just those before it. That rules out cycles.
        const Ref<PredictionContext> parent = context_at(in.below(i + 2, "parent context"));
        const std::size_t back = return_state(in);
        if (parent == nullptr || back == PredictionContext::EMPTY_RETURN_STATE) throw Refused{"a malformed context"};
        contexts_.push_back(shared(std::make_shared<SingletonPredictionContext>(parent, back)));
      } else if (kind == kArray) {
        const std::size_t size = in.count("context size");
        if (size == 0) throw Refused{"an empty context"};
        std::vector<Ref<PredictionContext>> parents;
        std::vector<std::size_t> backs;
        for (std::size_t k = 0; k < size; ++k) {
          parents.push_back(context_at(in.below(i + 2, "parent context")));
          backs.push_back(return_state(in));
          // Return states ascend, the empty stack's last; only it has no parent.
          if (k > 0 && backs[k] <= backs[k - 1]) throw Refused{"a context out of order"};
          if ((parents[k] == nullptr) != (backs[k] == PredictionContext::EMPTY_RETURN_STATE)) {
            throw Refused{"a malformed context"};
          }
        }
        contexts_.push_back(shared(std::make_shared<ArrayPredictionContext>(parents, backs)));
      } else {
        throw Refused{"an unknown context kind"};
      }
    }
  }

  Ref<SemanticContext> semantic_at(std::uint64_t ref) const {
    return ref == 0 ? SemanticContext::NONE : semantics_[ref - 1];
  }

  // A predicate that reads the rule's own context is only evaluated with the context of the
  // decision's rule: the engine keeps such predicates at the decisions of their own rule alone.
  void check_rule(std::uint64_t ref, std::size_t rule) const {
    const std::size_t dependent = ref == 0 ? kNoRule : dependent_rule_[ref - 1];
    // The mark for several rules equals no rule's index, so a condition that mixes the contexts of
    // two rules is refused at every decision.
    if (dependent != kNoRule && dependent != rule) throw Refused{"a predicate of another rule's context"};
  }

  // Rule 3 with no rule gives 3, 3 with 3 gives 3, and 3 with 5 gives kManyRules, which then stays
  // whatever is joined to it.
  static std::size_t joined(std::size_t a, std::size_t b) {
    if (a == kNoRule) return b;
    if (b == kNoRule || a == b) return a;
    return kManyRules;
  }

  static constexpr std::size_t kNoRule = ~std::size_t{0};
  static constexpr std::size_t kManyRules = ~std::size_t{0} - 1;

  void read_semantics(Reader& in) {
    const std::size_t n = in.count("semantic contexts");
    semantics_.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint64_t kind = in.next();
      if (kind == kPredicate) {
        const std::size_t rule = in.below(atn_.ruleToStartState.size(), "rule");
        const std::size_t predicate = in.next();
        const std::uint64_t dependent = in.below(2, "predicate flag");
        if (facts_.predicates.count({rule, predicate}) == 0) throw Refused{"a predicate the grammar lacks"};
        semantics_.push_back(std::make_shared<SemanticContext::Predicate>(rule, predicate, dependent == 1));
        dependent_rule_.push_back(dependent == 1 ? rule : kNoRule);
      } else if (kind == kPrecedence) {
        const std::uint64_t precedence = in.next();
        // The range is checked before the cast, so that a large number cannot wrap round to a
        // precedence the grammar does have.
        if (precedence > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ||
            facts_.precedences.count(static_cast<int>(precedence)) == 0) {
          throw Refused{"a precedence the grammar lacks"};
        }
        semantics_.push_back(std::make_shared<SemanticContext::PrecedencePredicate>(static_cast<int>(precedence)));
        dependent_rule_.push_back(kNoRule);
      } else if (kind == kAnd || kind == kOr) {
        const std::size_t size = in.count("operands");
        if (size == 0) throw Refused{"an operator without operands"};
        std::vector<Ref<SemanticContext>> operands;
        std::size_t dependent = kNoRule;
        for (std::size_t k = 0; k < size; ++k) {
          // Only earlier entries, or 0 for a condition that is always true, so operators cannot
          // contain themselves.
          const std::uint64_t ref = in.below(i + 1, "operand");
          operands.push_back(semantic_at(ref));
          dependent = joined(dependent, ref == 0 ? kNoRule : dependent_rule_[ref - 1]);
        }
        // One entry for each semantic context, pushed in step with semantics_, so that the same
        // reference minus one indexes both lists.
        dependent_rule_.push_back(dependent);
        // Built from its first operands, then given them all in their order: the order is
        // the order they are evaluated, hashed and compared in.
        const Ref<SemanticContext>& a = operands.front();
        // A lone operand is passed twice because the constructor takes two. Both names refer into
        // the list, so the object has to be built before the list is moved from.
        const Ref<SemanticContext>& b = operands.size() > 1 ? operands[1] : operands.front();
        if (kind == kAnd) {
          auto op = std::make_shared<SemanticContext::AND>(a, b);
          op->opnds = std::move(operands);
          semantics_.push_back(std::move(op));
        } else {
          auto op = std::make_shared<SemanticContext::OR>(a, b);
          op->opnds = std::move(operands);
          semantics_.push_back(std::move(op));
        }
      } else {
        throw Refused{"an unknown semantic context kind"};
      }
    }
  }

  std::unique_ptr<ATNConfigSet> read_configs(Reader& in, std::size_t alts, std::size_t rule) {
    const std::uint64_t flags = in.below(8, "configuration set flags");
    auto set = std::make_unique<ATNConfigSet>((flags & kFullContextSet) != 0);
    const std::size_t unique = in.below(alts + 1, "unique alternative");
    const std::size_t conflicting = in.count("conflicting alternatives");
    antlrcpp::BitSet conflicts;
    for (std::size_t k = 0; k < conflicting; ++k) {
      // Bounded by the bit set's own size as well as by the alternatives, as setting a bit beyond
      // it would throw an exception other than Refused.
      conflicts.set(in.below(std::min<std::size_t>(alts + 1, conflicts.size()), "conflicting alternative"));
    }
    const std::size_t n = in.count("configurations");
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t state = in.below(atn_.states.size(), "ATN state");
      if (atn_.states[state] == nullptr) throw Refused{"a removed ATN state"};
      const std::size_t alt = in.below(alts + 1, "alternative");
      if (alt == 0) throw Refused{"alternative 0"};
      const Ref<PredictionContext> context = context_at(in.below(contexts_.size() + 2, "context"));
      if (context == nullptr) throw Refused{"a configuration without context"};
      const std::uint64_t semantic_ref = in.below(semantics_.size() + 1, "semantic context");
      check_rule(semantic_ref, rule);
      const Ref<SemanticContext> semantic = semantic_at(semantic_ref);
      // A depth rather than an index, so any value is taken.
      const std::uint64_t reach = in.next();
      auto config = std::make_shared<ATNConfig>(atn_.states[state], alt, context, semantic);
      config->reachesIntoOuterContext = reach;
      set->add(config);
      // Adding merges a configuration with one of the same state, alternative and semantic
      // context. The size then fails to grow, which is how a repeat shows: after item k there must
      // be k + 1.
      if (set->configs.size() != k + 1) throw Refused{"a configuration listed twice"};
    }
    // Set after the configurations, because adding them changes some of these flags itself and the
    // stored values are to stand. Read-only comes last, since the set refuses additions from then
    // on.
    set->uniqueAlt = unique;
    set->conflictingAlts = conflicts;
    set->hasSemanticContext = (flags & kHasSemanticContext) != 0;
    set->dipsIntoOuterContext = (flags & kDipsIntoOuterContext) != 0;
    set->setReadonly(true);
    return set;
  }

  StagedDecision read_decision(Reader& in, const DFA& dfa) {
    StagedDecision staged;
    // The number doubles as an index into decisions_ in growth and commit, so the vector must hold
    // decision d at position d.
    staged.decision = dfa.decision;
    const std::size_t alts = alternatives(dfa);
    const std::size_t rule = dfa.atnStartState->ruleIndex;
    const std::size_t n = in.count("states");
    // The writer leaves such decisions out, so an empty one cannot be its work.
    if (n == 0) throw Refused{"a decision without states"};
    for (std::size_t i = 0; i < n; ++i) {
      auto state = std::make_unique<DFAState>(read_configs(in, alts, rule));
      const std::uint64_t flags = in.below(4, "state flags");
      state->isAcceptState = (flags & kAccept) != 0;
      state->requiresFullContext = (flags & kRequiresFullContext) != 0;
      state->prediction = in.below(alts + 1, "prediction");
      const std::size_t predicates = in.count("predicates");
      for (std::size_t k = 0; k < predicates; ++k) {
        const std::uint64_t pred_ref = in.below(semantics_.size() + 1, "predicate");
        check_rule(pred_ref, rule);
        const Ref<SemanticContext> pred = semantic_at(pred_ref);
        const std::size_t alt = in.below(alts + 1, "predicted alternative");
        state->predicates.push_back(new DFAState::PredPrediction(pred, static_cast<int>(alt)));
      }
      const std::size_t edges = in.count("edges");
      std::vector<std::pair<std::size_t, std::size_t>> out;
      std::uint64_t last = 0;
      for (std::size_t k = 0; k < edges; ++k) {
        // With a highest token type of 50 there are 52 values: 0 for end of file and 1 to 51 for
        // types 0 to 50.
        const std::uint64_t symbol = in.below(atn_.maxTokenType + 2, "token");
        const std::size_t target = in.below(n + 1, "edge target");
        // Strict order allows one edge per symbol, so none is silently dropped when commit adds
        // them.
        if (k > 0 && symbol <= last) throw Refused{"edges out of order"};
        last = symbol;
        out.emplace_back(symbol == 0 ? antlr4::Token::EOF : symbol - 1, target);
      }
      // The engine answers an accept state without predicates with an alternative.
      if (state->isAcceptState && state->predicates.empty() && state->prediction == antlr4::atn::ATN::INVALID_ALT_NUMBER) {
        throw Refused{"an accept state without an answer"};
      }
      staged.states.push_back(std::move(state));
      staged.edges.push_back(std::move(out));
    }
    // At the end of the text a prediction stands still: its edge must end it (an answer or
    // the error state), or the walk would never stop.
    for (const auto& edges : staged.edges) {
      for (const auto& [symbol, target] : edges) {
        if (symbol == antlr4::Token::EOF && target != 0 && !staged.states[target - 1]->isAcceptState) {
          throw Refused{"an end-of-text edge that does not end the prediction"};
        }
      }
    }
    if (dfa.isPrecedenceDfa()) {
      const std::size_t starts = in.count("start states");
      for (std::size_t k = 0; k < starts; ++k) {
        // No rule call asks for a precedence above the highest one found in the ATN; with 12 as
        // the highest, 0 to 12 pass.
        const int precedence = static_cast<int>(in.below(static_cast<std::uint64_t>(facts_.max_precedence) + 1, "precedence"));
        const std::size_t target = in.below(n + 1, "start state");
        if (target == 0) throw Refused{"a start state that is the error state"};
        if (k > 0 && precedence <= staged.starts.back().first) throw Refused{"start states out of order"};
        // Kept as a plain index, as the error state is ruled out here, while staged.start below
        // stays one higher to leave 0 for none.
        staged.starts.emplace_back(precedence, target - 1);
      }
    } else {
      staged.start = in.below(n + 1, "start state");
    }
    return staged;
  }

  const ATN& atn_;
  std::vector<DFA>& decisions_;
  PredictionContextCache& cache_;
  const AtnFacts& facts_;
  std::string_view bytes_;
  std::vector<Ref<PredictionContext>> contexts_;
  std::vector<Ref<SemanticContext>> semantics_;
  std::vector<std::size_t> dependent_rule_;  // per semantic context: the rule whose context it reads
  std::vector<StagedDecision> staged_;
};

}  // namespace

// The same value names the snapshot file and stands in its header, so the name and the content are
// matched against one ATN.
std::uint64_t atn_fingerprint(const antlr4::atn::ATN& atn) { return facts_for(atn).fingerprint; }

// Takes no context cache: contexts are found through the states' configurations, so cached ones
// that no state uses are not written.
std::string save_prediction_snapshot(const antlr4::atn::ATN& atn, const std::vector<antlr4::dfa::DFA>& decisions) {
  return Writer(atn).write(decisions);
}

SnapshotLoad load_prediction_snapshot(const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& decisions,
                                      antlr4::atn::PredictionContextCache& contexts, std::string_view bytes,
                                      std::size_t limit) {
  SnapshotLoad result;
  try {
    Loader loader(atn, decisions, contexts, bytes);
    loader.read();
    // Refused as a whole rather than loaded in part. With a limit of 250000 and 240000 entries
    // held, a growth of 10000 still fits and 10001 does not.
    if (contexts.size() + prediction_states(decisions) + loader.growth() > limit) throw Refused{"past the cache limit"};
    result.states_added = loader.commit();
    result.loaded = true;
  } catch (const Refused& refused) {
    result.refusal = refused.why;
  }
  return result;
}

// Counts the members of each set, so the s0 holder of a precedence decision is not included.
std::size_t prediction_states(const std::vector<antlr4::dfa::DFA>& decisions) {
  std::size_t n = 0;
  for (const auto& dfa : decisions) n += dfa.states.size();
  return n;
}

// The same decisions in the same order but without states, fit to replace the old vector or to
// build a merge in, since the loader finds decisions by position.
std::vector<antlr4::dfa::DFA> unfilled_decisions(const std::vector<antlr4::dfa::DFA>& decisions) {
  std::vector<antlr4::dfa::DFA> fresh;
  fresh.reserve(decisions.size());
  for (const auto& dfa : decisions) fresh.emplace_back(dfa.atnStartState, dfa.decision);
  return fresh;
}

}  // namespace hotspots_lumora::languages
