// cCenteredScrollBack: the horizontally scrolling background the level is drawn on. Besides the
// edge scrolling of the scrolling background, the player drags the map with the mouse: a
// horizontal step moves the scroll offset and every registered control, kept within the map.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/ScrollBack.h"

class cCenteredScrollBack : public Engine::cScrollBack {
public:
    explicit cCenteredScrollBack(Engine::cView* _parent = nullptr);
    ~cCenteredScrollBack() override;

    // The scrolling background's keys, then "BufferZone"; both edge pictures are hidden.
    void loadXML(Engine::iXML* _xml_doc) override;

    // Moves the content right by dp pixels (the offset falls by dp) as far as the map allows, and
    // the registered controls by what was moved.
    void dragMap(Int _dp);
    // Every registered control's position moves by the step.
    void dragRegisteredControls(const Engine::Vector2& _step);

    Int getLastMouseX() const { return m_lastMouseX; }
    void setLastMouseX(Int _x) { m_lastMouseX = _x; }
    // Read from the document; no operation of the map uses it.
    Float getBufferZone() const { return m_bufferZone; }

private:
    Int m_lastMouseX = 0; // the cursor's x between two drag steps
    Float m_bufferZone = 0.1f;
};
