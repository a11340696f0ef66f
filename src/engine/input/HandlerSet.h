// A set of input handlers, each a plain function with the view it serves, every pair at most once,
// kept in the order they were bound, so that the order of calls never depends on addresses. A pair
// keeps the serial its view had when it was bound: a view that died without unbinding is never
// called, also when a new view has taken its address.
#pragma once

#include "engine/core/LiveViews.h"
#include "engine/core/Types.h"

#include <algorithm>
#include <functional>
#include <unordered_set>
#include <vector>

namespace Engine {

class cView;

template <class F>
struct sHandlerPair {
    F m_handler = nullptr;
    cView* m_instance = nullptr;
    // Filled in by the set from the live-view table; 0 with no view.
    LongLong m_serial = 0;
    friend bool operator==(const sHandlerPair&, const sHandlerPair&) = default;

    // No view, or the very view it was bound with, still alive.
    bool isCallable() const { return !m_instance || cLiveViews::isLive(m_instance, m_serial); }
};

template <class F>
class cHandlerSet {
public:
    using Pair = sHandlerPair<F>;

    // Binding a pair that is already there changes nothing. Pairs of views that died (never called)
    // are dropped whenever the set has doubled since they were last dropped, so that binding the
    // handlers of many views costs the same for each.
    void add(Pair p) {
        p = identified(p);
        if (m_pairs.size() >= 2 * m_sizeAfterSweep + 16) {
            std::erase_if(m_pairs, [this](const Pair& q) {
                if (q.isCallable()) return false;
                m_index.erase(q);
                return true;
            });
            m_sizeAfterSweep = m_pairs.size();
        }
        if (m_index.insert(p).second) m_pairs.push_back(p);
        ++m_version;
    }
    // Unbinding a pair that is not bound (a view that was deactivated before) costs no walk.
    void remove(Pair p) {
        p = identified(p);
        if (m_index.erase(p) != 0) {
            const auto it = std::find(m_pairs.begin(), m_pairs.end(), p);
            if (it != m_pairs.end()) m_pairs.erase(it);
        }
        ++m_version;
    }
    bool contains(Pair p) const { return m_index.count(identified(p)) != 0; }
    // Bound now and its view alive: what every caller checks before each call.
    bool isBound(const Pair& p) const { return p.isCallable() && m_index.count(p) != 0; }
    // The same for a pair of a copy taken at that version: while nothing was bound or unbound
    // since, it is still there and only its view needs checking.
    bool isBound(const Pair& p, unsigned long long _since) const {
        return _since == m_version ? p.isCallable() : isBound(p);
    }
    // Changes with every binding and unbinding.
    unsigned long long version() const { return m_version; }
    void clear() {
        m_pairs.clear();
        m_index.clear();
        m_sizeAfterSweep = 0;
        ++m_version;
    }
    bool empty() const { return m_pairs.empty(); }
    const std::vector<Pair>& pairs() const { return m_pairs; }

    // Calls every pair that is bound now with the arguments before the view. The walk goes over a
    // copy, and a pair unbound by an earlier call is skipped, so handlers may bind and unbind freely.
    template <class... A>
    void callEach(A... args) const {
        const std::vector<Pair> snapshot = m_pairs;
        const unsigned long long since = m_version;
        for (const Pair& p : snapshot) {
            if (isBound(p, since)) p.m_handler(args..., p.m_instance);
        }
    }

private:
    // The pair with the serial of the view now at its address.
    static Pair identified(Pair p) {
        p.m_serial = cLiveViews::serialOf(p.m_instance);
        return p;
    }

    struct sPairHash {
        std::size_t operator()(const Pair& p) const noexcept {
            const std::size_t h = std::hash<F>()(p.m_handler);
            const std::size_t v = std::hash<const cView*>()(p.m_instance);
            const std::size_t n = std::hash<LongLong>()(p.m_serial);
            return h ^ (v * 0x9E3779B97F4A7C15ull) ^ (n << 1);
        }
    };

    // The pairs in binding order, and the same pairs for lookups.
    std::vector<Pair> m_pairs;
    std::unordered_set<Pair, sPairHash> m_index;
    std::size_t m_sizeAfterSweep = 0;
    unsigned long long m_version = 0;
};

} // namespace Engine
