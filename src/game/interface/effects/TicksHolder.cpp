// The tick row: one placement rule for every tick, ticks held weakly, the prototype owned alone.
#include "game/interface/effects/TicksHolder.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/ui/Scavenger.h"

using namespace Engine;

namespace {

// The position of a view that is a control; other views have none.
Vector2 positionOf(const cView* _view) {
    // The cast of a null pointer gives null, so a missing view counts as (0, 0), just like one
    // that isn't a control.
    const auto* control = dynamic_cast<const cControl*>(_view);
    return control ? control->getPosition() : Vector2();
}

} // namespace

cTicksHolder::cTicksHolder() {
    // Made here so that loadXML and addTick have a picture to work with; having no parent, it has
    // to be released by the destructor.
    guard("cTicksHolder::cTicksHolder()", [&] { m_tickProto = new cPicture(nullptr); });
}

cTicksHolder::~cTicksHolder() {
    try {
        // Overrides in derived classes are out of reach during this destructor, so a derived class
        // with its own clearing has to do it in its own destructor.
        cTicksHolder::clearAllTicks();
        if (cPicture* proto = m_tickProto.get()) {
            proto->disable();
            discardAtOnce(proto, ENGINE_WHERE);
        }
    } catch (...) {
        // A destructor never throws; the prototype then stays for the program's end.
    }
}

void cTicksHolder::loadXML(iXML* _xml) {
    guard("void cTicksHolder::loadXML(iXML* _xml)", [&] {
        // A null element leaves the offset and the prototype as they were.
        if (!_xml) return;
        const WString offset = (*_xml)[u"tick_offset"];
        if (!offset.empty()) fromString(m_tickOffset, offset);
        iXML* proto = nullptr;
        if (_xml->getChild("TickProto", proto) && proto) {
            if (cPicture* picture = m_tickProto.get()) {
                picture->loadXML(proto);
                // Only copied, never drawn: a root of its own would show at the screen's origin.
                picture->hide();
            }
        }
    });
}

void cTicksHolder::setTicksParent(cView* _parent) {
    guard("void cTicksHolder::setTicksParent(cView* _parent)", [&] {
        // Stored before the loop because tickPosition reads it.
        m_parent = _parent;
        // Lets the loop use the handles unchecked and closes gaps: if the second of three ticks
        // has died, the third becomes index 1 and moves up to that place.
        dropDeadTicks();
        for (std::size_t i = m_ticks.size(); i-- > 0;) {
            cPicture* tick = m_ticks[i].get();
            tick->setParent(_parent);
            if (_parent) tick->setPosition(tickPosition(i));
        }
    });
}

void cTicksHolder::showTicks(Bool _show) {
    guard("void cTicksHolder::showTicks(Bool _show)", [&] {
        dropDeadTicks();
        for (std::size_t i = m_ticks.size(); i-- > 0;) {
            if (_show)
                m_ticks[i]->show();
            else
                m_ticks[i]->hide();
        }
    });
}

void cTicksHolder::addTick() {
    guard("void cTicksHolder::addTick()", [&] {
        cPicture* proto = m_tickProto.get();
        if (!proto) return;
        dropDeadTicks();
        // Copied after the dead entries are dropped, so the new index counts living ticks alone.
        auto* tick = new cPicture(*proto);
        m_ticks.emplace_back(tick);
        tick->setParent(m_parent.get());
        // The tick is already in the row, hence size minus one. With the prototype at (5, 5), the
        // parent at (100, 0) and an offset of (10, 0), a third tick stands at (125, 5).
        tick->setPosition(tickPosition(m_ticks.size() - 1));
        tick->show();
    });
}

void cTicksHolder::deleteTick() {
    guard("void cTicksHolder::deleteTick()", [&] {
        dropDeadTicks();
        if (m_ticks.empty()) return;
        cPicture* tick = m_ticks.back().get();
        // The pointer is taken out first because this destroys the handle; the entry leaves the
        // row before the discard, so the row doesn't list a discarded tick even if that call
        // throws.
        m_ticks.pop_back();
        discard(tick, ENGINE_WHERE);
    });
}

void cTicksHolder::clearAllTicks() {
    guard("void cTicksHolder::clearAllTicks()", [&] {
        dropDeadTicks();
        while (!m_ticks.empty()) {
            cPicture* tick = m_ticks.back().get();
            m_ticks.pop_back();
            discard(tick, ENGINE_WHERE);
        }
        // Gives back the row's storage as well, which emptying it alone would not do.
        m_ticks.shrink_to_fit();
    });
}

std::vector<cPicture*> cTicksHolder::getTicks() {
    dropDeadTicks();
    std::vector<cPicture*> ticks;
    ticks.reserve(m_ticks.size());
    // The result is a snapshot of plain pointers: unlike the handles, they don't show when a tick
    // has died, so they should not be kept.
    for (const auto& tick : m_ticks) ticks.push_back(tick.get());
    return ticks;
}

void cTicksHolder::dropDeadTicks() {
    // Survivors keep their order but may change index; they stay where they are on screen until
    // setTicksParent places them again.
    std::erase_if(m_ticks, [](const cViewHandle<cPicture>& tick) { return !tick.isValid(); });
}

Vector2 cTicksHolder::tickPosition(std::size_t _index) const {
    const Vector2 proto = positionOf(m_tickProto.get());
    const Vector2 parent = positionOf(m_parent.get());
    const Float i = static_cast<Float>(_index);
    return Vector2(proto.x + parent.x + i * m_tickOffset.x, proto.y + parent.y + i * m_tickOffset.y);
}
