// The way point: its look by the state of its point, its gates and fence tower, its flags, its
// answers as an arrangement unit and a target, and its state. The player's hand on it (road plans,
// the price at the cursor, hover and click, idol and catapult proposals, damage) is in WayPointInput.cpp.
//
// Index: construction and prototype; set-up and refresh; visual state; gates and the fence tower;
// arc queries; flags; mixins' answers; state.
#include "game/level/WayPoint.h"

#include "engine/core/Arch.h"
#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/Timer.h"
#include "engine/core/iXML.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "game/interface/UpgradePrice.h"
#include "game/interface/effects/SimpleEffect.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"
#include "game/level/graph/LevelGraph.h"
#include "game/roads/DraggedRoad.h"
#include "game/services/TutorialManager.h"

#include <cmath>

using namespace Engine;

namespace {

// The tutorial's tip that points at a way point.
constexpr Int WAY_POINT_TIP = 43;
// Shifts both ends of the half turn the gates may take, so that 90 and -90 degrees, which are the
// same line, both come out as 90 whatever the rounding.
constexpr Float ANGLE_EPSILON = 0.0001f;
constexpr Float RADIANS_TO_DEGREES = 180.0f / cUtils::PI;

} // namespace

// ---- construction and prototype -------------------------------------------------------------------

cWayPoint::cWayPoint(cView* _parent, Int _index) : cFieldObject<cLevelObject>(_parent), m_index(_index) {
    guard("cWayPoint::cWayPoint(cView* _parent, Int _index)", [&] {
        m_back = new cPicture(this);
        m_gates = new cPicture(this);
        m_enemyGatesPicture = new cPicture(this);
        auto* effect = new cSimpleEffect(this, BUILD_FENCE_EFFECT);
        effect->hide();
        m_buildFenceEffect = effect;
        // The price follows the cursor over the whole map, so it belongs to the map, not to the
        // way point, whose visibility and depth it must not share.
        cView* priceParent = cTacticMap::instance() ? static_cast<cView*>(cTacticMap::instance()) : this;
        m_roadPrice = new cUpgradePrice(priceParent);
    });
}

// The index goes to -1 first, so that both connection answers are already false while the road
// plan is taken down. Nothing may leave a destructor, hence the catch around everything.
cWayPoint::~cWayPoint() noexcept {
    try {
        m_index = -1;
        deleteRoadPlan();
        // Only a price that hangs on the map is discarded here, because it would outlive the way
        // point; one made under the way point itself is left to its parent.
        if (cUpgradePrice* price = m_roadPrice.get(); price && price->getParent() != this) {
            price->hide();
            discardAtOnce(price, ENGINE_WHERE);
        }
    } catch (...) {
        // A destructor reports nothing: the price goes with the level screen.
    }
}

// Pictures are loaded and hidden at once; updateView and updateGatesVisualState show them later,
// when the graph says what stands here. Each child element is optional, and a missing one leaves
// its members as they were.
void cWayPoint::loadXML(iXML* _xml_doc) {
    guard("void cWayPoint::loadXML(iXML* _xml_doc)", [&] {
        cFieldObject<cLevelObject>::loadXML(_xml_doc);
        aTarget::loadXML();
        const WString iconOffset = (*_xml_doc)[u"attack_icon_offset"];
        if (!iconOffset.empty()) {
            Vector2 offset = getAttackIconOffset();
            fromString(offset, iconOffset);
            setAttackIconOffset(offset);
        }
        iXML* child = nullptr;
        if (_xml_doc->getChild("Back", child) && child) {
            cPicture* back = m_back.get();
            back->loadXML(child);
            back->hide();
            // Kept as a whole number, a fraction being cut off; setDeep gives the picture this
            // depth again after each change of the way point's own.
            m_backDeep = static_cast<Int>(back->getDeep());
            // Cleared so that a second load does not mix old looks with new ones. The keys are
            // matched against the names getVisualStateName returns, and of two elements with the
            // same id the later one counts.
            m_backStates.clear();
            iXML* states = nullptr;
            if (child->getChild("States", states) && states) {
                const UInt count = states->getNodeCount();
                for (UInt k = 0; k < count; ++k) {
                    iXML* element = nullptr;
                    if (!states->get(k, element) || !element) continue;
                    cState state;
                    state.loadXML(element);
                    m_backStates[wstringToString((*element)[u"id"])] = state;
                }
            }
        }
        fromString(m_centerOffset, (*_xml_doc)[u"center_offset"]);
        fromString(m_arrangementRadius, (*_xml_doc)[u"arrangement_radius"]);
        fromString(m_distanceToGates, (*_xml_doc)[u"distance_to_gates"]);
        // Reset before each lookup, so that an element found earlier is not taken for this one.
        child = nullptr;
        if (_xml_doc->getChild("RoadPrice", child) && child) {
            cUpgradePrice* price = m_roadPrice.get();
            price->loadXML(child);
            price->enable();
            price->hide();
        }
        child = nullptr;
        if (_xml_doc->getChild("Gates", child) && child) {
            cPicture* gates = m_gates.get();
            gates->loadXML(child);
            gates->hide();
            // placeGates sizes the enemy's gates by this width too, and m_fenceHeight serves both
            // sides, so the size in the EnemyGates element does not last.
            m_gateExtent = gates->getSize();
            m_fenceHeight = gates->getSize().y;
        }
        child = nullptr;
        if (_xml_doc->getChild("EnemyGates", child) && child) {
            cPicture* gates = m_enemyGatesPicture.get();
            gates->loadXML(child);
            gates->hide();
        }
    });
}

// ---- set-up and refresh -----------------------------------------------------------------------------

cLevelGraph* cWayPoint::getLevelGraph() const {
    // A graph set on the way point goes before the running level's; without either the answer is
    // null and getPoint finds nothing.
    if (m_graph) return m_graph;
    cTacticMap* map = cTacticMap::instance();
    return map ? &map->getGraph() : nullptr;
}

// Looked up anew on each call and null when the index is no point of the graph, so callers test
// the result before using it.
sPointInfo* cWayPoint::getPoint() const {
    cLevelGraph* graph = getLevelGraph();
    if (!graph || !graph->isPoint(m_index)) return nullptr;
    return &graph->getPoint(m_index);
}

void cWayPoint::setInitState() {
    guard("void cWayPoint::setInitState()", [&] {
        if (sPointInfo* point = getPoint()) {
            // The point's place plus the offset, less the scroll: a point at x 500 with offset 10
            // on a map scrolled by 200 stands at 310.
            Vector2 at(point->Pos.x + m_centerOffset.x, point->Pos.y + m_centerOffset.y);
            // Registered controls stand where the scrolled map shows them.
            if (cTacticMap* map = cTacticMap::instance()) at.x -= map->getScrollOffset();
            setPosition(at);
            if (cPicture* back = m_back.get()) back->setPosition(at);
            if (cPicture* gates = m_gates.get()) gates->setPosition(at);
            if (cPicture* gates = m_enemyGatesPicture.get()) gates->setPosition(at);
        }
        // Must follow the placing above: the gates and the building effect are set out from
        // getPosition.
        updateVisualState();
        cLevelObject::setInitState();
    });
}

void cWayPoint::updateView(Bool _hide) {
    guard("void cWayPoint::updateView(Bool _hide)", [&] {
        aTarget::updateView(_hide);
        sPointInfo* point = getPoint();
        // A hidden way point is not hidden again: the level refreshes all of them after every
        // change of the graph, and most stay as they were.
        if (!point || _hide) {
            if (getVisible()) hide();
            return;
        }
        // Comes before the test below, because isOneArcFenceEnd reads the fence count that this
        // call renews.
        updateVisualState();
        // The way point shows only where nothing else takes its place: no building, idol or
        // catapult, no arc of type 9, and not the bare end of a fence.
        const Bool shown = isFree() && !getIdol() && !getCatapult() && !point->hasArcOfType9() && !isOneArcFenceEnd();
        if (!shown) {
            // A road dragged over it comes back in place of the plan that goes.
            if (cTacticMap* map = cTacticMap::instance())
                if (cDraggedRoad* road = map->getDraggedRoad()) road->show();
            deleteRoadPlan();
            if (getVisible()) hide();
            return;
        }
        if (!getVisible()) show();
        if (cPicture* back = m_back.get(); back && !back->getVisible()) back->show();
        updateRoadPlan();
        // With such a fence arc the way point stays in view but is disabled; it is enabled again
        // at the first refresh that finds none.
        if (point->hasFenceArc(false, true)) {
            disable();
        } else {
            enable();
        }
    });
}

// Uses the count from the last updateGatesVisualState. A player's or enemy's road at the fence's
// end keeps the way point in view; open land does not.
Bool cWayPoint::isOneArcFenceEnd() {
    return m_fenceArcs == 1 && !hasRoadArc(false);
}

void cWayPoint::process() {
    guard("void cWayPoint::process()", [&] {
        cFieldObject<cLevelObject>::process();
        if (cTutorialManager* tutorial = cTutorialManager::instance()) {
            const Vector2 offset(0, 0);
            tutorial->checkAndShow(WAY_POINT_TIP, 2, this, true, &offset, 0);
        }
        const Float dt = cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
        animateGates(dt);
    });
}

// ---- visual state -----------------------------------------------------------------------------------

String cWayPoint::getVisualStateName() {
    // The connections give only the first choice. Each later test that holds overrides the earlier
    // ones, so their order is their rank: a point joined to both sides is wp_border, with enemy
    // gates it becomes wp_enemy, and while a fence is being built there it is wp_player.
    const Bool player = isPlayerConnected(), enemy = isEnemyConnected();
    String name = player ? (enemy ? "wp_border" : "wp_player") : (enemy ? "wp_enemy" : "wp_neutral");
    Bool replaced = false;
    auto replace = [&](const char* _name) {
        name = _name;
        replaced = true;
    };
    if (m_playerGates || m_playerBridgeEnd) replace("wp_player");
    if (m_enemyGates || m_enemyBridgeEnd) replace("wp_enemy");
    if (m_buildingRoad || m_fenceBuilding) replace("wp_player");
    // Last, so it beats all the others: in the middle of a fence line with neither road nor open
    // land the gates stand for the point.
    if (m_fenceArcs == 2 && !hasRoadArc(true)) replace("wp_hidden");
    // A side result that isNeutral and updateVisualState read. A point without connections is
    // still not neutral once any of the tests above replaced its name.
    m_neutral = !player && !enemy && !replaced;
    return name;
}

// The name is worked out only to renew m_neutral from the present connections; the gate and bridge
// flags it uses are those of the last updateVisualState.
Bool cWayPoint::isNeutral() {
    getVisualStateName();
    return m_neutral;
}

// The order matters: the gate and bridge flags feed the name, and the name picks the looks of both
// the button and the ground picture. A name without a state leaves the former look.
void cWayPoint::updateVisualState() {
    guard("void cWayPoint::updateVisualState()", [&] {
        updateGatesVisualState();
        updateBridgesInfo();
        m_stateName = getVisualStateName();
        setSpread(m_neutral);
        if (const cState* state = findVisualState(m_stateName)) changeVisualState(*state);
        setBackgroundVisualState();
    });
}

void cWayPoint::setBackgroundVisualState() {
    guard("void cWayPoint::setBackgroundVisualState()", [&] {
        cPicture* back = m_back.get();
        if (!back) return;
        if (m_backStates.empty()) return;
        auto it = m_backStates.find(m_stateName);
        if (it == m_backStates.end()) return;
        // Compared first, since refreshes are frequent and each assignment sets the picture's
        // animation back to its start.
        if (static_cast<const cState&>(*back) != it->second) {
            static_cast<cControl&>(*back) = it->second;
            back->setAnimTime(0);
        }
    });
}

void cWayPoint::setDeep(const Float& _deep) {
    guard("void cWayPoint::setDeep(const Float& _deep)", [&] {
        cFieldObject<cLevelObject>::setDeep(_deep);
        // The ground picture lies under everything that stands on the map.
        if (cPicture* back = m_back.get()) back->setDeep(static_cast<Float>(m_backDeep));
    });
}

// While the enemy is connected to the point, button states such as hovering do not change its
// picture.
void cWayPoint::setStatePicture(eButtonState _state) {
    guard("void cWayPoint::setStatePicture(eButtonState _state)", [&] {
        if (getUseStatePictures() && !isEnemyConnected()) {
            cFieldObject<cLevelObject>::setStatePicture(_state);
        }
    });
}

// ---- gates and the fence tower -------------------------------------------------------------------------

Int cWayPoint::getFencesInfo(Int _arc_type, Float& _half_angle, Float& _angle) {
    // Answers the number of arcs of the type. The angle is written for one or two arcs and the
    // half angle for two only, so the caller gives both a value beforehand.
    return guard("Int cWayPoint::getFencesInfo(Int _arc_type, Float& _half_angle, Float& _angle)", [&] {
        sPointInfo* point = getPoint();
        if (!point) return 0;
        cLevelGraph& graph = *getLevelGraph();
        const Float pitch = m_gates ? m_gates->getPitch() : 0.0f;
        Int count = 0;
        Float flat[2] = {0, 0};
        Float plain[2] = {0, 0};
        for (const auto& [neighbour, arc] : point->getArcs()) {
            if (arc.type != _arc_type) continue;
            // A fence line passes through a point with two arcs at most; the check stands before
            // the writes because the arrays hold just two.
            if (count == 2) throw String(LEVEL_DESIGN_ERROR);
            const Vector2& to = graph.getPoint(neighbour).Pos;
            const Float dx = to.x - point->Pos.x, dy = to.y - point->Pos.y;
            // Two sets of angles: the flattened ones give the bisector as the tilted map shows it,
            // the plain ones the true opening between the fences.
            flat[count] = cUtils::getEllipseAngle(dx, dy, pitch);
            plain[count] = std::atan2(dy, dx);
            ++count;
        }
        if (count == 1) {
            _angle = flat[0];
        } else if (count == 2) {
            // Half the shortest turn is added instead of averaging the angles, which fails across
            // the half turn: for 170 and -170 degrees the difference is 20, so the bisector is 180
            // and not 0, and the half angle 10.
            _angle = flat[0] + cUtils::getAngleDifference(flat[0], flat[1]) * 0.5f;
            _half_angle = std::fabs(cUtils::getAngleDifference(plain[0], plain[1])) * 0.5f;
        }
        return count;
    });
}

void cWayPoint::updateGatesVisualState() {
    guard("void cWayPoint::updateGatesVisualState()", [&] {
        // Reset first, so that a way point without a record in the graph ends up with no gates and
        // no fence arcs.
        m_playerGates = false;
        m_enemyGates = false;
        m_fenceArcs = 0;
        sPointInfo* point = getPoint();
        cPicture* gates = m_gates.get();
        cPicture* enemyGates = m_enemyGatesPicture.get();
        auto count = [&](Int _type) {
            Int n = 0;
            for (const auto& entry : point->getArcs())
                if (entry.second.type == _type) ++n;
            return n;
        };
        if (point) {
            Int n = count(ARC_PLAYER_FENCE);
            Int type = ARC_PLAYER_FENCE;
            if (n == 0) {
                const Int places = count(ARC_PLAYER_FENCE_PLACE);
                // Places for a fence stand in for a fence only when there are two or more and none
                // is being built here; a single place arc leaves the count at 0.
                if (places >= 2 && !m_fenceBuilding) {
                    n = places;
                    type = ARC_PLAYER_FENCE_PLACE;
                }
            }
            if (n > 0) {
                m_playerGates = true;
            } else {
                // The enemy's arcs are looked at only when the player has none, so the two gate
                // flags are never set together.
                n = count(ARC_ENEMY_FENCE);
                type = ARC_ENEMY_FENCE;
                if (n == 0) {
                    const Int places = count(ARC_ENEMY_FENCE_PLACE);
                    if (places >= 2 && !m_fenceBuilding) {
                        n = places;
                        type = ARC_ENEMY_FENCE_PLACE;
                    }
                }
                if (n > 0) m_enemyGates = true;
            }
            m_fenceArcs = n;
            // Gates are drawn only in the middle of a line. At a fence's end, with one arc, the
            // flag stays set and still colours the way point, but the pictures are hidden below.
            if ((m_playerGates || m_enemyGates) && m_fenceArcs == 2) {
                cPicture* shown = m_playerGates ? gates : enemyGates;
                cPicture* other = m_playerGates ? enemyGates : gates;
                if (other && other->getVisible()) other->hide();
                if (shown) {
                    Float halfAngle = 0, angle = 0;
                    getFencesInfo(type, halfAngle, angle);
                    // The gates stand across the bisector, along the fence line, never upside down.
                    Float along = angle + cUtils::PI * 0.5f;
                    // A bisector of 90 degrees gives 180, folded to 0, so the gates stand upright.
                    // One of 180 gives 270, normalised to -90 and folded to 90, the same as for a
                    // bisector of 0.
                    cUtils::normalizeAngle(along);
                    if (along > cUtils::PI * 0.5f + ANGLE_EPSILON) along -= cUtils::PI;
                    if (along < -cUtils::PI * 0.5f + ANGLE_EPSILON) along += cUtils::PI;
                    m_gateTurn = -along;
                    shown->setAngle(m_gateTurn * RADIANS_TO_DEGREES);
                    // During building a refresh keeps the height reached so far; afterwards it
                    // brings the gates to full height.
                    placeGates(shown, m_fenceBuilding ? m_riseLevel : m_fenceHeight);
                    shown->show();
                    // The strip opens in its first half and closes in its second, so this is the
                    // time of either movement and also the frame at which the gates are fully
                    // open.
                    m_gateTime = shown->getAnimLength() * 0.5f;
                }
                if (cSimpleEffect* effect = m_buildFenceEffect.get()) {
                    effect->setPosition(getPosition());
                    if (m_fenceBuilding) {
                        effect->show();
                    } else if (effect->getVisible()) {
                        effect->hide();
                    }
                }
                return;
            }
        }
        // Hidden ones stay as they are: most points have no gates, and all are refreshed often.
        if (gates && gates->getVisible()) gates->hide();
        if (enemyGates && enemyGates->getVisible()) enemyGates->hide();
        if (cSimpleEffect* effect = m_buildFenceEffect.get(); effect && effect->getVisible()) effect->hide();
    });
}

// Both pictures are moved, shown or not, so the two sides' gates stay at the same frame.
void cWayPoint::setGatesAnimPosition(Float _time) {
    if (cPicture* gates = m_gates.get()) gates->setAnimTime(_time);
    if (cPicture* gates = m_enemyGatesPicture.get()) gates->setAnimTime(_time);
}

// Does nothing for gates that are opening or open already, so repeated calls do not start the
// movement again.
void cWayPoint::openGates() {
    guard("void cWayPoint::openGates()", [&] {
        if (m_gateState == GATES_CLOSED) {
            m_gateState = GATES_OPENING;
            m_gateTimer = m_gateTime;
        } else if (m_gateState == GATES_CLOSING) {
            // Reopened from as far as the closing has come: the strip goes back by twice the time
            // it has closed, to the frame of the opening half that is as far open, and the opening
            // runs for what is left of it.
            const Float closed = m_gateTime - m_gateTimer;
            // With a gate time of 1 and 0.7 left of the closing, closed is 0.3 and the strip is at
            // 1.3: it goes back to 0.7, and the remaining 0.3 brings it to 1, fully open.
            m_gateState = GATES_OPENING;
            for (cPicture* gates : {m_gates.get(), m_enemyGatesPicture.get()})
                if (gates) gates->setAnimTime(gates->getAnimTime() - 2 * closed);
            m_gateTimer = closed;
        }
    });
}

// Only gates standing open react; opening ones close by themselves when animateGates has run them
// through.
void cWayPoint::closeGates() {
    guard("void cWayPoint::closeGates()", [&] {
        if (m_gateState != GATES_OPEN) return;
        m_gateState = GATES_CLOSING;
        m_gateTimer = m_gateTime;
    });
}

// Runs one cycle by itself once openGates has started it: opening turns straight into closing, and
// closing ends at the first frame.
void cWayPoint::animateGates(Float _dt) {
    if (m_gateState != GATES_OPENING && m_gateState != GATES_CLOSING) return;
    auto step = [&] {
        m_gateTimer -= _dt;
        if (cPicture* gates = m_gates.get()) gates->setAnimTime(gates->getAnimTime() + _dt);
        if (cPicture* gates = m_enemyGatesPicture.get()) gates->setAnimTime(gates->getAnimTime() + _dt);
    };
    if (m_gateState == GATES_OPENING) {
        step();
        if (m_gateTimer > 0) return;
        m_gateState = GATES_CLOSING;
        // Sets the strip exactly to the middle, so that a long last step does not carry over: 1.02
        // with a gate time of 1 becomes 1 before the closing starts.
        setGatesAnimPosition(m_gateTime);
        m_gateTimer = m_gateTime;
    }
    step();
    if (m_gateTimer > 0) return;
    m_gateState = GATES_CLOSED;
    m_gateTimer = 0;
    setGatesAnimPosition(0);
}

void cWayPoint::placeGates(cPicture* _gates, Float _height) {
    // The foot of the gates (the middle of the picture's lower edge) stays on the way point
    // whatever their turn and height, so a rising tower grows up from the ground.
    m_gateRise = _height;
    const Vector2& at = getPosition();
    // The picture's centre lies half its height from the foot along the turned axis: with height
    // 100 and turn 0 it is 50 above the way point, with a turn of 90 degrees 50 to its left.
    const Float half = _height * 0.5f;
    _gates->setSize(Vector2(m_gateExtent.x, _height));
    _gates->setPosition(Vector2(at.x - half * std::sin(m_gateTurn), at.y - half * std::cos(m_gateTurn)));
}

// Picks the picture by the flags of the last refresh; with neither flag set nothing is moved.
void cWayPoint::raiseGates(Float _level) {
    cPicture* gates = m_playerGates ? m_gates.get() : m_enemyGates ? m_enemyGatesPicture.get() : nullptr;
    if (gates) placeGates(gates, _level);
}

void cWayPoint::setGroundLevel(Float _time) {
    guard("void cWayPoint::setGroundLevel(Float _time)", [&] {
        // A build time that is not above 0 (or not a number) has nothing to rise through: the
        // tower stands at full height at once rather than sending an infinite speed on.
        if (!(_time > 0) || !std::isfinite(m_fenceHeight / _time)) {
            m_riseSpeed = 0;
            m_riseLevel = m_fenceHeight;
        } else {
            // With a height of 80 and a time of 4 the speed is 10, so growingUp has to be given 8
            // seconds in all to reach the full height.
            m_riseSpeed = m_fenceHeight / _time * 0.5f;
            m_riseLevel = 0;
        }
        for (cPicture* gates : {m_gates.get(), m_enemyGatesPicture.get()})
            if (gates) placeGates(gates, m_riseLevel);
    });
}

void cWayPoint::growingUp(Float _dt) {
    guard("void cWayPoint::growingUp(Float _dt)", [&] {
        // The level rises even while no gates are drawn, so a later refresh during building shows
        // the right height. The rise ends with setFenceBuilding(false), whose refresh goes back to
        // m_fenceHeight.
        m_riseLevel += _dt * m_riseSpeed;
        if (m_fenceArcs == 2) raiseGates(m_riseLevel);
    });
}

void cWayPoint::updateBridgesInfo() {
    // A place for a bridge counts like the bridge itself. Both flags may be set, in which case
    // getVisualStateName lets the enemy's win.
    sPointInfo* point = getPoint();
    m_playerBridgeEnd = point && (point->hasArcOfType(ARC_PLAYER_BRIDGE_ROAD) || point->hasArcOfType(ARC_PLAYER_BRIDGE_PLACE));
    m_enemyBridgeEnd = point && (point->hasArcOfType(ARC_ENEMY_BRIDGE_ROAD) || point->hasArcOfType(ARC_ENEMY_BRIDGE_PLACE));
}

cPicture* cWayPoint::getGates() const { return m_gates.get(); }
cPicture* cWayPoint::getEnemyGatesPicture() const { return m_enemyGatesPicture.get(); }
cPicture* cWayPoint::getBack() const { return m_back.get(); }
cSimpleEffect* cWayPoint::getBuildFenceEffect() const { return m_buildFenceEffect.get(); }

// ---- arc queries ------------------------------------------------------------------------------------

Bool cWayPoint::hasFenceArc(Bool _player, Bool _enemy) {
    sPointInfo* point = getPoint();
    return point && point->hasFenceArc(_player, _enemy);
}

Bool cWayPoint::hasRoadArc(Bool _with_open_land) {
    sPointInfo* point = getPoint();
    if (!point) return false;
    return point->hasArcOfType(ARC_PLAYER_ROAD) || point->hasArcOfType(ARC_ENEMY_ROAD) ||
           (_with_open_land && point->hasArcOfType(ARC_OPEN_LAND));
}

Bool cWayPoint::hasArcOfType9() {
    sPointInfo* point = getPoint();
    return point && point->hasArcOfType9();
}

Bool cWayPoint::isFree() {
    // Without a record in the graph the point counts as free, whereas the arc queries above answer
    // false.
    sPointInfo* point = getPoint();
    return !point || point->building == nullptr;
}

// ---- flags ------------------------------------------------------------------------------------------

void cWayPoint::setBuildingRoad(Bool _building) {
    // The flag takes part in the state's name, so the look is renewed at once, in either
    // direction.
    guard("void cWayPoint::setBuildingRoad(Bool _building)", [&] {
        m_buildingRoad = _building;
        updateView(false);
    });
}

void cWayPoint::setFenceBuilding(Bool _building) {
    guard("void cWayPoint::setFenceBuilding(Bool _building)", [&] {
        m_fenceBuilding = _building;
        // Setting it is followed by the fence's own refresh of both ends.
        if (!_building) updateView(false);
    });
}

cLevelObject* cWayPoint::getIdol() const { return m_idol.get(); }
cLevelObject* cWayPoint::getCatapult() const { return m_catapult.get(); }
// Neither setter refreshes: the way point gives way to the idol or catapult, or comes back, at the
// next updateView.
void cWayPoint::setIdol(cLevelObject* _idol) { m_idol = _idol; }
void cWayPoint::setCatapult(cLevelObject* _catapult) { m_catapult = _catapult; }

// ---- mixins' answers ----------------------------------------------------------------------------------

Bool cWayPoint::isPlayerConnected() { return m_index != -1 && m_playerConnected; }
// Both answers are false for index -1, which the destructor sets, whatever the stored connections
// say.
Bool cWayPoint::isEnemyConnected() { return m_index != -1 && m_enemyConnected; }

// Copies both connections from the graph's record; without one the way point belongs to neither
// side. The look follows at the next refresh.
void cWayPoint::updateConnections() {
    sPointInfo* point = getPoint();
    setConnections(point && point->playerConnected, point && point->enemyConnected);
}

Vector2 cWayPoint::getHitPoint(const Vector2& _center, Float _radius, Bool _view) {
    (void)_center;
    (void)_radius;
    // The way point is hit at one spot, so the circle makes no difference.
    return getTargetPosition(_view);
}

Vector2 cWayPoint::getTargetPosition(Bool _view) {
    Vector2 position = getPosition();
    if (_view)
        if (cTacticMap* map = cTacticMap::instance()) position.x -= map->getScrollOffset();
    return position;
}

Bool cWayPoint::inDamageArea(const Vector2& _center, Float _radius) {
    (void)_center;
    (void)_radius;
    // Damage over an area passes the way point by, however near the centre is.
    return false;
}

// Around a neutral point the units stand on a circle: with radius 20, angle 0 is 20 below the
// centre and a quarter turn 20 to its right. At any other point they all get the way point's own
// position.
Vector2 cWayPoint::getEllipsePoint(Float _angle) {
    const Vector2& at = getPosition();
    if (!isNeutral()) return at;
    return Vector2(at.x + std::sin(_angle) * m_arrangementRadius, at.y + std::cos(_angle) * m_arrangementRadius);
}

// The place in the graph, without the centre offset and the scroll that setInitState puts into the
// control's position; (0, 0) without a record.
Vector2 cWayPoint::getCenter() {
    sPointInfo* point = getPoint();
    return point ? point->Pos : Vector2(0, 0);
}

// Worked out afresh rather than read from what setSpread stored, so it follows a change of
// connections before the next refresh.
Bool cWayPoint::getSpread() { return isNeutral(); }

// ---- state ------------------------------------------------------------------------------------------

void cWayPoint::saveBinState(iArch& _arch) {
    // The index is the only thing written; gates, connections and looks are derived from the graph
    // again.
    guard("void cWayPoint::saveBinState(iArch& _arch)", [&] { _arch << m_index; });
}

// Has to read just what saveBinState writes, with the same operator. getPoint uses the new index
// from the next call on, but position and look change only with setInitState or a refresh.
void cWayPoint::loadBinState(iArch& _arch) {
    guard("void cWayPoint::loadBinState(iArch& _arch)", [&] { _arch << m_index; });
}
