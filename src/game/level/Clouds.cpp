// The ambient cloud: its look, its straight flight to the mirrored point and its end.
#include "game/level/Clouds.h"

#include "engine/core/Guard.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Graphics.h"
#include "engine/resource/ReadDocument.h"
#include "engine/ui/Scavenger.h"
#include "game/level/TacticMap.h"

#include <cmath>
#include <cstdint>

using namespace Engine;

// Sends a cloud in a straight line from its start to the mirrored point, then has it deleted.
// loadXML picks the look and sets the task; the constructor places the cloud and sets the
// destination afterwards, and both must be there before the task first runs. taskMoving does the
// flying and answers true on arrival, and taskEndMoving, given to the same task, discards the
// cloud.
cClouds::cClouds(const Vector2& _start, cView* _parent) : cPicture(_parent), cPersonage() {
    guard("cClouds::cClouds(cView* _parent)", [&] {
        cTacticMap* map = cTacticMap::instance();
        if (!map) throw "A cloud needs the level screen, and there is none.";
        readDocument(DOCUMENT, [&](iXML* document) { loadXML(document); });
        setPosition(_start);
        Float w = 1024, h = 768;
        if (iGraphics* graphics = iGraphics::instance()) {
            w = static_cast<Float>(graphics->getWidth());
            h = static_cast<Float>(graphics->getHeight());
        }
        // Mirrored through the screen's centre: on 1024 by 768, a start at (-100, 200) leads to
        // (1124, 568), so a cloud from outside the screen also ends outside it.
        m_destination = Vector2(w - _start.x, h - _start.y);
        map->registerControl(this);
    });
}

cClouds::~cClouds() {
    // The level screen may be gone before the cloud, and then there is no scrolling set to leave.
    if (cTacticMap* map = cTacticMap::instance()) map->unRegisterControl(this);
}

void cClouds::loadXML(iXML* _xml_doc) {
    guard("void cClouds::loadXML(iXML* xml_doc)", [&] {
        if (!_xml_doc) throw "Error load cloud";
        // n - 1, not n: the last look is taken only when it is the only one.
        const std::int64_t count = _xml_doc->getChildCount();
        // Signed, because an empty document makes count - 1 negative. The division then rounds
        // towards 0, index 0 is not below count 0, and the load throws.
        const std::int64_t index = (count - 1) * static_cast<std::int64_t>(randomInt()) / 32768;
        iXML* look = nullptr;
        if (index < 0 || index >= count || !_xml_doc->get(static_cast<UInt>(index), look) || !look)
            throw "Error load cloud";
        cPicture::loadXML(look);
        fromString(m_speed, (*look)[u"Speed"]);
        // The callbacks are static, so the cloud travels as the task's argument; both cast it back
        // to cClouds, so it must be passed as exactly that type.
        setTask(new cTask(&cClouds::taskMoving, static_cast<cTask::Argument>(this), nullptr, &cClouds::taskEndMoving));
    });
}

void cClouds::process() {
    guard("void cClouds::process()", [&] { cPersonage::process(); });
}

Bool cClouds::taskMoving(void* _data) {
    return guard("Bool cClouds::taskMoving(void * _data)", [&]() -> Bool {
        auto* cloud = static_cast<cClouds*>(_data);
        const Float dt = cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
        const cTacticMap* map = cTacticMap::instance();
        // The destination stays in place on the map while the map scrolls the cloud along.
        const Vector2 target(cloud->m_destination.x - (map ? map->getScrollOffset() : 0.0f), cloud->m_destination.y);
        const Vector2 at = cloud->getPosition();
        const Float dx = target.x - at.x, dy = target.y - at.y;
        // Already on the target: the length would be 0 and the divisions below would have no
        // result.
        if (dx == 0 && dy == 0) return true;
        const Float length = std::sqrt(dx * dx + dy * dy);
        const Vector2 step(dx / length * dt * cloud->m_speed, dy / length * dt * cloud->m_speed);
        // The test below multiplies what remains after the step by the step itself. With 3 units
        // to go and a step of 5, -2 remains, the product is -10, and the cloud is put back on the
        // target.
        const Vector2 next(at.x + step.x, at.y + step.y);
        cloud->setPosition(next);
        // Reached or passed: it stops exactly on the target.
        if ((target.x - next.x) * step.x + (target.y - next.y) * step.y <= 0) {
            cloud->setPosition(target);
            return true;
        }
        return false;
    });
}

void cClouds::taskEndMoving(void* _data) {
    // Deferred because the call comes from the cloud's own task, which must not lose its cloud
    // while it runs.
    guard("void cClouds::taskEndMoving(void * _data)", [&] { discard(static_cast<cClouds*>(_data), ENGINE_WHERE); });
}
