// A level object for the tests, shaped as the level-object base: an overlay button that can pulse
// and is connectable, with connection flags the test sets. It serves as the connectable parent of
// the field buttons.
#pragma once

#include "engine/ui/OverlayButton.h"
#include "game/interface/ScaleOscillator.h"
#include "game/level/Connectable.h"

namespace TestSupport {

class cTestLevelObject : public cScaleOscillator<Engine::cOverlayButton>, public cConnectable {
public:
    explicit cTestLevelObject(Engine::cView* _parent = nullptr) : cScaleOscillator<Engine::cOverlayButton>(_parent) {}

    void setPlayerConnected(Bool _connected) { m_playerConnected = _connected; }
    void setEnemyConnected(Bool _connected) { m_enemyConnected = _connected; }
};

} // namespace TestSupport
