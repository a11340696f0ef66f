// The award burst: its document, its comets and its end.
#include "game/interface/effects/AwardEffect.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/Timer.h"
#include "engine/core/iXML.h"
#include "engine/ui/Scavenger.h"
#include "engine/resource/ReadDocument.h"

using namespace Engine;

// The whole constructor is guarded, so that a missing document names it in the trace; the comets
// made so far are children and go with it.
cAwardEffect::cAwardEffect(cView* _parent, Vector2 _position) try : cControl(_parent) {
    readDocument(DOCUMENT, [&](iXML* _document) { cAwardEffect::loadXML(_document); });
    const Vector2& offset = getPosition();
    // Computed before setPosition, which replaces the document's offset: a spawn point of (300,
    // 200) with a document position of (10, -20) starts at (310, 180).
    m_startPosition = Vector2(_position.x + offset.x, _position.y + offset.y);
    setPosition(m_startPosition);
    // Starting waits until here because loadXML creates the comets before the start point is
    // known.
    for (const cViewHandle<cComet>& comet : m_comets) {
        if (cComet* c = comet.get()) c->start(m_startPosition);
    }
} catch (...) {
    rethrowWithTrace("cAwardEffect::cAwardEffect(cView* _parent, Vector2 _position)");
}

// The comets are children: they go first, while the burst is whole.
cAwardEffect::~cAwardEffect() {
    deleteChildren();
    m_comets.clear();
}

void cAwardEffect::loadXML(iXML* _xml_doc) {
    guard("void cAwardEffect::loadXML(iXML* _xml_doc)", [&] {
        cControl::loadXML(_xml_doc);
        const WString showTime = (*_xml_doc)[u"show_time"];
        // An absent key leaves the time at 0, so the burst ends on its first processed frame.
        if (!showTime.empty()) fromString(m_showTime, showTime);
        iXML* comets = nullptr;
        if (!_xml_doc->getChild("Comets", comets) || !comets) return;
        const UInt count = comets->getNodeCount();
        m_cometCount = static_cast<Int>(count);
        // Sized in full beforehand so that entry k matches child k; an unreadable child leaves an
        // empty entry instead of shifting the later ones.
        m_comets.assign(count, cViewHandle<cComet>());
        for (UInt k = 0; k < count; ++k) {
            iXML* element = nullptr;
            if (!comets->get(k, element) || !element) continue;
            auto* comet = new cComet(this);
            m_comets[k] = comet;
            comet->loadXML(element);
        }
    });
}

void cAwardEffect::process() {
    guard("void cAwardEffect::process()", [&] {
        cControl::process();
        // Deletion is deferred, so the burst may be processed again after it has ended; this keeps
        // it from being discarded twice.
        if (m_done) return;
        if (m_showTime > 0) {
            // Without a timer the countdown stands still. With 0.05 left and frames of 0.02, the
            // values are 0.03, 0.01 and -0.01, so the third frame ends the burst.
            m_showTime -= cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
            if (m_showTime > 0) return;
        }
        m_done = true;
        deleteAllComets();
        discard(this, ENGINE_WHERE);
    });
}

void cAwardEffect::deleteComet(Int _index) {
    guard("void cAwardEffect::deleteComet(Int _index)", [&] {
        if (_index < 0 || static_cast<std::size_t>(_index) >= m_comets.size()) return;
        cViewHandle<cComet>& entry = m_comets[static_cast<std::size_t>(_index)];
        if (cComet* comet = entry.get()) discard(comet, ENGINE_WHERE);
        // The entry is emptied but not erased, which keeps the indices of the other comets valid.
        entry.reset();
    });
}

void cAwardEffect::deleteComet(cComet* _comet) {
    guard("void cAwardEffect::deleteComet(cComet* _comet)", [&] {
        if (!_comet) return;
        for (cViewHandle<cComet>& entry : m_comets) {
            // Entries are cleared before the comet is handed over, so none still refers to it. A
            // comet found in no entry is discarded all the same.
            if (entry.get() == _comet) entry.reset();
        }
        discard(_comet, ENGINE_WHERE);
    });
}

void cAwardEffect::deleteAllComets() {
    guard("void cAwardEffect::deleteAllComets()", [&] {
        for (cViewHandle<cComet>& entry : m_comets) {
            // Entries are left as they are, unlike in the single deletions; being weak, they don't
            // keep the comets alive.
            if (cComet* comet = entry.get()) discard(comet, ENGINE_WHERE);
        }
    });
}

std::vector<cComet*> cAwardEffect::getComets() const {
    std::vector<cComet*> entries;
    entries.reserve(m_comets.size());
    // Empty entries are copied as null, so positions in the result agree with the indices
    // deleteComet takes and callers must test each pointer.
    for (const cViewHandle<cComet>& comet : m_comets) entries.push_back(comet.get());
    return entries;
}
