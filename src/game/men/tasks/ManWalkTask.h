// cManWalkTask: walks a man along one edge of his route over the way-point graph; the chain of
// walks follows the whole route, each edge's end handing the man the next edge's walk, the last
// his decision. On an edge he first walks around the building or way point he leaves until he
// faces his heading (circling), then straight to the side of the next point's ellipse that faces
// him. A click kicks him along the edge, two enemies meeting head-on pass each other by on a half
// circle, a changed level makes him check his route, and he opens and closes the gates of the
// fence towers on his way. The task listens to the building at the edge's end: once it is gone
// the walk aims at the way point.
//
// What the edge holds of the level (its buildings, way points and the pass-by centre) it holds by
// weak handle: a building gone without telling is met as none. The pass-by centre is the task's
// own hidden control in the map's scrolled controls; it leaves them and is discarded when the
// pass-by ends or the task goes. Nothing is allocated while an edge is walked; an edge's end
// makes the next edge's task.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/ViewHandle.h"
#include "game/level/Observable.h"
#include "game/men/tasks/MoveTask.h"

namespace Engine {
class cControl;
}
class cArrangementUnit;
class cBuilding;
class cLevelObject;
class cMan;
class cTacticMap;
class cWayPoint;
struct sPointInfo;

class cManWalkTask : public cMoveTask, public iListener {
public:
    // The route's marker in front of a route found again from the edge he walks: he finishes
    // that edge, and the next leaves from where he then stands.
    static constexpr Int MARKER = -1;

    // Task type 1; the mover is the man's. The creator copies the route in right after; the edge
    // is the route's entries at the index and after it.
    cManWalkTask(cMan* _man, Int _index, Bool _is_src);
    // Leaves the end building's listeners and gives up a pass-by centre it still holds.
    ~cManWalkTask() noexcept override;

    // At the route's last entry there is nothing to walk: finished. Otherwise the edge is set up;
    // an edge that leaves from the marker starts from where the man stands, without circling.
    void onStart() override;
    // One frame, the first case that applies: finished; knocked down (he stands still); the
    // circling around the start; the pass-by; the task's own push-off; else the gates and the
    // straight leg.
    Bool onProcess() override;
    // The man's point becomes the next of the route, and the end building is no longer heard. A
    // cancelled goal ends there (its transaction deleted, its busy men freed, he waits); at the
    // route's end his waiting look and his decision; otherwise the next edge's walk becomes his
    // task.
    void onEnd() override;
    // The side of the end point's ellipse that faces him as he comes: the end building's while it
    // is heard from and still stands there, else the end way point's.
    void getDstPosition(Engine::Vector2& _position) override;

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
    // True while the man walks around the start until he faces the edge.
    virtual Bool& isCircling() { return m_circling; }
    virtual void setCircling(const Bool& _circling) { m_circling = _circling; }
    // Knocked down for that time ("friend_falls", his collision look), unless the edge is a built
    // bridge road. Nothing calls it: the knock-down of a walking man is the man's own.
    virtual void startPushOff(Float _time);
    // An enemy kneels to pray for that time: nothing for a friend.
    virtual void prayIdol(Float _time) { (void)_time; }
    // The player's gates: those of the start close once he has passed them, those of the end open
    // once the time left falls below the time they need.
    virtual void checkGates();

    // The end building's event 0: it is gone.
    Int getEventType() override { return 0; }
    void onEvent(iEvent* _event) override { (void)_event; }
    // The end building is forgotten: the walk aims at the end way point.
    void onNotify() override { m_endBuilding.reset(); }

    // Sets up the edge from src to dst: speed and walking look, the points' buildings and way
    // points (the end building heard from), the heading, the circling around the start unit when
    // it is a building or spread and he does not face the edge yet, the straight leg from the
    // start's ellipse at the heading to the end's, and the gates' times. Two ends at one place:
    // finished at once.
    void calcStartConditions(Int _src, Int _dst);
    // The centre of the building's waiting men, else the point's position, less the map's view
    // offset.
    Engine::Vector2 getPointPosition(cLevelObject* _building, const sPointInfo& _point);
    // Re-aims the straight leg from where he stands (finished when he is there already), the
    // heading the plain angle of the leg.
    void recalcRoute();
    // The route to its end is searched again from the edge's start. Found: it replaces the old one;
    // when its next point differs, behind the marker, and the leg re-aims. Not found: his goal is
    // cancelled and the route ends with this edge, which he walks to its end.
    void validatePath();
    // The kick of a click at the cursor: clicked behind him, forward by his kick delta with less
    // time left; in front, back with more time, unless that would take him past the edge's start.
    // Nothing while he circles, stands, has no speed or the cursor is on him.
    void jump(const Engine::Vector2& _cursor);
    // He walks half a circle around the centre (the midpoint between two enemies meeting head-on)
    // in the positive sense, at his speed on the spot; the edge's time left loses the diameter's
    // worth. The centre is a hidden control that moves with the map.
    void startPassBy(const Engine::Vector2& _centre);
    // The end building no longer hears of him; the pointer stays.
    void stopObserving();

    cMan* getMan() const { return m_man; }
    cLevelObject* getStartBuilding() const;
    cLevelObject* getEndBuilding() const;
    cWayPoint* getStartWayPoint() const;
    cWayPoint* getEndWayPoint() const;
    // The man's angle around the start unit while he circles.
    Float getDirection() const { return m_direction; }
    Float getCircleTimeLeft() const { return m_circleTimeLeft; }
    Float getAngularSpeed() const { return m_angularSpeed; }
    Engine::cControl* getPassByCentre() const;
    Float getPassByRadius() const { return m_passByRadius; }
    Float getPassByAngle() const { return m_passByAngle; }
    Float getPassByTimeLeft() const { return m_passByTimeLeft; }
    Float getPassByAngularSpeed() const { return m_passByAngularSpeed; }
    Float getPassBySense() const { return m_passBySense; }
    Float getPushOffTimeLeft() const { return m_pushOffTimeLeft; }
    Float getPrayerTimeLeft() const { return m_prayerTimeLeft; }
    Float getTimeToStartGates() const { return m_timeToStartGates; }
    Float getTimeToEndGates() const { return m_timeToEndGates; }

protected:
    // The level the task was made on while it is the running level screen, else none.
    cTacticMap* liveMap() const;
    // The waiting men of the building, else of the way point; none when neither is there.
    static cArrangementUnit* unitOf(cBuilding* _building, cWayPoint* _way_point);
    // The edge leaves from the place the marker stands for.
    Bool leavesFromMarker() const;
    // The man's point becomes the route's entry at the index moved on by one, and the end
    // building is no longer heard; the route's entries are checked.
    void arriveAtNextPoint();
    // The pass-by centre leaves the scrolled controls and is discarded: hidden and detached now,
    // deleted after the frame.
    void releasePassByCentre();
    // Where the point is shown on the map now; the end position outside the table.
    Engine::Vector2 pointOnScreen(Int _point) const;
    // The man faces the heading, written only when it changes.
    void face(Float _heading);

    cMan* m_man;
    Float m_circleTimeLeft = 0;
    Bool m_circling = false;
    // Radians per second while circling.
    Float m_angularSpeed = 0.01f;
    Engine::cViewHandle<cBuilding> m_startBuilding;
    Engine::cViewHandle<cBuilding> m_endBuilding;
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
};
