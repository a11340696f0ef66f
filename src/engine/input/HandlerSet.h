// A set of input handlers, each a plain function with the view it serves, every pair at most once,
// kept in the order they were bound, so that the order of calls never depends on addresses.
#pragma once

#include <algorithm>
#include <vector>

namespace Engine {

class cView;

template <class F>
struct sHandlerPair {
    F m_handler = nullptr;
    cView* m_instance = nullptr;
    friend bool operator==(const sHandlerPair&, const sHandlerPair&) = default;
};

template <class F>
class cHandlerSet {
public:
    using Pair = sHandlerPair<F>;

    // Binding a pair that is already there changes nothing.
    void add(const Pair& p) {
        if (!contains(p)) m_pairs.push_back(p);
    }
    void remove(const Pair& p) {
        const auto it = std::find(m_pairs.begin(), m_pairs.end(), p);
        if (it != m_pairs.end()) m_pairs.erase(it);
    }
    bool contains(const Pair& p) const { return std::find(m_pairs.begin(), m_pairs.end(), p) != m_pairs.end(); }
    void clear() { m_pairs.clear(); }
    bool empty() const { return m_pairs.empty(); }
    const std::vector<Pair>& pairs() const { return m_pairs; }

    // Calls every pair that is bound now with the arguments before the view. The walk goes over a
    // copy, and a pair unbound by an earlier call is skipped, so handlers may bind and unbind freely.
    template <class... A>
    void callEach(A... args) const {
        const std::vector<Pair> snapshot = m_pairs;
        for (const Pair& p : snapshot) {
            if (contains(p)) p.m_handler(args..., p.m_instance);
        }
    }

private:
    std::vector<Pair> m_pairs;
};

} // namespace Engine
