// One comet of an award burst: it flies its own time along a curve (a speed and an acceleration)
// with a coloured tail as its child, then asks its burst to remove it.
#pragma once

#include "engine/ui/Control.h"
#include "engine/ui/ViewHandle.h"
#include "game/interface/effects/TailEffect.h"

class cComet : public Engine::cControl {
public:
    static constexpr const char* TAIL_DOCUMENT = "Effects/AwardTail.xml";

    // A comet under the parent (its burst): number −1, no flight, no speed.
    explicit cComet(Engine::cView* _parent);
    ~cComet() override;

    // The control's keys, "number" (its index in its burst), "show_time" (the flight time),
    // "speed_vector" and "accel_vector".
    void loadXML(Engine::iXML* _xml_doc) override;
    // Makes its tail from "Effects/AwardTail.xml" as its child at the start position and lets it
    // emit for the whole flight (without end for a flight time of 0).
    void start(Vector2 _start_pos);
    // The control's process, then one step of the flight: while flight time is left the comet moves
    // by (speed + ½ acceleration dt) dt and its speed grows by acceleration dt; in the frame the
    // flight ends it asks its burst to remove it (with no burst it goes itself).
    void process() override;

    Int getNumber() const { return m_number; }
    Float getFlightTime() const { return m_flightTime; }
    const Vector2& getSpeed() const { return m_speed; }
    const Vector2& getAcceleration() const { return m_acceleration; }
    cTailEffect* getTail() const { return m_tail.get(); }

private:
    Int m_number = -1;
    Float m_flightTime = 0;
    Vector2 m_speed;
    Vector2 m_acceleration;
    Engine::cViewHandle<cTailEffect> m_tail;
    Bool m_ended = false;
};
