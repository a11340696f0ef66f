// cClouds: a cloud drifting across the level screen as decoration. Made at the level's cloud
// start, it takes one look of "Clouds/Clouds.xml", flies in a straight line to the point mirrored
// through the screen's centre (which scrolls with the map) and then hands itself to the deferred
// deletion. The flight is the task of its task-driven actor. Its registry is cStorage<cClouds, 0>.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/Personage.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Storage.h"

class cClouds : public Engine::cPicture, public Engine::cPersonage {
public:
    static constexpr const char* DOCUMENT = "Clouds/Clouds.xml";

    // The picture with the parent, a look of "Clouds/Clouds.xml" read and its flight set, placed at
    // the start, heading for (W - start.x, H - start.y), registered with the level screen's
    // scrolling. The level screen must exist; a document without a look throws "Error load cloud".
    cClouds(const Engine::Vector2& _start, Engine::cView* _parent = nullptr);
    // Leaves the scrolling while the level screen exists; a pending flight goes with it.
    ~cClouds() override;

    // The document's root: the look is one of its children but the last, unless that is the only
    // one; "Speed" from it; then the flight task.
    void loadXML(Engine::iXML* _xml_doc) override;
    // Only the flight: the picture's own animation and effects do not run for clouds.
    void process() override;

    // The flight's condition: one step towards the destination, shifted by the map's scroll; true
    // once the cloud stands on it (a step of length 0 counts as arrival).
    static Bool taskMoving(void* _data);
    // The flight's continuation: the cloud goes to the deferred deletion.
    static void taskEndMoving(void* _data);

    Float getSpeed() const { return m_speed; }
    // In screen coordinates of an unscrolled map.
    const Engine::Vector2& getDestination() const { return m_destination; }

private:
    Float m_speed = 0;
    Engine::Vector2 m_destination;
};

using cCloudsStorage = Engine::cStorage<cClouds, 0>;
