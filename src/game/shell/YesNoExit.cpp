// The exit question.
#include "game/shell/YesNoExit.h"

#include "engine/app/Logic.h"
#include "engine/core/Guard.h"
#include "engine/core/Timer.h"
#include "engine/resource/ResourceManager.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

namespace {

// The push: 30 units with the cursor on the button, none from 80 units on.
constexpr Float PUSH_MOST = 30.0f;
constexpr Float PUSH_FALL = 0.0125f;
// How fast the button moves, in units per second.
constexpr Float SPEED = 120.0f;

Float length(const Vector2& _v) { return std::sqrt(_v.x * _v.x + _v.y * _v.y); }

} // namespace

// The views and their handlers exist before the document is read, because loadXML only fills views
// that are already there. The document is released as soon as it has been read.
cYesNoExit::cYesNoExit(cView* _parent) : cBack(_parent) {
    guard("cYesNoExit::cYesNoExit(cView* _parent)", [&] {
        for (auto& bee : m_bees) bee = new cPicture(this);
        m_yes = new cCaptionButton(this);
        m_no = new cCaptionButton(this);
        m_text = new cMultilineText(this);
        m_yes->setOnClick(&cYesNoExit::onYes);
        m_yes->setOnHover(&cYesNoExit::onYesHover);
        m_yes->setOnUnhover(&cYesNoExit::onButtonUnhover);
        m_no->setOnClick(&cYesNoExit::onNo);
        m_no->setOnHover(&cYesNoExit::onNoHover);
        m_no->setOnUnhover(&cYesNoExit::onButtonUnhover);
        iXML* document = cResourceManager::instance()->getXML(DOCUMENT);
        loadXML(document);
        document->release();
        // Taken after loadXML, so that home is the place the document gives the button. Every
        // later push is added to this point.
        m_home = m_yes->getPosition();
        showBee(0);
    });
}

// The children are deleted in the body, while the handles to them are still alive as members.
cYesNoExit::~cYesNoExit() noexcept { deleteChildren(); }

void cYesNoExit::loadXML(iXML* _xml_doc) {
    guard("void cYesNoExit::loadXML(iXML* _xml_doc)", [&] {
        cBack::loadXML(_xml_doc);
        const std::pair<const char*, cView*> children[] = {{"Bee0", m_bees[0].get()}, {"Bee1", m_bees[1].get()},
            {"Bee2", m_bees[2].get()}, {"YesButton", m_yes.get()}, {"NoButton", m_no.get()}, {"Text", m_text.get()}};
        for (const auto& [tag, view] : children) {
            iXML* element = nullptr;
            // A tag the document lacks leaves its view as the constructor made it.
            if (view && _xml_doc->getChild(tag, element) && element) view->loadXML(element);
        }
    });
}

// The distance is measured from the button's current place, but the push is added to its home, so
// the target shrinks as the button retreats. With home and button at (100, 100) and the cursor at
// (60, 100), d is 40 and the first target is (115, 100). The button settles near x = 110.9, where
// distance and push balance.
Vector2 cYesNoExit::targetFor(const Vector2& _cursor) const {
    cCaptionButton* yes = m_yes.get();
    if (!yes) return m_home;
    Vector2 away(yes->getPosition().x - _cursor.x, yes->getPosition().y - _cursor.y);
    const Float d = length(away);
    // Beyond 80 units the factor turns negative. Without the clamp to zero the button would be
    // drawn towards a distant cursor.
    const Float push = std::max(0.0f, (1.0f - d * PUSH_FALL) * PUSH_MOST);
    // A cursor right on the centre gives no direction: no push.
    if (d > 0) {
        // The vector has length d, so scaling by push / d keeps its direction and gives it the
        // length push.
        away.x *= push / d;
        away.y *= push / d;
    }
    return Vector2(m_home.x + away.x, m_home.y + away.y);
}

void cYesNoExit::process() {
    guard("void cYesNoExit::process()", [&] {
        cBack::process();
        cCaptionButton* yes = m_yes.get();
        cLogic* logic = cLogic::instance();
        // Resting on the button, the cursor holds it where it is, so a click can confirm.
        if (!yes || !logic || yes->getState() == eButtonState::Hover) return;
        const Vector2 target = targetFor(logic->getCursorPosition());
        const Vector2 current = yes->getPosition();
        Vector2 step(target.x - current.x, target.y - current.y);
        // The longest move for this frame: 0.05 seconds allow 6 units. Without a timer it is zero
        // and the button stays where it is.
        const Float most = (cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f) * SPEED;
        const Float d = length(step);
        // A target within reach is taken whole, so the button lands on it instead of swinging
        // past. With 10 units to go and 6 allowed, the step is scaled by 0.6.
        if (d > most) {
            step.x *= most / d;
            step.y *= most / d;
        }
        if (step.x != 0 || step.y != 0) yes->setPosition(Vector2(current.x + step.x, current.y + step.y));
    });
}

// The handlers are static and get only the button, so the dialog is found as its parent. A null
// button or a parent of another type gives null, and the handlers then do nothing.
cYesNoExit* cYesNoExit::dialogOf(cView* _button) {
    return _button ? dynamic_cast<cYesNoExit*>(_button->getParent()) : nullptr;
}

void cYesNoExit::answer(fAnswer _callback) {
    if (m_answered) return;
    // Set before the callback runs, so an answer raised from inside it is already refused. Nothing
    // here touches the dialog after the callback.
    m_answered = true;
    if (_callback) _callback(this);
}

void cYesNoExit::onYes(cView* _button) {
    guard("static void cYesNoExit::onYes(cView* _button)", [&] {
        if (cYesNoExit* dialog = dialogOf(_button)) dialog->answer(dialog->m_onYes);
    });
}

void cYesNoExit::onNo(cView* _button) {
    guard("static void cYesNoExit::onNo(cView* _button)", [&] {
        if (cYesNoExit* dialog = dialogOf(_button)) dialog->answer(dialog->m_onNo);
    });
}

// An index of BEE_COUNT or more would hide every bee.
void cYesNoExit::showBee(std::size_t _index) {
    for (std::size_t k = 0; k < BEE_COUNT; ++k) {
        cPicture* bee = m_bees[k].get();
        if (!bee) continue;
        if (k == _index)
            bee->show();
        else
            bee->hide();
    }
}

void cYesNoExit::onYesHover(cView* _button) {
    if (cYesNoExit* dialog = dialogOf(_button)) dialog->showBee(2);
}

void cYesNoExit::onNoHover(cView* _button) {
    if (cYesNoExit* dialog = dialogOf(_button)) dialog->showBee(1);
}

void cYesNoExit::onButtonUnhover(cView* _button) {
    auto* button = dynamic_cast<cButtonPrototype*>(_button);
    cYesNoExit* dialog = dialogOf(_button);
    // A pressed button keeps its own bee. A view that is no button counts as not pressed and
    // brings the first bee back.
    if (dialog && !(button && button->getState() == eButtonState::Pressed)) dialog->showBee(0);
}

void cYesNoExit::hideDialog(cView* _dialog) {
    if (_dialog) _dialog->hide();
}
