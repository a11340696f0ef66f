// The base of every screen, dialog, control and level object: it runs each frame by being in a
// process set, fades in and out, and is deleted after the frame by the deferred deletion.
#pragma once

#include "engine/core/Types.h"

#include <vector>

namespace Engine {

class cView {
public:
    // A new view is hidden, disabled and registered nowhere but in the live-view set.
    cView();
    // Leaves every set, the live-view set and the deferred deletion.
    virtual ~cView();

    cView(const cView&) = delete;
    cView& operator=(const cView&) = delete;

    // Per-frame hooks of views in the process set and in the absolute-process set.
    virtual void process() {}
    virtual void absoluteProcess() {}

    // A view is active (in the process set) while it is shown and enabled.
    void show();
    void hide();
    void enable();
    void disable();
    void absoluteEnable();
    void absoluteDisable();

    // Fades: in from the current alpha; out, then hidden; out, then hidden and discarded.
    void showTransparently();
    void hideTransparently();
    void discardTransparently();
    // One fade step with the frame's time step.
    void changeTransparency();

    // True while the pointer designates a constructed, not yet destroyed view.
    static Bool isValid(const cView* _view);
    // Every live view, in creation order.
    static std::vector<cView*> getLiveViews();

    Bool isVisible() const { return m_visible; }
    Bool isEnabled() const { return m_enabled; }
    // 0 none, 1 fading in, 2 fading out then hide, 3 fading out then discard.
    Int getFadeState() const { return m_fadeState; }
    Float getAlpha() const { return m_alpha; }
    void setFadeSpeed(Float _speed) { m_fadeSpeed = _speed; }
    // Creation order: unique within the run, never reused.
    LongLong getSerial() const { return m_serial; }

protected:
    // Reactions to becoming shown or hidden, active or inactive.
    virtual void showed();
    virtual void hid();
    virtual void enabled();
    virtual void disabled();
    virtual void absoluteEnabled();
    virtual void absoluteDisabled();

private:
    LongLong m_serial;
    Float m_alpha = 0;
    Float m_fadeSpeed = 3.3f;   // alpha units per second
    Int m_fadeState = 0;
    Bool m_visible = false;
    Bool m_enabled = false;
    Bool m_absoluteEnabled = false;
};

} // namespace Engine
