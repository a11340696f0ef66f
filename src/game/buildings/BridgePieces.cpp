// The exit bridge's pieces: the caravan placed at the bridge, the bridge laid from the building to
// beyond the screen, shown, made usable and lit as one.
#include "game/buildings/Bridge.h"

#include "engine/core/Guard.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/BridgeLaying.h"
#include "game/level/Utils.h"
#include "game/services/ClickBinding.h"

#include <cmath>

using namespace Engine;

namespace {

// Stretches the bridge from the building's ellipse point along m_angle to beyond the field and
// treats its pieces as one. stretchBridge discards the former tiles, sets the gates at the start,
// lets BridgeLaying::layTiles place copies made by createTile, then adds the far piece and puts
// the base under the whole span. The pieces are gathered in m_tiles, the list that showBridge,
// enableBridge and hoverBridge walk, so stretchBridge has to run before those three reach the
// tiles. Pieces are children of the bridge, which is how the static hover handlers find their way
// back to it.
Vector2 plus(const Vector2& _a, const Vector2& _b) { return {_a.x + _b.x, _a.y + _b.y}; }
Vector2 minus(const Vector2& _a, const Vector2& _b) { return {_a.x - _b.x, _a.y - _b.y}; }
Vector2 times(const Vector2& _v, Float _k) { return {_v.x * _k, _v.y * _k}; }

// The heading on the screen of the direction n, for a view tilted by the pitch.
Float screenYaw(const Vector2& _n, Float _pitch) { return std::atan2((1 + std::sin(_pitch)) * _n.y, _n.x); }

// The bridge's direction, (1, 0) when the angle gives none.
Vector2 unitDirection(Float _angle) {
    // An infinite or NaN angle gives a NaN cosine and sine, and the check must come before
    // normalize, which could not mend them.
    Vector2 n(std::cos(_angle), std::sin(_angle));
    if (!std::isfinite(n.x) || !std::isfinite(n.y)) return Vector2(1, 0);
    n.normalize();
    return n;
}

} // namespace

void cBridge::setBridgePosition() {
    guard("void cBridge::setBridgePosition()", [&] {
        m_direction = Vector2(std::cos(m_angle), std::sin(m_angle));
        CARAVAN* caravan = m_caravan.get();
        if (!caravan) return;
        caravan->setPosition(getPosition());
        // The heading is flattened by the caravan's own pitch. With pitch 0 it equals the bridge's
        // angle; with a sine of -0.5, a bridge at 45 degrees gives atan2(0.5 * 0.707, 0.707),
        // about 26.6 degrees.
        const Float yaw = screenYaw(unitDirection(m_angle), caravan->getPitch());
        caravan->setYaw(yaw + m_caravanAngle);
        // The goods copy the caravan's finished yaw, m_caravanAngle included, so the load stays
        // turned with its carrier.
        if (cPicture* goods = m_goods.get()) goods->setYaw(caravan->getYaw());
    });
}

void cBridge::clearTiles() {
    for (const cViewHandle<cTileButton>& handle : m_tiles) {
        cTileButton* tile = handle.get();
        // The gates and the far piece are listed in m_tiles too, but they have handles of their
        // own and the next stretchBridge uses them again, so the copies from createTile alone are
        // discarded.
        if (!tile || tile == static_cast<cTileButton*>(m_gates.get()) ||
            tile == static_cast<cTileButton*>(m_farPiece.get()))
            continue;
        // Deletion is deferred, so the tile is first put out of sight and out of use for the time
        // it still exists.
        tile->hide();
        tile->disable();
        discard(tile, ENGINE_WHERE);
    }
    m_tiles.clear();
}

void cBridge::stretchBridge() {
    guard("void cBridge::stretchBridge()", [&] {
        // The old tiles go before the pieces are checked: when one of the three is missing, the
        // bridge is left with an empty list rather than a stale one.
        clearTiles();
        TILE* prototype = m_tilePrototype.get();
        TILE* gates = m_gates.get();
        TILE* far = m_farPiece.get();
        if (!prototype || !gates || !far) return;

        const Vector2 n = unitDirection(m_angle);
        const Vector2 start = getEllipsePoint(m_angle);
        const Float pitch = prototype->getPitch();
        const Float yaw = screenYaw(n, pitch);
        const Float tileLength =
            BridgeLaying::usableLength(cUtils::getProjectedLength(prototype->getSize().x, yaw, pitch, 1.0f));
        const Float gatesLength =
            BridgeLaying::usableLength(cUtils::getProjectedLength(gates->getSize().x, yaw, pitch, 1.0f));

        gates->setPosition(start);
        gates->setSize(Vector2(gatesLength, gates->getSize().y));
        gates->setYaw(yaw);
        // The gates enter the list first, the tiles follow in the order they are laid and the far
        // piece comes last.
        m_tiles.emplace_back(gates);

        // With gates 100 long and tiles 40 long, the first tile is centred 70 from the start and
        // the next 110. If laying stops after those two, c lies at 150.
        const Vector2 c = BridgeLaying::layTiles(start, n, gatesLength, tileLength,
            BridgeLaying::fieldBounds(m_screenMargin), MAX_TILES, [&](const Vector2& _at) -> Bool {
                cTileButton* tile = createTile();
                if (!tile) return false;
                tile->setPosition(_at);
                tile->setSize(Vector2(tileLength, tile->getSize().y));
                tile->setYaw(yaw);
                m_tiles.emplace_back(tile);
                return true;
            });

        // The far piece just after the last laid one: its far end is the bridge's.
        const Float farLength =
            BridgeLaying::usableLength(cUtils::getProjectedLength(far->getSize().x, yaw, pitch, 1.0f));
        // c is the centre of a tile that was not laid, so half a tile back is the edge of the last
        // one. Continuing the example, 150 - 20 = 130, and a far piece 60 long is centred at 130 +
        // 30 = 160, the value m_farEnd keeps.
        m_farEnd = plus(minus(c, times(n, tileLength / 2)), times(n, farLength / 2));
        far->setPosition(m_farEnd);
        far->setYaw(yaw);
        m_tiles.emplace_back(far);

        // The base from the ellipse point to the far end; one of no length lies along the bridge.
        const Vector2 span = minus(m_farEnd, start);
        // The length is tested before dividing by it; when it is zero or not finite, u keeps the
        // bridge's direction and the base gets length 0.
        Float length = std::sqrt(span.x * span.x + span.y * span.y);
        Vector2 u = n;
        if (std::isfinite(length) && length > 0)
            u = times(span, 1 / length);
        else
            length = 0;
        const Float angle = cUtils::getDegreeAngle(u.x, u.y);
        BRIDGE_BASE* base = m_bridgeBase.get();
        // The base is placed by its centre, hence half the length from the start. Its height is
        // passed back unchanged.
        setUpBridgeBase(plus(start, times(u, length / 2)), length, base ? base->getSize().y : 0.0f, angle);
        for (const cViewHandle<cTileButton>& handle : m_tiles)
            if (cTileButton* tile = handle.get()) tile->setAngle(angle);
    });
}

void cBridge::setUpBridgeBase(const Vector2& _position, Float _length, Float _height, Float _angle) {
    guard("void cBridge::setUpBridgeBase(const Vector2& _position, Float _length, Float _height, Float _angle)", [&] {
        if (BRIDGE_BASE* base = m_bridgeBase.get()) {
            base->setPosition(_position);
            base->setSize(Vector2(_length, _height));
            base->setAngle(_angle);
        }
    });
}

cTileButton* cBridge::createTile() {
    return guard("cTileButton* cBridge::createTile()", [&]() -> cTileButton* {
        TILE* prototype = m_tilePrototype.get();
        if (!prototype) return nullptr;
        auto* tile = new TILE(*prototype);
        // The parent must be this bridge, as onBridgeHover and onBridgeUnHover reach the bridge
        // through the piece's parent.
        tile->setParent(this);
        // A new tile stays disabled and hidden until enableBridge and showBridge reach it through
        // m_tiles.
        tile->disable();
        tile->hide();
        bindPiece(tile);
        return tile;
    });
}

void cBridge::bindPiece(cTileButton* _piece) {
    bindClickHandler(&cBridge::onGoClick, _piece);
    _piece->setOnHover(&cBridge::onBridgeHover);
    _piece->setOnUnhover(&cBridge::onBridgeUnHover);
}

void cBridge::showBridge(Bool _show) {
    guard("void cBridge::showBridge(Bool _show)", [&] {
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

void cBridge::enableBridge() {
    guard("void cBridge::enableBridge()", [&] {
        // The gates are enabled through their own handle, so this works even when no bridge has
        // been stretched and m_tiles is empty.
        if (TILE* gates = m_gates.get()) gates->enable();
        if (CARAVAN* caravan = m_caravan.get()) bindClickHandler(&cBridge::onGoClick, caravan);
        for (const cViewHandle<cTileButton>& handle : m_tiles)
            if (cTileButton* tile = handle.get()) tile->enable();
        if (BRIDGE_BASE* base = m_bridgeBase.get()) {
            base->setUsable(true);
            // The state is read after setUsable, so the picture matches the base as it now is.
            base->setStatePicture(base->getState());
        }
    });
}

void cBridge::hoverBridge(eButtonState _state) {
    guard("void cBridge::hoverBridge(eButtonState _state)", [&] {
        // While plans are still to be bought the bridge cannot be crossed: it looks disabled.
        const eButtonState state = hasMandatoryUpgrades() ? eButtonState::Disabled : _state;
        for (const cViewHandle<cTileButton>& handle : m_tiles)
            if (cTileButton* tile = handle.get()) tile->setStatePicture(state);
    });
}

void cBridge::onBridgeHover(cView* _button) {
    guard("static void cBridge::onBridgeHover(cView* _button)", [&] {
        auto* button = dynamic_cast<cButtonPrototype*>(_button);
        // A null view, or one whose parent is not a bridge, fails a cast and the event is ignored.
        auto* bridge = _button ? dynamic_cast<cBridge*>(_button->getParent()) : nullptr;
        if (button && bridge) bridge->hoverBridge(button->getState());
    });
}

void cBridge::onBridgeUnHover(cView* _button) {
    guard("static void cBridge::onBridgeUnHover(cView* _button)", [&] {
        auto* button = dynamic_cast<cButtonPrototype*>(_button);
        auto* bridge = _button ? dynamic_cast<cBridge*>(_button->getParent()) : nullptr;
        // The piece's state at the moment of leaving is spread over the whole bridge, undoing the
        // look that hovering gave it.
        if (button && bridge) bridge->hoverBridge(button->getState());
    });
}
