// What the source files of the level screen share and nothing else includes. cTacticMap is one
// class with one header; its implementation is split by concern:
//
//   TacticMap.cpp ............ construction and tuning, the graph's host, the level's objects, refreshes
//   TacticMapFile.cpp ........ the level file: points, arcs, buildings, roads and fences, background
//   TacticMapLifecycle.cpp ... initialize, clear, the zoom into the level and out, the ways out
//   TacticMapFrame.cpp ....... the frame: idle men, clouds, birds, background, the goal dispatcher
//   TacticMapState.cpp ....... the level's saved state, written and restored
//   TacticMapInput.cpp ....... bound handlers, map input (dragged road, map drag, proposals), targets
//   TacticMapResources.cpp ... global resources, the control panel's figures, buying men, products
//   TacticMapQueries.cpp ..... roads and fences between points, point objects, providers, stock
//   TacticMapMen.cpp ......... the men's sets and sorts, loading men, meetings, goals handed over
//   TacticMapGoals.cpp ....... the trace channel, the graveyard of the goals that left their men
#pragma once

#include "engine/core/iXML.h"
#include "engine/input/Input.h"
#include "engine/ui/Storage.h"

namespace TacticMapInternal {

// The level's keys: Escape opens the game menu (bound while the level is enabled), and the map's
// mouse sources: the left button pressed and released, the right button pressed.
inline constexpr Engine::eControl KEY_ESCAPE = static_cast<Engine::eControl>(0x01);
inline constexpr Engine::eControl KEY_MOUSE_LEFT_PRESSED = Engine::CONTROL_MOUSE_PRESSED;
inline constexpr Engine::eControl KEY_MOUSE_LEFT_RELEASED = Engine::CONTROL_MOUSE_RELEASED;
inline constexpr Engine::eControl KEY_MOUSE_RIGHT_PRESSED =
    static_cast<Engine::eControl>(Engine::CONTROL_MOUSE_PRESSED + 1);

// The child element of that tag, or null (also for a null element).
inline Engine::iXML* childOf(Engine::iXML* _element, const char* _tag) {
    Engine::iXML* out = nullptr;
    return _element && _element->getChild(_tag, out) ? out : nullptr;
}

// Runs the step on every live member of the registry; a snapshot, as a step may create or discard.
template <class T, class F>
void forEachOf(F&& _step) {
    for (T* object : Engine::cStorage<T, 0>::snapshot()) _step(*object);
}

} // namespace TacticMapInternal
