// The global view registry.
#include "engine/ui/UI.h"

#include "engine/ui/Control.h"
#include "engine/ui/View.h"

#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

namespace Engine::UI {

namespace {

// One process set with the additions and removals requested while it is walked.
class cProcessSet {
public:
    void add(cView* view) {
        const LongLong serial = view->getSerial();
        if (m_iterating) {
            m_removals.erase(serial);
            m_additions[serial] = view;
        } else {
            m_members[serial] = view;
        }
    }
    void remove(cView* view) {
        const LongLong serial = view->getSerial();
        if (m_iterating) {
            m_additions.erase(serial);
            // A view that is no member has nothing to leave (hiding a hidden view asks again).
            if (m_members.count(serial) != 0) m_removals.insert(serial);
        } else {
            m_members.erase(serial);
        }
    }
    void begin() { m_iterating = true; }
    void end() {
        for (const auto& entry : m_additions) m_members.insert(entry);
        for (const LongLong serial : m_removals) m_members.erase(serial);
        m_additions.clear();
        m_removals.clear();
        m_iterating = false;
    }
    Bool isRemoved(LongLong serial) const { return m_removals.count(serial) != 0; }
    const VIEW_SET& members() const { return m_members; }

private:
    VIEW_SET m_members;
    VIEW_SET m_additions;
    std::set<LongLong> m_removals;
    Bool m_iterating = false;
};

cProcessSet& processSet() {
    static cProcessSet set;
    return set;
}

cProcessSet& absoluteProcessSet() {
    static cProcessSet set;
    return set;
}

} // namespace

void addProcess(cView* _view) { processSet().add(_view); }
void removeProcess(cView* _view) { processSet().remove(_view); }
void beginProcess() { processSet().begin(); }
void endProcess() { processSet().end(); }
const VIEW_SET& getProcess() { return processSet().members(); }
Bool isProcessRemoved(LongLong _serial) { return processSet().isRemoved(_serial); }

void addAbsoluteProcess(cView* _view) { absoluteProcessSet().add(_view); }
void removeAbsoluteProcess(cView* _view) { absoluteProcessSet().remove(_view); }
void beginAbsoluteProcess() { absoluteProcessSet().begin(); }
void endAbsoluteProcess() { absoluteProcessSet().end(); }
const VIEW_SET& getAbsoluteProcess() { return absoluteProcessSet().members(); }
Bool isAbsoluteProcessRemoved(LongLong _serial) { return absoluteProcessSet().isRemoved(_serial); }

namespace {

// Ends a walk of a process set however the walk is left, so the set takes requests again.
struct sPass {
    void (*m_end)();
    sPass(void (*begin)(), void (*end)()) : m_end(end) { begin(); }
    ~sPass() { m_end(); }
};

} // namespace

void runProcessPasses() {
    {
        sPass pass(&beginAbsoluteProcess, &endAbsoluteProcess);
        for (const auto& [serial, view] : getAbsoluteProcess()) {
            if (!isAbsoluteProcessRemoved(serial)) view->absoluteProcess();
        }
    }
    {
        sPass pass(&beginProcess, &endProcess);
        for (const auto& [serial, view] : getProcess()) {
            if (!isProcessRemoved(serial)) view->process();
        }
    }
}

VIEW_SET& getTransparenty() {
    static VIEW_SET set;
    return set;
}

namespace {

// The draw set under keys taken at insertion, and each member's key by serial, so that an entry is
// found and removed without reading a control that may be gone.
using DRAW_SET = std::map<std::pair<Float, LongLong>, cControl*>;

struct sDrawSet {
    DRAW_SET members;
    std::unordered_map<LongLong, Float> depths;
    // Counts the insertions and removals, so that a walk during which the set did not change
    // need not look each member up again.
    std::uint64_t changes = 0;
    // The members in drawing order as of the last walk, kept while the set does not change.
    std::vector<std::pair<std::pair<Float, LongLong>, cControl*>> ordered;
    std::uint64_t orderedChanges = ~std::uint64_t {0};
    // The copy a walk goes through and the members it found hidden, kept for the next walk; a
    // walk begun inside another's draw makes its own.
    std::vector<std::pair<std::pair<Float, LongLong>, cControl*>> walked;
    std::vector<LongLong> hidden;
    Bool walking = false;
};

sDrawSet& drawSet() {
    static sDrawSet set;
    return set;
}

Bool removeDrawEntry(LongLong serial) {
    sDrawSet& set = drawSet();
    const auto it = set.depths.find(serial);
    if (it == set.depths.end()) return false;
    set.members.erase({it->second, serial});
    set.depths.erase(it);
    ++set.changes;
    return true;
}

} // namespace

void addDraw(cControl* _control) {
    const LongLong serial = _control->getSerial();
    removeDrawEntry(serial);
    const Float depth = _control->getDeep();
    drawSet().members[{depth, serial}] = _control;
    drawSet().depths[serial] = depth;
    ++drawSet().changes;
}

Bool removeDraw(cControl* _control) { return removeDrawEntry(_control->getSerial()); }

Bool redepthDraw(cControl* _control) {
    sDrawSet& set = drawSet();
    const LongLong serial = _control->getSerial();
    const auto it = set.depths.find(serial);
    if (it == set.depths.end()) return false;
    const Float depth = _control->getDeep();
    if (it->second == depth) return true;
    auto node = set.members.extract({it->second, serial});
    if (node) {
        node.key() = {depth, serial};
        set.members.insert(std::move(node));
    } else {
        set.members[{depth, serial}] = _control;
    }
    it->second = depth;
    ++set.changes;
    return true;
}

std::size_t getDrawCount() { return drawSet().members.size(); }

void forEachVisible(fDrawControl _draw) {
    // A snapshot: drawing may show or hide controls; a control that left the set meanwhile is not drawn.
    sDrawSet& set = drawSet();
    if (set.orderedChanges != set.changes) {
        set.ordered.assign(set.members.begin(), set.members.end());
        set.orderedChanges = set.changes;
    }
    // A draw may change the set, and a walk begun inside a draw may order it again: the outer
    // walk takes the cached order away for its span (nothing is copied) and hands it back when
    // nobody ordered the set meanwhile; a walk inside another walks a copy of its own.
    constexpr std::uint64_t kTaken = ~std::uint64_t {0};
    std::vector<std::pair<std::pair<Float, LongLong>, cControl*>> own;
    std::vector<LongLong> ownHidden;
    const Bool outer = !set.walking;
    auto& controls = outer ? set.walked : own;
    auto& hidden = outer ? set.hidden : ownHidden;
    const std::uint64_t orderedFor = set.orderedChanges;
    if (outer) {
        controls.swap(set.ordered);
        set.orderedChanges = kTaken;
    } else {
        controls = set.ordered;
    }
    hidden.clear();
    set.walking = true;
    struct sEnd {
        sDrawSet& set;
        Bool outer;
        std::uint64_t orderedFor;
        ~sEnd() {
            if (!outer) return;
            set.walking = false;
            if (set.orderedChanges == kTaken) {
                set.walked.swap(set.ordered);
                set.orderedChanges = orderedFor;
            }
        }
    } end {set, outer, orderedFor};
    const std::uint64_t unchanged = set.changes;
    for (const auto& [key, control] : controls) {
        if (set.changes != unchanged) {
            const auto it = set.members.find(key);
            if (it == set.members.end() || it->second != control) continue;
        }
        if (!control->isVisible()) {
            hidden.push_back(key.second);
            continue;
        }
        _draw(control);
    }
    for (const LongLong serial : hidden) removeDrawEntry(serial);
}

Vector2& getCursorPosition() {
    static Vector2 cursor;
    return cursor;
}

} // namespace Engine::UI
