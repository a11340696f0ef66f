// Glows of a comet's tail.
#include "game/interface/effects/GlowEffect.h"

#include "engine/core/Guard.h"
#include "engine/core/Timer.h"
#include "engine/ui/Scavenger.h"
#include "engine/resource/ReadDocument.h"

using namespace Engine;

cGlowEffect::cGlowEffect(cView* _parent, Vector2 _position, Float _show_time, Vector2 _size) : cPicture(_parent) {
    guard("cGlowEffect::cGlowEffect(cView* _parent, Vector2 _position, Float _show_time, Vector2 _size)", [&] {
        readDocument(DOCUMENT, [&](iXML* _document) { cPicture::loadXML(_document); });
        // Copied after the document is loaded and before setPosition overwrites it, since the
        // document's position serves as an offset here.
        const Vector2 offset = getPosition();
        setPosition(Vector2(_position.x + offset.x, _position.y + offset.y));
        setSize(_size);
        m_showTime = _show_time;
        // The rate comes from the width alone: 40 wide over 2 seconds loses 20 per second, and the
        // height loses the same amount, so only a square glow keeps its proportions.
        if (_show_time != 0) m_shrinkSpeed = _size.x / _show_time;
        setAlpha(1);
    });
}

cGlowEffect::~cGlowEffect() { deleteChildren(); }

void cGlowEffect::process() {
    guard("void cGlowEffect::process()", [&] {
        cPicture::process();
        if (m_done) return;
        // Tested before the subtraction, so the frame that uses up the time still shrinks the glow
        // and the removal follows on the next one.
        if (m_showTime > 0) {
            const Float dt = cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
            m_showTime -= dt;
            const Vector2& size = getSize();
            setSize(Vector2(size.x - dt * m_shrinkSpeed, size.y - dt * m_shrinkSpeed));
            return;
        }
        m_done = true;
        discard(this, ENGINE_WHERE);
    });
}
