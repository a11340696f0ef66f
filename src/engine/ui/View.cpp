// Views: the tree, the derived flags and their propagations, the default hooks, fades, loading.
//
//   construction and destruction
//   the tree
//   public state changes
//   propagations and default hooks
//   fades
//   loading
#include "engine/ui/View.h"

#include "engine/core/Guard.h"
#include "engine/core/LiveViews.h"
#include "engine/core/Strings.h"
#include "engine/core/Timer.h"
#include "engine/core/iXML.h"
#include "engine/ui/Scavenger.h"

#include <array>
#include <exception>
#include <utility>

namespace Engine {

namespace {

// The attributes every view reads.
constexpr cAttributeNames kKeys(u"Visible", u"Enable", u"TranparencySpeed", u"AbsoluteEnable");

} // namespace

// ---- construction and destruction -------------------------------------------------------------

cView::cView(cView* _parent) : m_parent(_parent) {
    guard("cView::cView(cView* _parent)", [&] { join(); });
}

cView::cView(const cView& _other)
    : m_fadeSpeed(_other.m_fadeSpeed), m_parent(_other.m_parent), m_visible(_other.m_visible), m_enabled(_other.m_enabled),
      m_absoluteEnabled(_other.m_absoluteEnabled), m_locked(_other.m_locked) {
    guard("cView::cView(const cView& _other)", [&] {
        join();
        // Visibility is not consulted: the copy is active as its flags say.
        if (m_enabled && m_parentEnabled) UI::addProcess(this);
        if (m_absoluteEnabled && m_parentAbsoluteEnabled) UI::addAbsoluteProcess(this);
    });
}

void cView::join() {
    m_serial = cLiveViews::enter(this);
    if (!m_parent) return;
    m_parent->addChild(this);
    m_parentEnabled = m_parent->m_enabled && m_parent->m_parentEnabled;
    m_parentVisible = m_parent->m_visible && m_parent->m_parentVisible;
    m_parentAbsoluteEnabled = m_parent->m_absoluteEnabled && m_parent->m_parentAbsoluteEnabled;
}

cView::~cView() noexcept(false) {
    leaveTransparency();
    // A child whose destructor throws is gone all the same; the view leaves everything before the
    // failure goes on.
    std::exception_ptr failure;
    try {
        deleteChildren();
    } catch (...) {
        failure = std::current_exception();
    }
    if (m_parent) m_parent->removeChild(this);
    // Through the registry, so that a view that dies while its set is walked is skipped by that walk.
    UI::removeProcess(this);
    UI::removeAbsoluteProcess(this);
    cLiveViews::leave(this);
    cScavenger::forget(this);
    if (failure) std::rethrow_exception(failure);
}

void cView::deleteChildren() {
    std::exception_ptr failure;
    while (!m_children.empty()) {
        const auto [serial, child] = m_children.front();
        // Leaves first, so that every view dies while its parent is whole.
        try {
            child->deleteChildren();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
        try {
            delete child;
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
        m_children.erase(serial);   // a removeChild that kept it must not make this loop endless
        ++m_childrenVersion;
    }
    if (failure) std::rethrow_exception(failure);
}

// ---- the tree ---------------------------------------------------------------------------------

void cView::addChild(cView* _child) {
    m_children.insert(_child->getSerial(), _child);
    ++m_childrenVersion;
}

void cView::removeChild(cView* _child) {
    m_children.erase(_child->getSerial());
    ++m_childrenVersion;
}

void cView::forEachChild(void (cView::*_operation)()) {
    if (m_children.empty()) return;
    // The children as they are now (on the stack for the usual few); a child that leaves while an
    // earlier one runs is skipped. While the set has not changed every entry is still there.
    using CHILD = std::pair<LongLong, cView*>;
    constexpr std::size_t kOnStack = 16;
    std::array<CHILD, kOnStack> few;
    std::vector<CHILD> many;
    CHILD* children = few.data();
    const std::size_t count = m_children.size();
    if (count > kOnStack) {
        many.assign(m_children.begin(), m_children.end());
        children = many.data();
    } else {
        std::copy(m_children.begin(), m_children.end(), few.begin());
    }
    const unsigned long long version = m_childrenVersion;
    for (std::size_t k = 0; k < count; ++k) {
        const auto& [serial, child] = children[k];
        if (m_childrenVersion != version) {
            if (m_children.find(serial) != child) continue;
        }
        (child->*_operation)();
    }
}

void cView::setParent(cView* _parent) {
    guard("void cView::setParent(cView* _parent)", [&] {
        if (_parent == m_parent) return;
        if (m_parent) m_parent->removeChild(this);
        m_parent = _parent;
        if (m_parent) {
            m_parent->addChild(this);
            const Bool parentVisible = m_parent->m_visible && m_parent->m_parentVisible;
            if (parentVisible != m_parentVisible) {
                if (m_parentVisible) hidePropagation();
                else showPropagation();
            }
            // A root that was fading is a root no more: its fade could never end.
            if (m_fadeState != 0) endFadeAtOnce();
        } else {
            // A root counts as having a visible parent.
            showPropagation();
        }
    });
}

void cView::detachSilently() {
    if (!m_parent) return;
    m_parent->removeChild(this);
    m_parent = nullptr;
}

Float cView::getRootAlpha() const {
    const cView* root = this;
    while (root->m_parent) root = root->m_parent;
    return root->m_alpha;
}

Bool cView::isValid(const cView* _view) {
    return guard("Bool cView::isValid(const cView *_view)", [&] { return cLiveViews::serialOf(_view) != 0; });
}

Bool cView::isValid(const cView* _view, LongLong _serial) { return cLiveViews::isLive(_view, _serial); }

std::vector<cView*> cView::getLiveViews() {
    return cLiveViews::views();
}

void cView::lock() {
    forEachChild(&cView::lock);
    m_locked = true;
}

void cView::unlock() {
    forEachChild(&cView::unlock);
    m_locked = false;
}

// ---- public state changes ---------------------------------------------------------------------

void cView::show() {
    guard("void cView::show()", [&] {
        if (!isValid(this)) return;
        m_visible = true;
        m_alpha = 1;
        if (m_parentVisible) showed();
    });
}

void cView::hide() {
    guard("void cView::hide()", [&] {
        if (!isValid(this)) return;
        m_visible = false;
        m_alpha = 0;
        hid();
        forEachChild(&cView::hidePropagation);
    });
}

void cView::enable() {
    guard("void cView::enable()", [&] {
        if (!isValid(this) || m_enabled) return;
        m_enabled = true;
        if (m_parentEnabled && m_visible && m_parentVisible) {
            // Children become active before the view.
            forEachChild(&cView::enablePropagation);
            enabled();
        }
    });
}

void cView::disable() {
    guard("void cView::disable()", [&] {
        if (!isValid(this) || !m_enabled) return;
        m_enabled = false;
        forEachChild(&cView::disablePropagation);
        disabled();
    });
}

void cView::absoluteEnable() {
    guard("void cView::absoluteEnable()", [&] {
        if (!isValid(this) || m_absoluteEnabled) return;
        m_absoluteEnabled = true;
        if (m_parentAbsoluteEnabled) {
            forEachChild(&cView::absoluteEnablePropagation);
            absoluteEnabled();
        }
    });
}

void cView::absoluteDisable() {
    guard("void cView::absoluteDisable()", [&] {
        if (!isValid(this) || !m_absoluteEnabled) return;
        m_absoluteEnabled = false;
        forEachChild(&cView::absoluteDisablePropagation);
        absoluteDisabled();
    });
}

// ---- propagations and default hooks -----------------------------------------------------------
// A hook may run more than once on one view during one change (hide reaches a grandchild through
// its parent's hid and again through the propagation): every hook tolerates repetition.

void cView::hidePropagation() {
    // A view reached again in the same change still runs its hook, but its children were reached
    // already when the flag fell: going down again would repeat the subtree once more for every
    // level above it.
    if (m_parentVisible) {
        m_parentVisible = false;
        forEachChild(&cView::hidePropagation);
    }
    hid();
}

void cView::showPropagation() {
    m_parentVisible = true;
    if (!m_visible) return;
    if (m_enabled && m_parentEnabled) enabled();
    forEachChild(&cView::showPropagation);
    showed();
}

void cView::disablePropagation() {
    m_parentEnabled = false;
    forEachChild(&cView::disablePropagation);
    disabled();
}

void cView::enablePropagation() {
    m_parentEnabled = true;
    if (!m_enabled || !m_visible || !m_parentVisible) return;
    forEachChild(&cView::enablePropagation);
    enabled();
}

void cView::absoluteDisablePropagation() {
    m_parentAbsoluteEnabled = false;
    forEachChild(&cView::absoluteDisablePropagation);
    absoluteDisabled();
}

void cView::absoluteEnablePropagation() {
    m_parentAbsoluteEnabled = true;
    if (!m_absoluteEnabled) return;
    forEachChild(&cView::absoluteEnablePropagation);
    absoluteEnabled();
}

void cView::showed() {
    if (m_enabled && m_parentEnabled) {
        enabled();
        forEachChild(&cView::enablePropagation);
    }
    forEachChild(&cView::showPropagation);
    m_fadeState = 0;
}

void cView::hid() {
    if (m_enabled && m_parentEnabled) {
        disabled();
        forEachChild(&cView::disablePropagation);
    }
    forEachChild(&cView::hidePropagation);
    m_fadeState = 0;
}

void cView::parentTransparenty() { forEachChild(&cView::parentTransparenty); }

void cView::enabled() { UI::addProcess(this); }
void cView::disabled() { UI::removeProcess(this); }
void cView::absoluteEnabled() { UI::addAbsoluteProcess(this); }
void cView::absoluteDisabled() { UI::removeAbsoluteProcess(this); }

// ---- fades ------------------------------------------------------------------------------------
// Only a root fades: the frame driver advances the members of the transparency set, and while the
// set is not empty no process pass runs, so a fade that could not end would stop the game.

void cView::leaveTransparency() { UI::getTransparenty().erase(m_serial); }

void cView::endFadeAtOnce() {
    switch (m_fadeState) {
    case 1:
        m_alpha = 1;
        m_fadeState = 0;
        break;
    case 2:
        hide();
        m_fadeState = 0;
        break;
    case 3:
        m_fadeState = 0;
        hide();
        discard(this, ENGINE_WHERE);
        break;
    default:
        m_fadeState = 0;
        break;
    }
    leaveTransparency();
    parentTransparenty();
}

void cView::showTransparently() {
    guard("void cView::showTransparently()", [&] {
        m_visible = true;
        if (m_parentVisible) showed();
        UI::getTransparenty()[m_serial] = this;
        m_fadeState = 1;
        if (m_parent) endFadeAtOnce();
    });
}

void cView::hideTransparently() {
    guard("void cView::hideTransparently()", [&] {
        UI::getTransparenty()[m_serial] = this;
        m_fadeState = 2;
        // The enabled flag stays, so the view is active again when it is next shown.
        if (m_enabled) {
            disabled();
            forEachChild(&cView::disablePropagation);
        }
        if (m_parent) endFadeAtOnce();
    });
}

void cView::discardTransparently() {
    guard("void cView::discardTransparently()", [&] {
        UI::getTransparenty()[m_serial] = this;
        m_fadeState = 3;
        if (m_enabled) disable();
        if (m_absoluteEnabled) absoluteDisable();
        if (m_parent) endFadeAtOnce();
    });
}

void cView::changeTransparency() {
    guard("void cView::changeTransparency()", [&] {
        if (m_parent) {
            endFadeAtOnce();
            return;
        }
        cTimer* timer = cTimer::instance();
        const Float step = (timer ? timer->getFrameTime() : 0.0f) * m_fadeSpeed;
        switch (m_fadeState) {
        case 1:
            // Not clamped: the last step may end above 1.
            m_alpha += step;
            if (m_alpha >= 1) m_fadeState = 0;
            break;
        case 2:
            m_alpha -= step;
            if (m_alpha <= 0) {
                hide();
                m_fadeState = 0;
            }
            break;
        case 3:
            m_alpha -= step;
            if (m_alpha <= 0) {
                m_fadeState = 0;
                hide();
                discard(this, ENGINE_WHERE);
            }
            break;
        default:
            break;
        }
        // The controls of the tree rebuild their colours with the new alpha.
        parentTransparenty();
    });
}

// ---- loading ----------------------------------------------------------------------------------

void cView::loadXML(iXML* _xml) {
    guard("void cView::loadXML(iXML* _xml)", [&] {
        if (!_xml) throw "No XML node.";
        Bool shown = false;
        Bool active = false;
        Bool absolute = false;
        const auto values = kKeys.read(*_xml);
        fromString(shown, values[kKeys[u"Visible"]]);
        fromString(active, values[kKeys[u"Enable"]]);
        fromString(m_fadeSpeed, values[kKeys[u"TranparencySpeed"]]);
        fromString(absolute, values[kKeys[u"AbsoluteEnable"]]);
        if (shown) show();
        else hide();
        if (active) enable();
        else disable();
        // Absent or false, the absolute flag stays as it is.
        if (absolute) absoluteEnable();
    });
}

} // namespace Engine
