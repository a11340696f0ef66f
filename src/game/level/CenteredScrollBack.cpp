// The level map's dragging.
#include "game/level/CenteredScrollBack.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/graphics/Graphics.h"
#include "engine/ui/Control.h"
#include "engine/ui/Picture.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

// Drags the level map sideways and keeps its scroll offset between 0 and the map's end. dragMap
// cuts the wanted step at the edges, stores the offset and passes on only the part that was
// possible, so the map and the objects on it stay together. Offset and content run opposite ways,
// which is why the step is subtracted from one and added to the other.
cCenteredScrollBack::cCenteredScrollBack(cView* _parent) : cScrollBack(_parent) {}

cCenteredScrollBack::~cCenteredScrollBack() = default;

void cCenteredScrollBack::loadXML(iXML* _xml_doc) {
    guard("void cCenteredScrollBack::loadXML(iXML* _xml_doc)", [&] {
        cScrollBack::loadXML(_xml_doc);
        const WString zone = (*_xml_doc)[u"BufferZone"];
        if (!zone.empty()) fromString(m_bufferZone, zone);
        if (cPicture* left = getMovePicLeft()) left->hide();
        if (cPicture* right = getMovePicRight()) right->hide();
    });
}

void cCenteredScrollBack::dragMap(Int _dp) {
    guard("void cCenteredScrollBack::dragMap(Int _dp)", [&] {
        iGraphics* graphics = iGraphics::instance();
        const Float width = static_cast<Float>(graphics ? graphics->getWidth() : 800);
        // A map narrower than the screen has its only place at 0.
        const Float end = std::max(0.0f, getMapWidth() - width);
        Float offset = getScrollOffset() - static_cast<Float>(_dp);
        Int dp = _dp;
        // At offset 30 a step of 50 gives -20, so the step is cut to 50 - 20 = 30.
        if (offset < 0) {
            // What could still be moved.
            dp = static_cast<Int>(std::trunc(static_cast<Float>(dp) + offset));
            offset = 0;
        }
        // With end 1000 and offset 980, a step of -50 gives 1030, so the step is cut to -50 + 30 =
        // -20.
        if (offset > end) {
            dp = static_cast<Int>(std::trunc(static_cast<Float>(dp) + (offset - end)));
            offset = end;
        }
        setScrollOffset(offset);
        if (dp != 0) dragRegisteredControls(Vector2(static_cast<Float>(dp), 0));
    });
}

void cCenteredScrollBack::dragRegisteredControls(const Vector2& _step) {
    guard("void cCenteredScrollBack::dragRegisteredControls(Vector2 _step)", [&] {
        for (cView* view : getCreated()) {
            // Views that are not controls are passed over.
            if (auto* control = view->asControl()) {
                const Vector2& at = control->getPosition();
                control->setPosition(Vector2(at.x + _step.x, at.y + _step.y));
            }
        }
    });
}
