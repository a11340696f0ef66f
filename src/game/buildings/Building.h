// cBuilding: the base of every building of a level: a level object standing on the field with a
// store, an attack target, the men waiting around it and its tooltip's fill; a base and a shadow
// picture under it; the way points it covers, the first the one it stands on. Not yet joined to the
// player's network, it is a road target: hovering it proposes the road plan to it, clicking builds
// it. It is the provider from which deliveries draw.
#pragma once

#include "engine/ui/ViewHandle.h"
#include "game/interface/FieldObject.h"
#include "game/interface/iExtendedInfoTip.h"
#include "game/level/ArrangementUnit.h"
#include "game/level/CargoStorage.h"
#include "game/level/LevelObject.h"
#include "game/level/Target.h"

#include <vector>

namespace Engine {
class cPicture;
}
struct sPointInfo;
class cWayPoint;

class cBuilding : public cFieldObject<cLevelObject>,
                  public virtual cCargoStorage,
                  public aTarget,
                  public cArrangementUnit,
                  public iExtendedInfoTip {
public:
    // A target, so the level screen must exist. The base and shadow pictures are its children. Enters
    // the level's set of buildings.
    explicit cBuilding(Engine::cView* _parent = nullptr);
    // Leaves the level's set of buildings.
    ~cBuilding() noexcept override;

    // The field object's keys, then the target's views, then the store's "CargoProgress"; "Base"
    // and "Shadow" into the two pictures, whose depths are kept; "ellipse_a" and "ellipse_b";
    // "arrangement_delta"; "entrance_angle" in degrees (kept in radians); "attack_icon_offset". The
    // building is left disabled and both pictures hidden: the level's updateView shows them.
    void loadXML(Engine::iXML* _xml_doc) override;
    // The entry of the level file: every child of "Points" by its "index" (the point is kept when
    // initUnderWayPoint takes it), "Position", then the stored goods ("Money" ... "Iron").
    void loadXmlState(Engine::iXML* _xml) override;
    // Hidden, then the visual state its class names applied.
    void setInitState() override;
    // The level object's refresh, then the target's; hidden: both pictures hidden too. Otherwise
    // enabled, the pictures back at the depths the prototype gave them relative to the building,
    // shown, and the road plans proposed at its points refreshed.
    void updateView(Bool _hide) override;
    // The refresh.
    void onResourcesChanged() override { updateView(false); }
    // Both connection flags from its points' records: set when any of them is connected.
    void updateConnections() override;
    // The under points (their count, then the indices), the store's 44 bytes, the position.
    // Loading checks the count against the bytes left before it reserves anything and occupies
    // every saved point through initUnderWayPoint; an index outside the point table, a count that
    // cannot be true or a position that is not finite throws: the state is damaged.
    void saveBinState(Engine::iArch& _arch) override;
    void loadBinState(Engine::iArch& _arch) override;

    // Occupies the way point: its record takes the building, its way point is hidden. False when
    // a ship route leaves the point, and for an index outside the point table, which is not touched.
    virtual Bool initUnderWayPoint(Int _point);
    // The name of the look the building shows now; none here, which changes nothing.
    virtual String getVisualStateName() { return String(); }
    // The named look applied when the prototype's states have it (only when it differs), then the
    // pictures' looks of that name; an unknown name changes nothing.
    virtual void updateVisualState();
    // The base picture takes the state "common_base", the shadow the state of the name followed by
    // "_base", each when the prototype has it and it differs from the picture's own.
    virtual void setBackgroundVisualState(const String& _name);

    // The way point under the building: the first it covers, -1 when it covers none.
    Int getUnderPointIndex() const { return m_underPoints.empty() ? -1 : m_underPoints.front(); }
    std::vector<Int>& getUnderPoints() { return m_underPoints; }
    // The way point object of that point, none without one.
    cWayPoint* getUnderWayPoint();
    // The building is destroyed: the target's part; its listeners told with event 0; its level-clear
    // hook; disabled in both senses and hidden; its under points cleared; out of the map's scrolling
    // and the level's set of buildings; the goods it held (stored, locked and, for a unit,
    // delivered) go with it, booked as dropped with the level, the goals working for it lose it and
    // the men waiting at it, still idle, wait at its way point; handed to the deferred deletion.
    // A building already handed over is left as it is.
    void destroyMe() override;
    // Every under point whose record names this building loses it (to the other proposal its way
    // point still holds, if any), and its way point is refreshed.
    void clearUnderPoints();

    // The road target, through its way point: hovering it while a road is dragged from another
    // object's point, or while it is not joined to the player's network, proposes the road plan to
    // it (its way point's price stays hidden); leaving it withdraws the plan; a click on it while it
    // is not joined builds the plan and plays "btn_clicked" unless it shows state pictures.
    void hovered() override;
    void unhovered() override;
    void clicked() override;

    // The path cost the provider search wrote last.
    virtual Float getDistance() { return m_distance; }
    virtual void setDistance(Float _distance) { m_distance = _distance; }
    // A number the kinds keep for themselves (the catapults' shot state); 0 at construction.
    virtual Int getBuildingState() { return m_buildingState; }
    virtual void setBuildingState(Int _state) { m_buildingState = _state; }
    // The direction of the entrance, radians; 0 without "entrance_angle".
    virtual Float getEntranceAngle() { return m_entranceAngle; }
    virtual void setEntranceAngle(Float _angle) { m_entranceAngle = _angle; }

    // A road reached the building: every point it stands on joins the player's network.
    void connect();
    // The road plan proposed at each of its points re-checks what it costs and can be paid.
    void updateUnderPoints();
    // The store's own test.
    Bool hasFreeSpace() override { return cCargoStorage::hasFreeSpace(); }

    // The place of a waiting man at that angle: the building's position as the map shows it now
    // plus (cos angle * a, sin angle * b), with the half-axes "ellipse_a" and "ellipse_b".
    Engine::Vector2 getEllipsePoint(Float _angle) override;
    Float getEllipseA() override { return m_ellipseA; }
    Float getEllipseB() const { return m_ellipseB; }
    void setEllipse(Float _a, Float _b) {
        m_ellipseA = _a;
        m_ellipseB = _b;
    }

    // Its position on the map ("Position"), where its waiting men gather.
    const Engine::Vector2& getMapPosition() const { return m_mapPosition; }
    void setMapPosition(const Engine::Vector2& _position) { m_mapPosition = _position; }
    Engine::Vector2 getCenter() override { return m_mapPosition; }

    Engine::cPicture* getBasePicture() const { return m_base.get(); }
    Engine::cPicture* getShadowPicture() const { return m_shadow.get(); }

    // As a target: its position (the map's scroll taken off x when asked) for every circle, the
    // enemy's when it is an enemy building, never inside a damage area.
    Engine::Vector2 getHitPoint(const Engine::Vector2& _center, Float _radius, Bool _view) override;
    Engine::Vector2 getTargetPosition(Bool _view) override;
    Bool isEnemyTarget() override { return isEnemyBuilding(); }
    Bool inDamageArea(const Engine::Vector2& _center, Float _radius) override;

    // The base building shows no cargo: men 0, not shown, no text.
    void updateInfoTipCargo(sInfoTipData& _data) override;
    // Not joined with a road plan proposed at its point: the plan's price, men 0, shown, the game
    // text "road". Otherwise nothing: amounts and men 0, not shown, no text.
    void updateInfoTipPrice(sInfoTipData& _data) override;
    Bool isPlayerConnected() override { return cLevelObject::isPlayerConnected(); }

protected:
    // Throws unless the count is 0: the records it announces are not kept by this building.
    static void checkNoRecords(Int _count, const char* _what);
    // Takes a proposal that was never built off the level: disabled, out of the level's set of
    // buildings, hidden and detached at once, deleted after the frame.
    void retirePhantom();
    // While the goods other than money exceed the capacity, one food, wood, stone and iron in turn
    // leave through removeResourceItems, each booked as dropped with the level. Money never leaves.
    void adjustResourcesToCapacity();

private:
    // The point's record forgets the building when it names it.
    void releasePoint(Int _index);

    std::vector<Int> m_underPoints;
    Engine::Vector2 m_mapPosition;
    Engine::cViewHandle<Engine::cPicture> m_base;
    Engine::cViewHandle<Engine::cPicture> m_shadow;
    // The pictures' depths less the building's, as the prototype left them.
    Float m_baseDeep = 0;
    Float m_shadowDeep = 0;
    Float m_distance = 0;
    Int m_buildingState = 0;
    Float m_entranceAngle = 0;
    Float m_ellipseA = 0;
    Float m_ellipseB = 0;
};
