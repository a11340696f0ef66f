// collectConnected: the segments (fences, bridge roads: anything with two end points) of a list
// that are joined to a first one through shared ends, reached from its first point outwards, and
// the ascending set of the end points of those collected.
#pragma once

#include "platform/Types.h"

#include <algorithm>
#include <deque>
#include <set>
#include <vector>

template <class T>
void collectConnected(T* _first, const std::vector<T*>& _candidates, std::vector<T*>& _out, std::set<Int>& _points) {
    _out.clear();
    _points.clear();
    if (!_first) return;
    _out.push_back(_first);
    std::deque<Int> pending;
    std::set<Int> seen;
    const auto reach = [&](Int _point) {
        if (_point >= 0 && seen.insert(_point).second) pending.push_back(_point);
    };
    reach(_first->getPoint1());
    reach(_first->getPoint2());
    while (!pending.empty()) {
        const Int point = pending.front();
        pending.pop_front();
        for (T* segment : _candidates) {
            if (!segment || (segment->getPoint1() != point && segment->getPoint2() != point)) continue;
            if (std::find(_out.begin(), _out.end(), segment) == _out.end()) _out.push_back(segment);
            reach(segment->getPoint1());
            reach(segment->getPoint2());
        }
    }
    for (T* segment : _out) {
        if (segment->getPoint1() >= 0) _points.insert(segment->getPoint1());
        if (segment->getPoint2() >= 0) _points.insert(segment->getPoint2());
    }
}
