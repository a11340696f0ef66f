// cLevelObject: the base of everything placed on a level (way points, roads, fences, bridge roads,
// buildings, men). An overlay button that can pulse in scale, knows whether it is joined to the
// player's or the enemy's network, notifies listeners, keeps the named visual states of its
// prototype's "States", and declares the operations through which the level loads, saves and
// refreshes it. Its press and release ask the tutorial first.
#pragma once

#include "engine/ui/OverlayButton.h"
#include "engine/ui/State.h"
#include "game/interface/ScaleOscillator.h"
#include "game/level/Connectable.h"
#include "game/level/Observable.h"

#include <map>

namespace Engine {
class iArch;
}

class cLevelObject : public cScaleOscillator<Engine::cOverlayButton>, public cConnectable, public iObservable {
    using Base = cScaleOscillator<Engine::cOverlayButton>;

public:
    using VISUAL_STATES = std::map<String, Engine::cState>;

    // Not connected, no listeners, no visual states, state pictures in use.
    explicit cLevelObject(Engine::cView* _parent = nullptr);
    // Unbinds its own press and release, drops the visual states and the listeners.
    ~cLevelObject() override;

    // The oscillator button's keys, then the visual states: every element inside "States", under
    // its "id" (its first word); a later one of the same id wins. Rebuilt at every load.
    void loadXML(Engine::iXML* _xml_doc) override;

    // Before the level discards the object.
    virtual void onLevelClear() {}
    // Applies the loaded state; here: hidden.
    virtual void setInitState();
    // Each class moves its fields, base class first.
    virtual void saveBinState(Engine::iArch& _arch) { (void)_arch; }
    virtual void loadBinState(Engine::iArch& _arch) { (void)_arch; }
    // The object's entry of the level file.
    virtual void loadXmlState(Engine::iXML* _xml) { (void)_xml; }
    // Hidden when asked, else shown unless it is already; then the look of the current button
    // state applied again.
    virtual void updateView(Bool _hide);
    // The object type id.
    virtual Int getType() = 0;
    // Bunkers and enemy catapults.
    virtual Bool isEnemyBuilding();
    virtual Bool getUseStatePictures() { return m_useStatePictures; }
    virtual void setUseStatePictures(Bool _use) { m_useStatePictures = _use; }
    // Refreshes the tooltip; the tooltip around the object overrides it.
    virtual void updateTipData() {}
    // The state becomes the object's own look.
    virtual void setVisualState(const Engine::cState& _state);
    // The same, only when it differs, so that a running animation is not restarted.
    virtual void changeVisualState(const Engine::cState& _state);

    // Connected to the player's network with state pictures in use: the state's look, competing
    // for the cursor by depth; otherwise the disabled look, out of the competition.
    void setStatePicture(Engine::eButtonState _state) override;

    const VISUAL_STATES& getVisualStates() const { return m_visualStates; }
    // The state of that id, none when there is none.
    const Engine::cState* findVisualState(const String& _id) const;

    // The press and release handlers bound in place of the button's.
    static void levelObjectPressed(Engine::cView* _view);
    static void levelObjectReleased(Engine::cView* _view);

protected:
    // The button's activation, then its press and release handlers replaced by the level object's.
    void enabled() override;
    // The level object's handlers unbound, then the button's deactivation.
    void disabled() override;
    // A tutorial tip that points at the hidden object is stopped.
    void hid() override;

private:
    void unbindOwnHandlers();

    VISUAL_STATES m_visualStates;
    Bool m_useStatePictures = true;
};
