// cManWalkTask: walks a man along one arc of his path, the chain of walks following the whole path,
// listening to the building at the arc's end. Here, as far as the level and the man read a walk:
// the arc's "from" and "to" points taken from the path and the position in it, whether the man
// still turns towards the arc, passes another by, is pushed off or prays. The walk does not move
// the man yet: it ends in its first frame whatever its path, as a walk to the point he stands on
// does, and its end gives him his waiting look and his decision. Kicks, path checks, pass-bys and
// push-offs are recorded.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/ViewHandle.h"
#include "game/level/Observable.h"
#include "game/men/tasks/MoveTask.h"

#include <vector>

namespace Engine {
class cControl;
}
class cLevelObject;
class cMan;
class cTacticMap;
class cWayPoint;

class cManWalkTask : public cMoveTask, public iListener {
public:
    // Task type 1; the mover is the man's. The creator copies the path in right after. The arc is
    // the path's entries at the index and after it, once the task starts.
    cManWalkTask(cMan* _man, Int _index, Bool _is_src);
    ~cManWalkTask() noexcept override;

    // The arc is taken from the path (nothing to walk at its last entry).
    void onStart() override;
    // Finished at once.
    Bool onProcess() override { return true; }
    // The man's waiting look, then his decision.
    void onEnd() override;
    // The end of the arc as set up: the end position.
    void getDstPosition(Engine::Vector2& _position) override { _position = m_endPosition; }

    virtual Int& getSrcPoint() { return m_startPoint; }
    virtual void setSrcPoint(const Int& _point) { m_startPoint = _point; }
    virtual Int& getDstPoint() { return m_endPoint; }
    virtual void setDstPoint(const Int& _point) { m_endPoint = _point; }
    virtual Bool& isPassingBy() { return m_passingBy; }
    virtual void setPassingBy(const Bool& _passing) { m_passingBy = _passing; }
    virtual Bool& isPushedOff() { return m_pushedOff; }
    virtual void setPushedOff(const Bool& _pushed) { m_pushedOff = _pushed; }
    virtual Bool& isPraying() { return m_praying; }
    virtual void setPraying(const Bool& _praying) { m_praying = _praying; }
    // True while the man still turns towards the arc.
    virtual Bool& isCircling() { return m_circling; }
    virtual void setCircling(const Bool& _circling) { m_circling = _circling; }
    // The man is knocked down for that time: recorded, and the push-off flag set.
    virtual void startPushOff(Float _time);
    // An enemy kneels to pray for that time: nothing for a friend.
    virtual void prayIdol(Float _time) { (void)_time; }
    // Opens and closes the gates of fence towers on the way: nothing yet.
    virtual void checkGates() {}

    // The end building's event 0 (it was destroyed).
    Int getEventType() override { return 0; }
    void onEvent(iEvent* _event) override { (void)_event; }
    // The end building is forgotten: the walk aims at the end way point.
    void onNotify() override { m_endBuilding.reset(); }

    // The man side-steps around the centre: recorded, and the pass-by flag set.
    void startPassBy(const Engine::Vector2& _centre);
    // The kick of a click at the cursor position: recorded.
    void jump(const Engine::Vector2& _cursor);
    // The route checked again after the level changed: counted.
    void validatePath() { ++m_validatePathCount; }
    const std::vector<Engine::Vector2>& getJumps() const { return m_jumps; }
    Int getValidatePathCount() const { return m_validatePathCount; }
    const std::vector<Engine::Vector2>& getPassByCentres() const { return m_passByCentres; }
    const std::vector<Float>& getPushOffs() const { return m_pushOffs; }

    cMan* getMan() const { return m_man; }

protected:
    cMan* m_man;
    Float m_circleTimeLeft = 0;
    Bool m_circling = false;
    // Radians per second while circling.
    Float m_angularSpeed = 0.01f;
    Engine::cViewHandle<cLevelObject> m_startBuilding;
    Engine::cViewHandle<cLevelObject> m_endBuilding;
    Engine::cViewHandle<cWayPoint> m_startWayPoint;
    Engine::cViewHandle<cWayPoint> m_endWayPoint;
    cTacticMap* m_tacticMap = nullptr;
    Int m_startPoint = -1;
    Int m_endPoint = -1;
    Bool m_passingBy = false;
    // The invisible control at the pass-by circle's centre, scrolled with the map; the walk's own.
    Engine::cViewHandle<Engine::cControl> m_passByCentre;
    Float m_passByRadius = 1.0f;
    Float m_passByAngle = 0;
    Float m_passByTimeLeft = 0;
    Float m_passByAngularSpeed = 0;
    // +1 or -1, 0 with no circle.
    Float m_passBySense = 0;
    Bool m_pushedOff = false;
    Float m_pushOffTimeLeft = 0;
    Float m_savedPitch = 0;
    Bool m_praying = false;
    Float m_prayerTimeLeft = 0;
    Float m_timeToStartGates = 0;
    Float m_timeToEndGates = 0;

private:
    std::vector<Engine::Vector2> m_passByCentres;
    std::vector<Float> m_pushOffs;
    std::vector<Engine::Vector2> m_jumps;
    Int m_validatePathCount = 0;
};
