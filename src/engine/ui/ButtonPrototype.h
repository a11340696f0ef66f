// The base of every button: a picture that follows the left mouse button through three handlers
// bound while it is active, keeps a button state with a look per state, calls its callbacks, plays
// a click and a hover sound and may limit its hit area to the opaque pixels of a mask. Buttons that
// set "IsDeepProcessing" compete for the cursor: only the deepest one under it is hovered and
// pressed, in its own process, after every deep button has seen the frame's input.
#pragma once

#include "engine/graphics/Texture.h"
#include "engine/ui/Picture.h"

namespace Engine {

class iResource;

// A new button holds None until its first state change.
enum class eButtonState : Int { None = -1, Disabled = 0, Normal = 1, Hover = 2, Pressed = 3 };

class cButtonPrototype : public cPicture {
public:
    // Called with the button; click is a release inside, press a press inside, hover and unhover
    // the cursor entering and leaving (a press counts as leaving).
    using fCallback = void (*)(cView* _button);

    explicit cButtonPrototype(cView* _parent = nullptr);
    // Everything, with new references on the sounds and a copy of the mask; the copy competes for
    // nothing until it is captured anew.
    cButtonPrototype(const cButtonPrototype& _other);
    // Unbinds the handlers, gives up the capture and the sounds.
    ~cButtonPrototype() override;

    // The picture's process, then the pending hover or press of the captured deep button.
    void process() override;
    // The picture's keys, "IsDeepProcessing", "SoundOnUnclick", "texture_mask" and the "Sounds"
    // child ("Click", "Hover").
    void loadXML(iXML* _xml_doc) override;

    // Shows the new state, then stores it; the same state changes nothing.
    virtual void setState(eButtonState _state);
    eButtonState getState() const { return m_state; }
    // Shows a state; the kinds of button decide how.
    virtual void setStatePicture(eButtonState _state) { (void)_state; }

    virtual fCallback& getOnClick() { return m_onClick; }
    virtual void setOnClick(const fCallback& _callback) { m_onClick = _callback; }
    virtual fCallback& getOnPress() { return m_onPress; }
    virtual void setOnPress(const fCallback& _callback) { m_onPress = _callback; }
    // Kept for the owner; the engine never calls it.
    virtual fCallback& getOnUser() { return m_onUser; }
    virtual void setOnUser(const fCallback& _callback) { m_onUser = _callback; }
    virtual fCallback& getOnHover() { return m_onHover; }
    virtual void setOnHover(const fCallback& _callback) { m_onHover = _callback; }
    virtual fCallback& getOnUnhover() { return m_onUnhover; }
    virtual void setOnUnhover(const fCallback& _callback) { m_onUnhover = _callback; }
    virtual const Bool& getSoundOnUnclick() const { return m_soundOnUnclick; }
    virtual void setSoundOnUnclick(const Bool& _on_unclick) { m_soundOnUnclick = _on_unclick; }
    virtual const Bool& getSoundEnabled() const { return m_soundEnabled; }
    virtual void setSoundEnabled(const Bool& _enabled) { m_soundEnabled = _enabled; }
    virtual const Bool& getDeepProcessing() const { return m_deepProcessing; }
    virtual void setDeepProcessing(const Bool& _deep) { m_deepProcessing = _deep; }

    // The hit test of the mouse: the turned rectangle and, with a mask, an opaque pixel there.
    virtual Bool pointInRect(const Vector2& _point);
    // The reactions to a press inside, the release of a press, the cursor entering and leaving.
    // Each does nothing while the button is locked. Overrides call the base.
    virtual void clicked();
    virtual void unclicked();
    virtual void hovered();
    virtual void unhovered();

    Bool hasMask() const { return m_hasMask; }
    const VECTOR_VECTOR_BOOL& getMask() const { return m_mask; }
    iResource* getClickSound() const { return m_clickSound; }
    iResource* getHoverSound() const { return m_hoverSound; }

    // The deep button that holds the cursor now, if any.
    static cButtonPrototype* getCaptured();
    // The press and release handlers that activation binds to the left button, for a kind of
    // button that binds its own in their place.
    static fCallback standardPressHandler();
    static fCallback standardReleaseHandler();

protected:
    // Binds the handlers, then takes the hover at once when the cursor is inside.
    void enabled() override;
    // Gives up the capture, unbinds the handlers and shows the disabled state.
    void disabled() override;

public:
    // What the three mouse handlers do, against the cursor of this frame: the cursor moved, the
    // left button went down, the left button went up.
    void mouseMoved();
    void mousePressed();
    void mouseReleased();

private:
    void unbindHandlers();
    // Plays a sound through the sound service, fire and forget; a sound that cannot play never
    // fails the button.
    void playSound(iResource* _sound);

    eButtonState m_state = eButtonState::None;
    fCallback m_onClick = nullptr;
    fCallback m_onHover = nullptr;
    fCallback m_onUnhover = nullptr;
    fCallback m_onPress = nullptr;
    fCallback m_onUser = nullptr;
    iResource* m_clickSound = nullptr;
    iResource* m_hoverSound = nullptr;
    // Opaque pixels of "texture_mask", by column, then row.
    VECTOR_VECTOR_BOOL m_mask;
    Bool m_hasMask = false;
    Bool m_soundEnabled = true;
    Bool m_deepProcessing = false;
    Bool m_soundOnUnclick = false;
};

} // namespace Engine
