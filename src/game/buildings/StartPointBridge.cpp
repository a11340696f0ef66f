// The start point's go-back bridge, laid from the start point to beyond the screen, and the caravan
// that drives in over it.
#include "game/buildings/StartPoint.h"

#include "engine/core/Guard.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Graphics.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/BridgeLaying.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/TileButton.h"
#include "game/interface/Tips.h"
#include "game/interface/TutuorialBackButton.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"
#include "game/men/FriendMan.h"
#include "game/services/GameSounds.h"
#include "game/services/TutorialManager.h"

#include <cmath>

using namespace Engine;

namespace {

// Lays a row of tiles from the start point outwards and drives a caravan back along it.
// stretchBridge does the geometry: it fills m_tiles, the back button first, and leaves the drive's
// time and velocity behind. startCaravan then sets m_arriving, and process moves the caravan in
// each unpaused frame until the time is used up, when onCaravanCame brings in the men and the
// control panel. stretchBridge therefore has to run before startCaravan. Code that walks m_tiles
// skips pieces that have died.
constexpr Float kPi = 3.1415927f;

Vector2 plus(const Vector2& _a, const Vector2& _b) { return {_a.x + _b.x, _a.y + _b.y}; }
Vector2 minus(const Vector2& _a, const Vector2& _b) { return {_a.x - _b.x, _a.y - _b.y}; }
Vector2 times(const Vector2& _v, Float _k) { return {_v.x * _k, _v.y * _k}; }

// The frame's scaled time step.
Float frameTime() {
    cTimer* timer = cTimer::instance();
    // Without a timer the step is 0, so animations and the drive stand still.
    return timer ? timer->getFrameTime() : 0.0f;
}

} // namespace

// ---- the bridge ------------------------------------------------------------------------------------

void cStartPoint::clearTiles() {
    for (const cViewHandle<cTileButton>& handle : m_tiles) {
        cTileButton* tile = handle.get();
        // The back button stands in m_tiles beside the copies but lives as long as the start
        // point, so it must not be discarded.
        if (!tile || tile == static_cast<cTileButton*>(m_backButton.get())) continue;
        // Hidden and disabled at once, so the tile neither shows nor takes input, whenever its
        // deletion takes place.
        tile->hide();
        tile->disable();
        discard(tile, ENGINE_WHERE);
    }
    // This drops the back button's entry too; stretchBridge puts it back as the first one.
    m_tiles.clear();
}

cTileButton* cStartPoint::createTile() {
    return guard("cTileButton* cStartPoint::createTile()", [&]() -> cTileButton* {
        TILE* prototype = m_tilePrototype.get();
        if (!prototype) return nullptr;
        auto* tile = new TILE(*prototype);
        // The parent owns the tile from here on, and ownerOf needs it to find the start point when
        // the tile is hovered.
        tile->setParent(this);
        tile->hide();
        tile->enable();
        bindPiece(tile);
        return tile;
    });
}

void cStartPoint::stretchBridge() {
    guard("void cStartPoint::stretchBridge()", [&] {
        // Old tiles go first, so laying the bridge again does not pile up copies. They go even
        // when a missing piece ends the run below, and m_tiles is then empty.
        clearTiles();
        CARAVAN* caravan = m_caravan.get();
        TILE* prototype = m_tilePrototype.get();
        cTutuorialBackButton* back = m_backButton.get();
        if (!caravan || !prototype || !back) return;

        m_direction = Vector2(std::cos(m_angle), std::sin(m_angle));
        Vector2 n = m_direction;
        n.normalize();
        const Float pitch = caravan->getPitch();
        // The y part is stretched to allow for the caravan's pitch. With a pitch of 0 the yaw
        // equals the bridge's angle; with a sine of 0.5 an angle of 45 degrees gives atan2(1.0607,
        // 0.7071), about 56.3 degrees.
        const Float yaw = std::atan2((1 + std::sin(pitch)) * n.y, n.x);
        caravan->setYaw(yaw + m_caravanAngle);

        // Pieces are spaced by their length as projected for this yaw and pitch, not by their own
        // width. The back button is measured separately because its size need not match the
        // tiles'.
        const Float tileLength =
            BridgeLaying::usableLength(cUtils::getProjectedLength(prototype->getSize().x, yaw, pitch, 1.0f));
        const Float backLength =
            BridgeLaying::usableLength(cUtils::getProjectedLength(back->getSize().x, yaw, pitch, 1.0f));

        const Vector2 start = getEllipsePoint(m_angle);
        back->setPosition(start);
        // The bridge pieces are turned half a circle against the outward yaw, as are the copied
        // tiles below.
        back->setYaw(yaw + kPi);
        back->setSize(Vector2(backLength, back->getSize().y));
        // The back button goes in before any copy, which keeps m_tiles ordered from the start
        // point outwards.
        m_tiles.emplace_back(back);

        const Vector2 c = BridgeLaying::layTiles(start, n, backLength, tileLength,
            BridgeLaying::fieldBounds(m_screenMargin), MAX_TILES, [&](const Vector2& _at) -> Bool {
                cTileButton* tile = createTile();
                // Without a prototype to copy there is no tile to place, and false reports that to
                // the laying code.
                if (!tile) return false;
                tile->setPosition(_at);
                tile->setYaw(yaw + kPi);
                tile->setSize(Vector2(tileLength, tile->getSize().y));
                m_tiles.emplace_back(tile);
                return true;
            });

        // The centre of the last laid piece: the caravan starts there and drives to the start point.
        const Vector2 end = minus(c, times(n, tileLength));
        caravan->setPosition(end);
        const Vector2 route = minus(start, end);
        Float length = std::sqrt(route.x * route.x + route.y * route.y);
        if (!std::isfinite(length)) length = 0;
        // A speed that cannot be driven at, or no way to drive: the caravan is there in its first
        // frame.
        if (length > 0 && std::isfinite(m_speed) && m_speed > 0) {
            // A route of (-300, 400) is 500 long; at speed 100 it takes 5 seconds, with a velocity
            // of (-60, 80).
            m_arrivalTimeLeft = length / m_speed;
            m_caravanVelocity = times(route, 1 / m_arrivalTimeLeft);
        } else {
            m_arrivalTimeLeft = 0;
            m_caravanVelocity = Vector2(0, 0);
        }
        // Finite inputs can still overflow: a tiny speed makes the time infinite, and a time that
        // rounds to 0 makes its inverse infinite. Both fall back to an immediate arrival.
        if (!std::isfinite(m_arrivalTimeLeft) || !std::isfinite(m_caravanVelocity.x) ||
            !std::isfinite(m_caravanVelocity.y)) {
            m_arrivalTimeLeft = 0;
            m_caravanVelocity = Vector2(0, 0);
        }

        BRIDGE_BASE* base = m_bridgeBase.get();
        const Float baseHeight = base ? base->getSize().y : 0.0f;
        // The base is centred halfway along the route: from x 100 with length 400 along x it sits
        // at x 300 and reaches to 500. The call is made even without a base, since it turns the
        // tiles too.
        setUpBridgeBase(plus(start, times(n, length / 2)), length, baseHeight, cUtils::getDegreeAngle(n.x, n.y));
        hoverBridge(eButtonState::Disabled);
    });
}

void cStartPoint::setUpBridgeBase(const Vector2& _position, Float _length, Float _height, Float _angle) {
    guard(
        "void cStartPoint::setUpBridgeBase(const Vector2& _position, Float _length, Float _height, Float _angle)", [&] {
            if (BRIDGE_BASE* base = m_bridgeBase.get()) {
                base->setPosition(_position);
                base->setSize(Vector2(_length, _height));
                base->setAngle(_angle);
            }
            for (const cViewHandle<cTileButton>& handle : m_tiles)
                if (cTileButton* tile = handle.get()) tile->setAngle(_angle);
        });
}

void cStartPoint::showBridge(Bool _show) {
    guard("void cStartPoint::showBridge(Bool _show)", [&] {
        // The bridge base is not in m_tiles, so this neither shows nor hides it.
        for (const cViewHandle<cTileButton>& handle : m_tiles) {
            cTileButton* tile = handle.get();
            if (!tile) continue;
            if (!_show)
                tile->hide();
            else if (!tile->getVisible())
                tile->show();
        }
    });
}

void cStartPoint::hoverBridge(eButtonState _state) {
    guard("void cStartPoint::hoverBridge(eButtonState _state)", [&] {
        // -1 alone stands for no previous level; level 0 can be gone back to.
        const Bool active = m_prevLevel != -1;
        if (cTutuorialBackButton* back = m_backButton.get()) back->setLeadsBack(active);
        for (const cViewHandle<cTileButton>& handle : m_tiles)
            if (cTileButton* tile = handle.get()) {
                tile->setUsable(active);
                tile->setStatePicture(_state);
            }
    });
}

// ---- the caravan -----------------------------------------------------------------------------------

void cStartPoint::startCaravan() {
    guard("void cStartPoint::startCaravan()", [&] {
        if (CARAVAN* caravan = m_caravan.get()) {
            caravan->enable();
            caravan->show();
        }
        // Set even when the caravan has died: the time still runs down in process, so the men and
        // the panel come all the same.
        m_arriving = true;
        if (cGameSounds* sounds = cGameSounds::instance()) sounds->playImmediately(CARAVAN_SOUND);
    });
}

void cStartPoint::hideCaravan() {
    guard("void cStartPoint::hideCaravan()", [&] {
        if (CARAVAN* caravan = m_caravan.get()) {
            caravan->disable();
            caravan->hide();
        }
    });
}

void cStartPoint::process() {
    guard("void cStartPoint::process()", [&] {
        cBuilding::process();
        cTacticMap* map = cTacticMap::instance();
        // The building's own step has already run by now, also while paused; the tip, the
        // animations and the drive wait.
        if (map && map->isPaused()) return;
        if (cTutorialManager* tutorial = cTutorialManager::instance()) {
            iGraphics* graphics = iGraphics::instance();
            // Without graphics a screen of 800 by 600 is assumed, which puts the tip at (790,
            // 300).
            const Float width = static_cast<Float>(graphics ? graphics->getWidth() : 800);
            const Float height = static_cast<Float>(graphics ? graphics->getHeight() : 600);
            const Vector2 at(width - 10, height * 0.5f);
            tutorial->checkAndShow(CARAVAN_TIP, 2, m_tilePrototype.get(), true, &at, 0);
        }
        const Float dt = frameTime();
        if (!m_arriving) {
            setAnimTime(getAnimTime() + dt);
            return;
        }
        CARAVAN* caravan = m_caravan.get();
        if (caravan) caravan->setAnimTime(caravan->getAnimTime() + dt);
        // The time is tested before this frame's step is taken off. With 0.05 left and steps of
        // 0.02 the caravan moves three times, at 0.05, 0.03 and 0.01, and has come in the fourth
        // frame. A time of 0 means it comes in its first frame.
        if (m_arrivalTimeLeft > 0) {
            if (caravan) {
                const Vector2 position = plus(caravan->getPosition(), times(m_caravanVelocity, dt));
                caravan->setPosition(position);
            }
        } else {
            onCaravanCame();
        }
        m_arrivalTimeLeft -= dt;
    });
}

void cStartPoint::onCaravanCame() {
    guard("void cStartPoint::onCaravanCame()", [&] {
        // Cleared first, so the arrival happens once per drive and getVisualStateName already
        // answers the normal state when the look is updated below.
        m_arriving = false;
        hideCaravan();
        updateVisualState();
        bornStartUpMen();
        if (cTacticMap* map = cTacticMap::instance())
            if (cControlPanel* panel = map->getControlPanel()) panel->show();
    });
}

void cStartPoint::bornStartUpMen() {
    guard("void cStartPoint::bornStartUpMen()", [&] {
        cTacticMap* map = cTacticMap::instance();
        if (!map) return;
        // An amount of 0 or less sets up nobody, yet the men still count as born below.
        for (Int i = 0; i < m_menAmount; ++i)
            if (cFriendMan* man = map->setUpInitMan(getUnderPointIndex())) man->updateView(false);
        // Without a level this line is not reached and the flag stays as it was. It is part of the
        // saved state.
        m_menBorn = 1;
        // Counted last, so that the new men are there when the totals are taken.
        map->updateGlobalResources(true);
    });
}
