// The two searches over a subject, the longest match from a position, and
// the backward walk that tells the searches which starts can match.
#include "regex/match_core.h"

#include <algorithm>
#include <bit>
#include <unordered_map>
#include <vector>

namespace tabulo::regex {

namespace {

bool atEnd(std::string_view s, std::size_t pos) {
    return pos >= s.size() || s[pos] == '\0';
}

// Reads the character at pos: its code and byte length. The end (the
// subject's size or its first zero byte) reads as code 0 of length 0; a lead
// byte just before the end stands alone.
struct Char {
    Code code;
    std::size_t length;
};

Char readAt(std::string_view s, std::size_t pos) {
    if (atEnd(s, pos)) return {0, 0};
    const auto b = static_cast<unsigned char>(s[pos]);
    if (isLeadByte(b) && !atEnd(s, pos + 1)) {
        return {static_cast<Code>(b << 8 | static_cast<unsigned char>(s[pos + 1])), 2};
    }
    return {b, 1};
}

// Where s ends when no match of at least one character ends anywhere in
// it, nothing when one does: one walk that follows an attempt from every
// start at once.
std::optional<std::size_t> endWithoutMatch(const TRE_DFA& a, std::string_view s) {
    detail::LazyDfa& every = a.everyStart();
    int state = every.initial();
    for (std::size_t pos = 0;;) {
        const Char c = readAt(s, pos);
        if (c.length == 0) return pos;
        state = every.next(state, c.code);
        if (every.accepts(state)) return std::nullopt;
        pos += c.length;
    }
}

bool hasBit(const std::vector<std::uint64_t>& bits, std::size_t i) { return (bits[i / 64] >> (i % 64)) & 1; }
void setBit(std::vector<std::uint64_t>& bits, std::size_t i) { bits[i / 64] |= std::uint64_t{1} << (i % 64); }
void clearBit(std::vector<std::uint64_t>& bits, std::size_t i) { bits[i / 64] &= ~(std::uint64_t{1} << (i % 64)); }

constexpr std::size_t kNoBit = static_cast<std::size_t>(-1);

// Positions of attempts remembered for the attempts after them: a text's
// attempts walk it again from the start only once in this many bytes of
// starts.
constexpr std::size_t kKnownWalkBytes = std::size_t{1} << 20;
// Bytes an attempt may walk past its match end beyond the match's length
// before the attempts begin to record their walks.
constexpr std::size_t kShortOverrun = 64;

// The first index at or after i and before bound set in either bit vector
// (the second may be empty), or kNoBit: a piece of a long text looks no
// further than its own starts.
std::size_t nextBit(const std::vector<std::uint64_t>& one, const std::vector<std::uint64_t>& other, std::size_t i,
                    std::size_t bound) {
    for (std::size_t w = i / 64; w < one.size() && w * 64 < bound; ++w) {
        std::uint64_t bits = one[w] | (w < other.size() ? other[w] : 0);
        if (w == i / 64) bits &= ~std::uint64_t{0} << (i % 64);
        if (bits) return w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
    }
    return kNoBit;
}

// Names the sets of NFA states that a lazy automaton's states stand for in
// a list of their own, which outlives the automaton's cache: a state's name
// is looked up once while the cache keeps it.
class SetNames {
public:
    SetNames(const detail::LazyDfa& automaton, std::vector<TRE_NFAStateSet>& sets) : m_automaton(automaton), m_sets(sets) {}

    // kUnknownReach once there are too many to name.
    std::uint16_t of(int state) {
        const auto index = static_cast<std::size_t>(state);
        if (index >= m_known.size()) m_known.resize(index + 1);
        Known& known = m_known[index];
        // Grows whenever a state id may stop naming the set it named.
        const std::size_t stamp = m_automaton.flushes() + m_automaton.simulatedSteps() + 1;
        if (known.stamp == stamp) return known.name;
        const TRE_NFAStateSet& set = m_automaton.set(state);
        const std::size_t hash = set.hash();
        std::uint16_t name = SearchMemo::kUnknownReach;
        const auto [first, last] = m_index.equal_range(hash);
        for (auto it = first; it != last && name == SearchMemo::kUnknownReach; ++it) {
            if (m_sets[it->second] == set) name = it->second;
        }
        if (name == SearchMemo::kUnknownReach && m_sets.size() < SearchMemo::kUnknownReach) {
            name = static_cast<std::uint16_t>(m_sets.size());
            m_sets.push_back(set);
            m_index.emplace(hash, name);
        }
        known = {stamp, name};
        return name;
    }

private:
    struct Known {
        std::size_t stamp = 0;
        std::uint16_t name = SearchMemo::kUnknownReach;
    };
    const detail::LazyDfa& m_automaton;
    std::vector<TRE_NFAStateSet>& m_sets;
    std::vector<Known> m_known;  // by state id
    std::unordered_multimap<std::size_t, std::uint16_t> m_index;
};

}  // namespace

bool SearchMemo::covers(const char* begin, const char* viewEnd) const {
    return m_base && begin >= m_base && begin <= m_end && (viewEnd == m_end || (m_endIsZero && viewEnd > m_end));
}

std::optional<TMatchCORE::Reach> TMatchCORE::reachOf(std::string_view s, const SearchMemo* memo) {
    if (!memo || memo->m_reach.empty() || !memo->covers(s.data(), s.data() + s.size())) return std::nullopt;
    return Reach{*memo, static_cast<std::size_t>(s.data() - memo->m_base)};
}

bool TMatchCORE::mayGoOn(const Reach& reach, std::size_t pos, int state) const {
    const std::size_t i = pos + reach.shift;
    if (i >= reach.memo.m_reach.size()) return true;
    const std::uint16_t id = reach.memo.m_reach[i];
    return id == SearchMemo::kUnknownReach ||
           dfa().stateSet(state).intersects(reach.memo.m_reachSets[static_cast<std::size_t>(id)]);
}

std::optional<std::size_t> TMatchCORE::longestMatch(std::string_view s, std::size_t pos, int state, std::size_t& walked,
                                                    detail::KnownWalks* known, const Reach* reach) const {
    if (state == TRE_DFA::kNone) return std::nullopt;
    const TRE_DFA& a = dfa();
    const std::size_t start = pos;
    const bool recording = known && !known->seen.empty();
    if (recording && known->outcomes.size() >= known->seen.size()) {
        // The outcomes stay as few as the table's entries: all are
        // forgotten at once now and then.
        std::fill(known->seen.begin(), known->seen.end(), detail::KnownWalks::Seen{});
        known->outcomes.clear();
    }
    const std::size_t walk = recording ? known->outcomes.size() : 0;
    std::optional<std::size_t> last;
    Char c{0, 0};
    bool pruned = false;
    for (;;) {
        // A walk records no more than the table holds, so that it never
        // overwrites its own first positions, which the next start meets.
        if (recording && pos - start < known->seen.size()) {
            const std::size_t at = pos + known->shift;
            detail::KnownWalks::Seen& seen = known->seen[at % known->seen.size()];
            const std::size_t resets = a.cacheResets();
            if (seen.pos == at && seen.state == state && seen.cacheResets == resets) {
                walked += pos - start;
                // What that walk found from here on is found again.
                const std::size_t end = known->outcomes[seen.walk];
                const std::optional<std::size_t> result =
                    end != detail::KnownWalks::kNoEnd && end >= at ? std::optional(end - known->shift) : last;
                known->outcomes.push_back(result ? *result + known->shift : detail::KnownWalks::kNoEnd);
                return result;
            }
            seen = {at, state, resets, walk};
        }
        if (a.accepts(state)) last = pos;
        c = readAt(s, pos);
        // The end of the subject never advances, so no transition is taken on it.
        if (c.length == 0) break;
        // No match end lies ahead, nor a line tail here: what was found stands.
        if (reach && !mayGoOn(*reach, pos, state)) {
            pruned = true;
            break;
        }
        const int nextState = a.next(state, c.code);
        if (nextState == TRE_DFA::kNone) break;
        state = nextState;
        pos += c.length;
    }
    walked += pos - start;
    std::optional<std::size_t> result = last;
    if (!pruned && (c.code == 0 || c.code == separatorCode())) {
        if (a.next(state, lineTailCodeInUse()) != TRE_DFA::kNone) result = pos;
    }
    if (known) {
        // Recording starts with the attempts after the first that fails or
        // walks further past its match end than the match is long (at
        // once with a budget of 0, so that tests meet the recorded walks).
        if (known->seen.empty() &&
            (m_attemptBudget == 0 || !result || pos - *result > *result - start + kShortOverrun)) {
            known->seen.resize(std::min(kKnownWalkBytes, s.size() + 1));
        }
        if (recording) known->outcomes.push_back(result ? *result + known->shift : detail::KnownWalks::kNoEnd);
    }
    return result;
}

std::optional<std::size_t> TMatchCORE::plainAttempt(std::string_view s, std::size_t start, std::size_t& walked,
                                                    const Reach* reach) const {
    const TRE_DFA& a = dfa();
    int state = a.initial();
    std::size_t pos = start;
    std::optional<std::size_t> end;
    for (;;) {
        if (a.accepts(state)) end = pos;
        const Char c = readAt(s, pos);
        if (c.length == 0 || (reach && !mayGoOn(*reach, pos, state))) break;
        state = a.next(state, c.code);
        if (state == TRE_DFA::kNone) break;
        pos += c.length;
    }
    walked += pos - start;
    return end;
}

// The attempts from the character starts, in order, each walking until the
// automaton dies, may each walk far (a*b over a line of a, with or without
// one b at its end): past a budget of walking the subject a few times over,
// one backward walk over the rest tells at which starts an attempt can
// match, and only those are tried.
void TMatchCORE::walkBackwards(std::string_view s, std::size_t from, bool fromIsLineHead, bool anchored,
                               SearchMemo& memo) const {
    const TRE_DFA& a = dfa();
    const std::size_t end = std::min(s.find('\0', from), s.size());
    const std::size_t n = end - from;
    // Character starts first; each is then cleared unless its attempt can match.
    std::vector<std::uint64_t> starts(n / 64 + 1, 0);
    for (std::size_t pos = from; pos < end; pos += readAt(s, pos).length) setBit(starts, pos - from);
    const bool heads = anchored && a.startsWithLineHead();
    memo.clear();
    if (heads) memo.m_head.assign(n / 64 + 1, 0);
    detail::LazyDfa& back = a.everyEndBackwards(anchored ? std::optional<Code>(separatorCode()) : std::nullopt);
    int state = back.initial();
    // The subject's end is a line tail.
    if (anchored) state = back.next(state, lineTailCodeInUse());
    const auto markHead = [&](std::size_t i) {
        const bool lineHead = i == 0 ? fromIsLineHead : s[from + i - 1] == '\n' && hasBit(starts, i - 1);
        if (lineHead && back.accepts(back.next(state, lineHeadCodeInUse()))) setBit(memo.m_head, i);
    };
    if (heads) markHead(n);
    memo.m_reach.assign(n, SearchMemo::kUnknownReach);
    SetNames names(back, memo.m_reachSets);
    for (std::size_t i = n; i-- > 0;) {
        if (!hasBit(starts, i)) continue;
        state = back.next(state, readAt(s, from + i).code);
        memo.m_reach[i] = names.of(state);
        if (!back.accepts(state)) clearBit(starts, i);
        if (heads) markHead(i);
    }
    memo.m_base = s.data() + from;
    memo.m_end = s.data() + end;
    memo.m_endIsZero = end < s.size();
    memo.m_baseIsLineHead = fromIsLineHead;
    memo.m_matchSeen = true;
    memo.m_plain = std::move(starts);
}

// The memo's bit i stands for the position i - shift of a subject, where
// shift (subject start minus the memo's first position) may be negative:
// the arithmetic wraps both ways.
std::optional<MatchSpan> TMatchCORE::plainFromMemo(std::string_view s, std::size_t pos, SearchStarts starts,
                                                   const SearchMemo& memo) const {
    if (memo.m_noMatch) return std::nullopt;
    const auto shift = static_cast<std::size_t>(s.data() - memo.m_base);
    const auto end = static_cast<std::size_t>(memo.m_end - s.data());
    const std::size_t bound = std::min(end, starts.limit) + shift;
    const Reach reach{memo, shift};
    for (std::size_t i = nextBit(memo.m_plain, memo.m_head, pos + shift, bound); i != kNoBit;
         i = nextBit(memo.m_plain, memo.m_head, i + 1, bound)) {
        const std::size_t at = i - shift;
        if (at >= end || at >= starts.limit) break;
        std::size_t walked = 0;
        if (const auto matchEnd = plainAttempt(s, at, walked, &reach)) return MatchSpan{at, *matchEnd};
    }
    return std::nullopt;
}

std::optional<MatchSpan> TMatchCORE::anchoredFromMemo(std::string_view s, std::size_t pos, SearchStarts starts,
                                                      bool headTried, SearchMemo& memo) const {
    const TRE_DFA& a = dfa();
    const auto shift = static_cast<std::size_t>(s.data() - memo.m_base);
    const auto end = static_cast<std::size_t>(memo.m_end - s.data());
    const Reach reach{memo, shift};
    std::size_t walked = 0;
    if (!headTried && starts.firstIsLineHead && a.startsWithLineHead()) {
        // The walk looked at this start as a line head only where the
        // character before it is a line feed for certain (or it was the
        // walk's own first start): elsewhere the attempt is made.
        const char* at = s.data() + pos;
        const bool looked = at == memo.m_base ? memo.m_baseIsLineHead
                                              : at[-1] == '\n' && (at - 1 == memo.m_base ||
                                                                    !isLeadByte(static_cast<unsigned char>(at[-2])));
        if (!looked || hasBit(memo.m_head, pos + shift)) {
            if (const auto matchEnd = anchoredAttempt(s, pos, walked, nullptr, &reach)) return MatchSpan{pos, *matchEnd};
        }
    }
    // Line heads up to the end itself, plain attempts before it. The walk
    // may name starts whose attempt passes line tails it could have ended
    // at and goes on, to fail further on or to find a shorter match; the
    // attempts after such a one, in this search and the later ones, stop
    // where they meet it.
    detail::KnownWalks& known = memo.m_walks;
    known.shift = shift;
    const std::size_t bound = std::min(end + 1, starts.limit) + shift;
    for (std::size_t i = nextBit(memo.m_plain, memo.m_head, pos + shift, bound); i != kNoBit;
         i = nextBit(memo.m_plain, memo.m_head, i + 1, bound)) {
        const std::size_t at = i - shift;
        if (at > end || at >= starts.limit) break;
        if (at > pos && !memo.m_head.empty() && hasBit(memo.m_head, i)) {
            if (const auto matchEnd = anchoredAttempt(s, at, walked, &known, &reach)) return MatchSpan{at, *matchEnd};
        }
        if (at < end && hasBit(memo.m_plain, i)) {
            if (const auto matchEnd = longestMatch(s, at, a.initial(), walked, &known, &reach)) {
                return MatchSpan{at, *matchEnd};
            }
        }
    }
    if (end < starts.limit && a.endsWithLineTail() && a.next(a.initial(), lineTailCodeInUse()) != TRE_DFA::kNone) {
        return MatchSpan{end, end};
    }
    return std::nullopt;
}

std::optional<MatchSpan> TMatchCORE::plainSearch(std::string_view s, SearchStarts starts, SearchMemo* memo) const {
    const TRE_DFA& a = dfa();
    if (atEnd(s, 0)) {
        if (a.accepts(a.initial()) && starts.limit > 0) return MatchSpan{0, 0};
        return std::nullopt;
    }
    // A pattern that matches the empty string matches at the first start.
    const bool emptyMatches = a.accepts(a.initial());
    if (!emptyMatches && memo && memo->covers(s.data(), s.data() + s.size())) return plainFromMemo(s, 0, starts, *memo);
    const bool piece = starts.limit != static_cast<std::size_t>(-1);
    // Each start's attempt walks on until the automaton dies, which on a
    // long subject without a match (a*b over a line of a) is the rest of it
    // from every start: when no match can be empty, one walk over the whole
    // subject first tells whether there is any. The pieces of a longer text
    // (a limit) make that walk once, with a memo, and never without one, so
    // that they do not walk the rest of the text again and again.
    if (!emptyMatches && (memo ? !memo->m_matchSeen : !piece)) {
        if (const auto end = endWithoutMatch(a, s)) {
            if (memo) {
                memo->clear();
                memo->m_base = s.data();
                memo->m_end = s.data() + *end;
                memo->m_endIsZero = *end < s.size();
                memo->m_noMatch = true;
            }
            return std::nullopt;
        }
        if (memo) memo->m_matchSeen = true;
    }
    const bool budgeted = !emptyMatches && (!piece || memo);
    // Such a pattern's one attempt stops early where the memo knows the text.
    const std::optional<Reach> reach = emptyMatches ? reachOf(s, memo) : std::nullopt;
    std::size_t walked = 0;
    for (std::size_t start = 0; start < starts.limit && !atEnd(s, start);) {
        if (budgeted && overBudget(walked, start)) {
            SearchMemo local;
            SearchMemo& kept = memo ? *memo : local;
            walkBackwards(s, start, false, false, kept);
            return plainFromMemo(s, start, starts, kept);
        }
        const std::size_t before = walked;
        if (const auto end = plainAttempt(s, start, walked, reach ? &*reach : nullptr)) {
            if (!reach) noteOverrun(s, walked - before - (*end - start), false, false, memo);
            return MatchSpan{start, *end};
        }
        start += readAt(s, start).length;
    }
    return std::nullopt;
}

// An attempt that has found a match walks on as long as a longer one may
// follow, which may be the rest of the subject every time (a(.*b)? over a
// line of a): once that adds up, the backward walk lets the attempts of the
// later searches stop where no longer match can follow.
void TMatchCORE::noteOverrun(std::string_view s, std::size_t overrun, bool firstIsLineHead, bool anchored,
                             SearchMemo* memo) const {
    if (!memo || overrun == 0) return;
    memo->m_overrun += overrun;
    if (m_attemptBudget == 0 || memo->m_overrun > s.size() + 4 * m_attemptBudget) {
        walkBackwards(s, 0, firstIsLineHead, anchored, *memo);
    }
}

std::optional<std::size_t> TMatchCORE::anchoredAttempt(std::string_view s, std::size_t pos, std::size_t& walked,
                                                       detail::KnownWalks* known, const Reach* reach) const {
    const TRE_DFA& a = dfa();
    if (!a.startsWithLineHead()) return longestMatch(s, pos, a.initial(), walked, known, reach);
    const auto anchored = longestMatch(s, pos, a.next(a.initial(), lineHeadCodeInUse()), walked, known, reach);
    if (!anchored) return std::nullopt;
    const auto plain = longestMatch(s, pos, a.initial(), walked, nullptr, reach);
    return plain && *plain > *anchored ? plain : anchored;
}

std::optional<MatchSpan> TMatchCORE::anchoredSearch(std::string_view s, SearchStarts starts, SearchMemo* memo) const {
    const TRE_DFA& a = dfa();
    if (starts.limit == 0) return std::nullopt;
    // A pattern that matches the empty string matches at the first start.
    const bool emptyMatches = a.accepts(a.initial());
    if (!emptyMatches && memo && memo->covers(s.data(), s.data() + s.size())) {
        return anchoredFromMemo(s, 0, starts, false, *memo);
    }
    const bool budgeted = !emptyMatches && (starts.limit == static_cast<std::size_t>(-1) || memo);
    // Such a pattern's one attempt stops early where the memo knows the text.
    const std::optional<Reach> reach = emptyMatches ? reachOf(s, memo) : std::nullopt;
    const Reach* const known = reach ? &*reach : nullptr;
    std::size_t walked = 0;
    const auto found = [&](std::size_t start, std::size_t end, std::size_t before) {
        if (!known) noteOverrun(s, walked - before - (end - start), starts.firstIsLineHead, true, memo);
        return MatchSpan{start, end};
    };
    if (starts.firstIsLineHead) {
        if (const auto end = anchoredAttempt(s, 0, walked, nullptr, known)) return found(0, *end, 0);
    }
    // Whether pos is a line head; its line-head attempt has then been made.
    bool lineHead = starts.firstIsLineHead;
    std::size_t pos = 0;
    for (; pos < starts.limit && !atEnd(s, pos);) {
        if (budgeted && overBudget(walked, pos)) {
            SearchMemo local;
            SearchMemo& kept = memo ? *memo : local;
            walkBackwards(s, pos, lineHead, true, kept);
            return anchoredFromMemo(s, pos, starts, true, kept);
        }
        std::size_t before = walked;
        if (const auto end = longestMatch(s, pos, a.initial(), walked, nullptr, known)) return found(pos, *end, before);
        lineHead = s[pos] == '\n';
        if (lineHead && a.startsWithLineHead() && pos + 1 < starts.limit) {
            before = walked;
            if (const auto end = anchoredAttempt(s, pos + 1, walked)) return found(pos + 1, *end, before);
        }
        pos += readAt(s, pos).length;
    }
    if (pos < starts.limit && a.endsWithLineTail() && a.next(a.initial(), lineTailCodeInUse()) != TRE_DFA::kNone) {
        return MatchSpan{pos, pos};
    }
    return std::nullopt;
}

}  // namespace tabulo::regex
