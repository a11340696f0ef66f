// The scrolling background: the edge bands' acceleration, braking, the clamp at the map's ends, the
// arrows and the moving set.
#include "engine/ui/ScrollBack.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/Timer.h"
#include "engine/core/iXML.h"
#include "engine/graphics/Graphics.h"
#include "engine/ui/Control.h"
#include "engine/ui/Picture.h"
#include "engine/ui/UI.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// The key's value when the element has it; an absent key keeps the value.
void readFloat(iXML& _xml, const char16_t* _key, Float& _value) {
    // Empty text counts as absent, so the default set in the class, such as 1600 for m_mapWidth,
    // survives.
    const WString text = _xml[_key];
    if (!text.empty()) fromString(_value, text);
}

} // namespace

cScrollBack::cScrollBack(cView* _parent) : cBack(_parent) {
    m_movePicLeft = new cPicture(this);
    m_movePicRight = new cPicture(this);
}

cScrollBack::~cScrollBack() { deleteChildren(); }

void cScrollBack::loadXML(iXML* _xml_doc) {
    guard("void cScrollBack::loadXML(iXML* _xml_doc)", [&] {
        cBack::loadXML(_xml_doc);
        iXML* element = nullptr;
        if (_xml_doc->getChild("MovePicLeft", element) && element && m_movePicLeft) m_movePicLeft->loadXML(element);
        // Cleared so that a failed second lookup cannot leave the left arrow's element to be
        // loaded into the right one.
        element = nullptr;
        if (_xml_doc->getChild("MovePicRight", element) && element && m_movePicRight) m_movePicRight->loadXML(element);
        readFloat(*_xml_doc, u"MapWidth", m_mapWidth);
        readFloat(*_xml_doc, u"MoveSpeed", m_moveSpeed);
        readFloat(*_xml_doc, u"MoveAccel", m_moveAccel);
        readFloat(*_xml_doc, u"CursorMoveZone", m_cursorMoveZone);
    });
}

void cScrollBack::process() {
    cBack::process();
    moveProcess();
}

void cScrollBack::registerControl(cControl* _control) { addCreated(_control); }

void cScrollBack::unRegisterControl(cControl* _control) { removeCreated(_control); }

// Positive speed moves the content right and lowers m_scrollOffset; negative speed does the
// opposite. A call updates the speed, then the offset, then the arrows, and last shifts the moving
// set by the same step the offset took.
void cScrollBack::moveProcess() {
    guard("void cScrollBack::moveProcess()", [&] {
        const Float dt = cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
        const Float x = UI::getCursorPosition().x;
        iGraphics* graphics = iGraphics::instance();
        const Float width = static_cast<Float>(graphics ? graphics->getWidth() : 800);
        // A map of 1600 on a screen of 800 scrolls up to 800; a map narrower than the screen gives
        // 0, not a negative end.
        const Float end = std::max(0.0f, m_mapWidth - width);
        const Float change = dt * m_moveAccel;
        // A band counts while there is map left on its side. At the end the braking branches take
        // over, even with the cursor still in the band.
        if (x < m_cursorMoveZone && m_scrollOffset > 0) {
            m_scrollSpeed += change;
        } else if (x > width - m_cursorMoveZone && m_scrollOffset < end) {
            m_scrollSpeed -= change;
        } else if (m_scrollSpeed > 0) {
            // Stopping at exactly 0 keeps the braking from turning into motion the other way, and
            // the tests for 0 below rely on it.
            m_scrollSpeed = std::max(0.0f, m_scrollSpeed - change);
        } else {
            m_scrollSpeed = std::min(0.0f, m_scrollSpeed + change);
        }
        m_scrollSpeed = std::clamp(m_scrollSpeed, -m_moveSpeed, m_moveSpeed);

        // The step moves the content; the offset runs the other way and stops at both ends, the
        // last step shortened so that the moved controls stop exactly there.
        Float step = dt * m_scrollSpeed;
        const Float offset = m_scrollOffset - step;
        if (offset < 0) {
            // With an offset of 3 and a step of 5 the content moves just 3.
            step = m_scrollOffset;
            m_scrollOffset = 0;
        } else if (offset > end) {
            step = m_scrollOffset - end;
            m_scrollOffset = end;
        } else {
            m_scrollOffset = offset;
        }

        // A speed of 50 out of 100 gives an alpha of 0.5; a top speed of 0 skips the division.
        const Float level = m_moveSpeed > 0 ? std::min(1.0f, std::abs(m_scrollSpeed) / m_moveSpeed) : 1.0f;
        cPicture* left = m_movePicLeft.get();
        cPicture* right = m_movePicRight.get();
        if (m_scrollSpeed > 0) {
            if (right) right->hide();
            if (left) {
                left->show();
                left->setAlpha(level);
            }
        } else if (m_scrollSpeed < 0) {
            if (left) left->hide();
            if (right) {
                right->show();
                right->setAlpha(level);
            }
        } else {
            if (left) left->hide();
            if (right) right->hide();
        }

        // At a map end the speed may still be braking while the step is already 0, so both are
        // tested.
        if (m_scrollSpeed == 0 || step == 0) return;
        for (cView* view : getCreated()) {
            if (auto* control = view->asControl()) {
                const Vector2& at = control->getPosition();
                control->setPosition(Vector2(at.x + step, at.y));
            }
        }
    });
}

} // namespace Engine
