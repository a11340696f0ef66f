// An alpha panel: a screen root that fades its child controls in and out over set times ("ShowTime"
// and "HideTime", seconds) and can discard itself at the end of a fade-out. A fade runs while the
// panel is processed, that is while it is enabled and shown.
#pragma once

#include "engine/ui/Back.h"

namespace Engine {

class cAlphaBack : public cBack {
public:
    explicit cAlphaBack(cView* _parent = nullptr);
    ~cAlphaBack() override;

    // Shows the panel and fades its controls in, from where a running fade-out has brought them.
    virtual void alphaShow();
    // Fades out, then hides the panel.
    virtual void alphaHide();
    // Fades out, then disables the panel and hands it to discard.
    virtual void alphaDiscard();
    // A fade-in has ended.
    virtual void onShown() {}
    // A fade-out to hide has ended: hides the panel.
    virtual void alphaNone();

    void process() override;
    void loadXML(iXML* _xml_doc) override;

    // 0 fading in, 1 fading out to hide, 2 fading out to discard, 3 idle.
    Int getPhase() const { return m_phase; }
    Float getLevel() const { return m_level; }
    Float getShowTime() const { return m_showTime; }
    Float getHideTime() const { return m_hideTime; }
    void setShowTime(Float _time) { m_showTime = _time; }
    void setHideTime(Float _time) { m_hideTime = _time; }

protected:
    // A hidden panel stops fading.
    void hid() override;
    // The colour alpha of every child control; other children are left alone.
    void setLevel(Float _level);

private:
    Int m_phase = 3;
    Float m_showTime = 1.0f;
    Float m_hideTime = 1.0f;
    Float m_timeLeft = 0;
    Float m_level = 0;
};

} // namespace Engine
