// cTutorialTargetUI: the marker the player clicks to choose a catapult's target. It offers the
// tutorial's tip 37 every frame it runs, hands a click to the level screen with its target, and
// stops the tip that points at it when it is clicked, hidden or destroyed.
#pragma once

#include "engine/ui/AnimButton.h"

class aTarget;

class cTutorialTargetUI : public Engine::cAnimButton {
public:
    static constexpr Int TIP = 37;

    // The marker of that target.
    explicit cTutorialTargetUI(aTarget* _owner, Engine::cView* _parent = nullptr);
    ~cTutorialTargetUI() override;

    // The button's process, then the request for the tip.
    void process() override;
    // A release inside is a click: the button's click, then the level screen's handling of the
    // target, then the tip that points at the marker stopped.
    void unclicked() override;

    aTarget* getOwner() const { return m_owner; }
    // The target forgets its marker when it dies.
    void setOwner(aTarget* _owner) { m_owner = _owner; }

protected:
    void hid() override;

private:
    aTarget* m_owner = nullptr;
};
