// The tutorial's tip records, read from its document, and the tips' states in the profile save file.
#include "game/services/TutorialManager.h"

#include "engine/core/Arch.h"
#include "engine/core/Constants.h"
#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/resource/ResourceManager.h"

using namespace Engine;

namespace {
constexpr const char* DOCUMENT = "Tutorial/Tutorial.xml";
} // namespace

cTutorialManager::cTutorialManager() : cView(nullptr) {
    guard("cTutorialManager::cTutorialManager()", [&] {
        iXML* document = cResourceManager::instance()->getXML(DOCUMENT);
        loadXML(document);
        document->release();
        m_states.fill(STATE_NEW);
    });
}

void cTutorialManager::loadXML(iXML* _xml) {
    guard("void cTutorialManager::loadXML(iXML *_xml)", [&] {
        cView::loadXML(_xml);
        // Without a constants object the switch keeps its current value, which is true on
        // construction.
        if (cConstants* constants = cConstants::instance()) constants->getPropertyT("Tutorial", "enable", m_enable);
        iXML* tips = nullptr;
        if (!_xml->getChild("Tips", tips)) return;
        const UInt count = tips->getNodeCount();
        // Element 61 and later ones are passed over here, as the loop ends with tip 60. Of 63
        // elements, 0 to 60 fill their own tips and element 62 is loaded below.
        for (UInt k = 0; k < count && k < static_cast<UInt>(STATE_COUNT); ++k) {
            iXML* element = nullptr;
            if (tips->get(k, element)) loadTip(static_cast<Int>(k), element);
        }
        // With 62 elements the one at 61 is tip 62 only, and tip 61 stays as it was.
        iXML* last = nullptr;
        // The count is unsigned, so the test for 0 must come before count - 1, which would wrap.
        // With 10 elements, element 9 fills both tip 9 and tip 62.
        if (count > 0 && tips->get(count - 1, last)) loadTip(LAST_TIP, last);
    });
}

// Writes only what the document supplies: conditions, prerequisites, level and the armed flag
// survive a reload. The index is not checked, so callers must pass 0 to 62.
void cTutorialManager::loadTip(Int _tip, iXML* _element) {
    sTipData& record = m_tips[static_cast<std::size_t>(_tip)];
    record.index = _tip;
    _element->getNode("Text", record.text);
    fromString(record.center, (*_element)[u"Center"]);
    fromString(record.textMult, (*_element)[u"TextMult"]);
    fromString(record.textInterlinear, (*_element)[u"TextInterlinear"]);
    fromString(record.timer, (*_element)[u"Timer"]);
    // A freshly loaded tip has its whole delay ahead, so a reload also restarts a delay already
    // counting down.
    record.timeLeft = record.timer;
}

Bool cTutorialManager::isDone(Int _tip) const {
    // The range test comes first because m_states has no slot for tips 61 and 62.
    return hasState(_tip) && m_states[static_cast<std::size_t>(_tip)] == STATE_DONE;
}

void cTutorialManager::setDone(Int _tip) {
    if (!isTip(_tip)) return;
    if (hasState(_tip)) m_states[static_cast<std::size_t>(_tip)] = STATE_DONE;
    m_tips[static_cast<std::size_t>(_tip)].armed = false;
}

// The remaining delay is untouched; a full restart needs resetTipTimer() as well, as in
// clearTips().
void cTutorialManager::resetTip(Int _tip) {
    if (!isTip(_tip)) return;
    if (hasState(_tip)) m_states[static_cast<std::size_t>(_tip)] = STATE_NEW;
    m_tips[static_cast<std::size_t>(_tip)].armed = false;
}

void cTutorialManager::resetTipTimer(Int _tip) {
    if (!isTip(_tip)) return;
    sTipData& record = m_tips[static_cast<std::size_t>(_tip)];
    record.timeLeft = record.timer;
}

void cTutorialManager::clearTips() {
    for (Int k = 0; k < STATE_COUNT; ++k) {
        resetTip(k);
        resetTipTimer(k);
    }
}

// The order and number of states are the save format, so save() and load() must change together.
// Armed flags and delays are not stored.
void cTutorialManager::save(iArch& _out) {
    for (Int& state : m_states) _out << state;
}

void cTutorialManager::load(iArch& _in) {
    for (Int& state : m_states) _in << state;
}

Bool cTutorialManager::checkAndShow(
    Int _tip, Int _kind, cView* _control, Bool _inLevel, const Vector2* _offset, Int _flag) {
    sShowRequest request;
    request.tip = _tip;
    request.kind = _kind;
    request.control = _control;
    request.inLevel = _inLevel;
    request.hasOffset = _offset != nullptr;
    // The offset is copied, so the caller's vector need only live for the call.
    if (_offset) request.offset = *_offset;
    request.flag = _flag;
    // Callers ask every frame: only the latest requests are kept.
    if (m_showRequests.size() < MAX_SHOW_REQUESTS) {
        m_showRequests.push_back(request);
    } else {
        // Once 256 requests are held, the 257th overwrites slot 0 and slot 1 becomes the oldest;
        // the 512th overwrites slot 255 and the index wraps to 0.
        m_showRequests[m_oldestRequest] = request;
        m_oldestRequest = (m_oldestRequest + 1) % MAX_SHOW_REQUESTS;
    }
    return false;
}

const std::vector<cTutorialManager::sShowRequest>& cTutorialManager::getShowRequests() const {
    // At index 0 the ring is either not yet full or has just wrapped, and the storage is already
    // in order.
    if (m_oldestRequest == 0) return m_showRequests;
    const auto oldest = m_showRequests.begin() + static_cast<std::ptrdiff_t>(m_oldestRequest);
    // With the oldest at 3, slots 3 to 255 come first, then 0 to 2. The returned vector is shared
    // scratch space that a later call may rewrite.
    m_orderedRequests.assign(oldest, m_showRequests.end());
    m_orderedRequests.insert(m_orderedRequests.end(), m_showRequests.begin(), oldest);
    return m_orderedRequests;
}

void cTutorialManager::stopCurrentTip() {
    // Counts each call, even when no tip is open.
    ++m_stopCount;
    m_pointed.reset();
    m_currentTip = -1;
}
