// The screen centre from the renderer's logical size.
#include "game/interface/ScreenCentre.h"

#include "engine/graphics/Graphics.h"

Engine::Vector2 screenCentre() {
    Engine::iGraphics* graphics = Engine::iGraphics::instance();
    if (!graphics) return {};
    return {static_cast<Float>(graphics->getWidth()) * 0.5f, static_cast<Float>(graphics->getHeight()) * 0.5f};
}
