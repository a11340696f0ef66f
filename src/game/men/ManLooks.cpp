// The man's looks: the states of his prototype chosen by names made of what he carries and where he
// walks, the tool that shows a second mesh in step with him, the dust of road building. A state the
// prototype lacks is not switched to: he keeps the look he has, and a missing tool state leaves the
// tool as it is.
#include "game/men/Man.h"

#include "engine/core/Guard.h"
#include "engine/core/Random.h"
#include "engine/ui/Picture.h"
#include "game/interface/effects/SimpleEffect.h"

#include <cmath>

using namespace Engine;

Bool cMan::switchVisualState(const String& _state) {
    const cState* state = findVisualState(_state);
    if (!state) return false;
    changeVisualState(*state);
    return true;
}

Bool cMan::switchToolState(const String& _state) {
    const cState* state = findVisualState(_state);
    cPicture* tool = m_tool.get();
    if (!state || !tool) return false;
    // Assigned through the control, which rebuilds its records; an equal state is left running.
    if (static_cast<const cState&>(*tool) != *state) static_cast<cControl&>(*tool) = *state;
    tool->show();
    return true;
}

void cMan::setWaitVisualStates() {
    guard("void cMan::setWaitVisualStates()", [&] {
        if (switchVisualState(String(WAIT) + NO_CARGO))
            setAnimTime(static_cast<Float>(randomInt()) * getAnimLength() / static_cast<Float>(RANDOM_MAX));
        if (cPicture* tool = m_tool.get()) tool->hide();
    });
}

void cMan::setWalkVisualState() {
    guard("void cMan::setWalkVisualState()", [&] {
        const String cargo = getCargoId();
        if (cargo != NO_CARGO) {
            setManWithToolVisualState(String(WALK) + WITH + cargo);
            return;
        }
        switchVisualState(String(WALK) + NO_CARGO);
        if (cPicture* tool = m_tool.get()) tool->hide();
    });
}

void cMan::setManWithToolVisualState(const String& _state) {
    guard("void cMan::setManWithToolVisualState(const String& _state)", [&] {
        switchVisualState(_state);
        if (!switchToolState(_state + TOOL)) return;
        setAnimTime(0);
        m_tool->setAnimTime(0);
    });
}

void cMan::setCollisionVisualState() {
    guard("void cMan::setCollisionVisualState()", [&] {
        if (switchVisualState(COLLISION)) setAnimTime(0);
        if (cPicture* tool = m_tool.get()) tool->hide();
    });
}

void cMan::setBuildRoadVisualState(const Vector2& _direction) {
    guard("void cMan::setBuildRoadVisualState(const Vector2& _direction)", [&] {
        switchVisualState(BUILD_ROAD);
        switchToolState(String(BUILD_ROAD) + TOOL);
        cPicture* tool = m_tool.get();
        cSimpleEffect* effect = m_buildEffect.get();
        if (!tool || !effect) return;
        Vector2 at = tool->getPosition();
        // A road of no length has no direction: the dust rises at the tool.
        const Float length = std::sqrt(_direction.x * _direction.x + _direction.y * _direction.y);
        if (length > 0 && std::isfinite(length)) {
            const Float ahead = 0.75f * tool->getScale().x / length;
            at = Vector2(at.x + _direction.x * ahead, at.y + _direction.y * ahead);
        }
        effect->setPosition(at);
        effect->show();
    });
}
