// A picture effect that fades in, stays, fades out and then hands itself to the deferred deletion;
// while it runs it scrolls with the level map (an explosion, a new product, a defeated enemy).
#pragma once

#include "game/interface/effects/SimpleEffect.h"

class cTimedEffect : public cSimpleEffect {
public:
    // The simple effect from the document, read again for the times; joins the level map's
    // scrolling set when a level screen exists. The caller places and shows it.
    cTimedEffect(Engine::cView* _parent, const String& _path);
    ~cTimedEffect() override;

    // The simple effect's keys, then "time", "show_alpha_time" and "hide_alpha_time"; with a
    // fade-in the colour alpha starts at 0.
    void loadXML(Engine::iXML* _xml_doc) override;
    // The picture's process, then one step: fade in, else hold at alpha 1, else fade out, else end.
    void process() override;
    // Leaves the level map's scrolling set (while a level screen exists), is disabled and hidden,
    // and hands itself to the deferred deletion.
    void destroyMe();

    Float getTime() const { return m_time; }
    Float getShowAlphaTime() const { return m_showAlphaTime; }
    Float getHideAlphaTime() const { return m_hideAlphaTime; }

private:
    // The three times count down while the effect runs.
    Float m_time = 0;
    Float m_showAlphaTime = 0;
    Float m_hideAlphaTime = 0;
    Float m_showAlphaRate = 0;
    Float m_hideAlphaRate = 0;
};
