// The level screen's input: the handlers it binds, the press, move and release on the map (the
// dragged road, the map drag, idol and catapult proposals), roads lost, and the catapults' targets.
#include "game/level/TacticMap.h"

#include "engine/core/Guard.h"
#include "engine/core/LogManager.h"
#include "engine/input/Input.h"
#include "engine/resource/ReadDocument.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/Storage.h"
#include "engine/ui/UI.h"
#include "game/buildings/Building.h"
#include "game/buildings/Catapult.h"
#include "game/buildings/PlayerCatapult.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/LevelObject.h"
#include "game/level/TacticMapInternal.h"
#include "game/level/TutorialTargetUI.h"
#include "game/level/UpgradableUnit.h"
#include "game/level/WayPoint.h"
#include "game/roads/DraggedRoad.h"
#include "game/roads/EnemyBridgeRoad.h"
#include "game/roads/EnemyFence.h"
#include "game/roads/Road.h"
#include "game/roads/RoadEnemy.h"
#include "game/services/GameSounds.h"
#include "game/services/TutorialManager.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

using namespace Engine;
using namespace TacticMapInternal;

namespace {

// Only makeDragCursor reads this image. If it can't be read or decoded, the system's move cursor
// takes its place.
constexpr const char* DRAG_CURSOR = "GameUI/DragCursor.png";

// The bits of a point's options: a catapult, an idol may be proposed there.
enum : Int { OPT_CATAPULT = 1, OPT_IDOL = 2 };

// A road that a deletion found destroys itself (its arcs become open land, its ends refresh, it
// goes after the frame) and is hidden at once.
void removeRoad(cRoad& _road) {
    _road.destroyMe();
    _road.hide();
}

// The first road of the registry, in creation order, that the ends name; it leaves the registry.
template <class T>
cRoad* takeRoad(Int _p1, Int _p2) {
    // T picks which registry is searched, the player's roads or the enemy's, so a road of the
    // other kind is never found here.
    auto& registry = cStorage<T, 0>::storage();
    for (auto it = registry.begin(); it != registry.end(); ++it) {
        cRoad* road = it->second;
        const Int a = road->getPoint1();
        const Int b = road->getPoint2();
        // An end of -1 is a wildcard. With (-1, 7) a road stored as 3 to 7 matches through its
        // second point, but one stored as 7 to 3 does not, because the wildcard respects
        // direction. With both ends given, as in (3, 7), either direction matches.
        if ((_p1 == -1 && b == _p2) || (_p2 == -1 && a == _p1) || (a == _p1 && b == _p2) || (a == _p2 && b == _p1)) {
            // The erase invalidates the iterator, so the road pointer was taken beforehand and the
            // search ends here.
            registry.erase(it);
            return road;
        }
    }
    return nullptr;
}

void playWrongAction() {
    if (cGameSounds* sounds = cGameSounds::instance()) sounds->playImmediately("wrong_action");
}

// A proposal there may be started: still at level 0 and its upgrade allowed.
Bool mayStart(cLevelObject* _object) {
    // The cast also turns down a null object, so callers may pass the result of getIdol or
    // getCatapult unchecked.
    auto* unit = dynamic_cast<cUpgradableUnit*>(_object);
    return unit && unit->getUpgradeLevel() == 0 && unit->isUpgradeAllowed();
}

} // namespace

// ---- binding ----------------------------------------------------------------------------------------

void cTacticMap::bindAll() {
    guard("void cTacticMap::bindAll()", [&] {
        if (cInput* input = cInput::instance()) {
            // The handlers are static, and the map passed along here comes back to them as their
            // view argument.
            input->bind(KEY_MOUSE_LEFT_PRESSED, &cTacticMap::mouseDown, this);
            input->bind(KEY_MOUSE_LEFT_RELEASED, &cTacticMap::mouseUp, this);
            input->bindMouse(&cTacticMap::mouseMove, this);
            input->bind(KEY_MOUSE_RIGHT_PRESSED, &cTacticMap::rightClick, this);
        }
        // The flag and the count change even when there is no input to bind to, so they record the
        // calls made and not the handlers attached.
        m_bound = true;
        ++m_bindAllCount;
    });
}

// Each handler is named with the same function and object that bindAll used. A handler added to
// one of the two methods has to be added to the other as well. Escape is not among them, as it
// follows enabled and disabled.
void cTacticMap::unbindAll() {
    guard("void cTacticMap::unbindAll()", [&] {
        if (cInput* input = cInput::instance()) {
            input->unbind(KEY_MOUSE_LEFT_PRESSED, ControlHandler{&cTacticMap::mouseDown, this});
            input->unbind(KEY_MOUSE_LEFT_RELEASED, ControlHandler{&cTacticMap::mouseUp, this});
            input->unbindMouse(&cTacticMap::mouseMove, this);
            input->unbind(KEY_MOUSE_RIGHT_PRESSED, ControlHandler{&cTacticMap::rightClick, this});
        }
        m_bound = false;
        ++m_unbindAllCount;
    });
}

// Escape is bound apart from the mouse handlers, so opening the menu depends on the screen being
// enabled and not on bindAll.
void cTacticMap::enabled() {
    cCenteredScrollBack::enabled();
    if (cInput* input = cInput::instance()) input->bind(KEY_ESCAPE, &cTacticMap::onEscape, this);
}

void cTacticMap::disabled() {
    cCenteredScrollBack::disabled();
    if (cInput* input = cInput::instance()) input->unbind(KEY_ESCAPE, ControlHandler{&cTacticMap::onEscape, this});
}

// The view argument is ignored and the current map is looked up instead. The key does nothing
// while the level is not running, a dialog is open or a zoom is under way.
void cTacticMap::onEscape(cView*) {
    guard("static void cTacticMap::onEscape(cView* _view)", [&] {
        cTacticMap* map = instance();
        if (!map || map->m_notRunning || map->m_dialogOpen || map->m_zoomIn || map->m_zoomOut) return;
        // A tip that points at a control holds every other input.
        if (const cTutorialManager* tutorial = cTutorialManager::instance(); tutorial && tutorial->getPointed()) return;
        map->showGameMenu();
    });
}

// A view that is not a tactic map is dropped without effect. The move and release handlers do the
// same.
void cTacticMap::mouseDown(cView* _map) {
    guard("static void cTacticMap::mouseDown(cView* _map)", [&] {
        if (auto* map = dynamic_cast<cTacticMap*>(_map)) map->mapPressed();
    });
}

// The axis and the delta are not used, because mapMoved reads the absolute cursor position for
// itself.
void cTacticMap::mouseMove(eControl _axis, Long _delta, cView* _map) {
    guard("static void cTacticMap::mouseMove(eControl _axis, Long _delta, cView* _map)", [&] {
        (void)_axis;
        (void)_delta;
        if (auto* map = dynamic_cast<cTacticMap*>(_map)) map->mapMoved();
    });
}

void cTacticMap::mouseUp(cView* _map) {
    guard("static void cTacticMap::mouseUp(cView* _map)", [&] {
        if (auto* map = dynamic_cast<cTacticMap*>(_map)) map->mapReleased();
    });
}

void cTacticMap::rightClick(cView* _map) {
    guard("static void cTacticMap::rightClick(cView* _map)", [&] {
        auto* map = dynamic_cast<cTacticMap*>(_map);
        // Unlike the left button's handlers, this one falls back to the current map when the view
        // it was given is not one.
        if (!map) map = instance();
        if (map) map->clearTasks();
    });
}

// ---- map input -------------------------------------------------------------------------------------

Bool cTacticMap::pressAllowed() const {
    const cTutorialManager* tutorial = cTutorialManager::instance();
    // With no tutorial manager every press is allowed.
    return !tutorial || tutorial->canPressButton(this);
}

cWayPoint* cTacticMap::wayPointAt(Int _point) {
    cWayPoint* point = nullptr;
    // A building on the point takes precedence and answers with the way point beneath it.
    // Otherwise the result is what getPointObjects wrote to the out parameter, or null if it wrote
    // nothing.
    if (cBuilding* building = getPointObjects(_point, &point)) return building->getUnderWayPoint();
    return point;
}

// A press is handled in stages: an aimed shot first, then whatever lies under the cursor, and last
// the end of any proposals. The stages are not exclusive, so a click that picks a target still
// goes on to the point lookup.
void cTacticMap::mapPressed() {
    guard("void cTacticMap::mapPressed()", [&] {
        // A refused press changes nothing at all: target mode and shown proposals stay as they
        // were.
        if (!pressAllowed() || isCursorOutside()) return;
        const Vector2 cursor = UI::getCursorPosition();
        if (m_targetMode) {
            aTarget* hit = nullptr;
            // The loop walks a copy of the list. The first live target whose marker contains the
            // cursor wins, so overlapping markers are settled by list order.
            for (const sShownTarget& entry : std::vector<sShownTarget>(m_shownTargets)) {
                aTarget* target = liveTarget(entry);
                cButtonPrototype* marker = target ? target->getTargetButton() : nullptr;
                if (marker && marker->pointInRect(cursor)) {
                    hit = target;
                    break;
                }
            }
            // This has to come before target mode is switched off, because targetClicked fires the
            // shot only while the mode is still on.
            if (hit) targetClicked(hit);
            m_targetMode = false;
            if (!hit) {
                // A click beside every marker cancels the aiming: the catapult prepares its shot
                // again and the damage area goes. On a hit, targetClicked hides that area.
                if (cCatapult* catapult = getAimedCatapult()) {
                    catapult->prepareShot();
                    if (auto* player = dynamic_cast<cPlayerCatapult*>(catapult)) player->hideDamageArea();
                }
            }
        }
        const Int p = getPointByPosition(cursor);
        if (p == -1) {
            // No point under the cursor means the press takes hold of the map itself. The x stored
            // next is the base for the first step in mapMoved.
            setDragMode(true);
            m_lastDragX = static_cast<Int>(cursor.x);
        } else if (m_graph.isPoint(p) && m_graph.getPoint(p).playerConnected) {
            // An idol proposal is looked at first, then a catapult proposal, and only a point with
            // neither can start a road, provided no fence arc bars it.
            if (cWayPoint* w = wayPointAt(p)) {
                if (w->hasProposedIdol()) {
                    if (mayStart(w->getIdol()))
                        w->startIdolBuilding();
                    else
                        playWrongAction();
                } else if (w->hasProposedCatapult()) {
                    if (mayStart(w->getCatapult()))
                        w->startCatapultBuilding();
                    else
                        playWrongAction();
                } else if (!w->hasFenceArc(false, true)) {
                    // A road left over from a release that never came goes first: one preview only.
                    deleteDraggedRoad();
                    if (auto* road = dynamic_cast<cDraggedRoad*>(cLevelObject::create(OT_DRAGGED_ROAD, this))) {
                        // The second end is -1 as long as the road hangs from the cursor. The road
                        // is registered as the dragged one only after it is set up and shown.
                        road->setConnectionPoint(p, -1);
                        road->show();
                        setDraggedRoad(road);
                    }
                }
            }
        }
        // Proposals are withdrawn only now, since the branches above ask the way point whether it
        // has one. Any accepted press ends them, wherever it landed.
        if (m_idolsShown) showIdols(false);
        if (m_catapultsShown) showCatapults(false);
    });
}

void cTacticMap::mapMoved() {
    guard("void cTacticMap::mapMoved()", [&] {
        if (m_zoomIn || m_zoomOut) return;
        const Vector2 cursor = UI::getCursorPosition();
        // The hold is set when a map drag ends outside the screen, and it stops the centred
        // scrolling in process. The first move back inside lifts it.
        if (m_scrollHold && !isCursorOutside()) m_scrollHold = false;
        if (m_mapDrag) {
            const Int x = static_cast<Int>(cursor.x);
            // Only the horizontal step since the last move is passed on: from 300 to 320 the map
            // is dragged by 20, and 320 becomes the new base.
            dragMap(x - m_lastDragX);
            m_lastDragX = x;
        }
        if (cDraggedRoad* road = getDraggedRoad()) {
            m_roadMoved = true;
            road->setDragEnd(cursor);
            road->updateView(false);
        }
        if (m_idolsShown) updateFlyingIdolPos();
        if (m_catapultsShown) updateFlyingCatapultPos();
    });
}

void cTacticMap::mapReleased() {
    guard("void cTacticMap::mapReleased()", [&] {
        // A release the tutorial refuses builds nothing, but the drag it ends does end: left in
        // place, the preview would stay on screen beside the next one.
        const Bool allowed = pressAllowed();
        const Vector2 cursor = UI::getCursorPosition();
        if (cDraggedRoad* road = getDraggedRoad()) {
            if (allowed) {
                // A release over no point, or over the point the road started from, plans nothing.
                // The plan runs while the preview still exists, which is why the deletion comes
                // after it.
                const Int p = getPointByPosition(cursor);
                if (p != -1 && p != road->getPoint1())
                    if (cWayPoint* w = wayPointAt(p)) w->processRoadPlan();
            }
            deleteDraggedRoad();
        }
        if (m_mapDrag) {
            // Without this hold, a cursor left outside after the drag would let the centred
            // scrolling start again at once.
            if (isCursorOutside()) m_scrollHold = true;
            setDragMode(false);
        }
    });
}

void cTacticMap::setDragMode(Bool _drag) {
    guard("void cTacticMap::setDragMode(Bool _drag)", [&] {
        // The state is set before the input is looked up, so dragging works even when no cursor
        // can be changed.
        m_mapDrag = _drag;
        cInput* input = cInput::instance();
        if (!input) return;
        // The drag cursor appears only if the map is wider than the screen and a cursor was made.
        // Restoring is unconditional.
        if (!_drag)
            input->restoreCursor();
        else if (m_widerThanScreen && m_dragCursor != 0)
            input->setCursor(m_dragCursor);
    });
}

void cTacticMap::makeDragCursor() {
    cInput* input = cInput::instance();
    if (!input) return;
    try {
        guard("void cTacticMap::makeDragCursor()", [&] {
            const std::vector<char> bytes = readResourceFile(DRAG_CURSOR);
            const Platform::sImage image = Platform::images().decode(bytes.data(), bytes.size());
            // The last two arguments put the hot spot in the middle of the image: a 32 by 32
            // picture gets 16 and 16.
            m_dragCursor =
                input->createCursor(image.pixels.data(), image.width, image.height, image.width / 2, image.height / 2);
            m_dragCursorMade = true;
        });
    } catch (...) {
        // The trace is copied before the stack is cleared, because the log line below still needs
        // it.
        const String trace = callStack();
        callStack().clear();
        // The substitute is in place before anything is logged, so a failure while logging, which
        // is swallowed, can't leave the map without a cursor.
        m_dragCursor = input->getSystemCursor(Platform::eSystemCursor::Move);
        m_dragCursorMade = false;
        try {
            if (cLogManager* logs = logManager())
                logs->getLog("error", false)
                    ->printf("The drag cursor was not made, the move cursor stands in: %s", trace.c_str());
        } catch (...) {}
    }
}

void cTacticMap::showIdols(Bool _show) {
    guard("void cTacticMap::showIdols(Bool _show)", [&] {
        m_idolsShown = _show;
        for (cWayPoint* point : cStorage<cWayPoint, 0>::snapshot()) {
            const sPointInfo* info = point->getPoint();
            // The options are bits: a value of 3 allows both kinds of proposal, while 1 allows a
            // catapult only and is passed over here.
            if (!info || !(info->Opt & OPT_IDOL)) continue;
            if (_show)
                point->proposeIdol();
            else
                point->deleteIdol(false, false);
        }
        if (cPicture* icon = getIdolIcon()) {
            if (_show) {
                // The icon is moved to the cursor before it is shown, so it does not appear at its
                // old place first.
                updateFlyingIdolPos();
                icon->show();
            } else {
                icon->hide();
            }
        }
    });
}

void cTacticMap::showCatapults(Bool _show) {
    guard("void cTacticMap::showCatapults(Bool _show)", [&] {
        m_catapultsShown = _show;
        for (cWayPoint* point : cStorage<cWayPoint, 0>::snapshot()) {
            const sPointInfo* info = point->getPoint();
            if (!info || !(info->Opt & OPT_CATAPULT)) continue;
            if (_show) {
                // Hiding is narrower than showing: only a player's catapult is deleted, and an
                // object of another type at the point is left alone.
                point->proposeCatapult();
            } else if (cLevelObject* catapult = point->getCatapult();
                       catapult && catapult->getType() == OT_PLAYER_CATAPULT) {
                point->deleteCatapult(false, false);
            }
        }
        if (cPicture* icon = getCatapultIcon()) {
            if (_show) {
                updateFlyingCatapultPos();
                icon->show();
            } else {
                icon->hide();
            }
        }
        updateView(false);
    });
}

void cTacticMap::deleteRoad(Int _p1, Int _p2, Bool _enemy, Bool _update_all) {
    guard("void cTacticMap::deleteRoad(Int _p1, Int _p2, Bool _enemy, Bool _update_all)", [&] {
        // Finding no such road is not an error, and the refresh below still runs.
        if (cRoad* road = _enemy ? takeRoad<cRoadEnemy>(_p1, _p2) : takeRoad<cRoad>(_p1, _p2)) removeRoad(*road);
        if (_update_all)
            updateView(false);
        else
            generateConnectionMap();
        // Proposals on display are withdrawn and made again, so that they are rebuilt after the
        // road has gone. The shown flag ends up true, as it began.
        if (m_idolsShown) {
            showIdols(false);
            showIdols(true);
        }
        if (m_catapultsShown) {
            showCatapults(false);
            showCatapults(true);
        }
    });
}

// It may be called with no road being dragged. A new press relies on that to clear a leftover
// preview, and a release uses it to end the drag.
void cTacticMap::deleteDraggedRoad() {
    guard("void cTacticMap::deleteDraggedRoad()", [&] {
        m_roadMoved = false;
        if (cDraggedRoad* road = getDraggedRoad()) {
            road->deleteTiles();
            road->hide();
            discard(road, ENGINE_WHERE);
        }
        m_draggedRoad.reset();
    });
}

// ---- targets ---------------------------------------------------------------------------------------

aTarget* cTacticMap::liveTarget(const sShownTarget& _entry) { return _entry.view.get() ? _entry.target : nullptr; }

void cTacticMap::appendTarget(aTarget* _target, const Vector2* _center, Float _radius) {
    // With a centre the target is shown against the damage circle. Without one the radius is
    // ignored.
    if (_center)
        _target->showTarget(*_center, _radius, true);
    else
        _target->showTarget(true);
    // The view is stored beside the target so that liveTarget can tell when the object has gone,
    // as the bare target pointer can't show that.
    m_shownTargets.push_back({dynamic_cast<cView*>(_target), _target});
}

std::vector<aTarget*> cTacticMap::getShownTargets() const {
    std::vector<aTarget*> out;
    // A target that has gone gives a null entry and is not skipped, so callers must check each
    // one.
    for (const sShownTarget& entry : m_shownTargets) out.push_back(liveTarget(entry));
    return out;
}

cCatapult* cTacticMap::getAimedCatapult() const { return m_aimedCatapult.get(); }

void cTacticMap::targetClicked(aTarget* _target) {
    guard("void cTacticMap::targetClicked(aTarget* _target)", [&] {
        cCatapult* catapult = getAimedCatapult();
        if (m_targetMode) {
            if (_target) {
                // The target is told it was chosen before the catapult fires at it. Outside target
                // mode neither happens, and only the damage area is hidden.
                _target->targetChosen();
                if (catapult) catapult->shot(_target);
            }
            m_targetMode = false;
        }
        if (auto* player = dynamic_cast<cPlayerCatapult*>(catapult)) player->hideDamageArea();
    });
}

void cTacticMap::showTargets(cCatapult* _catapult, Bool _for_enemy) {
    guard("void cTacticMap::showTargets(cCatapult* _catapult, Bool _for_enemy)", [&] {
        if (!_catapult) return;
        const Float radius = _catapult->getDamageRadius();
        // The level decides what can be hit, and level 0 counts as 1. Level 1 reaches roads only,
        // level 2 adds buildings and, against the enemy, fences and bridge roads, and level 3 adds
        // bunkers.
        const Int level = std::max(1, _catapult->getUpgradeLevel());
        m_aimedCatapult = _catapult;
        const Int under = _catapult->getUnderPointIndex();
        if (!m_graph.isPoint(under)) return;
        const Vector2 center = m_graph.getPoint(under).Pos;
        const auto offer = [&](aTarget& _target) {
            if (_target.inDamageArea(center, radius)) appendTarget(&_target, &center, radius);
        };
        if (_for_enemy)
            forEachOf<cRoadEnemy>(offer);
        else
            forEachOf<cRoad>(offer);
        if (level < 2) return;
        if (_for_enemy) {
            forEachOf<cEnemyFence>(offer);
            forEachOf<cEnemyBridgeRoad>(offer);
        }
        // The pointers are copied first, so the loop does not depend on the building map staying
        // unchanged while targets are shown.
        std::vector<cBuilding*> buildings;
        for (const auto& entry : m_buildings) buildings.push_back(entry.second);
        for (cBuilding* building : buildings) {
            const Int type = building->getType();
            if (type == OT_BRIDGE || type == OT_START_POINT || (type == OT_BUNKER && level < 3)) continue;
            // Each side is offered only the other's buildings: the flag must equal the building's
            // own answer.
            if (building->isEnemyTarget() != _for_enemy) continue;
            const Vector2 position = building->getTargetPosition(false);
            const Float dx = position.x - center.x, dy = position.y - center.y;
            // The edge of the circle counts as inside: offsets of 30 and 40 give a distance of 50,
            // which a radius of 50 still reaches.
            if (std::sqrt(dx * dx + dy * dy) <= radius) appendTarget(building, nullptr, 0);
        }
    });
}

void cTacticMap::hideTargets() {
    guard("void cTacticMap::hideTargets()", [&] {
        // The list is taken over and emptied before any target is told to hide, so code reached
        // from showTarget finds no targets listed.
        const std::vector<sShownTarget> shown = std::move(m_shownTargets);
        m_shownTargets.clear();
        for (const sShownTarget& entry : shown)
            if (aTarget* target = liveTarget(entry)) target->showTarget(false);
        m_aimedCatapult.reset();
    });
}

void cTacticMap::targetDamaged(aTarget* _target) {
    guard("void cTacticMap::targetDamaged(aTarget* _target)", [&] {
        if (!_target) return;
        // Only the latest are kept: a long level damages many.
        if (m_damagedTargets.size() >= 256) m_damagedTargets.erase(m_damagedTargets.begin());
        m_damagedTargets.push_back(_target);
        for (sShownTarget& entry : m_shownTargets) {
            if (entry.target != _target || !liveTarget(entry)) continue;
            _target->showTarget(false);
            // The entry is blanked and not erased, which keeps the loop valid and the other
            // entries at their positions.
            entry = sShownTarget();
        }
    });
}

void cTacticMap::updateFlyingIdolPos() {
    // Used both when the proposals open and on each mouse move while they are shown. A missing
    // icon is simply skipped.
    if (cPicture* icon = getIdolIcon()) icon->setPosition(UI::getCursorPosition());
}

void cTacticMap::updateFlyingCatapultPos() {
    if (cPicture* icon = getCatapultIcon()) icon->setPosition(UI::getCursorPosition());
}
