// The upgradable building's bomb.
#include "game/buildings/UpgradableBuilding.h"

using namespace Engine;

void cUpgradableBuilding::plantBomb(const Vector2& _position, Float _fuse) {
    ++m_plantBombCalls;
    m_bombPosition = _position;
    m_bombFuse = _fuse;
}
