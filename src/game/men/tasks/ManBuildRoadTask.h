// cManBuildRoadTask: a man builds one segment of road (task type 4). From the segment's first point
// he first walks round its waiting ellipse until he faces the road (the turning walk, when he does
// not face it already), then straight along the segment to the other point's ellipse (the straight
// walk) while the road's tiles grow from the first end up to where he is and the looping sound
// "build_road" plays; the end way point shows a road being built to it meanwhile. Arrived, the
// segment counts him as finished and he lines up at the second point.
//
// The segment is held by a checked reference: a segment gone, or an arc between its ends given up
// meanwhile, ends the walk as aborted and the segment unbuilt. Ends that coincide, or lie closer than
// 1e-9 squared, are written to the log "error" and end the task at once, aborted. A building speed
// that is not above 0 or not finite makes the straight walk take no time; a man with no speed on the
// spot makes no turning walk and stands at once where the road leaves the ellipse.
//
// The walk, its sound, its speed, its start and the road's growth are the operations a road-work
// task of another kind (the enemy's) replaces.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/ViewHandle.h"
#include "game/level/UnitHandle.h"
#include "game/men/TaskDealer.h"

class cArrangementUnit;
class cMan;
class cTacticMap;
class cTransRoad;
class cUpgradableUnit;
class cWayPoint;

class cManBuildRoadTask : public cTaskDealer::cTask {
public:
    static constexpr const char* SOUND = "build_road";
    static constexpr const char* SAME_POINT = "cManBuildRoadTask::onStart(): can't build road to the same point";
    static constexpr const char* TOO_CLOSE = "cManBuildRoadTask::onStart(): src and dst points are too close";

    // Type 4; when the unit is a road under construction, the road and its two ends (the first the
    // start) are taken from it.
    cManBuildRoadTask(cMan* _man, cUpgradableUnit* _unit);
    ~cManBuildRoadTask() override;

    // The two waiting ellipses, the road's direction on them, the turning walk (none when he faces
    // the road already), the straight walk from where the road leaves the first ellipse to where it
    // enters the second at the action speed; he leaves the first point's waiting men. Without a
    // turning walk the building starts at once.
    void onStart() override;
    // One frame of the turning walk (placed on the ellipse, turned along it; the building starts
    // when its time has run), or of the straight walk (aborted when the arc between the ends was
    // given up or the segment is gone; turned towards the road, moved, the road grown). Finished
    // when the straight walk's time has run.
    Bool onProcess() override;
    // The sound stops and the end way point's mark goes. Unless aborted the segment counts him as
    // finished (and the idol and catapult places shown are proposed again, as the new road may have
    // changed them); aborted, the segment ends unbuilt. He is freed, waits and lines up at the
    // second point.
    void onEnd() override;

    // The looping sound, kept as the task's sound.
    virtual void startSound();
    // Units per second of the straight walk: the segment's building speed.
    virtual Float getActionSpeed();
    // The straight walk begins: the sound, his road-building look, the end way point marked as the
    // target of a road being built, and where he and the road start.
    virtual void startBuilding();
    // The road grows to the fraction of its length the man is meant to have walked.
    virtual void processRoad();

    // The two ends of the walk, the start first.
    void setPoints(Int _p0, Int _p1) {
        m_p0 = _p0;
        m_p1 = _p1;
    }
    Int getP0() const { return m_p0; }
    Int getP1() const { return m_p1; }
    // The segment while it counts, else none.
    cTransRoad* getRoad() const;
    Bool isTurning() const { return m_turning; }
    Bool isAborted() const { return m_aborted; }
    Float getTimeLeft() const { return m_timeLeft; }
    Float getWalkTime() const { return m_walkTime; }
    Float getTurnTimeLeft() const { return m_turnTimeLeft; }
    const Engine::Vector2& getVelocity() const { return m_velocity; }
    Float getRoadAngle() const { return m_roadAngle; }

protected:
    // How far along the road the straight walk has carried him from the road's start end.
    Float walkedLength() const;
    // The waiting men of the point now, none without the level it was made on or outside its table.
    cArrangementUnit* unitAt(Int _point) const;
    // A map position in view coordinates.
    Engine::Vector2 toView(const Engine::Vector2& _position) const;
    // Gives up in onStart: the text to the log "error", the task ended aborted at once.
    void fail(const char* _text);
    // The end of the task, once.
    void finish();

    cMan* m_man;
    cUnitHandle m_unit;
    Float m_timeLeft = 0;
    Float m_walkTime = 0;
    Bool m_aborted = false;
    Int m_p0 = -1;
    Int m_p1 = -1;
    Engine::cViewHandle<cWayPoint> m_endWayPoint;
    Engine::Vector2 m_velocity{0, 0};
    Float m_deltaYaw = 0.1f;
    Float m_turnTimeLeft = 0;
    Bool m_turning = false;
    Float m_angularSpeed = 0.01f;
    Float m_manAngle = 0;
    Float m_roadAngle = 0;
    cTacticMap* m_tacticMap = nullptr;
    Engine::Vector2 m_startPosition{0, 0};
    Engine::Vector2 m_roadStart{0, 0};
    Bool m_finished = false;
};
