// The ambient bird: its kind, its start on an edge, its flight, its turns and its shadow.
#include "game/level/Bird.h"

#include "engine/core/Guard.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Graphics.h"
#include "engine/resource/ReadDocument.h"
#include "engine/ui/Scavenger.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"

#include <cmath>
#include <cstdint>

using namespace Engine;

// Flies one decorative bird over the screen, straight ahead with random turns. The constructor
// makes the shadow before reading the document, because loadXML both fills and places it. Each
// process step first tests the position against the bounds fixed at loading, then moves the bird
// and sets the shadow from it. A bird outside the bounds ends through destroyMe, and the
// destructor takes it out of the map's scrolling.
cBird::cBird(cView* _parent) : cPicture(_parent) {
    guard("cBird::cBird", [&] {
        m_shadow = new cPicture(this);
        cTacticMap* map = cTacticMap::instance();
        if (!map) throw "A bird needs the level screen, and there is none.";
        readDocument(DOCUMENT, [&](iXML* document) { loadXML(document); });
        // Comes last, so a throw while the document is read leaves no half-made bird registered.
        map->registerControl(this);
    });
}

cBird::~cBird() {
    if (cTacticMap* map = cTacticMap::instance()) map->unRegisterControl(this);
}

void cBird::loadXML(iXML* _xml_doc) {
    guard("cBird::loadXML", [&] {
        if (!_xml_doc) throw "Error load bird";
        // Each kind equally likely.
        const UInt count = _xml_doc->getChildCount();
        // Multiplied in 64 bits so that a large count cannot overflow: 4 kinds and a draw of 20000
        // give 80000 / 32768, index 2. With no kinds, index 0 is not below count 0 and the load
        // throws.
        const UInt index =
            static_cast<UInt>(static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(randomInt()) / 32768u);
        iXML* kind = nullptr;
        if (index >= count || !_xml_doc->get(index, kind) || !kind) throw "Error load bird";
        iXML& xml = *kind;
        cPicture::loadXML(kind);
        fromString(m_speed, xml[u"Speed"]);
        fromString(m_changeDirPossibility, xml[u"change_dir_possibility"]);
        fromString(m_rotateAngle, xml[u"rotate_angle"]);
        fromString(m_shadowOffset, xml[u"shadow_offset"]);
        iXML* shadow = nullptr;
        if (xml.getChild("Shadow", shadow) && shadow && m_shadow) m_shadow->loadXML(shadow);
        // Without graphics the size stays at the declared 1024 by 768.
        if (iGraphics* graphics = iGraphics::instance()) {
            m_screenWidth = static_cast<Float>(graphics->getWidth());
            m_screenHeight = static_cast<Float>(graphics->getHeight());
        }
        const Float w = m_screenWidth, h = m_screenHeight;
        // The edge: 100 / 32767 in single precision, so r runs from 0 to 100 itself. The band from
        // 24.99 below 25, and 100, fall on no edge: the bird starts in the top-left corner.
        const Float r = static_cast<Float>(randomInt()) * 0.0030518509f;
        Vector2 start(0, 0);
        if (r < 24.99f)
            start = Vector2(randomRange(0, w), 0);
        else if (r >= 25 && r < 50)
            start = Vector2(w, randomRange(0, h));
        else if (r >= 50 && r < 75)
            start = Vector2(randomRange(0, w), h);
        else if (r >= 75 && r < 100)
            start = Vector2(0, randomRange(0, h));
        setPosition(start);
        // The heading gets length 1, so m_speed alone sets the pace. On a 1024 by 768 screen a
        // start at (0, 0) gives (512, 384) / 640 = (0.8, 0.6).
        const Float dx = w / 2 - start.x, dy = h / 2 - start.y;
        const Float length = std::sqrt(dx * dx + dy * dy);
        m_direction = Vector2(dx / length, dy / length);
        m_bounds[0] = 0;
        m_bounds[1] = 0;
        m_bounds[2] = std::trunc(w);
        m_bounds[3] = std::trunc(h);
        if (cPicture* picture = m_shadow.get())
            picture->setPosition(Vector2(start.x + m_shadowOffset.x, start.y + m_shadowOffset.y));
    });
}

void cBird::process() {
    guard("cBird::process", [&] {
        cPicture::process();
        const Vector2 at = getPosition();
        // Edges count as inside; otherwise a bird starting at y = 0 could end at its first step.
        // The negated form also ends a bird whose position is not a number.
        if (!(at.x >= m_bounds[0] && at.x <= m_bounds[2] && at.y >= m_bounds[1] && at.y <= m_bounds[3])) {
            destroyMe();
            return;
        }
        const Float dt = cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
        const Vector2 next(at.x + m_speed * m_direction.x * dt, at.y + m_speed * m_direction.y * dt);
        setPosition(next);
        setYaw(cUtils::getVectorAngle(m_direction) + 3.1415927f);
        // Placed from the bird's new position and not by a step of its own, so the offset cannot
        // drift.
        if (cPicture* shadow = m_shadow.get()) {
            shadow->setPosition(Vector2(next.x + m_shadowOffset.x, next.y + m_shadowOffset.y));
            shadow->setYaw(getYaw());
            shadow->setAnimTime(getAnimTime());
        }
        // About one frame in change_dir_possibility turns, always the same way round.
        const Int k =
            static_cast<Int>(static_cast<Float>(randomInt()) / 32768.0f * static_cast<Float>(m_changeDirPossibility));
        // With a possibility of 200, draws 0 to 163 give k = 0, about one in 200. A possibility of
        // 1 or less turns the bird at each step.
        if (k < 1) m_direction.rotate(randomRange(0, m_rotateAngle));
        setAnimTime(getAnimTime() + dt);
        markChanged();
    });
}

void cBird::destroyMe() {
    // The bird outlives this call, so process can still return through it.
    guard("cBird::destroyMe", [&] { discard(this, ENGINE_WHERE); });
}
