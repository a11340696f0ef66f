// A glow that a comet's tail leaves behind each frame: a picture ("Effects/GlowEffect.xml") that
// shrinks to nothing over its show time and then hands itself to the deferred deletion.
#pragma once

#include "engine/ui/Picture.h"

class cGlowEffect : public Engine::cPicture {
public:
    static constexpr const char* DOCUMENT = "Effects/GlowEffect.xml";

    // The picture of the document at position + the document's position, of that size, alpha 1;
    // it shrinks by size.x over show_time on both axes (not at all with a show time of 0).
    cGlowEffect(Engine::cView* _parent, Vector2 _position, Float _show_time, Vector2 _size);
    ~cGlowEffect() override;

    // The picture's process, then: while show time is left it counts down and the glow shrinks;
    // once none is left the glow hands itself to the deferred deletion.
    void process() override;

    Float getShowTime() const { return m_showTime; }
    Float getShrinkSpeed() const { return m_shrinkSpeed; }

private:
    Float m_showTime = 0;
    Float m_shrinkSpeed = 0;
    Bool m_done = false;
};
